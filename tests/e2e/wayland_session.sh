#!/usr/bin/env bash
# On a Wayland desktop that also runs XWayland, the game opens on X11 by
# itself, where its windows keep their places. The desktop is played by a
# headless Weston (the Wayland compositor) beside an Xvfb in XWayland's
# role: Qt, left to itself, would open the game on Weston, with no say over
# where its windows go.
#   wayland_session.sh /path/to/huestack
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: wayland_session.sh /path/to/huestack}
e2e_need weston

e2e_start_xvfb
mkdir -p "$E2E_TMP/home/data" "$E2E_TMP/runtime"
chmod 700 "$E2E_TMP/runtime"
XDG_RUNTIME_DIR="$E2E_TMP/runtime" weston --backend=headless-backend.so --socket=huestack-wayland \
  --idle-time=0 >"$E2E_ARTIFACTS/weston.log" 2>&1 &
E2E_STOP_PIDS+=($!)
e2e_until 10 test -S "$E2E_TMP/runtime/huestack-wayland" || e2e_fail "Weston did not start (see weston.log)"
env -u QT_QPA_PLATFORM HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/home/data" \
  XDG_RUNTIME_DIR="$E2E_TMP/runtime" XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=huestack-wayland \
  "$game" >"$E2E_ARTIFACTS/game.log" 2>&1 &
GAME_PID=$!
e2e_wait_window Huestack 10
e2e_window_geometry
# 2415 x 675 twips: the window's own place, as on any X11 desktop.
[ "$WIN_X,$WIN_Y" = "161,45" ] || e2e_fail "the main window is at $WIN_X,$WIN_Y, not 161,45"
e2e_key Escape
e2e_wait_exit 5
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "Escape ended the game with exit status $GAME_STATUS"
echo "PASS: on a Wayland session with XWayland the game opens on X11 at its place"
