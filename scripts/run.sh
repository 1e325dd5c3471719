#!/usr/bin/env bash
# Installs what is missing, builds, and opens the clock on the current X display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ -z "${DISPLAY:-}" ]]; then
  echo "shipclock: no X display (DISPLAY is not set); start it from a desktop session." >&2
  exit 2
fi
"$root/scripts/setup.sh" build
"$root/scripts/build.sh"
exec "$root/build/shipclock" "$@"
