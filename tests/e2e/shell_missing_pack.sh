#!/usr/bin/env bash
# Started in an empty folder the game cannot find its sprite pack: it ends
# through the fatal path, reports in a message box and the log, keeps its
# settings, and exits with status 1.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/empty"
mkdir -p "$game"
e2e_start_game "$game"

box=$(e2e_wait_window "Game Exception" 60) || e2e_fail "no message box"
# A box just mapped may not heed a key yet, and some take their key only once
# focused by a click: Return, then a click and Return, again until the game
# ends.
deadline=$((SECONDS + 60))
E2E_STATUS=timeout
while [ "$E2E_STATUS" = "timeout" ] && [ "$SECONDS" -lt "$deadline" ]; do
  xdotool windowfocus "$box" key Return 2> /dev/null || true
  e2e_wait_exit 2
  [ "$E2E_STATUS" = "timeout" ] || break
  xdotool mousemove --window "$box" 10 10 click 1 key Return 2> /dev/null || true
  e2e_wait_exit 2
done
status=$E2E_STATUS
[ "$status" = "1" ] || e2e_fail "exit status $status, expected 1"

log="$game/GameLog.txt"
grep -q "^Exception Occured!$" "$log" || e2e_fail "no exception report in the log"
grep -q "^Description: 'File 2DArt.kvt Not Found!'$" "$log" || e2e_fail "the report does not name the sprite pack"
[ "$(grep -c -- '-Maximum VideoMemory Usage' "$log")" = "3" ] || e2e_fail "the shutdown line is not there three times"
[ -d "$(e2e_settings_folder)" ] || e2e_fail "no settings folder"
[ -s "$(e2e_settings_folder)/GameSettings.dat" ] || e2e_fail "no settings file"
echo "PASS"
