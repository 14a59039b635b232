#!/usr/bin/env bash
# The saves on the demo data as a player meets them: the game continued from
# an auto-save at the second level; that level saved into the first slot
# from the in-game menu with the game as it was before the menu; and after
# a restart the main menu's Load Game showing that slot's screenshot, level
# and difficulty, and loading it.
source "$CRESTWING_SOURCE_DIR/tests/support/saves_e2e.sh"
# As the first level's Next Level leaves it at Normal: level index 1,
# unlimited saves, no weapons carried on.
mkdir -p "$saves"
"$CRESTWING_TOOLS/write_save_slot" "$saves" 7 --level 1 --difficulty 1 --saves-left -1 ||
  e2e_fail "write_save_slot cannot write the auto-save"

# The auto-save of the first level's end continued: the world map at the
# second level, its Continue, the level.
e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
e2e_walk_to_level "$id" "$log" || e2e_fail "New and the continue question did not lead into a level"
grep -qF "Loading Level 2" "$log" || e2e_fail "the auto-save did not continue at the second level"
pass_loading 1 || e2e_fail "the second level did not load"

# The in-game menu; its Save, the first slot.
shot="$E2E_TMP/screen.png"
playing="$E2E_TMP/playing.png"
settled "$playing" || e2e_fail "the second level does not settle"
e2e_hold_until Escape 10 e2e_screen_shows "$id" "$E2E_TMP/menu.png" in_game_menu_shows ||
  e2e_fail "Escape did not open the in-game menu at (291, 175)"
# Down until Resume, then Exit show unselected: Save is selected.
e2e_hold_until Down 10 e2e_screen_shows "$id" "$shot" resume_unselected || e2e_fail "Down did not leave Resume"
sleep 0.3
press_until Down 10 e2e_screen_shows "$id" "$shot" exit_unselected || e2e_fail "Down did not leave Exit"
sleep 0.3
e2e_hold_until Return 10 e2e_screen_shows "$id" "$E2E_TMP/save.png" load_dialog_shows ||
  e2e_fail "Save did not open the save dialog"
sleep 0.3
press_until Return 30 test -f "$saves/slot0.dat" || e2e_fail "the save wrote no slot0.dat"
for file in game0.dat slot0.dat screenshot0.dat; do
  [ -f "$saves/$file" ] || e2e_fail "the save wrote no $file"
done
[ "$(slot_level "$saves/slot0.dat")" = "1" ] || e2e_fail "slot0.dat holds level index $(slot_level "$saves/slot0.dat")"
# The game as it was before the menu: neither the menu nor its shade.
screenshot_png "$saves/screenshot0.dat" "$E2E_TMP/screenshot0.png"
frame_at "$E2E_TMP/screenshot0.png" 291 175 && e2e_fail "screenshot0.dat shows the menu"
to_playing=$(picture_difference "$E2E_TMP/screenshot0.png" "$playing")
to_menu=$(picture_difference "$E2E_TMP/screenshot0.png" "$E2E_TMP/menu.png")
e2e_below "$to_playing" 0.05 && e2e_below "$to_playing" "$to_menu" ||
  e2e_fail "screenshot0.dat is not the game before the menu (difference $to_playing, to the menu $to_menu)"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"

# A second run: the main menu's Load Game shows the first slot with its
# screenshot, level and difficulty, and loads it.
mv "$log" "$E2E_TMP/first-run.log"
e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window the second time"
xdotool windowfocus --sync "$id"
e2e_pass_splashes "$log"
first_selected() { e2e_main_menu_shows "$pack" "$1" 0; }
second_selected() { e2e_main_menu_shows "$pack" "$1" 1; }
e2e_wait_screen "$id" "$shot" 60 first_selected || e2e_fail "no main menu the second time"
e2e_hold_until Down 10 e2e_screen_shows "$id" "$shot" second_selected || e2e_fail "Down did not select Load Game"
sleep 0.3
loaded="$E2E_TMP/load.png"
e2e_hold_until Return 10 e2e_screen_shows "$id" "$loaded" load_dialog_shows ||
  e2e_fail "Load Game did not open the load dialog"
screenshot_png "$saves/screenshot0.dat" "$E2E_TMP/screenshot0-small.png" 256x192
shown_screenshot() {
  e2e_below "$(e2e_region_difference "$1" 380 209 256 192 "$E2E_TMP/screenshot0-small.png" 0 0)" 0.03
}
e2e_wait_screen "$id" "$loaded" 10 shown_screenshot ||
  e2e_fail "the slot's screenshot is not at (380, 209) (difference $(e2e_region_difference "$loaded" 380 209 256 192 "$E2E_TMP/screenshot0-small.png" 0 0))"
# "Level 2, Difficulty: Normal" below it at (380, 400), the date above.
e2e_below "$(brightness "$loaded" 380 402 160 12)" 0.03 && e2e_fail "no level and difficulty below the screenshot"
e2e_below "$(brightness "$loaded" 380 191 160 12)" 0.03 && e2e_fail "no date above the screenshot"
sleep 0.3
press_until Return 30 logged 1 "Launching Loading Thread" || e2e_fail "Enter on the slot loaded nothing"
pass_loading 1 || e2e_fail "the saved level did not load"
settled "$E2E_TMP/restored.png" || e2e_fail "the loaded level does not settle"
restored=$(picture_difference "$E2E_TMP/restored.png" "$E2E_TMP/screenshot0.png")
e2e_below "$restored" 0.05 || e2e_fail "the loaded level does not show as it was saved (difference $restored)"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" "$E2E_TMP/first-run.log" && e2e_fail "a fatal error was reported"
echo "PASS"
