#!/usr/bin/env bash
# The clock on a headless sway of one output, by three paths, one after the
# other, each measured over the same seconds after its start-up:
#   native     its own Wayland windows (--platform wayland)
#   qt-wayland Qt's Wayland platform (no X display: the automatic choice)
#   xwayland   X through sway's Xwayland (--platform x11)
# For each: wake-ups a second (voluntary context switches of all the
# program's threads), peak RSS (VmHWM), and the whole machine's CPU in
# seconds a minute: every thread of the program, sway and Xwayland.
#
#   bench/wayland_paths.sh [build-dir] [seconds] [WxH]
#   default: build 60 1920x1080
#
# sway will not run as root: as root the run is the user
# SHIPCLOCK_BENCH_USER's (default shipclock-host, which the tests make).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
[[ "$build" = /* ]] || build="$root/$build"
seconds="${2:-60}"
size="${3:-1920x1080}"
program="$build/shipclock"
[[ -x "$program" ]] || { echo "missing $program: cmake --build $build --target shipclock" >&2; exit 2; }
for tool in sway swaymsg Xwayland; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install sway xwayland" >&2; exit 2; }
done
user="$(id -un)"
if [[ $(id -u) -eq 0 ]]; then
  user="${SHIPCLOCK_BENCH_USER:-shipclock-host}"
  id "$user" >/dev/null 2>&1 || { echo "no user $user to run sway as" >&2; exit 2; }
fi

work="$(mktemp -d)"
chmod 755 "$work"
mkdir -m 700 "$work/runtime"
chown "$user" "$work/runtime"
sway_pid=""
cleanup() {
  [[ -n "$sway_pid" ]] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

as_user() {
  local env=(env -i HOME="$work" XDG_RUNTIME_DIR="$work/runtime" PATH=/usr/bin:/bin LC_ALL=ru_RU.UTF-8
             PULSE_SERVER=unix:/nonexistent "$@")
  if [[ $(id -u) -eq 0 ]]; then runuser -u "$user" -- "${env[@]}"; else "${env[@]}"; fi
}

# Voluntary context switches of every thread of a process.
wakeups_of() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s + 0}'; }
# Run time of every thread, in nanoseconds.
cpu_of() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s + 0}'; }
peak_of() { awk '/^VmHWM/ {printf "%.1f\n", $2 / 1024}' /proc/"$1"/status; }
# The newest process whose program file is $1, or nothing.
newest_of() {
  local found=""
  for p in /proc/[0-9]*; do
    [[ "$(readlink "$p/exe" 2>/dev/null)" == "$1" ]] && found="${p#/proc/}"
  done
  echo "$found"
}

printf '%-11s %12s %14s %18s\n' path "wake-ups/s" "peak RSS, MB" "machine CPU s/min"
for path in native qt-wayland xwayland; do
  rm -rf "${work:?}/runtime/"*
  cat >"$work/sway.config" <<CONFIG
output HEADLESS-1 resolution $size
xwayland force
CONFIG
  chmod 644 "$work/sway.config"
  as_user WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.config" \
    >"$work/sway.log" 2>&1 &
  sway_pid=$!
  for _ in $(seq 100); do [[ -S "$work/runtime/wayland-1" ]] && break; sleep 0.1; done
  swaysock="$(ls "$work"/runtime/sway-ipc.*.sock 2>/dev/null | head -1)"
  case "$path" in
    native) as_user WAYLAND_DISPLAY=wayland-1 "$program" --platform wayland >/dev/null 2>&1 & ;;
    qt-wayland) as_user WAYLAND_DISPLAY=wayland-1 "$program" >/dev/null 2>&1 & ;;
    xwayland) as_user SWAYSOCK="$swaysock" swaymsg exec "LC_ALL=ru_RU.UTF-8 $program --platform x11" >/dev/null ;;
  esac
  clock=""
  for _ in $(seq 200); do clock="$(newest_of "$program")"; [[ -n "$clock" ]] && break; sleep 0.1; done
  [[ -n "$clock" ]] || { echo "$path: the clock did not start" >&2; exit 1; }
  sleep 5  # start-up done
  sway_real="$(newest_of /usr/bin/sway)"
  xwayland="$(newest_of /usr/bin/Xwayland)"
  machine() { local t=0; for p in "$clock" "$sway_real" $xwayland; do t=$((t + $(cpu_of "$p"))); done; echo "$t"; }
  w0="$(wakeups_of "$clock")"; c0="$(machine)"
  sleep "$seconds"
  w1="$(wakeups_of "$clock")"; c1="$(machine)"
  awk -v p="$path" -v w="$((w1 - w0))" -v c="$((c1 - c0))" -v s="$seconds" -v m="$(peak_of "$clock")" \
    'BEGIN {printf "%-11s %12.2f %14s %18.3f\n", p, w / s, m, c / 1e9 * 60 / s}'
  kill "$clock" 2>/dev/null || true
  kill "$sway_pid" 2>/dev/null || true
  wait "$sway_pid" 2>/dev/null || true
  sway_pid=""
done
