#!/usr/bin/env bash
# The game's windows on a desktop with a real window manager, as players
# have one: what the frames offer, how the windows stack, and whether every
# box shows its whole title. Everything is read from the X server (xprop,
# xwininfo), as the manager sees it, not from Qt.
#   window_manager.sh /path/to/huestack openbox|xfwm4|mutter|kwin|gnome-wayland
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

usage="usage: window_manager.sh /path/to/huestack openbox|xfwm4|mutter|kwin|gnome-wayland"
game=${1:?$usage}
wm=${2:?$usage}
e2e_need xprop xwininfo wmctrl compare

# A fault of the windows is noted and the test goes on (fault, in lib.sh), so
# that one run names every fault; the test fails at its end. Anything that
# stops the test from going on fails it at once (e2e_fail).

MOTIF_MOVE=0x04
MOTIF_MAXIMISE=0x10

# --- Reading the X server -----------------------------------------------------

# Windows of the game by their exact title; top-level windows only.
titled_all() { xdotool search --all --onlyvisible --pid "$GAME_PID" --name "^$1\$" 2>/dev/null; }
is_transient() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id'; }
is_dialog() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; }
# window TITLE: the game's window of that title (not a box of the same title).
window() {
  local w
  for w in $(titled_all "$1"); do is_dialog "$w" || { echo "$w"; return 0; }; done
  return 1
}
# box TITLE: a modal box of that title.
box() {
  local w
  for w in $(titled_all "$1"); do is_dialog "$w" && { echo "$w"; return 0; }; done
  return 1
}
_window_shown() { e2e_game_running && [ -n "$(window "$1")" ]; }
_window_gone() { [ -z "$(window "$1")" ]; }
wait_window() {
  e2e_until 5 _window_shown "$1" || e2e_fail "no window \"$1\" within 5 s"
  window "$1"
}

# expect_icon_name WID: a panel that shows the window's icon name shows its title.
expect_icon_name() {
  local name icon
  name=$(xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^=]* = //p')
  icon=$(xprop -id "$1" _NET_WM_ICON_NAME 2>/dev/null | sed -n 's/^[^=]* = //p')
  [ -n "$name" ] && [ "$icon" = "$name" ] ||
    fault "the icon name of $name ($1) is ${icon:-empty}, not its title"
}

motif_functions() {
  xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= *[^,]*, *\([^,]*\),.*/\1/p'
}
net_wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }

place_of() { e2e_frame "$1"; echo "$ABS_X,$ABS_Y"; }

# Bottom to top, as the manager stacks its windows.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ' ' | tr ',' '\n'; }
stack_index() { stacking | grep -nx "$(printf '0x%x' "$1")" | cut -d: -f1; }
# is_above A B: window A is stacked above window B.
is_above() {
  local a b
  a=$(stack_index "$1") b=$(stack_index "$2")
  [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ]
}
is_top() { [ "$(stacking | tail -n 1)" = "$(printf '0x%x' "$1")" ]; }

# --- Acting as a player ---------------------------------------------------------

# drag_title WID: presses on the middle of the window's title bar and drags
# it 90 pixels right and 60 down.
drag_title() {
  e2e_frame "$1"
  e2e_drag $((ABS_X + ABS_W / 2)) $((ABS_Y - EXT_T / 2)) 90 60
}

click_at() { e2e_click "$1" "$2"; }

_moved_from() { [ "$(place_of "$1")" != "$2" ]; }

# expect_drag_moves / expect_drag_refused WID NAME
expect_drag_moves() {
  local before
  e2e_settled_screenshot "before-drag-${2// /-}.png"
  before=$(place_of "$1")
  drag_title "$1"
  e2e_until 3 _moved_from "$1" "$before" ||
    e2e_fail "$wm did not move $2 by a drag of its title bar: the drag itself does not work here"
  e2e_log "$2 moved from $before to $(place_of "$1") by a drag"
}
expect_drag_refused() {
  local before functions
  functions=$(motif_functions "$1")
  (( functions & MOTIF_MOVE )) && fault "$2 offers the move function (Motif functions $functions)"
  e2e_settled_screenshot "before-drag-${2// /-}.png"
  before=$(place_of "$1")
  drag_title "$1"
  # A manager that moves windows does so while the drag goes on.
  sleep 0.5
  if [ "$(place_of "$1")" != "$before" ]; then
    case $wm in
      # KWin reads no Motif functions and moves every window by its title
      # bar: there the game itself must bring the window back at once.
      kwin) fault "$wm moved $2 from $before to $(place_of "$1") by a drag, and the game did not bring it back within 0.5 s (KWin ignores the no-move hint)" ;;
      *) fault "$wm moved $2 from $before to $(place_of "$1") by a drag" ;;
    esac
  fi
  e2e_log "$2 stayed at $before when dragged (Motif functions $functions)"
}

