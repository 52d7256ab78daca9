# Helpers for the end-to-end tests: the built game in its own Xvfb, driven
# with xdotool and looked at through ImageMagick screenshots. Source it, then:
#
#   e2e_start_xvfb                     # sets DISPLAY to a free display of our own
#   e2e_start_wm openbox               # optional: a real window manager (openbox, xfwm4,
#                                      # mutter, kwin, or gnome-wayland: GNOME Shell as a
#                                      # Wayland compositor, the game on its Xwayland)
#   e2e_start_desktop [WM]             # both: a display, and the manager when one is named
#   e2e_start_game /path/to/huestack   # private HOME and data folder; sets GAME_PID
#                                      # ($E2E_SCRIPTED_GAME: the test build, spawns from a list)
#   e2e_wait_window                    # sets GAME_WID once it has the keyboard
#   e2e_wait_titled "High Scores" 5    # sets E2E_TITLED; fails if another window came instead
#   e2e_focus WID                      # gives a window the keyboard, waits until it has it
#   e2e_wait_keyboard WID              # waits until a window has the keyboard, gives it nothing
#   e2e_pick "Options>Demo>Fast"       # picks a menu item by its text, with the keyboard
#   e2e_menu alt+o Down Return         # opens a menu, waits for it, sends the keys
#   e2e_key alt+n
#   e2e_click X Y                      # a click of the left button at a screen pixel
#   e2e_drag X Y DX DY                 # pressed at X,Y, moved by DX,DY, released
#   e2e_mousemove X Y; e2e_mousedown; e2e_mouseup
#   e2e_client_origin                  # sets CLIENT_X, CLIENT_Y (screen pixels)
#   e2e_screenshot new-game.png        # sets SHOT to the path of the PNG
#   e2e_settled_screenshot menu.png    # the same, once the screen has stopped changing
#   e2e_frame WID                      # client area and frame extents on screen
#   e2e_title_buttons WID              # the buttons of its title bar, as drawn
#   fault "what went wrong"            # noted (FAULTS), with a screenshot; the test goes on
#   e2e_active_window; e2e_titled TITLE; e2e_title_of WID; e2e_pid_of WID; e2e_describe WID
#   e2e_pixel "$SHOT" X Y              # prints RRGGBB of one screen pixel
#   e2e_wait_exit 5                    # sets GAME_STATUS, or fails
#   e2e_stop_game                      # ends a row's game, killed when it will not go
#
# The e2e_ functions fail the test themselves (exit 1), except the two that
# print (e2e_pixel, e2e_pixels): call those as v=$(e2e_pixel ...) || exit 1.
# A manager that cannot be started on this machine skips the test (exit 77,
# with the reason), except under CI=true, where it fails it.
#
# Keys, clicks and screenshots go through these helpers only: under GNOME
# Shell on Wayland they are played through the compositor (gnome_input.py),
# elsewhere through XTEST (xdotool) and the X server (import).
#
# Everything started here is stopped on exit. Screenshots and logs go to
# E2E_ARTIFACTS (default: a folder under the test's temporary folder, kept
# when a test fails).

set -uo pipefail

# The test desktops are the tests' own, not the session's the tests were
# started from: what a player's or a contributor's desktop sets for its own
# programs (the session's kind and bus, Qt's theme, style and scaling, an
# input method, GTK's modules, other folders of settings and fonts) is
# cleared here, so that the managers and the game start as on a machine
# with no desktop running. What a test sets afterwards stays.
for _e2e_variable in XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION \
  GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION KDE_SESSION_VERSION KDE_SESSION_UID SESSION_MANAGER \
  DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
  QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_IM_MODULE GTK_IM_MODULE XMODIFIERS \
  GTK_MODULES GTK_THEME XDG_CONFIG_DIRS XDG_DATA_DIRS FONTCONFIG_FILE FONTCONFIG_PATH WAYLAND_DISPLAY; do
  unset "$_e2e_variable"
done
unset _e2e_variable

