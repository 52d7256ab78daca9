#!/usr/bin/env bash
# A box of the game is modal on every route a player has, under a real
# window manager or on a bare X server, for a box in the foreground (the
# cheat question, asked in a player's game) and for one that came up while
# the player was in another program (the question at a fast demo's end,
# asked while the player typed into xev). With the box up, each route of the
# table below is tried in turn on the same box: keys, clicks in the well and
# on the menu bar, the menus' access letters, the manager's close of the
# main window, minimise and restore of the main window and of the box,
# alt-tab and wmctrl -a. After each:
#   - the program still runs and the box is still open;
#   - no window of the game has opened (no menu, no second box);
#   - the main window's well and counters are as they were (the well stands
#     still under both boxes, so any change is input that reached the game);
#   - the box has the keyboard (_NET_ACTIVE_WINDOW, or the server's focus
#     without a manager).
# The box waiting in the background is first come back to a number of
# times, by each way a player has (a click on the main window, on the box,
# alt-tab, wmctrl -a), each from the other program: the box must have the
# keyboard every time (20 returns under GNOME Shell on Wayland, where the
# game's request once carried a stale time). It is then closed with the
# manager's close button, which answers it No: High Scores and Sub Totals
# come up over the main window, Sub Totals with the keyboard.
# Two rows more, with no box up:
#   - a lone Alt (under GNOME Shell on Wayland, Alt+F10, whose F10 the shell
#     takes) and then space or o in a player's game: the well keeps its
#     landed blocks (no New Game) and no menu opens;
#   - a click on the main window while the cheat question is up, then a
#     top-ten game over: the name typed into the name box is stored.
#   box_routes.sh /path/to/huestack [openbox|xfwm4|mutter|kwin|gnome-wayland|none] [ROW...]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: box_routes.sh /path/to/huestack [openbox|xfwm4|mutter|kwin|gnome-wayland|none] [ROW...]}
wm=${2:-none}
shift $(($# < 2 ? $# : 2))
only_rows=("$@")
e2e_need xprop xwininfo xev wmctrl compare

ROUTE=
wait_titled() {
  e2e_until "${3:-5}" e2e_titled_up "$2" || e2e_fail "[$ROW] no window \"$2\" within ${3:-5} s"
  printf -v "$1" '%s' "$(e2e_hex "$(e2e_titled "$2")")"
}
exists() { xwininfo -id "$1" >/dev/null 2>&1; }
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# The game's windows as the manager stacks them, bottom to top (the
# server's own stacking without a manager).
game_stack() {
  local w list
  if [ "$wm" = none ]; then
    list=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | tac)
  else
    list=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p')
    [ -n "$list" ] || list=$(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p')
  fi
  for w in ${list//,/ }; do
    [ "$(e2e_pid_of "$w")" = "$GAME_PID" ] && mapped "$w" && e2e_hex "$w" && echo
  done
}
_has_keyboard() { [ "$(e2e_active_window)" = "$(e2e_hex "$1")" ]; }

# --- The other program -----------------------------------------------------------

OTHER=
start_other_program() {
  stdbuf -oL xev -geometry 300x200+680+420 -event keyboard >"$E2E_ARTIFACTS/other-keys.log" 2>&1 &
  E2E_STOP_PIDS+=($!)
  e2e_until 30 _other_up || e2e_fail "xev did not open its window within 30 s"
}
_other_up() {
  OTHER=$(xdotool search --all --onlyvisible --name '^Event Tester$' 2>/dev/null | head -n 1)
  [ -n "$OTHER" ] && OTHER=$(e2e_hex "$OTHER")
}
# The player clicks into the other program (without a manager the test
# gives it the keyboard: no one else would).
go_to_other_program() {
  e2e_frame "$OTHER"
  e2e_click $((ABS_X + ABS_W / 2)) $((ABS_Y + ABS_H / 2))
  [ "$wm" = none ] && xdotool windowfocus "$OTHER" 2>/dev/null
  e2e_until 5 _has_keyboard "$OTHER" || { fault "a click on the other program left the keyboard with $(e2e_describe "$(e2e_active_window)")"; return 1; }
}

# --- The main window as the player sees it -------------------------------------------

# well_shot FILE: the main window's client area (the well and the counters,
# not the menu bar), with the box's frame blacked out: the box may stand
# over it.
well_shot() {
  local whole=$E2E_TMP/whole.png
  e2e_screenshot whole-now.png
  mv -f "$SHOT" "$whole"
  e2e_client_origin "$MAIN"
  local mask=
  if mapped "$BOX"; then
    e2e_frame "$BOX"
    mask="-fill black -draw \"rectangle $((ABS_X - EXT_L)),$((ABS_Y - EXT_T)) $((ABS_X + ABS_W + EXT_R)),$((ABS_Y + ABS_H + EXT_B))\""
  fi
  eval convert "$whole" "$mask" -crop "${E2E_CLIENT_WIDTH}x${E2E_CLIENT_HEIGHT}+$CLIENT_X+$CLIENT_Y" +repage "$1" ||
    e2e_fail "convert could not crop the well"
}
# The well as it stood when the box came up, with the same part blacked out.
BEFORE=
same_well() {
  local now=$E2E_TMP/well-now.png changed
  well_shot "$now"
  changed=$(compare -metric AE "$BEFORE" "$now" null: 2>&1 | cut -d' ' -f1)
  [ "$changed" = 0 ] && return 0
  cp "$now" "$E2E_ARTIFACTS/well-$ROW-$ROUTE.png"
  return 1
}

# --- Bringing a box up ---------------------------------------------------------------

# A player's game with three blocks landed, then the cheat question.
foreground_box() {
  e2e_key alt+n
  e2e_key 5 5 5
  e2e_key 7
  wait_titled BOX "Huestack Cheater"
  e2e_wait_keyboard "$BOX"
  NO_KEY=n
}

# A fast demo that ends while the player types into the other program: its
# question at game over waits in the background.
background_box() {
  e2e_pick "Options>Demo>Fast"
  go_to_other_program || return 1
  local typed=0
  until e2e_titled_up "Game Over"; do
    e2e_game_running || e2e_fail "[$ROW] the game ended during the demo (see game.log)"
    [ "$typed" -lt 450 ] || { fault "the fast demo did not end within 90 s"; return 1; }
    e2e_key x
    typed=$((typed + 1))
    sleep 0.2
  done
  wait_titled BOX "Game Over"
  sleep 0.5
  _has_keyboard "$OTHER" || fault "the box at the demo's end took the keyboard from the other program"
  NO_KEY=n
}

# --- The routes, each tried on the open box ------------------------------------------

click_well() { e2e_client_origin "$MAIN"; e2e_click $((CLIENT_X + 60)) $((CLIENT_Y + 300)); }
# The main window itself, as a player comes back to it: the corner of the
# well that the box leaves free.
click_main() { e2e_client_origin "$MAIN"; e2e_click $((CLIENT_X + 8)) $((CLIENT_Y + 8)); }
click_box() { e2e_frame "$BOX"; e2e_click $((ABS_X + 10)) $((ABS_Y + 10)); }
# The menu bar's first item, New Game, at the left of the bar.
click_new_game() { e2e_window_geometry "$MAIN"; e2e_click $((WIN_X + 20)) $((WIN_Y + 10)); }
close_button() {
  e2e_frame "$1"
  e2e_click $((ABS_X + ABS_W + EXT_R - EXT_T / 2)) $((ABS_Y - EXT_T / 2))
}
_iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
minimise() {
  xdotool windowminimize "$1" 2>/dev/null
  e2e_until 5 _iconic "$1" || { e2e_log "[$ROW / $ROUTE] $(e2e_describe "$1") was not minimised (the manager may refuse it)"; return 0; }
}
activate_main() { wmctrl -i -a "$MAIN"; }

# The keys sent after each route are the game's and its menus', and none
# that answers a box (y, n, Alt+Y, Alt+N, space, Return, Escape): they go
# wherever the keyboard is, and must do nothing in the box, where it belongs.
route_keys() { click_well; e2e_key 4 6 5 0 7 4; }
route_click_new_game() { click_new_game; }
route_access_letters() { click_well; e2e_key alt+o; e2e_key alt+h; }
route_lone_alt() { click_well; e2e_key alt; e2e_key o; }
route_close_main() { close_button "$MAIN"; }
# The manager's close, as Alt+F4 on the main window sends it.
route_wmctrl_close_main() { wmctrl -i -c "$MAIN"; }
route_minimise_restore_main() { minimise "$MAIN"; activate_main; sleep 0.3; click_well; e2e_key alt+o 4; close_button "$MAIN"; }
route_minimise_restore_box() { minimise "$BOX"; sleep 0.3; activate_main; sleep 0.3; e2e_key alt+o 4; close_button "$MAIN"; }
# Openbox minimises the main window with its box: the player brings it back
# from the taskbar then, and clicks it where it is shown.
route_minimise_box_then_keys() {
  minimise "$BOX"
  sleep 0.3
  if _iconic "$MAIN"; then activate_main; sleep 0.3; fi
  click_main
  e2e_key alt+o 4 5
}
route_wmctrl_activate_main() { activate_main; e2e_key 4 5; }
# Away to the other program and back, as alt-tab goes between the last two.
route_alt_tab() { e2e_key alt+Tab; sleep 0.5; e2e_key alt+Tab; sleep 0.3; e2e_key 4 5; }

# name | what it does | needs ("manager": a frame, minimise, alt-tab)
ROUTES=(
  "keys|route_keys|"
  "click-new-game|route_click_new_game|"
  "access-letters|route_access_letters|"
  "lone-alt|route_lone_alt|"
  "close-button-of-main|route_close_main|manager"
  "wmctrl-close-main|route_wmctrl_close_main|manager"
  "minimise-restore-main|route_minimise_restore_main|manager"
  "minimise-restore-box|route_minimise_restore_box|manager"
  "minimise-box-then-keys|route_minimise_box_then_keys|manager"
  "wmctrl-activate-main|route_wmctrl_activate_main|manager"
  "alt-tab|route_alt_tab|manager"
)

# After a route: the box is still open with the keyboard, and nothing else
# of the game took anything.
check_after_route() {
  if ! e2e_game_running; then fault "the program ended with the box unanswered"; return 1; fi
  exists "$BOX" || { fault "the box has gone without an answer"; return 1; }
  if ! e2e_until 5 _has_keyboard "$BOX"; then
    fault "the box does not have the keyboard: $(e2e_describe "$(e2e_active_window)") has it"
    # The box back with the keyboard for the next route, as a player would.
    wmctrl -i -a "$BOX" 2>/dev/null
    e2e_until 5 _has_keyboard "$BOX" || return 1
  fi
  sleep 0.3
  [ "$(e2e_visible_windows)" -le "$WINDOWS" ] || fault "a window of the game opened: $(e2e_visible_windows) are up, $WINDOWS were"
  same_well || fault "the well or the counters changed under the box"
}

run_routes() {
  local route name do needs
  WINDOWS=$(e2e_visible_windows)
  well_shot "$E2E_TMP/well-before.png"
  BEFORE=$E2E_TMP/well-before.png
  for route in "${ROUTES[@]}"; do
    IFS='|' read -r name do needs <<<"$route"
    [ "$needs" = manager ] && [ "$wm" = none ] && continue
    ROUTE=$name
    e2e_log "[$ROW] route $name"
    "$do"
    check_after_route || { ROUTE=; return 1; }
  done
  ROUTE=
}

# returns COUNT: from the other program back to the game, COUNT times, each
# way in turn; the box must have the keyboard each time.
returns() {
  local n=0 ways=(click_main click_box wmctrl_main alt_tab) way
  [ "$wm" = none ] && ways=(click_main_focus)
  while [ "$n" -lt "$1" ]; do
    way=${ways[$((n % ${#ways[@]}))]}
    n=$((n + 1))
    go_to_other_program || return 1
    case $way in
      click_main) click_main ;;
      click_box) click_box ;;
      wmctrl_main) activate_main ;;
      alt_tab) e2e_key alt+Tab ;;
      # Without a manager no one gives a clicked window the keyboard: the
      # test gives it to the main window, as a manager would.
      click_main_focus) click_main; xdotool windowfocus "$MAIN" ;;
    esac
    e2e_until 5 _has_keyboard "$BOX" ||
      fault "return $n ($way): the keyboard is with $(e2e_describe "$(e2e_active_window)"), not the box"
  done
  e2e_log "[$ROW] $n returns"
}

# --- The rows --------------------------------------------------------------------------

row_foreground() {
  foreground_box
  run_routes || return
  e2e_key "$NO_KEY"
  e2e_until 5 _gone_box || fault "the box did not close on $NO_KEY"
  e2e_game_running || fault "answering the box ended the program"
}

row_background() {
  background_box || return
  local count=4
  [ "$wm" = gnome-wayland ] && count=20
  returns "$count"
  e2e_until 5 _has_keyboard "$BOX" || { click_box; e2e_until 5 _has_keyboard "$BOX"; } ||
    { fault "the box never got the keyboard"; return; }
  run_routes || return
  # Closed by the manager's button: the box's own No.
  if [ "$wm" != none ]; then
    close_button "$BOX"
  else
    e2e_key Escape
  fi
  e2e_until 5 _gone_box || { fault "the box did not close"; return; }
  local scores subtotals
  wait_titled subtotals "Sub Totals"
  wait_titled scores "High Scores"
  e2e_until 5 _has_keyboard "$subtotals" || fault "Sub Totals does not have the keyboard after the box closed: $(e2e_describe "$(e2e_active_window)") has it"
  local stack
  stack=$(game_stack | tr '\n' ' ')
  case " $stack" in
    *" $(e2e_hex "$MAIN") "*"$scores"*"$subtotals"*) ;;
    *) fault "High Scores and Sub Totals do not stand over the main window (stack, bottom to top: $stack)" ;;
  esac
}
_gone_box() { ! mapped "$BOX" && ! _iconic "$BOX"; }

# The bottom-left cell of the well: a landed block's colour, or the well's
# ground.
corner_cell() {
  e2e_screenshot "corner-$ROW.png"
  e2e_client_origin "$MAIN"
  e2e_pixel "$SHOT" $((CLIENT_X + 12)) $((CLIENT_Y + E2E_CLIENT_HEIGHT - 12))
}
row_lone_alt() {
  local alt=alt ground cell
  [ "$wm" = gnome-wayland ] && alt=alt+F10
  e2e_client_origin "$MAIN"
  ground=$(corner_cell) || return
  e2e_key alt+n
  local drops=0
  cell=$ground
  while [ "$cell" = "$ground" ]; do
    [ "$drops" -lt 6 ] || { fault "no block stayed in the corner after $drops drops"; return; }
    e2e_key 4 4 4 5
    drops=$((drops + 1))
    sleep 0.3
    cell=$(corner_cell) || return
  done
  local before
  before=$(e2e_visible_windows)
  e2e_key "$alt"
  e2e_key space
  sleep 0.5
  [ "$(corner_cell)" = "$cell" ] || fault "$alt then space emptied the well (New Game)"
  e2e_key "$alt"
  e2e_key o
  sleep 0.5
  [ "$(e2e_visible_windows)" -le "$before" ] || fault "$alt then o opened a menu nobody asked for"
  e2e_key Escape Escape
}

row_click_under_box() {
  e2e_key alt+n
  e2e_key 7
  wait_titled BOX "Huestack Cheater"
  e2e_wait_keyboard "$BOX"
  click_main
  e2e_until 5 _has_keyboard "$BOX" || fault "after a click on the main window the box does not have the keyboard"
  e2e_key n
  e2e_until 5 _gone_box || { fault "the cheat question did not close"; return; }
  local presses=0 name
  until [ -n "$(e2e_titled "Game Over")" ]; do
    e2e_game_running || e2e_fail "[$ROW] the game ended during play (see game.log)"
    [ "$presses" -lt 80 ] || e2e_fail "[$ROW] no game over after $presses drops"
    e2e_key 4 4 4 5
    presses=$((presses + 1))
  done
  wait_titled name "Game Over"
  e2e_until 5 _has_keyboard "$name" || fault "the name box opened without the keyboard: $(e2e_describe "$(e2e_active_window)") has it"
  e2e_key ctrl+a K a y Return
  e2e_until 5 e2e_titled_up "Sub Totals" || fault "no Sub Totals after the name"
  local file=$E2E_TMP/home/data/huestack/DroplingHighScore.dat
  grep -q 'Kay' "$file" 2>/dev/null || fault "the name typed was not stored ($(od -c "$file" 2>/dev/null | head -n 2 | tr -s ' '))"
}

# name | the row | the program: the game itself, or "scripted COLOURS", its
# test build whose blocks all come in column 0 in the colours given, so
# that the fast demo of the background box ends when it is known to (after
# 241 blocks, about 12 s: time enough for the player to be away), not by
# chance in seconds or minutes.
ROWS=(
  "foreground-box|row_foreground|game"
  "background-box|row_background|scripted 431452236"
  "lone-alt|row_lone_alt|game"
  "click-under-box|row_click_under_box|game"
)

scripted=$E2E_SCRIPTED_GAME
[ -x "$scripted" ] || e2e_fail "no test build of the game at $scripted (it is built with the tests)"

# start_game PROGRAM: the game (or its test build, see ROWS), which takes the
# keyboard as it opens, on a bare server too.
start_game() {
  rm -rf "$E2E_TMP/home/data/huestack"
  local program colours
  read -r program colours <<<"$1"
  if [ "$program" = scripted ]; then e2e_start_game "$scripted" ${colours:+"$colours"}; else e2e_start_game "$game"; fi
  e2e_until 15 _e2e_find_window Huestack || e2e_fail "[$ROW] no main window within 15 s"
  MAIN=$(e2e_hex "$GAME_WID")
  e2e_until 5 _has_keyboard "$MAIN" || e2e_fail "[$ROW] the main window did not get the keyboard when it opened"
}

e2e_start_desktop "$wm"
start_other_program
for row in "${ROWS[@]}"; do
  IFS='|' read -r ROW run program <<<"$row"
  if [ "${#only_rows[@]}" -gt 0 ] && [[ " ${only_rows[*]} " != *" $ROW "* ]]; then continue; fi
  e2e_log "--- $ROW"
  start_game "$program"
  "$run"
  e2e_stop_game
done
where=${wm/#none/a bare X server}
[ "$FAULTS" -eq 0 ] || e2e_fail "$FAULTS faults under $where (see FAULT above)"
echo "PASS ($where): every box stayed modal on every route, and no key went where the player could not see"
