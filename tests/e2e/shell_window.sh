#!/usr/bin/env bash
# The real game on the test data: it opens its window with an 800 x 600
# client area, logs its banner in order, runs its loop, and closing the
# window ends it with status 0.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/game"
"$CRESTWING_TOOLS/make_test_data" "$game"
e2e_start_game "$game"

id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
geometry=$(xwininfo -id "$id")
grep -q "Width: 800" <<< "$geometry" || e2e_fail "client width is not 800: $geometry"
grep -q "Height: 600" <<< "$geometry" || e2e_fail "client height is not 600: $geometry"
log="$game/GameLog.txt"
# The last line of the start-up, written before the splashes begin.
e2e_wait_until 60 grep -q "^- Usable AGP Video Memory" "$log" || e2e_fail "the start-up did not end"
kill -0 "$GAME_PID" || e2e_fail "the game ended on its own"

e2e_close_window "$id"
# The splashes run their course before the main loop takes the close.
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"

expected=$'Crestwing Started!\n==================\nKestrova Studios: Crestwing\nv1.5\n\n'
cmp -s -n ${#expected} <(printf '%s' "$expected") "$log" || e2e_fail "the log does not start with the banner"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
grep -q "^Saving Settings File!" "$log" || e2e_fail "the settings were not saved at the end"
echo "PASS"
