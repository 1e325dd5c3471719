#!/usr/bin/env bash
# Reads the Windows program file back: a 64-bit Windows GUI program that
# imports nothing but Windows' own DLLs (no MinGW runtime DLL to carry
# beside it), carrying the version resource and icon group and a manifest
# asking for per-monitor DPI awareness and Common Controls 6, and the tips
# of the bells all day's icon.
#   check_scr.sh PROGRAM
set -euo pipefail
scr=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }

[[ -f "$scr" ]] || fail "$scr is missing: build it with scripts/build-windows.sh"

headers=$(x86_64-w64-mingw32-objdump -p "$scr") || fail "objdump cannot read $scr"
grep -q '^Magic[[:space:]]*020b[[:space:]]*(PE32+)' <<<"$headers" || fail "not a PE32+ program"
grep -q '^Subsystem[[:space:]]*00000002[[:space:]]*(Windows GUI)' <<<"$headers" || fail "not a Windows GUI program"

# Windows' own DLLs, lower case; the API sets are the names Windows 10 gives
# its own universal C runtime.
own='^(kernel32|user32|gdi32|winmm|ole32|oleaut32|windowscodecs|shell32|shlwapi|advapi32|comctl32|comdlg32|uxtheme|dwmapi|shcore|version|msimg32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
[[ -n "$dlls" ]] || fail "no imports found"
while read -r dll; do
  lower=${dll,,}
  [[ "$lower" =~ $own ]] || fail "imports $dll, which is not Windows' own"
done <<<"$dlls"

grep -aq 'Microsoft.Windows.Common-Controls' "$scr" || fail "no manifest asking for Common Controls 6"
grep -aqiE 'PerMonitorV2|<dpiAware[^>]*>[^<]*per' "$scr" || fail "no manifest asking for per-monitor DPI awareness"

# The tips of the bells all day's icon, in English and Russian: resources
# keep their texts in UTF-16, compared here as hexadecimal bytes.
hexOf() { od -An -tx1 -v | tr -d ' \n'; }
program=$(hexOf <"$scr")
for tip in "Ship Clock: bells on" "Морские часы: склянки включены"; do
  [[ "$program" == *"$(printf '%s' "$tip" | iconv -f UTF-8 -t UTF-16LE | hexOf)"* ]] || fail "no tip \"$tip\""
done

"$here/../packaging/check_rc.sh" "$scr"
