#!/usr/bin/env bash
# A scout placed with no hit points left, as the real game shows it on
# black (layers off): it dies at the level's first update, its burst of
# explosions glows where it was, and its debris falls onto the floor of its
# walled room, rests there and fades.  The level (20 x 10 cells, so the
# camera stays at (0, 0)) has no ship: a room from x 192 to 575 with its
# floor from y 576; the scout at (384, 300).
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
count="$CRESTWING_TEST_PROGRAMS/count_colour"

e2e_start_xvfb
e2e_make_home
game="$E2E_TMP/game"
e2e_game_on_black "$game" "theme egyptian
camera 0 0
tile B Eg_TileBlock
map
BBB......BBBBBBBBBBB
BBB......BBBBBBBBBBB
BBB......BBBBBBBBBBB
BBB......BBBBBBBBBBB
BBB......BBBBBBBBBBB
BBB......BBBBBBBBBBB
BBB......BBBBBBBBBBB
BBB......BBBBBBBBBBB
BBB......BBBBBBBBBBB
BBBBBBBBBBBBBBBBBBBB
end
object EgyptianScanner x=384 y=300 hp=0 dropKind=-1 patrol=384,300"

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
log="$game/GameLog.txt"
e2e_enter_level "$id" "$log" || e2e_fail "the game did not reach its first level"
grep -qF "Loading Level 1" "$log" || e2e_fail "the log does not show \"Loading Level 1\""

# The window's pixels read directly: the glow shows only a moment.
window="window:$id"
# glow: the explosions' gold, dimmed as additive drawing fades it, about
# the scout's place.
glow() { [ "$("$count" --scaled "$window" 284 200 200 200 FFB040 40 | cut -d' ' -f1)" -ge 500 ]; }
# grey REGION...: how many pixels of the region show the debris' grey.
grey() { "$count" "$window" "$@" 808080 64 | cut -d' ' -f1; }
# landed: debris lies on the floor: its grey in the 40 rows above it.
landed() { [ "$(grey 192 536 384 40)" -ge 30 ]; }
# faded: no debris left in the room, below the HUD's top panels.
faded() { [ "$(grey 192 140 384 436)" = "0" ]; }
fail_seeing() {
  e2e_screenshot "$id" "$E2E_TMP/seen.png" 2> /dev/null || true
  e2e_fail "$1"
}

e2e_wait_until 60 glow || fail_seeing "no explosion where the scout was placed"
# The scout itself is gone with its burst.
e2e_wait_until 30 eval '[ "$("$count" "$window" 192 0 384 576 D8A848 30 | cut -d" " -f1)" -lt 30 ]' ||
  fail_seeing "the scout still shows"
e2e_wait_until 60 landed || fail_seeing "no debris came to rest on the floor"
e2e_screenshot "$id" "$E2E_TMP/landed.png"
e2e_wait_until 60 faded || fail_seeing "the debris did not fade (grey $(grey 192 140 384 436))"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
