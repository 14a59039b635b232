#!/usr/bin/env bash
# The game's window and input layer in their own X server, driven as a
# player drives them: keys, the mouse's motion, wheel and buttons reach the
# listener as the input layer's events, in its order, by DirectInput scan
# code from the physical keys.
#
# What the layer promises is the order of the events and that a held key or
# button reads as held at every poll; which poll a change lands in is the X
# server's timing, so each step waits until the probe shows it and the
# check below never asks how the events were batched.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
e2e_start_xvfb

out="$E2E_TMP/probe.out"
"$CRESTWING_TEST_PROGRAMS/input_probe" > "$out" 2> "$E2E_TMP/game.err" &
GAME_PID=$!
id=$(e2e_wait_window "Input Probe" 60) || e2e_fail "no probe window"

# Without a window manager nothing gives the window the focus; the layer
# polls only a window that has it.
xdotool windowfocus --sync "$id"
e2e_wait_until 60 grep -q "^focus gained$" "$out" || e2e_fail "the window never got the focus: $(cat "$out")"

# The probe prints one line a poll, its events separated by ", ".
line_count() { wc -l < "$out"; }
# has LINE PATTERN: one of the line's events matches the glob PATTERN.
has() {
  local event
  while IFS= read -r event; do
    # shellcheck disable=SC2053 # the pattern is a glob on purpose
    [[ $event == $2 ]] && return 0
  done <<< "${1//, /$'\n'}"
  return 1
}
# each_seen FROM PATTERN...: every PATTERN matches an event of some line
# from line FROM on.
each_seen() {
  local from=$1 pattern line found
  shift
  for pattern in "$@"; do
    found=0
    while IFS= read -r line; do
      if has "$line" "$pattern"; then found=1; break; fi
    done < <(tail -n +"$from" "$out")
    [ "$found" = 1 ] || return 1
  done
}
# held_twice FROM PATTERN...: two lines from line FROM on match every
# PATTERN (held keys and buttons are read at each poll).
held_twice() {
  local from=$1 line pattern count=0 all
  shift
  while IFS= read -r line; do
    all=1
    for pattern in "$@"; do has "$line" "$pattern" || { all=0; break; }; done
    [ "$all" = 1 ] && count=$((count + 1))
  done < <(tail -n +"$from" "$out")
  [ "$count" -ge 2 ]
}
step_failed() { e2e_fail "$1; the probe printed:"$'\n'"$(cat "$out")"; }

# hold CHORD CODE...: holds the keys of CHORD ("a+s") down until the probe
# reads every CODE held at two polls, then lets them go in the reverse
# order and waits for every key-up.
hold() {
  local chord=$1 from code downs=() ups=()
  shift
  for code in "$@"; do downs+=("down $code"); ups+=("up $code"); done
  from=$(($(line_count) + 1))
  xdotool keydown --delay 0 "$chord"
  e2e_wait_until 30 held_twice "$from" "${downs[@]}" || step_failed "$chord was not read held"
  from=$(($(line_count) + 1))
  xdotool keyup --delay 0 "$(tr '+' '\n' <<< "$chord" | tac | paste -sd+)"
  e2e_wait_until 30 each_seen "$from" "${ups[@]}" || step_failed "$chord was not read let go"
}
# click BUTTON INDEX: the X button down until the probe reads the game's
# button INDEX held at two polls, then up.
click() {
  local from
  from=$(($(line_count) + 1))
  xdotool mousedown "$1"
  e2e_wait_until 30 held_twice "$from" "press $2" || step_failed "button $1 was not read held"
  from=$(($(line_count) + 1))
  xdotool mouseup "$1"
  e2e_wait_until 30 each_seen "$from" "release $2" || step_failed "button $1 was not read let go"
}
# mouse XDOTOOL-ARGUMENT...: a motion or a wheel notch, then a wait for a move.
mouse() {
  local from
  from=$(($(line_count) + 1))
  xdotool "$@"
  e2e_wait_until 30 each_seen "$from" "move *" || step_failed "no move after xdotool $*"
}

