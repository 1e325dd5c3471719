#!/usr/bin/env bash
# Remakes docs/screenshot.png: the real program under Xvfb at 1920 x 1080,
# its clock set to a fixed moment so that the picture is the same each time.
#   scripts/screenshot.sh [WIDTHxHEIGHT] [YYYY-MM-DD hh:mm:ss] [output.png]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
size="${1:-1920x1080}"
moment="${2:-2026-07-26 10:08:37}"
out="${3:-$root/docs/screenshot.png}"
program="$root/build/shipclock"
[[ -x "$program" ]] || { echo "build first: scripts/build.sh" >&2; exit 1; }

work="$(mktemp -d)"
cleanup() { kill "${clock_pid:-}" "${wm_pid:-}" "${x_pid:-}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 "${size}x24" 3>"$work/display" 2>/dev/null &
x_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
sleep 1

# libfaketime preloaded directly: its wrapper leaves a semaphore behind when killed.
LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME="@$moment" \
  LD_PRELOAD="$(ls /usr/lib/*/faketime/libfaketime.so.1 | head -1)" "$program" >/dev/null 2>&1 &
clock_pid=$!
xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null
sleep 2.5
import -window root "png:$out"
echo "wrote $out"
