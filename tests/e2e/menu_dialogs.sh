#!/usr/bin/env bash
# The main menu's dialogs on the demo data, with the mouse and keys a player
# uses: the gamma slider brightens the picture at once, OK keeps it and
# Cancel takes it back; Defaults goes full screen and Cancel windowed again;
# a key bound in the controls dialog lands in the settings file; the help's
# next arrow stops, faded, on the ninth page; the difficulty's description
# follows the selection and Escape starts a new game.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
# A window that goes while it is read would hold a screenshot for ever.
e2e_screenshot() { timeout 10 import -window "$1" "$2"; }
data="$CRESTWING_BUILD_DIR/game/Data"
pack="$data/2DArt.kvt"
[ -f "$pack" ] || e2e_fail "no demo data in $data (the build's demo_data target writes it)"
e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
settings="$(e2e_settings_folder)/GameSettings.dat"
game="$E2E_TMP/game"
mkdir -p "$game"
ln -s "$data" "$game/Data"
log="$game/GameLog.txt"

for sprite in MenuDialogGeneric GenericButton ArrowRight; do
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
# A framed dialog's top-left corner at (X, Y), clear of its title and texts.
frame_at() {
  e2e_below "$(e2e_region_difference "$1" $(($2 + 4)) $(($3 + 6)) 16 18 "$E2E_TMP/MenuDialogGeneric.png" 4 6)" 0.01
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
# passes CHECK.  A press that follows a release too closely may find the
# game still seeing the button down (it never saw it go up): after a while
# the button goes up and the press comes again.
click() {
  local x=$1 y=$2 name=$3 attempt
  shift 3
  for attempt in 1 2 3 4 5 6; do
    e2e_click_until "$id" "$x" "$y" 10 e2e_screen_shows "$id" "$E2E_TMP/$name.png" "$@" && return 0
    sleep 0.5
  done
  return 1
}

start_to_menu() {
  rm -f "$log"
  e2e_start_game "$game"
  id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
  xdotool windowfocus --sync "$id"
  e2e_pass_splashes "$log"
  selected=0
  e2e_wait_screen "$id" "$E2E_TMP/menu.png" 60 menu_shows || e2e_fail "the main menu's buttons are not at their places"
}
close_game() {
  e2e_close_window "$id"
  e2e_wait_exit 60; status=$E2E_STATUS
  [ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
  logged "Exception Occured!" && e2e_fail "a fatal error was reported"
  return 0
}
# Options, then the settings at gamma 128: the strip's brightness then.
open_settings() {
  click 392 311 settings settings_shows || e2e_fail "Options did not open the settings"
  baseline=$(mean_of "$E2E_TMP/settings.png" 0 100 190 400)
}
raise_gamma() { click 578 111 bright brighter || e2e_fail "the gamma bar did not brighten the picture"; }

# Gamma to its top and OK: stored when the game ends.  The bright picture
# is not the pack's: OK has closed the settings when their buttons below
# the (pulsing) selected one have gone from where they were.
start_to_menu
open_settings
raise_gamma
crop "$E2E_TMP/bright.png" 430 466 158 86 "$E2E_TMP/bright-buttons.png"
closed() {
  crop "$1" 430 466 158 86 "$E2E_TMP/buttons.png" && ! alike "$E2E_TMP/buttons.png" "$E2E_TMP/bright-buttons.png" 0.01
}
click 508 508 ok closed || e2e_fail "OK did not close the settings"
close_game
[ "$(stored 4)" = "250" ] || e2e_fail "gamma $(stored 4) stored, not 250"

# Again with Cancel: the picture as it was, 128 stored.
"$CRESTWING_TOOLS/write_settings" "$settings" --windowed
start_to_menu
open_settings
raise_gamma
click 508 538 cancelled as_before || e2e_fail "Cancel did not take the gamma back"
selected=2
e2e_wait_screen "$id" "$E2E_TMP/cancel.png" 60 menu_shows || e2e_fail "Cancel did not return to the main menu"

# Defaults goes full screen (the recommendation); Escape cancels it.
open_settings
full_screen() { [ "$(window_size)" = 1024x768 ]; }
windowed() { [ "$(window_size)" = 800x600 ]; }
e2e_click_until "$id" 508 478 60 full_screen || e2e_fail "Defaults left the window at $(window_size)"
e2e_hold_until Escape 60 windowed || e2e_fail "Cancel left the window at $(window_size)"
xdotool windowfocus --sync "$id"
e2e_wait_screen "$id" "$E2E_TMP/windowed.png" 60 menu_shows || e2e_fail "Cancel did not return to the main menu"

# Fire takes the Left key (and Left the Fire key), kept by both OKs.  Fire's
# caption, in the font's gold, reaches the button's left end only while it
# reads "Press a Key...".
gold_share() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fx '(r>0.7&&g>0.35&&b<0.45)?1:0' -format '%[fx:mean]' info:
}
awaits_key() { ! e2e_below "$(gold_share "$1" 374 284 20 20)" 0.05; }
bound() { e2e_below "$(gold_share "$1" 374 284 20 20)" 0.01 && ! e2e_below "$(gold_share "$1" 420 284 60 20)" 0.05; }
open_settings
click 508 449 controls controls_shows || e2e_fail "Controls did not open its dialog"
click 449 294 fire awaits_key || e2e_fail "Fire's button did not wait for a key"
press Left left bound || e2e_fail "the Left key was not bound to Fire"
click 493 421 back settings_shows || e2e_fail "OK did not return to the settings"
click 508 508 menu-again menu_shows || e2e_fail "OK did not return to the main menu"

# The help's next arrow, eight times: each click a new page number.
selected=3
click 392 356 help help_shows || e2e_fail "Help did not open the help"
number_changed() {
  crop "$1" 190 538 100 20 "$E2E_TMP/number.png" && differ "$E2E_TMP/number.png" "$E2E_TMP/number-before.png"
}
cp "$E2E_TMP/help.png" "$E2E_TMP/help-1.png"
for page in 2 3 4 5 6 7 8 9; do
  crop "$E2E_TMP/help.png" 190 538 100 20 "$E2E_TMP/number-before.png"
  click 159 549 help number_changed || e2e_fail "the next arrow did not show page $page"
  cp "$E2E_TMP/help.png" "$E2E_TMP/help-$page.png"
done
# On the last page the arrow is faded (half its picture over the frame)
# and keeps still; a ninth click, held a while, changes nothing in the frame.
background=$(e2e_pixel "$E2E_TMP/help.png" 180 549 | tr ' ' ',')
convert -size 19x19 "xc:rgb($background)" \( "$E2E_TMP/ArrowRight.png" -channel A -evaluate multiply 0.5 +channel \) \
  -composite "$E2E_TMP/arrow-faded.png"
faded() { crop "$1" 150 540 19 19 "$E2E_TMP/arrow.png" && alike "$E2E_TMP/arrow.png" "$E2E_TMP/arrow-faded.png" 0.03; }
e2e_wait_screen "$id" "$E2E_TMP/last.png" 60 faded || e2e_fail "the next arrow is not faded on the last page"
crop "$E2E_TMP/last.png" 50 50 700 510 "$E2E_TMP/last-frame.png"
unchanged() {
  crop "$1" 50 50 700 510 "$E2E_TMP/still-frame.png" && alike "$E2E_TMP/still-frame.png" "$E2E_TMP/last-frame.png" 0.002
}
xdotool mousemove --window "$id" 159 549
xdotool mousedown 1
for i in 1 2 3 4 5 6 7 8; do
  e2e_screen_shows "$id" "$E2E_TMP/still.png" unchanged || { xdotool mouseup 1; e2e_fail "the last page changed ($i)"; }
  sleep 0.2
done
xdotool mouseup 1
e2e_screen_shows "$id" "$E2E_TMP/still.png" unchanged || e2e_fail "the last page changed after the click"
press Escape help-closed menu_shows || e2e_fail "Escape did not close the help"

# No saved game: New asks for the difficulty; Down shows the longer
# description (its text reaches the left of the band); Escape starts a game.
click 392 221 difficulty difficulty_shows || e2e_fail "New did not ask for the difficulty"
left_of_band() { white_share "$1" 15 566 100 20; }
e2e_below "$(left_of_band "$E2E_TMP/difficulty.png")" 0.02 || e2e_fail "the description of Normal is not in its place"
brutal_shows() { ! e2e_below "$(left_of_band "$1")" 0.05; }
press Down brutal brutal_shows || e2e_fail "Down did not change the description"
e2e_hold_until Escape 60 logged "Starting a new Game" || e2e_fail "Escape did not start a new game"
close_game
[ "$(stored 4)" = "128" ] || e2e_fail "gamma $(stored 4) stored, not 128"
[ "$(stored 22)" = "29" ] || e2e_fail "Left is bound to $(stored 22), not 29"
[ "$(stored 38)" = "203" ] || e2e_fail "Fire is bound to $(stored 38), not 203"
echo "PASS"
