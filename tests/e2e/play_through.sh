#!/usr/bin/env bash
# The whole demo game as a player meets it, in one run of the real program
# on the demo data:
#   1. the splashes cut short, the main menu's buttons;
#   2. New, the difficulty (Normal, the middle one), the story skipped, the
#      world map at the first level;
#   3. the first level flown: the scout destroyed (the score rises), an
#      item's message, the hatch towed into the hole; the statistics and the
#      map at the second level;
#   4. the second level saved to the first slot from the in-game menu, left
#      for the main menu, the slot shown with its screenshot and date and
#      loaded: the level again with its score and weapons;
#   5. every other level entered from the map and ended with the level-skip
#      cheat; the ending, its credits, the name entered into the local
#      table;
#   6. Exit from the main menu: status 0, no fatal error, no sanitizer
#      report.
# Each step fails with the window as seen.png (E2E_KEEP keeps the pictures)
# and the log's tail.
source "$CRESTWING_SOURCE_DIR/tests/support/saves_e2e.sh"
source "$CRESTWING_SOURCE_DIR/tests/e2e/lib/play.sh"
source "$CRESTWING_SOURCE_DIR/tests/e2e/lib/route.sh"
# The slot dialogs' corner clear of their first button, which pulses.
frame_at() {
  e2e_below "$(e2e_region_difference "$1" $(($2 + 6)) $(($3 + 6)) 12 12 "$E2E_TMP/MenuDialogGeneric.png" 6 6)" 0.01
}
step() { echo "$(date +%T) $*"; }
loaded_level() { grep -qF "Loading Level $1" "$log"; }
# continue_to LEVEL: Enter on the map's Continue until the level loads.
continue_to() {
  local level=$1 until=$((SECONDS + 120))
  until loaded_level "$level"; do
    [ "$SECONDS" -lt "$until" ] || return 1
    kill -0 "$GAME_PID" 2> /dev/null || return 1
    e2e_hold Return
    sleep 0.4
  done
}
# The local high-score table's frame.
table_shows() { frame_at "$1" 200 60; }
maps_shown() { [ "$(grep -cF "$map" "$log")" -ge "$1" ]; }

step "1: the splashes and the main menu"
e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
xdotool windowfocus --sync "$id"
e2e_pass_splashes "$log"
menu_selected() { e2e_main_menu_shows "$pack" "$1" 0; }
# Back in the main menu, New or Load Game still selected as last left.
menu_again() { menu_selected "$1" || e2e_main_menu_shows "$pack" "$1" 1; }
e2e_wait_screen "$id" "$E2E_TMP/menu.png" 60 menu_selected || fail_seeing "the main menu's buttons are not at their places"

step "2: New, the difficulty, the story, the world map"
difficulty_shows() { frame_at "$1" 245 160; }
click_until 392 221 e2e_screen_shows "$id" "$E2E_TMP/difficulty.png" difficulty_shows ||
  fail_seeing "New did not ask for the difficulty"
sleep 0.3
press_until Return 10 grep -qF "Loading Texture from Pack: 'Shot1'" "$log" || fail_seeing "Normal did not start the story"
e2e_hold_until Escape 60 maps_shown 1 || fail_seeing "Escape did not skip the story to the world map"
first_current() {
  map_shows "$1" && e2e_near "$(e2e_pixel "$1" 80 209)" "15 255 255" 12
}
e2e_wait_screen "$id" "$E2E_TMP/map1.png" 60 first_current || fail_seeing "the world map does not show the first level current"
continue_to 1 || fail_seeing "Continue did not load the first level"
pass_loading 1 || fail_seeing "the first level's loading screen did not end"

step "3: the first level flown"
e2e_wait_until 120 play_shows running || fail_seeing "the first level does not show (read: $(play_read))"
fly_first_level
[ "$score_rose" = 1 ] || fail_seeing "the score did not rise: the scout was not destroyed"
[ "$message_seen" = 1 ] || fail_seeing "no item's message showed on the bottom line"
e2e_wait_screen "$id" "$E2E_TMP/statistics.png" 120 statistics_shows || fail_seeing "no statistics screen after the level"
e2e_wait_screen "$id" "$E2E_TMP/statistics.png" 60 seven_lines_show || fail_seeing "the statistics' lines and bonus did not show"
second_current() {
  map_shows "$1" && e2e_near "$(e2e_pixel "$1" 107 209)" "15 255 255" 12 &&
    e2e_near "$(e2e_pixel "$1" 80 209)" "255 255 255" 12
}
e2e_hold_until Return 60 maps_shown 2 || fail_seeing "Next Level did not lead to the world map"
e2e_wait_screen "$id" "$E2E_TMP/map2.png" 60 second_current || fail_seeing "the world map does not show the second level current"

