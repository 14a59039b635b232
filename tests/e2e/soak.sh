#!/usr/bin/env bash
# A long look for crashes and leaks: the real game on the demo data, flown
# and clicked at random (keys, clicks and pointer motion from a seeded
# generator) for CRESTWING_SOAK_MINUTES minutes (default 1), the stages
# skipped now and then with the cheat word so levels are entered through the
# world map one after another.  It must not crash or end with a fatal error,
# nothing may reach the sanitizers, and its resident memory at the end must
# stay within a bound of what it held once the first level ran:
#   end <= 1.5 x first-level + 48 MB.
# A level of another world loads other pictures (a GL texture of the
# software renderer is process memory), which the half allows for; memory
# left behind by each level entered would grow past it within a few dozen
# levels.  A random click can end the game through the main menu's Exit:
# that is no fault, and the game is started again (the bound then holds for
# the new run).  CRESTWING_SOAK_SEED (default 1) picks the sequence.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
e2e_screenshot() { timeout 10 import -window "$1" "$2"; }
data="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$data/2DArt.kvt" ] || e2e_fail "no demo data in $data (the build's demo_data target writes it)"
minutes=${CRESTWING_SOAK_MINUTES:-1}
seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60); print (s > 0 ? s : 1) }')
RANDOM=${CRESTWING_SOAK_SEED:-1}
# The sanitizer build keeps freed memory aside for a while to catch late
# uses; a small quarantine keeps that out of the memory figures.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"

e2e_start_xvfb
e2e_make_home
e2e_seed_windowed_settings
game="$E2E_TMP/game"
mkdir -p "$game"
ln -s "$data" "$game/Data"
log="$game/GameLog.txt"
runs=0 levels=0

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status" 2> /dev/null || echo 0; }

# No fatal error in the log of this run, no report of a sanitizer so far.
check_clean() {
  ! grep -qF "Exception Occured!" "$log" 2> /dev/null || e2e_fail "a fatal error ($1)"
  ! grep -qE "ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer" "$E2E_TMP/game.err" 2> /dev/null ||
    e2e_fail "a sanitizer report ($1)"
}

# Starts the game, walks into its first level and takes the memory figure.
start_run() {
  [ -f "$log" ] && levels=$((levels + $(loaded_levels)))
  rm -f "$log"
  runs=$((runs + 1))
  e2e_start_game "$game"
  id=$(e2e_wait_window "Kestrova Studios: Crestwing" 120) || e2e_fail "no game window"
  e2e_enter_level "$id" "$log" 180 || e2e_fail "the first level was not reached (run $runs)"
  baseline=$(rss_kb)
  [ "$baseline" -gt 0 ] || e2e_fail "no memory figure of the game"
}

keys=(Left Right Up Down Control_L space Shift_L Tab Return p Left Right Up Up Control_L)
type_slowly() {
  local key
  for key in "$@"; do
    xdotool keydown --delay 0 "$key" 2> /dev/null || true
    sleep 0.3
    xdotool keyup --delay 0 "$key" 2> /dev/null || true
    sleep 0.3
  done
}

loaded_levels() { grep -c "Loading Level" "$log" 2> /dev/null || true; }

# The cheat word, then Return (the statistics, the world map's Continue, the
# loading screen's key) until the next level loads, for a minute at most:
# the random keys alone would seldom get that far.  The word's P pauses the
# game, whose keys are not typed while paused: a second P resumes and is
# typed.  The word is typed again while no level comes.
skip_stage() {
  local before deadline=$((SECONDS + 60)) next_word=0
  before=$(loaded_levels)
  while [ "$SECONDS" -lt "$deadline" ] && [ "$(loaded_levels)" -le "$before" ]; do
    kill -0 "$GAME_PID" 2> /dev/null || return 0
    if [ "$SECONDS" -ge "$next_word" ]; then
      type_slowly q x s k i p
      sleep 0.5
      type_slowly p s t a g e
      next_word=$((SECONDS + 15))
    fi
    e2e_hold Return
    sleep 0.3
  done
}

one_random_step() {
  local pick=$((RANDOM % 10)) x=$((RANDOM % 800)) y=$((RANDOM % 600))
  if [ "$pick" -lt 6 ]; then
    local key=${keys[$((RANDOM % ${#keys[@]}))]}
    xdotool keydown --delay 0 "$key" 2> /dev/null || true
    sleep "0.$((RANDOM % 4 + 1))"
    xdotool keyup --delay 0 "$key" 2> /dev/null || true
  elif [ "$pick" -lt 8 ]; then
    xdotool mousemove --window "$id" "$x" "$y" 2> /dev/null || true
  else
    xdotool mousemove --window "$id" "$x" "$y" click "$((RANDOM % 2 == 0 ? 1 : 3))" 2> /dev/null || true
  fi
}

start_run
until=$((SECONDS + seconds))
next_skip=$((SECONDS + 10))
while [ "$SECONDS" -lt "$until" ]; do
  if ! kill -0 "$GAME_PID" 2> /dev/null; then
    e2e_wait_exit 5
    check_clean "run $runs ended"
    [ "$E2E_STATUS" = 0 ] || e2e_fail "the game ended with status $E2E_STATUS (run $runs)"
    start_run
    continue
  fi
  one_random_step
  if [ "$SECONDS" -ge "$next_skip" ]; then
    skip_stage
    next_skip=$((SECONDS + 10))
  fi
done
check_clean "at the end"
kill -0 "$GAME_PID" 2> /dev/null || e2e_fail "the game ended at the end of the run"
end=$(rss_kb)
levels=$((levels + $(loaded_levels)))
limit=$((baseline * 3 / 2 + 48 * 1024))
echo "soak: $seconds s, seed ${CRESTWING_SOAK_SEED:-1}, $runs run(s), $levels level(s) loaded;" \
  "memory after the first level $((baseline / 1024)) MB, at the end $((end / 1024)) MB, bound $((limit / 1024)) MB"
[ "$end" -le "$limit" ] || e2e_fail "resident memory grew from $baseline kB to $end kB (bound $limit kB)"
e2e_close_window "$id"
e2e_wait_exit 120
[ "$E2E_STATUS" = 0 ] || e2e_fail "the game did not end with status 0 on closing: $E2E_STATUS"
check_clean "after closing"
