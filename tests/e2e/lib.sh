# Helpers for the end-to-end tests: the built game in its own Xvfb, driven
# with xdotool and looked at through ImageMagick screenshots. Source it, then:
#
#   e2e_start_xvfb                     # sets DISPLAY to a free display of our own
#   e2e_start_wm openbox               # optional: a real window manager (openbox, xfwm4)
#   e2e_start_game /path/to/huestack   # private HOME and data folder; sets GAME_PID
#   e2e_wait_window                    # sets GAME_WID, focuses it
#   e2e_focus WID                      # gives a window the keyboard, waits until it has it
#   e2e_wait_keyboard WID              # waits until a window has the keyboard, gives it nothing
#   e2e_menu alt+o Down Return         # opens a menu, waits for it, picks an item
#   e2e_key alt+n
#   e2e_client_origin                  # sets CLIENT_X, CLIENT_Y (screen pixels)
#   e2e_screenshot new-game.png        # sets SHOT to the path of the PNG
#   e2e_settled_screenshot menu.png    # the same, once the screen has stopped changing
#   e2e_frame WID                      # client area and frame extents on screen
#   e2e_pixel "$SHOT" X Y              # prints RRGGBB of one screen pixel
#   e2e_wait_exit 5                    # sets GAME_STATUS, or fails
#
# The e2e_ functions fail the test themselves (exit 1), except the two that
# print (e2e_pixel, e2e_pixels): call those as v=$(e2e_pixel ...) || exit 1.
#
# Everything started here is stopped on exit. Screenshots and logs go to
# E2E_ARTIFACTS (default: a folder under the test's temporary folder, kept
# when a test fails).

