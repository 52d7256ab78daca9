#!/usr/bin/env bash
# The set-up's list of missing packages, under the options ./scripts/play
# runs with (set -euo pipefail), on names dpkg has installed, never heard of,
# or both; and what the set-up asks apt-get for when some are missing.
#   missing_packages.sh SCRIPTS_DIR
set -uo pipefail
scripts=${1:?usage: missing_packages.sh SCRIPTS_DIR}
command -v dpkg-query >/dev/null || { echo "SKIP: no dpkg-query (not Debian)"; exit 77; }

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/huestack-setup.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# missing PACKAGE...: what huestack_missing_packages prints for that list,
# in a strict shell as the scripts use; fails on a non-zero exit.
missing() {
  bash -c 'set -euo pipefail; source "$1/common.sh"; shift; HUESTACK_PACKAGES=("$@")
           huestack_missing_packages' _ "$scripts" "$@" ||
    fail "huestack_missing_packages $* exited with status $?"
}

# Installed on any Debian: dpkg itself, bash and coreutils.
unknown=huestack-no-such-package
cases=(
  "dpkg bash coreutils|"
  "$unknown|$unknown"
  "dpkg $unknown bash|$unknown"
  "$unknown-a dpkg $unknown-b|$unknown-a $unknown-b"
)
for case in "${cases[@]}"; do
  IFS='|' read -r asked want <<<"$case"
  # shellcheck disable=SC2086
  got=$(missing $asked | paste -sd ' ')
  [ "$got" = "$want" ] || fail "asked for \"$asked\": missing \"$got\", not \"$want\""
done

# With a package missing, the set-up asks apt-get for exactly that one, and
# when apt-get fails it says so and stops. Stand-ins for sudo and apt-get
# record the calls instead of changing this machine.
mkdir "$tmp/bin"
cat >"$tmp/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >>"$HUESTACK_TEST_CALLS"
[ "$1" = update ] && exit 0
echo "E: Unable to locate package"
exit 100
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$tmp/bin/sudo"
chmod +x "$tmp/bin/apt-get" "$tmp/bin/sudo"
export HUESTACK_TEST_CALLS=$tmp/calls
: >"$HUESTACK_TEST_CALLS"

out=$(PATH=$tmp/bin:$PATH bash -c 'set -euo pipefail; source "$1/common.sh"
        HUESTACK_PACKAGES=(dpkg "$2"); huestack_install_missing; echo "went on"' _ "$scripts" "$unknown" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "a failed apt-get left the set-up with status $status: $out"
grep -qF "apt-get could not install $unknown" <<<"$out" || fail "no word of the failed install: $out"
! grep -q "went on" <<<"$out" || fail "the set-up went on after apt-get failed: $out"
want_calls="apt-get update -q
apt-get install -y -q --no-install-recommends $unknown"
[ "$(cat "$HUESTACK_TEST_CALLS")" = "$want_calls" ] ||
  fail "apt-get was called as: $(cat "$HUESTACK_TEST_CALLS")"

# Nothing missing: apt-get is never called.
: >"$HUESTACK_TEST_CALLS"
PATH=$tmp/bin:$PATH bash -c 'set -euo pipefail; source "$1/common.sh"
  HUESTACK_PACKAGES=(dpkg bash); huestack_install_missing' _ "$scripts" ||
  fail "with nothing missing the set-up failed"
[ ! -s "$HUESTACK_TEST_CALLS" ] || fail "apt-get ran with nothing missing: $(cat "$HUESTACK_TEST_CALLS")"

echo "PASS: the missing packages under set -euo pipefail, and the calls to apt-get"
