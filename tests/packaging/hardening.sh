#!/usr/bin/env bash
# Every program in the package carries the protections dpkg-buildflags
# gives a hardened build: position-independent code, the stack protector,
# fortified functions, read-only relocations and immediate binding, as
# hardening-check finds them.
#   hardening.sh PACKAGE_DIR
set -uo pipefail
dir=${1:?usage: hardening.sh PACKAGE_DIR}

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
command -v hardening-check >/dev/null || fail "hardening-check is not installed (devscripts; ./scripts/test installs it)"
debs=("$dir"/huestack_*.deb)
[ -f "${debs[0]}" ] || fail "no huestack_*.deb in $dir"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/huestack-hardening.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "${debs[0]}" "$tmp" || fail "dpkg-deb -x cannot unpack ${debs[0]}"

programs=("$tmp"/usr/games/*)
[ "${#programs[@]}" -eq 2 ] || fail "expected two programs in /usr/games: ${programs[*]}"
for program in "${programs[@]}"; do
  # Control-flow protection (-fcf-protection) is not among Debian 12's
  # hardening flags; everything else it checks must be there.
  report=$(hardening-check --nocfprotection "$program")
  status=$?
  printf '%s\n' "$report"
  for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
                 "Read-only relocations" "Immediate binding"; do
    grep -qE "^ $feature: yes" <<<"$report" || fail "$(basename "$program"): no \"$feature\""
  done
  [ "$status" -eq 0 ] || fail "hardening-check failed $(basename "$program") (status $status)"
done
echo "PASS: both programs are PIE, stack-protected, fortified, with RELRO and immediate binding"
