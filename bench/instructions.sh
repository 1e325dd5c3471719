#!/usr/bin/env bash
# Instructions a second of each program given, under callgrind, each on an
# Xvfb of its own of the same size, all started at once and counted over
# the same seconds after start-up, so that the same hands move in each:
# two builds of the clock compared without the machine's load in the way.
#
#   bench/instructions.sh WxH program... 
#   e.g. bench/instructions.sh 1920x1080 build-before/shipclock build/shipclock
#
# SHIPCLOCK_WARMUP (default 70: past start-up under callgrind, and past the
# second hand's first round) and SHIPCLOCK_SECONDS (30) set the wait and
# the counted time. Prints each program's instructions a second and its
# top inclusive functions (callgrind_annotate) in a folder it names.
set -euo pipefail
size="${1:?WxH}"
shift
(($#)) || { echo "usage: $0 WxH program..." >&2; exit 2; }
warmup="${SHIPCLOCK_WARMUP:-70}"
seconds="${SHIPCLOCK_SECONDS:-30}"
command -v valgrind >/dev/null || { echo "valgrind is missing: apt-get install valgrind" >&2; exit 2; }
out="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
runs=()
i=0
for program in "$@"; do
  mkdir -p "$out/$i"
  Xvfb -displayfd 3 -nolisten tcp -br -screen 0 "${size}x24" 3>"$out/$i/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 200); do [[ -s "$out/$i/display" ]] && break; sleep 0.05; done
  DISPLAY=":$(cat "$out/$i/display")" HOME="$out/$i" \
    valgrind --tool=callgrind --callgrind-out-file="$out/$i/callgrind.%p" "$program" >"$out/$i/log" 2>&1 &
  runs+=($!)
  pids+=($!)
  i=$((i + 1))
done
sleep "$warmup"
for p in "${runs[@]}"; do callgrind_control -z "$p" >/dev/null 2>&1; done
sleep "$seconds"
for p in "${runs[@]}"; do callgrind_control -d "$p" >/dev/null 2>&1; done
# The dump is written a moment after the command returns.
for j in $(seq 0 $((i - 1))); do
  for _ in $(seq 200); do compgen -G "$out/$j/callgrind.*.1" >/dev/null && break; sleep 0.1; done
done
sleep 1
i=0
for program in "$@"; do
  file=$(ls -S "$out/$i"/callgrind.*.1 | head -1)
  callgrind_annotate --inclusive=yes "$file" 2>/dev/null | head -100 >"$out/$i/annotated.txt"
  total=$(awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}' "$out/$i/annotated.txt")
  awk -v t="$total" -v s="$seconds" -v p="$program" -v z="$size" \
    'BEGIN {printf "%-10s %-50s %12.0f instructions a second\n", z, p, t / s}'
  i=$((i + 1))
done
trap - EXIT
cleanup
echo "callgrind's annotations: $out/*/annotated.txt"
