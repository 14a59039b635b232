#!/usr/bin/env bash
# The first start on a fresh machine: no settings file, so the game takes
# its recommendation and goes full screen; on a 1280 x 720 screen its
# picture is 960 x 720 between 160-pixel black bars.  It writes the
# settings it chose when it ends.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
e2e_start_xvfb 1280x720
e2e_make_home
game="$E2E_TMP/game"
"$CRESTWING_TOOLS/make_test_data" "$game"
e2e_start_game "$game"

id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
# Each splash is on white from 1.5 s to 6 s after its 2-second wait: the
# picture's white between the bars, black bars to their edges.  Sets $seen
# to the pixels of the last screenshot.
points=(0,360 159,360 1120,360 1279,360 161,700 640,700 1118,700)
wanted=("0 0 0" "0 0 0" "0 0 0" "0 0 0" "255 255 255" "255 255 255" "255 255 255")
letterboxed() {
  local pixels i ok=1
  mapfile -t pixels < <(e2e_pixels "$1" "${points[@]}")
  seen=""
  for i in "${!points[@]}"; do
    seen+="(${points[$i]}): ${pixels[$i]:-}; "
    [ "${pixels[$i]:-}" = "${wanted[$i]}" ] || ok=0
  done
  [ "$ok" = 1 ]
}
e2e_wait_screen root "$E2E_TMP/screen.png" 60 letterboxed ||
  e2e_fail "the picture is not 960 x 720 between black bars: $seen"

e2e_close_window "$id"
# The splashes run their course before the main loop takes the close.
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
settings="$(e2e_settings_folder)/GameSettings.dat"
[ "$(stat -c %s "$settings")" = "871" ] || e2e_fail "the settings file is not 871 bytes"
# Byte 68 is the full-screen switch.
[ "$(od -An -tu1 -j68 -N1 "$settings" | tr -d ' ')" = "1" ] || e2e_fail "full screen was not stored"
echo "PASS"