# The game's test build (tests/e2e/scripted_main.cpp), which ctest names;
# run by hand, the one built beside the game given as the script's first
# argument.
E2E_SCRIPTED_GAME=${E2E_SCRIPTED_GAME:-$(dirname "${1:-.}")/tests/e2e/huestack-scripted}

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/huestack-e2e.XXXXXX")
E2E_ARTIFACTS=${E2E_ARTIFACTS:-$E2E_TMP/artifacts}
mkdir -p "$E2E_ARTIFACTS"
rm -f "$E2E_ARTIFACTS"/*.png "$E2E_ARTIFACTS"/*.log
XVFB_PID=
WM_PID=
WM_NAME=
# Under GNOME Shell on Wayland: the compositor's PID and its session bus,
# and the FIFOs to the input and screenshot helper.
E2E_WAYLAND=
E2E_SHELL_PID=
E2E_SHELL_BUS=
E2E_DESK_PID=
E2E_DESK_IN=
E2E_DESK_OUT=
# Seconds the pointer rests where it is before a click (KWin's frame
# buttons take no click that does not rest on them first).
E2E_CLICK_REST=0.05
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
  [ -n "$XVFB_PID$E2E_DESK_PID" ] && _e2e_grab "$E2E_ARTIFACTS/failure.png" 2>/dev/null
  e2e_log "screenshots and logs: $E2E_ARTIFACTS"
  exit 1
}

# e2e_skip WHY: this machine cannot run the test; ctest counts exit 77 as a
# skip. On CI every manager must start, so there it is a failure.
e2e_skip() {
  [ "${CI:-}" = true ] && e2e_fail "$* (CI must be able to run this)"
  e2e_log "SKIP: $*"
  exit 77
}

e2e_cleanup() {
  local status=$?
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill "$GAME_PID" 2>/dev/null
    e2e_until 2 _e2e_gone "$GAME_PID" || kill -9 "$GAME_PID" 2>/dev/null
  fi
  local pid group groups=()
  [ -n "$E2E_DESK_PID" ] && kill "$E2E_DESK_PID" 2>/dev/null
  for pid in "${E2E_STOP_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  # The manager and everything it started (its D-Bus session and the
  # services that session started) end before their display: a manager
  # that loses its display may crash, and one restarted by its crash handler
  # would come up on the next test's display of the same number.
  # (A service that makes a process group of its own, as GNOME Shell's
  # input method daemon does, is still in the manager's session.)
  [ -f "$E2E_TMP/wm-groups" ] && mapfile -t groups <"$E2E_TMP/wm-groups"
  for group in "${groups[@]}"; do kill -TERM -- "-$group" $(_e2e_session_pids "$group") 2>/dev/null; done
  for group in "${groups[@]}"; do e2e_until 3 _e2e_session_gone "$group"; done
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  for group in "${groups[@]}"; do kill -KILL -- "-$group" $(_e2e_session_pids "$group") 2>/dev/null; done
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
# The processes of the session SID (a manager's, made by _e2e_in_home).
_e2e_session_pids() { ps -eo pid=,sid= 2>/dev/null | awk -v sid="$1" '$2 == sid { print $1 }'; }
_e2e_session_gone() { [ -z "$(_e2e_session_pids "$1")" ]; }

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

# The managers' fonts: the machine's fonts.conf, and DejaVu Sans (installed
# with the game) as the sans-serif face whatever the machine prefers, so
# that every title is drawn in the same face on a minimal machine and on a
# desktop that brings other fonts (Noto, which fontconfig would prefer).
_e2e_manager_fonts() {
  [ -f "$E2E_TMP/fonts.conf" ] && return 0
  cat >"$E2E_TMP/fonts.conf" <<'FONTS'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias binding="strong"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="strong"><family>Sans Serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="strong"><family>sans</family><prefer><family>DejaVu Sans</family></prefer></alias>
</fontconfig>
FONTS
}

# Runs a manager with the test's private home and folders, in a process
# group of its own (noted in wm-groups), which the cleanup ends whole.
_e2e_in_home() {
  _e2e_manager_fonts
  setsid sh -c 'echo $$ >>"$0"; exec "$@"' "$E2E_TMP/wm-groups" env HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/home/data" XDG_CONFIG_HOME="$E2E_TMP/home/config" \
    XDG_CACHE_HOME="$E2E_TMP/home/cache" XDG_RUNTIME_DIR="$E2E_TMP/runtime" NO_AT_BRIDGE=1 \
    FONTCONFIG_FILE="$E2E_TMP/fonts.conf" "$@"
}

_e2e_wm_running() {
  kill -0 "$WM_PID" 2>/dev/null || return 2
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# _e2e_wm_need TOOL...: a manager whose programs are missing cannot run here.
_e2e_wm_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null ||
      e2e_skip "$WM_NAME cannot run here: $tool is not installed (./scripts/test installs it)"
  done
}

# _e2e_wm_failed: the manager did not come up; the end of its log says why.
_e2e_wm_failed() {
  local why
  # (A D-Bus session that may not raise its file limit says so, which stops
  # nothing.)
  why=$(grep -v 'fd limit' "$E2E_ARTIFACTS/wm.log" 2>/dev/null | grep -iE 'error|fail|abort|cannot|denied' |
    tail -n 3 | tr '\n' ' ')
  e2e_skip "$WM_NAME did not start on ${DISPLAY:-its display}: ${why:-no reason in its log} (see wm.log)"
}

# e2e_start_wm NAME: a window manager on our display, as a player's desktop
# has one. Each keeps its settings, if any, in the test's private home.
#   openbox
#   xfwm4          Xfce's, with a D-Bus session of its own; no compositor on
#                  a bare Xvfb
#   mutter         GNOME's, on X11
#   kwin           KDE's, on X11
#   gnome-wayland  GNOME Shell as a headless Wayland compositor, and the
#                  game on its Xwayland, as Debian's GNOME session has it: this
#                  replaces the Xvfb, if one was started, by that Xwayland
e2e_start_wm() {
  WM_NAME=$1
  _e2e_private_home
  case $WM_NAME in
    openbox)
      _e2e_wm_need openbox
      _e2e_in_home openbox --sm-disable >"$E2E_ARTIFACTS/wm.log" 2>&1 & ;;
    xfwm4)
      _e2e_wm_need xfwm4 dbus-run-session
      _e2e_in_home dbus-run-session -- xfwm4 --compositor=off --sm-client-disable \
        >"$E2E_ARTIFACTS/wm.log" 2>&1 & ;;
    mutter)
      _e2e_wm_need mutter dbus-run-session
      # Its settings from the private home, as GNOME Shell's (below).
      _e2e_shell_settings
      _e2e_in_home env GSETTINGS_BACKEND=keyfile dbus-run-session -- mutter --x11 --replace --sm-disable \
        >"$E2E_ARTIFACTS/wm.log" 2>&1 & ;;
    kwin)
      _e2e_wm_need kwin_x11 dbus-run-session
      # Without Breeze, KWin on Debian has no frame it can draw (its other
      # decorations need Plasma) and would manage windows without one.
      compgen -G '/usr/lib/*/qt5/plugins/org.kde.kdecoration2/breezedecoration.so' >/dev/null ||
        e2e_skip "kwin cannot draw frames here: kwin-style-breeze is not installed (./scripts/test installs it)"
      # KWin on a bare X server: no compositing, and Qt on that server. Its
      # titles are centred at fractions of a pixel, which would draw one
      # title in a different shade in every frame width: fully hinted text
      # (KWin's alone) stands on whole pixels, so a title drawn on a wide
      # frame can be found, pixel for pixel, on a narrow one.
      _e2e_manager_fonts
      cat >"$E2E_TMP/kwin-fonts.conf" <<FONTS
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">$E2E_TMP/fonts.conf</include>
  <match target="font">
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
  </match>
