#!/usr/bin/env bash
# An Egyptian scout as the real game shows it on black (layers off), in a
# closed room of 12 x 14 cells.  The ship hovers at the left facing right;
# the scout patrols a vertical route across the ship's line of fire about
# 300 px ahead, side-on and beyond its provoke radius, so it does not wake.
# The level loads the scout's pictures and no flier of the other worlds.
# Left alone,
# the scout moves along its route; one bullet that hits it (a tap of left
# Control as it crosses the line) turns it on the ship, and its blue plasma
# shots fly at it; firing on, the scout bursts into an explosion where it
# was and is gone.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
count="$CRESTWING_TEST_PROGRAMS/count_colour"

e2e_start_xvfb
e2e_make_home
game="$E2E_TMP/game"
# The view follows the ship but for the room's width, narrower than the
# screen (camera x -32): the ship at world (187, 480) shows at (219, 300).
# It hovers where a tunnel is two cells high (world y 448-575); the tunnel
# goes on one cell high and leads to a corridor one cell wide (world x
# 448-511, on the screen 480-543), where the scout patrols down x 480
# from y 280 to 720, 293 px ahead.  At the tunnel's mouth the scout has the
# ship within its search radius of 300 px but never in its view cone (a
# ship 286 px ahead or nearer would come into it, 72 degrees either side
# of the scout's heading, short of 300 px), and the corridor's walls keep
# it from drifting nearer.  Hit, it sees whom to chase (hit beyond 300 px
# it would find none: the margin takes the shot's push back and the
# scout's height) and comes down the tunnel, whose walls hold it in the
# line of fire.
e2e_game_on_black "$game" "theme egyptian
tile B Eg_TileBlock
map
BBBBBBBBBBBB
BBBBBBB.BBBB
BBBBBBB.BBBB
BBBBBBB.BBBB
BBBBBBB.BBBB
BBBBBBB.BBBB
BBBBBBB.BBBB
B.......BBBB
B...BBB.BBBB
BBBBBBB.BBBB
BBBBBBB.BBBB
BBBBBBB.BBBB
BBBBBBB.BBBB
BBBBBBBBBBBB
end
object PlayerShip x=187 y=480 angle=1.5707963 dropKind=-1
object EgyptianScanner x=480 y=400 angle=3.1415927 patrol=480,280;480,720"
route_x=512

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
log="$game/GameLog.txt"
e2e_enter_level "$id" "$log" || e2e_fail "the game did not reach its first level"
grep -qF "Loading Level 1" "$log" || e2e_fail "the log does not show \"Loading Level 1\""
grep -qF "Loading Texture from Pack: 'EG_Scanner'" "$log" || e2e_fail "the scout's pictures were not loaded"
if grep -E "Loading Texture from Pack: '(Sp_(Fighter|Scanner|Orbiter|MinesShip)|Un_(Fighter|Orbiter|Scanner))" "$log"; then
  e2e_fail "an Egyptian level loaded fliers of the other worlds"
fi

# The shield at its full 250 first (the armour cheat word, its letters no
# control's keys): on a busy machine the looks below are slow beside the
# game, and the scout's plasma must not wear the ship down before the held
# fire has killed it (the ship's own burst would be taken for the scout's).
# The word's message, white on the message line, is let fade before the
# scout is looked for.
message_pixels() { e2e_window_count "$id" --at-least 220 550 380 30 C8C8C8; }
message_before=$(message_pixels)
armoured() { [ "$(message_pixels)" -ge $((message_before + 100)) ]; }
message_gone() { [ "$(message_pixels)" -le $((message_before + 20)) ]; }
for attempt in 1 2 3 4 5; do
  e2e_type_keys q x a r m o u r
  e2e_wait_until 10 armoured && break
done
armoured || e2e_fail "the armour cheat word showed no message"
e2e_wait_until 60 message_gone || e2e_fail "the cheat's message did not fade"

