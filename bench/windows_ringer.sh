#!/usr/bin/env bash
# The Windows bells all day (shipclock.exe /bells) while it waits, beside
# the screen saver (shipclock.scr /s) showing, each alone under Wine on
# Xvfb at 1920x1080: the working set as Wine reports it to Windows programs
# (the process's resident set, VmRSS), the part of it that is the process's
# own (Private in smaps_rollup: not Wine's shared libraries), and the
# wake-ups (voluntary context switches of all its threads) over the given
# seconds. A figure, not a test.
#
#   bench/windows_ringer.sh [program] [seconds]
#   default: build-windows/shipclock.scr 60
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${1:-$root/build-windows/shipclock.scr}"
seconds="${2:-60}"
[[ -f "$program" ]] || { echo "missing $program: scripts/build-windows.sh" >&2; exit 2; }
for tool in wine wineserver Xvfb bc; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh test)" >&2; exit 2; }
done

work="$(mktemp -d)"
mkdir -p "$work/clock"
cp "$program" "$work/clock/shipclock.scr"
cp "$program" "$work/clock/shipclock.exe"
cp -r "$(dirname "$program")/sound" "$work/clock/" 2>/dev/null || true
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export PULSE_SERVER=unix:/nonexistent
pids=()
cleanup() {
  wineserver -k 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fifo="$work/display"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1920x1080x24 3>"$fifo" 2>/dev/null &
pids+=($!)
for _ in $(seq 200); do [[ -s "$fifo" ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$fifo")"
# The tests' booted prefix where there is one, else a new one.
booted="$root/build/tests/windows/wineprefix"
if [[ -f "$booted/system.reg" ]]; then cp -a "$booted" "$WINEPREFIX"; else wineboot -i >/dev/null 2>&1; fi

switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s + 0}'; }
rss_kb() { awk '/^VmRSS/ {print $2}' /proc/"$1"/status; }
private_kb() { awk '/^Private_(Clean|Dirty)/ {s += $2} END {print s + 0}' /proc/"$1"/smaps_rollup; }

# Starts the program under Wine with its arguments and measures it once it
# has settled, then ends it.
measure() {
  local label=$1
  shift
  LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 wine "$work/clock/$@" >/dev/null 2>&1 &
  local p=$!
  sleep 10  # past start-up
  local before
  before=$(switches "$p")
  sleep "$seconds"
  printf '  %-36s working set %6.1f MB, its own %5.1f MB   wake-ups %5d in %ds\n' "$label" \
    "$(echo "$(rss_kb "$p") / 1024" | bc -l)" "$(echo "$(private_kb "$p") / 1024" | bc -l)" \
    $(( $(switches "$p") - before )) "$seconds"
  wineserver -k 2>/dev/null || true
  wait "$p" 2>/dev/null || true
}

echo "Wine $(wine --version), Xvfb 1920x1080"
measure "shipclock.exe /bells (waiting)" shipclock.exe /bells
measure "shipclock.scr /s (showing)" shipclock.scr /s
