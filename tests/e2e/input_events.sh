#!/usr/bin/env bash
# The game's window and input layer in their own X server, driven as a
# player drives them: keys, the mouse's motion, wheel and buttons reach the
# listener as the input layer's events, in its order, by DirectInput scan
# code from the physical keys.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
e2e_start_xvfb

out="$E2E_TMP/probe.out"
"$CRESTWING_TEST_PROGRAMS/input_probe" > "$out" 2> "$E2E_TMP/game.err" &
GAME_PID=$!
id=$(e2e_wait_window "Input Probe" 30) || e2e_fail "no probe window"

# Without a window manager nothing gives the window the focus; the layer
# polls only a window that has it.
xdotool windowfocus --sync "$id"
for i in $(seq 1 50); do
  grep -q "^focus gained$" "$out" && break
  sleep 0.1
done
grep -q "^focus gained$" "$out" || e2e_fail "the window never got the focus: $(cat "$out")"

# A key or button the game must see held: down, a pause, up.  Keys held
# together go as one chord ("a+s"), which lands in one poll; they are let go
# in the reverse order, and the events still come in code order.
hold() {
  xdotool keydown --delay 0 "$1"; sleep 0.2
  xdotool keyup --delay 0 "$(tr '+' '\n' <<< "$1" | tac | paste -sd+)"; sleep 0.3
}
click() { xdotool mousedown "$1"; sleep 0.2; xdotool mouseup "$1"; sleep 0.3; }
hold a
hold a+s
hold Return+KP_Enter+KP_Divide+Up+Delete
xdotool mousemove --window "$id" 400 300; sleep 0.3
xdotool mousemove_relative 10 5; sleep 0.3
xdotool click 4; sleep 0.3
xdotool click 5; sleep 0.3
click 1
click 3
click 2
hold F2 # the probe makes the mouse exclusive
xdotool mousemove_relative 7 3; sleep 0.3

e2e_close_window "$id"
e2e_wait_exit 30; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"

# One line a poll; polls that repeat the line before are marked, so a key
# held over several polls reads "down 30 (repeated)".
polls=$(uniq -c "$out" | awk '{ n = $1; sub(/^ *[0-9]+ /, ""); print (n > 1 ? $0 " (repeated)" : $0) }')

# The expected polls in order, others may come between; a leading "+" asks
# for the poll right after the one before it.
expected=(
  "focus gained"
  "down 30 (repeated)"
  "+up 30"
  "down 30, down 31 (repeated)"
  "+up 30, up 31"
  "down 28, down 156, down 181, down 200, down 211 (repeated)"
  "+up 28, up 156, up 181, up 200, up 211"
  "move 10 5 wheel 0"
  "+move 0 0 wheel 120"
  "+move 0 0 wheel -120"
  "+press 0 (repeated)"
  "+release 0"
  "+press 1 (repeated)"
  "+release 1"
  "+press 2 (repeated)"
  "+release 2"
  "+down 60, exclusive"
  "+down 60 (repeated)"
  "+up 60"
  "+move 7 3 wheel 0"
)
next=0
last_matched=-2
line_number=0
while IFS= read -r line; do
  [ "$next" -lt "${#expected[@]}" ] || break
  want=${expected[$next]}
  adjacent=0
  if [ "${want:0:1}" = "+" ]; then adjacent=1; want=${want:1}; fi
  if [ "$line" = "$want" ]; then
    if [ "$adjacent" = 1 ] && [ "$last_matched" != $((line_number - 1)) ]; then
      e2e_fail "\"$want\" does not follow right after \"${expected[$((next - 1))]}\":"$'\n'"$polls"
    fi
    last_matched=$line_number
    next=$((next + 1))
  elif [ "$adjacent" = 1 ] && [ "$last_matched" = $((line_number - 1)) ]; then
    e2e_fail "expected \"$want\" after \"${expected[$((next - 1))]}\", got \"$line\":"$'\n'"$polls"
  fi
  line_number=$((line_number + 1))
done <<< "$polls"
[ "$next" = "${#expected[@]}" ] || e2e_fail "missing \"${expected[$next]}\" in the polls:"$'\n'"$polls"
echo "PASS"
