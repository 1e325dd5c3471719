#!/usr/bin/env bash
# The layers as the includes keep them (docs/architecture.md): no folder
# includes one that includes it back, however long the way round; the
# forms runtime includes nothing but itself; a backend includes only the
# runtime it fills in and its own files; the clock's own code and the
# settings include no backend and no program.
#
#   check_layers.sh SOURCE_DIR
set -euo pipefail
root="${1:?the source folder}"
cd "$root"

# "from to" for each include of one of the project's folders by another.
edges="$(mktemp)"
trap 'rm -f "$edges"' EXIT
find form clock calendar bells settings shell runtime programs \( -name '*.h' -o -name '*.cpp' \) -print0 |
  xargs -0 grep -HoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+/[^"]+"' |
  sed -E 's|^(.*)/[^/]*:.*"(.*)/[^/"]*"$|\1 \2|' |
  while read -r from to; do
    if [[ "$to" != "$from" && -d "$to" ]]; then echo "$from $to"; fi
  done | sort -u >"$edges"

failed=0
fail() {
  echo "layers: $*" >&2
  failed=1
}

# A loop anywhere among the folders.
if ! tsort "$edges" >/dev/null 2>"$edges.loop"; then
  fail "folders include each other: $(grep -v 'input contains a loop' "$edges.loop" | sed 's/^tsort: //' | tr '\n' ' ')"
fi
rm -f "$edges.loop"

# What each folder may include besides itself.
allowed() {
  case "$1" in
    runtime) echo "" ;;
    runtime/qt | runtime/win32 | runtime/null) echo "runtime" ;;
    settings) echo "runtime" ;;
    clock | calendar | bells) echo "runtime settings clock calendar bells" ;;
    shell) echo "runtime settings" ;;
    form) echo "runtime settings clock calendar bells" ;;
    programs*) echo "*" ;;
    *) echo "?" ;;
  esac
}
while read -r from to; do
  may="$(allowed "$from")"
  [[ "$may" == "*" ]] && continue
  [[ " $may " == *" $to "* ]] || fail "$from includes $to"
done <"$edges"

if ((failed)); then
  exit 1
fi
echo "layers: $(wc -l <"$edges") includes between folders, no loop, every one downwards"
