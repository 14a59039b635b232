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

is_white() { [ "$1" = "255 255 255" ]; }
# The mean brightness of a part of a screenshot, 0 to 1.
mean() { convert "$1" -crop "$2" -colorspace Gray -format '%[fx:mean]' info:; }

# Each logo is fully shown from 3.5 s to 5.5 s after its splash's 2-second
# wait, on white from 1.5 s to 6 s.
publisher_shown() {
  local pixels r g b
  logged "$maker_line" && e2e_fail "the publisher's splash ended before its picture was seen"
  mapfile -t pixels < <(e2e_pixels "$1" 330,200 40,40)
  read -r r g b <<< "${pixels[0]}"
  [ "$r" -gt $((g + 60)) ] && [ "$r" -gt 100 ] && is_white "${pixels[1]}"
}
e2e_wait_screen "$id" "$E2E_TMP/publisher.png" 60 publisher_shown || e2e_fail "the publisher's picture was never shown"
# Held until the maker's splash begins: let go within its 2-second wait, so
# that splash is not cut short at once too.
e2e_hold_until space 60 logged "$maker_line" || e2e_fail "the maker's splash did not begin"

maker_shown() {
  logged "$menu_line" && e2e_fail "the maker's splash ended before its logo was seen"
  # White where the publisher's emblem was, the logo in the middle.
  [ "$(e2e_pixels "$1" 330,200 100,100 700,500 | sort -u)" = "255 255 255" ] &&
    awk -v m="$(mean "$1" 400x200+200+200)" 'BEGIN { exit !(m < 0.95) }'
}
e2e_wait_screen "$id" "$E2E_TMP/maker.png" 60 maker_shown || e2e_fail "the maker's logo was never shown on white"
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