# --- Whole titles -----------------------------------------------------------------
# The manager draws a title in its own face. Each title the boxes use is first
# drawn on the main window's wide title bar; the part that changes from a
# blank title to it is the title as drawn whole. A box shows its whole title
# when that picture appears in its title bar.

# Crops the title bar of window $1 from the screen into file $2.
title_bar() {
  e2e_frame "$1"
  e2e_grab_crop "$((ABS_W + EXT_L + EXT_R))x${EXT_T}+$((ABS_X - EXT_L))+$((ABS_Y - EXT_T))" "$2"
}
set_title() {
  xprop -id "$1" -f _NET_WM_NAME 8u -set _NET_WM_NAME "$2"
  xprop -id "$1" -f WM_NAME 8s -set WM_NAME "$2"
}
_bar_differs() {
  title_bar "$1" "$E2E_TMP/bar-now.png"
  [ "$(compare -metric AE "$E2E_TMP/bar-now.png" "$2" null: 2>&1 | cut -d' ' -f1)" != 0 ]
}
_bar_still() {
  title_bar "$1" "$E2E_TMP/bar-again.png"
  [ "$(compare -metric AE "$E2E_TMP/bar-now.png" "$E2E_TMP/bar-again.png" null: 2>&1 | cut -d' ' -f1)" = 0 ] ||
    { mv -f "$E2E_TMP/bar-again.png" "$E2E_TMP/bar-now.png"; return 1; }
}
# title_picture WID TITLE: draws TITLE on window WID (which must be wide and
# active) and keeps the title as drawn in title-TITLE.png.
title_picture() {
  local wid=$1 title=$2 blank=$E2E_TMP/bar-blank.png ref box_geometry
  ref=$E2E_ARTIFACTS/title-${title// /-}.png
  title_bar "$wid" "$E2E_TMP/bar-before.png"
  set_title "$wid" " "
  e2e_until 3 _bar_differs "$wid" "$E2E_TMP/bar-before.png" || e2e_fail "$wm did not blank the title"
  e2e_until 3 _bar_still "$wid" || true
  cp "$E2E_TMP/bar-now.png" "$blank"
  set_title "$wid" "$title"
  e2e_until 3 _bar_differs "$wid" "$blank" || e2e_fail "$wm did not draw the title \"$title\""
  e2e_until 3 _bar_still "$wid" || true
  box_geometry=$(convert "$blank" "$E2E_TMP/bar-now.png" -compose difference -composite \
    -threshold 0 -format '%@' info:) || e2e_fail "convert could not compare title bars"
  convert "$E2E_TMP/bar-now.png" -crop "$box_geometry" +repage "$ref" || e2e_fail "convert could not crop $ref"
  e2e_log "\"$title\" as $wm draws it: $box_geometry"
}
# expect_whole_title WID TITLE
expect_whole_title() {
  local wid=$1 title=$2 ref bar result
  ref=$E2E_ARTIFACTS/title-${title// /-}.png
  bar=$E2E_ARTIFACTS/bar-${title// /-}.png
  expect_keyboard "$wid" "the box \"$title\" opened"
  expect_icon_name "$wid"
  e2e_until 3 _bar_still "$wid" || true
  title_bar "$wid" "$bar"
  e2e_frame "$wid"
  result=$(compare -metric AE -fuzz 6% -subimage-search "$bar" "$ref" null: 2>&1 | head -n 1)
  e2e_log "\"$title\" in its box (frame $((ABS_W + EXT_L + EXT_R)) px wide): $result"
  [[ $result =~ ^0\  ]] || fault "the box \"$title\" does not show its whole title ($bar against $ref)"
}

# expect_keyboard WID WHAT: the window has the keyboard after WHAT, as the
# game and the manager leave it; the test gives it to the window only when
# it is elsewhere, after noting the fault, so that the run goes on.
expect_keyboard() {
  e2e_until 3 e2e_has_keyboard "$1" && return 0
  fault "after $2 the keyboard is not with $(xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed 's/.*= //') ($1)"
  e2e_focus "$1"
}

_box_up() { [ -n "$(box "$1")" ]; }
_box_gone() { [ -z "$(box "$1")" ]; }
# wait_box TITLE: prints the box of that title once it is open.
wait_box() {
  e2e_until 5 _box_up "$1" || e2e_fail "no box \"$1\" within 5 s"
  box "$1"
}
wait_box_gone() { e2e_until 5 _box_gone "$1" || e2e_fail "the box \"$1\" is still open"; }

# --- The game -----------------------------------------------------------------------

e2e_start_desktop "$wm"
# A full table of high scores no game here can reach, so that game over
# shows its "Game Over" box.
mkdir -p "$E2E_TMP/home/data/huestack"
for i in 0 1 2 3 4 5 6 7 8 9; do
  printf '%-25s\x9f\x86\x01\x00\x01\x00' "Best$i"
done >"$E2E_TMP/home/data/huestack/DroplingHighScore.dat"
e2e_start_game "$game"
e2e_wait_window Huestack
main=$GAME_WID
expect_icon_name "$main"
e2e_settled_screenshot start.png

for title in "Huestack Cheater" "About the Game" "Game Over" "Clear Scores" "High Scores"; do
  title_picture "$main" "$title"
done
set_title "$main" Huestack

# --- The main window: sizable, minimisable, never maximised ---------------------------
functions=$(motif_functions "$main")
(( functions & MOTIF_MAXIMISE )) && fault "the main window offers maximise (Motif functions $functions)"
e2e_frame "$main"
normal="$ABS_X,$ABS_Y ${ABS_W}x$ABS_H"
wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz || e2e_fail "wmctrl could not ask for a maximise"
# Time for a manager to maximise the window, or to refuse.
sleep 0.5
# mutter and GNOME Shell offer no maximise to a window that withdraws it and
# refuse the request; openbox and KWin maximise, and the game takes its size
# back. Either way the window must end at its size.
maximised_state=$(net_wm_state "$main" | grep -o '_NET_WM_STATE_MAXIMIZED_[A-Z]*' | tr '\n' ' ')
_normal_again() {
  e2e_frame "$main"
  ! net_wm_state "$main" | grep -q MAXIMIZED && [ "$ABS_X,$ABS_Y ${ABS_W}x$ABS_H" = "$normal" ]
}
if ! e2e_until 3 _normal_again; then
  fault "a maximise left the main window at $ABS_X,$ABS_Y ${ABS_W}x$ABS_H ($(net_wm_state "$main")), not $normal"
  wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
  e2e_until 3 _normal_again || e2e_fail "the main window did not come back from its maximise"
fi
e2e_log "a maximise asked of $wm left the main window at $normal (half a second after the request: ${maximised_state:-not maximised})"

# --- About: the box shows its whole title ---------------------------------------------
expect_keyboard "$main" "a maximise"
e2e_pick "Help>About Game"
about=$(wait_box "About the Game")
e2e_settled_screenshot about.png
expect_whole_title "$about" "About the Game"
e2e_key Return
wait_box_gone "About the Game"

# --- How to Play: stays where it opens ------------------------------------------------
expect_keyboard "$main" "the about box closed"
e2e_pick "Help>How to Play"
help=$(wait_window "How to Play Huestack")
expect_icon_name "$help"
e2e_settled_screenshot how-to-play.png
expect_drag_refused "$help" "How to Play"
expect_keyboard "$help" "a drag of How to Play"
e2e_key Escape
e2e_until 5 _window_gone "How to Play Huestack" || e2e_fail "Escape did not close How to Play"

# --- Sub Totals: can be moved, which shows that a drag works here ---------------------
expect_keyboard "$main" "How to Play closed"
e2e_pick "Options>Sub Totals"
subtotals=$(wait_window "Sub Totals")
expect_icon_name "$subtotals"
expect_drag_moves "$subtotals" "Sub Totals"

# --- High Scores: off the taskbar, not moved, and the main window goes over it --------
# A click on the part of the well that Sub Totals leaves free.
e2e_client_origin "$main"
click_at $((CLIENT_X + 150)) $((CLIENT_Y + 8))
expect_keyboard "$main" "a click on the main window"
e2e_pick "Options>High Scores"
scores=$(wait_window "High Scores")
expect_icon_name "$scores"
is_transient "$scores" && fault "High Scores is transient for $(xprop -id "$scores" WM_TRANSIENT_FOR)"
net_wm_state "$scores" | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
  fault "High Scores asks for a taskbar entry ($(net_wm_state "$scores"))"
expect_drag_refused "$scores" "High Scores"
# A click on the part of the well that High Scores leaves free.
e2e_client_origin "$main"
click_at $((CLIENT_X + 150)) $((CLIENT_Y + 8))
e2e_until 3 is_above "$main" "$scores" || fault "a click on the main window left High Scores above it ($(stacking | tr '\n' ' '))"
e2e_log "a click on the main window brought it over High Scores"

# Clear Scores asks first; No keeps the table. High Scores, opened again
# from the menu, has the keyboard, and has it again after the No.
expect_keyboard "$main" "a click on the main window"
e2e_pick "Options>High Scores"
e2e_until 3 is_top "$scores" || fault "High Scores opened again is not on top ($(stacking | tr '\n' ' '))"
expect_keyboard "$scores" "High Scores opened again"
e2e_pick "File>Clear Scores" "High Scores"
clear=$(wait_box "Clear Scores")
expect_whole_title "$clear" "Clear Scores"
e2e_settled_screenshot clear-scores.png
e2e_key n
wait_box_gone "Clear Scores"
expect_keyboard "$scores" "No to Clear Scores"
e2e_key Escape
if ! e2e_until 3 _window_gone "High Scores"; then
  fault "Escape after a No to Clear Scores did not close High Scores"
  wmctrl -i -c "$scores"
  e2e_until 5 _window_gone "High Scores" || e2e_fail "High Scores did not close"
fi

# --- The cheat question -----------------------------------------------------------------
expect_keyboard "$main" "High Scores closed"
e2e_key alt+n
e2e_key 7
cheat=$(wait_box "Huestack Cheater")
e2e_settled_screenshot cheat-question.png
expect_whole_title "$cheat" "Huestack Cheater"
e2e_key n
wait_box_gone "Huestack Cheater"

# --- Game over with Sub Totals already open ------------------------------------------
# play_to_game_over: every block goes to the left column until the column is
# full and the next block cannot leave the top row. Answers the boxes of game
# over, checking each one's title, until High Scores is open.
play_to_game_over() {
  local presses=0 b title
  expect_keyboard "$main" "the last box"
  until [ -n "$(box "Game Over")$(box "High Scores")" ]; do
    e2e_game_running || e2e_fail "the game ended during play (see game.log)"
    [ "$presses" -lt 60 ] || e2e_fail "no game over after $presses drops"
    # 5 drops like the space bar, but presses no button of a box.
    e2e_key 4 4 4 5
    presses=$((presses + 1))
  done
  e2e_log "game over after $presses drops"
  e2e_screenshot game-over-box.png
  for title in "Game Over" "High Scores"; do
    b=$(box "$title") || continue
    expect_whole_title "$b" "$title"
    e2e_key Return
    wait_box_gone "$title"
  done
  # A name entry is followed by no other box; the two windows come next.
  e2e_until 5 _window_shown "High Scores" || e2e_fail "no High Scores window after game over"
  scores=$(window "High Scores")
}

play_to_game_over
e2e_until 3 is_above "$subtotals" "$scores" ||
  fault "at game over Sub Totals stayed under High Scores ($(stacking | tr '\n' ' '))"
e2e_settled_screenshot game-over.png
e2e_log "at game over Sub Totals came out over High Scores"

# The next game: the main window goes over both, and High Scores covers no
# part of the well.
click_at $((CLIENT_X + 150)) $((CLIENT_Y + 8))
expect_keyboard "$main" "a click on the main window"
e2e_key alt+n
e2e_until 3 is_top "$main" || fault "after a click and New Game the main window is not on top ($(stacking | tr '\n' ' '))"
e2e_screenshot next-game.png
e2e_log "the next game's main window is on top"

expect_keyboard "$main" "New Game"
e2e_key alt+x
e2e_wait_exit 5
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "Alt+X ended the game with exit status $GAME_STATUS"

# --- A score file that cannot be read: the box titled "High Scores" ------------------
# A folder where the file belongs cannot be read as one; the game says so at
# start-up, before its window opens.
score_file=$E2E_TMP/home/data/huestack/DroplingHighScore.dat
rm -f "$score_file" && mkdir -p "$score_file"
e2e_start_game "$game"
failure=$(wait_box "High Scores")
expect_whole_title "$failure" "High Scores"
e2e_key Return
e2e_wait_window Huestack
e2e_key alt+x
e2e_wait_exit 5
[ "$FAULTS" -eq 0 ] || e2e_fail "$FAULTS faults of the windows under $wm (see FAULT above)"
echo "PASS ($wm): no maximise of the main window; How to Play and High Scores stay put, Sub Totals moves; High Scores is off the taskbar and goes under the main window; Sub Totals is on top at game over; every box shows its whole title; every window and box has its title as its icon name"
