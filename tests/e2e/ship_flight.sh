#!/usr/bin/env bash
# The player's ship as the real game shows it on black (layers off), in a
# walled level of 12 x 9 cells: narrower and lower than the screen, so the
# camera stays at (-32, -24) and the ship moves on the screen.  The ship
# starts 80 px below the screen's centre, where the level's start puts the
# pointer: mouse steering could not move it.  Its shield ring shows around
# it from the start and is gone once the 10 s of invulnerability are over;
# left alone it hovers where it is; Up held moves it up the screen with its
# flame lit below it, and held on it stays under the top wall.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
demo="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$demo/2DArt.kvt" ] || e2e_fail "no demo data in $demo (the build's demo_data target writes it)"
count="$CRESTWING_TEST_PROGRAMS/count_colour"

e2e_start_xvfb
e2e_make_home
mkdir -p "$(e2e_settings_folder)"
"$CRESTWING_TOOLS/write_settings" "$(e2e_settings_folder)/GameSettings.dat" --windowed --layers-off ||
  e2e_fail "the settings writer failed"
game="$E2E_TMP/game"
mkdir -p "$game/Data/Levels"
for file in 2DArt.kvt CrestwingSFX.kap Ferrul.jpg; do ln -s "$demo/$file" "$game/Data/$file"; done
# Inside the walls: world x 64-703, y 64-511, on the screen x 96-735,
# y 88-535.  The ship at world (368, 356) shows at (400, 380).
cat > "$E2E_TMP/level.txt" << 'LEVEL'
theme egyptian
tile B Eg_TileBlock
map
BBBBBBBBBBBB
B..........B
B..........B
B..........B
B..........B
B..........B
B..........B
B..........B
BBBBBBBBBBBB
end
object PlayerShip x=368 y=356 angle=3.1415927 dropKind=-1
LEVEL
"$CRESTWING_TOOLS/make_level" "$E2E_TMP/level.txt" "$game/Data/Levels/Level0.KVL" --pack "$demo/2DArt.kvt" ||
  e2e_fail "the level writer refused the test level"

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 30) || e2e_fail "no game window"
log="$game/GameLog.txt"
e2e_enter_level "$id" "$log" || e2e_fail "the game did not reach its first level"
grep -qF "Loading Level 1" "$log" || e2e_fail "the log does not show \"Loading Level 1\""

# The shield shows only for the ship's 10 s of invulnerability, which a
# busy machine's screenshots can outlast: the checks of the ship's place
# read the window's pixels at once, several regions in one reading.
# Regions for count_colour: the ship's blue body inside the walls; the
# shield's pale blue on the ring left of the ship and above it (the
# invulnerability glow lies to its lower right); black left and right of
# the ship, where the ring was, however far the bob has carried it; the top
# wall.
body=(96 88 640 448 3070E0 40)
ring_left=(340 360 30 40 A0E0FF 60)
ring_top=(380 330 40 20 A0E0FF 60)
clear_left=(340 360 30 40 000000 3)
clear_right=(430 360 30 40 000000 3)
wall=(96 0 640 88 3070E0 40)
# ship SHOT: "COUNT X Y" of the ship's blue body, its centre about its
# reference point (for a screenshot taken for its flame).
ship() { "$count" "$1" "${body[@]}"; }
# The window now: the ship's "COUNT X Y" into n, x and y, and the count of
# each further region on a line of its own into counts.
counts=()
read_window() {
  local lines
  mapfile -t lines < <(e2e_window_read "$id" "${body[@]}" "$@")
  read -r n x y <<< "${lines[0]:-0 - -}"
  counts=()
  local line
  for line in "${lines[@]:1}"; do counts+=("${line%% *}"); done
  [ "${#lines[@]}" -gt 0 ]
}
ring() {
  read_window -- "${ring_left[@]}" -- "${ring_top[@]}" &&
    [ "${counts[0]:-0}" -ge 20 ] && [ "${counts[1]:-0}" -ge 10 ]
}
no_ring() {
  read_window -- "${clear_left[@]}" -- "${clear_right[@]}" &&
    [ "${counts[*]}" = "1200 1200" ]
}
# What a check that failed saw, for its message.
seen() { echo "ship $n px at ($x, $y), regions ${counts[*]:-unread}"; }
# flame SHOT X Y: the mean grey of the band 20-42 px below the ship's
# centre, where its flame burns.
flame() {
  convert "$1" -crop "24x22+$(($2 - 12))+$(($3 + 20))" +repage -colorspace Gray -format '%[fx:mean]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "" && a > b) }'; }

