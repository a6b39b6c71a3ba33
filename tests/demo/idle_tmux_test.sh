#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The terminal client under tmux: kiv-sim runs a scenario with kiv-idle in
# one tmux pane; keys go in with send-keys, steps with kiv-sim ctl, and the
# screen is read with capture-pane.
#   idle_tmux_test.sh BUILD_DIR SOURCE_DIR CASE
# CASE: a [CASE] of tests/demo/idle/screens.txt (the idle screen's states,
#       as a table of steps and what the screen shows), or a shipped
#       scenario's screens: scenario.boot-pin | scenario.connect |
#       scenario.sms | scenario.charging | scenario.wps, or
#       puk | quit-q | quit-ctrl-c | quit-sigterm | kill-sim | bad-scenario
set -euo pipefail
build=$1 src=$2 case=$3
work=$(mktemp -d /tmp/kvd-tmux-XXXXXX)
root=$work/root
sock=$work/tmux.sock
mkdir -p "$root"
ok=0
sim_pid=""
idle_pid=""
cleanup() {
  # kiv-sim first (it stops kiv-idle and removes its sockets), then tmux.
  if [ -n "$sim_pid" ] && running "$sim_pid"; then
    kill -TERM "$sim_pid" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do running "$sim_pid" || break; sleep 0.1; done
  fi
  tmux -S "$sock" kill-server 2>/dev/null || true
  if [ "$ok" = 1 ] && [ -z "${KVD_KEEP_ROOT:-}" ]; then rm -rf "$work"; else echo "kept $work" >&2; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL ($case): $*" >&2
  echo "---- screen ----" >&2
  tmux -S "$sock" capture-pane -p >&2 2>/dev/null || true
  echo "---- kiv-sim log ----" >&2
  cat "$root/sim/kiv-sim.log" >&2 2>/dev/null || true
  exit 1
}

start() {  # start SCENARIO_FILE
  # The pane stays after its program ends, so a failure shows what it printed.
  tmux -S "$sock" new-session -d -x 110 -y 34 \; set-option -g remain-on-exit on \; \
    respawn-pane -k "exec env KIV_ROOT='$root' '$build/demo/kiv-sim' \
       --profile '$src/demo/profiles/default.profile' \
       --scenario '$1' -- '$build/demo/kiv-idle'" ||
    fail "tmux did not start"
  sim_pid=$(tmux -S "$sock" display -p '#{pane_pid}') || fail "no tmux pane"
}

screen() { tmux -S "$sock" capture-pane -p; }

see() {  # see TEXT [SECONDS]: waits until the screen shows TEXT
  local limit=$(( ${2:-10} * 10 ))
  for ((i = 0; i < limit; i++)); do
    screen 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the screen never showed \"$1\""
}

unseen() {  # unseen TEXT [SECONDS]: waits until the screen no longer shows TEXT
  local limit=$(( ${2:-10} * 10 ))
  for ((i = 0; i < limit; i++)); do
    screen 2>/dev/null | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  fail "the screen still shows \"$1\""
}

keys() { tmux -S "$sock" send-keys "$@"; }

# A step of the running simulator, through the demo's "scripts/demo.sh ctl".
ctl() {
  KVD_BUILD_DIR=$build KIV_ROOT=$root "$src/scripts/demo.sh" ctl "$@" >/dev/null || fail "ctl $* failed"
}

