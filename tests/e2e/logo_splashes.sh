#!/usr/bin/env bash
# The two logo splashes of the start-up as a player sees them: the
# publisher's picture, then the maker's logo, each on a white background in
# the middle of its timeline; a key held for a moment cuts each short, and
# the game goes on to its main menu.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/game"
"$CRESTWING_TOOLS/make_test_data" "$game"
e2e_start_game "$game"

id=$(e2e_wait_window "Kestrova Studios: Crestwing" 30) || e2e_fail "no game window"
# No window manager gives the window the focus here; a player's desktop does.
xdotool windowfocus --sync "$id"

is_white() { [ "$1" = "255 255 255" ]; }
# The logo of each splash is fully shown from 3.5 s to 5.5 s after its
# 2-second wait, on white from 1.5 s to 6 s.
sleep 6.2
e2e_screenshot "$id" "$E2E_TMP/publisher.png"
background=$(e2e_pixel "$E2E_TMP/publisher.png" 400 300)
picture=$(e2e_pixel "$E2E_TMP/publisher.png" 40 30)
is_white "$background" || e2e_fail "the publisher splash's background is $background, not white"
read -r r g b <<< "$picture"
[ "$b" -gt 120 ] && [ "$b" -lt 200 ] && [ "$g" -gt 100 ] || e2e_fail "the publisher's picture is not at the top left: $picture"

e2e_hold space
sleep 6.2
e2e_screenshot "$id" "$E2E_TMP/maker.png"
background=$(e2e_pixel "$E2E_TMP/maker.png" 100 100)
logo=$(e2e_pixel "$E2E_TMP/maker.png" 400 300)
is_white "$background" || e2e_fail "the maker splash's background is $background, not white"
read -r r g b <<< "$logo"
[ "$b" -gt 150 ] && [ "$r" -lt 140 ] || e2e_fail "the maker's logo is not in the middle: $logo"

e2e_hold space
sleep 1.5
e2e_screenshot "$id" "$E2E_TMP/menu.png"
menu=$(e2e_pixel "$E2E_TMP/menu.png" 400 300)
[ "$menu" = "0 0 0" ] || e2e_fail "after the splashes the screen is $menu, not the main menu's"
kill -0 "$GAME_PID" || e2e_fail "the game ended on its own"

e2e_close_window "$id"
e2e_wait_exit 30; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
log="$game/GameLog.txt"
grep -q "KSVISpritePack:: Loading Texture from Pack: 'kesvlogo'" "$log" || e2e_fail "the maker's logo was not loaded"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
