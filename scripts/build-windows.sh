#!/usr/bin/env bash
# Builds the Windows screen saver into build-windows/: shipclock.scr (cross-
# compiled with MinGW-w64), its nine bell sounds in sound\ beside it (made
# by the bells' generator, built natively), the setup program
# shipclock-setup.exe (made by NSIS) that installs both for the user, and
# shipclock-windows.zip with both, the program's copy that strikes the bells
# all day (shipclock.exe) and a README.txt on installing them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-windows"
tools="$out/native-tools"

"$root/scripts/setup.sh" windows

# Warnings are errors, as in build/ (scripts/build.sh): the same whether this
# runs alone or within scripts/test.sh, so neither rebuilds the other's.
cmake -S "$root" -B "$out/cross" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DBUILD_TESTING=OFF -DSHIPCLOCK_WERROR="${SHIPCLOCK_WERROR:-ON}" >/dev/null
cmake --build "$out/cross" --target shipclock -j"$(nproc)"
cp "$out/cross/shipclock.scr" "$out/shipclock.scr"

# The generator is plain C++: built on its own, without the rest of the
# native build.
mkdir -p "$tools"
if [[ ! -x "$tools/makebells" || "$root/bells/tools/makebells.cpp" -nt "$tools/makebells" ]]; then
  ${CXX:-c++} -std=c++20 -O2 -o "$tools/makebells" "$root/bells/tools/makebells.cpp"
fi
"$tools/makebells" "$out/sound"

# The package: the program, its sounds and how to install them.
stage="$out/package"
rm -rf "$stage" "$out/shipclock-windows.zip"
mkdir -p "$stage/sound"
cp "$out/shipclock.scr" "$stage/"
# The same program under the name the session starts for the bells all
# day: a .scr file would be started as a screen saver.
cp "$out/shipclock.scr" "$stage/shipclock.exe"
cp "$out"/sound/[1-9].wav "$stage/sound/"
# Russian and English: with the byte-order mark, Notepad reads it as UTF-8.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' "$root/packaging/windows-readme.txt"; } >"$stage/README.txt"
find "$stage" -exec touch -d @0 {} +
(cd "$stage" && zip -q -X -r "$out/shipclock-windows.zip" shipclock.scr shipclock.exe sound README.txt)

# The setup program, of the same files, with the project's own version.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/cross/CMakeCache.txt")
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$root/assets/pictures/lifebuoy.ico" \
  -DOUTFILE="$out/shipclock-setup.exe" "$root/packaging/windows-setup.nsi"
echo "shipclock: built $out/shipclock.scr, $out/shipclock-setup.exe and $out/shipclock-windows.zip"
