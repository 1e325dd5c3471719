#!/usr/bin/env bash
# Side by side with `xclock -analog -update 1`, in one run: each program on
# its own Xvfb screen of the same size, measured over the same seconds.
# Two xclocks: the 164 x 164 one xclock opens by default, and one over the
# whole screen (`-geometry WxH+0+0`), which draws as much as we do.
#
# xclock draws with X requests, so most of its drawing is done by the X
# server; we paint in the process and send pixels. Per-process CPU hides
# that, so the first figure is the whole machine's: all threads of the
# program and of its own Xvfb. Beside it the process alone, wake-ups per
# second (voluntary context switches of all the program's threads), peak
# RSS and launch time, each with its ratio to the 164 x 164 xclock's.
# bench/qt_floor (a Qt program whose only work is an empty one-second timer,
# on an Xvfb of its own) shows what Qt's event loop alone costs.
#
#   bench/compare.sh [build-dir] [seconds] [WxH ...]
#   default: build-bench 60 1920x1080 3840x2160
#
# SHIPCLOCK_PEER_ARGS runs a second clock with these options beside the
# first, on an Xvfb of its own over the same seconds, and adds its figures
# with their ratio to the first clock's: for instance the night's dimming
# and the drift against neither,
#   SHIPCLOCK_PEER_ARGS="--quiet-hours 00:00-23:59 --night-brightness 40 --drift"
# SHIPCLOCK_PEER_PROGRAM runs another build in the peer's place (with the
# peer's options, if any): two builds measured over the same seconds, the
# same hands moving, for instance
#   SHIPCLOCK_PEER_PROGRAM=build-before/shipclock
#
# SHIPCLOCK_WARMUP=65 leaves out the first minute, in which the clock keeps
# the photograph's stretch under the hands' reach as they first pass.
#
# Launch time: xclock's is launch to map of its window; ours is launch to the
# first complete frame on the screen (the painted photograph near the bottom
# edge; the window is painted and sent from the top down, so that pixel comes
# last). Each is the median of three launches.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench}"
[[ "$build" = /* ]] || build="$root/$build"
seconds="${2:-60}"
shift $(( $# > 2 ? 2 : $# )) || true
sizes=("$@")
((${#sizes[@]})) || sizes=(1920x1080 3840x2160)
# SHIPCLOCK_PROGRAM measures another program in the clock's place (the
# prototype bench/server_composition).
program="${SHIPCLOCK_PROGRAM:-$build/shipclock}"
[[ "$program" = /* ]] || program="$root/$program"
read -r -a peer_args <<<"${SHIPCLOCK_PEER_ARGS:-}"
# SHIPCLOCK_WARMUP: seconds from the last launch to the measured ones (3);
# 65 measures a clock whose second hand has gone round once.
warmup="${SHIPCLOCK_WARMUP:-3}"
peer_program="${SHIPCLOCK_PEER_PROGRAM:-$program}"
[[ "$peer_program" = /* ]] || peer_program="$root/$peer_program"
peer=""
[[ -n "${SHIPCLOCK_PEER_ARGS:-}${SHIPCLOCK_PEER_PROGRAM:-}" ]] && peer=1
probe="$build/bench/launch_probe"
floor="$build/bench/qt_floor"
launches=3
for f in "$program" "$probe" "$floor"; do
  [[ -x "$f" ]] || { echo "missing $f: cmake --build $build --target shipclock launch_probe qt_floor" >&2; exit 2; }
done
command -v xclock >/dev/null || { echo "xclock is missing: apt-get install x11-apps" >&2; exit 2; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb on a display it picks; sets DISPLAY_OF and XVFB_PID.
start_x() {
  local size=$1 fifo="$work/disp.$RANDOM"
  Xvfb -displayfd 3 -nolisten tcp -br -screen 0 "${size}x24" 3>"$fifo" 2>/dev/null &
  XVFB_PID=$!
  pids+=("$XVFB_PID")
  for _ in $(seq 200); do [[ -s "$fifo" ]] && break; sleep 0.05; done
  DISPLAY_OF=":$(cat "$fifo")"
}

# A private sound server with a null sink, as a desktop would have one.
pulse=""
if command -v pulseaudio >/dev/null; then
  mkdir -p "$work/pulse" && chmod 700 "$work/pulse"
  HOME="$work" XDG_RUNTIME_DIR="$work/pulse" pulseaudio --daemonize=no -n --use-pid-file=no \
    --exit-idle-time=-1 --disable-shm -F /dev/null --load="module-null-sink sink_name=bench" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -S "$work/pulse/native" ]] && break; sleep 0.1; done
  [[ -S "$work/pulse/native" ]] && pulse="unix:$work/pulse/native"
fi

# CPU time of all threads in ns (utime+stime in clock ticks is too coarse
# for a program that uses a few milliseconds a second).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
# Voluntary context switches per thread, "tid count" lines.
switches() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/} $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null)"
  done
}
# Switches between two snapshots: a thread in both counts its difference, a
# new one all of its own; one that ended in between is lost (Qt's pool
# threads end after 30 s idle; summing totals would count that as negative).
switches_between() { awk 'NR == FNR {a[$1] = $2; next} {s += $2 - ($1 in a ? a[$1] : 0)} END {print s + 0}' "$1" "$2"; }
hwm_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { sed -n "s/.*$1=\([-0-9.]*\).*/\1/p" <<<"$2"; }

# Launches a program $launches times with the probe; keeps the last one
# running. Sets LAUNCH_MS and PID.
launch() {
  local display=$1 what=$2; shift 2
  local times=() out
  for i in $(seq "$launches"); do
    out=$(DISPLAY="$display" PULSE_SERVER="$pulse" "$probe" "$@")
    PID=$(field pid "$out")
    times+=("$(field "$what" "$out")")
    if ((i < launches)); then
      kill "$PID"; while kill -0 "$PID" 2>/dev/null; do sleep 0.05; done
      sleep 0.5
    fi
  done
  pids+=("$PID")
  LAUNCH_MS=$(median "${times[@]}")
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

# The clock strikes its bells at every hour and half hour, and a ringing
# bell is not what an idle clock costs: each size's run (three launches of
# each program, then the measured seconds) keeps clear of those points.
clear_of_bells() {
  local needed=$((seconds + warmup + 30)) into=$(( $(date +%s) % 1800 ))
  if (( 1800 - into < needed )); then
    echo "waiting $((1800 - into + 5)) s for the bells of the half hour to pass" >&2
    sleep $((1800 - into + 5))
  fi
}

per_minute() { awk -v d="$1" -v s="$seconds" 'BEGIN {printf "%.4f", d / 1e9 * 60 / s}'; }
mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
row() {  # figure, shipclock, xclock, full-screen xclock, target
  printf '%-10s %-34s %10s %10s %12s %7s   %s\n' "$size" "$1" "$2" "$3" "$4" "$(ratio "$2" "$3")" "$5"
}

printf '%-10s %-34s %10s %10s %12s %7s   %s\n' size figure shipclock xclock xclock-full ratio target
for size in "${sizes[@]}"; do
  w=${size%x*}; h=${size#*x}
  clear_of_bells
  start_x "$size"; dc=$DISPLAY_OF; sc=$XVFB_PID
  start_x "$size"; dx=$DISPLAY_OF; sx=$XVFB_PID
  start_x "$size"; df=$DISPLAY_OF; sf=$XVFB_PID
  start_x "$size"; dq=$DISPLAY_OF; sq=$XVFB_PID
  if [[ -n "$peer" ]]; then start_x "$size"; dp=$DISPLAY_OF; sp=$XVFB_PID; fi

  launch "$dx" map_ms -- xclock -analog -update 1
  xpid=$PID; xlaunch=$LAUNCH_MS
  launch "$df" map_ms -- xclock -analog -update 1 -geometry "${w}x${h}+0+0"
  fpid=$PID; flaunch=$LAUNCH_MS
  launch "$dc" frame_ms --pixel "$((w / 3)),$((h - 5))" -- "$program"
  cpid=$PID; claunch=$LAUNCH_MS
  watched=("$cpid" "$sc" "$xpid" "$sx" "$fpid" "$sf")
  if [[ -n "$peer" ]]; then
    launch "$dp" frame_ms --pixel "$((w / 3)),$((h - 5))" -- "$peer_program" "${peer_args[@]}"
    ppid=$PID; plaunch=$LAUNCH_MS
    watched+=("$ppid" "$sp")
  fi

  DISPLAY="$dq" XDG_RUNTIME_DIR="$work/pulse" "$floor" & qpid=$!
  pids+=("$qpid")

  sleep "$warmup"  # past start-up
  declare -A t0=() t1=()
  watched+=("$qpid" "$sq")
  for p in "${watched[@]}"; do t0[$p]=$(cpu_ns "$p"); done
  switches "$xpid" >"$work/x0"; switches "$cpid" >"$work/c0"; switches "$fpid" >"$work/f0"
  [[ -n "$peer" ]] && switches "$ppid" >"$work/p0"
  sleep "$seconds"
  for p in "${watched[@]}"; do t1[$p]=$(cpu_ns "$p"); done
  switches "$xpid" >"$work/x1"; switches "$cpid" >"$work/c1"; switches "$fpid" >"$work/f1"
  [[ -n "$peer" ]] && switches "$ppid" >"$work/p1"
  used() { echo $((t1[$1] - t0[$1])); }
  wps() { awk -v d="$(switches_between "$work/${1}0" "$work/${1}1")" -v s="$seconds" 'BEGIN {printf "%.2f", d / s}'; }

  row "CPU s/min, program + its X server" \
    "$(per_minute $(($(used "$cpid") + $(used "$sc"))))" \
    "$(per_minute $(($(used "$xpid") + $(used "$sx"))))" \
    "$(per_minute $(($(used "$fpid") + $(used "$sf"))))" "<= 0.5"
  row "CPU s/min, program alone" \
    "$(per_minute "$(used "$cpid")")" "$(per_minute "$(used "$xpid")")" "$(per_minute "$(used "$fpid")")" ""
  row "CPU s/min, its X server alone" \
    "$(per_minute "$(used "$sc")")" "$(per_minute "$(used "$sx")")" "$(per_minute "$(used "$sf")")" ""
  row "CPU s/min, Qt floor + its X server" \
    "$(per_minute $(($(used "$qpid") + $(used "$sq"))))" \
    "$(per_minute $(($(used "$xpid") + $(used "$sx"))))" "" "(qt_floor: empty 1 s timer)"
  row "wake-ups per second" "$(wps c)" "$(wps x)" "$(wps f)" "<= 1.2/s"
  row "peak RSS MB" "$(mb "$(hwm_kb "$cpid")")" "$(mb "$(hwm_kb "$xpid")")" "$(mb "$(hwm_kb "$fpid")")" "<= 60 MB at 4K"
  row "launch ms (frame vs map)" "$claunch" "$xlaunch" "$flaunch" "<= 3"
  if [[ -n "$peer" ]]; then
    # The peer in the shipclock column, the first clock in the xclock one:
    # the ratio is the peer's to the first clock's.
    row "peer CPU s/min, + its X server" \
      "$(per_minute $(($(used "$ppid") + $(used "$sp"))))" \
      "$(per_minute $(($(used "$cpid") + $(used "$sc"))))" "" "<= 1.10 (peer: ${SHIPCLOCK_PEER_PROGRAM:-} ${peer_args[*]})"
    row "peer CPU s/min, program alone" "$(per_minute "$(used "$ppid")")" "$(per_minute "$(used "$cpid")")" "" ""
    row "peer CPU s/min, its X server alone" "$(per_minute "$(used "$sp")")" "$(per_minute "$(used "$sc")")" "" ""
    row "peer wake-ups per second" "$(wps p)" "$(wps c)" "" "same"
    row "peer peak RSS MB" "$(mb "$(hwm_kb "$ppid")")" "$(mb "$(hwm_kb "$cpid")")" "" ""
    row "peer launch ms" "$plaunch" "$claunch" "" ""
    kill "$ppid" "$sp" 2>/dev/null || true
  fi
  kill "$xpid" "$cpid" "$fpid" "$qpid" "$sc" "$sx" "$sf" "$sq" 2>/dev/null || true
  unset t0 t1
done
