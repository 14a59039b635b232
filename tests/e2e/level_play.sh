#!/usr/bin/env bash
# A first level as the player meets it: the loading screen with the
# how-to-play picture, the blinking "Press Any Key to continue" once the
# level is loaded, a key that ends the wait, the pause shade under P, and
# the level-skip cheat fading the level out.  The Data folder holds the
# demo pack, library and logo and a test level made by the level writer:
# a block of Eg_TileBlock cells in a 13 x 10 map (the camera stays at
# (0, 0)), and 36 tile definitions of the demo's turned craft (72 frames
# each), so that loading outlasts the key press that started it.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
demo="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$demo/2DArt.kvt" ] || e2e_fail "no demo data in $demo (the build's demo_data target writes it)"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/game"
mkdir -p "$game/Data/Levels"
for file in 2DArt.kvt CrestwingSFX.kap Ferrul.jpg; do ln -s "$demo/$file" "$game/Data/$file"; done

{
  echo "theme egyptian"
  echo "tile B Eg_TileBlock"
  i=0
  for c in a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9; do
    craft=(ship EG_Scanner EG_Orbiter Eg_Fighter Sp_Fighter Sp_Scanner Sp_Orbiter Sp_MinesShip Un_Fighter)
    echo "tile $c ${craft[$((i % 9))]} mask=none"
    i=$((i + 1))
  done
  echo "map"
  echo "............."
  echo "............."
  echo "............."
  echo "..BBBBB......"
  echo "..BBBBB......"
  echo "..BBBBB......"
  echo "..BBBBB......"
  echo "............."
  echo "............."
  echo "abcdefghijklm"
  echo "end"
} > "$E2E_TMP/level.txt"
"$CRESTWING_TOOLS/make_level" "$E2E_TMP/level.txt" "$game/Data/Levels/Level0.KVL" --pack "$demo/2DArt.kvt" ||
  e2e_fail "the level writer refused the test level"

export_frame() { # sprite file
  "$CRESTWING_TOOLS/pack_inspect" "$demo/2DArt.kvt" export "$1" 0 "$2" > /dev/null ||
    e2e_fail "the pack inspector cannot export $1"
}
export_frame HowToPlay "$E2E_TMP/howtoplay.png"
export_frame Eg_TileBlock "$E2E_TMP/block.png"
export_frame MenuDialogGeneric "$E2E_TMP/frame.png"

# difference SHOT X Y W H PICTURE PX PY: the mean difference (0 to 1)
# between a region of the screenshot and one of a picture.
difference() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$E2E_TMP/shown.png"
  convert "$6" -crop "${4}x${5}+${7}+${8}" +repage -background black -alpha remove "$E2E_TMP/wanted.png"
  (compare -metric MAE "$E2E_TMP/shown.png" "$E2E_TMP/wanted.png" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p'
}
# brightness SHOT X Y W H: the region's mean grey level, 0 to 1.
brightness() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -format '%[fx:mean]' info:
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "" && a < b) }'; }
between() { awk -v a="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(a != "" && a > lo && a < hi) }'; }
not_broken() { ! grep -qF "Loading Loop Broke" "$log"; }

# The picture above the indicator and the text; the text's band left of the
# indicator.
how_to_play_shows() { below "$(difference "$1" 0 0 800 500 "$E2E_TMP/howtoplay.png" 0 0)" 0.01; }
# The band differs by about 0.26 at the text's full alpha.
text_band() { difference "$1" 450 565 250 25 "$E2E_TMP/howtoplay.png" 450 565; }
text_shows() { not_broken && ! below "$(text_band "$1")" 0.15; }
text_gone() { not_broken && below "$(text_band "$1")" 0.05; }
# Block cell (3, 4) and the middle of the block.
block_shows() { below "$(difference "$1" 192 256 64 64 "$E2E_TMP/block.png" 0 0)" 0.01; }
block_brightness() { brightness "$1" 140 200 300 240; }
# Under the pause shade of brightness 0.5 the block shows at about half.
block_dimmed() { between "$(block_brightness "$1")" "$(awk -v b="$bright" 'BEGIN { print b * 0.42 }')" \
  "$(awk -v b="$bright" 'BEGIN { print b * 0.58 }')"; }
block_bright() { between "$(block_brightness "$1")" "$(awk -v b="$bright" 'BEGIN { print b * 0.97 }')" \
  "$(awk -v b="$bright" 'BEGIN { print b * 1.03 }')"; }
black() { below "$(brightness "$1" 0 0 800 600)" 0.005; }
# The fade's black lasts a moment only: the statistics screen's frame
# follows it, its top-left corner at (166, 110).
statistics_shows() { below "$(difference "$1" 172 116 20 20 "$E2E_TMP/frame.png" 6 6)" 0.01; }
faded_out() { black "$1" || statistics_shows "$1"; }

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
log="$game/GameLog.txt"
shot="$E2E_TMP/shot.png"
e2e_walk_to_level "$id" "$log" || e2e_fail "the game did not reach the loading of its first level"
grep -qF "Loading Level 1" "$log" || e2e_fail "the log does not show \"Loading Level 1\""
e2e_wait_until 60 grep -qF "Launching Loading Thread" "$log" ||
  e2e_fail "the log does not show \"Launching Loading Thread\""

e2e_wait_screen "$id" "$shot" 60 how_to_play_shows ||
  e2e_fail "no how-to-play picture (difference $(difference "$shot" 0 0 800 500 "$E2E_TMP/howtoplay.png" 0 0))"
# Once loaded the text fades in and out again; the screen waits.
e2e_wait_screen "$id" "$shot" 60 text_shows || e2e_fail "no \"Press Any Key to continue\" at the bottom right"
e2e_wait_screen "$id" "$shot" 60 text_gone || e2e_fail "the text does not blink"
e2e_wait_screen "$id" "$shot" 60 text_shows || e2e_fail "the text does not come back"
e2e_pass_loading_screen "$log" 60 || e2e_fail "a held key does not end the loading screen"

e2e_wait_screen "$id" "$shot" 60 block_shows || e2e_fail "the level's block does not show"
bright=$(block_brightness "$shot")

# The level-skip cheat.  Its P pauses the game (and its release while
# paused is not typed); a second P resumes, and its release is.  P is held
# until the picture shows what it did; a press that follows a release the
# game has not polled yet is one long press to the game, so P comes again
# after a pause until it acts.  The letters show nothing: the word is typed
# again until the level starts to fade out.
press_until() { # KEY CHECK
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    e2e_hold_until "$1" 5 e2e_screen_shows "$id" "$shot" "$2" && return 0
    sleep 1
  done
  return 1
}
fading() { below "$(block_brightness "$1")" "$(awk -v b="$bright" 'BEGIN { print b * 0.8 }')"; }
for attempt in 1 2 3 4 5; do
  e2e_type_keys q x s k i
  sleep 1
  press_until p block_dimmed || e2e_fail "P does not halve the picture (brightness $(block_brightness "$shot") of $bright)"
  sleep 1
  press_until p block_bright ||
    e2e_fail "a second P does not restore the picture (brightness $(block_brightness "$shot") of $bright)"
  e2e_type_keys s t a g e
  e2e_wait_screen "$id" "$shot" 10 fading && break
done
e2e_wait_screen "$id" "$shot" 60 faded_out || e2e_fail "the level does not fade to black after QXSKIPSTAGE"
e2e_wait_until 60 grep -qF "CKVSprite:: Released KVSprite 'Eg_TileBlock'" "$log" ||
  e2e_fail "the level's sprites are not released"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
