#!/usr/bin/env bash
# Installs what is missing, builds, and opens the clock on the current desktop.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "shipclock: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session." >&2
  exit 2
fi
"$root/scripts/setup.sh" build
"$root/scripts/build.sh"
exec "$root/build/shipclock" "$@"
