#!/usr/bin/env bash
# Full screen on a 1280 x 720 screen: the 800 x 600 picture fills the
# screen's height at 960 x 720, centred between two black bars of 160
# pixels, scaled as a whole (its four quadrants where they belong); the
# pointer maps through the same letterbox to back-buffer pixels.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
e2e_start_xvfb 1280x720
"$CRESTWING_TEST_PROGRAMS/letterbox_picture" > "$E2E_TMP/game.out" 2> "$E2E_TMP/game.err" &
GAME_PID=$!

presenting() {
  grep -q presenting "$E2E_TMP/game.out" && return 0
  kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the picture program ended"
  return 1
}
e2e_wait_until 60 presenting || e2e_fail "nothing was presented"

# The bars, to their last column; the picture from its first to its last
# column and row: 800 x 600 at 1.2, its quadrants meeting at (640, 360)
# (filtered over a pixel or two there).
black="0 0 0" red="255 0 0" green="0 255 0" blue="0 0 255" white="255 255 255"
expected_pixels=(
  "0,0 $black" "159,0 $black" "1120,0 $black" "1279,0 $black"
  "0,360 $black" "159,360 $black" "1120,360 $black" "1279,360 $black"
  "0,719 $black" "159,719 $black" "1120,719 $black" "1279,719 $black"
  "160,0 $red" "637,357 $red"
  "643,357 $green" "1119,0 $green"
  "160,719 $blue" "637,363 $blue"
  "643,363 $white" "1119,719 $white"
)
letterboxed() { e2e_pixels_match "$1" 1280x720 "${expected_pixels[@]}"; }
e2e_wait_screen root "$E2E_TMP/screen.png" 30 letterboxed || e2e_fail "$seen"

# The cursor: screen position -> back buffer.
e2e_expect_cursor 640 360 400 300
e2e_expect_cursor 160 0 0 0
e2e_expect_cursor 1119 719 799 599
e2e_expect_cursor 400 180 200 150

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""
echo "PASS"
