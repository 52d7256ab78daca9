#!/usr/bin/env bash
# Where the game cannot start for want of threads or memory, beside an X
# server that answers, it says so in one line and ends with status 1: no
# hang, no core dump. The limit on processes binds an ordinary user only
# (root is let past it), so those rows run as the player: user nobody when
# the tests run as root, else the one who runs them.
#   start_failure.sh /path/to/huestack
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

game=${1:?usage: start_failure.sh /path/to/huestack}
[ -x "$game" ] || e2e_fail "no game program at $game"

no_thread="huestack: cannot start a thread: Resource temporarily unavailable (a limit on processes or on memory holds: see ulimit -u and ulimit -v)"
no_memory="huestack: not enough memory (a limit on memory may hold: see ulimit -v)"

as_player=()
player_home=$(mktemp -d "${TMPDIR:-/tmp}/huestack-start.XXXXXX")
trap 'status=$?; rm -rf "$player_home"; (exit $status); e2e_cleanup' EXIT
if [ "$(id -u)" -eq 0 ]; then
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown 65534:65534 "$player_home"
  # A build under a folder closed to others (root's home) is out of
  # nobody's reach: the player runs a copy of the program (it needs no file
  # of the build beside it).
  if ! "${as_player[@]}" test -x "$game"; then
    install -m 755 "$game" "$player_home/huestack" || e2e_fail "cannot copy $game for user nobody"
    game=$player_home/huestack
  fi
  "${as_player[@]}" test -x "$game" || e2e_skip "user nobody cannot reach $game"
fi

e2e_start_xvfb

# start LIMIT AS_PLAYER: runs the game under `ulimit LIMIT` with the X
# server at hand, and sets STATUS (128 + n for signal n; 137 when it hung
# and was killed) and ERR, what it wrote to standard error.
start() {
  local limit=$1 who=()
  [ "$2" = yes ] && who=("${as_player[@]}")
  # The limit is set by the shell that then becomes the game, so that the
  # game is the player's one process: a row's limit is the game's own.
  ERR=$(timeout -s KILL 60 "${who[@]}" env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY="$DISPLAY" \
    HOME="$player_home" XDG_DATA_HOME="$player_home/data" XDG_RUNTIME_DIR= \
    bash -c 'ulimit -c 0 && ulimit '"$limit"' && exec "$0"' "$game" 2>&1 >/dev/null)
  STATUS=$?
}

failures=0
# row WHAT LIMIT AS_PLAYER EXPECTED...: the game under LIMIT writes exactly
# one of the EXPECTED lines and ends with status 1.
row() {
  local what=$1 limit=$2 player=$3; shift 3
  start "$limit" "$player"
  local line ok=no
  for line in "$@"; do [ "$ERR" = "$line" ] && ok=yes; done
  if [ "$STATUS" -ne 1 ] || [ "$ok" != yes ]; then
    case $STATUS in
      137) e2e_log "FAIL: $what (ulimit $limit): hung, killed after 60 s" ;;
      134) e2e_log "FAIL: $what (ulimit $limit): aborted (SIGABRT, a core dump)" ;;
      *) e2e_log "FAIL: $what (ulimit $limit): status $STATUS" ;;
    esac
    e2e_log "  it said: $(printf '%q' "$ERR")"
    failures=$((failures + 1))
  else
    e2e_log "ok: $what (ulimit $limit): $ERR"
  fi
}

row "no thread to be had" "-u 1" yes "$no_thread"
row "one thread and no more" "-u 2" yes "$no_thread"
# The sanitizers reserve far more address space for themselves than this.
if [ -z "${HUESTACK_SANITIZED:-}" ]; then
  row "too little memory" "-v 100000" no "$no_thread" "$no_memory"
fi

[ "$failures" -eq 0 ] || e2e_fail "$failures of the starts were not told in one line with status 1"
