#!/usr/bin/env bash
# Compiles the Windows resource script with the MinGW resource compiler and
# reads the compiled resources back: the version resource and the icon group
# must be exactly what a Windows build of the program carries. Given a
# Windows program instead of a script, reads the program's own resources.
#   check_rc.sh RESOURCE_SCRIPT | PROGRAM
set -euo pipefail
rc=$1
windres=x86_64-w64-mingw32-windres
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$out/back.rc" >&2 2>/dev/null || true; exit 1; }

if [[ "$(head -c 2 "$rc")" == MZ ]]; then
  "$windres" -i "$rc" -O rc -o "$out/back.rc" || fail "the program's resources do not read back"
else
  "$windres" --preprocessor=cpp -c 65001 -i "$rc" -O res -o "$out/compiled.res" || fail "the script does not compile"
  "$windres" -i "$out/compiled.res" -O rc -o "$out/back.rc" || fail "the compiled resources do not read back"
fi
# A linked program's resources carry no memory flags; a script's do, and
# Windows ignores them.
sed -i 's/ MOVEABLE PURE DISCARDABLE$//' "$out/back.rc"

expect=(
  ' FILEVERSION 1, 1, 0, 14'
  ' PRODUCTVERSION 1, 1, 0, 14'
  ' FILEOS 0x4'
  ' FILETYPE 0x1'
  '    BLOCK "040904B0"'
  '      VALUE "FileVersion", "1.01.0014"'
  '      VALUE "ProductVersion", "1.01.0014"'
  # "Заставка-часы", as the compiler writes UTF-16 back out
  '      VALUE "Comments", L"\x0417\x0430\x0441\x0442\x0430\x0432\x043a\x0430-\x0447\x0430\x0441\x044b"'
  '      VALUE "FileDescription", L"\x0417\x0430\x0441\x0442\x0430\x0432\x043a\x0430-\x0447\x0430\x0441\x044b"'
  '    VALUE "Translation", 0x409, 1200'
  '30001 3 /* RT_ICON */'
  '30002 3 /* RT_ICON */'
  '1 14 /* RT_GROUP_ICON */'
)
for line in "${expect[@]}"; do
  grep -qxF -- "$line" "$out/back.rc" || fail "missing: $line"
done
# Icon group 1 lists exactly the two images, 32 x 32 and 16 x 16.
group=$(sed -n '/RT_GROUP_ICON/,/^END/p' "$out/back.rc")
grep -q 'Has 2 elements' <<<"$group" || fail "the icon group does not hold two images"
grep -qE '"\\040\\040[^"]*", 1, [0-9]+, 0x[0-9a-f]+L, 3000[12]' <<<"$group" || fail "no 32 x 32 image in the group"
grep -qE '"\\020\\020[^"]*", 1, [0-9]+, 0x[0-9a-f]+L, 3000[12]' <<<"$group" || fail "no 16 x 16 image in the group"
echo "1 passed, 0 failed"
