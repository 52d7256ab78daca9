#!/usr/bin/env bash
# The README's install from source, followed to the letter and in order:
# once as root, once as a user through sudo. Each time: build, install into
# /usr/local, start both programs the way the README says for that user
# (with --version, so that no display is needed), uninstall, and find
# /usr/local holding exactly the files it held before. The commands are the
# README's own: each is the shell block after a marker
# "<!-- readme-install: NAME -->".
#
# It never changes this machine. The whole run happens in a mount namespace
# of its own, in which /usr/local, /etc (for the test's user and its sudo
# rule) and /run (sudo's time stamps) are overlays whose changes land in a
# temporary folder; they vanish with the namespace, even when the test is
# killed, and the machine's own folders are never written. That takes root:
# run by anyone else, the test is skipped (status 77). Where no private
# mount namespace can be had (in a chroot, whose root is no mount point),
# it runs only under CI=true, on what CI's machines are: throwaway systems;
# there it installs into the real /usr/local and removes afterwards what it
# added (the files, the folders the install made, the user and its sudo
# rule), even when a step fails. Elsewhere it is skipped.
#   readme_install.sh SOURCE_DIR EXPECTED_FILES
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=${1:?usage: readme_install.sh SOURCE_DIR EXPECTED_FILES}
expected=${2:?}
src=$(cd "$src" && pwd)
expected=$(cd "$(dirname "$expected")" && pwd)/$(basename "$expected")

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
skip() { printf 'SKIP: %s\n' "$*"; exit 77; }

# readme_block NAME: the commands of the shell block after the marker.
readme_block() {
  awk -v marker="<!-- readme-install: $1 -->" '
    $0 == marker { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }
  ' "$src/README.md"
}
names=("build" "install as root" "start as root" "uninstall as root"
       "install through sudo" "start as a user" "uninstall through sudo")
declare -A block
for name in "${names[@]}"; do
  block[$name]=$(readme_block "$name")
  [ -n "${block[$name]}" ] || fail "README.md has no shell block after <!-- readme-install: $name -->"
done

if [ -z "${HUESTACK_README_INSTALL_MODE:-}" ]; then
  [ "$(id -u)" -eq 0 ] || skip "the README's install runs as root in a private mount namespace; this is uid $(id -u)"
  command -v sudo >/dev/null || fail "sudo is not installed (./scripts/test installs it)"
  if command -v unshare >/dev/null && unshare --mount --propagation private true 2>/dev/null; then
    export HUESTACK_README_INSTALL_MODE=overlay
    exec unshare --mount --propagation private "$BASH" "${BASH_SOURCE[0]}" "$src" "$expected"
  fi
  [ "${CI:-}" = true ] ||
    skip "no private mount namespace here (a chroot?); only CI (CI=true, a throwaway system) runs it on the system itself"
  export HUESTACK_README_INSTALL_MODE=direct
  echo "no private mount namespace here: on this CI system itself, cleaned up afterwards"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/huestack-readme.XXXXXX") || fail "no temporary folder"
chmod 755 "$work"
user=huestack-readme
if [ "$HUESTACK_README_INSTALL_MODE" = overlay ]; then
  trap 'for d in /run /etc /usr/local; do umount "$d" 2>/dev/null; done; rm -rf "$work"' EXIT
  for dir in /usr/local /etc /run; do
    layer=$work/layers$dir
    mkdir -p "$layer/upper" "$layer/work" || fail "cannot make $layer"
    mount -t overlay overlay -o "lowerdir=$dir,upperdir=$layer/upper,workdir=$layer/work" "$dir" ||
      skip "cannot lay an overlay over $dir here (no overlayfs?)"
    # Nothing goes on unless the writes really land in the overlay.
    [ "$(findmnt -n -o FSTYPE --mountpoint "$dir")" = overlay ] || fail "$dir is not the overlay"
  done
