#!/usr/bin/env bash
# The main menu's settings and controls on the demo data, with the mouse and
# keys a player uses: the gamma slider brightens the picture at once, OK
# keeps it and Cancel takes it back; Defaults goes full screen and Cancel
# windowed again; a key bound in the controls dialog lands in the settings
# file.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
source "$CRESTWING_SOURCE_DIR/tests/e2e/lib/menus.sh"

# Gamma to its top and OK: stored when the game ends.  The bright picture
# is not the pack's: OK has closed the settings when the buttons above it
# (it glows under the pointer) have gone from where they were.
start_to_menu
open_settings
raise_gamma 508 508
crop "$E2E_TMP/hover.png" 430 436 158 54 "$E2E_TMP/bright-buttons.png"
closed() {
  crop "$1" 430 436 158 54 "$E2E_TMP/buttons.png" && ! alike "$E2E_TMP/buttons.png" "$E2E_TMP/bright-buttons.png" 0.01
}
click 508 508 ok closed || e2e_fail "OK did not close the settings"
close_game
[ "$(stored 4)" = "250" ] || e2e_fail "gamma $(stored 4) stored, not 250"

# Again with Cancel: the picture as it was, 128 stored.
"$CRESTWING_TOOLS/write_settings" "$settings" --windowed
start_to_menu
open_settings
raise_gamma 508 538
gone_as_before() { as_before "$1" && ! settings_shows "$1"; }
click 508 538 cancelled gone_as_before || e2e_fail "Cancel did not take the gamma back and close the settings"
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

close_game
[ "$(stored 4)" = "128" ] || e2e_fail "gamma $(stored 4) stored, not 128"
[ "$(stored 22)" = "29" ] || e2e_fail "Left is bound to $(stored 22), not 29"
[ "$(stored 38)" = "203" ] || e2e_fail "Fire is bound to $(stored 38), not 203"
echo "PASS"
