#!/usr/bin/env bash
# Where the keyboard goes when a window or a box of the game closes, under a
# real window manager or on a bare X server: to the game's window that is
# now on top, never to one underneath. Each row of the table below brings
# the game into a state and closes one window there the way a player does,
# by a key or a click. After that closing, and after every Escape that
# follows it, the manager's active window (_NET_ACTIVE_WINDOW) must be the
# game's top window in its stacking (_NET_CLIENT_LIST_STACKING); on a bare
# server, the window with the input focus must be the game's top window as
# the server stacks them. Escape must then close that window and leave the
# program running, or end the program when the top window is the main
# window. Each row goes on with Escape down the stack until the program has
# ended.
#
# Nothing here gives a window the keyboard itself: the keys go wherever the
# game and the manager have put it, and where that is is read from the X
# server. (Without a manager no one gives a new main window the keyboard, so
# there the test gives it to the main window when the game starts; the rows
# that click a window to bring it up need a manager and are left out.)
#   keyboard_follows_top.sh /path/to/huestack [openbox|xfwm4|mutter|kwin|gnome-wayland|none] [ROW...]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: keyboard_follows_top.sh /path/to/huestack [openbox|xfwm4|mutter|kwin|gnome-wayland|none] [ROW...]}
wm=${2:-none}
shift $(($# < 2 ? $# : 2))
only_rows=("$@")
scripted=$E2E_SCRIPTED_GAME
[ -x "$scripted" ] || e2e_fail "no test build of the game at $scripted (it is built with the tests)"
e2e_need xprop xwininfo

# A fault is noted and the table goes on (fault, in lib.sh), so that one run
# names every row that goes wrong; the test fails at its end.

# --- Reading the X server ------------------------------------------------------


# The game's windows as the manager stacks them, bottom to top. xfwm4 writes
# its stacking only once it has restacked a window; until then its list of
# windows in the order they were mapped is the stacking. Without a manager,
# the server's own stacking of its top-level windows (xwininfo lists them top
# first), those that are mapped.
game_stack() {
  local w list
  if [ "$wm" = none ]; then
    list=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | tac |
      while read -r w; do xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable' && echo "$w"; done)
  else
    list=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p')
    [ -n "$list" ] || list=$(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p')
  fi
  for w in ${list//,/ }; do
    [ "$(e2e_pid_of "$w")" = "$GAME_PID" ] && e2e_hex "$w" && echo
  done
}
top_window() { game_stack | tail -n 1; }
stack_text() { game_stack | while read -r w; do e2e_describe "$w"; printf ' '; done; }

# wait_titled VARIABLE TITLE [ALSO...]: waits for the window or box of that
# title and sets VARIABLE to it; fails as soon as the game shows another
# (but the windows titled ALSO) instead.
wait_titled() {
  local variable=$1 title=$2; shift 2
  e2e_wait_titled "$title" 5 "$@"
  printf -v "$variable" '%s' "$(e2e_hex "$E2E_TITLED")"
}
_in_stack() { game_stack | grep -qx "$1"; }
_out_of_stack() { ! _in_stack "$1"; }

_keyboard_on_top() {
  local top
  top=$(top_window)
  [ -n "$top" ] && [ "$(e2e_active_window)" = "$top" ]
}
# expect_keyboard_on_top WHAT: after WHAT, the game's top window has the
# keyboard, and still has it a little later, when the manager has made any
# choice of its own.
expect_keyboard_on_top() {
  if e2e_until 3 _keyboard_on_top; then
    sleep 0.3
    _keyboard_on_top && return 0
  fi
  fault "after $1 the keyboard is with $(e2e_describe "$(e2e_active_window)"), while the top window is $(e2e_describe "$(top_window)") (stack, bottom to top: $(stack_text))"
  return 1
}

# --- Acting as a player ----------------------------------------------------------

click_at() { e2e_click "$1" "$2"; }

# A click on the main window's well, in the corner that High Scores leaves free.
click_main() {
  e2e_client_origin "$main"
  click_at $((CLIENT_X + 150)) $((CLIENT_Y + 8))
  e2e_until 3 _keyboard_on_top || true
}

# click_close_button [WID]: the close button at the right end of the title bar
# of every manager's frame, half a title bar's height in from the frame's edge.
click_close_button() {
  e2e_frame "${1:-$CLOSING}"
  click_at $((ABS_X + ABS_W + EXT_R - EXT_T / 2)) $((ABS_Y - EXT_T / 2))
}

# click_rightmost_button [WID]: a click on the rightmost button of a box (OK,
# or No beside Yes), found on the screen as the outline that stands out
# darker than the box's ground, 20 pixels in from its right edge.
click_rightmost_button() {
  e2e_frame "${1:-$CLOSING}"
  # A box that has just been mapped may not be drawn yet (its ground still
  # black on a busy machine): the screen is looked at again until it shows
  # the button.
  e2e_until 5 _rightmost_button || e2e_fail "[$ROW] no button found in the box ($SHOT)"
  click_at $((ABS_X + ${BUTTON% *})) $((ABS_Y + ${BUTTON#* }))
}
# Sets BUTTON to "X Y" in the box ABS_X... from a settled screenshot.
_rightmost_button() {
  local crop=$E2E_TMP/box.png
  e2e_settled_screenshot "box-$ROW.png"
  convert "$SHOT" -crop "${ABS_W}x${ABS_H}+$ABS_X+$ABS_Y" +repage "$crop" || e2e_fail "convert could not crop the box"
  BUTTON=$(convert "$crop" -colorspace Gray -depth 8 txt:- | awk -F'[ ,:()]+' '
    NR > 1 { g[$1 "," $2] = $4; if ($1 > W) W = $1; if ($2 > H) H = $2 }
    function dark(x, y) { return ground - g[x "," y] > 40 }
    END {
      ground = g[(W - 2) "," (H - 2)]
      x = W - 20
      for (y = H; y >= 0 && !dark(x, y); y--) ;
      bottom = y
      for (y = bottom - 1; y >= 0 && dark(x, y); y--) ;
      for (; y >= 0 && !dark(x, y); y--) ;
      mid = int((y + bottom) / 2)
      for (xx = W; xx >= 0 && !dark(xx, mid); xx--) ;
      if (y < 0 || xx < 0) exit 1
      print xx - 10, mid
    }')
}

# Plays every block into the left column until the game is over; ends when a
# box of the game over is open.
play_to_game_over() {
  local presses=0
  e2e_key alt+n
  until [ -n "$(e2e_titled "Game Over")" ]; do
    e2e_game_running || e2e_fail "[$ROW] the game ended during play (see game.log)"
    [ "$presses" -lt 80 ] || e2e_fail "[$ROW] no game over after $presses drops"
    e2e_key 4 4 4 5
    presses=$((presses + 1))
  done
  wait_titled GAME_OVER_BOX "Game Over"
}

# How to Play has the keyboard when a game ends: a fast demo plays on under
# it and ends by itself. Its question at game over, whether the computer
# may take a place in the top ten, comes over How to Play; No answers it.
how_to_play_at_game_over() {
  local parent
  e2e_pick "Options>Demo>Fast"
  how_to_play || return 1
  HELP=$CLOSING
  # The row's test build plays a fast demo of 241 blocks, one every 50 ms:
  # about 12 s, on a loaded machine longer.
  e2e_wait_titled "Game Over" 90
  wait_titled GAME_OVER_BOX "Game Over"
  parent=$(xprop -id "$GAME_OVER_BOX" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*# //p')
  [ -n "$parent" ] && [ "$((parent))" -eq "$((HELP))" ] ||
    fault "the question at game over came over $(e2e_describe "$parent"), not How to Play"
  expect_keyboard_on_top "the question at game over opened" || return 1
  after_the_game_over_box n
}

# Each preparation sets CLOSING to the window that the row's closing closes,
# and fails when the keyboard is already in the wrong place, which would send
# the row's keys elsewhere.

# A player's game over, the name box answered with Return: High Scores and
# Sub Totals open, Sub Totals on top.
game_over_windows() {
  play_to_game_over
  # The box comes up while drop keys may still be on their way to the main
  # window, as they are when a player drops blocks as the well fills: it
  # must have the keyboard all the same, or Return goes to the game.
  expect_keyboard_on_top "the box of the game over opened after drop keys" || return 1
  after_the_game_over_box Return
}

# after_the_game_over_box KEY: the box of the game over answered with KEY.
after_the_game_over_box() {
  e2e_key "$1"
  e2e_until 5 _out_of_stack "$GAME_OVER_BOX" || e2e_fail "[$ROW] the box of the game over did not close on $1"
  wait_titled SUBTOTALS "Sub Totals" "High Scores"
  wait_titled SCORES "High Scores"
  CLOSING=$SUBTOTALS
  expect_keyboard_on_top "the box of the game over answered with $1"
}

# The same, and Sub Totals closed by Escape.
game_over_high_scores() {
  game_over_windows || return 1
  e2e_key Escape
  e2e_until 5 _out_of_stack "$SUBTOTALS" || { fault "Escape did not close Sub Totals"; return 1; }
  CLOSING=$SCORES
  expect_keyboard_on_top "Escape in Sub Totals"
}

# High Scores opened from the menu, the main window clicked over it, and
# High Scores opened again from the menu.
high_scores_again() {
  e2e_pick "Options>High Scores"
  wait_titled SCORES "High Scores"
  expect_keyboard_on_top "High Scores opened from the menu" || return 1
  click_main
  [ "$(top_window)" = "$(e2e_hex "$main")" ] || fault "a click on the main window left $(e2e_describe "$(top_window)") on top"
  expect_keyboard_on_top "a click on the main window" || return 1
  e2e_pick "Options>High Scores"
  e2e_until 3 _keyboard_on_top || true
  [ "$(top_window)" = "$SCORES" ] || fault "High Scores opened again is not on top (stack: $(stack_text))"
  expect_keyboard_on_top "High Scores opened again from the menu"
}

clear_scores_question() {
  high_scores_again || return 1
  ask_clear_scores
}

ask_clear_scores() {
  e2e_pick "File>Clear Scores" "High Scores"
  wait_titled CLOSING "Clear Scores"
  expect_keyboard_on_top "the Clear Scores question opened"
}

# The question asked in High Scores opened from the menu once.
clear_scores_over_high_scores() {
  e2e_pick "Options>High Scores"
  wait_titled SCORES "High Scores"
  expect_keyboard_on_top "High Scores opened from the menu" || return 1
  ask_clear_scores
}

how_to_play() {
  e2e_pick "Help>How to Play"
  wait_titled CLOSING "How to Play Huestack"
  expect_keyboard_on_top "How to Play opened"
}

# How to Play over High Scores, both opened from the menu of the main window.
how_to_play_over_high_scores() {
  e2e_pick "Options>High Scores"
  wait_titled SCORES "High Scores"
  click_main
  expect_keyboard_on_top "a click on the main window" || return 1
  how_to_play
}

# The about box, opened from the main window clicked over High Scores.
about_box() {
  e2e_pick "Options>High Scores"
  wait_titled SCORES "High Scores"
  click_main
  expect_keyboard_on_top "a click on the main window" || return 1
  about_box_over_main
}

about_box_over_main() {
  e2e_pick "Help>About Game"
  wait_titled CLOSING "About the Game"
  expect_keyboard_on_top "the about box opened"
}

# --- The table ----------------------------------------------------------------------
# name | what brings the game to the closing | the closing | what the row needs
# ("manager": a frame to click, or a click that brings a window up) | the
# program: the game itself, or "scripted [COLOURS]", its test build whose
# blocks all come in column 0 in the colours given, for the rows that play a
# game to its end: a player's game is over after 15 drops, and a fast demo
# with 431452236 after 241 blocks, in about 12 s (long enough for How to
# Play to be up before it ends).
ROWS=(
  "game-over-by-keys|game_over_windows|key_escape||scripted"
  "game-over-over-how-to-play|how_to_play_at_game_over|key_escape||scripted 431452236"
  "sub-totals-by-close-button|game_over_windows|click_close_button|manager|scripted"
  "high-scores-by-back|game_over_high_scores|menu_back||scripted"
  "clear-scores-no-by-key|clear_scores_question|key_n|manager"
  "clear-scores-no-by-mouse|clear_scores_question|click_rightmost_button|manager"
  "clear-scores-no-over-high-scores|clear_scores_over_high_scores|key_n|"
  "how-to-play-by-escape|how_to_play|key_escape|"
  "how-to-play-by-click|how_to_play_over_high_scores|click_left_strip|manager"
  "about-by-return|about_box_over_main|key_return|"
  "about-by-click|about_box|click_rightmost_button|manager"
)

# The closings, of the window CLOSING.
key_escape() { e2e_key Escape; }
key_n() { e2e_key n; }
key_return() { e2e_key Return; }
menu_back() { e2e_pick "File>Back" "High Scores"; }
# A click in the free strip along the left edge of How to Play.
click_left_strip() {
  e2e_frame "$CLOSING"
  click_at $((ABS_X + 3)) $((ABS_Y + 100))
}

# After a closing: Escape down the stack. The main window takes Alt+N first
# in the row that plays a keyboard player's whole game over: the new game is
# in front of every window and the program goes on.
escape_down_the_stack() {
  local top name steps=0
  while e2e_game_running; do
    [ "$steps" -lt 6 ] || e2e_fail "[$ROW] the program still runs after $steps Escapes"
    steps=$((steps + 1))
    expect_keyboard_on_top "$1" || return 1
    top=$(top_window)
    name=$(e2e_title_of "$top")
    if [ "$top" = "$(e2e_hex "$main")" ]; then
      if [ "$ROW" = game-over-by-keys ]; then
        e2e_key alt+n
        sleep 0.5
        e2e_game_running || { fault "Alt+N ended the program"; return 1; }
        [ "$(top_window)" = "$top" ] || fault "the new game is not in front (stack: $(stack_text))"
        expect_keyboard_on_top "Alt+N" || return 1
      fi
      e2e_key Escape
      e2e_until 5 _e2e_game_ended || { fault "Escape on the main window left the program running"; return 1; }
      wait "$GAME_PID" || fault "Escape ended the program with exit status $?"
      e2e_log "[$ROW] Escape on the main window ended the program"
      return 0
    fi
    e2e_key Escape
    if ! e2e_until 5 _out_of_stack "$top"; then
      e2e_game_running || { fault "Escape meant for $(e2e_describe "$top") ended the program"; return 1; }
      fault "Escape did not close the top window $(e2e_describe "$top")"
      return 1
    fi
    e2e_game_running || { fault "Escape in $(e2e_describe "$top") ended the program"; return 1; }
    e2e_log "[$ROW] Escape closed \"$name\""
    set -- "Escape in \"$name\""
  done
  fault "the program ended before Escape reached the main window"
}

# A fresh game with an empty table, its main window on top with the keyboard.
start_game() {
  local program colours
  read -r program colours <<<"$1"
  rm -rf "$E2E_TMP/home/data/huestack"
  if [ "$program" = scripted ]; then e2e_start_game "$scripted" ${colours:+"$colours"}; else e2e_start_game "$game"; fi
  e2e_until 15 _e2e_find_window Huestack || e2e_fail "[$ROW] no main window within 15 s"
  main=$GAME_WID
  # The game takes the keyboard itself, on a bare X server too.
  e2e_until 5 _keyboard_on_top || e2e_fail "[$ROW] the main window did not get the keyboard when it opened"
}

run_row() {
  local prepare=$1 close=$2 closing_name
  start_game "$3"
  "$prepare" || { e2e_stop_game; return; }
  closing_name=$(e2e_title_of "$CLOSING")
  "$close"
  if ! e2e_until 5 _out_of_stack "$CLOSING"; then
    fault "$close did not close $(e2e_describe "$CLOSING")"
    e2e_stop_game
    return
  fi
  e2e_log "[$ROW] $close closed \"$closing_name\""
  escape_down_the_stack "$close in \"$closing_name\"" || e2e_stop_game
  GAME_PID=
}

e2e_start_desktop "$wm"
for row in "${ROWS[@]}"; do
  IFS='|' read -r ROW prepare close needs program <<<"$row"
  if [ "${#only_rows[@]}" -gt 0 ] && [[ " ${only_rows[*]} " != *" $ROW "* ]]; then continue; fi
  [ "$needs" = manager ] && [ "$wm" = none ] && continue
  e2e_log "--- $ROW"
  run_row "$prepare" "$close" "$program"
done
where=${wm/#none/a bare X server}
[ "$FAULTS" -eq 0 ] || e2e_fail "$FAULTS closings under $where left the keyboard away from the top window (see FAULT above)"
echo "PASS ($where): after every closing the game's top window has the keyboard"
