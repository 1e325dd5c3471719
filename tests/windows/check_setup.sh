#!/usr/bin/env bash
# Reads the setup program's version resource back with the MinGW resource
# compiler: the clock's name and version, in English and in Russian, as the
# program's own resource names them.
#   check_setup.sh SETUP_PROGRAM
set -euo pipefail
setup=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$out/back.rc" >&2 2>/dev/null || true; exit 1; }

[[ -f "$setup" ]] || fail "$setup is missing: build it with scripts/build-windows.sh"
x86_64-w64-mingw32-windres -i "$setup" -O rc -o "$out/back.rc" || fail "the setup's resources do not read back"
# Only the version resource: the rest is the installer's own.
sed -n '/VERSIONINFO/,/^END/p' "$out/back.rc" >"$out/version.rc"

headers=$(x86_64-w64-mingw32-objdump -p "$setup") || fail "objdump cannot read $setup"
grep -q '^Magic[[:space:]]*020b[[:space:]]*(PE32+)' <<<"$headers" || fail "not a 64-bit program"

expect=(
  ' FILEVERSION 1, 1, 0, 14'
  ' PRODUCTVERSION 1, 1, 0, 14'
  '    BLOCK "040904e4"'
  '    BLOCK "041904e3"'
  '      VALUE "ProductName", "shipclock"'
  '      VALUE "ProductVersion", "1.1.0.14"'
  '      VALUE "FileVersion", "1.1.0.14"'
  '      VALUE "FileDescription", "Ship Clock setup"'
  # "Заставка-часы: установка", as the compiler writes UTF-16 back out
  '      VALUE "FileDescription", L"\x0417\x0430\x0441\x0442\x0430\x0432\x043a\x0430-\x0447\x0430\x0441\x044b: \x0443\x0441\x0442\x0430\x043d\x043e\x0432\x043a\x0430"'
  '      VALUE "CompanyName", "shipclock developers"'
  '      VALUE "OriginalFilename", "shipclock-setup.exe"'
)
for line in "${expect[@]}"; do
  grep -qxF -- "$line" "$out/version.rc" || fail "missing: $line"
done
echo "1 passed, 0 failed"
