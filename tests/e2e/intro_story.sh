#!/usr/bin/env bash
# A new game opens with the story on the demo data: New and Enter on the
# difficulty start it; once its fade-in is over the first picture fills rows
# 134 to 453 with a story line under it at y 533; a key held moves on to the
# next line, which fades in; Escape leads to the world map.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
data="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$data/2DArt.kvt" ] || e2e_fail "no demo data in $data (the build's demo_data target writes it)"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/game"
mkdir -p "$game"
ln -s "$data" "$game/Data"
log="$game/GameLog.txt"
e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
xdotool windowfocus --sync "$id"
e2e_pass_splashes "$log"

# New, then Enter on the difficulty dialog once it has faded in; a Return
# that lands during a fade presses New again, which does no harm.
started() { grep -qF "Starting a new Game" "$log"; }
start_new_game() { started || { e2e_hold Return; sleep 0.3; started; }; }
e2e_wait_until 120 start_new_game || e2e_fail "no new game started"

e2e_export "$data/2DArt.kvt" Shot1 "$E2E_TMP/shot1.png" || e2e_fail "the pack inspector cannot export Shot1"
shows_shot1() { e2e_below "$(e2e_region_difference "$1" 0 134 800 320 "$E2E_TMP/shot1.png" 0 0)" 0.01; }
e2e_wait_screen "$id" "$E2E_TMP/intro.png" 60 shows_shot1 || e2e_fail "Shot1 does not fill rows 134-453"
# The line band (y 533 down to the glyphs' foot): its brightest pixel, and
# the right end of what is lit.
band_peak() { convert "$1" -crop 780x40+20+533 -colorspace Gray -format '%[fx:maxima]' info:; }
band_end() {
  convert "$1" -crop 780x40+20+533 +repage -colorspace Gray -threshold 30% -trim -format '%[fx:page.x+w]' info: 2>/dev/null
}
line_shown() { ! e2e_below "$(band_peak "$1")" 0.9; }
e2e_wait_screen "$id" "$E2E_TMP/line0.png" 30 line_shown || e2e_fail "no story line at y 533"
[ "$(e2e_pixel "$E2E_TMP/line0.png" 5 550)" = "0 0 0" ] || e2e_fail "the line does not start at x 20"
first_end=$(band_end "$E2E_TMP/line0.png")

# While the key is held (it acts once): the line band goes dark, then the
# longer second line fades in.
band_dark() { e2e_below "$(band_peak "$1")" 0.6; }
e2e_hold_until space 30 e2e_screen_shows "$id" "$E2E_TMP/pressed.png" band_dark ||
  e2e_fail "the line band did not go dark on the key (brightest $(band_peak "$E2E_TMP/pressed.png"))"
next_line() { line_shown "$1" && [ "$(band_end "$1")" -gt $((first_end + 100)) ]; }
e2e_wait_screen "$id" "$E2E_TMP/line1.png" 30 next_line || e2e_fail "the next line did not fade in"
shows_shot1 "$E2E_TMP/line1.png" || e2e_fail "the picture changed with the line"

# Escape (held until it has acted; it acts once): a 500 ms fade, then the
# world map, where the story would have gone on for another minute and a
# half.
map="KSVISpritePack:: Loading Texture from Pack: 'WorldMap'"
e2e_hold_until Escape 60 grep -qF "$map" "$log" || e2e_fail "Escape did not lead to the world map"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
