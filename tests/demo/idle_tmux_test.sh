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
#       puk | quit-q | quit-ctrl-c | quit-sigterm | kill-sim | crash | root |
#       bad-scenario
set -euo pipefail
build=$1 src=$2 case=$3
work=$(mktemp -d /tmp/kvd-tmux-XXXXXX)
root=$work/root
sock=$work/tmux.sock
mkdir -p "$root"
ok=0
# The pane's locale: UTF-8 whatever the caller's (a table may ask for
# another with a first row "locale NAME"); tmux -u reads the pane as UTF-8.
pane_locale=C.UTF-8
sim_pid=""
idle_pid=""
cleanup() {
  # kiv-sim first (it stops kiv-idle and removes its sockets), then tmux.
  if [ -n "$sim_pid" ] && running "$sim_pid"; then
    kill -TERM "$sim_pid" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do running "$sim_pid" || break; sleep 0.1; done
  fi
  tmux -u -S "$sock" kill-server 2>/dev/null || true
  if [ "$ok" = 1 ] && [ -z "${KVD_KEEP_ROOT:-}" ]; then rm -rf "$work"; else echo "kept $work" >&2; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL ($case): $*" >&2
  echo "---- screen ----" >&2
  tmux -u -S "$sock" capture-pane -p >&2 2>/dev/null || true
  echo "---- kiv-sim log ----" >&2
  cat "$root/sim/kiv-sim.log" >&2 2>/dev/null || true
  exit 1
}

start() {  # start SCENARIO_FILE [then]
  # The pane stays after its program ends, so a failure shows what it printed;
  # with "then" a shell stays in it after kiv-sim (the terminal as left).
  local run="exec env" after=""
  [ "${2:-}" = then ] && { run="env"; after="; exec sleep 60"; }
  tmux -u -S "$sock" new-session -d -x 110 -y 34 \; set-option -g remain-on-exit on \; \
    respawn-pane -k "$run LC_ALL='$pane_locale' KIV_ROOT='$root' '$build/demo/kiv-sim' \
       --profile '$src/demo/profiles/default.profile' \
       --scenario '$1' -- '$build/demo/kiv-idle'$after" ||
    fail "tmux did not start"
  sim_pid=$(tmux -u -S "$sock" display -p '#{pane_pid}') || fail "no tmux pane"
  if [ -n "$after" ]; then
    for ((i = 0; i < 50; i++)); do
      pid=$(pgrep -P "$sim_pid" -x kiv-sim) && break
      sleep 0.1
    done
    sim_pid=${pid:-} && [ -n "$sim_pid" ] || fail "kiv-sim did not start"
  fi
}

screen() { tmux -u -S "$sock" capture-pane -p; }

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

keys() { tmux -u -S "$sock" send-keys "$@"; }

# A step of the running simulator, through the demo's "scripts/demo.sh ctl".
ctl() {
  KVD_BUILD_DIR=$build KIV_ROOT=$root "$src/scripts/demo.sh" ctl "$@" >/dev/null || fail "ctl $* failed"
}

refused() {  # refused WHY STEP ARGS: a step the device's state refuses, saying WHY
  local why=$1 rc=0
  shift
  KVD_BUILD_DIR=$build KIV_ROOT=$root "$src/scripts/demo.sh" ctl "$@" >/dev/null 2> "$work/refused" || rc=$?
  [ "$rc" = 1 ] && grep -qF -- "refused: $why" "$work/refused" ||
    fail "ctl $* was not refused with \"$why\" ($rc): $(cat "$work/refused")"
}

