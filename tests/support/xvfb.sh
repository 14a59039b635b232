# Sourced by the end-to-end tests: runs the real game in its own X server,
# as a player meets it.  Needs CRESTWING_BIN, CRESTWING_TOOLS and
# CRESTWING_TEST_PROGRAMS (ctest sets them).
#
#   e2e_start_xvfb [WIDTHxHEIGHT [OPTION...]]
#                                     own Xvfb on a free display, DISPLAY set;
#                                     the OPTIONs go to Xvfb
#   e2e_make_home                     temporary HOME and XDG_DATA_HOME
#   e2e_seed_windowed_settings        a settings file with full screen off
#   e2e_start_game FOLDER             starts the game in FOLDER (GAME_PID)
#   e2e_wait_window TITLE [SECONDS]   prints the window id once it is mapped
#   e2e_close_window ID               WM_DELETE_WINDOW, as the close box
#   e2e_wait_exit [SECONDS]           waits for the game; its status in E2E_STATUS
#                                     ("timeout" when it did not end)
#   e2e_screenshot ID FILE            the window's pixels as a PNG file
#   e2e_window_count ID [--at-least] X Y WIDTH HEIGHT RRGGBB [TOLERANCE] [-- ...]
#                                     pixels of that colour in each region of
#                                     the window now
#   e2e_pixels FILE X,Y...            each point's "R G B" on a line of its own
#   e2e_fail MESSAGE                  prints the log and fails the test
#   e2e_wait_until SECONDS COMMAND... runs COMMAND until it succeeds; false
#                                     once SECONDS have passed
#   e2e_hold_until KEY SECONDS COMMAND...
#                                     holds KEY down until COMMAND succeeds
#   e2e_screen_shows ID FILE CHECK... a screenshot passes CHECK
#   e2e_answer_message_box ID [SECONDS]
#                                     Return in the message box until the game
#                                     ends; its status in E2E_STATUS
#   e2e_game_on_black FOLDER LEVEL    a game folder of the demo pack and sound
#                                     library whose first level is LEVEL (the
#                                     level writer's text), played windowed
#                                     with the layers off

set -euo pipefail
unset SDL_VIDEODRIVER # the real X driver
E2E_TMP=$(mktemp -d)
XVFB_PID=""
GAME_PID=""

e2e_cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill -9 "$GAME_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  # E2E_KEEP=folder keeps the screenshots of a run for a look by hand.
  if [ -n "${E2E_KEEP:-}" ]; then mkdir -p "$E2E_KEEP" && cp "$E2E_TMP"/*.png "$E2E_KEEP"/ 2>/dev/null || true; fi
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  for log in "$E2E_TMP"/*/GameLog.txt; do
    [ -f "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
  done
  [ -f "$E2E_TMP/game.err" ] && { echo "--- stderr" >&2; tail -n 50 "$E2E_TMP/game.err" >&2; }
  exit 1
}

# A machine running every test at once may take many seconds for what takes
# a moment alone: tests wait for what the screen or the log shows, never a
# guessed time, and their limits are generous.
e2e_wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# A key the game polls is seen only if it is still down at a poll, and a busy
# machine can leave a poll late by more than any fixed pause: the key stays
# down until the game shows that it saw it.
e2e_hold_until() {
  local key=$1 seconds=$2 status=0
  shift 2
  xdotool keydown --delay 0 "$key"
  e2e_wait_until "$seconds" "$@" || status=1
  xdotool keyup --delay 0 "$key"
  return "$status"
}

# e2e_type_keys KEY...: each key held 0.3 s and released for 0.3 s, long
# enough for a slow game to poll it down and then up.
e2e_type_keys() {
  local key
  for key in "$@"; do
    xdotool keydown --delay 0 "$key"
    sleep 0.3
    xdotool keyup --delay 0 "$key"
    sleep 0.3
  done
}

e2e_start_xvfb() {
  local size=${1:-1024x768}
  exec 3> "$E2E_TMP/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "${@:2}" > "$E2E_TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  e2e_wait_until 60 test -s "$E2E_TMP/display" || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$E2E_TMP/display")"
}

e2e_make_home() {
  export HOME="$E2E_TMP/home"
  export XDG_DATA_HOME="$HOME/.local/share"
  mkdir -p "$XDG_DATA_HOME"
}

e2e_settings_folder() {
  echo "$XDG_DATA_HOME/Kestrova Studios Crestwing"
}

e2e_seed_windowed_settings() {
  mkdir -p "$(e2e_settings_folder)"
  "$CRESTWING_TOOLS/write_settings" "$(e2e_settings_folder)/GameSettings.dat" --windowed
}