</fontconfig>
FONTS
      # Qt's own theme and style, not Plasma's, which a desktop with the
      # Plasma integration would load: its fonts and sizes move the frame's
      # buttons and change its titles.
      # No crash handler (KDE_DEBUG): KDE's would show its dialog over the
      # game's windows, or start KWin again after a crash.
      _e2e_in_home env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 \
        QT_QPA_PLATFORMTHEME=generic QT_STYLE_OVERRIDE=Fusion KDE_DEBUG=1 \
        KWIN_COMPOSE=N FONTCONFIG_FILE="$E2E_TMP/kwin-fonts.conf" \
        dbus-run-session -- kwin_x11 --replace >"$E2E_ARTIFACTS/wm.log" 2>&1 &
      E2E_CLICK_REST=0.4 ;;
    gnome-wayland)
      _e2e_start_gnome_wayland
      return ;;
    *) e2e_fail "no window manager \"$WM_NAME\" known to the tests" ;;
  esac
  WM_PID=$!
  e2e_until 20 _e2e_wm_running || _e2e_wm_failed
  e2e_log "$WM_NAME manages $DISPLAY"
}

# e2e_start_desktop [WM]: a display of our own, and the window manager named
# (none when empty or "none").
e2e_start_desktop() {
  case ${1:-none} in
    none) e2e_start_xvfb ;;
    gnome-wayland) e2e_need xdotool import convert; e2e_start_wm gnome-wayland ;;
    *) e2e_start_xvfb; e2e_start_wm "$1" ;;
  esac
}

# --- GNOME Shell as a Wayland compositor -----------------------------------------

# Settings of the shell's own (and mutter's), read from the private home
# (GLib's keyfile backend, so no dconf service is needed and none of the
# machine's settings counts): the fonts and the title bar's buttons as
# GNOME's defaults have them (Cantarell comes with GNOME Shell), written
# down so that no setting of the machine's moves them; no welcome tour and
# no extensions; no animations, which only slow a test; no notification
# banners, which would lie over the game's windows (the shell tells root,
# at start, that it is root); no hot corner, which the pointer passes on its
# way to a place (see gnome_input.py); a flat pointer, so that a move goes
# exactly as far as asked.
_e2e_shell_settings() {
  mkdir -p "$E2E_TMP/home/config/glib-2.0/settings"
  cat >"$E2E_TMP/home/config/glib-2.0/settings/keyfile" <<'KEYFILE'
[org/gnome/desktop/interface]
enable-animations=false
enable-hot-corners=false
font-name='Cantarell 11'

[org/gnome/desktop/wm/preferences]
titlebar-font='Cantarell Bold 11'
titlebar-uses-system-font=false
button-layout='appmenu:close'

[org/gnome/shell]
welcome-dialog-last-shown-version='999'
disable-user-extensions=true

[org/gnome/desktop/peripherals/mouse]
accel-profile='flat'
speed=0.0

[org/gnome/desktop/notifications]
show-banners=false

[org/gnome/desktop/session]
idle-delay=uint32 0

[org/gnome/desktop/screensaver]
lock-enabled=false
idle-activation-enabled=false
KEYFILE
}

