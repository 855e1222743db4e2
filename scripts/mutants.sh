#!/usr/bin/env bash
# Mutation testing of the given sources (see README, "Mutation testing").
set -euo pipefail
cd "$(dirname "$0")/.."
exec /usr/bin/python3 scripts/mutants.py "$@"