shot="$E2E_TMP/shot.png"
e2e_wait_until 60 ring || e2e_fail "no shield ring around the ship at (400, 380) ($(seen))"
e2e_screenshot "$id" "$E2E_TMP/shield.png" 2>/dev/null || true
[ "$n" -ge 100 ] || e2e_fail "no ship on the screen ($n pixels of its blue)"
awk -v x="$x" -v y="$y" 'BEGIN { exit !(x > 396 && x < 404 && y > 370 && y < 394) }' ||
  e2e_fail "the ship shows at ($x, $y), not about (400, 380)"
e2e_wait_until 60 no_ring || e2e_fail "the shield ring is still there ($(seen))"
e2e_screenshot "$id" "$E2E_TMP/unshielded.png" 2>/dev/null || true

# Left alone it hovers: over 2 s its body stays in one place but for the
# bob, which carries it down to 20 px below its start and back.
low=1000 high=0
for i in $(seq 1 8); do
  read_window || e2e_fail "the window could not be read"
  [ "$n" -ge 100 ] || e2e_fail "the ship is gone ($n pixels of its blue)"
  awk -v x="$x" -v y="$y" 'BEGIN { exit !(x > 398 && x < 402 && y > 374 && y < 408) }' ||
    e2e_fail "left alone the ship went to ($x, $y)"
  y=${y%.*}
  low=$((y < low ? y : low)) high=$((y > high ? y : high))
  sleep 0.25
done
[ $((high - low)) -le 21 ] || e2e_fail "the hovering ship moved between y $low and $high"
# The flame's grey is measured on a screenshot, about the ship's centre in
# that same picture; nothing times out while the ship hovers.
e2e_screenshot "$id" "$shot"
read -r n x y <<< "$(ship "$shot")"
[ "$n" -ge 100 ] || e2e_fail "the ship is gone ($n pixels of its blue)"
d=$(flame "$shot" "${x%.*}" "${y%.*}")
above "$d" 0.02 && e2e_fail "a flame burns below the ship before any thrust ($d)"

# Up held: the ship rises with its flame lit below it.
start_y=${y%.*}
xdotool keydown --delay 0 Up
rising() {
  read -r n x y <<< "$(ship "$1")"
  [ "$n" -ge 100 ] && [ "${y%.*}" -lt $((start_y - 10)) ] && above "$(flame "$1" "${x%.*}" "${y%.*}")" 0.1
}
e2e_wait_screen "$id" "$shot" 30 rising || {
  xdotool keyup --delay 0 Up
  e2e_fail "Up held does not move the ship up with its flame lit (ship at ($x, $y), flame $(flame "$shot" "${x%.*}" "${y%.*}"))"
}
cp "$shot" "$E2E_TMP/rising.png"
# Held on, it reaches the top wall (its underside at y 88) and stays under
# it: none of its blue inside the wall.
at_top() {
  read_window && [ "$n" -ge 100 ] && [ "${y%.*}" -lt 140 ]
}
e2e_wait_until 30 at_top || {
  xdotool keyup --delay 0 Up
  e2e_fail "the ship did not reach the top wall (at ($x, $y))"
}
for i in $(seq 1 6); do
  read_window -- "${wall[@]}" || { xdotool keyup --delay 0 Up; e2e_fail "the window could not be read"; }
  inside=${counts[0]:-unread}
  if [ "$n" -lt 100 ] || [ "$inside" != "0" ] || [ "${y%.*}" -lt 108 ]; then
    xdotool keyup --delay 0 Up
    e2e_fail "the ship went into the top wall (at ($x, $y), $n pixels of its blue, $inside of them inside)"
  fi
  sleep 0.25
done
e2e_screenshot "$id" "$E2E_TMP/top.png" 2>/dev/null || true
xdotool keyup --delay 0 Up

e2e_close_window "$id"
e2e_wait_exit 30; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
