#!/usr/bin/env bash
# The menus are drawn in a proportional face: with the menu bar and the
# Options menu on screen, every font file the game has open is one that
# fontconfig does not call fixed-pitch, and besides the two faces the layout
# asks for by name (Comic Neue for the counters, Liberation Serif for the
# help text) there is the one the menus use.
#   menu_font.sh /path/to/huestack
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: menu_font.sh /path/to/huestack}
e2e_need fc-query

# The font files the game has mapped (FreeType maps each face it opens).
open_fonts() {
  grep -oE '/[^ ]+\.(ttf|otf|ttc|pfa|pfb|t1|pcf|pcf\.gz|bdf|woff2?)$' "/proc/$GAME_PID/maps" | sort -u
}
# A face besides the two named ones is open.
menu_face_open() {
  open_fonts | grep -vE '/(ComicNeue|LiberationSerif)[^/]*$' | grep -q .
}

e2e_start_xvfb
e2e_start_game "$game"
e2e_wait_window Huestack
e2e_key alt+o
e2e_until 5 menu_face_open || e2e_fail "no font but the named ones is open: $(open_fonts | paste -sd ' ')"
e2e_screenshot options-menu.png

in_use=$(open_fonts)
fixed=()
while read -r file; do
  # spacing: absent or 0 proportional, 90 dual width, 100 mono, 110 cell.
  read -r family spacing < <(fc-query -f '%{family[0]|translate( ,_)} %{spacing:-0}\n' "$file" | head -n 1)
  e2e_log "open: $family (spacing ${spacing:-0}) $file"
  [ "${spacing:-0}" -ge 90 ] && fixed+=("$family ($file)")
done <<<"$in_use"
[ "${#fixed[@]}" -eq 0 ] || e2e_fail "fixed-pitch fonts in use: ${fixed[*]}"

e2e_key Escape  # closes the menu
e2e_key alt+x
e2e_wait_exit 5
echo "PASS: the menus are in a proportional face ($(xargs -n1 basename <<<"$in_use" | paste -sd ' '))"
