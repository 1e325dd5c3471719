#!/usr/bin/env bash
# scripts/run.sh and scripts/test.sh build the same build/ the same way: run
# one after the other, in either order, and the second recompiles nothing.
#
# Both commands run for real up to their build step, from a copy of scripts/
# beside this tree's sources, into a build folder of their own (never the
# build/ this test runs from). Stand-ins take the place of what is not the
# build: setup.sh installs nothing, and build-windows.sh, test.sh's step after
# the build, ends test.sh; run.sh ends when it cannot start a clock that was
# never built. cmake on the PATH limits each build to one small program, so
# make's own verdict is read on that one; for the rest of the tree the
# compile commands of every file and the cache's settings are compared
# between commands.
#   check_one_build.sh SOURCE_DIR CMAKE
set -euo pipefail
src=$1 real_cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root=$work/root build=$work/root/build
mkdir -p "$root/scripts" "$work/bin"
for entry in "$src"/*; do
  case ${entry##*/} in scripts | build | build-*) continue ;; esac
  ln -s "$entry" "$root/${entry##*/}"
done
cp "$src"/scripts/*.sh "$root/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$root/scripts/setup.sh"
printf '#!/bin/sh\nexit 99\n' >"$root/scripts/build-windows.sh"
# The generator of the bells: one plain C++ file, built with the warnings of
# every other.
small=makebells
cat >"$work/bin/cmake" <<SHIM
#!/usr/bin/env bash
if [[ \${1:-} == --build ]]; then
  dir=\$2; shift 2
  "$real_cmake" --build "\$dir" --target $small "\$@" >"$work/build.log" 2>&1
  status=\$?
  cat "$work/build.log"
  exit \$status
fi
exec "$real_cmake" "\$@"
SHIM
chmod +x "$work/bin/cmake"

# One command up to its build step: it must have built, then stopped where
# the stand-ins stop it. Leaves its build's output and the configured state.
build_step() {
  local name=$1 status=0
  rm -f "$work/build.log"
  case $name in
    run) DISPLAY=:none PATH="$work/bin:$PATH" "$root/scripts/run.sh" >"$work/out" 2>&1 || status=$? ;;
    test) PATH="$work/bin:$PATH" "$root/scripts/test.sh" >"$work/out" 2>&1 || status=$? ;;
  esac
  [[ -f "$work/build.log" ]] || { cat "$work/out"; fail "scripts/$name.sh never reached its build step"; }
  grep -q "Built target $small" "$work/build.log" || { cat "$work/out"; fail "scripts/$name.sh: the build failed"; }
  # test.sh goes on to the Windows build, run.sh to the clock, absent here.
  local expected=127
  [[ $name == test ]] && expected=99
  [[ $status == "$expected" ]] || { cat "$work/out"; fail "scripts/$name.sh ended with $status, not where its build step ends"; }
  cp "$build/compile_commands.json" "$work/$name.commands"
  # The cache's settings; its INTERNAL entries are CMake's own scratch (one
  # of pkg-config's is left over from whichever lookup ran last).
  grep -v -e '^//' -e '^#' -e ':INTERNAL=' "$build/CMakeCache.txt" >"$work/$name.cache"
}

# Nothing compiled or linked by the last build, and the same compile
# commands and cache as the command before.
rebuilt_nothing() {
  local name=$1 before=$2
  if grep -E 'Building (C|CXX) object|Linking' "$work/build.log"; then
    fail "scripts/$name.sh after scripts/$before.sh recompiled the above"
  fi
  diff -u "$work/$before.commands" "$work/$name.commands" ||
    fail "scripts/$name.sh after scripts/$before.sh compiles with other commands"
  diff -u "$work/$before.cache" "$work/$name.cache" ||
    fail "scripts/$name.sh after scripts/$before.sh configures otherwise"
}

# What a new user meets: nothing set.
unset SHIPCLOCK_WERROR
build_step run
grep -qE "Building CXX object .*$small" "$work/build.log" ||
  { cat "$work/build.log"; fail "the first build did not compile $small"; }
grep -q -- '-Werror' "$work/run.commands" || fail "scripts/run.sh does not make warnings errors"
build_step test
rebuilt_nothing test run
build_step run
rebuilt_nothing run test

# Warnings left as warnings, asked for by the user, in both commands.
export SHIPCLOCK_WERROR=OFF
build_step test
if grep -q -- '-Werror' "$work/test.commands"; then fail "SHIPCLOCK_WERROR=OFF still makes warnings errors"; fi
build_step run
rebuilt_nothing run test
echo "scripts/run.sh and scripts/test.sh share one build"
