#!/usr/bin/env bash
# Two monitors side by side, 1280x1024 at the left and 1920x1200 at the
# right, on one X screen wide enough for both (RandR monitors, which Qt reads
# as two screens). The main window opens at its place on the primary
# monitor, whichever that is; High Scores, Sub Totals and How to Play open at
# their places on the monitor that holds the main window, wherever the
# player has moved it. On a bare X server, or under the window manager named
# (see e2e_start_wm).
#   two_monitors.sh /path/to/huestack [openbox|xfwm4|mutter|kwin]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: two_monitors.sh /path/to/huestack [openbox|xfwm4|mutter|kwin]}
wm=${2:-}
e2e_need xrandr xwininfo xprop

# The monitors, as x, y, width and height.
left_x=0 left_w=1280 left_h=1024
right_x=1280 right_w=1920 right_h=1200

# Each window's place on one screen: the top-left corner of its frame.
main_place="161 45"          # 2415, 675 twips
high_scores_place="150 148"  # 2250, 2220 twips
sub_totals_place="142 134"   # 2130, 2010 twips
how_to_play_place="174 51"   # 2610, 765 twips

# An Xvfb of our own as e2e_start_xvfb starts one, on a screen as wide as
# both monitors side by side. It must not reset when its last client goes:
# the monitors set below would go with it.
start_wide_xvfb() {
  local fd_file=$E2E_TMP/display
  : >"$fd_file"
  Xvfb -displayfd 3 -screen 0 "$((left_w + right_w))x${right_h}x24" -nolisten tcp -noreset \
    3>"$fd_file" >"$E2E_ARTIFACTS/xvfb.log" 2>&1 &
  XVFB_PID=$!
  e2e_until 10 grep -q '[0-9]' "$fd_file" || e2e_fail "Xvfb did not start (see xvfb.log)"
  DISPLAY=:$(tr -dc '0-9' <"$fd_file")
  export DISPLAY
  e2e_until 10 xdotool getmouselocation >/dev/null 2>&1 || e2e_fail "Xvfb on $DISPLAY does not answer"
  e2e_log "Xvfb on $DISPLAY, $((left_w + right_w))x$right_h"
}

# set_monitors PRIMARY: the two monitors, PRIMARY (left or right) the
# primary one. The primary one takes the screen's one output, as a
# desktop's primary monitor holds the primary output (which the window
# managers that set one, mutter among them, make that output), and so that
# the whole screen is not a third monitor of its own.
set_monitors() {
  local star_left= star_right= out_left=none out_right=none
  if [ "$1" = left ]; then star_left='*' out_left=screen; else star_right='*' out_right=screen; fi
  xrandr --delmonitor left >/dev/null 2>&1
  xrandr --delmonitor right >/dev/null 2>&1
  xrandr --setmonitor "${star_left}left" "${left_w}/338x${left_h}/270+${left_x}+0" "$out_left" >/dev/null ||
    e2e_fail "xrandr could not set the left monitor"
  xrandr --setmonitor "${star_right}right" "${right_w}/508x${right_h}/317+${right_x}+0" "$out_right" >/dev/null ||
    e2e_fail "xrandr could not set the right monitor"
  local monitors
  monitors=$(xrandr --listmonitors)
  grep -q "^Monitors: 2" <<<"$monitors" && grep -q "\*$1 " <<<"$monitors" ||
    e2e_fail "the X server does not list the two monitors with $1 primary: $monitors"
  e2e_log "monitors: $(tr '\n' ' ' <<<"$monitors")"
}

_window_shown() { e2e_game_running && WID=$(e2e_titled "$1") && [ -n "$WID" ]; }
_window_gone() { [ -z "$(e2e_titled "$1")" ]; }

# frame_place WID: prints the top-left corner of the window's frame on the
# screen (the window itself on a bare server).
frame_place() {
  e2e_frame "$1"
  echo "$((ABS_X - EXT_L)) $((ABS_Y - EXT_T))"
}

