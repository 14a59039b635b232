#!/usr/bin/env bash
# The two logo splashes of the start-up on the demo data, as a player sees
# them: the publisher's picture, then the maker's logo on a white
# background, each in the middle of its timeline; a key held then ends
# each, and the game goes on to its main menu.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
data="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$data/Ferrul.jpg" ] || e2e_fail "no demo data in $data (the build's demo_data target writes it)"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/game"
mkdir -p "$game"
ln -s "$data" "$game/Data"
log="$game/GameLog.txt"

maker_line="KSVISpritePack:: Loading Texture from Pack: 'kesvlogo'"
menu_line="KSVISpritePack:: Loading Texture from Pack: 'SBackTileable'"
logged() { grep -qF -- "$1" "$log" 2>/dev/null; }

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
# No window manager gives the window the focus here; a player's desktop does.
xdotool windowfocus --sync "$id"

# Each logo is fully shown from 3.5 s to 5.5 s after its splash's 2-second
# wait, on white from 1.5 s to 6 s, by the clock however busy the machine
# is: the checks read the window's pixels at once, not through screenshots.
white=(1 1 FFFFFF)
# What a check that failed saw, for its message.
seen() { e2e_screenshot "$id" "$E2E_TMP/$1.png" && e2e_pixels "$E2E_TMP/$1.png" "${@:2}" | paste -sd,; }

# The emblem's red, (166, 33, 34) in the picture, and white beside it.
publisher_shown() {
  logged "$maker_line" &&
    e2e_fail "the publisher's splash ended before its picture was seen (at 330,200 and 40,40: $(seen publisher 330,200 40,40))"
  [ "$(e2e_window_count "$id" 330 200 1 1 A62122 60 -- 40 40 "${white[@]}" | paste -sd' ')" = "1 1" ]
}
e2e_wait_until 60 publisher_shown || e2e_fail "the publisher's picture was never shown ($(seen publisher 330,200 40,40))"
# Held until the maker's splash begins: let go within its 2-second wait, so
# that splash is not cut short at once too.
e2e_hold_until space 60 logged "$maker_line" || e2e_fail "the maker's splash did not begin"

# White where the publisher's emblem was, the logo in the middle: fully
# shown, 11520 of its pixels are dark (each channel at most 160).
maker_shown() {
  logged "$menu_line" &&
    e2e_fail "the maker's splash ended before its logo was seen ($(seen maker 330,200 100,100 700,500 300,260))"
  local counts
  mapfile -t counts < <(e2e_window_count "$id" 330 200 "${white[@]}" -- 100 100 "${white[@]}" -- 700 500 "${white[@]}" \
    -- 200 200 400 200 000000 160)
  [ "${counts[*]:0:3}" = "1 1 1" ] && [ "${counts[3]:-0}" -gt 5000 ]
}
e2e_wait_until 60 maker_shown || e2e_fail "the maker's logo was never shown on white ($(seen maker 330,200 100,100 700,500 300,260))"
e2e_hold_until space 60 logged "$menu_line" || e2e_fail "the main menu's state was not reached"

menu_shown() {
  local pixels
  pixels=$(e2e_pixels "$1" 100,100 400,300)
  ! grep -qx "255 255 255" <<< "$pixels"
}
e2e_wait_screen "$id" "$E2E_TMP/menu.png" 60 menu_shown || e2e_fail "after the splashes the screen is still white"
kill -0 "$GAME_PID" || e2e_fail "the game ended on its own"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
