#!/usr/bin/env bash
# What a screen reader gets from the game, read over the desktop's
# accessibility bus by a client of its own (accessibility_reader.py, through
# libatspi, as Orca reads it): the windows as frames with their titles; during
# a game the score, the level, the best score and the run counters, each with
# its caption; the well and the key control described, and the phase of the
# game told as it changes (playing, paused, over); the High Scores entries as
# a table under its header; How to Play and the about box; and no internal
# control name anywhere. The game runs as on a desktop where a reader is on:
# a session bus, the accessibility bus started on it, and its status set to
# "screen reader enabled", which Qt reads at start.
#   accessibility.sh /path/to/huestack [WM]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: accessibility.sh /path/to/huestack [WM]}
wm=${2:-none}
reader_py=$(dirname "${BASH_SOURCE[0]}")/accessibility_reader.py

e2e_need dbus-daemon gdbus
[ -x /usr/libexec/at-spi-bus-launcher ] ||
  e2e_fail "the accessibility bus is not installed (at-spi2-core; ./scripts/test installs it)"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  e2e_fail "python3-gi and gir1.2-atspi-2.0 are not installed (./scripts/test installs them)"

score_file=$E2E_TMP/home/data/huestack/DroplingHighScore.dat

# reader COMMAND...: what the reader gets (see accessibility_reader.py).
reader() { /usr/bin/python3 "$reader_py" "$GAME_PID" "$@" 2>>"$E2E_ARTIFACTS/reader.log"; }

# A session bus of the test's own, and the accessibility bus on it with a
# reader on, as a desktop has them once Orca runs. The accessibility bus
# puts its socket in the runtime folder of the session that starts it: the
# test's own, so that tests side by side never share one.
start_accessibility_bus() {
  local address_file=$E2E_TMP/session-bus
  : >"$address_file"
  mkdir -p "$E2E_TMP/home" "$E2E_TMP/runtime" && chmod 700 "$E2E_TMP/runtime"
  env HOME="$E2E_TMP/home" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
    dbus-daemon --session --nofork --print-address=3 3>"$address_file" >"$E2E_ARTIFACTS/session-bus.log" 2>&1 &
  E2E_STOP_PIDS+=($!)
  e2e_until 10 grep -q . "$address_file" || e2e_fail "no session bus (see session-bus.log)"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
  export DBUS_SESSION_BUS_ADDRESS
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >"$E2E_ARTIFACTS/a11y-bus.log" 2>&1 ||
    e2e_fail "the accessibility bus did not start (see a11y-bus.log)"
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' \
    >>"$E2E_ARTIFACTS/a11y-bus.log" 2>&1 || e2e_fail "the screen reader could not be turned on (see a11y-bus.log)"
  e2e_log "accessibility bus up, screen reader on"
}

# A table of three on a fresh file: the score file's records, 31 bytes each
# (a name of 25 bytes in the table's code page, blank-filled; the score and
# the level as little-endian integers).
write_scores() {
  mkdir -p "$(dirname "$score_file")"
  /usr/bin/python3 - "$score_file" <<'PY' || e2e_fail "could not write the score file"
import struct, sys
# Bob's 100 lies below any game brought to its end (15 blocks and more at
# 50 points each), so the game played here makes the table however its
# blocks fall; below the lowest of a table, a score goes unrecorded.
records = [("Ada", 50000, 3), ("Zo\u00eb", 2500, 2), ("Bob", 100, 1)]
with open(sys.argv[1], "wb") as out:
    for name, score, level in records:
        out.write(struct.pack("<25sih", name.encode("cp1252").ljust(25, b" "), score, level))
PY
}

# (The reader's answer is read whole before it is searched: grep -q would
# stop reading at the first match and cut the reader off.)
_window_read() { local windows; windows=$(reader windows) || return 1; grep -qx "$1" <<<"$windows"; }
_on_bus() { _window_read $'frame\tHuestack'; }
_heard() { grep -qF -- "$1" "$E2E_TMP/heard.log" 2>/dev/null; }
# _heard_since N TEXT: a line after the first N of the listener's log holds TEXT.
_heard_since() { tail -n "+$(($1 + 1))" "$E2E_TMP/heard.log" 2>/dev/null | grep -qF -- "$2"; }
heard_lines() { wc -l <"$E2E_TMP/heard.log"; }
# _heard_times LINE N: the listener has logged LINE N times or more.
_heard_times() { [ "$(grep -cxF -- "$1" "$E2E_TMP/heard.log" 2>/dev/null)" -ge "$2" ]; }

# expect_heard TEXT WHAT: the reader is told TEXT (a line of the listener's
# log, or part of one) within 10 s.
expect_heard() {
  e2e_until 10 _heard "$1" || e2e_fail "the reader was not told $2 (heard: $(tail -n 5 "$E2E_TMP/heard.log" | tr '\n' '|'))"
  e2e_log "told: $2"
}

