# The set-up and the helpers of the end-to-end tests of the main menu's
# dialogs on the demo data: a windowed settings file, the game's folder,
# the pictures the checks compare with, and the clicks and key presses held
# until the screen shows what they did.  Sourced after tests/support/xvfb.sh.
data="$CRESTWING_BUILD_DIR/game/Data"
pack="$data/2DArt.kvt"
source "$CRESTWING_SOURCE_DIR/tests/e2e/lib/game.sh"
game_set_up
settings="$(e2e_settings_folder)/GameSettings.dat"

for sprite in GenericButton ArrowRight; do
  e2e_export "$pack" "$sprite" "$E2E_TMP/$sprite.png" || e2e_fail "the pack inspector cannot export $sprite"
done

# A field of the settings file: the int32 at a byte offset.
stored() { od -An -tu4 -j"$1" -N4 "$settings" | tr -d ' '; }
# The mean brightness (0 to 1) of a region of a screenshot.
mean_of() { convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format '%[fx:mean]' info:; }
# The share of a region's pixels that are nearly white: text on the stars.
white_share() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fx '(r>0.7&&g>0.7&&b>0.7)?1:0' -format '%[fx:mean]' info:
}
# A generic button's left end at (X, Y), clear of its caption.
button_at() {
  e2e_below "$(e2e_region_difference "$1" $(($2 + 2)) $(($3 + 4)) 10 19 "$E2E_TMP/GenericButton.png" 2 4)" 0.01
}
# Two regions alike: the mean difference below LIMIT.
alike() {
  e2e_below "$( (compare -metric MAE "$1" "$2" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p')" "${3:-0.003}"
}
crop() { convert "$1" -crop "$4x$5+$2+$3" +repage "$6"; }
# Two pictures differ in more than a few pixels.
differ() { [ "$( (compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true) | sed 's/[^0-9].*//')" -gt 8 ]; }
window_size() { xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

settings_shows() { frame_at "$1" 200 72; }
controls_shows() { button_at "$1" 370 281 && ! settings_shows "$1"; }
help_shows() { frame_at "$1" 50 50; }
difficulty_shows() { frame_at "$1" 245 160; }
menu_shows() { e2e_main_menu_shows "$pack" "$1" "$selected"; }
# The strip left of the settings' frame, against its brightness at gamma 128.
brighter() { awk -v m="$(mean_of "$1" 0 100 190 400)" -v b="$baseline" 'BEGIN { exit !(m > b + 0.2) }'; }
# (A black frame of the fade is not the picture as before.)
as_before() {
  awk -v m="$(mean_of "$1" 0 100 190 400)" -v b="$baseline" 'BEGIN { d = m - b; exit !(d < 0.02 && d > -0.02) }'
}

logged() { grep -qF -- "$1" "$log" 2>/dev/null; }

# press KEY NAME CHECK...: the key held until the screen (NAME.png) passes
# CHECK, so a busy game's late poll still sees it.
press() {
  local key=$1 name=$2
  shift 2
  e2e_hold_until "$key" 60 e2e_screen_shows "$id" "$E2E_TMP/$name.png" "$@"
}
# click X Y NAME CHECK...: the left button held at (X, Y) until the screen
# (NAME.png) passes CHECK.
click() {
  local x=$1 y=$2 name=$3
  shift 3
  click_until "$x" "$y" e2e_screen_shows "$id" "$E2E_TMP/$name.png" "$@"
}

start_to_menu() {
  rm -f "$log"
  game_start
  e2e_pass_splashes "$log"
  selected=0
  e2e_wait_screen "$id" "$E2E_TMP/menu.png" 60 menu_shows || e2e_fail "the main menu's buttons are not at their places"
}
# Options, then the settings at gamma 128: the strip's brightness then.
open_settings() {
  click 392 311 settings settings_shows || e2e_fail "Options did not open the settings"
  baseline=$(mean_of "$E2E_TMP/settings.png" 0 100 190 400)
}
# raise_gamma X Y: the gamma bar pressed at its top end until the picture
# brightens, then the pointer onto the settings' button at (X, Y).  The
# game reads the mouse once a frame, its motion before its buttons: a
# release and a move that fall between two reads drag the bar to the
# button's x.  The button's glow shows that the game has read the pointer
# there; a picture darkened by the drag, and the bar is pressed again.
raise_gamma() {
  local x=$1 y=$2 attempt
  for attempt in 1 2 3 4 5; do
    click 578 111 bright brighter || e2e_fail "the gamma bar did not brighten the picture"
    crop "$E2E_TMP/bright.png" 432 $((y - 12)) 30 24 "$E2E_TMP/unlit.png"
    xdotool mousemove --window "$id" "$x" "$y"
    e2e_wait_screen "$id" "$E2E_TMP/hover.png" 60 lit_or_dragged "$y" ||
      e2e_fail "the button at ($x, $y) did not glow under the pointer"
    brighter "$E2E_TMP/hover.png" && return 0
  done
  e2e_fail "the gamma bar followed the pointer after its release each time"
}
# lit_or_dragged Y SHOT: the left end of the button at row Y no longer as
# in the bright picture (the brightened glow differs only a little), or
# the picture no longer bright.
lit_or_dragged() {
  ! brighter "$2" || { crop "$2" 432 $(($1 - 12)) 30 24 "$E2E_TMP/lit.png" && ! alike "$E2E_TMP/lit.png" "$E2E_TMP/unlit.png" 0.006; }
}
