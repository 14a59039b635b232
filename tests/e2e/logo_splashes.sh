#!/usr/bin/env bash
# The two logo splashes of the start-up on the demo data, as a player sees
# them: the publisher's picture, then the maker's logo on a white
# background, each in the middle of its timeline; a key held for a moment
# cuts each short, and the game goes on to its main menu.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
data="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$data/Ferrul.jpg" ] || e2e_fail "no demo data in $data (the build's demo_data target writes it)"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/game"
mkdir -p "$game"
ln -s "$data" "$game/Data"
e2e_start_game "$game"

id=$(e2e_wait_window "Kestrova Studios: Crestwing" 30) || e2e_fail "no game window"
# No window manager gives the window the focus here; a player's desktop does.
xdotool windowfocus --sync "$id"

is_white() { [ "$1" = "255 255 255" ]; }
# The mean brightness of a part of a screenshot, 0 to 1.
mean() { convert "$1" -crop "$2" -colorspace Gray -format '%[fx:mean]' info:; }

# Each logo is fully shown from 3.5 s to 5.5 s after its splash's 2-second
# wait, on white from 1.5 s to 6 s.
sleep 6.2
e2e_screenshot "$id" "$E2E_TMP/publisher.png"
read -r r g b <<< "$(e2e_pixel "$E2E_TMP/publisher.png" 330 200)"
[ "$r" -gt $((g + 60)) ] || e2e_fail "the publisher's emblem is not shown: $r $g $b"
is_white "$(e2e_pixel "$E2E_TMP/publisher.png" 40 40)" || e2e_fail "the publisher's picture has no white around it"

e2e_hold space
sleep 6.2
e2e_screenshot "$id" "$E2E_TMP/maker.png"
is_white "$(e2e_pixel "$E2E_TMP/maker.png" 100 100)" || e2e_fail "the maker splash's background is not white"
is_white "$(e2e_pixel "$E2E_TMP/maker.png" 700 500)" || e2e_fail "the maker splash's background is not white"
logo=$(mean "$E2E_TMP/maker.png" 400x200+200+200)
awk -v m="$logo" 'BEGIN { exit !(m < 0.95) }' || e2e_fail "the maker's logo is not in the middle (brightness $logo)"

e2e_hold space
sleep 1.5
e2e_screenshot "$id" "$E2E_TMP/menu.png"
is_white "$(e2e_pixel "$E2E_TMP/menu.png" 100 100)" && e2e_fail "after the splashes the screen is still white"
kill -0 "$GAME_PID" || e2e_fail "the game ended on its own"

e2e_close_window "$id"
e2e_wait_exit 30; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
log="$game/GameLog.txt"
grep -q "KSVISpritePack:: Loading Texture from Pack: 'kesvlogo'" "$log" || e2e_fail "the maker's logo was not loaded"
grep -q "KSVISpritePack:: Loading Texture from Pack: 'SBackTileable'" "$log" || e2e_fail "the main menu's state was not reached"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
