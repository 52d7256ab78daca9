#!/usr/bin/env bash
# Debian's own checker accepts the upload as a whole (the source package,
# the binary package and its debug symbols, and the build's records): no
# error and no warning. The informational tags it still gives are printed,
# for the record.
#   lintian.sh PACKAGE_DIR
set -uo pipefail
dir=${1:?usage: lintian.sh PACKAGE_DIR}

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
command -v lintian >/dev/null || fail "lintian is not installed (./scripts/test installs it)"
changes=("$dir"/huestack_*_"$(dpkg --print-architecture)".changes)
[ -f "${changes[0]}" ] || fail "no huestack_*.changes in $dir"

# Every tag, the informational ones too, one a line: "I: huestack: tag [detail]".
report=$(lintian --display-info --tag-display-limit 0 "${changes[0]}" 2>&1)
status=$?
printf '%s\n' "$report"
grep -E '^[EW]: ' <<<"$report" >/dev/null && fail "lintian reports errors or warnings on $(basename "${changes[0]}")"
[ "$status" -eq 0 ] || fail "lintian ended with status $status"
echo "PASS: lintian gives $(basename "${changes[0]}") no error and no warning ($(grep -c '^I: ' <<<"$report") informational tags)"
