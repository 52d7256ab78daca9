#!/usr/bin/env bash
# The name box at the end of a game takes only the keys pressed once it is
# up. A player who holds the drop key down through the end of the game finds
# "Anonymous" in the box, and stores it with Return; one who lets go and
# types a name stores that name, as typed. Two games on a fresh score file,
# where any score enters the top ten.
#   name_box_keys.sh /path/to/huestack [WM]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: name_box_keys.sh /path/to/huestack [WM]}
wm=${2:-none}

score_file=$E2E_TMP/home/data/huestack/DroplingHighScore.dat

# The names of the score file's records with a score, one a line, sorted,
# without their blank fill. (The table keeps ten records; those without a
# score repeat the name of another.)
stored_names() {
  local size i score
  size=$(stat -c %s "$score_file" 2>/dev/null) || return 0
  for ((i = 0; i < size / 31; i++)); do
    score=$(od -An -t d4 -j $((i * 31 + 25)) -N 4 "$score_file" | tr -d ' ')
    [ "${score:-0}" -gt 0 ] || continue
    dd if="$score_file" bs=1 skip=$((i * 31)) count=25 2>/dev/null | sed 's/ *$//'
    echo
  done | sort
}

# True when the top cell but three of the well's left column holds a block:
# the column is all but full.
left_column_nearly_full() {
  e2e_screenshot well.png
  local colour
  colour=$(e2e_pixel "$SHOT" $((CLIENT_X + 24)) $((CLIENT_Y + 3 * 24 + 12))) || return 1
  case $colour in 0000FF | 00FF00 | 000000 | FFFF00 | FF0000 | FFFFFF) return 0 ;; esac
  return 1
}

_name_box_up() { NAME_BOX=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Game Over$' 2>/dev/null | head -n 1); [ -n "$NAME_BOX" ]; }
_name_box_gone() { ! _name_box_up; }

# play_holding_the_drop_key: a game whose blocks go to the left column until
# it is all but full; then the drop key 5 is held down, as the well fills,
# through the game over and a second more while the name box is up.
play_holding_the_drop_key() {
  local presses=0
  e2e_wait_keyboard "$main"
  e2e_key alt+n
  until left_column_nearly_full; do
    e2e_game_running || e2e_fail "the game ended during play (see game.log)"
    [ "$presses" -lt 60 ] || e2e_fail "the left column was not full after $presses drops"
    e2e_key 4 4 4 5
    presses=$((presses + 1))
  done
  xdotool keydown 5 || e2e_fail "xdotool could not hold 5 down"
  e2e_until 60 _name_box_up || { xdotool keyup 5; e2e_fail "no name box within a minute of holding 5"; }
  sleep 1
  xdotool keyup 5
  e2e_wait_keyboard "$NAME_BOX"
  e2e_log "the name box ($NAME_BOX) came up with 5 held down; 5 let go a second later"
}

e2e_start_desktop "$wm"
e2e_start_game "$game"
e2e_wait_window Huestack
main=$GAME_WID
e2e_client_origin

# --- Held through the game over, then Return ---------------------------------------
play_holding_the_drop_key
e2e_screenshot name-box-held.png
e2e_key Return
e2e_until 5 _name_box_gone || e2e_fail "Return did not close the name box"
e2e_until 5 test -s "$score_file" || e2e_fail "no score file after the game"
_one_name() { [ -n "$(stored_names)" ]; }
e2e_until 5 _one_name
names=$(stored_names | tr '\n' ' ')
[ "$names" = "Anonymous " ] ||
  e2e_fail "with the drop key held through the game over, the score file holds the names \"$names\", not \"Anonymous\""
e2e_log "with 5 held through the game over, \"Anonymous\" was stored"

# --- Held through the game over, let go, a name typed --------------------------------
# The windows of the game over have the keyboard; the main window is given
# it back for the next game.
e2e_until 5 _e2e_find_window "Sub Totals" || e2e_fail "no Sub Totals after the game over"
e2e_focus "$main"
play_holding_the_drop_key
e2e_key Z e d Return
e2e_until 5 _name_box_gone || e2e_fail "Return did not close the name box"
_two_names() { [ "$(stored_names | wc -l)" -eq 2 ]; }
e2e_until 5 _two_names
names=$(stored_names | tr '\n' ' ')
[ "$names" = "Anonymous Zed " ] ||
  e2e_fail "after a name typed once the name box was up, the score file holds the names \"$names\", not Anonymous and Zed"
echo "PASS: a drop key held through the game over leaves \"Anonymous\" in the name box; a name typed once it is up is stored as typed"