# The checks read the window's pixels straight away: a screenshot takes
# long enough on a busy machine for the scout to cross the line of fire.
# They look at the open cells only, the sand-coloured walls left out: the
# tunnel and the corridor.  The view follows the ship up and down, so the
# tunnel's rows are found from the black of its two-row part, in the same
# reading of the window as the cells: two reads a moment
# apart may show the view tens of pixels higher or lower, walls then inside
# the cells.  The cells are placed where the last look found the rows, and
# taken again when this look finds them elsewhere.
window="window:$id"
tunnel_top=""
# The black is read down two columns, by the left wall and by the lower
# row's end: the ship, pushed back to the wall by its shots or come forward,
# hides one of them, and the one with more black shows the rows.
columns=(98 0 2 600 000000 8 -- 270 0 2 600 000000 8)
# tunnel_rows "COUNT X Y" "COUNT X Y": the tunnel's top from the columns' lines.
tunnel_rows() {
  local n x y m u v
  read -r n x y <<< "$1"
  read -r m u v <<< "$2"
  [ "$m" -gt "$n" ] && n=$m y=$v
  [ "$n" -ge 200 ] && echo $((${y%.*} - 64))
}
# seen [--scaled] X Y W H RRGGBB TOLERANCE [+ ...]: "COUNT X Y" of the
# colour over the open cells inside the box ("0 - -" for none), a line for
# each box, all in one reading of the window.
seen() {
  local queries=() query=() q i left top right bottom n x y try cells regions lines top_now
  local owner=() total sx sy line
  while [ "$#" -gt 0 ]; do
    if [ "$1" = + ]; then queries+=("${query[*]}"); query=(); else query+=("$1"); fi
    shift
  done
  queries+=("${query[*]}")
  for try in 1 2 3 4 5; do
    if [ -z "$tunnel_top" ]; then
      mapfile -t lines < <("$count" "$window" "${columns[@]}")
      tunnel_top=$(tunnel_rows "${lines[0]:-0}" "${lines[1]:-0}") || break
    fi
    # The boxes stand 4 px inside the rows: a view 3 px off still fits.
    cells=(96 $((tunnel_top + 4)) 192 120 288 $((tunnel_top + 4)) 192 56 480 0 64 600)
    regions=() owner=()
    for ((q = 0; q < ${#queries[@]}; q++)); do
      read -r -a query <<< "${queries[q]}"
      local scaled=()
      [ "${query[0]}" = --scaled ] && scaled=(--scaled) && query=("${query[@]:1}")
      local bx=${query[0]} by=${query[1]} bw=${query[2]} bh=${query[3]}
      for ((i = 0; i < ${#cells[@]}; i += 4)); do
        left=$((bx > cells[i] ? bx : cells[i]))
        top=$((by > cells[i + 1] ? by : cells[i + 1]))
        right=$((bx + bw < cells[i] + cells[i + 2] ? bx + bw : cells[i] + cells[i + 2]))
        bottom=$((by + bh < cells[i + 1] + cells[i + 3] ? by + bh : cells[i + 1] + cells[i + 3]))
        [ "$right" -gt "$left" ] && [ "$bottom" -gt "$top" ] || continue
        regions+=(-- "${scaled[@]}" "$left" "$top" $((right - left)) $((bottom - top)) "${query[4]}" "${query[5]}")
        owner+=("$q")
      done
    done
    mapfile -t lines < <("$count" "$window" "${columns[@]}" "${regions[@]}")
    [ "${#lines[@]}" = $((2 + ${#owner[@]})) ] || break
    top_now=$(tunnel_rows "${lines[0]}" "${lines[1]}") || break
    if [ $((top_now - tunnel_top)) -gt 3 ] || [ $((tunnel_top - top_now)) -gt 3 ]; then
      tunnel_top=$top_now
      continue
    fi
    tunnel_top=$top_now
    for ((q = 0; q < ${#queries[@]}; q++)); do
      total=0 sx=0 sy=0
      for ((i = 0; i < ${#owner[@]}; i++)); do
        [ "${owner[i]}" = "$q" ] || continue
        read -r n x y <<< "${lines[i + 2]}"
        [ "$n" -gt 0 ] || continue
        total=$((total + n))
        sx=$((sx + n * ${x%.*}))
        sy=$((sy + n * ${y%.*}))
      done
      if [ "$total" -gt 0 ]; then echo "$total $((sx / total)) $((sy / total))"; else echo "0 - -"; fi
    done
    return
  done
  # No tunnel to be seen, or a view that kept moving: nothing of any colour.
  tunnel_top=""
  for ((q = 0; q < ${#queries[@]}; q++)); do echo "0 - -"; done
}
# at: "X Y" of the scout's sand-coloured body, false when it does not show.
# Each channel within 30 of the sand's: the orange of the gun's trail and of
# the explosions, however dimmed or heaped, is at least 38 short of its blue
# or over its red, and a ship firing on fills the tunnel with it.
at() {
  local n x y
  read -r n x y <<< "$(seen 0 0 800 600 D8A848 30)"
  [ "$n" -ge 80 ] && echo "$x $y"
}
# in_corridor: "X Y" of the scout in its corridor, in one quick look.
in_corridor() {
  local n x y
  read -r n x y <<< "$("$count" "$window" 480 0 64 600 D8A848 30)"
  [ "$n" -ge 80 ] && echo "${x%.*} ${y%.*}"
}
# ship: "X Y" of the ship's blue body.
ship() {
  local n x y
  read -r n x y <<< "$("$count" "$window" 96 268 192 128 3070E0 40)"
  [ "$n" -ge 100 ] && echo "${x%.*} ${y%.*}"
}
now() { date +%s.%N; }
# fail_seeing MESSAGE: fails with a screenshot of what the window shows.
fail_seeing() {
  e2e_screenshot "$id" "$E2E_TMP/seen.png" 2> /dev/null || true
  e2e_fail "$1"
}

e2e_wait_until 60 ship > /dev/null || fail_seeing "no ship on the screen"
e2e_wait_until 60 at > /dev/null || fail_seeing "no scout on the screen"
xy=$(ship) || fail_seeing "the ship is gone"
read -r ship_x ship_y <<< "$xy"

# Unprovoked, it patrols: it shows at other points of its route, six times
# 20 px on from the last, never out of its corridor.  Each step waits for
# what it shows: how far it moves in a second depends on how fast a busy
# machine runs the game.
xy=$(at) || fail_seeing "the scout is gone"
read -r x0 y0 <<< "$xy"
moved_on() {
  local x y xy
  xy=$(at) || return 1
  read -r x y <<< "$xy"
  [ $((x - route_x)) -le 20 ] && [ $((route_x - x)) -le 20 ] || fail_seeing "the scout left its corridor unprovoked ($x, $y)"
  [ $((y - y0)) -ge 20 ] || [ $((y0 - y)) -ge 20 ] || return 1
  y0=$y
}
for moved in $(seq 0 5); do
  e2e_wait_until 60 moved_on || fail_seeing "the scout stood still on its route (at $x0, $y0 after $moved steps of 20 px)"
done
e2e_screenshot "$id" "$E2E_TMP/patrol.png"

# One bullet as it crosses the line of fire: while a bullet flies to the
# route the scout moves about 40 px (both in the game's time, however
# slowly a busy machine runs it), so a tap when it is 40 px before the
# line hits; it is 48 px tall.  It is tapped within 300 px of the ship.
# A miss shows as the scout passing the line on its route; each try waits
# for its bullet to be gone (one bullet at most in flight: two hits kill).
off_route() {
  local x y xy
  xy=$(at) || return 1
  read -r x y <<< "$xy"
  [ -n "$x" ] && [ $((route_x - x)) -gt 40 ]
}
# Each shot pushes the ship back: Up (thrust along its heading) brings it
# forward again to where it started, within 300 px of the route.  A short
# press of Up at a time, so that it does not overshoot however late a busy
# game sees the key go up; a press it missed is pressed again; the ship
# coasts to rest before the next look.
sx=- sy=-
ship_now() {
  local xy
  xy=$(ship) || return 1
  read -r sx sy <<< "$xy"
}
resting() {
  local was=$sx
  ship_now && [ $((sx - was)) -le 1 ] && [ $((was - sx)) -le 1 ]
}
forward() {
  local i
  for i in $(seq 1 40); do
    e2e_wait_until 60 ship_now || fail_seeing "the ship is gone"
    [ "$sx" -ge $((ship_x - 2)) ] && return 0
    e2e_hold Up
    e2e_wait_until 30 resting || true
  done
  fail_seeing "the ship does not come forward again (at $sx, $sy)"
}
hit=0
for try in $(seq 1 12); do
  forward
  tapped=0
  deadline=$((SECONDS + 120))
  while [ "$SECONDS" -lt "$deadline" ]; do
    # Come out unhit, it has seen the ship after all (a busy machine's
    # jerky frames can swing it): it comes at the ship all the same.
    if off_route; then
      tapped=2
      break
    fi
    # A look the scout's flames or the ship's bob spoils is taken again.
    xy=$(ship) || continue
    read -r sx line <<< "$xy"
    xy=$(in_corridor) || continue
    t1=$(now)
    read -r x1 y1 <<< "$xy"
    sleep 0.1
    xy=$(in_corridor) || continue
    t2=$(now)
    read -r x2 y2 <<< "$xy"
    [ $((x2 - sx)) -le 299 ] || continue
    # The wait until the scout is 40 px before the line, at the speed it
    # shows on this machine; none when it moves away or is nearer already.
    wait=$(awk -v a="$y1" -v b="$y2" -v l="$line" -v t="$t1" -v u="$t2" -v n="$(now)" \
      'BEGIN { v = (b - a) / (u - t); if (v * v < 100) exit 1; w = ((l - b) / v) - 40 / (v < 0 ? -v : v) - (n - u);
               if (w < 0 || w > 8) exit 1; printf "%.3f", w }') || continue
    sleep "$wait"
    e2e_hold Control_L
    tapped=1
    break
  done
  [ "$tapped" = 2 ] && hit=1 && break
  [ "$tapped" = 1 ] || fail_seeing "the scout never came to the line of fire"
  # Hit: it breaks away and comes at the ship within a few seconds.
  # Missed: it carries on along the route 80 px past the line (and the
  # bullet is long gone).
  direction=$((y2 > y1 ? 1 : -1))
  passed() {
    local x y xy
    xy=$(at) || return 1
    read -r x y <<< "$xy"
    [ $(((y - line) * direction)) -gt 80 ] && [ $((x - route_x)) -le 20 ] && [ $((route_x - x)) -le 20 ]
  }
  e2e_wait_until 120 eval 'off_route || passed' || fail_seeing "the scout neither left its route nor passed the line"
  if off_route; then
    hit=1
    break
  fi
  sleep 1.5
done
[ "$hit" = 1 ] || fail_seeing "no tap hit the scout as it crossed the line"
# No screenshot here nor once it attacks: one takes seconds on a busy
# machine, in which its plasma wears the ship's hull down.

# It comes at the ship, its plasma's blue between the two (its own flames
# burn behind it, the ship's shield around the ship).
last_x=0 last_y=0
attacking() {
  local x y xy sx sy left top right bottom
  xy=$(at) || return 1
  read -r x y <<< "$xy"
  last_x=$x last_y=$y
  xy=$(ship) || return 1
  read -r sx sy <<< "$xy"
  [ "$x" -lt $((route_x - 80)) ] || return 1
  left=$((sx + 45)) right=$((x - 45))
  top=$(((y < sy ? y : sy) - 40)) bottom=$(((y > sy ? y : sy) + 40))
  [ $((right - left)) -ge 30 ] || return 1
  [ "$(seen --scaled "$left" "$top" $((right - left)) $((bottom - top)) 60C0FF 40 | cut -d' ' -f1)" -ge 10 ]
}
e2e_wait_until 60 attacking ||
  fail_seeing "the scout did not come at the ship firing plasma (last at $last_x, $last_y)"

# Firing on: the explosions' orange where it was (more than twice what the
# scout's shading shows of it, even in the tunnel's one row); then none of
# its colour is left.
# A look is quick and in one reading, the box around where the last look
# saw it: on a busy machine the burst's brightest moment is short beside
# a look.
exploded() {
  local found=() n x y
  mapfile -t found < <(seen 0 0 800 600 D8A848 30 + --scaled $((last_x - 100)) $((last_y - 100)) 200 200 FFA030 24)
  read -r n x y <<< "${found[0]}"
  [ "$n" -ge 80 ] && last_x=$x last_y=$y
  [ "${found[1]%% *}" -ge 600 ]
}
e2e_hold_until Control_L 90 exploded || fail_seeing "no explosion where the scout was (last at $last_x, $last_y)"
e2e_screenshot "$id" "$E2E_TMP/explosion.png"
# Gone: none of its colour anywhere for 3 s on end, once the explosions
# (some start late) have faded.
gone_for=0
gone() {
  if at > /dev/null; then gone_for=0; else gone_for=$((gone_for + 1)); fi
  [ "$gone_for" -ge 6 ] || { sleep 0.4; return 1; }
}
e2e_wait_until 60 gone || fail_seeing "the scout's colour is still there after the explosion"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
