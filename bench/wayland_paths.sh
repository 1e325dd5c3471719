#!/usr/bin/env bash
# The clock on headless Wayland compositors of one output, by several paths,
# one after the other, each measured over the same seconds after its
# start-up, in one table:
#   native     its own Wayland windows (--platform wayland)
#   xwayland   X through the compositor's Xwayland (--platform x11)
#   xclock     `xclock -analog -update 1` over the whole output, through
#              Xwayland, for comparison
#   qt-wayland Qt's Wayland platform (no X display: the automatic choice)
# under each compositor asked for:
#   sway       WLR_BACKENDS=headless, pixman, `xwayland force`
#   kwin       kwin_wayland --virtual --xwayland (KDE's; a copy of its
#              program, whose file capabilities a container refuses)
#   mutter     mutter --headless --virtual-monitor (GNOME's), with Xwayland
# For each: the load average as it starts (the machine may be shared),
# wake-ups a second (voluntary context switches of all the program's
# threads), peak RSS (VmHWM), and the whole machine's CPU in seconds a
# minute: every thread of the program, the compositor and its Xwayland
# (which runs in every path, idle where the program does not use it).
#
#   bench/wayland_paths.sh [build-dir] [seconds] [sizes] [compositors] [paths]
#   default: build 60 1920x1080 sway "native qt-wayland xwayland"
#   e.g.:    bench/wayland_paths.sh build 60 "1920x1080 3840x2160" "sway kwin mutter" "native xwayland xclock"
#
# Compositors will not run as root: as root the run is the user
# SHIPCLOCK_BENCH_USER's (default shipclock-host, which the tests make).
# Everything runs at nice 15 (SHIPCLOCK_BENCH_NICE), beside others' work.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
[[ "$build" = /* ]] || build="$root/$build"
seconds="${2:-60}"
sizes="${3:-1920x1080}"
compositors="${4:-sway}"
paths="${5:-native qt-wayland xwayland}"
niceness="${SHIPCLOCK_BENCH_NICE:-15}"
program="$build/shipclock"
[[ -x "$program" ]] || { echo "missing $program: cmake --build $build --target shipclock" >&2; exit 2; }
need() { command -v "$1" >/dev/null || { echo "$1 is missing: apt-get install $2" >&2; exit 2; }; }
need Xwayland xwayland
need dbus-run-session dbus
for c in $compositors; do
  case "$c" in
    sway) need sway sway ;;
    kwin) need kwin_wayland kwin-wayland ;;
    mutter) need mutter mutter ;;
    *) echo "unknown compositor $c (sway, kwin, mutter)" >&2; exit 2 ;;
  esac
done
for p in $paths; do
  case "$p" in
    native | qt-wayland | xwayland) ;;
    xclock) need xclock x11-apps ;;
    *) echo "unknown path $p (native, xwayland, xclock, qt-wayland)" >&2; exit 2 ;;
  esac
done
user="$(id -un)"
if [[ $(id -u) -eq 0 ]]; then
  user="${SHIPCLOCK_BENCH_USER:-shipclock-host}"
  id "$user" >/dev/null 2>&1 || { echo "no user $user to run the compositors as" >&2; exit 2; }
fi

work="$(mktemp -d)"
chmod 755 "$work"
mkdir -m 700 "$work/runtime" "$work/home"
chown "$user" "$work/runtime" "$work/home"
session_pid=""
stop_session() {
  if [[ -n "$session_pid" ]]; then
    # Every process of the session (the compositor, its bus, what runs
    # them), and sway's Xwayland, which is not under sway.
    local all; all="$(tree_of "$session_pid" | tac) ${xwayland:-}"
    kill $all 2>/dev/null || true
    wait "$session_pid" 2>/dev/null || true
  fi
  session_pid=""
}
cleanup() {
  stop_session
  rm -rf "$work"
}
trap cleanup EXIT

as_user() {
  local env=(env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" PATH=/usr/bin:/bin LC_ALL=ru_RU.UTF-8
             PULSE_SERVER=unix:/nonexistent "$@")
  if [[ $(id -u) -eq 0 ]]; then runuser -u "$user" -- nice -n "$niceness" "${env[@]}"; else nice -n "$niceness" "${env[@]}"; fi
}

# Voluntary context switches of every thread of a process.
wakeups_of() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s + 0}'; }
# Run time of every thread, in nanoseconds.
cpu_of() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s + 0}'; }
peak_of() { awk '/^VmHWM/ {printf "%.1f\n", $2 / 1024}' /proc/"$1"/status; }
# The processes under $1 (itself included), one a line.
tree_of() {
  local p="$1"
  echo "$p"
  for c in $(cat /proc/"$p"/task/*/children 2>/dev/null); do tree_of "$c"; done
}
# The process under $1 whose program file is $2, or nothing.
under_of() {
  for p in $(tree_of "$1"); do
    [[ "$(readlink /proc/"$p"/exe 2>/dev/null)" == "$2" ]] && { echo "$p"; return; }
  done
  return 0
}
compositor_of() {
  for exe in /usr/bin/sway "$work/kwin_wayland" /usr/bin/mutter; do
    local p; p="$(under_of "$1" "$exe")"
    [[ -n "$p" ]] && { echo "$p"; return; }
  done
  return 0
}
# The compositor's Xwayland: under it, or (sway's, started through a
# process that has left) the one whose runtime folder is this run's.
xwayland_of() {
  local p; p="$(under_of "$1" /usr/bin/Xwayland)"
  if [[ -z "$p" ]]; then
    for q in /proc/[0-9]*; do
      [[ "$(readlink "$q/exe" 2>/dev/null)" == /usr/bin/Xwayland ]] &&
        tr '\0' '\n' <"$q/environ" 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$work/runtime" && p="${q#/proc/}"
    done
  fi
  echo "$p"
}
# The X display and authority file Xwayland $1 serves, as DISPLAY= and
# XAUTHORITY= words.
x_of() {
  tr '\0' '\n' </proc/"$1"/cmdline | awk '/^:[0-9]+$/ {print "DISPLAY=" $0} prev == "-auth" {print "XAUTHORITY=" $0} {prev = $0}'
}

# Starts compositor $1 at size $2 on the socket wayland-bench, in a session
# bus of its own; sets session_pid, and the session bus's address in
# $work/home/bus.
start_compositor() {
  local w="${2%x*}" h="${2#*x}" command
  case "$1" in
    sway)
      printf 'output HEADLESS-1 resolution %s\nxwayland force\n' "$2" >"$work/sway.config"
      chmod 644 "$work/sway.config"
      command="WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WAYLAND_DISPLAY= exec sway -c $work/sway.config"
      ;;
    kwin)
      [[ -x "$work/kwin_wayland" ]] || install -m 755 "$(command -v kwin_wayland)" "$work/kwin_wayland"
      command="exec $work/kwin_wayland --virtual --no-lockscreen --xwayland --socket wayland-bench --width $w --height $h"
      ;;
    mutter)
      command="exec mutter --headless --wayland --wayland-display wayland-bench --virtual-monitor $2"
      ;;
  esac
  printf '#!/bin/sh\necho "$DBUS_SESSION_BUS_ADDRESS" >%s/home/bus\n%s\n' "$work" "$command" >"$work/session.sh"
  chmod 755 "$work/session.sh"
  rm -rf "${work:?}/runtime/"* "$work/home/bus"
  as_user dbus-run-session -- "$work/session.sh" >"$work/compositor.log" 2>&1 &
  session_pid=$!
  socket=wayland-bench
  [[ "$1" == sway ]] && socket=wayland-1
  for _ in $(seq 300); do [[ -S "$work/runtime/$socket" ]] && break; sleep 0.1; done
  [[ -S "$work/runtime/$socket" ]] || { echo "$1 did not start:" >&2; tail -5 "$work/compositor.log" >&2; exit 1; }
}

