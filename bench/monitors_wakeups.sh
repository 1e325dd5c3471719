#!/usr/bin/env bash
# Wake-ups and CPU of the clock on several monitors: Xephyr with Xinerama,
# one head per size given, inside a private Xvfb, the clock on every head.
# Prints voluntary context switches of all the clock's threads per second
# (its wake-ups), the clock's CPU and that of its X server (Xephyr), over
# the given seconds after start-up. A figure, not a test.
#
#   bench/monitors_wakeups.sh [build-dir] [seconds] [WxH ...]
#   default: build-bench 30 1920x1080 1920x1080
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench}"
[[ "$build" = /* ]] || build="$root/$build"
seconds="${2:-30}"
shift $(( $# > 2 ? 2 : $# )) || true
heads=("$@")
((${#heads[@]})) || heads=(1920x1080 1920x1080)
program="$build/shipclock"
[[ -x "$program" ]] || { echo "missing $program: cmake --build $build --target shipclock" >&2; exit 2; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts an X server on a display it picks; sets DISPLAY_OF and SERVER_PID.
start_server() {
  local fifo="$work/disp.$RANDOM"
  "$@" -displayfd 3 -nolisten tcp 3>"$fifo" 2>/dev/null &
  SERVER_PID=$!
  pids+=("$SERVER_PID")
  for _ in $(seq 200); do [[ -s "$fifo" ]] && break; sleep 0.05; done
  DISPLAY_OF=":$(cat "$fifo")"
}

width=0 height=0 screens=()
for head in "${heads[@]}"; do
  width=$((width + ${head%x*})); h=${head#*x}; ((h > height)) && height=$h
  screens+=(-screen "$head")
done
start_server Xvfb -screen 0 "${width}x${height}x24"
DISPLAY="$DISPLAY_OF" start_server Xephyr +xinerama "${screens[@]}"
nested=$SERVER_PID
# No sound server: the bells are not what is measured.
DISPLAY="$DISPLAY_OF" PULSE_SERVER=unix:/nonexistent "$program" >/dev/null 2>&1 &
clock=$!
pids+=("$clock")
sleep 5  # past start-up

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
# Per thread, "tid count"; a thread that ends in between (Qt's pool threads
# end after 30 s idle) is left out rather than counted negative.
switches() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/} $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null)"
  done
}
c0=$(cpu_ns "$clock"); x0=$(cpu_ns "$nested"); switches "$clock" >"$work/w0"
sleep "$seconds"
c1=$(cpu_ns "$clock"); x1=$(cpu_ns "$nested"); switches "$clock" >"$work/w1"
woken=$(awk 'NR == FNR {a[$1] = $2; next} {s += $2 - ($1 in a ? a[$1] : 0)} END {print s + 0}' "$work/w0" "$work/w1")
awk -v heads="${heads[*]}" -v s="$seconds" -v w="$woken" -v c=$((c1 - c0)) -v x=$((x1 - x0)) 'BEGIN {
  printf "heads %s, %d s\n", heads, s
  printf "wake-ups per second (voluntary switches, all threads)  %.2f\n", w / s
  printf "CPU s/min, clock                                       %.4f\n", c / 1e9 * 60 / s
  printf "CPU s/min, its X server (Xephyr)                       %.4f\n", x / 1e9 * 60 / s
}'
