#!/usr/bin/env bash
# The main window as the player sees it: the frames of the well and of the
# colour picture, the six swatches, the boxes of the counters and the window
# ground at their places to the pixel; New Game brings the Pause item into the
# menu bar and a block with its 4-pixel border into row 0; Options and Help
# open by their access letters and close with Escape; Alt+X ends the program.
#   main_window_look.sh /path/to/huestack
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: main_window_look.sh /path/to/huestack}

# The six block colours as the screen shows them.
block_colours=" 0000FF 00FF00 000000 FFFF00 FF0000 FFFFFF "
light_grey=C0C0C0

# to_screen X,Y...: client-area points to screen points, one a line.
to_screen() {
  local point
  for point in "$@"; do
    printf '%s\n' "$((CLIENT_X + ${point%,*})),$((CLIENT_Y + ${point#*,}))"
  done
}

# expect_colour FILE RRGGBB WHAT X,Y...: every client-area point shows RRGGBB.
expect_colour() {
  local file=$1 want=$2 what=$3 i bad=; shift 3
  local -a points=("$@") screen got
  mapfile -t screen < <(to_screen "${points[@]}")
  got=()
  mapfile -t got < <(e2e_pixels "$file" "${screen[@]}")
  [ "${#got[@]}" -eq "${#points[@]}" ] || e2e_fail "could not probe $what on $file"
  for i in "${!points[@]}"; do
    [ "${got[i]}" = "$want" ] || bad+=" ${points[i]}=${got[i]}"
  done
  [ -z "$bad" ] || e2e_fail "$what should be $want, but client points show:$bad ($(basename "$file"))"
}

# colour_at FILE X,Y: the colour of one client-area point.
colour_at() {
  local screen
  screen=$(to_screen "$2")
  e2e_pixel "$1" "${screen%,*}" "${screen#*,}"
}

