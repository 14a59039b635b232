#!/usr/bin/env bash
# The ship's guns as the real game shows them on black (layers off), in a
# closed room of 12 x 9 cells, narrower and lower than the screen, so the
# camera stays at (-32, -24).  The ship starts at the left facing the right
# wall, the pointer (centred at the level's start) straight ahead of it.
# Left Control held fires the basic gun: bullets and their orange trail
# ahead of the ship, none behind it, and sparks where they meet the wall.
# After QXMAXLEVELS the gun fires its top-level fan, whose outer bullets
# leave 1 rad off the heading; after QXFIREPOWER and the key 2 the plasma
# turret's blue shots fly ahead.  Each shot pushes the ship back a little,
# so the checks look for it first.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
count="$CRESTWING_TEST_PROGRAMS/count_colour"

# The dimmed-colour count on a picture of known pixels first.
convert -size 20x10 xc:black -fill '#FFC040' -draw 'rectangle 0,0 1,1' -fill '#806020' -draw 'point 4,0' \
  -fill '#302008' -draw 'point 6,0' -fill '#FF0000' -draw 'point 8,0' -fill '#FFFFFF' -draw 'point 10,0' \
  "$E2E_TMP/known.png"
[ "$("$count" --scaled "$E2E_TMP/known.png" 0 0 20 10 FFC040 40)" = "5 1.2 0.4" ] ||
  e2e_fail "count_colour --scaled miscounts: $("$count" --scaled "$E2E_TMP/known.png" 0 0 20 10 FFC040 40)"

e2e_start_xvfb
e2e_make_home
game="$E2E_TMP/game"
# Inside the walls: world x 64-703, y 64-511, on the screen x 96-735,
# y 88-535.  The ship at world (268, 276) shows at (300, 300).
e2e_game_on_black "$game" "theme egyptian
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
object PlayerShip x=268 y=276 angle=1.5707963 dropKind=-1"

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
log="$game/GameLog.txt"
shot="$E2E_TMP/shot.png"
e2e_enter_level "$id" "$log" || e2e_fail "the game did not reach its first level"
grep -qF "Loading Level 1" "$log" || e2e_fail "the log does not show \"Loading Level 1\""

# The checks read SOURCE, a screenshot or window:ID for the window's pixels
# at once: the game is looked at as often as a busy machine allows.
win="window:$id"
# colour SOURCE X Y W H RRGGBB: how many pixels of the region show the
# colour, dimmed as additive drawing fades it.
colour() { "$count" --scaled "$1" "$2" "$3" "$4" "$5" "$6" 40 | cut -d' ' -f1; }
# The bullets' gold (their trail is about the same).
bullets() { colour "$1" "$2" "$3" "$4" "$5" FFC040; }
# ship SOURCE: "X Y" of the ship's blue body inside the walls.
ship() {
  local n x y
  read -r n x y <<< "$("$count" "$1" 96 88 640 448 3070E0 40)"
  [ "$n" -ge 100 ] && echo "${x%.*} ${y%.*}"
}
# The gold along the line of fire between the ship and the wall, and none
# in the 100 px behind the ship.
fired_ahead() {
  local x y
  read -r x y <<< "$(ship "$1")" || return 1
  [ "$(bullets "$1" $((x + 60)) $((y - 15)) $((700 - x)) 30)" -ge 20 ] &&
    [ "$(bullets "$1" $((x - 130)) $((y - 40)) 100 80)" = "0" ]
}
# Sparks at the wall: drawn additively over its sand they whiten it where
# the bullets strike, which neither a bullet nor its trail does.  The ship
# bobs and the bullets near the wall left it earlier, so the band is wide.
whitened_wall() {
  local x y
  read -r x y <<< "$(ship "$1")" || return 1
  "$count" --at-least "$1" 736 $((y - 50)) 40 100 E0E0C0 | cut -d' ' -f1
}
sparks() {
  local n
  n=$(whitened_wall "$1") && [ "$n" -ge 30 ]
}
# The fan's outer bullets above and below the heading line near the ship.
fan() {
  local x y
  read -r x y <<< "$(ship "$1")" || return 1
  [ "$(bullets "$1" "$x" $((y - 200)) 220 160)" -ge 10 ] && [ "$(bullets "$1" "$x" $((y + 40)) 220 160)" -ge 10 ]
}
# The plasma's blue along the line of fire.
plasma_ahead() {
  local x y
  read -r x y <<< "$(ship "$1")" || return 1
  [ "$(colour "$1" $((x + 80)) $((y - 15)) $((700 - x)) 30 60C0FF)" -ge 20 ]
}
# What the window shows now, for a failure's message.
seen() {
  local x y
  read -r x y <<< "$(ship "$win")" || { echo "no ship"; return; }
  echo "the ship at ($x, $y), gold ahead $(bullets "$win" $((x + 60)) $((y - 15)) $((700 - x)) 30)," \
    "behind $(bullets "$win" $((x - 130)) $((y - 40)) 100 80), above $(bullets "$win" "$x" $((y - 200)) 220 160)," \
    "below $(bullets "$win" "$x" $((y + 40)) 220 160); whitened wall $(whitened_wall "$win");" \
    "blue ahead $(colour "$win" $((x + 80)) $((y - 15)) $((700 - x)) 30 60C0FF)"
}

