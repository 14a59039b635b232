#!/usr/bin/env bash
# The score tables on the demo data, with ACE 20000 in the local table and
# the maker's score server reached through a proxy that is the loopback
# score server: Top Scores shows the local table; Online, then Update shows
# the waiting lines while the server holds its answer (until they have been
# seen, however long a busy machine takes to show them), then the server's
# table; the server was asked for its table and sent ACE's score for its
# lowest slot; after closing, the stored online table begins with ACE.
source "$CRESTWING_SOURCE_DIR/tests/support/xvfb.sh"
data="$CRESTWING_BUILD_DIR/game/Data"
[ -f "$data/2DArt.kvt" ] || e2e_fail "no demo data in $data (the build's demo_data target writes it)"
e2e_start_xvfb
e2e_make_home
mkdir -p "$(e2e_settings_folder)"
settings="$(e2e_settings_folder)/GameSettings.dat"
"$CRESTWING_TOOLS/write_settings" "$settings" --windowed --local ACE=20000 || e2e_fail "cannot seed the settings"

server_log="$E2E_TMP/server.log"
python3 "$CRESTWING_SOURCE_DIR/tests/support/score_server.py" --log "$server_log" --script "hold:$E2E_TMP/answer" --lifetime 300 \
  > "$E2E_TMP/server.port" &
SERVER_PID=$!
trap 'kill "$SERVER_PID" 2> /dev/null || true; e2e_cleanup' EXIT
e2e_wait_until 60 test -s "$E2E_TMP/server.port" || e2e_fail "the score server did not start"
port=$(head -n 1 "$E2E_TMP/server.port")
[ -n "$port" ] || e2e_fail "the score server did not start"
export http_proxy="http://127.0.0.1:$port"
unset no_proxy NO_PROXY HTTP_PROXY

game="$E2E_TMP/game"
mkdir -p "$game"
ln -s "$data" "$game/Data"
log="$game/GameLog.txt"
e2e_start_game "$game"
id=$(e2e_wait_window "Kestrova Studios: Crestwing" 60) || e2e_fail "no game window"
xdotool windowfocus --sync "$id"
e2e_pass_splashes "$log"
menu_shows() { e2e_main_menu_shows "$data/2DArt.kvt" "$1" 0; }
e2e_wait_screen "$id" "$E2E_TMP/menu.png" 60 menu_shows || e2e_fail "the main menu did not show"

# Colours of the framed dialogs' inside, and of what stands on it.
e2e_export "$data/2DArt.kvt" MenuDialogGeneric "$E2E_TMP/frame.png" || e2e_fail "the pack inspector cannot export the frame"
inside=$(e2e_pixel "$E2E_TMP/frame.png" 32 31)
framed() { e2e_near "$(e2e_pixel "$1" 620 300)" "$inside" && e2e_near "$(e2e_pixel "$1" 420 490)" "$inside"; }
online_shown() { framed "$1" && ! e2e_near "$(e2e_pixel "$1" 470 480)" "$inside"; }
lit() { [ "$(convert "$1" -crop "$2" -colorspace Gray -format '%[fx:maxima>0.35]' info:)" = 1 ]; }
# The table's "-" of its first row (x = left + 30), and the waiting lines
# centred on left + 220 at top + 220.
table_shown() { online_shown "$1" && lit "$1" 12x16+228+100; }
waiting_shown() { online_shown "$1" && lit "$1" 300x24+270+280 && ! lit "$1" 12x16+228+100; }

# A button acts on its press and not again while held, so it is held until
# the screen shows what it leads to: a loaded machine's frames may be longer
# than a click.
press_until() {
  local x=$1 y=$2 file=$3 check=$4 shown=0
  xdotool mousemove --window "$id" "$x" "$y"
  sleep 0.1
  xdotool mousedown 1
  e2e_wait_screen "$id" "$file" 60 "$check" && shown=1
  xdotool mouseup 1
  [ "$shown" = 1 ]
}
press_until 392 401 "$E2E_TMP/local.png" framed || e2e_fail "Top Scores did not show the local table"
lit "$E2E_TMP/local.png" 12x16+228+93 || e2e_fail "no rows in the local table"
press_until 299 518 "$E2E_TMP/online.png" table_shown || e2e_fail "Online did not show the online table"
press_until 544 488 "$E2E_TMP/waiting.png" waiting_shown || e2e_fail "no waiting lines during the exchange"
touch "$E2E_TMP/answer"
e2e_wait_screen "$id" "$E2E_TMP/updated.png" 60 table_shown || e2e_fail "the table did not come back"

python3 - "$server_log" "$(date +%Y-%m-%d)" << 'PYTHON' || e2e_fail "the server's requests were not a fetch and ACE's submission"
import json, sys
entries = [json.loads(line) for line in open(sys.argv[1])]
assert len(entries) == 2, entries
fetch, submit = entries
for entry in entries:
    assert "error" not in entry, entry
    assert entry["host"] == "hiscores.kestrova-studios.example", entry["host"]
    assert entry["line"].startswith("POST http://hiscores.kestrova-studios.example/hiscoreupdater.php "), entry["line"]
assert fetch["fields"] == [["gameID", "1"], ["OperationID", "1"]], fetch["fields"]
assert submit["fields"] == [["gameID", "1"], ["OperationID", "2"], ["slotID", "14"], ["playerName", "ACE"],
                            ["score", "20000"], ["date", sys.argv[2]]], submit["fields"]
PYTHON

e2e_close_window "$id"
e2e_wait_exit 60; status=$E2E_STATUS
[ "$status" = "0" ] || e2e_fail "exit status $status, expected 0"
grep -q "Exception Occured!" "$log" && e2e_fail "a fatal error was reported"
"$CRESTWING_TOOLS/write_settings" "$settings" --list > "$E2E_TMP/stored.txt" || e2e_fail "cannot list the settings"
grep -qP '^online\t0\tACE\t20000$' "$E2E_TMP/stored.txt" || e2e_fail "the stored online table: $(grep online "$E2E_TMP/stored.txt")"
grep -qP '^online\t1\tsrv00\t15000$' "$E2E_TMP/stored.txt" || e2e_fail "the server's table was not stored"
echo "PASS"
