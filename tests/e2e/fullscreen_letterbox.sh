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

# The colour of screen pixel (x, y) of a screenshot as RRGGBB.
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr -d '#' | tr a-f A-F
}
# The bars, to their last column; the picture from its first to its last
# column and row: 800 x 600 at 1.2, its quadrants meeting at (640, 360)
# (filtered over a pixel or two there).
expected_pixels=(
  "0 0 000000" "159 0 000000" "1120 0 000000" "1279 0 000000"
  "0 360 000000" "159 360 000000" "1120 360 000000" "1279 360 000000"
  "0 719 000000" "159 719 000000" "1120 719 000000" "1279 719 000000"
  "160 0 FF0000" "637 357 FF0000"
  "643 357 00FF00" "1119 0 00FF00"
  "160 719 0000FF" "637 363 0000FF"
  "643 363 FFFFFF" "1119 719 FFFFFF"
)
# Sets $seen to what differs.
letterboxed() {
  local point x y want got size
  seen=""
  size=$(identify -format '%wx%h' "$1")
  [ "$size" = "1280x720" ] || { seen="the screen is $size"; return 1; }
  for point in "${expected_pixels[@]}"; do
    read -r x y want <<< "$point"
    got=$(pixel "$1" "$x" "$y")
    [ "$got" = "$want" ] || seen+="pixel ($x, $y) is $got, expected $want; "
  done
  [ -z "$seen" ]
}
e2e_wait_screen root "$E2E_TMP/screen.png" 30 letterboxed || e2e_fail "$seen"

# The cursor: screen position -> back buffer.
last_cursor() { grep '^cursor' "$E2E_TMP/game.out" | tail -n 1; }
cursor_is() { [ "$(last_cursor)" = "cursor $1 $2" ]; }
cursor_at() {
  xdotool mousemove "$1" "$2"
  e2e_wait_until 30 cursor_is "$3" "$4" ||
    e2e_fail "the pointer at ($1, $2) reads $(last_cursor), expected cursor $3 $4"
}
cursor_at 640 360 400 300
cursor_at 160 0 0 0
cursor_at 1119 719 799 599
cursor_at 400 180 200 150

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""
echo "PASS"
