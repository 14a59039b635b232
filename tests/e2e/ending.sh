#!/usr/bin/env bash
# The game's end on the demo data: an auto-save at the last level (index 22)
# loaded from the main menu (Load Game, AutoSave), the map's Continue, the
# level skipped by the cheat word; the ending fades the first story picture
# in at (0, 134) while the credits roll up with their headings in orange,
# End Game takes no Enter for five seconds and then asks for the name of the
# qualifying total.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
data="$CRESTWING_BUILD_DIR/game/Data"
source "$CRESTWING_SOURCE_DIR/tests/e2e/lib/play.sh"
game_set_up
saves="$(e2e_settings_folder)/SaveGames"
mkdir -p "$saves"
"$CRESTWING_TOOLS/write_save_slot" "$saves" 7 --level 22 --score 20000 || e2e_fail "cannot write the auto-save"
game_start
e2e_pass_splashes "$log"
menu_shows() { e2e_main_menu_shows "$data/2DArt.kvt" "$1" 0; }
e2e_wait_screen "$id" "$E2E_TMP/menu.png" 60 menu_shows || e2e_fail "the main menu did not show"

load_shows() { frame_at "$1" 150 175; }
click_until 392 266 e2e_screen_shows "$id" "$E2E_TMP/load.png" load_shows ||
  e2e_fail "Load Game did not open the load dialog"
click_until 249 433 grep -qF "$map" "$log" || e2e_fail "AutoSave did not lead to the world map"
loading() { grep -qF "Loading Level 23" "$log"; }
continue_until_loading() { loading || { e2e_hold Return; sleep 0.4; loading; }; }
e2e_wait_until 90 continue_until_loading || e2e_fail "Continue did not load the last level"
skip_level

# Enter, held from the moment the ending has loaded its first picture until
# that is fading in (the window read at once: half its rows no longer
# black), while End Game is still faded; the picture then fills rows
# 134-453.
end_game_lit() { [ "$(e2e_window_count "$id" --at-least 605 538 160 30 C09000)" -ge 300 ]; }
fading_in() { [ "$(e2e_window_count "$id" 0 134 800 320 000000 24)" -lt 128000 ]; }
e2e_wait_until 60 grep -qF "KSVISpritePack:: Loading Texture from Pack: 'Shot1'" "$log" ||
  e2e_fail "the ending did not start"
e2e_hold_until Return 60 fading_in || e2e_fail "the ending's first picture does not fade in"
end_game_lit && e2e_fail "End Game is lit as the ending begins"
e2e_wait_screen "$id" "$E2E_TMP/ending.png" 60 shows_shot1 || e2e_fail "Shot1 does not fill rows 134-453 in the ending"
# Then the headings rise below the picture (the roll is centred on x 400):
# the top of the orange there, read from the window at one moment in rows
# two pixels high (999 for none).
rows=()
for y in $(seq 454 2 598); do rows+=(-- 200 "$y" 400 2 FF942B 40); done
orange_top() {
  e2e_window_count "$id" "${rows[@]:1}" | awk '$1 >= 3 { print 454 + 2 * (NR - 1); found = 1; exit }
    END { if (!found) print 999 }'
}
heading_shows() { first_top=$(orange_top) && [ "$first_top" -lt 999 ]; }
e2e_wait_until 60 heading_shows || e2e_fail "no orange heading below the picture"
risen() { [ "$(orange_top)" -lt "$first_top" ]; }
e2e_wait_until 60 risen || e2e_fail "the headings do not rise (from $first_top)"
# End Game lit (no longer faded) once its five seconds have passed: the
# Enter held from the ending's start did nothing, a new one asks for the
# name (the main menu's screen is entered again for the prompt).
e2e_wait_until 60 end_game_lit || e2e_fail "End Game does not light up"
e2e_screenshot "$id" "$E2E_TMP/lit.png"
name_prompt_shows 2 "$E2E_TMP/lit.png" && e2e_fail "the early Enter ended the ending"
e2e_hold_until Return 60 e2e_screen_shows "$id" "$E2E_TMP/name.png" name_prompt_shows 2 ||
  e2e_fail "End Game did not ask for the name"
[ "$(furthest_end)" -gt 0 ] || e2e_fail "no caret in the name prompt"
close_game
echo "PASS"
