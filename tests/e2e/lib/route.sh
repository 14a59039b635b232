# Helpers of the end-to-end route through the whole demo game: the first
# level flown by the pointer, the steps' failures with what the window
# showed.  Sourced after tests/support/saves_e2e.sh (id and log set by the
# caller once the game runs).
count="$CRESTWING_TEST_PROGRAMS/count_colour"

# fail_seeing MESSAGE: fails keeping what the window shows as seen.png in
# the test's folder (E2E_KEEP keeps it) and the log's tail.
fail_seeing() {
  e2e_screenshot "$id" "$E2E_TMP/seen.png" 2> /dev/null || true
  [ -f "$log" ] && { echo "--- the log's tail" >&2; tail -n 40 "$log" >&2; }
  e2e_fail "$1"
}

# The first level, Level0: its hall's floor at world y 704 below the
# camera's lowest place (y 168), so while the ship flies the hall the
# screen's y is the world's less 168; its x is the world's less the
# camera's, which follows the ship at x 400 until the hall's last 400 px.
ship_x=320 ship_y=395
# find_ship: the ship's blue body near where it was last seen, in one read
# of the window (the hull and shield bars, the items and the HUD's icons
# are blue too).
find_ship() {
  local n x y left top
  left=$((ship_x - 90)) top=$((ship_y - 90))
  [ "$left" -ge 0 ] || left=0
  [ "$top" -ge 120 ] || top=120
  read -r n x y <<< "$("$count" "window:$id" "$left" "$top" 180 180 3070E0 30)"
  [ "$n" -ge 60 ] || return 1
  ship_x=${x%.*} ship_y=${y%.*}
}
# steer DIRECTION HEIGHT: the pointer 300 px ahead of the ship (1 right,
# -1 left) and above or below it by twice the way to the screen's HEIGHT,
# moved a pixel every call so the mouse steering stays on.  Near the
# window's edge, where no point is 245 px ahead, the pointer goes up or
# down instead: the ship climbs or sinks against the wall.
steer() {
  local direction=$1 height=$2 px py dy
  find_ship || return 1
  dy=$(((height - ship_y) * 2))
  [ "$dy" -le 200 ] || dy=200
  [ "$dy" -ge -200 ] || dy=-200
  px=$((ship_x + direction * 300))
  [ "$px" -le 796 ] || px=796
  [ "$px" -ge 3 ] || px=3
  if [ $(((px - ship_x) * direction)) -lt 150 ]; then
    if [ "$dy" -gt 10 ]; then dy=250; elif [ "$dy" -lt -10 ]; then dy=-250; fi
  fi
  py=$((ship_y + dy))
  [ "$py" -le 596 ] || py=596
  [ "$py" -ge 3 ] || py=3
  wiggle=$((1 - ${wiggle:-0}))
  xdotool mousemove --window "$id" $((px + wiggle)) "$py"
}

# The HUD's score, right-aligned at x 720: "0" lights about 22 of these
# pixels, three digits more than 40.
score_lit() { "$count" --at-least "window:$id" 630 5 92 32 E0E0E0 | cut -d' ' -f1; }
# An item's message on the bottom line, white over the floor.
bottom_message() { [ "$("$count" --at-least "window:$id" 260 545 350 55 F0F0F0 | cut -d' ' -f1)" -ge 60 ]; }
# " Level Completed! " on the centre line, from about x 300 to 505: lit at
# both ends, where the level's banner (x 345-465) does not reach.
completed() {
  local left right
  read -r left right <<< "$(e2e_window_count "$id" --at-least 280 200 60 45 D0D0D0 -- --at-least 470 200 60 45 D0D0D0 |
    paste -sd' ')"
  [ "${left:-0}" -ge 20 ] && [ "${right:-0}" -ge 20 ]
}

# fly_first_level: holding the fire key, along the hall just below the
# hatch's step (its rope reaches 83 px), across the scout's patrol and over
# the items; past the camera's last turn (ship at x > 430 on the screen)
# higher, so the towed hatch clears the vortex hole's rim; at the wall
# lower again, so the hatch hangs onto the hole.  Sets score_rose and
# message_seen as they show.
fly_first_level() {
  local phase=1 height=412 deadline=$((SECONDS + 600)) lost=0
  score_rose=0 message_seen=0
  xdotool keydown --delay 0 Control_L
  while ! completed; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      xdotool keyup --delay 0 Control_L
      fail_seeing "the hatch did not reach the hole (phase $phase, ship at $ship_x, $ship_y)"
    fi
    kill -0 "$GAME_PID" 2> /dev/null || e2e_fail "the game ended in the first level"
    if steer 1 "$height"; then lost=0; else lost=$((lost + 1)); fi
    [ "$lost" -lt 300 ] || { xdotool keyup --delay 0 Control_L; fail_seeing "the ship is gone from the screen"; }
    [ "$phase" = 1 ] && [ "$ship_x" -gt 430 ] && phase=2 height=365
    [ "$phase" = 2 ] && [ "$ship_x" -gt 660 ] && phase=3 height=420
    [ "$score_rose" = 1 ] || { [ "$(score_lit)" -gt 40 ] && score_rose=1 && e2e_screenshot "$id" "$E2E_TMP/score.png"; }
    [ "$message_seen" = 1 ] || { bottom_message && message_seen=1 && e2e_screenshot "$id" "$E2E_TMP/item.png"; }
  done
  xdotool keyup --delay 0 Control_L
  e2e_screenshot "$id" "$E2E_TMP/completed.png"
}

# hud_settled NAME: screenshots until the HUD's score (NAME-score.png) and
# selected weapon (NAME-weapon.png) read the same in two pictures a second
# apart: the panels have slid in.  The level's fliers may move meanwhile.
hud_settled() {
  local name=$1 i shot="$E2E_TMP/$1.png"
  for i in $(seq 1 60); do
    e2e_screenshot "$id" "$shot" || continue
    convert "$shot" -crop 92x32+630+5 +repage "$E2E_TMP/$name-score.png"
    convert "$shot" -crop 32x32+642+557 +repage "$E2E_TMP/$name-weapon.png"
    if [ "$i" -gt 1 ] && e2e_below "$(picture_difference "$E2E_TMP/$name-score.png" "$E2E_TMP/hud-score.png")" 0.002 &&
      e2e_below "$(picture_difference "$E2E_TMP/$name-weapon.png" "$E2E_TMP/hud-weapon.png")" 0.002; then
      return 0
    fi
    cp "$E2E_TMP/$name-score.png" "$E2E_TMP/hud-score.png"
    cp "$E2E_TMP/$name-weapon.png" "$E2E_TMP/hud-weapon.png"
    sleep 1
  done
  return 1
}
