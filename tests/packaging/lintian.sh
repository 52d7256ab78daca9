#!/usr/bin/env bash
# Debian's own checker accepts the package: no error and no warning. The
# informational tags it still gives are printed, for the record.
#   lintian.sh PACKAGE_DIR
set -uo pipefail
out=${1:?usage: lintian.sh PACKAGE_DIR}

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
command -v lintian >/dev/null || fail "lintian is not installed (./scripts/test installs it)"
debs=("$out"/huestack_*.deb)
[ -f "${debs[0]}" ] || fail "no huestack_*.deb in $out"

# Every tag, the informational ones too, one a line: "I: huestack: tag [detail]".
report=$(lintian --display-info --tag-display-limit 0 "${debs[0]}" 2>&1)
status=$?
printf '%s\n' "$report"
grep -E '^[EW]: ' <<<"$report" >/dev/null && fail "lintian reports errors or warnings on $(basename "${debs[0]}")"
[ "$status" -eq 0 ] || fail "lintian ended with status $status"
echo "PASS: lintian gives $(basename "${debs[0]}") no error and no warning ($(grep -c '^I: ' <<<"$report") informational tags)"
