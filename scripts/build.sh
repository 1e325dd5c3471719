#!/usr/bin/env bash
# Configures and builds shipclock into build/ (Release with debug info).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHIPCLOCK_WERROR="${SHIPCLOCK_WERROR:-OFF}" >/dev/null
cmake --build "$root/build" -j"$(nproc)"
