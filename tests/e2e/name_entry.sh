#!/usr/bin/env bash
# A new game's name entry on the demo data: the first level skipped by the
# cheat word, Next Level on its statistics, then Exit and OK on the world
# map ask for the player's name (the total qualifies), with its caret; A, C,
# E and Enter show the local table, which holds ACE with the auto-save's
# total, and the settings keep ACE as the last typed name.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
data="$CRESTWING_BUILD_DIR/game/Data"
source "$CRESTWING_SOURCE_DIR/tests/e2e/lib/play.sh"
game_set_up
game_start

# Into the first level, skipped; Next Level on its statistics (the frame at
# (166, 110)) auto-saves and returns to the map.
e2e_enter_level "$id" "$log" || e2e_fail "the game did not enter its first level"
skip_level
statistics_shows() { frame_at "$1" 166 110; }
e2e_wait_screen "$id" "$E2E_TMP/statistics.png" 60 statistics_shows || e2e_fail "no statistics after the level"
maps() { [ "$(grep -cF "$map" "$log")" -ge 2 ]; }
e2e_hold_until Return 60 maps || e2e_fail "Next Level did not return to the world map"
saves="$(e2e_settings_folder)/SaveGames"
[ -f "$saves/slot7.dat" ] || e2e_fail "no auto-save in slot 7"
# Exit, then OK: the total qualifies, so the name prompt; A, C, E, Enter: the
# local table at (200, 60).
menus_then=$(($(grep -cF "Loading Texture from Pack: 'MenuStarGate'" "$log") + 1))
click_until 90 553 e2e_screen_shows "$id" "$E2E_TMP/exit.png" band_shows ||
  e2e_fail "Exit did not ask before leaving"
click_until 470 397 e2e_screen_shows "$id" "$E2E_TMP/name.png" name_prompt_shows "$menus_then" ||
  e2e_fail "OK did not ask for the name"
type_name a c e
local_table_shows() { frame_at "$1" 200 60; }
e2e_hold_until Return 60 e2e_screen_shows "$id" "$E2E_TMP/table.png" local_table_shows ||
  e2e_fail "Enter did not show the local table"
close_game
# The auto-save's total: the int32 after lives, hull and shield, past the
# slot's two strings (each a 32-bit length and its characters).
name_length=$(od -An -tu4 -j0 -N4 "$saves/slot7.dat" | tr -d ' ')
date_length=$(od -An -tu4 -j$((4 + name_length)) -N4 "$saves/slot7.dat" | tr -d ' ')
total=$(od -An -td4 -j$((8 + name_length + date_length + 12)) -N4 "$saves/slot7.dat" | tr -d ' ')
settings="$(e2e_settings_folder)/GameSettings.dat"
"$CRESTWING_TOOLS/write_settings" "$settings" --list > "$E2E_TMP/stored.txt" || e2e_fail "cannot list the settings"
grep -qP "^local\t\d+\tACE\t$total\$" "$E2E_TMP/stored.txt" ||
  e2e_fail "ACE with $total is not in the local table: $(grep local "$E2E_TMP/stored.txt")"
grep -qP '^last typed name\tACE$' "$E2E_TMP/stored.txt" || e2e_fail "the last typed name: $(tail -n 1 "$E2E_TMP/stored.txt")"

echo "PASS"
