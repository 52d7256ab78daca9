#!/usr/bin/env bash
# The windows keep the rules the game gives their frames under a real window
# manager, whatever it offers the player: the main window, which may be
# resized but never maximised, keeps its place and size through every
# maximise route the manager has (a burst of title-bar double-clicks, its
# maximise button, its shortcut, its window menu, _NET_WM_STATE requests for
# the maximised and full-screen states, one or a burst); High Scores and How
# to Play, which may not move, stay where they opened when their title bars
# are dragged. After each row every window is where it was, and stays there.
#   frame_rules_hold.sh /path/to/huestack WM
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: frame_rules_hold.sh /path/to/huestack WM}
wm=${2:?usage: frame_rules_hold.sh /path/to/huestack WM}
e2e_need xprop xwininfo wmctrl

# A fault is noted and the rows go on (fault, in lib.sh); the test fails at
# its end.

# What each manager offers for a maximise, beyond the title bar and
# _NET_WM_STATE: its shortcuts, the keys of its window menu that pick
# Maximise, and whether it draws a maximise button: the middle one of the
# three at the right of its title bar (minimise, maximise, close), found on
# the frame as it is drawn. Where a manager has none, none.
shortcuts=() menu_keys=() max_button=
case $wm in
  openbox) menu_keys=(alt+space x); max_button=1 ;;
  xfwm4) shortcuts=(alt+F10); menu_keys=(alt+space x) ;;
  # mutter alone draws no window menu; GNOME Shell's leaves out what a
  # window does not offer, which the shortcuts show as well.
  mutter | gnome-wayland) shortcuts=(super+Up alt+F10) ;;
  kwin) shortcuts=(super+Prior); menu_keys=(alt+F3 x); max_button=1 ;;
esac

# place WID: where the window's client area stands on screen, and its size;
# nothing when the window is gone.
place() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {if (w) printf "%s,%s %sx%s", x, y, w, h}'
}
net_wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= *//p'; }

# The windows the rows watch, and where each stood before the rows.
WATCHED=()
declare -A NAME PLACE
watch_window() {
  WATCHED+=("$1")
  NAME[$1]=$2
  PLACE[$1]=$(place "$1")
  e2e_log "${NAME[$1]} ($1) stands at ${PLACE[$1]}"
}
_all_in_place() {
  local w
  for w in "${WATCHED[@]}"; do
    [ "$(place "$w")" = "${PLACE[$w]}" ] || return 1
  done
}

