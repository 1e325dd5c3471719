#!/usr/bin/env bash
# The program that waits in the background, while it waits, side by side
# with Debian's swayidle doing the same job on the same compositor: headless
# sway run by an ordinary user, both waiting for ten minutes of idleness
# that never come within the measured time. Prints for each the peak RSS
# (VmHWM) and the wake-ups (voluntary context switches of all its threads)
# over the given seconds; then the same for the clock with the bells all
# day, and for the X version on Xvfb (where swayidle cannot run). A figure,
# not a test. Run as root (sway refuses it: an ordinary user runs it) or as
# an ordinary user.
#
#   bench/background_idle.sh [build-dir] [seconds]
#   default: build 60
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
[[ "$build" = /* ]] || build="$root/$build"
seconds="${2:-60}"
[[ -x "$build/shipclock" ]] || { echo "missing $build/shipclock: cmake --build $build --target shipclock" >&2; exit 2; }
for tool in sway swayidle Xvfb; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh test)" >&2; exit 2; }
done

user=$(id -un)
if [[ $(id -u) -eq 0 ]]; then
  user=shipclock-host
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
fi
work="$(mktemp -d)"
chmod 755 "$work"
mkdir -p "$work/rt" "$work/home"
cp "$build/shipclock" "$build/shipclock-background" "$work/"
cp -r "$build/sound" "$work/"
printf 'output HEADLESS-1 resolution 1920x1080\n' >"$work/sway.config"
chown -R "$user" "$work"
chmod 700 "$work/rt"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  pkill -u "$user" -f "^$work/" 2>/dev/null || true
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

as_user() {
  local vars=(HOME="$work/home" XDG_RUNTIME_DIR="$work/rt" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 PULSE_SERVER=unix:/nonexistent)
  if [[ $(id -u) -eq 0 ]]; then runuser -u "$user" -- env -i "${vars[@]}" "$@"; else env -i "${vars[@]}" "$@"; fi
}

# The process of a program started as the user: the newest of that name.
newest() {
  local id
  for _ in $(seq 100); do
    id=$(pgrep -n -u "$user" -f -- "$1" || true)
    [[ -n "$id" ]] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "no process $1" >&2
  exit 1
}

switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s + 0}'; }
peak_kb() { awk '/^VmHWM/ {print $2}' /proc/"$1"/status; }

# Measures the named processes side by side: peak RSS and wake-ups.
measure() {
  local names=("$@") before=() p
  local ids=()
  for n in "${names[@]}"; do ids+=("$(newest "$n")"); done
  sleep 5  # past start-up
  for p in "${ids[@]}"; do before+=("$(switches "$p")"); done
  sleep "$seconds"
  for i in "${!ids[@]}"; do
    p=${ids[$i]}
    printf '  %-44s peak RSS %6.1f MB   wake-ups %5d in %ds (%.3f/s)\n' "${names[$i]}" \
      "$(echo "$(peak_kb "$p") / 1024" | bc -l)" $(( $(switches "$p") - ${before[$i]} )) "$seconds" \
      "$(echo "($(switches "$p") - ${before[$i]}) / $seconds" | bc -l)"
  done
}

echo "sway 1.7, headless, 1920x1080; waiting for 10 minutes of idleness"
as_user env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.config" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 300); do [[ -S "$work/rt/wayland-1" ]] && break; sleep 0.1; done
as_user env WAYLAND_DISPLAY=wayland-1 "$work/shipclock" --background --idle-after 10 >/dev/null 2>&1 &
pids+=($!)
as_user env WAYLAND_DISPLAY=wayland-1 swayidle -w timeout 600 "$work/shipclock" >/dev/null 2>&1 &
pids+=($!)
measure "$work/shipclock --background" "swayidle -w"
pkill -u "$user" -f "^$work/shipclock --background" || true
sleep 1

echo "the same with the bells all day (one half-hour point at most falls in the time)"
as_user env WAYLAND_DISPLAY=wayland-1 "$work/shipclock" --background --idle-after 10 --bells-all-day >/dev/null 2>&1 &
pids+=($!)
measure "$work/shipclock --background"
pkill -u "$user" -f "^$work/shipclock --background" || true
sleep 1

echo "Xvfb 1920x1080, the X server's IDLETIME"
fifo="$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$fifo" 2>/dev/null &
pids+=($!)
for _ in $(seq 200); do [[ -s "$fifo" ]] && break; sleep 0.05; done
DISPLAY=":$(cat "$fifo")" XDG_RUNTIME_DIR="$work/rt2" PULSE_SERVER=unix:/nonexistent \
  "$work/shipclock" --background --idle-after 10 >/dev/null 2>&1 &
pids+=($!)
user=$(id -un) measure "$work/shipclock --background"
