#!/usr/bin/env bash
# The reference's examples against the simulated device: plays one [CASE] of
# tests/demo/examples/runs.txt (the format is there).
#   examples_test.sh BUILD_DIR SOURCE_DIR CASE
# kiv-sim runs in a fresh root under /tmp and starts this script again as
# its program (with --inside), so the rows run in the device's network
# namespace, each example as a user would start it.
set -euo pipefail
build=$1 src=$2 case=$3
sim=$build/demo/kiv-sim

if [ "${4:-}" != --inside ]; then
  work=$(mktemp -d /tmp/kvd-examples-XXXXXX)
  status=0
  KIV_ROOT=$work/root "$sim" --profile "$src/demo/profiles/default.profile" \
    --scenario "$src/tests/demo/examples/device.scn" -- "$0" "$build" "$src" "$case" --inside ||
    status=$?
  rm -rf "$work"
  exit "$status"
fi

fail() {
  echo "FAIL ($case): $*" >&2
  echo "---- kiv-sim log ----" >&2
  cat "$KIV_ROOT/sim/kiv-sim.log" >&2 2>/dev/null || true
  exit 1
}

trim() { local t=$1; t=${t#"${t%%[![:space:]]*}"}; printf '%s' "${t%"${t##*[![:space:]]}"}"; }

out=""
# example STATUS NAME ARGS...: runs docs/examples/NAME.c's program (the SMS
# delete may block for up to about 51 seconds).
example() {
  local want=$1 name=$2 got=0
  shift 2
  [ -x "$build/tests/doc_example_$name" ] || fail "no example program $name"
  out=$(timeout 70 "$build/tests/doc_example_$name" "$@" 2>&1) || got=$?
  [ "$got" = "$want" ] || fail "$name $*: exit status $got, not $want; it printed:"$'\n'"$out"
}

file=$src/tests/demo/examples/runs.txt
rows=0 in=0
while IFS= read -r line; do
  [[ $line =~ ^\[(.*)\]$ ]] && { [ "${BASH_REMATCH[1]}" = "$case" ] && in=1 || in=0; continue; }
  [[ $in = 1 && -n ${line// /} && $line != \#* ]] || continue
  IFS='|' read -r -a parts <<< "$line"
  action=$(trim "${parts[0]}")
  eval "set -- $action"
  out=""
  case $1 in
    run) shift; example 0 "$@" ;;
    exit) shift; example "$@" ;;
    ctl) shift; "$sim" ctl "$@" >/dev/null || fail "ctl $* failed" ;;
    file) out=$(cat "$KIV_ROOT/$2" 2>/dev/null) || out="" ;;
    *) fail "unknown action: $action" ;;
  esac
  for expect in "${parts[@]:1}"; do
    expect=$(trim "$expect")
    if [[ $expect == !* ]]; then
      [[ $out != *"${expect:1}"* ]] || fail "$action: printed \"${expect:1}\":"$'\n'"$out"
    else
      [[ $out == *"$expect"* ]] || fail "$action: did not print \"$expect\":"$'\n'"$out"
    fi
  done
  rows=$((rows + 1))
done < "$file"
[ "$rows" -gt 0 ] || { echo "no case [$case] in $file" >&2; exit 2; }
