#!/usr/bin/env bash
# Installs what the build and the tests need, builds (the Windows screen
# saver too), and runs every test.
# The soak also runs in a second build with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (build-asan/, only the soak's
# program is built there); SHIPCLOCK_NO_SANITIZED_SOAK=1 skips it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" test
# The same build as scripts/run.sh's, warnings as errors: what lands builds
# clean, and either command after the other rebuilds nothing.
"$root/scripts/build.sh"
# The Windows screen saver and its setup, which the Wine tests run.
"$root/scripts/build-windows.sh"
if [[ "${SHIPCLOCK_NO_SANITIZED_SOAK:-0}" != 1 ]]; then
  cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHIPCLOCK_SANITIZE=ON -DSHIPCLOCK_WERROR="${SHIPCLOCK_WERROR:-ON}" >/dev/null
  cmake --build "$root/build-asan" -j"$(nproc)" --target soak_tests
  (cd "$root/build-asan" && ctest --output-on-failure -L soak)
fi
cd "$root/build"
ctest --output-on-failure -j2 "$@"
