#!/usr/bin/env bash
# The programs' command lines, with no display at all: --help and --version
# print and end with status 0, an unknown option or argument gets one line on
# stderr and status 2, and Qt's own options are left to Qt.
#   command_line.sh GAME SIM VERSION
set -uo pipefail
game=${1:?usage: command_line.sh GAME SIM VERSION}
sim=${2:?}
version=${3:?}

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/huestack-cli.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# program|arguments|status|first line of stdout (a prefix)|lines on stderr
cases=(
  "$game|--version|0|huestack $version|0"
  "$game|-v|0|huestack $version|0"
  "$game|--help|0|Usage: huestack [options]|0"
  "$game|-h|0|Usage: huestack [options]|0"
  "$game|-platform offscreen --version|0|huestack $version|0"
  "$game|--style=fusion --help|0|Usage: huestack [options]|0"
  "$game|--bogus|2||1"
  "$game|--version --bogus|2||1"
  "$game|-x|2||1"
  "$game|level9|2||1"
  "$sim|--version|0|huestack-sim $version|0"
  "$sim|-v|0|huestack-sim $version|0"
  "$sim|--help|0|usage: huestack-sim [--slow] [--seed N] [--games K]|0"
  "$sim|-h|0|usage: huestack-sim [--slow] [--seed N] [--games K]|0"
  "$sim|--games 2 -v|0|huestack-sim $version|0"
)
for case in "${cases[@]}"; do
  IFS='|' read -r program args want_status want_out want_err <<<"$case"
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$program" $args \
    >"$tmp/out" 2>"$tmp/err"
  status=$?
  what="$(basename "$program") $args"
  [ "$status" -eq "$want_status" ] || fail "$what: status $status, not $want_status ($(cat "$tmp/err"))"
  [ "$(head -n 1 "$tmp/out")" = "$want_out" ] || [[ -n $want_out && $(head -n 1 "$tmp/out") == "$want_out"* ]] ||
    fail "$what printed \"$(head -n 1 "$tmp/out")\", not \"$want_out\""
  [ "$(wc -l <"$tmp/err")" -eq "$want_err" ] || fail "$what wrote $(wc -l <"$tmp/err") lines to stderr: $(cat "$tmp/err")"
done
# Each help names every option its program takes.
env -u DISPLAY "$game" --help >"$tmp/out"
for option in -h, --help -v, --version; do
  grep -qF -- "$option" "$tmp/out" || fail "the game's help does not name $option"
done
"$sim" --help >"$tmp/out"
for option in -h, --help -v, --version --slow --seed --games --spawns --rules; do
  grep -qF -- "$option" "$tmp/out" || fail "huestack-sim's help does not name $option"
done
echo "PASS: ${#cases[@]} command lines of the game and huestack-sim"
