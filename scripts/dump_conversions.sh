#!/bin/bash
# Converts or imports a set of foreign files and writes what `qorhost ... dump` prints for each
# into OUTDIR, so that two builds can be compared with `diff -r`:
#   scripts/dump_conversions.sh OUTDIR [BUILD_DIR]
# The inputs: three generated arc-heavy IBA pieces (those of the Lectra benchmarks, seeds 0,
# 1 and 7), the Morphkit IBA, VET and Gerber fixtures, and the DXF drawings the Readkit
# fixture writers make with ezdxf (AAMA, ASTM, TIIP, Basic).
set -euo pipefail
out=${1:?usage: dump_conversions.sh OUTDIR [BUILD_DIR]}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build}
host=$build/bin/qorhost
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/in" "$work/dxf"
export QT_QPA_PLATFORM=offscreen
# Settings of their own: an import's options (units, say) from the user's would change a dump.
export XDG_CONFIG_HOME=$work/config

cat > "$work/pieces.cpp" <<'EOF'
#include "BenchPieces.h"
#include <fstream>
int main(int, char** argv)
{
    for (int seed : {0, 1, 7})
        std::ofstream(std::string(argv[1]) + "/ARC" + std::to_string(seed) + ".IBA", std::ios::binary)
            << BenchPieces::generatedPiece(seed);
}
EOF
g++ -std=c++17 -I"$root/Tests/Morphkit/Lectra" "$work/pieces.cpp" -o "$work/pieces"
"$work/pieces" "$work/in"
cp "$root"/Tests/Morphkit/data/*.iba "$root"/Tests/Morphkit/data/*.zip "$root"/Tests/Morphkit/data/vet/*.VET \
    "$root"/Tests/Morphkit/data/vet/*.IBA "$work/in/"

for f in "$work"/in/*.IBA "$work"/in/*.iba "$work"/in/*.zip "$work"/in/*.VET; do
    name=$(basename "$f")
    status=0
    (cd "$work/in" && "$host" convert "$name" dump) > "$out/$name.dump" 2> "$out/$name.err" || status=$?
    echo "exit $status" >> "$out/$name.err"
done

for kind in aama astm tiip basic; do
    mkdir -p "$work/dxf/$kind"
    /usr/bin/python3 "$root/Tests/Readkit/data/write_${kind}_drawing.py" "$work/dxf/$kind" > /dev/null
done
/usr/bin/python3 "$root/Tests/Readkit/data/write_basic_curves.py" "$work/dxf/basic" > /dev/null
for pair in aama:DXF-AAMA astm:DXF-ASTM tiip:DXF-TIIP basic:DXF-Basic; do
    kind=${pair%%:*}
    format=${pair#*:}
    for f in "$work/dxf/$kind"/*.dxf; do
        (cd "$work/dxf/$kind" && "$host" import "$format" "$(basename "$f")" dump) \
            > "$out/${kind}_$(basename "$f").dump" 2>&1 || true
    done
done
echo "dumps in $out"
