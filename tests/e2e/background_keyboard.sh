#!/usr/bin/env bash
# A game in the background never takes the keyboard from the program the
# player has gone to, and never comes over it. Another program (xev, which
# writes down every key it gets) stands beside the game; each row of the
# table brings the game into a state, goes to the other program with a click
# as a player does, and types there for a while, one key every quarter of a
# second: while a demo or a player's game left running ends by itself and
# its box comes up, or in the seconds after a box or a window of the game
# has closed. Throughout:
#   - every key typed reaches the other program (xev counts them);
#   - the other program stays the manager's active window (_NET_ACTIVE_WINDOW);
#   - no window of the game stands over it in the manager's stacking
#     (_NET_CLIENT_LIST_STACKING) in two readings in a row (a manager stacks
#     a window it has just mapped on top, and the game sends it back under
#     at once);
#   - the game sends the manager no request to activate one of its windows
#     (a _NET_ACTIVE_WINDOW message, read by a second xev on the root window).
#   background_keyboard.sh /path/to/huestack WM [ROW...]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: background_keyboard.sh /path/to/huestack openbox|xfwm4|mutter|kwin|gnome-wayland [ROW...]}
wm=${2:?a window manager: the other program is given the keyboard with a click}
shift 2
only_rows=("$@")
scripted=$E2E_SCRIPTED_GAME
[ -x "$scripted" ] || e2e_fail "no test build of the game at $scripted (it is built with the tests)"
e2e_need xev xprop xwininfo

# --- The other program ---------------------------------------------------------

# xev on a window of its own at the right of the screen, clear of the game's
# windows, and a second xev on the root window for the messages sent to the
# manager (Qt sends them to the root's structure listeners, xdotool to its
# substructure listeners).
OTHER=
start_other_program() {
  # (Line by line: xev writes to a file in blocks otherwise.)
  stdbuf -oL xev -root -event structure -event substructure >"$E2E_ARTIFACTS/root-messages.log" 2>&1 &
  E2E_STOP_PIDS+=($!)
  stdbuf -oL xev -geometry 300x200+680+420 -event keyboard >"$E2E_ARTIFACTS/other-keys.log" 2>&1 &
  E2E_STOP_PIDS+=($!)
  e2e_until 30 _other_up || e2e_fail "xev did not open its window within 30 s"
  e2e_log "the other program's window is $OTHER"
}
_other_up() {
  OTHER=$(xdotool search --all --onlyvisible --name '^Event Tester$' 2>/dev/null | head -n 1)
  [ -n "$OTHER" ] && OTHER=$(e2e_hex "$OTHER")
}
keys_received() { grep -c '^KeyPress event' "$E2E_ARTIFACTS/other-keys.log"; }
_keys_received_at_least() { [ "$(keys_received)" -ge "$1" ]; }

# The player clicks into the other program; it must have the keyboard then.
go_to_other_program() {
  e2e_frame "$OTHER"
  e2e_click $((ABS_X + ABS_W / 2)) $((ABS_Y + ABS_H / 2))
  if ! e2e_until 5 e2e_has_keyboard "$OTHER"; then
    fault "a click on the other program left the keyboard with $(e2e_active_window)"
    return 1
  fi
  MESSAGES_FROM=$(wc -l <"$E2E_ARTIFACTS/root-messages.log")
}

# --- Reading the stacking and the messages ---------------------------------------

# Every window of the game seen during the row, mapped or not.
declare -A GAME_WINDOWS=()
note_game_windows() {
  local w
  for w in $(xdotool search --all --pid "$GAME_PID" 2>/dev/null); do GAME_WINDOWS[$(e2e_hex "$w")]=1; done
}

