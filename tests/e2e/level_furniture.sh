#!/usr/bin/env bash
# The level's furniture as the real game shows it on black (layers off), in
# the level of level_furniture.txt: the modal message pauses the game under
# a shade of 80 % with the info bar out, and nothing moves (the hatch hangs
# in the air) until Space; then the hatch drops into the hole, which shows
# its closed lid and stops turning, " Level Completed! " shows, the gate the
# ship's touch opened slides apart, and the level fades out and ends.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
demo="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$demo/2DArt.kvt" ] || e2e_fail "no demo data in $demo (the build's demo_data target writes it)"

e2e_start_xvfb
e2e_make_home
mkdir -p "$(e2e_settings_folder)"
"$CRESTWING_TOOLS/write_settings" "$(e2e_settings_folder)/GameSettings.dat" --windowed --layers-off ||
  e2e_fail "the settings writer failed"
game="$E2E_TMP/game"
mkdir -p "$game/Data/Levels"
for file in 2DArt.kvt CrestwingSFX.kap Ferrul.jpg; do ln -s "$demo/$file" "$game/Data/$file"; done
"$CRESTWING_TOOLS/make_level" "$CRESTWING_SOURCE_DIR/tests/e2e/level_furniture.txt" \
  "$game/Data/Levels/Level0.KVL" --pack "$demo/2DArt.kvt" || e2e_fail "the level writer refused the test level"
e2e_export "$demo/2DArt.kvt" HUDInfo1 "$E2E_TMP/infobar.png" || e2e_fail "the pack inspector cannot export HUDInfo1"