# Effects show on black there: no background picture, no middle layer.
e2e_game_on_black() {
  local folder=$1 demo="$CRESTWING_BUILD_DIR/game/Data" file
  [ -f "$demo/2DArt.kvt" ] || e2e_fail "no demo data in $demo (the build's demo_data target writes it)"
  mkdir -p "$(e2e_settings_folder)" "$folder/Data/Levels"
  "$CRESTWING_TOOLS/write_settings" "$(e2e_settings_folder)/GameSettings.dat" --windowed --layers-off ||
    e2e_fail "the settings writer failed"
  for file in 2DArt.kvt CrestwingSFX.kap Ferrul.jpg; do ln -s "$demo/$file" "$folder/Data/$file"; done
  printf '%s\n' "$2" > "$E2E_TMP/level.txt"
  "$CRESTWING_TOOLS/make_level" "$E2E_TMP/level.txt" "$folder/Data/Levels/Level0.KVL" --pack "$demo/2DArt.kvt" ||
    e2e_fail "the level writer refused the test level"
}

e2e_start_game() {
  local folder=$1
  (cd "$folder" && exec "$CRESTWING_BIN") > "$E2E_TMP/game.out" 2> "$E2E_TMP/game.err" &
  GAME_PID=$!
}

e2e_wait_window() {
  local title=$1 deadline=$((SECONDS + ${2:-60})) id=""
  while [ "$SECONDS" -lt "$deadline" ]; do
    id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | head -n 1 | awk '{print $1}')
    if [ -n "$id" ] && [[ $(xwininfo -id "$id" 2>/dev/null) == *IsViewable* ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# A box just mapped may not heed a key yet, and some take their key only once
# focused by a click: Return, then a click and Return, again until the game
# ends.
e2e_answer_message_box() {
  local box=$1 deadline=$((SECONDS + ${2:-60}))
  E2E_STATUS=timeout
  while [ "$E2E_STATUS" = "timeout" ] && [ "$SECONDS" -lt "$deadline" ]; do
    xdotool windowfocus "$box" key Return 2> /dev/null || true
    e2e_wait_exit 2
    [ "$E2E_STATUS" = "timeout" ] || break
    xdotool mousemove --window "$box" 10 10 click 1 key Return 2> /dev/null || true
    e2e_wait_exit 2
  done
}

e2e_close_window() {
  "$CRESTWING_TEST_PROGRAMS/wm_delete" "$1"
}

e2e_wait_exit() {
  local deadline=$((SECONDS + ${1:-60}))
  E2E_STATUS=timeout
  while [ "$SECONDS" -lt "$deadline" ]; do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      E2E_STATUS=0
      wait "$GAME_PID" || E2E_STATUS=$?
      GAME_PID=""
      return 0
    fi
    sleep 0.1
  done
}

e2e_screenshot() {
  import -window "$1" "$2"
}

# e2e_window_count ID [--at-least] X Y WIDTH HEIGHT RRGGBB [TOLERANCE]
#     [-- [--at-least] X Y WIDTH HEIGHT RRGGBB [TOLERANCE]]...: how many
# pixels of each region of the window have the colour (count_colour's
# rules), one region a line, all read at one moment: a moment where a
# screenshot through the picture tools can take seconds on a busy machine,
# longer than a splash lasts.
e2e_window_count() {
  e2e_window_read "$@" | cut -d' ' -f1
}

# e2e_window_read ID [--at-least] X Y ...: the same, count_colour's lines
# whole ("COUNT CX CY").
e2e_window_read() {
  local id=$1 at_least=()
  shift
  if [ "$1" = "--at-least" ]; then at_least=(--at-least); shift; fi
  "$CRESTWING_TEST_PROGRAMS/count_colour" "${at_least[@]}" "window:$id" "$@"
}

# e2e_pixel FILE X Y: the pixel's red, green and blue, 0-255, as "R G B".
e2e_pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}

# e2e_hold KEY: down, a pause, up.  A busy game may poll only after the key
# is up again and miss it: steps that try again until the game shows the
# effect use it, a step that must land the first time uses e2e_hold_until.
e2e_hold() {
  xdotool keydown --delay 0 "$1"
  sleep 0.2
  xdotool keyup --delay 0 "$1"
}

# One process for all the points: a check racing a splash's timeline on a
# busy machine must not start a program for each pixel.
e2e_pixels() {
  local file=$1 format="" point
  shift
  for point in "$@"; do
    format+="%[fx:int(255*p{$point}.r)] %[fx:int(255*p{$point}.g)] %[fx:int(255*p{$point}.b)]\n"
  done
  convert "$file" -depth 8 -format "$format" info:
}

# e2e_wait_screen ID FILE SECONDS CHECK...: takes screenshots of the window
# into FILE until the command CHECK... (given FILE as its last argument)
# succeeds; false when SECONDS pass first.  Timelines of the game then need
# no guessed sleeps, however loaded the machine is.
e2e_wait_screen() {
  local id=$1 file=$2 seconds=$3
  shift 3
  e2e_wait_until "$seconds" e2e_screen_shows "$id" "$file" "$@"
}

# e2e_screen_shows ID FILE CHECK...: one screenshot of the window into FILE
# passes CHECK... (given FILE as its last argument); with e2e_hold_until, a
# key held until the screen shows what it does.
e2e_screen_shows() {
  local id=$1 file=$2
  shift 2
  e2e_screenshot "$id" "$file" 2>/dev/null && "$@" "$file"
}

# e2e_export PACK SPRITE FILE: the sprite's first frame as the game decodes
# it, as a PNG file.
e2e_export() {
  "$CRESTWING_TOOLS/pack_inspect" "$1" export "$2" 0 "$3" > /dev/null
}

# e2e_region_difference SHOT X Y W H PICTURE PX PY: the mean absolute
# difference (0 to 1) between the W x H region of the screenshot at (X, Y)
# and that of the picture at (PX, PY), the picture laid on black.
e2e_region_difference() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 picture=$6 px=$7 py=$8
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$E2E_TMP/region-shown.png"
  convert "$picture" -crop "${w}x${h}+${px}+${py}" +repage -background black -alpha remove "$E2E_TMP/region-wanted.png"
  (compare -metric MAE "$E2E_TMP/region-shown.png" "$E2E_TMP/region-wanted.png" null: 2>&1 || true) |
    sed -n 's/.*(\(.*\)).*/\1/p'
}

