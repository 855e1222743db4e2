#!/usr/bin/env bash
# Sets up, builds and runs the main job: converts the project's sample pattern from DXF-AAMA
# to DXF-ASTM (drawing and grade rule file) and prints the import summary of the result.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
BUILD_DIR=${BUILD_DIR:-build}
out="$BUILD_DIR/sample"
mkdir -p "$out"
# The run keeps its options apart from the user's own.
export XDG_CONFIG_HOME="$PWD/$out/config"
host="$BUILD_DIR/bin/qorhost"
"$host" import DXF-AAMA Docs/samples/shirt.dxf export DXF-ASTM "$out/shirt-astm.dxf"
echo "wrote $out/shirt-astm.dxf and $out/shirt-astm.rul"
# The drawing was written in centimetres (unit 1), scale 1, no sew lines, no import points.
"$host" option astm_import_options 1,1,0,0 import DXF-ASTM "$out/shirt-astm.dxf" summary
