#!/usr/bin/env bash
# The HUD and the pick-up items as the real game shows them on black (layers
# off), in a level of 12 x 9 empty cells: narrower and lower than the
# screen, so the camera stays put and the ship at world (368, 356) shows at
# (400, 380), 80 px straight below the screen's centre where the level's
# start puts the pointer: left alone, the mouse cannot steer it.
#   - The panels slide in and stand still: the main panel (drawn from x -2)
#     as the pack has "HUDMain" outside its bars and texts, the hull bar
#     126 px wide from x 42.
#   - " LEVEL 1 " shows at the centre and is gone 3 s later.
#   - The pointer moved above the ship steers it up: the one-life item
#     lying there drifts in once the ship is near, " One Life Up " shows on
#     the bottom line and the lives number changes.
#   - The pointer to the right: the plasma item there is taken and the
#     weapons panel's icon turns from "HUDGun" to "HUDPlasma".
#   - A shield item out of reach is gone after its 16 s.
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
# World (x, y) shows at (x + 32, y + 24).  The one-life item at (400, 160)
# on the screen, 220 px above the ship; the plasma at (640, 300), 240 px
# right of the ship's way up, both permanent however long the steps take;
# the shield item at (130, 470), out of reach.
cat > "$E2E_TMP/level.txt" << 'LEVEL'
theme egyptian
tile B Eg_TileBlock
map
............
............
............
............
............
............
............
............
............
end
object PlayerShip x=368 y=356 angle=3.1415927 dropKind=-1
object Item x=368 y=136 kind=21 amount=1 permanent=1
object Item x=608 y=276 kind=1 permanent=1
object Item x=98 y=446 kind=19 amount=50
LEVEL
"$CRESTWING_TOOLS/make_level" "$E2E_TMP/level.txt" "$game/Data/Levels/Level0.KVL" --pack "$demo/2DArt.kvt" ||
  e2e_fail "the level writer refused the test level"
for sprite in HUDMain HUDWeapons HUDGun HUDPlasma; do
  e2e_export "$demo/2DArt.kvt" "$sprite" "$E2E_TMP/$sprite.png" || e2e_fail "the pack inspector cannot export $sprite"
done

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 30) || e2e_fail "no game window"
log="$game/GameLog.txt"
e2e_enter_level "$id" "$log" || e2e_fail "the game did not reach its first level"
# d SHOT X Y W H PICTURE PX PY: the region's mean difference from the
# picture's; alike below 0.01 (the same pixels give about 0.0001).
d() { e2e_region_difference "$@"; }
alike() { e2e_below "$(d "$@")" 0.01; }
main=$E2E_TMP/HUDMain.png
# main_panel SHOT: drawn from x -2 (so the picture's x is the screen's + 2),
# as the pack has it but for the hull bar (42-167, 97-110), the shield bar
# and the lives number right of the bars (none drawn: a new ship has no
# shield, and it is compared below).
main_panel() {
  alike "$1" 0 0 254 60 "$main" 2 0 && alike "$1" 0 112 254 81 "$main" 2 112 &&
    alike "$1" 0 60 42 52 "$main" 2 60 && alike "$1" 168 60 40 52 "$main" 170 60
}
# The icon drawn at (642, 557) over the weapons panel, which stands at
# (620, 479) in the picture's terms: the icon over that part of the panel.
for icon in HUDGun HUDPlasma; do
  convert \( "$E2E_TMP/HUDWeapons.png" -crop 32x32+22+78 +repage -background black -alpha remove \) \
    "$E2E_TMP/$icon.png" -composite "$E2E_TMP/$icon-wanted.png"
done
# icon SHOT NAME: the weapons panel shows NAME's icon, nearer to it than to
# the other one.
icon() {
  local gun plasma
  gun=$(d "$1" 642 557 32 32 "$E2E_TMP/HUDGun-wanted.png" 0 0)
  plasma=$(d "$1" 642 557 32 32 "$E2E_TMP/HUDPlasma-wanted.png" 0 0)
  if [ "$2" = HUDGun ]; then e2e_below "$gun" 0.01 && e2e_below "$gun" "$plasma"
  else e2e_below "$plasma" 0.01 && e2e_below "$plasma" "$gun"; fi
}
panels_in() { main_panel "$1" && icon "$1" HUDGun; }
# text SOURCE X Y W H: "COUNT CX CY" of the light pixels of a text there.
text() { "$count" --at-least "$1" "$2" "$3" "$4" "$5" 808080; }
centred_text() {
  read -r n cx cy <<< "$(text "$@")"
  [ "$n" -ge 200 ] && awk -v x="$cx" 'BEGIN { exit !(x > 388 && x < 412) }'
}
no_text() { [ "$(text "$@" | cut -d' ' -f1)" = "0" ]; }
banner() { centred_text "window:$id" 200 200 400 50; }
# The shield item at (130, 470): any of its pixels or its star's.
shield_item() { [ "$("$count" "$1" 100 440 60 60 000000 12 | cut -d' ' -f1)" -lt 3500 ]; }

