#!/usr/bin/env bash
# An install into a fresh prefix holds exactly the files a desktop needs for
# the game, no more and no fewer, and the program in it can be run.
#   install_tree.sh BUILD_DIR PREFIX EXPECTED_FILES
set -uo pipefail
build=${1:?usage: install_tree.sh BUILD_DIR PREFIX EXPECTED_FILES}
prefix=${2:?}
expected=${3:?}

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }

rm -rf "$prefix"
"${CMAKE_COMMAND:-cmake}" --install "$build" --prefix "$prefix" || fail "cmake --install into $prefix failed"

actual=$(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
wanted=$(LC_ALL=C sort "$expected")
if [ "$actual" != "$wanted" ]; then
  diff <(printf '%s\n' "$wanted") <(printf '%s\n' "$actual") | sed 's/^</missing:/; s/^>/unexpected:/' >&2
  fail "the install in $prefix does not hold exactly the expected files"
fi
for program in huestack huestack-sim; do
  [ -x "$prefix/games/$program" ] || fail "$prefix/games/$program is not executable"
done
echo "PASS: $(wc -l <<<"$actual") files installed, as expected"