# e2e_below NUMBER LIMIT: true for a number below the limit.
e2e_below() {
  awk -v d="$1" -v l="$2" 'BEGIN { exit !(d != "" && d < l) }'
}

# e2e_near "R G B" "R G B" [TOLERANCE]: two colours alike channel by channel.
e2e_near() {
  local tolerance=${3:-8} a b
  read -r -a a <<< "$1"
  read -r -a b <<< "$2"
  local i
  for i in 0 1 2; do
    [ $(( a[i] > b[i] ? a[i] - b[i] : b[i] - a[i] )) -le "$tolerance" ] || return 1
  done
}

# e2e_click ID X Y: the pointer to (X, Y) in the window, the left button
# held for a moment, as the game must see it held.
e2e_click() {
  xdotool mousemove --window "$1" "$2" "$3"
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
}

# e2e_click_until ID X Y SECONDS COMMAND...: the pointer to (X, Y) in the
# window, the left button held until COMMAND succeeds.
e2e_click_until() {
  local id=$1 x=$2 y=$3 seconds=$4 status=0
  shift 4
  xdotool mousemove --window "$id" "$x" "$y"
  xdotool mousedown 1
  e2e_wait_until "$seconds" "$@" || status=1
  xdotool mouseup 1
  return "$status"
}

# e2e_main_menu_shows PACK SHOT [SELECTED]: the main menu's button pictures
# stand at their places, each but the selected one (its index; it pulses)
# as the pack has it, inside its outline.  The buttons are compared side by
# side in one strip, so a check takes two runs of the picture tools.
e2e_main_menu_shows() {
  local pack=$1 shot=$2 selected=${3:--1} i=0 name x y
  local wanted="$E2E_TMP/menu-buttons-$selected.png" shown="$E2E_TMP/menu-buttons-shown.png"
  local crops=() parts=()
  for name in New MenuLoadGame Options Help Topscores Exit Credits; do
    if [ "$i" != "$selected" ]; then
      if [ "$i" = 6 ]; then x=0; y=550; else x=300; y=$((200 + 45 * i)); fi
      crops+=( \( -clone 0 -crop "177x35+$((x + 4))+$((y + 4))" +repage \) )
      [ -f "$E2E_TMP/button-$name.png" ] || e2e_export "$pack" "$name" "$E2E_TMP/button-$name.png" || return 1
      parts+=( \( "$E2E_TMP/button-$name.png" -crop 177x35+4+4 +repage \) )
    fi
    i=$((i + 1))
  done
  [ -f "$wanted" ] || convert "${parts[@]}" -append -background black -alpha remove "$wanted" || return 1
  convert "$shot" "${crops[@]}" -delete 0 -append "$shown" || return 1
  e2e_below "$( (compare -metric MAE "$shown" "$wanted" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p')" 0.01
}

