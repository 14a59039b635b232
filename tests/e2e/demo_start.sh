#!/usr/bin/env bash
# The real game on the demo data the build writes (build/game/Data), from a
# folder holding only that Data folder, as the run command starts it: past
# both logo splashes it reaches its main loop in the menu state, whose
# screen shows the menu's background picture from the pack, and closing the
# window ends it with status 0.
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

id=$(e2e_wait_window "Kestrova Studios: Crestwing" 30) || e2e_fail "no game window"
xdotool windowfocus --sync "$id"
log="$game/GameLog.txt"
sprite="KSVISpritePack:: Loading Texture from Pack: 'SBackTileable'"
# A held key cuts each splash short once its 2-second wait is over.
for i in $(seq 1 60); do
  grep -qF "$sprite" "$log" 2>/dev/null && break
  kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended during the start"
  e2e_hold space
  sleep 0.3
done
grep -qF "$sprite" "$log" || e2e_fail "the menu state did not load its picture"
sleep 1.5
kill -0 "$GAME_PID" || e2e_fail "the game ended on its own"

# The picture as the game decodes it, against the window: it is drawn with
# its top-left corner at (16, -84), black to its left.
"$CRESTWING_TOOLS/pack_inspect" "$data/2DArt.kvt" export SBackTileable 0 "$E2E_TMP/expected.png" > /dev/null ||
  e2e_fail "the pack inspector cannot export the picture"
e2e_screenshot "$id" "$E2E_TMP/window.png"
convert "$E2E_TMP/window.png" -crop 784x600+16+0 +repage "$E2E_TMP/shown.png"
convert "$E2E_TMP/expected.png" -crop 784x600+0+84 +repage -background black -alpha remove "$E2E_TMP/wanted.png"
# compare's status is 1 for pictures that differ at all.
difference=$( (compare -metric MAE "$E2E_TMP/shown.png" "$E2E_TMP/wanted.png" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p')
[ -n "$difference" ] || e2e_fail "the pictures could not be compared"
awk -v d="$difference" 'BEGIN { exit !(d < 0.008) }' || e2e_fail "the window does not show the picture (mean difference $difference)"
for point in "100 100" "400 300" "700 500" "200 550"; do
  read -r x y <<< "$point"
  read -r r1 g1 b1 <<< "$(e2e_pixel "$E2E_TMP/window.png" "$x" "$y")"
  read -r r2 g2 b2 <<< "$(e2e_pixel "$E2E_TMP/expected.png" $((x - 16)) $((y + 84)))"
  for pair in "$r1 $r2" "$g1 $g2" "$b1 $b2"; do
    read -r a b <<< "$pair"
    [ $(( a > b ? a - b : b - a )) -le 12 ] || e2e_fail "pixel ($x, $y) is $r1 $g1 $b1, the picture's $r2 $g2 $b2"
  done
done
[ "$(e2e_pixel "$E2E_TMP/window.png" 5 300)" = "0 0 0" ] || e2e_fail "the picture is not placed at x = 16"

e2e_close_window "$id"
e2e_wait_exit 30; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
grep -q "CKSVAudioStream\|KSVISpritePack:: Loading Texture from Pack: 'kesvlogo'" "$log" || e2e_fail "the start did not load the maker's logo"
echo "PASS"
