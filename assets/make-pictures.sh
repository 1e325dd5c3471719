#!/usr/bin/env bash
# Builds the picture generator and rewrites assets/pictures/ and the
# contact sheet docs/pictures.png with what it draws.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SHIPCLOCK_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target shipclock-makepictures -j"$(nproc)"
tool=$build/assets/shipclock-makepictures
out=$root/assets/pictures
rm -f "$out"/*.gif "$out"/*.jpg "$out"/*.ico "$out"/*.png
"$tool" "$out"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$tool" --contact-sheet "$out" "$root/docs/pictures.png"
echo "pictures written to $out"