printf '%-7s %-9s %-10s %6s %11s %13s %18s\n' compositor size path load "wake-ups/s" "peak RSS, MB" "machine CPU s/min"
for compositor in $compositors; do
  for size in $sizes; do
    for path in $paths; do
      start_compositor "$compositor" "$size"
      comp="$(compositor_of "$session_pid")"
      xwayland=""
      for _ in $(seq 200); do xwayland="$(xwayland_of "$comp")"; [[ -n "$xwayland" ]] && break; sleep 0.1; done
      [[ -n "$xwayland" ]] || { echo "$compositor started no Xwayland" >&2; exit 1; }
      # Xwayland takes connections once it has said its display.
      sleep 2
      x=($(x_of "$xwayland"))
      on_wayland=(WAYLAND_DISPLAY="$(basename "$(ls "$work"/runtime/wayland-* | grep -v lock | head -1)")"
                  DBUS_SESSION_BUS_ADDRESS="$(cat "$work/home/bus")")
      case "$path" in
        native) as_user "${on_wayland[@]}" "$program" --platform wayland >/dev/null 2>&1 & ;;
        qt-wayland) as_user "${on_wayland[@]}" "$program" >/dev/null 2>&1 & ;;
        xwayland) as_user "${on_wayland[@]}" "${x[@]}" "$program" --platform x11 >/dev/null 2>&1 & ;;
        xclock) as_user "${x[@]}" xclock -analog -update 1 -geometry "$size+0+0" >/dev/null 2>&1 & ;;
      esac
      started=$!
      exe="$program"
      [[ "$path" == xclock ]] && exe=/usr/bin/xclock
      client=""
      for _ in $(seq 200); do client="$(under_of "$started" "$exe")"; [[ -n "$client" ]] && break; sleep 0.1; done
      [[ -n "$client" ]] || { echo "$compositor $size $path: it did not start" >&2; exit 1; }
      sleep 5  # start-up done
      load="$(cut -d' ' -f1 /proc/loadavg)"
      machine() { local t=0; for p in "$client" "$comp" "$xwayland"; do t=$((t + $(cpu_of "$p"))); done; echo "$t"; }
      w0="$(wakeups_of "$client")"; c0="$(machine)"
      sleep "$seconds"
      w1="$(wakeups_of "$client")"; c1="$(machine)"
      kill -0 "$client" 2>/dev/null || { echo "$compositor $size $path: it ended during the run" >&2; exit 1; }
      awk -v o="$compositor" -v z="$size" -v p="$path" -v l="$load" -v w="$((w1 - w0))" -v c="$((c1 - c0))" \
        -v s="$seconds" -v m="$(peak_of "$client")" \
        'BEGIN {printf "%-10s %-9s %-10s %6s %11.2f %13s %18.3f\n", o, z, p, l, w / s, m, c / 1e9 * 60 / s}'
      kill "$client" 2>/dev/null || true
      wait "$started" 2>/dev/null || true
      stop_session
    done
  done
done
