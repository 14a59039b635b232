#!/usr/bin/env bash
# The in-game menu's settings on the demo data, in the first level: the
# detail boxes are faded over the frame, particles "Low" keeps its cell when
# clicked, and Escape cancels back to the in-game menu.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
source "$CRESTWING_SOURCE_DIR/tests/e2e/lib/menus.sh"

game_start
e2e_enter_level "$id" "$log" || e2e_fail "the game did not enter its first level"
in_game_menu_shows() { frame_at "$1" 291 175; }
press Escape in-game-menu in_game_menu_shows || e2e_fail "Escape did not open the in-game menu"
click 400 348 play-settings settings_shows || e2e_fail "Settings did not open the in-game settings"
# A cell of 16 x 16 at (465, 369); its picture half over the frame, checked
# or not.
crop "$E2E_TMP/play-settings.png" 465 369 16 16 "$E2E_TMP/low-before.png"
background=$(e2e_pixel "$E2E_TMP/play-settings.png" 462 377 | tr ' ' ',')
e2e_export "$pack" MenuCheckBox "$E2E_TMP/MenuCheckBox.png" || e2e_fail "the pack inspector cannot export MenuCheckBox"
for look in 0 16; do
  convert -size 16x16 "xc:rgb($background)" \( "$E2E_TMP/MenuCheckBox.png" -crop "16x16+$look+0" +repage \
    -channel A -evaluate multiply 0.5 +channel \) -composite "$E2E_TMP/cell-faded-$look.png"
done
cell_faded() {
  alike "$1" "$E2E_TMP/cell-faded-0.png" 0.03 || alike "$1" "$E2E_TMP/cell-faded-16.png" 0.03
}
cell_faded "$E2E_TMP/low-before.png" || e2e_fail "particles Low is not faded during play"
low_unchanged() { crop "$1" 465 369 16 16 "$E2E_TMP/low.png" && alike "$E2E_TMP/low.png" "$E2E_TMP/low-before.png" 0.002; }
xdotool mousemove --window "$id" 473 377
xdotool mousedown 1
for i in 1 2 3 4 5; do
  e2e_screen_shows "$id" "$E2E_TMP/low-shot.png" low_unchanged || { xdotool mouseup 1; e2e_fail "Low's cell changed ($i)"; }
  sleep 0.2
done
xdotool mouseup 1
for i in 1 2 3; do
  e2e_screen_shows "$id" "$E2E_TMP/low-shot.png" low_unchanged || e2e_fail "Low's cell changed after the click"
  sleep 0.2
done
press Escape play-cancelled in_game_menu_shows || e2e_fail "Escape did not return to the in-game menu"
close_game
echo "PASS"
