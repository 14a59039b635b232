#!/usr/bin/env bash
# Where no message box can be shown (an X server with none of the core fonts
# SDL draws its box with: a bare one holds only "fixed" and "cursor") the
# fatal report of a start in an empty folder goes to standard error under
# the box's caption, and the game still ends through its fatal path: the
# report in the log, the settings kept, status 1.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
e2e_start_xvfb 1024x768 -fp built-ins
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/empty"
mkdir -p "$game"
# A desktop may also have a box program that needs no core fonts; the
# game's search path finds none.
mkdir -p "$E2E_TMP/no-programs"
PATH="$E2E_TMP/no-programs" e2e_start_game "$game"

e2e_wait_exit 60; status=$E2E_STATUS
if [ "$status" = "timeout" ] && [[ $(xwininfo -root -tree) == *'"Game Exception"'* ]]; then
  e2e_fail "a message box was shown"
fi
[ "$status" = "1" ] || e2e_fail "exit status $status, expected 1"

# The line is wherever the source raises it.
report="Game Exception
Exception Occured!
File: VexorApplicationManager
Line: (its line)
Description: 'File 2DArt.kvt Not Found!'"
shown=$(grep -A4 -x "Game Exception" "$E2E_TMP/game.err" | sed 's/^Line: [0-9][0-9]*$/Line: (its line)/')
[ "$shown" = "$report" ] || e2e_fail "standard error does not hold the report under the box's caption: $shown"
log="$game/GameLog.txt"
grep -q "^Description: 'File 2DArt.kvt Not Found!'$" "$log" || e2e_fail "the report is not in the log"
[ -s "$(e2e_settings_folder)/GameSettings.dat" ] || e2e_fail "no settings file"
echo "PASS"