# Screen places: the right wall; the info bar's left end (the text starts
# at x 40) with its cyan rim; the hatch's picture; the closed lid's green
# light, at the hole's (502, 516) + 14 px and clear of the glow's bright
# middle; the lower gate leaf's top, 10 px below the gate's (182, 274)
# while closed; the centre line's middle, where the pause text shows, and
# its ends, which only " Level Completed! " reaches.  The looks read the
# window at once: on a busy machine a screenshot may take longer than the
# info bar's 10 s or the centre message's 3 s.
count_tool="$CRESTWING_TEST_PROGRAMS/count_colour"
count() { "$count_tool" "$@" | cut -d' ' -f1; }
brightness() { convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -format '%[fx:mean]' info:; }
between() { awk -v a="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(a != "" && a > lo && a < hi) }'; }
same_region() { # SHOT OTHER X Y W H
  e2e_below "$(e2e_region_difference "$1" "$3" "$4" "$5" "$6" "$2" "$3" "$4")" 0.004
}
# The wall's pixels at least the grey on every channel.
wall_lit() { count --at-least "window:$id" 740 100 56 300 "$1"; }

e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
log="$game/GameLog.txt"
shot="$E2E_TMP/shot.png"
e2e_enter_level "$id" "$log" || e2e_fail "the game did not reach its first level"
grep -qF "Loading Level 1" "$log" || e2e_fail "the log does not show \"Loading Level 1\""

# Paused at once: after the fade-in the picture stands still under the
# shade, the pause text shows and the bar is out.  Still means the same
# wall and the hatch at the same place over three looks or more and two
# seconds: the fade runs on the game's frame time, which a busy machine
# slows.  Each
# look is one reading of the window, and Space follows the still picture's
# one screenshot straight away: the bar's 10 s run on while the game is
# paused, and once they are over the bar goes in and the game resumes by
# itself.  What the look and the screenshot show is checked after Space.
same=0 still_since=0 last="" look=()
paused_still() {
  local n cx cy bar bar_y hatch
  mapfile -t look < <("$count_tool" --at-least "window:$id" 360 205 80 35 A0A0A0 -- 0 472 36 128 40C0F0 40 \
    -- --at-least 740 100 56 300 505050 -- --at-least 465 456 78 32 808080 \
    -- --scaled 187 286 36 20 DCB979 30 -- 497 525 11 11 40FF60 60 \
    -- --at-least 230 205 90 35 A0A0A0 -- --at-least 480 205 90 35 A0A0A0)
  [ "${#look[@]}" = 8 ] || return 1
  read -r n cx bar_y <<< "${look[1]}"
  bar=$n
  read -r n cx cy <<< "${look[3]}"
  hatch="$n $cx $cy"
  if [ "${look[0]%% *}" -ge 40 ] && [ "$bar" -ge 300 ] && between "$bar_y" 527 532 && still "${look[2]%% *} $hatch" "$last"; then
    same=$((same + 1))
  else
    same=0 still_since=$(date +%s%N)
  fi
  last="${look[2]%% *} $hatch"
  [ "$same" -ge 2 ] && [ $(($(date +%s%N) - still_since)) -ge 2000000000 ]
}
# still "WALL HATCH CX CY" "WALL HATCH CX CY": the same wall, and the hatch's
# bright pixels as many within 2 % and their centre within a pixel.
still() {
  local a b
  read -r -a a <<< "$1"
  read -r -a b <<< "$2"
  [ "${#b[@]}" = 4 ] && [ "${a[0]}" = "${b[0]}" ] && [ "${a[1]}" -gt 0 ] || return 1
  awk -v n="${a[1]}" -v m="${b[1]}" -v x="${a[2]}" -v u="${b[2]}" -v y="${a[3]}" -v v="${b[3]}" \
    'function d(p, q) { return p > q ? p - q : q - p } BEGIN { exit !(d(n, m) * 50 <= m && d(x, u) <= 1 && d(y, v) <= 1) }'
}
e2e_wait_until 60 paused_still ||
  e2e_fail "no still paused picture with the info bar out (the last look: ${look[*]:-none}; the one before: $last)"
paused=${look[2]%% *}
e2e_screenshot "$id" "$E2E_TMP/paused.png"
# Space resumes.  Under a shade of 80 % a pixel at least 0x50 was at least
# 0x64 without it: the resumed wall counts as many of those as the paused
# one did of these.
resumed() { [ "$(wall_lit 505050)" -gt $((paused * 6 / 5)) ]; }
e2e_hold_until space 30 resumed || e2e_fail "Space does not lift the shade (wall $(wall_lit 505050), paused $paused)"
unshaded=$(wall_lit 646464)
between "$unshaded" "$((paused * 9 / 10))" "$((paused * 11 / 10))" ||
  e2e_fail "the message's shade is not 80 % (paused $paused at 0x50, resumed $unshaded at 0x64)"
lit=$(wall_lit 505050)
[ "${look[4]%% *}" -ge 400 ] || e2e_fail "no closed gate leaf (${look[4]%% *} pixels)"
[ "${look[5]%% *}" -lt 3 ] || e2e_fail "the hole is closed before the hatch moved"
[ $((${look[6]%% *} + ${look[7]%% *})) -lt 10 ] || e2e_fail "the centre line is wide before the hole closed"
e2e_below "$(e2e_region_difference "$E2E_TMP/paused.png" 0 472 36 128 "$E2E_TMP/infobar.png" 0 0)" 0.03 ||
  e2e_fail "the info bar's end is not the pack's picture"

# What shows after it, each looked for in every look: the lid's green
# light; bright text at the centre line's ends; no gate leaf at the lower
# leaf's top while the wall is still lit (not yet the fade to black).
# All of a look is one reading of the window: the centre message shows for
# 3 s only, shorter than a few reads take on a busy machine, and the leaf
# and the wall must be seen in the same frame.
lids=0 completed=0 apart=0
after_space() {
  local n
  mapfile -t n < <(e2e_window_count "$id" 497 525 11 11 40FF60 60 \
    -- --at-least 230 205 90 35 A0A0A0 -- --at-least 480 205 90 35 A0A0A0 \
    -- --scaled 187 286 36 20 DCB979 30 -- --at-least 740 100 56 300 505050)
  [ "${#n[@]}" = 5 ] || return 1
  [ "${n[0]}" -ge 10 ] && lids=$((lids + 1))
  [ $((n[1] + n[2])) -ge 40 ] && completed=1
  [ "${n[3]}" -lt 20 ] && [ "${n[4]}" -ge $((lit * 9 / 10)) ] && apart=1
  [ "$lids" -ge 2 ] && [ "$completed" = 1 ] && [ "$apart" = 1 ]
}
e2e_wait_until 120 after_space ||
  e2e_fail "after Space: the closed lid seen $lids times, \" Level Completed! \" $completed, the leaves apart $apart"
e2e_screenshot "$id" "$shot"
same_region "$shot" "$E2E_TMP/paused.png" 465 456 78 32 && e2e_fail "the hatch is still where it hung"

# The fade's black lasts a moment only before the statistics screen: a
# machine too busy to look then shows the level's end by the release of
# its sprites, which follows the fade.
black() { [ "$(count "window:$id" 0 0 800 600 000000 3)" -ge 475000 ]; }
released() { grep -qF "CKVSprite:: Released KVSprite 'Eg_TileBlock'" "$log"; }
faded_out() { black || released; }
e2e_wait_until 60 faded_out || e2e_fail "the level does not fade to black"
e2e_wait_until 60 grep -qF "CKVSprite:: Released KVSprite 'Eg_TileBlock'" "$log" ||
  e2e_fail "the level's sprites are not released"

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
echo "PASS"