# Prints the game's windows that stand over the other program.
windows_over_other() {
  local list w seen=
  list=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p')
  for w in ${list//,/ }; do
    w=$(e2e_hex "$w")
    if [ "$w" = "$OTHER" ]; then seen=1; continue; fi
    [ -n "$seen" ] && [ "$(e2e_pid_of "$w")" = "$GAME_PID" ] && echo "$w"
  done
}

# The requests to activate a window of the game that reached the root since
# the player went to the other program.
activation_requests() {
  local w n=0
  for w in $(tail -n +"$((MESSAGES_FROM + 1))" "$E2E_ARTIFACTS/root-messages.log" |
    awk '/^ClientMessage event/ { w = $0; sub(/.*window /, "", w); sub(/,.*/, "", w); next }
         /message_type .*\(_NET_ACTIVE_WINDOW\)/ && w != "" { print w }
         { w = "" }'); do
    [ -n "${GAME_WINDOWS[$(e2e_hex "$w")]:-}" ] && n=$((n + 1))
  done
  echo "$n"
}

# type_in_other_program SECONDS [UNTIL LONGEST]: types one key every quarter
# of a second for SECONDS, or, with UNTIL, until UNTIL succeeds and SECONDS
# more, at most LONGEST seconds in all: longer is a fault. Checks the
# keyboard and the stacking at each key, and the keys and the requests at
# the end.
type_in_other_program() {
  local seconds=$1 until=${2:-} longest=${3:-0} start now sent=0 before over over_before= ended= end_at active instead
  start=$(date +%s)
  before=$(keys_received)
  [ -z "$until" ] && end_at=$((start + seconds))
  while :; do
    now=$(date +%s)
    if [ -z "$ended" ] && [ -n "$until" ] && "$until"; then
      # Then the row would not show what it is for.
      [ "$sent" -gt 0 ] || fault "it had ended before the player was in the other program"
      ended=$now
      end_at=$((now + seconds))
      e2e_log "[$ROW] it ended by itself after $((now - start)) s"
    fi
    [ -n "${end_at:-}" ] && [ "$now" -ge "$end_at" ] && break
    # What the row waits for is the game's end; any other window of the game
    # that comes up instead ends the row at once.
    if [ -n "$until" ] && [ -z "$ended" ] &&
      instead=$(E2E_BEFORE=$ROW_WINDOWS _e2e_shown_instead "Game Over" "High Scores" "Sub Totals"); then
      fault "the game showed $instead while its game was to end"
      break
    fi
    if [ -n "$until" ] && [ -z "$ended" ] && [ "$((now - start))" -ge "$longest" ]; then
      fault "it did not end within $longest s"
      break
    fi
    note_game_windows
    e2e_key x
    sent=$((sent + 1))
    active=$(e2e_active_window)
    if [ "$active" != "$OTHER" ]; then
      fault "the keyboard went to $active \"$(e2e_title_of "$active")\" (key $sent)"
      break
    fi
    over=$(windows_over_other | tr '\n' ' ')
    if [ -n "$over" ] && [ "$over" = "$over_before" ]; then
      fault "the game's window $over stands over the other program (key $sent)"
      break
    fi
    over_before=$over
    sleep 0.2
  done
  note_game_windows
  e2e_until 3 _keys_received_at_least $((before + sent)) ||
    fault "$sent keys typed, $(($(keys_received) - before)) reached the other program"
  local requests
  requests=$(activation_requests)
  [ "$requests" -eq 0 ] || fault "the game asked the manager $requests times to activate one of its windows"
  e2e_log "[$ROW] $sent keys typed, $(($(keys_received) - before)) reached the other program"
}

box_up() { e2e_titled_up "Game Over"; }

# --- Bringing the game into each state ------------------------------------------------

# Each preparation leaves the game in the state of its row and the player in
# the game; the row then goes to the other program and types there.
fast_demo() { e2e_pick "Options>Demo>Fast"; }
slow_demo() { e2e_pick "Options>Demo>Slow"; }
# A player's game: eight blocks dropped, a tick apart (a drop before the
# next block has come does nothing), then left to fall by themselves: in the
# test build's game, whose blocks all come in column 0, the well is full
# seven blocks later, ten seconds or so.
players_game() {
  local drop
  e2e_key alt+n
  for drop in 1 2 3 4 5 6 7 8; do
    e2e_key 5
    sleep 0.3
  done
}

# A player's game played to its end, the name box answered: High Scores and
# Sub Totals come up, Sub Totals with the keyboard.
game_over_windows() {
  local presses=0
  e2e_key alt+n
  until box_up; do
    e2e_game_running || e2e_fail "[$ROW] the game ended during play (see game.log)"
    [ "$presses" -lt 80 ] || e2e_fail "[$ROW] no game over after $presses drops"
    e2e_key 4 4 4 5
    presses=$((presses + 1))
  done
  # The name box takes no key pressed before it was up with the keyboard.
  e2e_wait_keyboard "$(e2e_titled "Game Over")"
  e2e_key Return
  e2e_wait_titled "Sub Totals" 5 "High Scores"
  e2e_wait_keyboard "$(e2e_titled "Sub Totals")"
}

# open_and_close TITLE MENU-ITEM [MENU'S WINDOW] -- KEYS-TO-CLOSE
open_and_close() {
  local title=$1 w; shift
  local open=() close=()
  while [ "$1" != -- ]; do open+=("$1"); shift; done
  shift
  close=("$@")
  e2e_pick "${open[@]}"
  e2e_wait_titled "$title"
  w=$(e2e_titled "$title")
  e2e_wait_keyboard "$w"
  e2e_key "${close[@]}"
  e2e_until 5 _gone_window "$w" || e2e_fail "[$ROW] \"$title\" did not close"
}
_gone_window() { ! xdotool search --all --onlyvisible --pid "$GAME_PID" 2>/dev/null | grep -qx "$(($1))"; }

about_closed() { open_and_close "About the Game" "Help>About Game" -- Return; }
how_to_play_closed() { open_and_close "How to Play Huestack" "Help>How to Play" -- Escape; }
sub_totals_closed() { open_and_close "Sub Totals" "Options>Sub Totals" -- Escape; }
clear_scores_closed() {
  e2e_pick "Options>High Scores"
  e2e_wait_titled "High Scores"
  e2e_wait_keyboard "$(e2e_titled "High Scores")"
  open_and_close "Clear Scores" "File>Clear Scores" "High Scores" -- n
}
cheat_question_closed() {
  e2e_key alt+n
  e2e_key 7
  e2e_wait_titled "Huestack Cheater"
  local w
  w=$(e2e_titled "Huestack Cheater")
  e2e_wait_keyboard "$w"
  e2e_key n
  e2e_until 5 _gone_window "$w" || e2e_fail "[$ROW] the cheat question did not close"
}

# --- The table ----------------------------------------------------------------------
# name | what the player does in the game | how long to type in the other
# program: SECONDS, or "end" until the game's box comes up and three
# seconds more | for "end", the longest it may take | the program: the game
# itself, or "scripted [COLOURS]", its test build whose blocks all come in
# column 0 in the colours given, so that a game left to end by itself ends
# when it is known to: a fast demo after 241 blocks in about 12 s (time
# enough for the player to be away when it ends), a slow one after 61 in
# about 30 s, a player's game left alone with its column filling in about
# 10 s, and a player who drops every block in a few seconds.
ROWS=(
  "fast-demo-ends|fast_demo|end|90|scripted 431452236"
  "slow-demo-ends|slow_demo|end|150|scripted"
  "game-left-running-ends|players_game|end|120|scripted"
  "after-game-over|game_over_windows|4|-|scripted"
  "after-about|about_closed|4"
  "after-how-to-play|how_to_play_closed|4"
  "after-clear-scores|clear_scores_closed|4"
  "after-cheat-question|cheat_question_closed|4"
  "after-sub-totals|sub_totals_closed|4"
)

start_game() {
  rm -rf "$E2E_TMP/home/data/huestack"
  local program colours
  read -r program colours <<<"$1"
  if [ "$program" = scripted ]; then e2e_start_game "$scripted" ${colours:+"$colours"}; else e2e_start_game "$game"; fi
  e2e_until 15 _e2e_find_window Huestack || e2e_fail "[$ROW] no main window within 15 s"
  e2e_wait_keyboard "$GAME_WID"
  GAME_WINDOWS=()
  ROW_WINDOWS=$(_e2e_game_windows)
}

e2e_start_desktop "$wm"
start_other_program
for row in "${ROWS[@]}"; do
  IFS='|' read -r ROW prepare typing longest program <<<"$row"
  if [ "${#only_rows[@]}" -gt 0 ] && [[ " ${only_rows[*]} " != *" $ROW "* ]]; then continue; fi
  e2e_log "--- $ROW"
  start_game "$program"
  "$prepare"
  if go_to_other_program; then
    if [ "$typing" = end ]; then
      type_in_other_program 3 box_up "$longest"
    else
      type_in_other_program "$typing"
    fi
  fi
  e2e_stop_game
done
[ "$FAULTS" -eq 0 ] || e2e_fail "$FAULTS faults under $wm while the player was in another program (see FAULT above)"
echo "PASS ($wm): every key reached the other program, and no window of the game came over it"