set -uo pipefail

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/huestack-e2e.XXXXXX")
E2E_ARTIFACTS=${E2E_ARTIFACTS:-$E2E_TMP/artifacts}
mkdir -p "$E2E_ARTIFACTS"
rm -f "$E2E_ARTIFACTS"/*.png "$E2E_ARTIFACTS"/*.log
XVFB_PID=
WM_PID=
WM_NAME=
# Other helpers a test starts (a Wayland compositor): stopped on exit.
E2E_STOP_PIDS=()
GAME_PID=
GAME_WID=
GAME_STATUS=
SHOT=

# The client area of the main window in logical pixels (4575 x 5775 twips).
E2E_CLIENT_WIDTH=305
E2E_CLIENT_HEIGHT=385

e2e_log() { printf 'e2e: %s\n' "$*" >&2; }

e2e_fail() {
  e2e_log "FAIL: $*"
  [ -n "$XVFB_PID" ] && import -window root "$E2E_ARTIFACTS/failure.png" 2>/dev/null
  e2e_log "screenshots and logs: $E2E_ARTIFACTS"
  exit 1
}

e2e_cleanup() {
  local status=$?
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill "$GAME_PID" 2>/dev/null
    e2e_until 2 _e2e_gone "$GAME_PID" || kill -9 "$GAME_PID" 2>/dev/null
  fi
  local pid
  for pid in "${E2E_STOP_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  # The window manager ends with its display; its D-Bus session (xfwm4)
  # ends with it.
  if [ -n "$WM_PID" ]; then
    e2e_until 3 _e2e_gone "$WM_PID" || kill "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
  fi
  # Keep the artifacts of a failed run; a passing run leaves nothing behind
  # unless the caller asked for a folder of its own.
  case $E2E_ARTIFACTS in
    "$E2E_TMP"/*) [ "$status" -eq 0 ] && rm -rf "$E2E_TMP" ;;
    *) rm -rf "$E2E_TMP/home" "$E2E_TMP/runtime" ;;
  esac
}
trap e2e_cleanup EXIT
trap 'exit 1' INT TERM

_e2e_gone() { ! kill -0 "$1" 2>/dev/null; }

e2e_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (./scripts/test installs it)"
  done
}

# e2e_until SECONDS COMMAND...: retries COMMAND every 0.1 s until it succeeds.
e2e_until() {
  local deadline=$(( $(date +%s%N) + $1 * 1000000000 )); shift
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Lets Xvfb pick the display itself (-displayfd), so tests running side by
# side never race for the same number.
e2e_start_xvfb() {
  e2e_need Xvfb xdotool import convert
  local fd_file=$E2E_TMP/display
  : >"$fd_file"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$fd_file" >"$E2E_ARTIFACTS/xvfb.log" 2>&1 &
  XVFB_PID=$!
  e2e_until 10 grep -q '[0-9]' "$fd_file" || e2e_fail "Xvfb did not start (see xvfb.log)"
  DISPLAY=:$(tr -dc '0-9' <"$fd_file")
  export DISPLAY
  e2e_until 10 xdotool getmouselocation >/dev/null 2>&1 || e2e_fail "Xvfb on $DISPLAY does not answer"
  e2e_log "Xvfb on $DISPLAY"
}

_e2e_private_home() {
  mkdir -p "$E2E_TMP/home/data" "$E2E_TMP/home/config" "$E2E_TMP/home/cache" "$E2E_TMP/runtime"
  chmod 700 "$E2E_TMP/runtime"
}

# Runs a command with the test's private home and folders.
_e2e_in_home() {
  env HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/home/data" XDG_CONFIG_HOME="$E2E_TMP/home/config" \
    XDG_CACHE_HOME="$E2E_TMP/home/cache" XDG_RUNTIME_DIR="$E2E_TMP/runtime" NO_AT_BRIDGE=1 "$@"
}

_e2e_wm_running() {
  kill -0 "$WM_PID" 2>/dev/null || return 2
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# e2e_start_wm NAME: a window manager on our display, as a player's desktop
# has one: openbox, or xfwm4 (Xfce's, which keeps its settings on a D-Bus
# session of its own; its compositor stays off on a bare Xvfb).
e2e_start_wm() {
  WM_NAME=$1
  _e2e_private_home
  case $WM_NAME in
    openbox)
      e2e_need openbox
      _e2e_in_home openbox --sm-disable >"$E2E_ARTIFACTS/wm.log" 2>&1 & ;;
    xfwm4)
      e2e_need xfwm4 dbus-run-session
      _e2e_in_home dbus-run-session -- xfwm4 --compositor=off --sm-client-disable \
        >"$E2E_ARTIFACTS/wm.log" 2>&1 & ;;
    *) e2e_fail "no window manager \"$WM_NAME\" known to the tests" ;;
  esac
  WM_PID=$!
  e2e_until 15 _e2e_wm_running || e2e_fail "$WM_NAME did not take over $DISPLAY (see wm.log)"
  e2e_log "$WM_NAME manages $DISPLAY"
}

# e2e_start_game BINARY: the game with a home and data folder of its own, so
# that no test sees or changes the player's high scores.
e2e_start_game() {
  local binary=$1
  [ -x "$binary" ] || e2e_fail "no game program at $binary"
  _e2e_private_home
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
    HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/home/data" XDG_CONFIG_HOME="$E2E_TMP/home/config" \
    XDG_CACHE_HOME="$E2E_TMP/home/cache" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
    "$binary" >"$E2E_ARTIFACTS/game.log" 2>&1 &
  GAME_PID=$!
  e2e_log "game started (pid $GAME_PID)"
}

e2e_game_running() { kill -0 "$GAME_PID" 2>/dev/null; }

# xdotool search matches any of its conditions unless told --all.
_e2e_find_window() {
  e2e_game_running || return 2
  GAME_WID=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$GAME_WID" ]
}

_e2e_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# e2e_focus WID: gives the window the keyboard, through the window manager
# when one runs (as a click would), else directly; waits until it has it.
e2e_focus() {
  if [ -n "$WM_PID" ]; then
    xdotool windowactivate "$1" 2>/dev/null
  else
    xdotool windowfocus "$1" 2>/dev/null
  fi
  e2e_until 5 _e2e_has_focus "$1" ||
    { e2e_game_running || e2e_fail "the game ended (see game.log)"
      e2e_fail "window $1 did not get the keyboard focus"; }
}

# e2e_has_keyboard WID: the window has the keyboard: it is the manager's
# active window when a manager runs, else the X server's input focus.
e2e_has_keyboard() {
  if [ -n "$WM_PID" ]; then
    local active
    active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$active" ] && [ "$((active))" -eq "$(($1))" ]
  else
    _e2e_has_focus "$(($1))"
  fi
}

# e2e_wait_keyboard WID [SECONDS]: waits until the window has the keyboard,
# without giving it: for a window that the game itself gives the keyboard.
e2e_wait_keyboard() {
  e2e_until "${2:-5}" e2e_has_keyboard "$1" ||
    { e2e_game_running || e2e_fail "the game ended (see game.log)"
      e2e_fail "window $1 did not get the keyboard (it is with $(xdotool getwindowfocus getwindowname 2>/dev/null))"; }
}

# e2e_wait_window [TITLE] [SECONDS]: waits for the game's window to be mapped
# and to have the keyboard, which the game takes itself (on a bare X server
# too): the test never gives it.
e2e_wait_window() {
  local title=${1:-Huestack} seconds=${2:-15}
  e2e_until "$seconds" _e2e_find_window "$title" ||
    { e2e_game_running || e2e_fail "the game ended before its window \"$title\" appeared (see game.log)"
      e2e_fail "no window \"$title\" within $seconds s"; }
  e2e_wait_keyboard "$GAME_WID"
  e2e_log "window \"$title\" is $GAME_WID"
}

# The number of mapped windows of the game: menus and boxes count as well.
e2e_visible_windows() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | wc -l; }
_e2e_more_windows_than() { [ "$(e2e_visible_windows)" -gt "$1" ]; }

# e2e_menu KEY...: opens a menu of the focused window by its access key and
# waits for its popup, then sends the keys that pick the item.
e2e_menu() {
  local open=$1 before; shift
  before=$(e2e_visible_windows)
  e2e_key "$open"
  e2e_until 5 _e2e_more_windows_than "$before" || e2e_fail "$open opened no menu"
  [ "$#" -gt 0 ] && e2e_key "$@"
}

# e2e_key KEY...: xdotool key names (alt+n, Escape, 4, space), sent to the
# focused window through XTEST, as a real keyboard would.
e2e_key() {
  xdotool key --delay 60 "$@" || e2e_fail "xdotool could not send $*"
}

# Sets WIN_X, WIN_Y, WIN_W, WIN_H: the game's top-level X window on screen.
e2e_window_geometry() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "${1:-$GAME_WID}") || e2e_fail "no geometry for window ${1:-$GAME_WID}"
  WIN_X=$(sed -n 's/^X=//p' <<<"$geometry")
  WIN_Y=$(sed -n 's/^Y=//p' <<<"$geometry")
  WIN_W=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  WIN_H=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
}

# e2e_frame WID: sets ABS_X, ABS_Y, ABS_W, ABS_H (the client area on screen) and EXT_L,
# EXT_R, EXT_T, EXT_B (the frame around it) of window $1.
e2e_frame() {
  local info extents
  info=$(xwininfo -id "$1") || e2e_fail "xwininfo knows no window $1"
  ABS_X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  ABS_Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  ABS_W=$(sed -n 's/.*Width: *//p' <<<"$info")
  ABS_H=$(sed -n 's/.*Height: *//p' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r EXT_L EXT_R EXT_T EXT_B <<<"${extents:-0,0,0,0}"
}
# Sets CLIENT_X, CLIENT_Y: the top-left corner of the main window's client
# area on screen. The menu bar is part of the same X window, above the client
# area, so the client area is the window's bottom E2E_CLIENT_HEIGHT rows.
e2e_client_origin() {
  e2e_window_geometry "$@"
  CLIENT_X=$WIN_X
  CLIENT_Y=$(( WIN_Y + WIN_H - E2E_CLIENT_HEIGHT ))
  [ "$WIN_H" -ge "$E2E_CLIENT_HEIGHT" ] || e2e_fail "window is ${WIN_W}x${WIN_H}, lower than its client area"
}