trim() { local t=$1; t=${t#"${t%%[![:space:]]*}"}; printf '%s' "${t%"${t##*[![:space:]]}"}"; }

# Plays the rows of [CASE] in tests/demo/idle/screens.txt (format there).
# shellcheck disable=SC2120  # its positional words are each row's action (set --)
table() {
  local file=$src/tests/demo/idle/screens.txt line in=0 action expect rows=0
  start "$src/tests/demo/idle/start.scn"
  while IFS= read -r line; do
    [[ $line =~ ^\[(.*)\]$ ]] && { [ "${BASH_REMATCH[1]}" = "$case" ] && in=1 || in=0; continue; }
    [[ $in = 1 && -n ${line// /} && $line != \#* ]] || continue
    IFS='|' read -r -a parts <<< "$line"
    action=$(trim "${parts[0]}")
    eval "set -- $action"
    case $1 in
      ctl) shift; ctl "$@" ;;
      key) shift; keys "$@" ;;
      size) tmux -S "$sock" resize-window -x "$2" -y "$3" ;;
      -) ;;
      *) fail "unknown action: $action" ;;
    esac
    for expect in "${parts[@]:1}"; do
      expect=$(trim "$expect")
      if [[ $expect == !* ]]; then unseen "${expect:1}"; else see "$expect"; fi
    done
    rows=$((rows + 1))
  done < "$file"
  [ "$rows" -gt 0 ] || { echo "no case [$case] in $file" >&2; exit 2; }
}

# True while the process runs (an exited one waiting for tmux to collect it
# has ended).
running() {
  local stat
  stat=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $stat != Z* ]]
}

# After quitting: kiv-sim and kiv-idle are gone, and no socket file is left.
gone() {
  for ((i = 0; i < 50; i++)); do
    running "$sim_pid" || break
    sleep 0.1
  done
  if running "$sim_pid"; then
    ps -o pid,ppid,stat,wchan:20,cmd -p "$sim_pid" ${idle_pid:+-p "$idle_pid"} >&2 || true
    fail "kiv-sim still runs after quitting"
  fi
  [ -n "$idle_pid" ] && running "$idle_pid" && fail "kiv-idle still runs after quitting"
  local left
  left=$(find "$root" -type s)
  [ -z "$left" ] || fail "socket files left behind: $left"
}

