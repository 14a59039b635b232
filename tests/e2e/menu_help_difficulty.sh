#!/usr/bin/env bash
# The main menu's help and difficulty on the demo data: the help's next
# arrow stops, faded, on the ninth page; the difficulty's description
# follows the selection and Escape starts a new game.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
source "$CRESTWING_SOURCE_DIR/tests/e2e/lib/menus.sh"

start_to_menu
# The help's next arrow, eight times: each click a new page number.
selected=3
click 392 356 help help_shows || e2e_fail "Help did not open the help"
number_changed() {
  crop "$1" 190 538 100 20 "$E2E_TMP/number.png" && differ "$E2E_TMP/number.png" "$E2E_TMP/number-before.png"
}
cp "$E2E_TMP/help.png" "$E2E_TMP/help-1.png"
for page in 2 3 4 5 6 7 8 9; do
  crop "$E2E_TMP/help.png" 190 538 100 20 "$E2E_TMP/number-before.png"
  click 159 549 help number_changed || e2e_fail "the next arrow did not show page $page"
  cp "$E2E_TMP/help.png" "$E2E_TMP/help-$page.png"
done
# On the last page the arrow is faded (half its picture over the frame)
# and keeps still; a ninth click, held a while, changes nothing in the frame.
background=$(e2e_pixel "$E2E_TMP/help.png" 180 549 | tr ' ' ',')
convert -size 19x19 "xc:rgb($background)" \( "$E2E_TMP/ArrowRight.png" -channel A -evaluate multiply 0.5 +channel \) \
  -composite "$E2E_TMP/arrow-faded.png"
faded() { crop "$1" 150 540 19 19 "$E2E_TMP/arrow.png" && alike "$E2E_TMP/arrow.png" "$E2E_TMP/arrow-faded.png" 0.03; }
e2e_wait_screen "$id" "$E2E_TMP/last.png" 60 faded || e2e_fail "the next arrow is not faded on the last page"
crop "$E2E_TMP/last.png" 50 50 700 510 "$E2E_TMP/last-frame.png"
unchanged() {
  crop "$1" 50 50 700 510 "$E2E_TMP/still-frame.png" && alike "$E2E_TMP/still-frame.png" "$E2E_TMP/last-frame.png" 0.002
}
xdotool mousemove --window "$id" 159 549
xdotool mousedown 1
for i in 1 2 3 4 5 6 7 8; do
  e2e_screen_shows "$id" "$E2E_TMP/still.png" unchanged || { xdotool mouseup 1; e2e_fail "the last page changed ($i)"; }
  sleep 0.2
done
xdotool mouseup 1
e2e_screen_shows "$id" "$E2E_TMP/still.png" unchanged || e2e_fail "the last page changed after the click"
press Escape help-closed menu_shows || e2e_fail "Escape did not close the help"

# No saved game: New asks for the difficulty; Down shows the longer
# description (its text reaches the left of the band); Escape starts a game.
click 392 221 difficulty difficulty_shows || e2e_fail "New did not ask for the difficulty"
left_of_band() { white_share "$1" 15 566 100 20; }
e2e_below "$(left_of_band "$E2E_TMP/difficulty.png")" 0.02 || e2e_fail "the description of Normal is not in its place"
brutal_shows() { ! e2e_below "$(left_of_band "$1")" 0.05; }
press Down brutal brutal_shows || e2e_fail "Down did not change the description"
e2e_hold_until Escape 60 logged "Starting a new Game" || e2e_fail "Escape did not start a new game"
close_game
echo "PASS"
