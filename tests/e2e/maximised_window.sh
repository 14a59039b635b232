#!/usr/bin/env bash
# The game's window, maximised to a client area of 1600 x 1200: a window
# manager may maximise it (its size hints allow any size), the 800 x 600
# picture is scaled to fill the whole client area (its four quadrants
# where they belong), and a pointer at client (800, 600) is the game's
# cursor (400, 300) on the back buffer.  A bare X server has no window
# manager to maximise the window, so the test gives it the maximised size
# itself, as one would.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
e2e_start_xvfb 1600x1200
"$CRESTWING_TEST_PROGRAMS/letterbox_picture" --windowed > "$E2E_TMP/game.out" 2> "$E2E_TMP/game.err" &
GAME_PID=$!

id=$(e2e_wait_window "Letterbox Picture" 60) || e2e_fail "no window"
presenting() {
  grep -q presenting "$E2E_TMP/game.out" && return 0
  kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the picture program ended"
  return 1
}
e2e_wait_until 60 presenting || e2e_fail "nothing was presented"

# What a window manager reads before it offers to maximise a window: no
# largest size, or one the maximised window fits in.
hints=$(xprop -id "$id" WM_NORMAL_HINTS)
maximum=$(sed -n 's/.*program specified maximum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<< "$hints")
if [ -n "$maximum" ]; then
  read -r w h <<< "$maximum"
  [ "$w" -ge 1600 ] && [ "$h" -ge 1200 ] || e2e_fail "the window cannot be maximised: $hints"
fi

xdotool windowmove --sync "$id" 0 0
xdotool windowsize --sync "$id" 1600 1200

# The picture fills the client area: the quadrants' colours at its four
# corners and on both sides of the lines where they meet (filtered over a
# pixel or two there).
red="255 0 0" green="0 255 0" blue="0 0 255" white="255 255 255"
expected_pixels=(
  "0,0 $red" "796,596 $red"
  "803,596 $green" "1599,0 $green"
  "0,1199 $blue" "796,603 $blue"
  "803,603 $white" "1599,1199 $white"
)
fills() { e2e_pixels_match "$1" 1600x1200 "${expected_pixels[@]}"; }
e2e_wait_screen "$id" "$E2E_TMP/window.png" 60 fills ||
  e2e_fail "the picture does not fill the maximised window: $seen"

# The pointer over the client area -> the cursor on the back buffer.
e2e_expect_cursor 800 600 400 300 "$id"
e2e_expect_cursor 0 0 0 0 "$id"
e2e_expect_cursor 1599 1199 799 599 "$id"
e2e_expect_cursor 400 300 200 150 "$id"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
echo "PASS"
