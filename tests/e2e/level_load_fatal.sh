#!/usr/bin/env bash
# A first level whose file the loading thread cannot read (its version
# number and then nothing): the game ends through the fatal path from the
# loading screen, reports in a message box and the log, and exits with
# status 1.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
demo="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$demo/2DArt.kvt" ] || e2e_fail "no demo data in $demo (the build's demo_data target writes it)"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/game"
mkdir -p "$game/Data/Levels"
for file in 2DArt.kvt CrestwingSFX.kap Ferrul.jpg; do ln -s "$demo/$file" "$game/Data/$file"; done
printf '\005\000\000\000' > "$game/Data/Levels/Level0.KVL"

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
log="$game/GameLog.txt"
e2e_walk_to_level "$id" "$log" || e2e_fail "the game did not reach the loading of its first level"

box=$(e2e_wait_window "Game Exception" 60) || e2e_fail "no message box"
e2e_answer_message_box "$box" 60
status=$E2E_STATUS
[ "$status" = "1" ] || e2e_fail "exit status $status, expected 1"
grep -qF "Launching Loading Thread" "$log" || e2e_fail "the loading thread was not started"
grep -qzF $'Exception Occured!\nFile: GameManager\nLine: 58\nDescription: \'Game was unable to load level!\'' "$log" ||
  e2e_fail "the report does not name the level's reading"
echo "PASS"