# Into the middle of the window, from wherever the X server put the pointer.
mouse mousemove --window "$id" 400 300
hold a 30
hold a+s 30 31
hold Return+KP_Enter+KP_Divide+Up+Delete 28 156 181 200 211
mouse mousemove_relative 10 5
mouse click 4
mouse click 5
click 1 0
click 3 1
click 2 2
hold F2 60 # the probe makes the mouse exclusive
mouse mousemove_relative 7 3

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"

# Everything that happened, in the order it was done: each key and button
# going down and coming up, each move, the probe's switch to the exclusive
# mouse (globs where the amount is not the test's).  Keys let go together go
# in reverse order.
expected=(
  "focus gained"
  "move * wheel 0"
  "down 30" "up 30"
  "down 30" "down 31" "up 31" "up 30"
  "down 28" "down 156" "down 181" "down 200" "down 211" "up 211" "up 200" "up 181" "up 156" "up 28"
  "move 10 5 wheel 0"
  "move 0 0 wheel 120"
  "move 0 0 wheel -120"
  "press 0" "release 0"
  "press 1" "release 1"
  "press 2" "release 2"
  "down 60" "exclusive" "up 60"
  "move 7 3 wheel 0"
)

# Where an event belongs in its poll: keys by code (each key's own event
# once), the probe's switch right after the F2 key that made it, then the
# motion, the held buttons, the buttons let go.
rank() {
  case $1 in
    "down "* | "up "*) echo $((${1##* } * 2)) ;;
    exclusive) echo 121 ;;
    "move "*) echo 1000 ;;
    "press "*) echo $((2000 + ${1##* })) ;;
    "release "*) echo $((3000 + ${1##* })) ;;
    "focus "*) echo 0 ;;
    *) echo -1 ;;
  esac
}

# Each poll's events are in the layer's order; a key or button going down
# starts its events, a held one reads held at every poll until its one
# release.  What changed between two polls happened after what changed
# before the first, so the changes of each poll are the next ones of the
# expected list, in any order among themselves.
polls=$(grep -v '^ready$' "$out")
declare -A held=() named=()
next=0
poll=0
bad() { e2e_fail "poll $poll (\"$line\"): $1; the polls:"$'\n'"$polls"; }
while IFS= read -r line; do
  poll=$((poll + 1))
  named=()
  changes=()
  last=-1
  while IFS= read -r event; do
    r=$(rank "$event")
    [ "$r" -ge 0 ] || bad "unknown event \"$event\""
    [ "$r" -gt "$last" ] || bad "\"$event\" is out of order or repeated"
    last=$r
    case $event in
      "down "* | "press "*)
        thing=${event/#down/key}
        thing=${thing/#press/button}
        named[$thing]=1
        [ -n "${held[$thing]:-}" ] || { held[$thing]=1; changes+=("$event"); }
        ;;
      "up "* | "release "*)
        thing=${event/#up/key}
        thing=${thing/#release/button}
        named[$thing]=1
        [ -n "${held[$thing]:-}" ] || bad "\"$event\" without a press before it"
        unset "held[$thing]"
        changes+=("$event")
        ;;
      *) changes+=("$event") ;;
    esac
  done <<< "${line//, /$'\n'}"
  for thing in "${!held[@]}"; do
    [ -n "${named[$thing]:-}" ] || bad "$thing is held but not read held"
  done
  # The poll's changes against the next entries of the list.
  window=("${expected[@]:$next:${#changes[@]}}")
  for event in "${changes[@]}"; do
    found=-1
    for i in "${!window[@]}"; do
      # shellcheck disable=SC2053 # a glob on purpose
      [[ $event == ${window[$i]} ]] && { found=$i; break; }
    done
    [ "$found" -ge 0 ] || bad "\"$event\" where \"${expected[$next]:-nothing more}\" was next"
    unset "window[$found]"
  done
  next=$((next + ${#changes[@]}))
done <<< "$polls"
[ "$next" = "${#expected[@]}" ] || e2e_fail "missing \"${expected[$next]}\" in the polls:"$'\n'"$polls"
echo "PASS"
