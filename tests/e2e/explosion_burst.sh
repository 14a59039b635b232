#!/usr/bin/env bash
# A nuke explosion and a piece of debris placed in a level file, as the
# real game shows them on black (layers off): the glow swells at its point
# through the level's fade-in and is gone once its 2.4 s are over; the piece
# falls straight down onto the floor, rests there and is gone after its
# 10 s.  The level (20 x 10 cells, so the camera stays at (0, 0)) has no
# ship: a room from x 192 to 575 with its floor from y 576.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
demo="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$demo/2DArt.kvt" ] || e2e_fail "no demo data in $demo (the build's demo_data target writes it)"
count="$CRESTWING_TEST_PROGRAMS/count_colour"

# The counting tool on a picture of known pixels first: a wrong count would
# let every check below pass or fail for nothing.
convert -size 20x10 xc:black -fill '#FF0000' -draw 'rectangle 2,3 5,4' "$E2E_TMP/known.png"
[ "$("$count" "$E2E_TMP/known.png" 0 0 20 10 FF0000)" = "8 3.5 3.5" ] || e2e_fail "count_colour miscounts red"
[ "$("$count" "$E2E_TMP/known.png" 0 0 4 10 F00000 20)" = "4 2.5 3.5" ] || e2e_fail "count_colour misreads a region"
[ "$("$count" "$E2E_TMP/known.png" 0 0 20 10 00FF00)" = "0 - -" ] || e2e_fail "count_colour counts what is not there"
[ "$("$count" --at-least "$E2E_TMP/known.png" 0 0 20 10 3C0000)" = "8 3.5 3.5" ] ||
  e2e_fail "count_colour miscounts red of at least 60"

e2e_start_xvfb
e2e_make_home
mkdir -p "$(e2e_settings_folder)"
"$CRESTWING_TOOLS/write_settings" "$(e2e_settings_folder)/GameSettings.dat" --windowed --layers-off ||
  e2e_fail "the settings writer failed"
game="$E2E_TMP/game"
mkdir -p "$game/Data/Levels"
for file in 2DArt.kvt CrestwingSFX.kap Ferrul.jpg; do ln -s "$demo/$file" "$game/Data/$file"; done
cat > "$E2E_TMP/level.txt" << 'LEVEL'
theme egyptian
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
object NukeExplosion x=300 y=350
object Debris x=480 y=450
LEVEL
"$CRESTWING_TOOLS/make_level" "$E2E_TMP/level.txt" "$game/Data/Levels/Level0.KVL" --pack "$demo/2DArt.kvt" ||
  e2e_fail "the level writer refused the test level"

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 30) || e2e_fail "no game window"
log="$game/GameLog.txt"
e2e_enter_level "$id" "$log" || e2e_fail "the game did not reach its first level"
grep -qF "Loading Level 1" "$log" || e2e_fail "the log does not show \"Loading Level 1\""

# The checks read the window's pixels straight away (a screenshot takes
# long enough on a busy machine to miss the glow's moment).
window="window:$id"
# glow: (300, 350) has red of at least 60.
glow() { [ "$("$count" --at-least "$window" 300 350 1 1 3C0000 | cut -d' ' -f1)" = "1" ]; }
# black X Y: the 9 x 9 square around (X, Y) is black.
black() { [ "$("$count" "$window" $(($1 - 4)) $(($2 - 4)) 9 9 000000 12 | cut -d' ' -f1)" = "81" ]; }
# resting: the piece's grey lies on the floor below its start, about
# x = 480, and covers most of the square around (480, 568).
resting() {
  local n cx cy
  read -r n cx cy <<< "$("$count" "$window" 420 530 120 46 808080 64)"
  [ "$n" -ge 30 ] || return 1
  awk -v x="$cx" -v y="$cy" 'BEGIN { exit !(x >= 474 && x <= 486 && y >= 556) }' || return 1
  [ "$("$count" "$window" 476 564 9 9 000000 12 | cut -d' ' -f1)" -le 20 ]
}
# wait_for SECONDS CHECK...: true as soon as the check holds.
wait_for() {
  local end=$(($(date +%s) + $1))
  shift
  while [ "$(date +%s)" -le "$end" ]; do
    "$@" && return 0
    kill -0 "$GAME_PID" 2> /dev/null || e2e_fail "the game ended"
    sleep 0.05
  done
  return 1
}
# fail_seeing MESSAGE: fails with a screenshot of what the window shows.
fail_seeing() {
  e2e_screenshot "$id" "$E2E_TMP/seen.png" 2> /dev/null || true
  e2e_fail "$1"
}

# The glow shows within its 2.4 s (a loading screen may wait for a key: one
# is tapped now and then meanwhile, which nothing in a level without a ship
# takes).
end=$(($(date +%s) + 60))
i=0
until glow; do
  [ "$(date +%s)" -le "$end" ] || fail_seeing "no glow at (300, 350)"
  kill -0 "$GAME_PID" 2> /dev/null || e2e_fail "the game ended before the glow showed"
  i=$((i + 1))
  [ $((i % 20)) -eq 0 ] && (e2e_hold space &)
  sleep 0.02
done
wait_for 60 black 300 350 || fail_seeing "the glow did not end"

# The window's pixels read directly are the screenshot's: the tiles count
# alike both ways once the picture is still (read before and after the
# screenshot alike).
for i in $(seq 1 100); do
  before=$("$count" --at-least "$window" 0 0 192 576 800000)
  e2e_screenshot "$id" "$E2E_TMP/tiles.png"
  after=$("$count" --at-least "$window" 0 0 192 576 800000)
  [ "$before" = "$after" ] && break
  sleep 0.1
done
shot=$("$count" --at-least "$E2E_TMP/tiles.png" 0 0 192 576 800000)
[ "$before" = "$after" ] || e2e_fail "the tiles never kept still: $before, then $after"
[ "$after" = "$shot" ] && [ "${after%% *}" -gt 1000 ] ||
  e2e_fail "the window read directly ($after) differs from its screenshot ($shot)"

wait_for 60 resting ||
  fail_seeing "the piece did not come to rest on the floor below its start (grey $("$count" "$window" 420 530 120 46 808080 64))"
wait_for 60 black 480 568 || fail_seeing "the piece did not go"

e2e_close_window "$id"
e2e_wait_exit 30; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
