#!/usr/bin/env bash
# A level file drawn by the real game at its camera: the first level of a
# Data folder holding the demo pack, library and logo and a test level made
# by the level writer (20 x 14 cells, no objects, so the camera stays at the
# file's (70, 100)).  Main-layer cells land at (64c - 70, 64r - 100) as the
# pack inspector exports their sprites, far cells at (64c - 32, 64r - 35)
# (the parallax of a 16 x 11 far layer), the background picture shows where
# both layers are empty, the torch cell animates, and the pointer waits at
# the window's centre.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
demo="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$demo/2DArt.kvt" ] || e2e_fail "no demo data in $demo (the build's demo_data target writes it)"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/game"
mkdir -p "$game/Data/Levels"
for file in 2DArt.kvt CrestwingSFX.kap Ferrul.jpg; do ln -s "$demo/$file" "$game/Data/$file"; done

# Blocks along the border and at (6, 3), (8, 3), (4, 6); the torch at
# (9, 4); the far layer's blocks in stripes, empty where the checks look
# through it.  The cells looked at lie clear of the HUD's panels and texts.
cat > "$E2E_TMP/level.txt" << 'EOF'
theme egyptian
picture Eg_Background
camera 70 100
tile B Eg_TileBlock
tile L Eg_TileLight
tile f Eg_FarBlock mask=none
map
BBBBBBBBBBBBBBBBBBBB
B..................B
B..................B
B.....B.B..........B
B........L.........B
B..................B
B...B..............B
B..................B
B..................B
B..................B
B..................B
B..................B
B..................B
BBBBBBBBBBBBBBBBBBBB
end
far
ffffffffffffffff
f..............f
f.ff.ff.ff.ff..f
f..............f
f.ff.ff.ff.ff..f
f..............f
f.....f........f
f..............f
f..............f
f..............f
ffffffffffffffff
end
EOF
"$CRESTWING_TOOLS/make_level" "$E2E_TMP/level.txt" "$game/Data/Levels/Level0.KVL" --pack "$demo/2DArt.kvt" ||
  e2e_fail "the level writer refused the test level"

export_frame() { # sprite frame file
  "$CRESTWING_TOOLS/pack_inspect" "$demo/2DArt.kvt" export "$1" "$2" "$3" > /dev/null ||
    e2e_fail "the pack inspector cannot export $1 frame $2"
}
export_frame Eg_TileBlock 0 "$E2E_TMP/block.png"
export_frame Eg_FarBlock 0 "$E2E_TMP/far.png"
export_frame Eg_Background 0 "$E2E_TMP/background.png"
for frame in 0 1 2 3; do export_frame Eg_TileLight "$frame" "$E2E_TMP/light$frame.png"; done

# mae SHOT X Y EXPECTED: the mean difference between the 64 x 64 cell of
# the screenshot at (X, Y) and a tile's picture, 0 (same) to 1.
mae() {
  convert "$1" -crop "64x64+$2+$3" +repage "$E2E_TMP/cell.png"
  (compare -metric MAE "$E2E_TMP/cell.png" "$4" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p'
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "" && a < b) }'; }
block_shows() { below "$(mae "$1" $((64 * 6 - 70)) $((64 * 3 - 100)) "$E2E_TMP/block.png")" 0.01; }

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
log="$game/GameLog.txt"
e2e_enter_level "$id" "$log" || e2e_fail "the game did not reach its first level"
grep -qF "Loading Level 1" "$log" || e2e_fail "the log does not show \"Loading Level 1\""
# A key held until the level shows: a loading screen may wait for one.
shot="$E2E_TMP/level.png"
until=$(($(date +%s) + 90))
while [ "$(date +%s)" -lt "$until" ]; do
  e2e_screenshot "$id" "$shot" 2> /dev/null && block_shows "$shot" && break
  kill -0 "$GAME_PID" 2> /dev/null || e2e_fail "the game ended before the level showed"
  e2e_hold space
done
block_shows "$shot" || e2e_fail "block cell (6, 3) is not at (314, 92) (difference $(mae "$shot" 314 92 "$E2E_TMP/block.png"))"
# The fade-in is over once a cell matches: every block is in its cell.
for cell in "8 3" "4 6"; do
  read -r c r <<< "$cell"
  d=$(mae "$shot" $((64 * c - 70)) $((64 * r - 100)) "$E2E_TMP/block.png")
  below "$d" 0.01 || e2e_fail "block cell ($c, $r) is not at ($((64 * c - 70)), $((64 * r - 100))) (difference $d)"
done
d=$(mae "$shot" $((64 * 6 - 32)) $((64 * 6 - 35)) "$E2E_TMP/far.png")
below "$d" 0.01 || e2e_fail "far cell (6, 6) is not at ($((64 * 6 - 32)), $((64 * 6 - 35))) (difference $d)"
# Main cell (9, 8) and far cell (9, 7) are empty around (560, 420).
read -r r1 g1 b1 <<< "$(e2e_pixel "$shot" 560 420)"
read -r r2 g2 b2 <<< "$(e2e_pixel "$E2E_TMP/background.png" 560 420)"
for pair in "$r1 $r2" "$g1 $g2" "$b1 $b2"; do
  read -r a b <<< "$pair"
  [ $((a > b ? a - b : b - a)) -le 6 ] || e2e_fail "(560, 420) is $r1 $g1 $b1, the background's $r2 $g2 $b2"
done

# The level's start put the pointer at the centre of the picture.
eval "$(xdotool getmouselocation --shell)"
left=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
top=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
[ "$((X - left)) $((Y - top))" = "400 300" ] || e2e_fail "the pointer is at ($((X - left)), $((Y - top))) in the window, not (400, 300)"

# The torch's cell at (9, 4) through its frames: two of the four within
# 2 s.  The pictures are taken first and compared afterwards, at least six
# of them however slow the machine is.
end=$(($(date +%s%N) + 2000000000))
taken=0
while [ "$(date +%s%N)" -lt "$end" ] || [ "$taken" -lt 6 ]; do
  e2e_screenshot "$id" "$E2E_TMP/torch$taken.png" 2> /dev/null && taken=$((taken + 1))
done
seen=""
for ((i = 0; i < taken; i++)); do
  for frame in 0 1 2 3; do
    d=$(mae "$E2E_TMP/torch$i.png" $((64 * 9 - 70)) $((64 * 4 - 100)) "$E2E_TMP/light$frame.png")
    below "$d" 0.01 && [[ "$seen" != *"$frame"* ]] && seen="$seen$frame"
  done
done
[ "${#seen}" -ge 2 ] || e2e_fail "the torch cell showed frames '$seen' in $taken pictures over 2 s, not two of its four"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