step "4: the second level saved, the main menu, the slot loaded"
sleep 1
continue_to 2 || fail_seeing "Continue did not load the second level"
pass_loading 2 || fail_seeing "the second level's loading screen did not end"
e2e_wait_until 120 play_shows running || fail_seeing "the second level does not show (read: $(play_read))"
hud_settled saved || fail_seeing "the second level's HUD does not settle"
e2e_hold_until Escape 10 e2e_screen_shows "$id" "$E2E_TMP/in-game.png" in_game_menu_shows ||
  fail_seeing "Escape did not open the in-game menu"
e2e_hold_until Down 10 e2e_screen_shows "$id" "$E2E_TMP/shot.png" resume_unselected || fail_seeing "Down did not leave Resume"
sleep 0.3
press_until Down 10 e2e_screen_shows "$id" "$E2E_TMP/shot.png" exit_unselected || fail_seeing "Down did not leave Exit"
sleep 0.3
e2e_hold_until Return 10 e2e_screen_shows "$id" "$E2E_TMP/save.png" load_dialog_shows || fail_seeing "Save did not open the save dialog"
sleep 0.3
press_until Return 30 test -f "$saves/slot0.dat" || fail_seeing "the save wrote no slot0.dat"
[ "$(slot_level "$saves/slot0.dat")" = "1" ] || fail_seeing "slot0.dat holds level index $(slot_level "$saves/slot0.dat")"
# Back in the in-game menu: its Exit, the question, Ok.
e2e_wait_screen "$id" "$E2E_TMP/shot.png" 30 in_game_menu_shows ||
  e2e_hold_until Escape 10 e2e_screen_shows "$id" "$E2E_TMP/shot.png" in_game_menu_shows ||
  fail_seeing "the in-game menu did not come back after the save"
menus_before=$(grep -cF "Loading Texture from Pack: 'MenuStarGate'" "$log")
click_until 400 240 e2e_screen_shows "$id" "$E2E_TMP/exit.png" band_shows || fail_seeing "Exit did not ask before leaving"
click_until 470 397 menus $((menus_before + 1)) || fail_seeing "Ok did not lead to the main menu"
# A score the local table takes asks for a name first: Cancel, so the
# prompt at the ending starts empty (it offers the last name typed); the
# table without it, its Ok.
e2e_wait_until 10 e2e_screen_shows "$id" "$E2E_TMP/left.png" band_shows && {
  click_until 700 397 e2e_screen_shows "$id" "$E2E_TMP/table.png" table_shows ||
    fail_seeing "Cancel did not leave the name prompt for the local table"
  click_until 505 515 e2e_screen_shows "$id" "$E2E_TMP/menu.png" menu_selected ||
    fail_seeing "Ok did not leave the local table for the main menu"
}
e2e_wait_screen "$id" "$E2E_TMP/menu.png" 60 menu_selected || fail_seeing "no main menu after leaving the game"
second_selected() { e2e_main_menu_shows "$pack" "$1" 1; }
e2e_hold_until Down 10 e2e_screen_shows "$id" "$E2E_TMP/shot.png" second_selected || fail_seeing "Down did not select Load Game"
sleep 0.3
e2e_hold_until Return 10 e2e_screen_shows "$id" "$E2E_TMP/load.png" load_dialog_shows || fail_seeing "Load Game did not open the load dialog"
screenshot_png "$saves/screenshot0.dat" "$E2E_TMP/screenshot0-small.png" 256x192
shown_screenshot() { e2e_below "$(e2e_region_difference "$1" 380 209 256 192 "$E2E_TMP/screenshot0-small.png" 0 0)" 0.03; }
e2e_wait_screen "$id" "$E2E_TMP/load.png" 10 shown_screenshot || fail_seeing "the slot's screenshot is not at (380, 209)"
e2e_below "$(brightness "$E2E_TMP/load.png" 380 191 160 12)" 0.03 && fail_seeing "no date above the screenshot"
launches=$(grep -cF "Launching Loading Thread" "$log")
sleep 0.3
press_until Return 30 logged $((launches + 1)) "Launching Loading Thread" || fail_seeing "Enter on the slot loaded nothing"
pass_loading 3 || fail_seeing "the saved level did not load"
e2e_wait_until 120 play_shows running || fail_seeing "the loaded level does not show (read: $(play_read))"
hud_settled loaded || fail_seeing "the loaded level's HUD does not settle"
e2e_below "$(picture_difference "$E2E_TMP/loaded-score.png" "$E2E_TMP/saved-score.png")" 0.01 || fail_seeing "the loaded level's score is not the saved one"
e2e_below "$(picture_difference "$E2E_TMP/loaded-weapon.png" "$E2E_TMP/saved-weapon.png")" 0.01 || fail_seeing "the loaded level's weapon is not the saved one"

