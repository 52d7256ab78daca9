#!/usr/bin/env bash
# The source package leaves out the developer's build folders at the top of
# the tree and nothing else of the game's: a copy of the sources in a folder
# named huestack, with build folders planted at the top and folders and
# files of the same names planted deeper, is packed by dpkg-source as
# dpkg-buildpackage packs it (from the folder above, by the folder's name).
# The tarball must lack the top ones, hold the deeper ones, and hold every
# file of the copy but the VCS files dpkg-source always leaves out.
#   source_package.sh SOURCE_DIR WORK_DIR
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=${1:?usage: source_package.sh SOURCE_DIR WORK_DIR}
work=${2:?}

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
command -v dpkg-source >/dev/null || fail "dpkg-source is not installed (./scripts/test installs it)"
rm -rf "$work"
bash "$here/copy_source.sh" "$src" "$work/huestack" || exit 1
tree=$work/huestack
# What the game's sources are, before anything is planted.
game_files=$(cd "$tree" && find . \( -type f -o -type l \) -printf '%P\n' | grep -vxE '\.git(ignore|attributes|modules)' |
  LC_ALL=C sort)

top=(build build-asan build-release obj-x86_64-linux-gnu)
deeper=(tests/planted/build/kept tests/planted/build-asan/kept tests/planted/obj-x86_64-linux-gnu/kept
        docs/planted/build tests/planted/huestack-build/kept)
for dir in "${top[@]}"; do mkdir -p "$tree/$dir" && echo left-out >"$tree/$dir/CMakeCache.txt"; done
for file in "${deeper[@]}"; do mkdir -p "$(dirname "$tree/$file")" && echo kept >"$tree/$file"; done

(cd "$work" && dpkg-source -b huestack) >"$work/dpkg-source.log" 2>&1 ||
  { cat "$work/dpkg-source.log" >&2; fail "dpkg-source -b huestack failed"; }
tarball=("$work"/huestack_*.tar.xz)
[ -f "${tarball[0]}" ] || fail "dpkg-source made no tarball in $work"
listed=$(tar -tJf "${tarball[0]}" | sed -n 's,^huestack/,,p' | grep -v '/$' | LC_ALL=C sort)

status=0
for dir in "${top[@]}"; do
  if grep -q "^$dir/" <<<"$listed"; then echo "FAIL: the top folder $dir is in the source package" >&2; status=1; fi
done
for file in "${deeper[@]}"; do
  grep -qxF "$file" <<<"$listed" || { echo "FAIL: $file, deeper in the tree, was left out" >&2; status=1; }
done
missing=$(comm -23 <(printf '%s\n' "$game_files") <(printf '%s\n' "$listed"))
[ -z "$missing" ] || { printf 'FAIL: left out of the source package: %s\n' $missing >&2; status=1; }
[ "$status" -eq 0 ] || exit 1
echo "PASS: $(basename "${tarball[0]}") holds the $(wc -l <<<"$game_files") files of the sources and the deeper" \
  "planted ones, and none of the top build folders"
