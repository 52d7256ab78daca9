#!/usr/bin/env bash
# On a Wayland desktop that also runs XWayland, the game opens on X11 by
# itself, where its windows keep their places. Two desktops play it:
#   weston         a headless Weston (the Wayland compositor) beside an Xvfb
#                  in XWayland's role: Qt, left to itself, would open the
#                  game on Weston, with no say over where its windows go
#   gnome-wayland  GNOME Shell as a headless Wayland compositor with its own
#                  Xwayland, as Debian's GNOME session gives it to a player
#   wayland_session.sh /path/to/huestack [weston|gnome-wayland]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: wayland_session.sh /path/to/huestack [weston|gnome-wayland]}
desktop=${2:-weston}

case $desktop in
  weston)
    e2e_need weston
    e2e_start_xvfb
    mkdir -p "$E2E_TMP/home/data" "$E2E_TMP/runtime"
    chmod 700 "$E2E_TMP/runtime"
    XDG_RUNTIME_DIR="$E2E_TMP/runtime" weston --backend=headless-backend.so --socket=huestack-wayland \
      --idle-time=0 >"$E2E_ARTIFACTS/weston.log" 2>&1 &
    E2E_STOP_PIDS+=($!)
    e2e_until 10 test -S "$E2E_TMP/runtime/huestack-wayland" || e2e_fail "Weston did not start (see weston.log)" ;;
  gnome-wayland)
    e2e_start_desktop gnome-wayland
    e2e_until 10 test -S "$E2E_TMP/runtime/huestack-wayland" || e2e_fail "GNOME Shell has no Wayland socket (see wm.log)" ;;
  *) e2e_fail "no Wayland desktop \"$desktop\" known to this test" ;;
esac
# The game as a session's launcher starts it: the Wayland display and the
# X display both set, and no platform chosen.
env -u QT_QPA_PLATFORM HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/home/data" \
  XDG_RUNTIME_DIR="$E2E_TMP/runtime" XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=huestack-wayland \
  "$game" >"$E2E_ARTIFACTS/game.log" 2>&1 &
GAME_PID=$!
e2e_wait_window Huestack 15
# 2415 x 675 twips: the window's own place (its frame's, when it has one),
# as on any X11 desktop.
e2e_frame "$GAME_WID"
[ "$((ABS_X - EXT_L)),$((ABS_Y - EXT_T))" = "161,45" ] ||
  e2e_fail "the main window is at $((ABS_X - EXT_L)),$((ABS_Y - EXT_T)), not 161,45"
e2e_key Escape
e2e_wait_exit 5
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "Escape ended the game with exit status $GAME_STATUS"
echo "PASS ($desktop): on a Wayland session with XWayland the game opens on X11 at its place"
