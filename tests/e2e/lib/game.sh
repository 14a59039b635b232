# Shared by the end-to-end tests that drive the demo data through its
# screens (lib/menus.sh and lib/play.sh source it after
# tests/support/xvfb.sh, with data the demo Data folder): the framed
# dialog's look and the closing of the game.  The checks read id, the
# game's window, and log, its log.
e2e_export "$data/2DArt.kvt" MenuDialogGeneric "$E2E_TMP/MenuDialogGeneric.png" ||
  e2e_fail "the pack inspector cannot export MenuDialogGeneric"

# A framed dialog's top-left corner at (X, Y), clear of its title and texts.
frame_at() {
  e2e_below "$(e2e_region_difference "$1" $(($2 + 4)) $(($3 + 6)) 16 18 "$E2E_TMP/MenuDialogGeneric.png" 4 6)" 0.01
}

# The close box: the game ends by itself, with status 0 and no fatal error.
close_game() {
  e2e_close_window "$id"
  e2e_wait_exit 60; status=$E2E_STATUS
  [ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
  grep -qF "Exception Occured!" "$log" 2>/dev/null && e2e_fail "a fatal error was reported"
  return 0
}