echo "in the level"
e2e_wait_until 60 banner || e2e_fail "no \" LEVEL 1 \" centred at (400, 210) ($(text "window:$id" 200 200 400 50))"
e2e_wait_until 30 no_text "window:$id" 200 200 400 50 || e2e_fail "\" LEVEL 1 \" is still shown"

echo "the banner came and went"
shot=$E2E_TMP/shot.png
e2e_wait_screen "$id" "$shot" 60 panels_in ||
  e2e_fail "the panels do not stand as the pack has them (main panel $(d "$shot" 0 0 254 60 "$main" 2 0), icon $(d "$shot" 642 557 32 32 "$E2E_TMP/HUDGun-wanted.png" 0 0))"
sleep 0.5
e2e_screen_shows "$id" "$shot" panels_in || e2e_fail "the panels moved on"
cp "$shot" "$E2E_TMP/panels.png"
alike "$shot" 42 97 126 14 "$main" 3 196 || e2e_fail "no hull bar from x 42 ($(d "$shot" 42 97 126 14 "$main" 3 196))"
alike "$shot" 168 97 4 14 "$main" 170 97 || e2e_fail "the hull bar runs on past x 167"
shield_item "$shot" || e2e_fail "no shield item at (130, 470)"
convert "$shot" -crop 40x36+210+72 +repage "$E2E_TMP/lives-before.png"

# steer_to X Y CHECK...: the pointer kept moving about (X, Y), so the mouse
# stays active and the ship flies there, until a screenshot passes CHECK;
# false after 120 s.
steer_to() {
  local x=$1 y=$2 i=0 end=$((SECONDS + 120))
  shift 2
  while [ "$SECONDS" -lt "$end" ]; do
    i=$((i + 1))
    xdotool mousemove --window "$id" $((x + i % 2)) "$y"
    e2e_screen_shows "$id" "$shot" "$@" && return 0
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
lives_changed() {
  convert "$1" -crop 40x36+210+72 +repage "$E2E_TMP/lives-now.png"
  local mae
  mae=$( (compare -metric MAE "$E2E_TMP/lives-now.png" "$E2E_TMP/lives-before.png" null: 2>&1 || true) |
    sed -n 's/.*(\(.*\)).*/\1/p')
  ! e2e_below "$mae" 0.01
}
life_taken() { centred_text "$1" 150 545 500 50 && lives_changed "$1"; }
echo "the panels stand"
steer_to 400 150 life_taken ||
  e2e_fail "no \" One Life Up \" on the bottom line with the lives changed ($(text "$shot" 150 545 500 50))"
cp "$shot" "$E2E_TMP/life.png"
echo "a life taken"
plasma() { icon "$1" HUDPlasma; }
steer_to 700 280 plasma ||
  e2e_fail "the weapons panel does not show \"HUDPlasma\" ($(d "$shot" 642 557 32 32 "$E2E_TMP/HUDPlasma-wanted.png" 0 0))"
cp "$shot" "$E2E_TMP/plasma.png"

echo "the plasma cannon taken"
# Gone: on several screenshots over more than one blink of its last
# seconds; and not taken, for no shield bar shows.
gone() {
  local i
  for i in 1 2 3 4 5; do
    e2e_screenshot "$id" "$1"
    shield_item "$1" && return 1
    sleep 0.3
  done
}
e2e_wait_until 90 gone "$shot" || e2e_fail "the shield item out of reach is still there"
alike "$shot" 34 62 128 14 "$main" 36 62 || e2e_fail "a shield bar shows: the item out of reach was taken"

e2e_close_window "$id"
e2e_wait_exit 30; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
echo "PASS"