else
  folders_before=$(find /usr/local -type d | LC_ALL=C sort)
  # Whatever happened: the installs' files, then the folders they made,
  # deepest first, then the user.
  cleanup() {
    local manifest
    for manifest in "$work"/*-clone/build-release/install_manifest.txt; do
      [ -f "$manifest" ] && xargs -d '\n' rm -f -- <"$manifest"
    done
    comm -13 <(printf '%s\n' "$folders_before") <(find /usr/local -type d | LC_ALL=C sort) |
      sort -r | xargs -r -d '\n' rmdir --ignore-fail-on-non-empty --
    rm -f /etc/sudoers.d/huestack-readme
    rm -rf "/run/sudo/ts/$user"
    local f
    for f in /etc/passwd /etc/group /etc/shadow; do sed -i "/^$user:/d" "$f"; done
    rm -rf "$work"
  }
  trap cleanup EXIT
fi

files_under_prefix() { find /usr/local \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort; }
version=$(sed -nE '1s/^huestack \(([^)]+)\) .*/\1/p' "$src/debian/changelog")

# follow WHO CLONE HOW START: runs the README's blocks for WHO (root, or a
# user through sudo) in CLONE: build, "install HOW", START, "uninstall HOW";
# and checks what each left behind.
follow() {
  local who=$1 clone=$2 how=$3 start=$4 before after line program out
  local -a as_who
  if [ "$who" = root ]; then
    as_who=(env -i "HOME=$work/root-home" TERM=dumb)
    mkdir -p "$work/root-home"
  else
    as_who=(setpriv "--reuid=$who" "--regid=$who" --init-groups
            env -i "HOME=$work/user-home" "USER=$who" "LOGNAME=$who" TERM=dumb)
  fi
  # Each in a login shell: its PATH is the one Debian gives that user
  # (root's lacks the games folders).
  run() {
    echo "+ ($who) $2"
    (cd "$clone" && "${as_who[@]}" bash -l -e -c "${block[$2]}") || fail "as $who, the README's \"$2\" failed"
  }

  before=$(files_under_prefix)
  run "$who" build
  run "$who" "install $how"
  while read -r file; do
    [ -f "/usr/local/$file" ] || fail "after the install $how, /usr/local/$file is missing"
    [ "$(stat -c %U "/usr/local/$file")" = root ] || fail "/usr/local/$file is not owned by root"
  done <"$expected"
  while read -r line; do
    [ -n "$line" ] || continue
    program=$(basename "${line%% *}")
    out=$(cd "$clone" && "${as_who[@]}" bash -l -c "$line --version" 2>&1) ||
      fail "as $who, the README's \"$start\" line \"$line\" with --version failed: $out"
    [ "$out" = "$program $version" ] ||
      fail "as $who, \"$line --version\" printed \"$out\", not \"$program $version\""
    echo "+ ($who) $line --version: $out"
  done <<<"${block[$start]}"
  run "$who" "uninstall $how"
  after=$(files_under_prefix)
  if [ "$before" != "$after" ]; then
    diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") | sed 's/^</gone: /; s/^>/left: /' >&2
    fail "after the uninstall $how, /usr/local does not hold the files it held before"
  fi
}

# As root, from a clone of root's own.
bash "$here/copy_source.sh" "$src" "$work/root-clone" || exit 1
follow root "$work/root-clone" "as root" "start as root"

# As a user who may use sudo: one made for the test (in the overlaid /etc,
# or removed again afterwards), with a clone of its own.
uid=$(awk -F: 'BEGIN { u = 64000 } { taken[$3] = 1 } END { while (u in taken) u++; print u }' /etc/passwd)
for f in /etc/passwd /etc/group /etc/shadow; do sed -i "/^$user:/d" "$f"; done
echo "$user:x:$uid:$uid:README install test:$work/user-home:/bin/bash" >>/etc/passwd
echo "$user:x:$uid:" >>/etc/group
echo "$user:*:19000:0:99999:7:::" >>/etc/shadow
mkdir -p /etc/sudoers.d
printf 'Defaults:%s !lecture, !syslog, timestamp_timeout=0\n%s ALL=(ALL:ALL) NOPASSWD: ALL\n' "$user" "$user" \
  >/etc/sudoers.d/huestack-readme
chmod 0440 /etc/sudoers.d/huestack-readme
mkdir -p "$work/user-home"
bash "$here/copy_source.sh" "$src" "$work/user-clone" || exit 1
chown -R "$uid:$uid" "$work/user-home" "$work/user-clone"
follow "$user" "$work/user-clone" "through sudo" "start as a user"

echo "PASS: the README's install and uninstall, as root and through sudo, left /usr/local as it was"