expect_no_leaks() {
  local leaks
  leaks=$(reader leaks) || e2e_fail "internal names reach the reader $1: $leaks"
  e2e_log "no internal name reaches the reader $1"
}

save_tree() { reader tree >"$E2E_ARTIFACTS/$1" || e2e_fail "the reader could not read the tree for $1"; }

# The score the reader reads, as a number.
score_read() { reader counters | sed -n 's/^Current Score\tCurrent Score: \([0-9]*\)$/\1/p'; }
_score_above() { local s; s=$(score_read); [ -n "$s" ] && [ "$s" -gt "$1" ]; }

_name_box_up() { [ -n "$(e2e_titled 'Game Over')" ]; }
_window_gone() { [ -z "$(e2e_titled "$1")" ]; }

e2e_start_desktop "$wm"
start_accessibility_bus
write_scores
e2e_start_game "$game"
e2e_wait_window Huestack
main=$GAME_WID
e2e_until 15 _on_bus || e2e_fail "the game did not come onto the accessibility bus as a frame \"Huestack\" (reader.log: $(tail -n 2 "$E2E_ARTIFACTS/reader.log" | tr '\n' ' '))"
save_tree tree-start.txt
e2e_log "the game is on the accessibility bus (tree-start.txt)"

# --- Before a game ---------------------------------------------------------------
focused=$(reader focused)
[ "$focused" = $'panel\tNo game\tThe well is empty. New Game (Alt+N) starts a game; How to Play, in Help (Alt+H), tells the keys.' ] ||
  e2e_fail "the reader finds the keyboard at \"$focused\", not at the game's panel telling that no game is under way"
expect_no_leaks "before a game"

/usr/bin/python3 "$reader_py" "$GAME_PID" listen "$E2E_TMP/heard.log" 2>>"$E2E_ARTIFACTS/reader.log" &
E2E_STOP_PIDS+=($!)
e2e_until 10 _heard listening || e2e_fail "the reader's listener did not start (see reader.log)"

# --- During a game -----------------------------------------------------------------
e2e_key alt+n
expect_heard $'accessible-name\tpanel\tGame playing' "\"Game playing\" at New Game"
# A few blocks dropped, and the score read again: the counters are read as
# they stand now.
e2e_key 5 5 5
e2e_until 10 _score_above 0 || e2e_fail "the reader's score stayed at \"$(score_read)\" while blocks dropped"
counters=$(reader counters)
printf '%s\n' "$counters" >"$E2E_ARTIFACTS/counters.txt"
for pattern in $'^Current Score\tCurrent Score: [1-9][0-9]*$' $'^Level\tLevel: 1$' $'^High Score\tHigh Score: 50000$' \
  $'^3 in a Row\t3 in a Row: [0-9]+$' $'^4 in a Row\t4 in a Row: [0-9]+$'; do
  grep -qE "$pattern" <<<"$counters" ||
    e2e_fail "the reader does not read \"$pattern\" with its caption; it reads: $(tr '\n' '|' <<<"$counters")"
done
e2e_log "counters read with their captions: $(tr '\t\n' ' |' <<<"$counters")"
well=$(reader find canvas)
grep -qE $'^Well\tGame playing\\. (Blue|Green|Black|Yellow|Red|White) block falling in column [1-4]\\. ' <<<"$well" ||
  e2e_fail "the well reads \"$well\", not the phase and the falling block's colour and column"
e2e_log "the well: $well"
# Paused just after a block appears, high in the well: the block stays where
# it is, and steered to each wall it is said in its new column. The pause
# and its end are told.
before=$(heard_lines)
e2e_key 5
e2e_until 10 _heard_since "$before" $'accessible-description\tpanel\t' ||
  e2e_fail "the reader was not told of the next block after a drop"
e2e_key 0
expect_heard $'accessible-name\tpanel\tGame paused' "\"Game paused\" at the pause key"
column=$(reader find canvas | sed -n 's/.* block falling in column \([1-4]\)\..*/\1/p')
[ -n "$column" ] || e2e_fail "the well does not say in which column the block falls: $(reader find canvas)"
if [ "$column" -le 2 ]; then walls="6 4 4 1"; else walls="4 1 6 4"; fi
read -r key1 wall1 key2 wall2 <<<"$walls"
for steer in "$key1 $wall1" "$key2 $wall2"; do
  read -r key wall <<<"$steer"
  before=$(heard_lines)
  e2e_key "$key" "$key" "$key"
  e2e_until 10 _heard_since "$before" "block falling in column $wall." ||
    e2e_fail "the reader was not told of the block steered into column $wall (heard: $(tail -n 3 "$E2E_TMP/heard.log" | tr '\t\n' ' |'))"
  e2e_log "told: the block steered from column $column into column $wall"
  column=$wall