step "5: every other level skipped, the ending, the name"
maps=$(grep -cF "$map" "$log")
for level in $(seq 2 22); do
  step "   level $level"
  skip_level
  e2e_wait_screen "$id" "$E2E_TMP/statistics.png" 120 statistics_shows || fail_seeing "no statistics after level $level"
  maps=$((maps + 1))
  e2e_hold_until Return 60 maps_shown "$maps" || fail_seeing "Next Level did not lead to the world map after level $level"
  sleep 1
  continue_to $((level + 1)) || fail_seeing "Continue did not load level $((level + 1))"
done
step "   level 23"
skip_level
e2e_wait_until 120 grep -qF "KSVISpritePack:: Loading Texture from Pack: 'Shot1'" "$log" || fail_seeing "the ending did not start"
e2e_hold_until Return 60 e2e_screen_shows "$id" "$E2E_TMP/ending.png" shows_shot1 || fail_seeing "the ending's picture does not show"
# The credits roll up from below the picture: their orange headings reach
# the black band above it.
orange_above() {
  convert "$1" -crop 400x130+200+0 +repage -fx '(r>0.6&&r>1.3*g&&g>0.3&&b<0.35)?1:0' \
    -format '%[fx:mean>0.002?1:0]' info: 2> /dev/null | grep -qx 1
}
e2e_wait_screen "$id" "$E2E_TMP/credits.png" 120 orange_above || fail_seeing "the credits' headings do not roll up"
menus_before=$(grep -cF "Loading Texture from Pack: 'MenuStarGate'" "$log")
e2e_hold_until Return 60 e2e_screen_shows "$id" "$E2E_TMP/name.png" name_prompt_shows $((menus_before + 1)) ||
  fail_seeing "End Game did not ask for the name"
type_name a c e
e2e_hold_until Return 60 e2e_screen_shows "$id" "$E2E_TMP/table.png" table_shows || fail_seeing "Enter did not show the local table"

step "6: Exit"
click_until 505 515 e2e_screen_shows "$id" "$E2E_TMP/menu.png" menu_again ||
  fail_seeing "Ok did not leave the local table for the main menu"
click_until 388 442 e2e_screen_shows "$id" "$E2E_TMP/exit.png" band_shows || fail_seeing "Exit did not ask"
game_ended() { ! kill -0 "$GAME_PID" 2> /dev/null; }
click_until 470 397 game_ended || fail_seeing "Ok did not end the game"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -qF "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
grep -E "ERROR: (Address|Leak)Sanitizer|runtime error:|UndefinedBehaviorSanitizer" "$E2E_TMP/game.err" "$log" &&
  e2e_fail "a sanitizer reported"
# The table is stored as the game ends.
"$CRESTWING_TOOLS/write_settings" "$(e2e_settings_folder)/GameSettings.dat" --list > "$E2E_TMP/stored.txt" ||
  e2e_fail "cannot list the settings"
grep -qP "^local\t\d+\tACE\t[1-9]\d*\$" "$E2E_TMP/stored.txt" ||
  e2e_fail "ACE is not in the stored local table: $(grep local "$E2E_TMP/stored.txt")"
step "PASS"
