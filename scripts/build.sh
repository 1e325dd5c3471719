#!/usr/bin/env bash
# Configures and builds shipclock into build/ (Release with debug info): the
# build step of both scripts/run.sh and scripts/test.sh, with one setting for
# both, so that either after the other reuses what is built.
# Warnings are errors (SHIPCLOCK_WERROR=ON), as the tests want them: the tree
# builds clean with Debian 12's compiler. Another compiler may warn where that
# one does not; SHIPCLOCK_WERROR=OFF, given to both commands, builds past it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
werror="${SHIPCLOCK_WERROR:-ON}"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHIPCLOCK_WERROR="$werror" >/dev/null
if ! cmake --build "$root/build" -j"$(nproc)"; then
  if [[ "$werror" == ON ]]; then
    echo "shipclock: the build failed. Warnings are errors here; if a compiler warning failed it, SHIPCLOCK_WERROR=OFF builds past it." >&2
  fi
  exit 1
fi