trim() { local t=$1; t=${t#"${t%%[![:space:]]*}"}; printf '%s' "${t%"${t##*[![:space:]]}"}"; }

# Plays the rows of [CASE] in tests/demo/idle/screens.txt (format there).
# shellcheck disable=SC2120  # its positional words are each row's action (set --)
table() {
  local file=$src/tests/demo/idle/screens.txt line in=0 action expect rows=0
  local first
  first=$(awk -v c="[$case]" '$0 == c { on = 1; next } /^\[/ { on = 0 }
    on && NF && $1 !~ /^#/ { print; exit }' "$file")
  [[ $first =~ ^locale\ +([^ |]+) ]] && pane_locale=${BASH_REMATCH[1]}
  start "$src/tests/demo/idle/start.scn"
  while IFS= read -r line; do
    [[ $line =~ ^\[(.*)\]$ ]] && { [ "${BASH_REMATCH[1]}" = "$case" ] && in=1 || in=0; continue; }
    [[ $in = 1 && -n ${line// /} && $line != \#* ]] || continue
    IFS='|' read -r -a parts <<< "$line"
    action=$(trim "${parts[0]}")
    eval "set -- $action"
    case $1 in
      ctl) shift; ctl "$@" ;;
      refused) shift; refused "$@" ;;
      key) shift; keys "$@" ;;
      size) tmux -u -S "$sock" resize-window -x "$2" -y "$3" ;;
      locale) ;;  # the first row: the pane started with it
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
    # The root it left is reported and refused, its files kept.
    set +e
    KIV_ROOT=$root "$build/demo/kiv-sim" -- true 2> "$work/err"
    rc=$?
    set -e
    [ "$rc" = 1 ] && grep -qF "was left by a kiv-sim that did not end" "$work/err" &&
      grep -qF "sim/kiv-sim.log" "$work/err" || fail "a killed run's root was taken ($rc): $(cat "$work/err")"
    [ -s "$root/sim/kiv-sim.log" ] || fail "the killed run's log is gone"
    ;;
  crash)
    # kiv-idle killed by a signal (SIGKILL: it cannot clean up, and no
    # sanitizer turns it into an exit): kiv-sim restores the terminal, names
    # the signal and keeps the root with the logs; the next start says so.
    start "$src/demo/scenarios/boot-pin.scn" then
    see "PIN Lock"
    idle_pid=$(pgrep -P "$sim_pid" | head -1 || true)
    [ -n "$idle_pid" ] || fail "kiv-idle does not run under kiv-sim"
    [ "$(tmux -u -S "$sock" display -p '#{alternate_on}')" = 1 ] || fail "kiv-idle draws on the main screen"
    kill -KILL "$idle_pid"
    see "kiv-idle ended by signal SIGKILL"
    see "the root is kept"
    see "kiv_mmi.log"
    gone
    [ "$(tmux -u -S "$sock" display -p '#{alternate_on} #{cursor_flag}')" = "0 1" ] ||
      fail "the terminal was not restored: $(tmux -u -S "$sock" display -p 'alternate #{alternate_on} cursor #{cursor_flag}')"
    [ -s "$root/sim/kiv-sim.log" ] && ls "$root"/log/*.log > /dev/null || fail "the logs are gone: $(ls -AR "$root")"
    echo "my notes" > "$root/notes.txt"
    KIV_ROOT=$root "$build/demo/kiv-sim" -- true 2> "$work/err" || fail "the kept root was refused: $(cat "$work/err")"
    grep -qF "was kept by an earlier run" "$work/err" || fail "reused without a word: $(cat "$work/err")"
    [ "$(ls -A "$root")" = notes.txt ] || fail "the root holds: $(ls -A "$root")"
    ;;
  root)
    # What a root marker lets kiv-sim remove.
    sim=$build/demo/kiv-sim
    # A marker written by hand, or copied from a kept root, counts for nothing.
    mkdir -p "$work/forged" && echo made > "$work/forged/.kiv-demo-root" && touch "$work/forged/precious"
    KVD_KEEP_ROOT=1 KIV_ROOT=$work/kept "$sim" -- true 2> /dev/null || fail "no kept root"
    mkdir -p "$work/copy" && cp -p "$work/kept/.kiv-demo-root" "$work/copy/" && touch "$work/copy/precious"
    for d in forged copy; do
      set +e
      KIV_ROOT=$work/$d "$sim" -- true 2> "$work/err"
      rc=$?
      set -e
      [ "$rc" = 1 ] && grep -qF "does not count" "$work/err" || fail "$d marker taken ($rc): $(cat "$work/err")"
      [ -e "$work/$d/precious" ] || fail "$d: a file of the user was removed"
    done
    # Every folder a run creates goes again; a folder it found stays.
    (cd "$work" && KIV_ROOT=a/new/b/c "$sim" -- sh -c 'touch "$KIV_ROOT/x"') || fail "no run in a/new/b/c"
    [ ! -e "$work/a" ] || fail "left behind: $(find "$work/a")"
    mkdir -p "$work/have"
    KIV_ROOT=$work/have/new "$sim" -- true || fail "no run in have/new"
    [ -d "$work/have" ] && [ -z "$(ls -A "$work/have")" ] || fail "have/: $(ls -A "$work/have")"
    # A kept root: its files go at the next start, files added later stay.
    echo "mine" > "$work/kept/notes.txt"
    touch -d '2000-01-01' "$work/kept/sim/kiv-sim.log.old"
    KIV_ROOT=$work/kept "$sim" -- true 2> "$work/err" || fail "kept root refused: $(cat "$work/err")"
    grep -qF "was kept by an earlier run" "$work/err" && grep -qF "notes.txt" "$work/err" ||
      fail "message: $(cat "$work/err")"
    [ "$(cat "$work/kept/notes.txt")" = mine ] && [ -e "$work/kept/sim/kiv-sim.log.old" ] ||
      fail "files added to the kept root were lost: $(ls -AR "$work/kept")"
    # Quoted user input cannot drive the terminal.
    printf '\xef\xbb\xbfstatus power 2\nnote "\033[2J"\n\033[2J\n' > "$work/odd.scn"
    set +e
    "$sim" --check --scenario "$work/odd.scn" 2> "$work/err"
    rc=$?
    set -e
    [ "$rc" = 1 ] && grep -qF 'unknown step "<U+FEFF>status"' "$work/err" || fail "BOM: $(cat -v "$work/err")"
    printf 'status power 2\ncharger "\033[2J"\n' > "$work/odd.scn"
    set +e
    "$sim" --check --scenario "$work/odd.scn" 2> "$work/err"
    set -e
    grep -qF '(not "\e[2J")' "$work/err" || fail "escape: $(cat -v "$work/err")"
    grep -q $'\033' "$work/err" && fail "an escape sequence reached the terminal: $(cat -v "$work/err")"
    # While a simulator runs, a bad scenario is refused for what it is.
    KIV_ROOT=$work/run "$sim" -- sleep 30 2> /dev/null &
    bg=$!
    for ((i = 0; i < 50; i++)); do [ -S "$work/run/sim/control" ] && break; sleep 0.1; done
    printf 'battery 140\n' > "$work/bad.scn"
    set +e
    KIV_ROOT=$work/run "$sim" --scenario "$work/bad.scn" -- true 2> "$work/err"
    KIV_ROOT=$work/run "$sim" -- true 2> "$work/err2"
    set -e
    kill -TERM "$bg"; wait "$bg" || true
    grep -qF "bad.scn:1: the battery charge" "$work/err" || fail "bad scenario: $(cat "$work/err")"
    grep -qF "a simulator already runs" "$work/err2" || fail "second simulator: $(cat "$work/err2")"
    [ ! -e "$work/run" ] || fail "the running root was not removed: $(ls -AR "$work/run")"
    # The program learns the model's LOW threshold from the profile.
    printf '[model]\nbattery_low_percent = 30\n' > "$work/low.profile"
    KIV_ROOT=$work/env "$sim" --profile "$work/low.profile" -- sh -c 'echo "$KIV_BATTERY_LOW_PERCENT"' \
      > "$work/out" 2> /dev/null || fail "no run with low.profile"
    [ "$(cat "$work/out")" = 30 ] || fail "KIV_BATTERY_LOW_PERCENT: $(cat "$work/out")"
    # A shipped scenario by its name; a missing one says why.
    "$sim" --check --scenario sms > "$work/out" || fail "sms not found"
    grep -qF "demo/scenarios/sms.scn: " "$work/out" || fail "$(cat "$work/out")"
    set +e
    "$sim" --check --scenario nosuch 2> "$work/err"
    set -e
    grep -qF "nosuch: cannot read the scenario: No such file or directory" "$work/err" &&
      grep -qF "boot-pin, charging" "$work/err" || fail "$(cat "$work/err")"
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
    # The idle screen refuses output that is not a terminal.
    set +e
    KIV_ROOT=$work/piped "$build/demo/kiv-sim" -- "$build/demo/kiv-idle" < /dev/null 2> "$work/err" | cat > "$work/out"
    rc=${PIPESTATUS[0]}
    set -e
    [ "$rc" = 2 ] && grep -qF "kiv-idle: standard input is not a terminal" "$work/err" ||
      fail "kiv-idle without a terminal ($rc): $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "kiv-idle drew into a pipe: $(head -c 200 "$work/out" | cat -v)"
    # So does the demo, before it builds or starts anything.
    set +e
    KVD_BUILD_DIR=$work/nobuild KIV_ROOT=$work/piped "$src/scripts/demo.sh" < /dev/null 2> "$work/err" | cat > "$work/out"
    rc=${PIPESTATUS[0]}
    set -e
    [ "$rc" = 1 ] && grep -qF "demo.sh: the idle screen needs a terminal" "$work/err" ||
      fail "demo.sh without a terminal ($rc): $(cat "$work/err")"
    [ ! -e "$work/nobuild" ] && [ ! -s "$work/out" ] || fail "demo.sh built or drew into a pipe"
    ;;
  *) table ;;
esac
ok=1
echo "1 passed, 0 failed"