# e2e_pass_splashes LOG: holds a key, which cuts each logo splash short once
# its 2-second wait is over, until the log shows that the main menu has
# loaded its pictures; fails when the game ends first or the menu never
# comes.
e2e_pass_splashes() {
  e2e_hold_until space 60 e2e_menu_loaded "$1" || e2e_fail "the main menu did not load its pictures"
}

e2e_menu_loaded() {
  grep -qF "KSVISpritePack:: Loading Texture from Pack: 'MenuStarGate'" "$1" 2>/dev/null && return 0
  kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended during the start"
  return 1
}

# e2e_walk_to_level ID LOG [SECONDS]: walks from the game's start to the
# loading of its first level as a player does: past the splashes to the
# main menu, Enter on New, Enter on the difficulty, a left click clear of
# every button past the intro, Enter on the world map's Continue; each step
# again until the log LOG shows the level being loaded.  False when the game
# ends or SECONDS pass first.
e2e_walk_to_level() {
  local id=$1 log=$2 seconds=${3:-90} until
  xdotool windowfocus --sync "$id" 2> /dev/null || true
  e2e_pass_splashes "$log"
  until=$(($(date +%s) + seconds))
  while [ "$(date +%s)" -lt "$until" ]; do
    grep -qF "Loading Level" "$log" 2> /dev/null && return 0
    kill -0 "$GAME_PID" 2> /dev/null || return 1
    e2e_hold Return
    sleep 0.4
    grep -qF "Loading Level" "$log" 2> /dev/null && return 0
    e2e_click "$id" 507 390 2> /dev/null || true
    sleep 0.3
  done
  grep -qF "Loading Level" "$log" 2> /dev/null
}

# e2e_pass_loading_screen LOG [SECONDS]: the loading screen of the first two
# levels waits for a key once the level is loaded: Enter held until the log
# LOG shows the loading loop has ended; fails when the game ends first,
# false when SECONDS pass first.
e2e_pass_loading_screen() {
  e2e_hold_until Return "${2:-90}" e2e_loading_ended "$1"
}

e2e_loading_ended() {
  grep -qF "Loading Loop Broke" "$1" 2>/dev/null && return 0
  kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended on the loading screen"
  return 1
}

# e2e_enter_level ID LOG [SECONDS]: both, into the first level; what the
# level shows then is the caller's to wait for.
e2e_enter_level() {
  e2e_walk_to_level "$@" && e2e_pass_loading_screen "$2" "${3:-90}"
}

# e2e_pixels_match FILE WIDTHxHEIGHT "X,Y R G B"...: the picture has that
# size and those pixels (0-255); sets $seen to what differs.
e2e_pixels_match() {
  local file=$1 size=$2 shown points=() pixels=() i want
  shift 2
  seen=""
  shown=$(identify -format '%wx%h' "$file" 2>/dev/null) || shown="unreadable"
  [ "$shown" = "$size" ] || { seen="the picture is $shown, expected $size"; return 1; }
  for i in "$@"; do points+=("${i%% *}"); done
  mapfile -t pixels < <(e2e_pixels "$file" "${points[@]}")
  i=0
  for want in "$@"; do
    want=${want#* }
    [ "${pixels[$i]:-}" = "$want" ] || seen+="pixel (${points[$i]}) is ${pixels[$i]:-unread}, expected $want; "
    i=$((i + 1))
  done
  [ -z "$seen" ]
}

# e2e_expect_cursor X Y CURSOR_X CURSOR_Y [ID]: moves the pointer to (X, Y)
# on the screen (with ID: in that window's client area) and waits until a
# program that prints "cursor X Y" to $E2E_TMP/game.out whenever the
# application manager's cursor changes reads the expected back-buffer
# position; fails with what it read.
e2e_last_cursor() { grep '^cursor' "$E2E_TMP/game.out" | tail -n 1; }
e2e_cursor_reads() { [ "$(e2e_last_cursor)" = "cursor $1 $2" ]; }
e2e_expect_cursor() {
  local x=$1 y=$2 id=${5:-}
  if [ -n "$id" ]; then xdotool mousemove --window "$id" "$x" "$y"; else xdotool mousemove "$x" "$y"; fi
  e2e_wait_until 30 e2e_cursor_reads "$3" "$4" ||
    e2e_fail "the pointer at ($x, $y) reads $(e2e_last_cursor), expected cursor $3 $4"
}