# The Xwayland of the compositor: its display number, from its command line.
_e2e_xwayland_display() {
  local xw
  xw=$(pgrep -P "$E2E_SHELL_PID" -x Xwayland | head -n 1)
  [ -n "$xw" ] || return 1
  tr '\0' '\n' <"/proc/$xw/cmdline" | grep -m1 -x ':[0-9]*'
}

_e2e_shell_up() {
  kill -0 "$WM_PID" 2>/dev/null || return 2
  [ -s "$E2E_TMP/shell-bus" ] && [ -s "$E2E_TMP/shell-bus.pid" ] || return 1
  E2E_SHELL_PID=$(cat "$E2E_TMP/shell-bus.pid")
  _e2e_xwayland_display >/dev/null
}

_e2e_shell_overview() {
  DBUS_SESSION_BUS_ADDRESS=$E2E_SHELL_BUS gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell \
    -m org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null
}
_e2e_shell_overview_closed() { _e2e_shell_overview | grep -q false; }
_e2e_shell_answers() { _e2e_shell_overview | grep -qE 'true|false'; }

_e2e_start_gnome_wayland() {
  _e2e_wm_need gnome-shell Xwayland dbus-run-session dbus-daemon gdbus /usr/bin/python3
  /usr/bin/python3 -c 'import gi; gi.require_version("Gio", "2.0")' 2>/dev/null ||
    e2e_skip "$WM_NAME cannot run here: python3-gi is not installed (./scripts/test installs it)"
  # The shell finds its own session through the control groups under /sys,
  # and without them gives up its Xwayland: a chroot with no /sys mounted
  # cannot run it.
  [ -d /sys/fs/cgroup ] ||
    e2e_skip "$WM_NAME cannot run here: /sys/fs/cgroup is not there (a chroot without /sys?), and GNOME Shell starts its Xwayland only once it has found its session there"
  # Xwayland's socket goes where every X server's does, which must be open
  # to all (mode 1777) for the compositor to put it there. On a machine
  # where no X server has run yet the compositor would make the folder
  # itself, under its umask (1755), and then refuse it: so it is made here.
  [ -e /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || [ -d /tmp/.X11-unix ] ||
    e2e_skip "$WM_NAME cannot run here: there is no /tmp/.X11-unix and it cannot be made"
  if [ -z "$(find /tmp/.X11-unix -maxdepth 0 -perm -1777)" ]; then
    if [ "$(id -u)" -eq 0 ]; then
      chmod 1777 /tmp/.X11-unix && e2e_log "/tmp/.X11-unix made open to all (1777), as the system's own set-up has it"
    else
      e2e_skip "$WM_NAME cannot run here: /tmp/.X11-unix is $(stat -c %a /tmp/.X11-unix), not 1777, so Xwayland cannot open its socket"
    fi
  fi
  # A bare Xvfb started before has no use here: the game goes on Xwayland.
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
  fi
  _e2e_shell_settings
  # The shell asks logind for the session on the system bus and gives up
  # without one: a private bus stands in for it (a bus with nothing on it).
  local system_bus=$E2E_TMP/system-bus
  : >"$system_bus"
  dbus-daemon --session --nofork --print-address=3 3>"$system_bus" >"$E2E_ARTIFACTS/system-bus.log" 2>&1 &
  E2E_STOP_PIDS+=($!)
  e2e_until 10 grep -q . "$system_bus" || e2e_skip "$WM_NAME cannot run here: no private system bus (see system-bus.log)"
  rm -f "$E2E_TMP/shell-bus" "$E2E_TMP/shell-bus.pid"
  _e2e_in_home env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY -u DBUS_SESSION_BUS_ADDRESS \
    DBUS_SYSTEM_BUS_ADDRESS="$(head -n 1 "$system_bus")" GSETTINGS_BACKEND=keyfile \
    XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
    dbus-run-session -- sh -c 'echo $$ >"$0.pid"; echo "$DBUS_SESSION_BUS_ADDRESS" >"$0"
      exec gnome-shell --wayland --headless --virtual-monitor 1024x768 --sm-disable \
        --wayland-display=huestack-wayland' "$E2E_TMP/shell-bus" \
    >"$E2E_ARTIFACTS/wm.log" 2>&1 &
  WM_PID=$!
  e2e_until 30 _e2e_shell_up || _e2e_wm_failed
  E2E_SHELL_BUS=$(head -n 1 "$E2E_TMP/shell-bus")
  E2E_STOP_PIDS+=("$E2E_SHELL_PID")
  DISPLAY=$(_e2e_xwayland_display)
  XAUTHORITY=$(ls "$E2E_TMP"/runtime/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
  export DISPLAY XAUTHORITY
  e2e_until 20 _e2e_wm_running || _e2e_wm_failed
  e2e_until 20 _e2e_shell_answers || _e2e_wm_failed
  _e2e_start_desk
  E2E_WAYLAND=1
  # The shell starts in its overview, once its start-up is complete (which
  # it says in its log; on a busy machine seconds after it answers on the
  # bus): Escape leaves it, as a player does. An Escape sent before would
  # be lost, and the overview would come up over the game.
  e2e_until 60 grep -q 'GNOME Shell started at' "$E2E_ARTIFACTS/wm.log" ||
    e2e_fail "$WM_NAME did not finish its start-up within 60 s (see wm.log)"
  local tries
  for tries in 1 2 3; do
    _e2e_shell_overview_closed && break
    e2e_key Escape
    e2e_until 5 _e2e_shell_overview_closed
  done
  _e2e_shell_overview_closed || e2e_fail "$WM_NAME stayed in its overview after Escape"
  e2e_log "$WM_NAME is the Wayland compositor; the game goes on its Xwayland $DISPLAY"
}

# The input and screenshot helper, on the compositor's session bus.
_e2e_start_desk() {
  E2E_DESK_IN=$E2E_TMP/desk-in E2E_DESK_OUT=$E2E_TMP/desk-out
  mkfifo "$E2E_DESK_IN" "$E2E_DESK_OUT" || e2e_fail "no FIFOs for the input helper"
  local tries answer
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    DBUS_SESSION_BUS_ADDRESS=$E2E_SHELL_BUS /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/gnome_input.py" \
      "$E2E_DESK_IN" "$E2E_DESK_OUT" 2>>"$E2E_ARTIFACTS/desk.log" &
    E2E_DESK_PID=$!
    exec {E2E_DESK_FD}<>"$E2E_DESK_OUT"
    answer=
    read -r -t 10 -u "$E2E_DESK_FD" answer
    [ "$answer" = "ok ready" ] && return 0
    e2e_log "the input helper did not start (${answer:-no answer}); again"
    kill "$E2E_DESK_PID" 2>/dev/null
    wait "$E2E_DESK_PID" 2>/dev/null
    exec {E2E_DESK_FD}<&-
    E2E_DESK_PID=
    sleep 1
  done
  _e2e_wm_failed
}

# _e2e_desk COMMAND...: one command to the helper; prints its answer.
_e2e_desk() {
  local answer
  kill -0 "$E2E_DESK_PID" 2>/dev/null || { e2e_log "the input helper has ended (see desk.log)"; return 1; }
  printf '%s\n' "$*" >"$E2E_DESK_IN" || return 1
  read -r -t 20 -u "$E2E_DESK_FD" answer || { e2e_log "the input helper did not answer \"$*\""; return 1; }
  case $answer in
    ok*) printf '%s' "${answer#ok}" | sed 's/^ //'; return 0 ;;
    *) e2e_log "the input helper: \"$*\": $answer"; return 1 ;;
  esac
}

