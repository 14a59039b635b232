#!/usr/bin/env bash
# Full screen on a 1280 x 720 screen: the 800 x 600 picture fills the
# screen's height at 960 x 720, centred between two black bars of 160
# pixels, scaled as a whole (its four quadrants where they belong); the
# pointer maps through the same letterbox to back-buffer pixels.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
e2e_start_xvfb 1280x720
"$CRESTWING_TEST_PROGRAMS/letterbox_picture" > "$E2E_TMP/game.out" 2> "$E2E_TMP/game.err" &
GAME_PID=$!

for i in $(seq 1 100); do
  grep -q presenting "$E2E_TMP/game.out" 2>/dev/null && break
  kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the picture program ended"
  sleep 0.1
done
grep -q presenting "$E2E_TMP/game.out" || e2e_fail "nothing was presented"
sleep 0.5

shot="$E2E_TMP/screen.png"
import -window root "$shot"
size=$(identify -format '%wx%h' "$shot")
[ "$size" = "1280x720" ] || e2e_fail "the screen is $size"

# The colour of screen pixel (x, y) as RRGGBB.
pixel() {
  convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr -d '#' | tr a-f A-F
}
expect() {
  local x=$1 y=$2 want=$3 got
  got=$(pixel "$x" "$y")
  [ "$got" = "$want" ] || e2e_fail "pixel ($x, $y) is $got, expected $want"
}

# The bars, to their last column.
for y in 0 360 719; do
  expect 0 "$y" 000000
  expect 159 "$y" 000000
  expect 1120 "$y" 000000
  expect 1279 "$y" 000000
done
# The picture from its first to its last column and row: 800 x 600 at 1.2,
# its quadrants meeting at (640, 360) (filtered over a pixel or two there).
expect 160 0 FF0000
expect 637 357 FF0000
expect 643 357 00FF00
expect 1119 0 00FF00
expect 160 719 0000FF
expect 637 363 0000FF
expect 643 363 FFFFFF
expect 1119 719 FFFFFF

# The cursor: screen position -> back buffer.
cursor_at() {
  xdotool mousemove "$1" "$2"
  local i
  for i in $(seq 1 30); do
    [ "$(grep '^cursor' "$E2E_TMP/game.out" | tail -n 1)" = "cursor $3 $4" ] && return 0
    sleep 0.1
  done
  e2e_fail "the pointer at ($1, $2) reads $(grep '^cursor' "$E2E_TMP/game.out" | tail -n 1), expected cursor $3 $4"
}
cursor_at 640 360 400 300
cursor_at 160 0 0 0
cursor_at 1119 719 799 599
cursor_at 400 180 200 150

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""
echo "PASS"
