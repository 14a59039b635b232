#!/usr/bin/env bash
# A level's end on the demo data as a player meets it: the first level
# skipped with QXSKIPSTAGE, the statistics screen revealing its seven lines,
# Next Level auto-saving slot 7 with the screen as it was shown (no level
# image) and leading to the world map at the next level, where the press
# that left the statistics does not start it.
source "$CRESTWING_SOURCE_DIR/tests/support/saves_e2e.sh"

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
e2e_enter_level "$id" "$log" || e2e_fail "the game did not reach its first level"
grep -qF "Loading Level 1" "$log" || e2e_fail "the log does not show \"Loading Level 1\""
pass_loading 1 || e2e_fail "a key does not end the first level's loading screen"

# The level-skip cheat, a letter at a time, each released before the next.
# Its P pauses the game (whose release is then not typed), so a second P
# resumes and is typed; each P is held until the picture shows what it did,
# long enough for a loaded machine: a P pressed again after one the game
# saw would type a P too many.
# The letters show nothing: the word is typed again until the level fades
# out, and the statistics follow the 5-second fade.
shot="$E2E_TMP/statistics.png"
settled "$E2E_TMP/level.png" || e2e_fail "the first level does not settle"
bright=$(brightness "$E2E_TMP/level.png" 0 0 800 600)
ratio_between() { awk -v a="$(brightness "$3" 0 0 800 600)" -v b="$bright" -v lo="$1" -v hi="$2" \
  'BEGIN { exit !(a > b * lo && a < b * hi) }'; }
dimmed() { ratio_between 0.42 0.58 "$1"; }
restored() { ratio_between 0.95 1.05 "$1"; }
# The word typed: the level fades out (a slow frame rate makes the fade
# last long), or is already gone.
fading() { ratio_between 0 0.8 "$1" || statistics_shows "$1"; }
# A letter held a tenth of a second falls between two frames of this
# level on a slow display: each is typed held for 0.3 s.
for attempt in 1 2 3 4 5; do
  e2e_type_keys q x s k i
  sleep 1
  press_until p 20 e2e_screen_shows "$id" "$shot" dimmed || e2e_fail "P does not pause the level"
  sleep 1
  press_until p 20 e2e_screen_shows "$id" "$shot" restored || e2e_fail "a second P does not resume the level"
  e2e_type_keys s t a g e
  e2e_wait_screen "$id" "$shot" 20 fading && break
done
e2e_wait_screen "$id" "$shot" 60 statistics_shows || e2e_fail "no statistics screen after QXSKIPSTAGE"
# Next Level is selected (it pulses): Down shows it as the pack has it, Up
# Restart Level again.
e2e_hold_until Down 10 e2e_screen_shows "$id" "$shot" next_level_shows || e2e_fail "no Next Level button at (431, 514)"
e2e_hold_until Up 10 e2e_screen_shows "$id" "$shot" statistics_shows || e2e_fail "Up did not select Next Level again"
# A line every two seconds: all seven after about 14.
e2e_wait_screen "$id" "$shot" 60 seven_lines_show || e2e_fail "the seven lines did not show"
before="$E2E_TMP/before-next.png"
settled "$before" || e2e_fail "the statistics screen does not settle"
e2e_hold_until Return 30 e2e_screen_shows "$id" "$E2E_TMP/map.png" map_shows ||
  e2e_fail "Next Level did not lead to the world map"
# Level 2's dot is the current one now, in cyan; level 1's is done (white).
e2e_near "$(e2e_pixel "$E2E_TMP/map.png" 107 209)" "15 255 255" 12 || e2e_fail "the second dot is not the current one"
e2e_near "$(e2e_pixel "$E2E_TMP/map.png" 80 209)" "255 255 255" 12 || e2e_fail "the first dot is not done"
# The Enter held into the map does not go on into the level.
sleep 2
grep -qF "Loading Level 2" "$log" && e2e_fail "the press that left the statistics started the next level"
e2e_screenshot "$id" "$E2E_TMP/map-stays.png"
map_shows "$E2E_TMP/map-stays.png" || e2e_fail "the world map did not stay"

[ -f "$saves/slot7.dat" ] || e2e_fail "no auto-save slot7.dat in $saves"
[ "$(slot_level "$saves/slot7.dat")" = "1" ] || e2e_fail "slot7.dat holds level index $(slot_level "$saves/slot7.dat"), not 1"
[ -f "$saves/game7.dat" ] && e2e_fail "the auto-save wrote a level image"
screenshot_png "$saves/screenshot7.dat" "$E2E_TMP/screenshot7.png"
difference=$(picture_difference "$E2E_TMP/screenshot7.png" "$before")
e2e_below "$difference" 0.01 || e2e_fail "screenshot7.dat differs from the screen before Next Level by $difference"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
