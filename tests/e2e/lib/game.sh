# Shared by the end-to-end tests that drive the demo data through its
# screens (lib/menus.sh and lib/play.sh source it after
# tests/support/xvfb.sh, with data the demo Data folder): the test's own
# X server, home and game folder, the start and the closing of the game,
# and the framed dialog's look.  The checks read id, the game's window,
# and log, its log.
[ -f "$data/2DArt.kvt" ] || e2e_fail "no demo data in $data (the build's demo_data target writes it)"
# A window that goes while it is read would hold a screenshot for ever.
e2e_screenshot() { timeout 10 import -window "$1" "$2"; }
e2e_export "$data/2DArt.kvt" MenuDialogGeneric "$E2E_TMP/MenuDialogGeneric.png" ||
  e2e_fail "the pack inspector cannot export MenuDialogGeneric"

# game_set_up: the X server and home with windowed settings, and the game's
# folder on the demo data (game, log).
game_set_up() {
  e2e_start_xvfb
  e2e_make_home
  e2e_seed_windowed_settings
  game="$E2E_TMP/game"
  mkdir -p "$game"
  ln -s "$data" "$game/Data"
  log="$game/GameLog.txt"
}

# game_start: the game started there, its window (id) focused.
game_start() {
  e2e_start_game "$game"
  id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
  xdotool windowfocus --sync "$id"
}

# click_until X Y COMMAND...: the left button held at (X, Y) in the window
# until COMMAND succeeds.  A press that follows a release too closely may
# find the game still seeing the button down (it never saw it go up): after
# a while the button goes up and the press comes again.
click_until() {
  local x=$1 y=$2 attempt
  shift 2
  for attempt in 1 2 3 4 5 6; do
    e2e_click_until "$id" "$x" "$y" 10 "$@" && return 0
    sleep 0.5
  done
  return 1
}

# The close box: the game ends by itself, with status 0 and no fatal error.
close_game() {
  e2e_close_window "$id"
  e2e_wait_exit 60; status=$E2E_STATUS
  [ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
  grep -qF "Exception Occured!" "$log" 2>/dev/null && e2e_fail "a fatal error was reported"
  return 0
}

# A framed dialog's top-left corner at (X, Y), clear of its title and texts.
frame_at() {
  e2e_below "$(e2e_region_difference "$1" $(($2 + 4)) $(($3 + 6)) 16 18 "$E2E_TMP/MenuDialogGeneric.png" 4 6)" 0.01
}
