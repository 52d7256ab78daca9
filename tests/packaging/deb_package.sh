#!/usr/bin/env bash
# The binary package that debhelper made: the same files as an install
# under /usr, owned by root, and a control file whose Depends comes from the
# program's own libraries plus the fonts its look is laid out for and the
# sans-serif face of its menus.
#   deb_package.sh PACKAGE_DIR CHANGELOG EXPECTED_FILES
set -uo pipefail
dir=${1:?usage: deb_package.sh PACKAGE_DIR CHANGELOG EXPECTED_FILES}
changelog=${2:?}
expected=${3:?}

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
for tool in dpkg-deb dpkg-parsechangelog; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (./scripts/test installs it)"
done
version=$(dpkg-parsechangelog -l "$changelog" -S Version) || fail "cannot read $changelog"
deb=$dir/huestack_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") in $dir: $(ls "$dir")"

# Files, not folders: "-rwxr-xr-x root/root 123 2026-12-22 04:00 ./usr/games/huestack".
listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c cannot read $deb"
actual=$(awk '$1 ~ /^-/ { sub(/^\.\/usr\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort)
wanted=$(LC_ALL=C sort "$expected")
if [ "$actual" != "$wanted" ]; then
  diff <(printf '%s\n' "$wanted") <(printf '%s\n' "$actual") | sed 's/^</missing:/; s/^>/unexpected:/' >&2
  fail "the package does not hold exactly the expected files under /usr"
fi
for program in huestack huestack-sim; do
  awk -v want="./usr/games/$program" '$6 == want' <<<"$listing" | grep -q '^-rwxr-xr-x root/root ' ||
    fail "usr/games/$program is not an executable owned by root: $(grep "games/$program" <<<"$listing")"
done
strangers=$(awk '$2 != "root/root"' <<<"$listing")
[ -z "$strangers" ] || fail "entries not owned by root: $strangers"

field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
  local got; got=$(field "$1")
  [ "$got" = "$2" ] || fail "$1 is \"$got\", not \"$2\""
}
expect_field Package huestack
expect_field Version "$version"
expect_field Section games
expect_field Priority optional
expect_field Architecture "$(dpkg --print-architecture)"
maintainer=$(field Maintainer)
[[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer \"$maintainer\" is not \"Name <address>\""
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 2 ] && [ -n "$(head -n 1 <<<"$description")" ] ||
  fail "Description has no synopsis and long text: $description"

# Depends as one package name a line, versions dropped.
depends=$(field Depends | tr ',' '\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//')
for package in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 libxcb1 \
               fonts-comic-neue fonts-liberation2 fonts-dejavu-core; do
  grep -qxF "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done
echo "PASS: $(basename "$deb"), Depends: $(field Depends)"
