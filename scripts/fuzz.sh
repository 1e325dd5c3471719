#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-fuzz/) and runs each for SECONDS
# (default 600), on both cores (SHIPCLOCK_FUZZ_JOBS, default 2). Each
# target starts from its seeds and findings in fuzz/corpus/<target>/ with
# its dictionary; what it adds goes to build-fuzz/corpus/<target>/, what it
# finds to build-fuzz/findings/<target>/ (a finding is mended, then kept in
# fuzz/corpus/<target>/, which the test command replays). The figures of
# each run are in build-fuzz/logs/<target>*.log. SHIPCLOCK_FUZZ_RUNS, when
# set, ends each job after that many executions instead (the time then
# only bounds it).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
shift || true
jobs="${SHIPCLOCK_FUZZ_JOBS:-2}"
build="$root/build-fuzz"
"$root/scripts/setup.sh" fuzz

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DSHIPCLOCK_FUZZ=ON >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_targets

targets=("$@")
if ((${#targets[@]} == 0)); then
  for dict in "$root"/fuzz/corpus/*.dict; do targets+=("$(basename "$dict" .dict)"); done
fi
mkdir -p "$build/logs"
# The settings file's target writes a file for each input: on a disk each
# write waits for its sync, in memory it does not.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
# An allocation's own stack is kept only for a report of memory used after
# it was freed: unwinding it at every allocation costs a third of the time
# of the readers that allocate most (Qt's settings file), and its store grows
# with every new stack. A finding is replayed with the defaults to read it.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0}"
runs=()
[[ -n "${SHIPCLOCK_FUZZ_RUNS:-}" ]] && runs=(-runs="$SHIPCLOCK_FUZZ_RUNS")
failed=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  echo "fuzz: $t for ${seconds}s on $jobs job(s)"
  (cd "$build/logs" && "$build/fuzz/fuzz_$t" -max_total_time="$seconds" "${runs[@]}" -jobs="$jobs" -workers="$jobs" \
    -dict="$root/fuzz/corpus/$t.dict" -artifact_prefix="$build/findings/$t/" -print_final_stats=1 \
    "$build/corpus/$t" "$root/fuzz/corpus/$t" >"$build/logs/$t.log" 2>&1) || failed=1
  # With -jobs each worker writes its own log, fuzz-N.log; keep them by target.
  for log in "$build"/logs/fuzz-*.log; do
    [[ -e "$log" ]] && mv "$log" "$build/logs/$t-$(basename "$log")"
  done
  if compgen -G "$build/findings/$t/*" >/dev/null; then
    echo "fuzz: $t found something: $build/findings/$t/" >&2
    failed=1
  fi
done
exit "$failed"