done
e2e_key 0
e2e_until 10 _heard_times $'object:property-change:accessible-name\tpanel\tGame playing' 2 ||
  e2e_fail "the reader was not told \"Game playing\" when the game went on after the pause"
e2e_log "told: \"Game playing\" when the game went on"
save_tree tree-game.txt
expect_no_leaks "during a game"

# --- The game brought to its end: every block to the left column ---------------------
drops=0
until _name_box_up; do
  e2e_game_running || e2e_fail "the game ended during play (see game.log)"
  [ "$drops" -lt 80 ] || e2e_fail "no game over after $drops drops into the left column"
  e2e_key 4 4 4 5
  drops=$((drops + 1))
done
expect_heard $'accessible-name\tpanel\tGame over' "\"Game over\" at the end of the game"
e2e_until 5 _window_read $'dialog\tGame Over' ||
  e2e_fail "the name box is not read as a dialog \"Game Over\": $(reader windows | tr '\t\n' ' |')"
e2e_wait_keyboard "$(e2e_titled 'Game Over')"
# A name typed with the reader on is stored as typed. (Any drop key of the
# last batch that reached the box once it was up is the box's: all of it is
# replaced.)
e2e_key ctrl+a R e a d e r Return
e2e_until 10 _window_read $'frame\tHigh Scores' || e2e_fail "High Scores is not read as a frame after the game over"
e2e_until 10 _window_read $'frame\tSub Totals' || e2e_fail "Sub Totals is not read as a frame after the game over"

# --- High Scores' entries, as a table --------------------------------------------------
table=$(reader table "High Scores") || e2e_fail "the reader finds no table in High Scores: $table"
printf '%s\n' "$table" >"$E2E_ARTIFACTS/high-scores.txt"
e2e_log "High Scores reads: $(tr '\t\n' ' |' <<<"$table")"
mapfile -t lines <<<"$table"
[ "${lines[0]}" = $'#\tName\tScore\tLevel' ] || e2e_fail "the table's headers read \"${lines[0]}\""
[ "${#lines[@]}" -eq 5 ] || e2e_fail "the table reads ${#lines[@]} lines, not the header and four entries"
[ "${lines[1]}" = $'1\tAda\t50000\t3' ] || e2e_fail "the first entry reads \"${lines[1]}\", not Ada's"
grep -qxE $'[2-4]\tZo\xc3\xab\t2500\t2' <<<"$table" || e2e_fail "no entry reads Zoë's 2500 at level 2"
grep -qxE $'[2-4]\tBob\t100\t1' <<<"$table" || e2e_fail "no entry reads Bob's 100 at level 1"
grep -qxE $'[2-4]\tReader\t[0-9]+\t[0-9]+' <<<"$table" ||
  e2e_fail "the game just played is not among the entries under the name typed, Reader"
for i in 1 2 3 4; do
  [ "${lines[i]%%$'\t'*}" = "$i" ] || e2e_fail "entry $i reads its place as \"${lines[i]%%$'\t'*}\""
done
expect_no_leaks "with High Scores and Sub Totals open"
save_tree tree-game-over.txt

# --- How to Play and the about box ---------------------------------------------------
# Sub Totals over High Scores over the main window: each closes on Escape.
e2e_wait_keyboard "$(e2e_titled 'Sub Totals')"
e2e_key Escape
e2e_wait_keyboard "$(e2e_titled 'High Scores')"
e2e_key Escape
e2e_wait_keyboard "$main"
e2e_pick "Help>How to Play"
e2e_until 10 _window_read $'frame\tHow to Play Huestack' || e2e_fail "How to Play is not read as a frame"
e2e_wait_keyboard "$(e2e_titled 'How to Play Huestack')"
e2e_key Escape
e2e_wait_keyboard "$main"
e2e_pick "Help>About Game"
e2e_until 10 _window_read $'alert\tAbout the Game' || e2e_until 1 _window_read $'dialog\tAbout the Game' ||
  e2e_fail "the about box is not read as a box \"About the Game\": $(reader windows | tr '\t\n' ' |')"
expect_no_leaks "with the about box open"
e2e_wait_keyboard "$(e2e_titled 'About the Game')"
e2e_key Return
e2e_until 5 _window_gone 'About the Game' || e2e_fail "the about box did not close on Return"

e2e_wait_keyboard "$main"
e2e_key Escape
e2e_wait_exit 5
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "Escape ended the game with exit status $GAME_STATUS"
echo "PASS${2:+ ($2)}: a screen reader reads the windows as frames, the counters with their captions, the well and the phase of the game as it changes, High Scores as a table, and no internal name"
