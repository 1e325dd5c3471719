#!/usr/bin/env bash
# Side by side with `xclock -analog -update 1`, in one run: each program on
# its own Xvfb screen of the same size, measured over the same minute.
# Prints CPU seconds per minute (all threads), wake-ups per second (voluntary context
# switches of all threads), peak RSS and launch time, each with its ratio to
# xclock's. Beside them, bench/qt_floor (a Qt program whose only work is an
# empty one-second timer) shows what Qt's event loop alone costs.
#
#   bench/compare.sh [build-dir] [seconds] [WxH ...]
#   default: build-bench 60 1920x1080 3840x2160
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
program="$build/shipclock"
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

# Starts Xvfb on a display it picks; sets DISPLAY_OF.
start_x() {
  local size=$1 fifo="$work/disp.$RANDOM"
  Xvfb -displayfd 3 -nolisten tcp -br -screen 0 "${size}x24" 3>"$fifo" 2>/dev/null &
  pids+=($!)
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

printf '%-10s %-30s %12s %12s %8s   %s\n' size figure shipclock xclock ratio target
# The clock strikes its bells at every hour and half hour, and a ringing
# bell is not what an idle clock costs: each size's run (three launches of
# each program, then the measured seconds) keeps clear of those points.
clear_of_bells() {
  local needed=$((seconds + 30)) into=$(( $(date +%s) % 1800 ))
  if (( 1800 - into < needed )); then
    echo "waiting $((1800 - into + 5)) s for the bells of the half hour to pass" >&2
    sleep $((1800 - into + 5))
  fi
}

for size in "${sizes[@]}"; do
  w=${size%x*}; h=${size#*x}
  clear_of_bells
  start_x "$size"; dx=$DISPLAY_OF
  start_x "$size"; dc=$DISPLAY_OF

  launch "$dx" map_ms -- xclock -analog -update 1
  xpid=$PID; xlaunch=$LAUNCH_MS
  launch "$dc" frame_ms --pixel "$((w / 3)),$((h - 5))" -- "$program"
  cpid=$PID; claunch=$LAUNCH_MS

  DISPLAY="$dx" "$floor" & fpid=$!
  pids+=("$fpid")

  sleep 3  # past start-up
  x0=$(cpu_ns "$xpid"); c0=$(cpu_ns "$cpid"); f0=$(cpu_ns "$fpid")
  switches "$xpid" >"$work/x0"; switches "$cpid" >"$work/c0"
  sleep "$seconds"
  x1=$(cpu_ns "$xpid"); c1=$(cpu_ns "$cpid"); f1=$(cpu_ns "$fpid")
  switches "$xpid" >"$work/x1"; switches "$cpid" >"$work/c1"
  xrss=$(hwm_kb "$xpid"); crss=$(hwm_kb "$cpid")

  xcpu=$(awk -v d=$((x1 - x0)) -v s="$seconds" 'BEGIN {printf "%.4f", d / 1e9 * 60 / s}')
  ccpu=$(awk -v d=$((c1 - c0)) -v s="$seconds" 'BEGIN {printf "%.4f", d / 1e9 * 60 / s}')
  fcpu=$(awk -v d=$((f1 - f0)) -v s="$seconds" 'BEGIN {printf "%.4f", d / 1e9 * 60 / s}')
  xwps=$(awk -v d="$(switches_between "$work/x0" "$work/x1")" -v s="$seconds" 'BEGIN {printf "%.2f", d / s}')
  cwps=$(awk -v d="$(switches_between "$work/c0" "$work/c1")" -v s="$seconds" 'BEGIN {printf "%.2f", d / s}')
  xmb=$(awk -v k="$xrss" 'BEGIN {printf "%.1f", k / 1024}')
  cmb=$(awk -v k="$crss" 'BEGIN {printf "%.1f", k / 1024}')

  printf '%-10s %-30s %12s %12s %8s   %s\n' "$size" "CPU s per minute" "$ccpu" "$xcpu" "$(ratio "$ccpu" "$xcpu")" "<= 0.5"
  printf '%-10s %-30s %12s %12s %8s   %s\n' "$size" "CPU s per minute, Qt floor" "$fcpu" "$xcpu" "$(ratio "$fcpu" "$xcpu")" "(qt_floor: empty 1 s timer)"
  printf '%-10s %-30s %12s %12s %8s   %s\n' "$size" "wake-ups per second" "$cwps" "$xwps" "$(ratio "$cwps" "$xwps")" "<= 1.2/s"
  printf '%-10s %-30s %12s %12s %8s   %s\n' "$size" "peak RSS MB" "$cmb" "$xmb" "$(ratio "$cmb" "$xmb")" "<= 80 MB at 4K"
  printf '%-10s %-30s %12s %12s %8s   %s\n' "$size" "launch ms (frame vs map)" "$claunch" "$xlaunch" "$(ratio "$claunch" "$xlaunch")" "<= 3"
  kill "$xpid" "$cpid" "$fpid" 2>/dev/null || true
done
