#!/usr/bin/env bash
# New Game from the menu bar with Alt+N brings a falling block into the well,
# and Escape ends the program cleanly.
#   new_game.sh /path/to/huestack
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: new_game.sh /path/to/huestack}

# The six block colours as the screen shows them.
block_colours=" 0000FF 00FF00 000000 FFFF00 FF0000 FFFFFF "

# The centre of every cell of the well, in screen pixels. A cell is 720 x 360
# twips (48 x 24 pixels); the falling block always sits wholly in one cell.
cell_centres() {
  local c r
  for r in $(seq 0 15); do
    for c in 0 1 2 3; do
      printf '%s\n' "$((CLIENT_X + c * 48 + 24)),$((CLIENT_Y + r * 24 + 12))"
    done
  done
}

e2e_start_xvfb
e2e_start_game "$game"
e2e_wait_window Huestack
e2e_client_origin
e2e_log "client area at $CLIENT_X,$CLIENT_Y of a ${WIN_W}x${WIN_H} window"
mapfile -t centres < <(cell_centres)

e2e_screenshot before-new-game.png
mapfile -t before < <(e2e_pixels "$SHOT" "${centres[@]}")
[ "${#before[@]}" -eq 64 ] || e2e_fail "could not probe the well on $SHOT"
for i in "${!before[@]}"; do
  [[ $block_colours == *" ${before[i]} "* ]] &&
    e2e_fail "a block colour (${before[i]}) at ${centres[i]} before any game"
done

e2e_key alt+n

# The block falls a row every 299 ms; shots are taken until one shows it.
found=
_block_shown() {
  e2e_game_running || return 2
  e2e_screenshot after-new-game.png
  mapfile -t after < <(e2e_pixels "$SHOT" "${centres[@]}")
  local i
  for i in "${!after[@]}"; do
    if [[ $block_colours == *" ${after[i]} "* ]] && [ "${after[i]}" != "${before[i]}" ]; then
      found="${after[i]} at ${centres[i]} (cell $((i % 4)),$((i / 4)))"
      return 0
    fi
  done
  return 1
}
e2e_until 5 _block_shown
e2e_game_running || e2e_fail "the game ended after New Game (see game.log)"
[ -n "$found" ] || e2e_fail "no block colour in the well after New Game (last shot: $SHOT)"
e2e_log "block $found"

e2e_key Escape
e2e_wait_exit 5
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "Escape ended the game with exit status $GAME_STATUS"
e2e_log "Escape ended the game with status 0"
echo "PASS: New Game shows a block in the well; Escape quits"