# expect_in_place ROW: every watched window is back at its place within a
# few seconds of the row, and still there a moment later: a window that a
# burst leaves maximised, moved or resized for good is a fault.
expect_in_place() {
  local row=$1 w
  e2e_game_running || e2e_fail "[$row] the game ended (see game.log)"
  e2e_until 3 _all_in_place && { sleep 1; _all_in_place; } && {
    e2e_log "[$row] every window in its place"
    return 0
  }
  for w in "${WATCHED[@]}"; do
    [ "$(place "$w")" = "${PLACE[$w]}" ] ||
      fault "[$row] ${NAME[$w]} is at $(place "$w") ($(net_wm_state "$w")), not ${PLACE[$w]}"
  done
  # The next rows start from the places as they were.
  for w in "${WATCHED[@]}"; do
    wmctrl -i -r "$w" -b remove,maximized_vert,maximized_horz 2>/dev/null
    wmctrl -i -r "$w" -b remove,fullscreen 2>/dev/null
    e2e_frame "$w"
    local at=${PLACE[$w]%% *} size=${PLACE[$w]#* }
    wmctrl -i -r "$w" -e "0,$((${at%,*} - EXT_L)),$((${at#*,} - EXT_T)),${size%x*},${size#*x}" 2>/dev/null
  done
  e2e_until 3 _all_in_place || e2e_log "[$row] the windows could not be put back for the next rows"
}

# A point on the window's title bar, away from its buttons: TITLE_X, TITLE_Y.
title_point() {
  e2e_frame "$1"
  TITLE_X=$((ABS_X + ABS_W / 3))
  TITLE_Y=$((ABS_Y - (EXT_T + 1) / 2))
  # KWin draws no title bar without its decoration, which comes in a package
  # of its own (kwin-style-breeze).
  [ "$EXT_T" -gt 0 ] ||
    e2e_skip "$wm draws no title bar on window $1 here (_NET_FRAME_EXTENTS $EXT_L,$EXT_R,$EXT_T,$EXT_B): is its decoration installed?"
}

# The windows mapped on the screen, one a line: the manager's frames, and
# its window menu when it is open.
on_screen() {
  local w
  for w in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$w"
  done
}

# click_there COUNT: COUNT clicks where the pointer rests, as a player
# clicks twice for a double-click.
click_there() {
  local i
  for ((i = 0; i < $1; i++)); do
    e2e_mousedown 1
    sleep 0.02
    e2e_mouseup 1
    sleep 0.08
  done
}

# --- The main window --------------------------------------------------------------

e2e_start_desktop "$wm"
e2e_start_game "$game"
e2e_wait_window Huestack
main=$GAME_WID
watch_window "$main" "the main window"
e2e_settled_screenshot start.png

# A player who double-clicks the title bar again and again, 1.2 s apart.
title_point "$main"
e2e_mousemove "$TITLE_X" "$TITLE_Y"
sleep "$E2E_CLICK_REST"
for i in 1 2 3 4; do
  click_there 2
  sleep 1.2
done
expect_in_place "four title-bar double-clicks 1.2 s apart"

# And faster: each double-click lands while the last is being answered.
for i in 1 2 3 4 5 6; do
  click_there 2
  sleep 0.15
done
expect_in_place "six title-bar double-clicks in a row"

if [ -n "$max_button" ]; then
  mapfile -t buttons < <(e2e_title_buttons "$main")
  [ "${#buttons[@]}" -ge 3 ] ||
    e2e_fail "$wm's title bar shows ${#buttons[@]} buttons at its right (${buttons[*]}), not minimise, maximise and close (see title-bar.png)"
  e2e_log "the title bar's buttons, right to left: ${buttons[*]}; maximise at ${buttons[1]}"
  e2e_mousemove ${buttons[1]}
  sleep "$E2E_CLICK_REST"
  for i in 1 2 3 4; do
    click_there 1
    sleep 0.6
  done
  expect_in_place "four clicks of the maximise button"
fi

for keys in "${shortcuts[@]}"; do
  e2e_wait_keyboard "$main"
  e2e_key "$keys"
  sleep 0.3
  e2e_key "$keys"
  expect_in_place "the shortcut $keys twice"
done

if [ "${#menu_keys[@]}" -gt 0 ]; then
  e2e_wait_keyboard "$main"
  on_screen_before=$(on_screen)
  e2e_key "${menu_keys[0]}"
  sleep 0.5
  [ "$(on_screen)" != "$on_screen_before" ] || fault "${menu_keys[0]} opened no window menu of $wm"
  e2e_key "${menu_keys[@]:1}"
  sleep 0.3
  # A menu that offers no Maximise is still open: a click on the bare
  # desktop closes it (Escape would end the game, were the menu gone).
  [ "$(on_screen)" != "$on_screen_before" ] && e2e_click 1010 750
  expect_in_place "Maximise from the window menu (${menu_keys[*]})"
fi

state_requests() {
  local gap
  # A burst: each request lands about when the game is taking the last one
  # back, at one moment or another.
  for gap in 0 0.005 0.02; do
    for i in 1 2 3 4 5 6; do
      wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz || e2e_fail "wmctrl could not ask for a maximise"
      sleep "$gap"
    done
    expect_in_place "six _NET_WM_STATE requests to maximise, $gap s apart, $1"
  done
  wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz
  expect_in_place "a _NET_WM_STATE request to maximise $1"
  wmctrl -i -r "$main" -b add,maximized_vert
  expect_in_place "a _NET_WM_STATE request to maximise upright only $1"
  wmctrl -i -r "$main" -b add,fullscreen || e2e_fail "wmctrl could not ask for full screen"
  expect_in_place "a _NET_WM_STATE request for full screen $1"
}
state_requests "(the main window alone)"

# --- High Scores and How to Play ----------------------------------------------------

# Each is dragged while it is on top, as it opens: High Scores lies under How
# to Play, and the main window over High Scores once it has the keyboard.
drag_rows() {
  local w=$1
  title_point "$w"
  e2e_drag "$TITLE_X" "$TITLE_Y" 120 90
  expect_in_place "a drag of ${NAME[$w]}'s title bar"
  title_point "$w"
  e2e_drag "$TITLE_X" "$TITLE_Y" -100 200
  sleep 0.3
  title_point "$w"
  e2e_drag "$TITLE_X" "$TITLE_Y" 250 -30
  expect_in_place "two drags of ${NAME[$w]}'s title bar in a row"
}

e2e_wait_keyboard "$main"
e2e_pick "Options>High Scores"
e2e_wait_window "High Scores"
watch_window "$GAME_WID" "High Scores"
drag_rows "$GAME_WID"

e2e_focus "$main"
e2e_pick "Help>How to Play"
e2e_wait_window "How to Play Huestack"
watch_window "$GAME_WID" "How to Play"
e2e_settled_screenshot secondary-windows.png
drag_rows "$GAME_WID"

state_requests "(High Scores and How to Play open)"
e2e_settled_screenshot end.png

[ "$FAULTS" -eq 0 ] || e2e_fail "$FAULTS faults of the frame rules under $wm (see FAULT above)"
echo "PASS ($wm): the main window keeps its place and size through every maximise $wm offers; High Scores and How to Play stay where they opened when dragged"
