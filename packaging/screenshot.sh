#!/usr/bin/env bash
# Takes docs/screenshot.png: the main window during a slow demo game, in a
# private X server, cropped to the window.
#   packaging/screenshot.sh /path/to/huestack [OUT.png] [SECONDS]
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/lib.sh"

game=${1:?usage: screenshot.sh /path/to/huestack [OUT.png] [SECONDS]}
out=${2:-$(dirname "${BASH_SOURCE[0]}")/../docs/screenshot.png}
seconds=${3:-40}

e2e_start_xvfb
e2e_start_game "$game"
e2e_wait_window Huestack
# Options > Demo > Slow.
e2e_key alt+o
sleep 0.3
e2e_key Down Down Right Down Return
sleep "$seconds"
e2e_game_running || e2e_fail "the game ended during the demo (see game.log)"
e2e_window_geometry
e2e_screenshot screen.png
convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage -strip "$out" ||
  e2e_fail "convert could not crop $SHOT"
e2e_log "saved $out (${WIN_W}x${WIN_H})"