# expect_window TITLE X Y: the window TITLE opens (from the menu keys sent
# before) with its frame's corner at X,Y, and closes on Escape.
expect_window() {
  e2e_until 5 _window_shown "$1" || e2e_fail "no window \"$1\" within 5 s"
  e2e_wait_keyboard "$WID"
  local place
  place=$(frame_place "$WID")
  [ "$place" = "$2 $3" ] || e2e_fail "\"$1\" opened at $place, not at $2 $3"
  e2e_log "\"$1\" opened at $place"
  # As the player sees it on the right monitor, once for each window (mutter
  # holds up each screenshot for a second and more).
  local shot
  shot="$(tr ' ' - <<<"$1")-on-the-right.png"
  [ "$2" -ge "$right_x" ] && [ ! -e "$E2E_ARTIFACTS/$shot" ] && e2e_settled_screenshot "$shot"
  e2e_key Escape
  e2e_until 5 _window_gone "$1" || e2e_fail "\"$1\" did not close on Escape"
  e2e_wait_keyboard "$GAME_WID"
}

# expect_secondary_windows X Y: High Scores, Sub Totals and How to Play open
# at their places counted from X,Y, the corner of a monitor.
expect_secondary_windows() {
  local x y
  e2e_pick "Options>High Scores"
  read -r x y <<<"$high_scores_place"
  expect_window "High Scores" $(($1 + x)) $(($2 + y))
  e2e_pick "Options>Sub Totals"
  read -r x y <<<"$sub_totals_place"
  expect_window "Sub Totals" $(($1 + x)) $(($2 + y))
  e2e_pick "Help>How to Play"
  read -r x y <<<"$how_to_play_place"
  expect_window "How to Play Huestack" $(($1 + x)) $(($2 + y))
}

_placed_at() { [ "$(frame_place "$1")" = "$2 $3" ]; }

# move_main_window X Y: the player drags the main window's frame to X,Y.
move_main_window() {
  if [ -n "$wm" ]; then
    # Through the manager, as a drag would: the frame goes to X,Y.
    wmctrl -i -r "$GAME_WID" -e "0,$1,$2,-1,-1" || e2e_fail "wmctrl could not move the main window"
  else
    xdotool windowmove "$GAME_WID" "$1" "$2" || e2e_fail "xdotool could not move the main window"
  fi
  e2e_until 5 _placed_at "$GAME_WID" "$1" "$2" ||
    e2e_fail "the main window stands at $(frame_place "$GAME_WID"), not at $1 $2, after the move"
  e2e_log "main window moved to $1 $2"
}

# start_and_expect_main X Y: the game starts and its main window opens with
# its frame's corner at X,Y.
start_and_expect_main() {
  e2e_start_game "$game"
  e2e_wait_window Huestack
  local place
  place=$(frame_place "$GAME_WID")
  [ "$place" = "$1 $2" ] || e2e_fail "the main window opened at $place, not at $1 $2"
  e2e_log "main window opened at $place"
}

quit_game() {
  e2e_key Escape
  e2e_wait_exit 5
  [ "$GAME_STATUS" -eq 0 ] || e2e_fail "Escape ended the game with exit status $GAME_STATUS"
}

start_wide_xvfb
[ -n "$wm" ] && { e2e_need wmctrl; e2e_start_wm "$wm"; }

# --- The left monitor primary -------------------------------------------------
set_monitors left
read -r mx my <<<"$main_place"
start_and_expect_main $((left_x + mx)) "$my"
# Where the main window opened: the places of one screen.
expect_secondary_windows "$left_x" 0
# On the right monitor, the windows follow it there.
move_main_window $((right_x + 600)) 300
expect_secondary_windows "$right_x" 0
# Half on each monitor, most of it on the left: the left one holds it.
move_main_window $((right_x - 200)) 100
expect_secondary_windows "$left_x" 0
quit_game

# --- The right monitor primary -------------------------------------------------
set_monitors right
start_and_expect_main $((right_x + mx)) "$my"
expect_secondary_windows "$right_x" 0
# And back on the left monitor, they open there.
move_main_window 300 200
expect_secondary_windows "$left_x" 0
quit_game

echo "PASS${wm:+ ($wm)}: on two monitors the main window opens on the primary one, and High Scores, Sub Totals and How to Play on the main window's"
