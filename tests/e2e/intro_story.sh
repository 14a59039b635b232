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
# The line band (y 533 down to the glyphs' foot), read from the window at
# one moment as "BRIGHT LIT MIDDLE": how many of its pixels are at least 230
# in each channel (some, once the line has faded in; none above 153 while
# the band is dark), how many at least 77, and the middle X of those ("-"
# for none), further right for a longer line.
band=(0 533 800 40)
band_read() {
  e2e_window_read "$id" --at-least "${band[@]}" E6E6E6 -- --at-least "${band[@]}" 4D4D4D |
    awk '{ c[NR] = $1; x[NR] = $2 } END { print c[1], c[2], x[2] == "-" ? "-" : int(x[2]) }'
}
band_dark() { [ "$(e2e_window_count "$id" --at-least "${band[@]}" 999999)" = 0 ]; }
# What the band showed, for a failure's message.
seen() {
  e2e_screenshot "$id" "$E2E_TMP/$1.png" &&
    echo "brightest $(convert "$E2E_TMP/$1.png" -crop 800x40+0+533 -colorspace Gray -format '%[fx:maxima]' info:)"
}
# The story's times are the game's own, counted in frames, which a busy
# machine may draw ten times slower than a quiet one: the limits are
# generous.  The first line is looked for first, by the quick reads: it
# lasts eight seconds of the game's time, which a screenshot of the picture
# and its comparison can outlast, and the next line must be measured
# against it.
first_line() { read -r bright lit first_centre <<< "$(band_read)" && [ "${bright:-0}" -gt 50 ]; }
e2e_wait_until 120 first_line || e2e_fail "no story line at y 533 ($(seen line0))"
[ "$(e2e_window_count "$id" --at-least 0 533 20 40 4D4D4D)" = 0 ] || e2e_fail "the line does not start at x 20"
e2e_wait_screen "$id" "$E2E_TMP/intro.png" 120 shows_shot1 || e2e_fail "Shot1 does not fill rows 134-453"

# While the key is held (it acts once): the line band goes dark, then the
# longer second line fades in.
e2e_hold_until space 120 band_dark || e2e_fail "the line band did not go dark on the key ($(seen pressed))"
next_line() {
  local bright lit centre
  read -r bright lit centre <<< "$(band_read)" && [ "${bright:-0}" -gt 50 ] && [ "${centre:--}" != "-" ] &&
    [ "$centre" -gt $((first_centre + 100)) ]
}
e2e_wait_until 120 next_line ||
  e2e_fail "the next line did not fade in ($(seen line1), bright, lit, their middle: $(band_read); the first line's middle $first_centre)"
e2e_screen_shows "$id" "$E2E_TMP/line1.png" shows_shot1 || e2e_fail "the picture changed before the next line came, or with it"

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