# e2e_start_game BINARY [ARG...]: the game with a home and data folder of its
# own, so that no test sees or changes the player's high scores.
e2e_start_game() {
  local binary=$1; shift
  [ -x "$binary" ] || e2e_fail "no game program at $binary"
  _e2e_private_home
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
    HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/home/data" XDG_CONFIG_HOME="$E2E_TMP/home/config" \
    XDG_CACHE_HOME="$E2E_TMP/home/cache" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
    "$binary" "$@" >"$E2E_ARTIFACTS/game.log" 2>&1 &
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

# The game's mapped windows, one a line; and those of them that were there
# before the last menu pick (E2E_BEFORE), when nothing was typed or clicked
# since (E2E_ACTIONS counts the keys and clicks): a wait right after a pick
# does not count them as newly shown, any other wait those there when it
# began.
_e2e_game_windows() { xdotool search --all --onlyvisible --pid "$GAME_PID" 2>/dev/null; }
E2E_BEFORE=
E2E_BEFORE_ACTIONS=-1
E2E_ACTIONS=0

# _e2e_shown_instead TITLE [ALSO...]: prints the window or box that the game
# has shown since E2E_BEFORE and that is none of those awaited: a window with
# a title of its own, not a menu or a tooltip.
_e2e_shown_instead() {
  local w title want
  for w in $(_e2e_game_windows); do
    grep -qxF "$w" <<<"$E2E_BEFORE" && continue
    title=$(e2e_title_of "$w")
    [ -n "$title" ] || continue
    for want in "$@"; do [ "$title" = "$want" ] && continue 2; done
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -qE 'MENU|TOOLTIP|COMBO|DND|NOTIFICATION' && continue
    e2e_describe "$(e2e_hex "$w")"
    return 0
  done
  return 1
}

# e2e_wait_titled TITLE [SECONDS] [ALSO...]: waits for the game's window or
# box of that title and sets E2E_TITLED to it; fails as soon as the game
# shows another one instead (windows titled ALSO may come up beside it).
e2e_wait_titled() {
  local title=$1 seconds=${2:-5} instead deadline; shift $(($# < 2 ? $# : 2))
  [ "$E2E_BEFORE_ACTIONS" -eq "$E2E_ACTIONS" ] || E2E_BEFORE=$(_e2e_game_windows)
  deadline=$(( $(date +%s%N) + seconds * 1000000000 ))
  until E2E_TITLED=$(e2e_titled "$title") && [ -n "$E2E_TITLED" ]; do
    e2e_game_running || e2e_fail "the game ended while \"$title\" was awaited (see game.log)"
    if instead=$(_e2e_shown_instead "$title" "$@"); then
      e2e_fail "the game showed $instead where \"$title\" was awaited"
    fi
    [ "$(date +%s%N)" -lt "$deadline" ] || e2e_fail "no window \"$title\" within $seconds s"
    sleep 0.1
  done
  E2E_BEFORE_ACTIONS=-1
}

# e2e_wait_window [TITLE] [SECONDS]: waits for the game's window to be mapped
# and to have the keyboard, which the game takes itself (on a bare X server
# too): the test never gives it. Fails as soon as the game shows another
# window instead.
e2e_wait_window() {
  local title=${1:-Huestack} seconds=${2:-15}
  e2e_wait_titled "$title" "$seconds"
  GAME_WID=$E2E_TITLED
  e2e_wait_keyboard "$GAME_WID"
  e2e_log "window \"$title\" is $GAME_WID"
}

# --- Faults and the small readers of the X server ---------------------------------

# fault WHAT: a fault is noted (in the row ROW and its route ROUTE, when a
# table sets them) with a screenshot, and the test goes on, so that one run
# names every fault; the test fails at its end when FAULTS is not 0.
FAULTS=0
ROW=
fault() {
  FAULTS=$((FAULTS + 1))
  local where=$ROW${ROUTE:+ / $ROUTE}
  if [ -n "$where" ]; then e2e_log "FAULT [$where]: $*"; else e2e_log "FAULT: $*"; fi
  _e2e_grab "$E2E_ARTIFACTS/fault-$FAULTS${ROW:+-$ROW}${ROUTE:+-$ROUTE}.png" ||
    e2e_log "(no screenshot for fault $FAULTS)"
}

e2e_hex() { printf '0x%x' "$1"; }
e2e_pid_of() { xprop -id "$1" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p'; }
e2e_title_of() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^=]* = "\(.*\)"$/\1/p'; }
# e2e_describe WID: "Title" (0x...), or "no window" for none.
e2e_describe() { if [ -n "$1" ]; then printf '"%s" (%s)' "$(e2e_title_of "$1")" "$1"; else printf 'no window'; fi; }
# e2e_titled TITLE: the game's mapped window or box of exactly that title.
e2e_titled() { xdotool search --all --onlyvisible --pid "$GAME_PID" --name "^$1\$" 2>/dev/null | head -n 1; }
e2e_titled_up() { e2e_game_running && [ -n "$(e2e_titled "$1")" ]; }
# e2e_active_window: the window with the keyboard as the manager tells it
# (_NET_ACTIVE_WINDOW), or the server without a manager; nothing for none.
e2e_active_window() {
  local w
  if [ -n "$WM_PID" ]; then
    w=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
  else
    w=$(xdotool getwindowfocus 2>/dev/null)
  fi
  [ -n "$w" ] && [ "$((w))" -gt 0 ] && e2e_hex "$w"
}

# The number of mapped windows of the game: menus and boxes count as well.
e2e_visible_windows() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | wc -l; }
_e2e_more_windows_than() { [ "$(e2e_visible_windows)" -gt "$1" ]; }

# e2e_menu KEY...: opens a menu of the focused window by its access key and
# waits for its popup, then sends the keys that pick the item.
e2e_menu() {
  local open=$1 before; shift
  E2E_BEFORE=$(_e2e_game_windows)
  before=$(e2e_visible_windows)
  e2e_key "$open"
  e2e_until 5 _e2e_more_windows_than "$before" || e2e_fail "$open opened no menu"
  [ "$#" -gt 0 ] && e2e_key "$@"
  E2E_BEFORE_ACTIONS=$E2E_ACTIONS
}

# The game's menus, one item a line: window, path, keys (see
# tests/e2e/scripted_main.cpp), read once a test from the game's own windows
# through its test build.
_e2e_menus() {
  [ -s "$E2E_TMP/menus.txt" ] && return 0
  local lister=${E2E_SCRIPTED_GAME:-}
  [ -n "$lister" ] && [ -x "$lister" ] ||
    e2e_fail "no test build of the game to read its menus from (E2E_SCRIPTED_GAME=${lister:-unset}; ctest sets it)"
  mkdir -p "$E2E_TMP/menu-home"
  env -u DISPLAY QT_QPA_PLATFORM=offscreen HOME="$E2E_TMP/menu-home" XDG_DATA_HOME="$E2E_TMP/menu-home" \
    XDG_CONFIG_HOME="$E2E_TMP/menu-home" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
    "$lister" --menus >"$E2E_TMP/menus.txt" 2>"$E2E_ARTIFACTS/menus.log" && [ -s "$E2E_TMP/menus.txt" ] ||
    e2e_fail "the test build could not list the game's menus (see menus.log)"
}

# e2e_menu_keys PATH [WINDOW]: the keys that pick the menu item PATH
# ("Options>Demo>Fast", the captions as shown, without their access marks)
# in the window titled WINDOW (default: the main window, "Huestack").
e2e_menu_keys() {
  local path=$1 window=${2:-Huestack} keys
  _e2e_menus
  keys=$(awk -F'\t' -v w="$window" -v p="$path" '$1 == w && $2 == p { print $3; exit }' "$E2E_TMP/menus.txt")
  [ -n "$keys" ] || e2e_fail "the menus of \"$window\" have no item \"$path\"; they have: $(awk -F'\t' -v w="$window" \
    '$1 == w { printf "%s\"%s\"", n++ ? ", " : "", $2 }' "$E2E_TMP/menus.txt")"
  printf '%s\n' "$keys"
}

# e2e_pick PATH [WINDOW]: picks a menu item by its text, as a player does
# with the keyboard: the menu's access letter, then the arrows and Return.
e2e_pick() {
  local keys
  keys=$(e2e_menu_keys "$@") || exit 1
  # shellcheck disable=SC2086 # one key a word
  set -- $keys
  if [ "$#" -gt 1 ]; then e2e_menu "$@"; else e2e_key "$1"; fi
}

# e2e_key KEY...: xdotool key names (alt+n, Escape, 4, space), sent to the
# focused window as a real keyboard would: through XTEST, or through the
# compositor on Wayland.
e2e_key() {
  E2E_ACTIONS=$((E2E_ACTIONS + 1))
  if [ -n "$E2E_WAYLAND" ]; then
    _e2e_desk key "$@" >/dev/null || e2e_fail "the compositor did not take the keys $*"
    # As xdotool's --delay, after the last key too.
    sleep 0.06
  else
    xdotool key --delay 60 "$@" || e2e_fail "xdotool could not send $*"
  fi
}

# e2e_mousemove X Y: the pointer to a screen pixel; waits until it is there.
e2e_mousemove() {
  if [ -n "$E2E_WAYLAND" ]; then
    _e2e_desk move "$1" "$2" >/dev/null || e2e_fail "the compositor did not move the pointer to $1,$2"
    sleep 0.05
  else
    # --sync waits for the pointer to move: not when it is there already.
    [ "$(xdotool getmouselocation 2>/dev/null | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')" = "$1 $2" ] ||
      xdotool mousemove --sync "$1" "$2" || e2e_fail "xdotool could not move the pointer to $1,$2"
  fi
}
e2e_mousedown() {
  E2E_ACTIONS=$((E2E_ACTIONS + 1))
  if [ -n "$E2E_WAYLAND" ]; then
    _e2e_desk down "${1:-1}" >/dev/null || e2e_fail "the compositor did not press button ${1:-1}"
  else
    xdotool mousedown "${1:-1}" || e2e_fail "xdotool could not press button ${1:-1}"
  fi
}
e2e_mouseup() {
  if [ -n "$E2E_WAYLAND" ]; then
    _e2e_desk up "${1:-1}" >/dev/null || e2e_fail "the compositor did not release button ${1:-1}"
  else
    xdotool mouseup "${1:-1}" || e2e_fail "xdotool could not release button ${1:-1}"
  fi
}

# e2e_click X Y [BUTTON]: a click there, once the pointer has rested there a
# moment.
e2e_click() {
  e2e_mousemove "$1" "$2"
  sleep "$E2E_CLICK_REST"
  e2e_mousedown "${3:-1}"
  sleep 0.02
  e2e_mouseup "${3:-1}"
}

# e2e_drag X Y DX DY: presses there, moves by DX,DY in three steps, and
# lets go. The manager must see the press before the pointer moves on.
e2e_drag() {
  local x=$1 y=$2 step
  e2e_mousemove "$x" "$y"
  sleep "$E2E_CLICK_REST"
  e2e_mousedown 1
  sleep 0.1
  for step in 1 2 3; do
    e2e_mousemove $((x + $3 * step / 3)) $((y + $4 * step / 3))
    sleep 0.05
  done
  sleep 0.05
  e2e_mouseup 1
}

# Sets WIN_X, WIN_Y, WIN_W, WIN_H: the game's top-level X window on screen,
# its own place and size (xwininfo), without the manager's frame. (xdotool's
# getwindowgeometry mixes in the frame's place, and with mutter's invisible
# borders reports a window 10 pixels right and 45 low.)
e2e_window_geometry() {
  local info
  info=$(xwininfo -id "${1:-$GAME_WID}" 2>/dev/null) || e2e_fail "no geometry for window ${1:-$GAME_WID}"
  WIN_X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  WIN_Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIN_W=$(sed -n 's/.*Width: *//p' <<<"$info")
  WIN_H=$(sed -n 's/.*Height: *//p' <<<"$info")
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
# area on screen (and WIN_X... as above). The menu bar is part of the same X
# window, above the client area, so the client area is the window's bottom
# E2E_CLIENT_HEIGHT rows.
e2e_client_origin() {
  e2e_window_geometry "$@"
  CLIENT_X=$WIN_X
  CLIENT_Y=$(( WIN_Y + WIN_H - E2E_CLIENT_HEIGHT ))
  [ "$WIN_H" -ge "$E2E_CLIENT_HEIGHT" ] || e2e_fail "window is ${WIN_W}x${WIN_H}, lower than its client area"
}

# _e2e_grab FILE: the whole screen as a player sees it, into FILE (a PNG):
# from the X server, or from the compositor on Wayland (Xwayland's own root
# window shows no frames and nothing of the shell).
_e2e_grab() {
  if [ -n "$E2E_WAYLAND" ]; then
    case $1 in /*) ;; *) set -- "$PWD/$1" ;; esac
    rm -f "$1"
    _e2e_desk shot "$1" >/dev/null && [ -s "$1" ]
  else
    import -window root "$1" 2>>"$E2E_ARTIFACTS/import.log"
  fi
}

# e2e_grab_crop WxH+X+Y FILE: one part of the screen.
e2e_grab_crop() {
  _e2e_grab "$E2E_TMP/crop-whole.png" || e2e_fail "no screenshot for $2"
  convert "$E2E_TMP/crop-whole.png" -crop "$1" +repage "$2" || e2e_fail "convert could not crop $1 for $2"
}

# e2e_screenshot NAME: the whole screen as a PNG in the artifacts folder;
# sets SHOT to its path.
e2e_screenshot() {
  SHOT=$E2E_ARTIFACTS/$1
  _e2e_grab "$SHOT" || e2e_fail "no screenshot $1 (see import.log or desk.log)"
}

_e2e_screen_still() {
  _e2e_grab "$E2E_TMP/still-b.png" || return 1
  local changed
  changed=$(compare -metric AE "$E2E_TMP/still-a.png" "$E2E_TMP/still-b.png" null: 2>&1 | cut -d' ' -f1)
  mv -f "$E2E_TMP/still-b.png" "$E2E_TMP/still-a.png"
  [ "$changed" = 0 ]
}

# e2e_settled_screenshot NAME: like e2e_screenshot, once two shots in a row
# agree, so that a window that has just opened is fully drawn. Only for
# screens where nothing moves (no falling block).
e2e_settled_screenshot() {
  _e2e_grab "$E2E_TMP/still-a.png" || e2e_fail "no screenshot $1 (see import.log or desk.log)"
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

# e2e_stop_game: ends the game a row started (killed outright when it does
# not go within 3 s) and forgets it.
e2e_stop_game() {
  e2e_game_running && kill "$GAME_PID" 2>/dev/null
  e2e_until 3 _e2e_game_ended || kill -9 "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=
}

# e2e_wait_exit SECONDS: waits for the game to end; sets GAME_STATUS to its
# exit status.
e2e_wait_exit() {
  e2e_until "${1:-5}" _e2e_game_ended || e2e_fail "the game was still running ${1:-5} s later"
  GAME_STATUS=0
  wait "$GAME_PID" || GAME_STATUS=$?
  GAME_PID=
}

# e2e_title_buttons WID: the buttons on the right half of the window's title
# bar, found in a screenshot of the frame itself rather than at places
# measured once (a manager's theme, its fonts and its settings move them):
# prints the middle of each, "X Y" in screen pixels, the rightmost first.
# A button is a stretch of columns in which some pixel of the title bar's
# middle rows differs from the ground of its row (the colour most of that
# row has); stretches closer than 3 pixels are one button.
e2e_title_buttons() {
  local crop=$E2E_ARTIFACTS/title-bar.png x0 y0 w h
  e2e_frame "$1"
  [ "$EXT_T" -gt 4 ] || return 0
  x0=$((ABS_X + ABS_W * 2 / 3))
  w=$((ABS_X + ABS_W - x0))
  y0=$((ABS_Y - EXT_T + EXT_T / 4))
  h=$((EXT_T / 2))
  e2e_grab_crop "${w}x${h}+$x0+$y0" "$crop"
  convert "$crop" -depth 8 txt:- | awk -F'[ ,:]+' -v x0="$x0" -v y="$((y0 + h / 2))" '
    NR > 1 { c[$1, $2] = $NF; n[$2, $NF]++; if ($1 > W) W = $1; if ($2 > H) H = $2 }
    END {
      for (r = 0; r <= H; r++) {
        best = 0
        for (k in n) { split(k, p, SUBSEP); if (p[1] == r && n[k] > best) { best = n[k]; ground[r] = p[2] } }
      }
      for (x = 0; x <= W; x++) {
        ink[x] = 0
        for (r = 0; r <= H; r++) if (c[x, r] != ground[r]) { ink[x] = 1; break }
      }
      # From the right: each stretch of ink, gaps under 3 columns bridged.
      x = W
      while (x >= 0) {
        while (x >= 0 && !ink[x]) x--
        if (x < 0) break
        right = x
        for (;;) {
          while (x >= 0 && ink[x]) x--
          gap = 0
          while (x - gap >= 0 && !ink[x - gap] && gap < 3) gap++
          if (x - gap >= 0 && ink[x - gap] && gap < 3) { x -= gap; continue }
          break
        }
        left = x + 1
        if (right - left >= 3) print x0 + int((left + right) / 2), y
      }
    }'
}
