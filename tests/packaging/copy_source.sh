#!/usr/bin/env bash
# Copies the game's sources as a fresh clone would hold them: in a git
# checkout the files git knows of and the new ones it does not ignore (so
# no build folders, no screenshots lying about), with the working tree's
# edits; elsewhere the whole tree less its build folders.
#   copy_source.sh SOURCE_DIR DEST_DIR
set -uo pipefail
src=${1:?usage: copy_source.sh SOURCE_DIR DEST_DIR}
dest=${2:?}

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
[ -f "$src/debian/changelog" ] || fail "$src holds no debian/changelog"
mkdir -p "$dest" || fail "cannot make $dest"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # A file deleted but not yet staged is still listed: skip what is gone.
  git -C "$src" ls-files -z --cached --others --exclude-standard |
    (cd "$src" && while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done) |
    tar -C "$src" --null -T - -cf - | tar -C "$dest" -xf - || fail "cannot copy the sources of $src"
else
  tar -C "$src" --exclude='./build*' --exclude='./obj-*' --exclude=./.git -cf - . |
    tar -C "$dest" -xf - || fail "cannot copy $src"
fi
