#!/usr/bin/env bash
# Installs what the build and the tests need, builds (the Windows screen
# saver too), and runs every test; at the end it prints how long each phase
# took and the ten slowest tests (docs/testing.md keeps the last figures).
# The soak also runs in a second build with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (build-asan/, only the soak's
# program is built there): built and run in the background beside the
# tests, its result checked at the end. SHIPCLOCK_NO_SANITIZED_SOAK=1 skips
# it. ctest runs SHIPCLOCK_TEST_JOBS tests at once (4 by default: most of
# them wait on their own X server, compositor, sound server or Wine); any
# arguments go to ctest (e.g. -L e2e, -R Wayland).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${SHIPCLOCK_TEST_JOBS:-4}"

figures=()
# Runs a phase and notes its time, keeping its exit status.
phase() {
  local name=$1 start status=0
  shift
  start=$(date +%s)
  "$@" || status=$?
  figures+=("$(printf '%-16s %5d s' "$name" $(($(date +%s) - start)))")
  return "$status"
}

phase "packages" "$root/scripts/setup.sh" test
# The same build as scripts/run.sh's, warnings as errors: what lands builds
# clean, and either command after the other rebuilds nothing.
phase "Linux build" "$root/scripts/build.sh"
# The Windows screen saver and its setup, which the Wine tests run.
phase "Windows build" "$root/scripts/build-windows.sh"

soak_pid=""
asan="$root/build-asan"
if [[ "${SHIPCLOCK_NO_SANITIZED_SOAK:-0}" != 1 ]]; then
  mkdir -p "$asan"
  rm -f "$asan/soak.status"
  (
    start=$(date +%s) status=0
    # Niced: the end-to-end tests beside it wait on real time.
    {
      nice -n 10 cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHIPCLOCK_SANITIZE=ON -DSHIPCLOCK_WERROR="${SHIPCLOCK_WERROR:-ON}" >/dev/null &&
        nice -n 10 cmake --build "$asan" -j"$(nproc)" --target soak_tests &&
        (cd "$asan" && nice -n 10 ctest --output-on-failure -L soak)
    } >"$asan/soak.log" 2>&1 || status=$?
    echo "$status $(($(date +%s) - start))" >"$asan/soak.status"
  ) &
  soak_pid=$!
  echo "shipclock: the sanitized soak builds and runs in the background (build-asan/soak.log)"
fi

cd "$root/build"
junit="$root/build/Testing/junit.xml"
mkdir -p "$(dirname "$junit")"
rm -f "$junit"
tests_status=0
phase "tests (ctest)" ctest --output-on-failure -j"$jobs" --output-junit "$junit" "$@" || tests_status=$?

soak_status=0
if [[ -n "$soak_pid" ]]; then
  wait "$soak_pid" || true
  read -r soak_status soak_seconds <"$asan/soak.status" || { soak_status=1 soak_seconds=0; }
  figures+=("$(printf '%-16s %5d s (beside the above)' "sanitized soak" "$soak_seconds")")
  if [[ "$soak_status" != 0 ]]; then
    echo "shipclock: the sanitized soak failed; its output (build-asan/soak.log):" >&2
    tail -n 100 "$asan/soak.log" >&2
  fi
fi

echo
echo "Time of each phase:"
printf '  %s\n' "${figures[@]}"
if [[ -f "$junit" ]]; then
  echo "The ten slowest tests:"
  # One <testcase name="..." classname="..." time="..." ...> per test.
  # awk reads the whole list: a head that stopped reading would end sort
  # with SIGPIPE once the list outgrows a pipe's buffer, and pipefail would
  # fail the command for it.
  sed -n 's/.*<testcase name="\([^"]*\)".* time="\([0-9.]*\)".*/\2 \1/p' "$junit" |
    sort -rn | awk 'NR <= 10 { t = $1; sub(/^[^ ]+ /, ""); printf "  %7.1f s  %s\n", t, $0 }'
fi

[[ "$tests_status" == 0 && "$soak_status" == 0 ]]
