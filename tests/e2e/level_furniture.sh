#!/usr/bin/env bash
# The level's furniture as the real game shows it on black (layers off), in
# the level of level_furniture.txt: the modal message pauses the game under
# a shade of 80 % with the info bar out, and nothing moves (the hatch hangs
# in the air) until Space; then the hatch drops into the hole, which shows
# its closed lid and stops turning, " Level Completed! " shows, the gate the
# ship's touch opened slides apart, and the level fades out and ends.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
demo="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$demo/2DArt.kvt" ] || e2e_fail "no demo data in $demo (the build's demo_data target writes it)"

e2e_start_xvfb
e2e_make_home
mkdir -p "$(e2e_settings_folder)"
"$CRESTWING_TOOLS/write_settings" "$(e2e_settings_folder)/GameSettings.dat" --windowed --layers-off ||
  e2e_fail "the settings writer failed"
game="$E2E_TMP/game"
mkdir -p "$game/Data/Levels"
for file in 2DArt.kvt CrestwingSFX.kap Ferrul.jpg; do ln -s "$demo/$file" "$game/Data/$file"; done
"$CRESTWING_TOOLS/make_level" "$CRESTWING_SOURCE_DIR/tests/e2e/level_furniture.txt" \
  "$game/Data/Levels/Level0.KVL" --pack "$demo/2DArt.kvt" || e2e_fail "the level writer refused the test level"
e2e_export "$demo/2DArt.kvt" HUDInfo1 "$E2E_TMP/infobar.png" || e2e_fail "the pack inspector cannot export HUDInfo1"

# Screen places: the right wall; the info bar's left end (the text starts
# at x 40); the hatch's picture; the closed lid's green light, at the hole's
# (502, 516) + 14 px and clear of the glow's bright middle; the lid's lower
# band, below the glow's square; the lower gate leaf's top, 10 px below
# the gate's (182, 274) while closed; the centre line's middle, where the
# pause text shows, and its ends, which only " Level Completed! " reaches.
brightness() { convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -format '%[fx:mean]' info:; }
between() { awk -v a="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(a != "" && a > lo && a < hi) }'; }
wall() { brightness "$1" 740 100 56 300; }
info_bar_out() { e2e_below "$(e2e_region_difference "$1" 0 472 36 128 "$E2E_TMP/infobar.png" 0 0)" 0.03; }
same_region() { # SHOT OTHER X Y W H
  e2e_below "$(e2e_region_difference "$1" "$3" "$4" "$5" "$6" "$2" "$3" "$4")" 0.004
}
pause_text() { ! e2e_below "$(brightness "$1" 360 205 80 35)" 0.05; }
# The picture paused with the bar out, the wall and the hatch as in the
# previous shot.
steady() {
  pause_text "$1" && info_bar_out "$1" && [ -f "$E2E_TMP/previous.png" ] &&
    same_region "$1" "$E2E_TMP/previous.png" 740 100 56 300 &&
    same_region "$1" "$E2E_TMP/previous.png" 465 456 78 32 && { cp "$1" "$E2E_TMP/previous.png"; return 0; }
  cp "$1" "$E2E_TMP/previous.png"
  return 1
}
lid_closed() {
  local r g b
  read -r r g b <<< "$(e2e_pixel "$1" 502 530)"
  [ "$g" -gt $((r + 100)) ] && [ "$g" -gt $((b + 60)) ]
}
line_ends() { awk -v a="$(brightness "$1" 230 205 90 35)" -v b="$(brightness "$1" 480 205 90 35)" 'BEGIN { print a + b }'; }
completed_shows() { ! e2e_below "$(line_ends "$1")" 0.06; }
leaf_top() { brightness "$1" 187 286 36 20; }
leaves_apart() { e2e_below "$(leaf_top "$1")" 0.02; }
black() { e2e_below "$(brightness "$1" 0 0 800 600)" 0.005; }

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
log="$game/GameLog.txt"
shot="$E2E_TMP/shot.png"
e2e_enter_level "$id" "$log" || e2e_fail "the game did not reach its first level"
grep -qF "Loading Level 1" "$log" || e2e_fail "the log does not show \"Loading Level 1\""

# Paused at once: after the fade-in the picture stands still under the
# shade with the bar out (its 10 s are not over: the check is quick).
e2e_wait_screen "$id" "$shot" 60 steady || e2e_fail "the paused picture does not stand still with the info bar out"
cp "$shot" "$E2E_TMP/paused.png"
dim=$(wall "$shot")
leaf=$(leaf_top "$shot")
between "$leaf" 0.2 1 || e2e_fail "no closed gate leaf (brightness $leaf)"
lid_closed "$shot" && e2e_fail "the hole is closed before the hatch moved"
completed_shows "$shot" && e2e_fail "the centre line is wide before the hole closed"

# Space resumes.
brighter() { between "$(wall "$1")" "$(awk -v d="$dim" 'BEGIN { print d * 1.15 }')" 1.01; }
e2e_hold_until space 30 e2e_screen_shows "$id" "$shot" brighter ||
  e2e_fail "Space does not lift the shade (wall $(wall "$shot"), paused $dim)"
bright=$(wall "$shot")
between "$(awk -v d="$dim" -v b="$bright" 'BEGIN { print d / b }')" 0.75 0.85 ||
  e2e_fail "the message's shade is not 80 % (paused $dim, resumed $bright)"
e2e_wait_screen "$id" "$shot" 10 lid_closed || e2e_fail "the hole does not close (light $(e2e_pixel "$shot" 502 530))"
same_region "$shot" "$E2E_TMP/paused.png" 465 456 78 32 && e2e_fail "the hatch did not drop"
e2e_wait_screen "$id" "$shot" 10 completed_shows || e2e_fail "no \" Level Completed! \" (ends $(line_ends "$shot"))"
cp "$shot" "$E2E_TMP/closed.png"
lid_still() { same_region "$1" "$E2E_TMP/closed.png" 438 545 128 9; }
e2e_wait_screen "$id" "$shot" 10 lid_still ||
  e2e_fail "the closed hole still turns"
e2e_wait_screen "$id" "$shot" 20 leaves_apart || e2e_fail "the gate's leaves do not slide apart (top $(leaf_top "$shot"))"

e2e_wait_screen "$id" "$shot" 60 black || e2e_fail "the level does not fade to black"
e2e_wait_until 60 grep -qF "CKVSprite:: Released KVSprite 'Eg_TileBlock'" "$log" ||
  e2e_fail "the level's sprites are not released"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
