#!/usr/bin/env bash
# How much of each reader's own source the fuzz corpus reaches: builds the
# targets' corpus replay with clang's source coverage (build-fuzz-coverage/),
# replays each target's corpus (fuzz/corpus/<target>/, or the folders given
# in SHIPCLOCK_FUZZ_CORPUS, e.g. build-fuzz/corpus as well) and prints the
# lines covered of the files that target reads with.
#
#   scripts/fuzz-coverage.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz-coverage"
"$root/scripts/setup.sh" fuzz

flags="-O0 -g -fprofile-instr-generate -fcoverage-mapping"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DSHIPCLOCK_FUZZ=OFF >/dev/null
cmake --build "$build" -j2 --target fuzz_targets >/dev/null

# Each target and the files of the reader it calls.
declare -A sources=(
  [own_dates]="calendar/own_dates.cpp"
  [own_dates_limits]="calendar/own_dates.cpp"
  [own_dates+own_dates_limits]="calendar/own_dates.cpp"
  [settings_values]="settings/bell_settings.cpp settings/display_settings.cpp settings/background_settings.cpp settings/schema.cpp"
  [settings_flat_store]="settings/stored_settings.cpp runtime/shown_text.cpp"
  [settings_file]="programs/linux/settings_store.cpp settings/stored_settings.cpp"
  [command_line]="programs/linux/command_line.cpp programs/linux/options.cpp"
  [kde_config]="programs/linux/kde_config.cpp"
  [saver_command_line]="programs/windows/saver_command_line.cpp"
  [window_id]="runtime/window_id.cpp"
  [wave_header]="runtime/wave_header.cpp"
  [registry_value]="programs/windows/registry_value.cpp runtime/utf8.cpp"
)
extra="${SHIPCLOCK_FUZZ_CORPUS:-}"
printf '%-20s %-38s %s\n' target file "lines covered"
# Two targets together after each alone, whose profiles they join.
for t in $(printf '%s\n' "${!sources[@]}" | grep -v + | LC_ALL=C sort) $(printf '%s\n' "${!sources[@]}" | grep +); do
  if [[ "$t" == *+* ]]; then
    # Two targets of one reader, together.
    first="${t%+*}" second="${t#*+}"
    llvm-profdata-14 merge -sparse "$build/$first.profraw" "$build/$second.profraw" -o "$build/$t.profdata"
    report="$(llvm-cov-14 report "$build/fuzz/fuzz_$first" -object "$build/fuzz/fuzz_$second" -instr-profile="$build/$t.profdata")"
    for f in ${sources[$t]}; do
      awk -v t="$t" -v f="$f" '$1 == "../" f || $1 == f { printf "%-20s %-38s %s of %s lines, %s\n", t, f, $8 - $9, $8, $10 }' <<<"$report"
    done
    continue
  fi
  dirs=("$root/fuzz/corpus/$t")
  [[ -n "$extra" && -d "$extra/$t" ]] && dirs+=("$extra/$t")
  rm -f "$build/$t.profraw"
  LLVM_PROFILE_FILE="$build/$t.profraw" TMPDIR="${TMPDIR:-/tmp}" "$build/fuzz/fuzz_$t" "${dirs[@]}" >/dev/null 2>&1
  llvm-profdata-14 merge -sparse "$build/$t.profraw" -o "$build/$t.profdata"
  report="$(llvm-cov-14 report "$build/fuzz/fuzz_$t" -instr-profile="$build/$t.profdata")"
  for f in ${sources[$t]}; do
    awk -v t="$t" -v f="$f" '$1 == "../" f || $1 == f { printf "%-20s %-38s %s of %s lines, %s\n", t, f, $8 - $9, $8, $10 }' <<<"$report"
  done
done