case $case in
  scenario.boot-pin)
    start "$src/demo/scenarios/boot-pin.scn"
    see "PIN Lock"
    see "press p to enter the PIN"
    keys p; see "PIN: _"
    keys 0 0 0 0; see "PIN: ****_"
    keys Enter; see "KVD_VerifyPin -> 1 (failed), PIN attempts left 2"
    keys p 1 2 3 4 Enter
    see "KVD_VerifyPin -> 0 (done)"
    see "Demo Mobile"
    see "[####.] 4G"
    keys r; see "SIM ready, 3 PIN and 10 PUK attempts left"  # the readings follow the SIM
    ;;
  scenario.connect)
    start "$src/demo/scenarios/connect.scn"
    see "Connected  time 00:00:0"
    see "[####.] 4G"
    keys r; see "data call connected"
    see "MB" 15  # the traffic grows past a megabyte
    keys d; see "Disconnected"
    see "KVD_Disconnect -> 0 (done)"
    keys c; see "Connected  time"
    ;;
  scenario.sms)
    start "$src/demo/scenarios/sms.scn"
    see "SMS 3 new"
    see "Your parcel arrives today"  # the inbox shows the arriving message
    see "Dinner at 8?"
    see "SMS FULL"
    id=$(screen | grep -F "Dinner at 8?" | sed -n 's/^ *#\([0-9]*\) .*/\1/p' | head -1)
    [ -n "$id" ] || fail "no message number on the inbox line"
    keys o; see "SMS number (#): _"
    keys "$id" Enter
    see "KVD_ModifySMSStatus -> 0 (marked as read)" 10
    see "SMS #$id"
    see "SMS 3 new"  # the device reported unread messages left
    keys o x Enter; see '"x" is not an SMS number'
    keys o Enter; see "no SMS number given"
    ;;
  puk)
    start "$src/demo/scenarios/boot-pin.scn"
    see "PIN Lock"
    ctl sim.state puk
    keys p; see "PUK: _"
    keys 1 1 1 1 Enter; see "New PIN: _"
    keys 2 2 2 2 Enter; see "KVD_UnblockPin -> 1 (failed), PUK attempts left 9"
    ctl sim.state puk-locked
    keys p; see "the SIM is locked for good"
    ;;
  scenario.charging)
    start "$src/demo/scenarios/charging.scn"
    see "Battery 9%"
    see "Battery 9% LOW"
    see "charging"
    see "Battery 11% charging"
    keys r; see "battery 11%"
    unseen "Battery 11% charging" 5  # the adaptor was removed
    ;;
  scenario.wps)
    start "$src/demo/scenarios/wps.scn"
    see "Wi-Fi 3"
    see "WPS: waiting for a device"  # the device's WPS key started the pairing
    see "KVD_SetWPSEnble -> 0"
    see "WPS: paired" 10
    see "WPS: a device paired" 10
    see "tablet"
    see "Demo Mobile"
    see "Wi-Fi 5" 15  # the watch joined later
    ;;
  quit-q | quit-ctrl-c | quit-sigterm)
    start "$src/demo/scenarios/boot-pin.scn"
    see "PIN Lock"
    idle_pid=$(pgrep -P "$sim_pid" | head -1 || true)
    [ -n "$idle_pid" ] || fail "kiv-idle does not run under kiv-sim"
    [ -S "$root/sim/control" ] || fail "no control socket"
    case $case in
      quit-q) keys q ;;
      quit-ctrl-c) keys C-c ;;
      quit-sigterm) kill -TERM "$sim_pid" ;;
    esac
    gone
    left=$(ls -A "$root")
    [ -z "$left" ] || fail "left in the root after quitting: $left"
    ;;
  kill-sim)
    # kiv-idle ends with its simulator, even one killed outright.
    start "$src/demo/scenarios/boot-pin.scn"
    see "PIN Lock"
    idle_pid=$(pgrep -P "$sim_pid" | head -1 || true)
    [ -n "$idle_pid" ] || fail "kiv-idle does not run under kiv-sim"
    kill -KILL "$sim_pid"
    for ((i = 0; i < 50; i++)); do running "$idle_pid" || break; sleep 0.1; done
    running "$idle_pid" && fail "kiv-idle still runs after kiv-sim was killed"
    ;;
  bad-scenario)
    # Refused with its line before anything starts: no device, no program.
    printf 'status power 2\n\n+0.5 battery 140\n' > "$work/bad.scn"
    set +e
    KIV_ROOT=$root "$build/demo/kiv-sim" --scenario "$work/bad.scn" -- touch "$work/ran" 2> "$work/err"
    rc=$?
    set -e
    [ "$rc" = 1 ] || fail "exit status $rc, not 1"
    grep -qF "$work/bad.scn:3: the battery charge must be 0 to 100" "$work/err" || fail "message: $(cat "$work/err")"
    [ ! -e "$work/ran" ] || fail "the program ran"
    [ ! -e "$root/msg" ] && [ ! -e "$root/sim/control" ] || fail "the device started"
    # --check reads the profile too.
    printf 'SSID1 = x\n[wifi]\n' > "$work/bad.profile"
    set +e
    "$build/demo/kiv-sim" --check --profile "$work/bad.profile" 2> "$work/err"
    rc=$?
    set -e
    [ "$rc" = 1 ] && grep -qF "$work/bad.profile:2: unknown section [wifi]" "$work/err" ||
      fail "--check passed a bad profile ($rc): $(cat "$work/err")"
    # A folder the simulator did not make is neither used nor removed.
    mkdir -p "$work/home" && touch "$work/home/precious"
    set +e
    KIV_ROOT=$work/home "$build/demo/kiv-sim" -- true 2> "$work/err"
    rc=$?
    set -e
    [ "$rc" = 1 ] && grep -qF "is not empty and was not made by the simulator" "$work/err" ||
      fail "a foreign root was taken ($rc): $(cat "$work/err")"
    [ "$(ls -A "$work/home")" = precious ] || fail "the foreign root changed: $(ls -A "$work/home")"
    ;;
  *) table ;;
esac
ok=1
echo "1 passed, 0 failed"
