#!/usr/bin/env bash
# The real game on the demo data the build writes (build/game/Data), from a
# folder holding only that Data folder, as the run command starts it: past
# both logo splashes it reaches its main menu, whose buttons show as the
# pack has them, and closing the window ends it with status 0.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
data="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$data/2DArt.kvt" ] || e2e_fail "no demo data in $data (the build's demo_data target writes it)"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/game"
mkdir -p "$game"
ln -s "$data" "$game/Data"
e2e_start_game "$game"

id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
xdotool windowfocus --sync "$id"
log="$game/GameLog.txt"
e2e_pass_splashes "$log"

# The main menu's buttons as the pack has them, at their places (the first
# one, selected, pulses), over the star gate and the turning background.
menu_shows() { e2e_main_menu_shows "$data/2DArt.kvt" "$1" 0; }
e2e_wait_screen "$id" "$E2E_TMP/menu.png" 60 menu_shows || e2e_fail "the main menu's buttons are not at their places"
kill -0 "$GAME_PID" || e2e_fail "the game ended on its own"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
grep -q "CKSVAudioStream\|KSVISpritePack:: Loading Texture from Pack: 'kesvlogo'" "$log" || e2e_fail "the start did not load the maker's logo"
echo "PASS"
