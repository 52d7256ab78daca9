#!/usr/bin/env bash
# Options > Sub Totals and Help > How to Play, picked with the keyboard: each
# window opens at its place and size, shows its text, and closes by Escape or
# by a click in a free strip; keys typed into How to Play stay there. On a
# bare X server, or under the window manager named (see e2e_start_wm).
#   secondary_windows.sh /path/to/huestack [openbox|xfwm4|mutter|kwin|gnome-wayland]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: secondary_windows.sh /path/to/huestack [openbox|xfwm4|mutter|kwin|gnome-wayland]}
wm=${2:-}

# The How to Play ground, 0x0080FFFF as RRGGBB.
light_yellow=FFFF80

# Windows of the game by their exact title. xdotool's search matches ANY of
# its conditions unless told --all, which would find the main window by its
# process alone.
_window_gone() { [ -z "$(e2e_titled "$1")" ]; }
# wait_titled TITLE: sets GAME_WID to that window once it has the keyboard,
# which the game gives to a window it opens and, when a window closes, to
# the one left on top; the test never gives it. The game showing another
# window instead fails it at once.
wait_titled() {
  e2e_wait_titled "$1" 5
  GAME_WID=$E2E_TITLED
  e2e_wait_keyboard "$GAME_WID"
  e2e_log "window \"$1\" is $GAME_WID and has the keyboard"
}
wait_gone() {
  e2e_until 5 _window_gone "$1" || e2e_fail "the window \"$1\" is still open ($2)"
  e2e_log "\"$1\" closed ($2)"
}

# expect_geometry X Y W H: the window GAME_WID stands with its frame's
# top-left corner at X,Y (a window's place includes its frame, if a window
# manager gives it one) and a client area of W x H; sets CX, CY to the
# client area's top-left corner on screen.
expect_geometry() {
  e2e_frame "$GAME_WID"
  CX=$ABS_X CY=$ABS_Y
  [ "$((ABS_X - EXT_L)),$((ABS_Y - EXT_T)),$ABS_W,$ABS_H" = "$1,$2,$3,$4" ] ||
    e2e_fail "window $GAME_WID is at $((ABS_X - EXT_L)),$((ABS_Y - EXT_T)) size ${ABS_W}x${ABS_H}, not $1,$2 size ${3}x$4"
}

# has_ink FILE X Y W H: some dark pixel (text) inside the box.
has_ink() {
  local darkest
  darkest=$(convert "$1" -crop "${4}x${5}+$2+$3" +repage -colorspace Gray -format '%[fx:minima]' info:) ||
    e2e_fail "convert could not read $1"
  awk -v d="$darkest" 'BEGIN { exit !(d < 0.3) }'
}

e2e_start_desktop "$wm"
e2e_start_game "$game"
e2e_wait_window Huestack

# --- Sub Totals: Options, second item --------------------------------------
e2e_pick "Options>Sub Totals"
wait_titled "Sub Totals"
# 5220 x 3270 twips at left 2130, top 2010.
expect_geometry 142 134 348 218
e2e_settled_screenshot sub-totals.png
e2e_log "Sub Totals: $SHOT"
# The first line's text, its count "0" and its points "0".
has_ink "$SHOT" $((CX + 24)) $((CY + 16)) 130 18 || e2e_fail "no text where \"4 in a row diagonal : \" belongs ($SHOT)"
has_ink "$SHOT" $((CX + 168)) $((CY + 16)) 46 18 || e2e_fail "no count in lblDiag4 ($SHOT)"
has_ink "$SHOT" $((CX + 248)) $((CY + 16)) 86 18 || e2e_fail "no points in lblDiag4P ($SHOT)"
has_ink "$SHOT" $((CX + 248)) $((CY + 184)) 86 18 || e2e_fail "no total in lblTotalScore ($SHOT)"
e2e_key Escape
wait_gone "Sub Totals" "Escape"
# Escape on the main window would have ended the program.
e2e_game_running || e2e_fail "Escape in Sub Totals reached the game and ended it"

# --- How to Play: Help, second item -----------------------------------------
wait_titled Huestack
e2e_pick "Help>How to Play"
wait_titled "How to Play Huestack"
# 4185 x 3435 twips at left 2610, top 765.
expect_geometry 174 51 279 229
e2e_settled_screenshot how-to-play.png
e2e_log "How to Play: $SHOT"
# The free strips left (8 px), right (6 px) and at the bottom (4 px), and a
# place between two key lines.
mapfile -t ground < <(e2e_pixels "$SHOT" "$((CX + 3)),$((CY + 100))" "$((CX + 276)),$((CY + 40))" \
  "$((CX + 140)),$((CY + 227))" "$((CX + 200)),$((CY + 150))")
for i in "${!ground[@]}"; do
  [ "${ground[i]}" = "$light_yellow" ] || e2e_fail "the How to Play ground is ${ground[i]} at probe $i, not $light_yellow ($SHOT)"
done
has_ink "$SHOT" $((CX + 8)) "$CY" 265 100 || e2e_fail "no text of the aim ($SHOT)"
has_ink "$SHOT" $((CX + 8)) $((CY + 160)) 138 17 || e2e_fail "no \"5 or Spacebar = Drop\" ($SHOT)"

# The game's keys typed here change nothing, and a click on the text leaves
# the window open.
e2e_key 5 4 6 0 space 7
e2e_click $((CX + 60)) $((CY + 20))
# Time for a close or an end of the game that must not come.
sleep 0.5
_window_gone "How to Play Huestack" && e2e_fail "How to Play closed on a key or a click on its text"
e2e_game_running || e2e_fail "the game ended while How to Play was open (see game.log)"
e2e_screenshot how-to-play-after-keys.png
# A click in the left strip closes it.
e2e_click $((CX + 3)) $((CY + 100))
wait_gone "How to Play Huestack" "click in the left strip"

# --- and the main window still answers ---------------------------------------
wait_titled Huestack
e2e_key Escape
e2e_wait_exit 5
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "Escape ended the game with exit status $GAME_STATUS"
echo "PASS${wm:+ ($wm)}: Sub Totals and How to Play open from the menus, look as laid out, and close"
