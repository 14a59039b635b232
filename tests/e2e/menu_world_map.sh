#!/usr/bin/env bash
# The main menu and the world map on the demo data, by keyboard and mouse as
# a player uses them: the menu's buttons, the exit question, a new game to
# the map of the levels, the map's exit back to the menu with Enter held
# through it (one press never acts on two screens), the game's end by the
# menu's exit; and in a second run, a click on the current level's dot
# starts that level.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
# A window that goes while it is read would hold a screenshot for ever: the
# game ending where it must not would hang the test instead of failing it.
# A machine running every test at once can take many seconds for one.
e2e_screenshot() { timeout 60 import -window "$1" "$2"; }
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

for sprite in WorldMap WorldMapDot PromptBackground GenericButton MenuDialogGeneric; do
  e2e_export "$pack" "$sprite" "$E2E_TMP/$sprite.png" || e2e_fail "the pack inspector cannot export $sprite"
done

# The prompt band across the middle: its light-blue edges at y 185 and 414,
# the menu's picture above and below it.
band_shows() {
  local edge
  edge=$(e2e_pixel "$E2E_TMP/PromptBackground.png" 100 1)
  e2e_near "$(e2e_pixel "$1" 100 185)" "$edge" && e2e_near "$(e2e_pixel "$1" 700 414)" "$edge" &&
    ! e2e_near "$(e2e_pixel "$1" 100 182)" "$edge" && ! e2e_near "$(e2e_pixel "$1" 100 417)" "$edge"
}
# A generic button's left end at (X, Y), clear of its caption.
button_at() {
  e2e_below "$(e2e_region_difference "$1" $(($2 + 2)) $(($3 + 4)) 10 19 "$E2E_TMP/GenericButton.png" 2 4)" 0.01
}
cancel_shows() { band_shows "$1" && button_at "$1" 630 384; }
ok_shows() { band_shows "$1" && button_at "$1" 460 384; }
menu_shows() { e2e_main_menu_shows "$pack" "$1" 0; }
second_selected_menu_shows() { e2e_main_menu_shows "$pack" "$1" 1; }
# The difficulty dialog's frame, its top-left corner at (245, 160), left of
# its question.
difficulty_shows() {
  e2e_below "$(e2e_region_difference "$1" 249 166 20 26 "$E2E_TMP/MenuDialogGeneric.png" 4 6)" 0.01 && ! menu_shows "$1"
}
# The map's picture where no sprite covers it.
map_shows() {
  e2e_below "$(e2e_region_difference "$1" 0 260 320 270 "$E2E_TMP/WorldMap.png" 0 260)" 0.01
}
# The map with its Exit selected: Continue no longer lit.
map_exit_selected() { map_shows "$1" && button_at "$1" 625 540; }
logged() { grep -qF -- "$1" "$log" 2>/dev/null; }
game_ended() { ! kill -0 "$GAME_PID" 2>/dev/null; }

# press KEY NAME CHECK...: the key held until the screen (NAME.png) passes
# CHECK: a press the game is sure to see, however late its polls come.  Two
# presses of one key in a row would need a poll between them that sees the
# key up, which a busy machine may not give: where Enter follows Enter, the
# keypad's Enter takes its turn.
press() {
  local key=$1 name=$2
  shift 2
  e2e_hold_until "$key" 60 e2e_screen_shows "$id" "$E2E_TMP/$name.png" "$@"
}

# Starts the game and waits past the splashes for the main menu.
start_to_menu() {
  rm -f "$log"
  e2e_start_game "$game"
  id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
  xdotool windowfocus --sync "$id"
  e2e_pass_splashes "$log"
  e2e_wait_screen "$id" "$E2E_TMP/menu.png" 60 menu_shows || e2e_fail "the main menu's buttons are not at their places"
}

# Enter on New, Enter on the difficulty, then left clicks clear of every
# button until the map shows.
new_game_to_map() {
  press Return difficulty difficulty_shows || e2e_fail "New did not lead to the difficulty"
  e2e_hold_until KP_Enter 60 logged "Starting a new Game" || e2e_fail "the difficulty did not start a new game"
  e2e_wait_until 60 click_to_map || e2e_fail "the world map did not show"
}
click_to_map() {
  # The press held through the change of state must not start the map's
  # level.
  grep -q "Loading Level" "$log" && e2e_fail "a level was started before the map showed"
  game_ended && e2e_fail "the game ended before the map showed"
  e2e_click "$id" 507 390 2> /dev/null || true
  e2e_screen_shows "$id" "$E2E_TMP/map.png" map_shows
}

start_to_menu
# The first button is selected, so it pulses; Down moves the selection on
# and New shows as the pack has it too.
press Down menu-down second_selected_menu_shows || e2e_fail "New is not at its place"
press Up menu-up menu_shows || e2e_fail "Up did not select New again"

# The exit question, its answers in their places; Escape closes it.
press Escape exit cancel_shows || e2e_fail "Escape did not show the exit question with CANCEL"
press Right exit-right ok_shows || e2e_fail "the exit question has no OK"
press Left exit-left cancel_shows || e2e_fail "Left did not select OK again"
press Escape closed menu_shows || e2e_fail "Escape did not close the exit question"

new_game_to_map
# Level 1's dot in the cyan of the current level, level 2's half faded over
# the map.
read -r r g b <<< "$(e2e_pixel "$E2E_TMP/map.png" 80 209)"
e2e_near "$r $g $b" "15 255 255" 12 || e2e_fail "the first dot is $r $g $b, not cyan"
read -r mr mg mb <<< "$(e2e_pixel "$E2E_TMP/WorldMap.png" 107 209)"
e2e_near "$(e2e_pixel "$E2E_TMP/map.png" 107 209)" "$(((255 + mr) / 2)) $(((255 + mg) / 2)) $(((255 + mb) / 2))" 12 ||
  e2e_fail "the second dot is not half transparent"
# 8 pixels from the dot: nothing starts (the log would name the level).
e2e_click "$id" 88 209

# The map's Exit, its question, then Enter held through the OK: the main
# menu shows and stays, no dialog opened over it by the same press.
press Down map-down map_exit_selected || e2e_fail "Down did not select the map's Exit"
press Return map-exit band_shows || e2e_fail "Exit did not ask"
press KP_Enter back menu_shows || e2e_fail "the map's exit did not return to the main menu"
# Watched for 2 seconds: the held Enter's New would have faded to the
# difficulty well within them.
until=$(( $(date +%s%N) + 2000000000 ))
while [ "$(date +%s%N)" -lt "$until" ]; do
  e2e_screenshot "$id" "$E2E_TMP/stays.png" || e2e_fail "no screenshot of the main menu within a minute"
  menu_shows "$E2E_TMP/stays.png" || e2e_fail "a dialog opened over the main menu"
done

# Escape, then Enter on OK: the game ends.
press Escape quit band_shows || e2e_fail "Escape did not ask before quitting"
e2e_hold_until Return 60 game_ended || e2e_fail "Enter on OK did not end the game"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
grep -q "Loading Level" "$log" && e2e_fail "a level was started"
grep -qF "Starting a new Game" "$log" || e2e_fail "no new game was started"

# A second run: the click on the current level's dot starts it.
start_to_menu
new_game_to_map
e2e_click_until "$id" 80 209 60 logged "Loading Level 1" || e2e_fail "the click on the first dot started no level"
echo "PASS"