brightness() { local c=$1; echo $((16#${c:0:2} + 16#${c:2:2} + 16#${c:4:2})); }

# A block colour in the centre of a cell of row 0: prints "COLUMN COLOUR".
_block_in_row0() {
  local -a centres got
  local c
  e2e_screenshot after-new-game.png
  mapfile -t centres < <(to_screen 24,12 72,12 120,12 168,12)
  mapfile -t got < <(e2e_pixels "$SHOT" "${centres[@]}")
  for c in 0 1 2 3; do
    if [[ $block_colours == *" ${got[c]:-none} "* ]]; then
      BLOCK_COLUMN=$c BLOCK_COLOUR=${got[c]}
      return 0
    fi
  done
  return 1
}

game_windows() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | wc -l; }
_windows_are() { e2e_game_running && [ "$(game_windows)" -eq "$1" ]; }

# open_menu KEY NAME SHOT: KEY opens one popup more than the window alone;
# Escape closes it again and leaves the game running.
open_menu() {
  local key=$1 name=$2 shot=$3 popup
  e2e_key "$key"
  e2e_until 5 _windows_are 2 || e2e_fail "$key opened no $name menu ($(game_windows) windows of the game)"
  popup=$(xdotool search --onlyvisible --pid "$GAME_PID" | grep -vx "$GAME_WID" | head -n 1)
  e2e_window_geometry "$popup"
  e2e_log "$key: the $name menu at $WIN_X,$WIN_Y size ${WIN_W}x${WIN_H}"
  [ "$WIN_Y" -ge "$CLIENT_Y" ] || e2e_fail "the $name menu opens at y $WIN_Y, above the client area's top $CLIENT_Y"
  e2e_settled_screenshot "$shot"
  e2e_key Escape
  e2e_until 5 _windows_are 1 || e2e_fail "Escape did not close the $name menu (or ended the game)"
  # An Escape that reached the main window would end the game shortly after.
  sleep 0.2
  e2e_game_running || e2e_fail "Escape in the $name menu ended the game"
}

e2e_start_xvfb
e2e_start_game "$game"
e2e_wait_window Huestack
e2e_client_origin
menu_bar_height=$((CLIENT_Y - WIN_Y))
e2e_log "client area at $CLIENT_X,$CLIENT_Y under a ${menu_bar_height}-pixel menu bar"
[ "$CLIENT_X,$CLIENT_Y" = "161,$((45 + menu_bar_height))" ] ||
  e2e_fail "the window stands at $WIN_X,$WIN_Y, not at 161,45 (2415, 675 twips)"
[ "$WIN_W" -eq "$E2E_CLIENT_WIDTH" ] || e2e_fail "the window is $WIN_W wide, not $E2E_CLIENT_WIDTH"
[ "$(game_windows)" -eq 1 ] || e2e_fail "$(game_windows) windows of the game at start-up, not 1"

e2e_screenshot start-up.png
start=$SHOT

# --- the ground -----------------------------------------------------------------
# The menu bar's own ground is the menu colour the window is painted with.
background=$(colour_at "$start" "$((E2E_CLIENT_WIDTH - 10)),-$((menu_bar_height / 2))") || exit 1
e2e_log "window ground (menu colour) $background"
# Between the well and the counters, in the empty well, and the strip between
# the two frames' bottom edges.
expect_colour "$start" "$background" "the window ground" 196,100 196,300 196,383 96,100 96,300 150,350

# --- Shape1 and Shape2: 3-pixel frames in the inactive title-bar colour ---------
frame=$(colour_at "$start" 1,100) || exit 1
e2e_log "frame colour $frame"
[ "$frame" != "$background" ] || e2e_fail "the frame colour $frame is the window ground's colour"
# Shape1: 0,0 193 x 385.
shape1=(0,0 192,0 0,384 192,384)
for x in 0 1 2 190 191 192; do for y in 3 100 200 300 381; do shape1+=("$x,$y"); done; done
for y in 0 1 2 382 383 384; do for x in 3 48 96 144 189; do shape1+=("$x,$y"); done; done
expect_colour "$start" "$frame" "the frame of the well (Shape1)" "${shape1[@]}"
# Just inside and outside it.
expect_colour "$start" "$background" "the ground beside the well's frame" 3,100 189,100 193,100 96,3 96,381
# Shape2: 200,280 105 x 105.
shape2=(200,280 304,280 200,384 304,384)
for x in 200 201 202 302 303 304; do for y in 283 300 332 364 381; do shape2+=("$x,$y"); done; done
for y in 280 281 282 382 383 384; do for x in 203 230 252 277 301; do shape2+=("$x,$y"); done; done
expect_colour "$start" "$frame" "the frame of the colour picture (Shape2)" "${shape2[@]}"
expect_colour "$start" "$background" "the ground beside the picture's frame" 199,332 252,279

# --- Image1: the 49 x 37 picture stretched into 200,280 105 x 105 ----------------
# Its 2-pixel grey border shows where the frame does not cover it.
expect_colour "$start" "$light_grey" "the grey border of the colour picture" \
  203,300 203,332 203,364 301,300 301,332 301,364 230,283 230,285 277,284 230,380 277,381
# Each swatch (in picture pixels: left, width, top, height): its centre and its
# four corners one screen pixel in, so a column or row a picture pixel off fails.
swatches=(
  "2 23 2 11 FF0000 red"   "25 22 2 11 FFFF00 yellow"
  "2 23 13 11 0000FF blue" "25 22 13 11 FFFFFF white"
  "2 23 24 11 00FF00 green" "25 22 24 11 000000 black"
)
for swatch in "${swatches[@]}"; do
  read -r left width top height colour name <<<"$swatch"
  x0=$((200 + left * 105 / 49 + 1)) x1=$((200 + ((left + width) * 105 + 48) / 49 - 2))
  y0=$((280 + top * 105 / 37 + 1)) y1=$((280 + ((top + height) * 105 + 36) / 37 - 2))
  cx=$((200 + (2 * left + width) * 105 / 98)) cy=$((280 + (2 * top + height) * 105 / 74))
  expect_colour "$start" "$colour" "the $name swatch" "$cx,$cy" "$x0,$y0" "$x1,$y0" "$x0,$y1" "$x1,$y1"
done

# --- the value labels: 200,top 105 x 25 with a one-pixel border ------------------
button_face=$(colour_at "$start" 203,36) || exit 1
e2e_log "value label ground (button face) $button_face"
for top in 24 80 136 192 248; do
  bottom=$((top + 24))
  border=$(colour_at "$start" "200,$((top + 12))") || exit 1
  [ "$(brightness "$border")" -lt "$(brightness "$button_face")" ] ||
    e2e_fail "the border of the value label at top $top ($border) is not darker than its ground ($button_face)"
  expect_colour "$start" "$border" "the border of the value label at top $top" \
    "200,$top" "304,$top" "200,$bottom" "304,$bottom" "200,$((top + 5))" "304,$((top + 12))" \
    "205,$top" "252,$top" "299,$top" "205,$bottom" "252,$bottom" "299,$bottom"
  expect_colour "$start" "$button_face" "the inside of the value label at top $top" \
    "201,$((top + 1))" "203,$((top + 12))" "301,$((top + 12))" "303,$((bottom - 1))" "210,$((bottom - 2))"
  expect_colour "$start" "$background" "the ground around the value label at top $top" \
    "199,$((top + 12))" "203,$((bottom + 1))"
done

# --- New Game: a block in row 0 and the Pause item ---------------------------------
e2e_screenshot menu-bar-before.png
convert "$SHOT" -crop "${E2E_CLIENT_WIDTH}x${menu_bar_height}+${CLIENT_X}+${WIN_Y}" +repage \
  "$E2E_ARTIFACTS/menu-bar-before-strip.png" || e2e_fail "convert could not crop the menu bar"
# Pause at once, so the block stays where it was spawned.
e2e_key alt+n alt+p
e2e_until 5 _block_in_row0 || e2e_fail "no block colour in row 0 of the well after New Game ($SHOT)"
# Longer than a tick of the fall (299 ms): a running game would move it.
sleep 0.5
e2e_screenshot during-a-game.png
game_shot=$SHOT
_block_in_row0 || e2e_fail "the block left row 0 while the game was paused ($game_shot)"
e2e_log "block $BLOCK_COLOUR in column $BLOCK_COLUMN of row 0"
# The block is 49 x 25 at column x 48; its border is 4 pixels of the window
# ground, so its fill starts 4 pixels in on every side.
l=$((BLOCK_COLUMN * 48))
expect_colour "$game_shot" "$BLOCK_COLOUR" "the fill of the block in column $BLOCK_COLUMN" \
  "$((l + 24)),12" "$((l + 4)),4" "$((l + 44)),4" "$((l + 4)),20" "$((l + 44)),20" "$((l + 24)),4" "$((l + 24)),20"
edges=("$((l + 3)),12" "$((l + 45)),12" "$((l + 24)),3" "$((l + 24)),21" "$((l + 24)),22" "$((l + 24)),23"
       "$((l + 4)),22" "$((l + 44)),23")
[ "$BLOCK_COLUMN" -gt 0 ] && edges+=("$((l + 1)),12" "$((l + 2)),12")
[ "$BLOCK_COLUMN" -lt 3 ] && edges+=("$((l + 46)),12" "$((l + 47)),12")
expect_colour "$game_shot" "$background" "the border of the block in column $BLOCK_COLUMN" "${edges[@]}"

convert "$game_shot" -crop "${E2E_CLIENT_WIDTH}x${menu_bar_height}+${CLIENT_X}+${WIN_Y}" +repage \
  "$E2E_ARTIFACTS/menu-bar-after-strip.png" || e2e_fail "convert could not crop the menu bar"
changed=$(compare -metric AE "$E2E_ARTIFACTS/menu-bar-before-strip.png" \
  "$E2E_ARTIFACTS/menu-bar-after-strip.png" null: 2>&1 | cut -d' ' -f1)
e2e_log "$changed pixels of the menu bar changed with New Game"
[[ $changed =~ ^[0-9]+$ ]] || e2e_fail "compare could not read the menu bar strips: $changed"
[ "$changed" -gt 50 ] || e2e_fail "the menu bar looks the same after New Game: no Pause item"

# --- Options and Help by their access letters ---------------------------------------
open_menu alt+o Options options-menu.png
open_menu alt+h Help help-menu.png

# --- Exit ----------------------------------------------------------------------------
e2e_key alt+x
e2e_wait_exit 5
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "Alt+X ended the game with exit status $GAME_STATUS"
echo "PASS: frames, colour picture, counters and a spawned block at their places; Pause after New Game; Alt+O, Alt+H open their menus; Alt+X ends with status 0"
