#!/usr/bin/env bash
# A level's end and the saves, on the demo data as a player meets them: the
# first level skipped with QXSKIPSTAGE, the statistics screen revealing its
# seven lines, Next Level auto-saving slot 7 with the screen as it was
# shown and leading to the world map at the next level; the second level
# saved into the first slot from the in-game menu with the game as it was
# before the menu; and after a restart the main menu's Load Game showing
# that slot's screenshot and level, and loading it.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
# A window that goes while it is read would hold a screenshot for ever.
e2e_screenshot() { timeout 10 import -window "$1" "$2"; }
data="$CRESTWING_BUILD_DIR/game/Data"
pack="$data/2DArt.kvt"
[ -f "$pack" ] || e2e_fail "no demo data in $data (the build's demo_data target writes it)"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/game"
mkdir -p "$game"
ln -s "$data" "$game/Data"
log="$game/GameLog.txt"
saves="$(e2e_settings_folder)/SaveGames"

for sprite in MenuDialogGeneric GenericButton WorldMap; do
  e2e_export "$pack" "$sprite" "$E2E_TMP/$sprite.png" || e2e_fail "the pack inspector cannot export $sprite"
done

# A framed dialog whose top-left corner is at (X, Y): a corner clear of the
# slot dialogs' first button (at 20, 20), which pulses while selected.
frame_at() {
  e2e_below "$(e2e_region_difference "$1" $(($2 + 6)) $(($3 + 6)) 12 12 "$E2E_TMP/MenuDialogGeneric.png" 6 6)" 0.01
}
# An unselected generic button at (X, Y): its left end, clear of the
# longest caption ("Restart Level").
button_at() {
  e2e_below "$(e2e_region_difference "$1" $(($2 + 1)) $(($3 + 4)) 7 19 "$E2E_TMP/GenericButton.png" 1 4)" 0.01
}
# The mean grey level (0 to 1) of a region.
brightness() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -format '%[fx:mean]' info:
}
# The mean difference (0 to 1) between two pictures of the same size.
picture_difference() {
  (compare -metric MAE "$1" "$2" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p'
}
statistics_shows() { frame_at "$1" 166 110 && button_at "$1" 206 514; }
next_level_shows() { button_at "$1" 431 514; }
# The seventh line (the elapsed time), centred on x 396 at y 430.
seven_lines_show() { statistics_shows "$1" && ! e2e_below "$(brightness "$1" 316 432 160 14)" 0.05; }
map_shows() { e2e_below "$(e2e_region_difference "$1" 0 260 320 270 "$E2E_TMP/WorldMap.png" 0 260)" 0.01; }
in_game_menu_shows() { frame_at "$1" 291 175; }
resume_unselected() { in_game_menu_shows "$1" && button_at "$1" 321 195; }
exit_unselected() { in_game_menu_shows "$1" && button_at "$1" 321 230; }
load_dialog_shows() { frame_at "$1" 150 175 && button_at "$1" 481 442; }
# An int32 of a file at a byte offset.
int_at() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }
# The progress record's level index in a slot file: after the name and the
# date (each an int32 length and its bytes), four ints, and the three
# weapon lists (a count, 12 bytes a record, the selection of the first and
# the last when they hold any).
slot_level() {
  local file=$1 at n
  at=$((4 + $(int_at "$file" 0)))
  at=$((at + 4 + $(int_at "$file" "$at") + 16))
  n=$(int_at "$file" "$at"); at=$((at + 4 + 12 * n)); [ "$n" -gt 0 ] && at=$((at + 4))
  n=$(int_at "$file" "$at"); at=$((at + 4 + 12 * n))
  n=$(int_at "$file" "$at"); at=$((at + 4 + 12 * n)); [ "$n" -gt 0 ] && at=$((at + 4))
  int_at "$file" "$at"
}
# The log shows a line at least N times.
logged() { [ "$(grep -cF "$2" "$log" 2> /dev/null)" -ge "$1" ]; }
# pass_loading N: the loading screen of the first two levels waits for a
# key: Enter held until the log shows the loading loop ended N times.
pass_loading() { e2e_hold_until Return 90 logged "$1" "Loading Loop Broke"; }
# settled FILE: screenshots into FILE until two in a row a second apart
# look alike (a fade or a line fading in is over; slow frames make them
# last longer than their time).
settled() {
  local i previous="$E2E_TMP/settled-previous.png"
  e2e_screenshot "$id" "$previous"
  for i in $(seq 1 60); do
    sleep 1
    e2e_screenshot "$id" "$1"
    e2e_below "$(picture_difference "$1" "$previous")" 0.002 && return 0
    cp "$1" "$previous"
  done
  return 1
}
# The BMP of a slot as a PNG, scaled to a size when one is given.
screenshot_png() {
  if [ -n "${3:-}" ]; then convert "bmp:$1" -resize "$3!" "$2"; else convert "bmp:$1" "$2"; fi
}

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
# A press right after a release of the same key that the game has not
# polled is one long press to it: the key comes again after a pause, each
# time held up to SECONDS, until CHECK... passes.
press_until() { # KEY SECONDS CHECK...
  local key=$1 seconds=$2 i
  shift 2
  for i in 1 2 3 4 5 6 7 8 9 10; do
    e2e_hold_until "$key" "$seconds" "$@" && return 0
    sleep 1
  done
  return 1
}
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

# The second level; the in-game menu; its Save, the first slot.
e2e_hold_until Return 30 logged 1 "Loading Level 2" || e2e_fail "Continue did not load the second level"
pass_loading 2 || e2e_fail "the second level did not load"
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
