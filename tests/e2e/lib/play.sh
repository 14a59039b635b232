# Helpers of the end-to-end tests that play the demo data from a new or a
# loaded game to a level's end and on to the name entry.  Sourced after
# tests/support/xvfb.sh with data set to the demo Data folder; the checks
# read id, the game's window, and log, its log.
source "$CRESTWING_SOURCE_DIR/tests/e2e/lib/game.sh"
e2e_export "$data/2DArt.kvt" PromptBackground "$E2E_TMP/band.png" || e2e_fail "the pack inspector cannot export the band"
e2e_export "$data/2DArt.kvt" Shot1 "$E2E_TMP/shot1.png" || e2e_fail "the pack inspector cannot export Shot1"
map="KSVISpritePack:: Loading Texture from Pack: 'WorldMap'"

# The first story picture over rows 134 to 453.
shows_shot1() { e2e_below "$(e2e_region_difference "$1" 0 134 800 320 "$E2E_TMP/shot1.png" 0 0)" 0.01; }
# The prompt band across the middle: its light-blue edges at y 185 and 414.
edge=$(e2e_pixel "$E2E_TMP/band.png" 100 1)
band_shows() { e2e_near "$(e2e_pixel "$1" 100 185)" "$edge" && e2e_near "$(e2e_pixel "$1" 700 414)" "$edge"; }

# The name prompt: the band over the main menu's screen, entered for the
# COUNT-th time (the log's loads of its picture), what is typed from x 20
# at y 220 and the blinking caret after it.
menus() { [ "$(grep -cF "Loading Texture from Pack: 'MenuStarGate'" "$log")" -ge "$1" ]; }
name_prompt_shows() { band_shows "$2" && menus "$1"; }
# The right end of what is lit on the prompt's line, below the title's foot,
# from x 18 (0 for nothing).
text_end() {
  convert "$1" -crop 500x24+18+226 +repage -colorspace Gray -threshold 35% -trim \
    -format '%[fx:mean>0?page.x+w:0]' info: 2>/dev/null
}
# The furthest the caret reaches in a few pictures.
furthest_end() {
  local i end furthest=0
  for i in 1 2 3 4; do
    e2e_screenshot "$id" "$E2E_TMP/end.png" && end=$(text_end "$E2E_TMP/end.png") && [ "${end:-0}" -gt "$furthest" ] &&
      furthest=$end
  done
  echo "$furthest"
}
grown() { band_shows "$1" && [ "$(text_end "$1")" -gt $((typed_end + 5)) ]; }
# type_name LETTER...: in capitals, each held until the line has grown by it.
type_name() {
  local key
  [ "$(furthest_end)" -gt 0 ] || e2e_fail "no caret in the name prompt"
  xdotool keydown --delay 0 Shift_L
  for key in "$@"; do
    typed_end=$(furthest_end)
    e2e_hold_until "$key" 60 e2e_screen_shows "$id" "$E2E_TMP/typed.png" grown ||
      { xdotool keyup --delay 0 Shift_L; e2e_fail "$key was not typed"; }
  done
  xdotool keyup --delay 0 Shift_L
}

# What play shows, read from the window at one moment, as "PAUSE SCORE
# MESSAGE DARK": the white pixels where "  PAUSE  " stands at (400, 210)
# (173 of them while paused; the level's banner there is dimmer once it
# fades), the HUD's "SCORE" label at its full colour (92 once the level has
# faded in), the nearly white pixels of the message line at y 560 (the
# cheat's " Cheat Code Activated ") and the nearly black pixels of the
# whole window.
play_read() {
  e2e_window_count "$id" --at-least 330 195 140 55 EFEFEF -- 722 8 60 20 90C8FF 8 \
    -- --at-least 220 550 380 30 C8C8C8 -- 0 0 800 600 000000 40 | paste -sd' '
}
play_shows() {
  local pause score message dark
  read -r pause score message dark <<< "$(play_read)"
  case $1 in
    paused) [ "${pause:-0}" -ge 100 ] ;;
    running) [ "${score:-0}" -ge 60 ] && [ "${pause:-999}" -le 20 ] ;;
    # The word took: its message, or the level faded nearly to black, or
    # gone already (its item pictures, which every level loads, released).
    ended) [ "${message:-0}" -ge $((message_before + 100)) ] || [ "${dark:-0}" -ge 470000 ] ||
      [ "$(items_released)" -gt "$released_before" ] ;;
  esac
}
items_released() { grep -cF "Released KVSprite 'ItemPrimGun'" "$log" || true; }
# p_until STATE: P held until play shows STATE.  A press the game takes for
# the last one still held (it polled no release between) does nothing: P
# comes again after a release.
p_until() {
  local i
  for i in 1 2 3 4 5 6; do
    e2e_hold_until p 10 play_shows "$1" && return 0
    sleep 0.3
  done
  return 1
}
# skip_level: the level-skip cheat typed in play.  The game sees a key only
# if a poll finds it down: each letter is held 0.3 s.  Its P pauses the
# game (its release while paused is not typed); a second P resumes, and its
# release is: each P is held until the window shows it acted.  The letters
# show nothing: the word comes again until the level ends.  Waits first for
# the level to fade in and its banner to fade out, which would hide the
# pause.
skip_level() {
  local attempt
  e2e_wait_until 120 play_shows running || e2e_fail "the level does not show (read: $(play_read))"
  for attempt in 1 2 3 4 5; do
    message_before=$(play_read | cut -d' ' -f3)
    released_before=$(items_released)
    e2e_type_keys q x s k i
    p_until paused || e2e_fail "P did not pause the level (read: $(play_read))"
    p_until running || e2e_fail "P did not resume the level (read: $(play_read))"
    e2e_type_keys s t a g e
    e2e_wait_until 30 play_shows ended && return 0
  done
  e2e_fail "the level did not end after QXSKIPSTAGE (read: $(play_read))"
}
