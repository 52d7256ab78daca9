#!/usr/bin/env bash
# The two builds of debian_build.sh, in different folders, at different
# times, zones, locales and umasks, gave the same packages byte for byte.
# dpkg takes the time stamps from the changelog's date (SOURCE_DATE_EPOCH);
# anything else that slips in (a build path, a clock, an order of files)
# shows up here, with the members that differ named.
#   same_bytes.sh OUT_DIR
set -uo pipefail
out=${1:?usage: same_bytes.sh OUT_DIR}

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
names() { (cd "$1" && ls -- *.deb 2>/dev/null | LC_ALL=C sort); }
first=$(names "$out/first")
again=$(names "$out/again")
[ -n "$first" ] || fail "no .deb in $out/first"
[ "$first" = "$again" ] || fail "the builds made different packages: \"$first\" and \"$again\""

differ=0
while read -r deb; do
  if cmp -s "$out/first/$deb" "$out/again/$deb"; then
    echo "same bytes: $deb ($(sha256sum <"$out/first/$deb" | cut -c1-16)...)"
    continue
  fi
  differ=1
  echo "DIFFERENT: $deb" >&2
  # Where: the control fields, then the files and their stamps, then which
  # file's contents.
  for part in control contents; do
    case $part in
      control) list() { dpkg-deb -I "$1"; } ;;
      contents) list() { dpkg-deb -c "$1"; } ;;
    esac
    diff <(list "$out/first/$deb") <(list "$out/again/$deb") | head -n 20 >&2
  done
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/huestack-same.XXXXXX")
  dpkg-deb -x "$out/first/$deb" "$tmp/first" && dpkg-deb -x "$out/again/$deb" "$tmp/again" &&
    diff -rq --no-dereference "$tmp/first" "$tmp/again" | head -n 20 >&2
  rm -rf "$tmp"
done <<<"$first"
[ "$differ" -eq 0 ] || fail "the second build's packages differ from the first's"
echo "PASS: $(wc -l <<<"$first") packages, byte-identical across the two builds"