# e2e_screenshot NAME: the whole screen as a PNG in the artifacts folder;
# sets SHOT to its path.
e2e_screenshot() {
  SHOT=$E2E_ARTIFACTS/$1
  import -window root "$SHOT" 2>>"$E2E_ARTIFACTS/import.log" || e2e_fail "import could not take $1"
}

_e2e_screen_still() {
  import -window root "$E2E_TMP/still-b.png" 2>>"$E2E_ARTIFACTS/import.log" || return 1
  local changed
  changed=$(compare -metric AE "$E2E_TMP/still-a.png" "$E2E_TMP/still-b.png" null: 2>&1 | cut -d' ' -f1)
  mv -f "$E2E_TMP/still-b.png" "$E2E_TMP/still-a.png"
  [ "$changed" = 0 ]
}

# e2e_settled_screenshot NAME: like e2e_screenshot, once two shots in a row
# agree, so that a window that has just opened is fully drawn. Only for
# screens where nothing moves (no falling block).
e2e_settled_screenshot() {
  import -window root "$E2E_TMP/still-a.png" 2>>"$E2E_ARTIFACTS/import.log" || e2e_fail "import could not take $1"
  e2e_until 5 _e2e_screen_still || e2e_log "the screen was still changing when $1 was taken"
  SHOT=$E2E_ARTIFACTS/$1
  mv -f "$E2E_TMP/still-a.png" "$SHOT"
}

# e2e_pixel FILE X Y: the colour of one pixel as RRGGBB.
e2e_pixel() {
  local hex
  hex=$(convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null) || e2e_fail "convert could not read $1"
  printf '%s\n' "${hex:0:6}"
}

# e2e_pixels FILE X,Y...: one RRGGBB a line, for many points in one call.
e2e_pixels() {
  local file=$1 format= point; shift
  for point in "$@"; do format+="%[hex:p{$point}]\n"; done
  convert "$file" -format "$format" info: 2>/dev/null | cut -c1-6 || e2e_fail "convert could not read $file"
}

_e2e_game_ended() { ! e2e_game_running; }

# e2e_wait_exit SECONDS: waits for the game to end; sets GAME_STATUS to its
# exit status.
e2e_wait_exit() {
  e2e_until "${1:-5}" _e2e_game_ended || e2e_fail "the game was still running ${1:-5} s later"
  GAME_STATUS=0
  wait "$GAME_PID" || GAME_STATUS=$?
  GAME_PID=
}