fire_until() { # SECONDS CHECK: left Control held until the window passes CHECK
  e2e_hold_until Control_L "$1" "$2" "$win"
}
# The ship's shield shows while it is invulnerable; the body shows at once.
e2e_wait_until 60 ship "$win" > /dev/null || e2e_fail "no ship on the screen"
! sparks "$win" || e2e_fail "the wall shows sparks before a shot: $(seen)"
fire_until 30 fired_ahead || e2e_fail "left Control held shows no bullets ahead of the ship only: $(seen)"
fire_until 30 sparks || e2e_fail "no sparks where the bullets meet the wall: $(seen)"

# The game reads the keyboard's state once a frame: a key is seen only if
# it is down at a frame's start, which a busy machine may delay by more
# than any fixed pause.  While the gun fires, each frame moves the bullets,
# so a key stays down, and then up, until the window has shown two new
# pictures.
picture() { "$count" --scaled "$win" 96 88 640 448 FFC040 40; }
frames() { # N: waits for N new pictures
  local n=$1 last now deadline=$((SECONDS + 60))
  last=$(picture)
  while [ "$n" -gt 0 ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the game shows no new frames: $(seen)"
    sleep 0.05
    now=$(picture)
    [ "$now" = "$last" ] || n=$((n - 1))
    last=$now
  done
}
# The cheat words' letters, typed while the fire key is held (its release
# would come between them as a key without a letter).  The ring of typed
# letters takes each key as it is let go, so each key is let go as the next
# goes down, and two pictures pass before the one after: the game sees
# every key down, and the releases one at a time in their order.  The P of
# FIREPOWER pauses the game and its release is not typed; a second P
# resumes, and its release is.  P is held until the walls show the pause
# shade or its end.
type_keys() {
  local key last=""
  for key in "$@"; do
    xdotool keydown --delay 0 "$key"
    [ -z "$last" ] || xdotool keyup --delay 0 "$last"
    frames 2
    last=$key
  done
  xdotool keyup --delay 0 "$last"
  frames 2
}
# The left wall's mean grey, 0 to 1, and the picture at full brightness.
wall_brightness() {
  convert "$1" -crop 56x400+36+100 +repage -colorspace Gray -format '%[fx:mean]' info:
}
e2e_screenshot "$id" "$shot"
bright=$(wall_brightness "$shot")
awk -v b="$bright" 'BEGIN { exit !(b > 0.05) }' || e2e_fail "the walls do not show (brightness $bright)"
dimmed() { awk -v a="$(wall_brightness "$1")" -v b="$bright" 'BEGIN { exit !(a < b * 0.6) }'; }
undimmed() { awk -v a="$(wall_brightness "$1")" -v b="$bright" 'BEGIN { exit !(a > b * 0.95) }'; }
press_until() { # KEY CHECK
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    e2e_hold_until "$1" 5 e2e_screen_shows "$id" "$shot" "$2" && return 0
    sleep 1
  done
  return 1
}

fanned=""
for attempt in 1 2 3; do
  xdotool keydown --delay 0 Control_L
  type_keys q x m a x l e v e l s
  xdotool keyup --delay 0 Control_L
  fire_until 10 fan && fanned=yes && break
done
[ -n "$fanned" ] || e2e_fail "after QXMAXLEVELS no bullets above and below the heading near the ship: $(seen)"

plasma=""
for attempt in 1 2 3; do
  xdotool keydown --delay 0 Control_L
  type_keys q x f i r e
  press_until p dimmed || e2e_fail "P does not pause the game"
  press_until p undimmed || e2e_fail "a second P does not resume the game"
  type_keys o w e r 2
  xdotool keyup --delay 0 Control_L
  fire_until 10 plasma_ahead && plasma=yes && break
done
[ -n "$plasma" ] || e2e_fail "after QXFIREPOWER and the key 2 no plasma shots ahead of the ship: $(seen)"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
