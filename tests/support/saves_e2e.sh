# Sourced by the end-to-end tests of the level's end and the saves: their
# own X server and home, the demo data, the pictures they compare with, and
# the checks of the statistics screen, the world map, the in-game menu, the
# slot dialogs and the slot files.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
# A window that goes while it is read would hold a screenshot for ever.
e2e_screenshot() { timeout 10 import -window "$1" "$2"; }
data="$CRESTWING_BUILD_DIR/game/Data"
pack="$data/2DArt.kvt"
[ -f "$pack" ] || e2e_fail "no demo data in $data (the build's demo_data target writes it)"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/game"
mkdir -p "$game"
ln -s "$data" "$game/Data"
log="$game/GameLog.txt"
saves="$(e2e_settings_folder)/SaveGames"

for sprite in MenuDialogGeneric GenericButton WorldMap; do
  e2e_export "$pack" "$sprite" "$E2E_TMP/$sprite.png" || e2e_fail "the pack inspector cannot export $sprite"
done

# A framed dialog whose top-left corner is at (X, Y): a corner clear of the
# slot dialogs' first button (at 20, 20), which pulses while selected.
frame_at() {
  e2e_below "$(e2e_region_difference "$1" $(($2 + 6)) $(($3 + 6)) 12 12 "$E2E_TMP/MenuDialogGeneric.png" 6 6)" 0.01
}
# An unselected generic button at (X, Y): its left end, clear of the
# longest caption ("Restart Level").
button_at() {
  e2e_below "$(e2e_region_difference "$1" $(($2 + 1)) $(($3 + 4)) 7 19 "$E2E_TMP/GenericButton.png" 1 4)" 0.01
}
# The mean grey level (0 to 1) of a region.
brightness() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -format '%[fx:mean]' info:
}
# The mean difference (0 to 1) between two pictures of the same size.
picture_difference() {
  (compare -metric MAE "$1" "$2" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p'
}
statistics_shows() { frame_at "$1" 166 110 && button_at "$1" 206 514; }
next_level_shows() { button_at "$1" 431 514; }
# The seventh line (the elapsed time), centred on x 396 at y 430.
seven_lines_show() { statistics_shows "$1" && ! e2e_below "$(brightness "$1" 316 432 160 14)" 0.05; }
map_shows() { e2e_below "$(e2e_region_difference "$1" 0 260 320 270 "$E2E_TMP/WorldMap.png" 0 260)" 0.01; }
in_game_menu_shows() { frame_at "$1" 291 175; }
resume_unselected() { in_game_menu_shows "$1" && button_at "$1" 321 195; }
exit_unselected() { in_game_menu_shows "$1" && button_at "$1" 321 230; }
load_dialog_shows() { frame_at "$1" 150 175 && button_at "$1" 481 442; }
# An int32 of a file at a byte offset.
int_at() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }
# The progress record's level index in a slot file: after the name and the
# date (each an int32 length and its bytes), four ints, and the three
# weapon lists (a count, 12 bytes a record, the selection of the first and
# the last when they hold any).
slot_level() {
  local file=$1 at n
  at=$((4 + $(int_at "$file" 0)))
  at=$((at + 4 + $(int_at "$file" "$at") + 16))
  n=$(int_at "$file" "$at"); at=$((at + 4 + 12 * n)); [ "$n" -gt 0 ] && at=$((at + 4))
  n=$(int_at "$file" "$at"); at=$((at + 4 + 12 * n))
  n=$(int_at "$file" "$at"); at=$((at + 4 + 12 * n)); [ "$n" -gt 0 ] && at=$((at + 4))
  int_at "$file" "$at"
}
# The log shows a line at least N times.
logged() { [ "$(grep -cF "$2" "$log" 2> /dev/null)" -ge "$1" ]; }
# pass_loading N: the loading screen of the first two levels waits for a
# key: Enter held until the log shows the loading loop ended N times.
pass_loading() { e2e_hold_until Return 90 logged "$1" "Loading Loop Broke"; }
# settled FILE: screenshots into FILE until two in a row a second apart
# look alike (a fade or a line fading in is over; slow frames make them
# last longer than their time).
settled() {
  local i previous="$E2E_TMP/settled-previous.png"
  e2e_screenshot "$id" "$previous"
  for i in $(seq 1 60); do
    sleep 1
    e2e_screenshot "$id" "$1"
    e2e_below "$(picture_difference "$1" "$previous")" 0.002 && return 0
    cp "$1" "$previous"
  done
  return 1
}
# The BMP of a slot as a PNG, scaled to a size when one is given.
screenshot_png() {
  if [ -n "${3:-}" ]; then convert "bmp:$1" -resize "$3!" "$2"; else convert "bmp:$1" "$2"; fi
}
# A press right after a release of the same key that the game has not
# polled is one long press to it: the key comes again after a pause, each
# time held up to SECONDS, until CHECK... passes.
press_until() { # KEY SECONDS CHECK...
  local key=$1 seconds=$2 i
  shift 2
  for i in 1 2 3 4 5 6 7 8 9 10; do
    e2e_hold_until "$key" "$seconds" "$@" && return 0
    sleep 1
  done
  return 1
}
