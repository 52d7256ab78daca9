#!/usr/bin/env bash
# The Debian package, made the Debian way and as a build daemon makes it.
#
#   debian_build.sh first SOURCE_DIR OUT_DIR
#     copies the sources to OUT_DIR/first/huestack and runs
#     dpkg-buildpackage -us -uc there: the source package and the binary
#     ones, with the build-time tests, and with no display and no network
#     (the build runs in a network namespace of its own; as an ordinary
#     user, in a user namespace too).
#   debian_build.sh again SOURCE_DIR OUT_DIR
#     unpacks that source package into another folder, OUT_DIR/again/, and
#     builds the binary packages from it once more, later, in another time
#     zone, locale and umask, without the tests (DEB_BUILD_OPTIONS=nocheck),
#     for same_bytes.sh to compare.
#
# Everything stays under OUT_DIR; the build tools come from the test set-up
# (dpkg-buildpackage checks the Build-Depends itself).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=${1:?usage: debian_build.sh first|again SOURCE_DIR OUT_DIR}
src=${2:?}
out=${3:?}

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
for tool in dpkg-buildpackage dpkg-source dh; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (./scripts/test installs it)"
done
jobs=${HUESTACK_JOBS:-$(nproc 2>/dev/null || echo 2)}

# build DIR LOG ENV...: dpkg-buildpackage in DIR with no display, its output
# in LOG (the tail is shown when it fails).
build() {
  local dir=$1 log=$2; shift 2
  local isolate=()
  # The network cut off: as root in a network namespace of its own; as
  # anyone else in a user namespace as well, in which the user stays the
  # same user. Where the kernel allows neither, the build goes on with the
  # network there (it never reaches for it).
  if [ "$(id -u)" -eq 0 ]; then
    unshare --net true 2>/dev/null && isolate=(unshare --net)
  else
    unshare --map-current-user --net true 2>/dev/null && isolate=(unshare --map-current-user --net)
  fi
  echo "building in $dir${isolate:+ with no network} (log: $log)"
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY -u QT_QPA_PLATFORM "$@" \
     "${isolate[@]}" dpkg-buildpackage -us -uc "-J$jobs" ${HUESTACK_DEB_ARGS:-}) >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    fail "dpkg-buildpackage failed in $dir (see $log)"
  }
}

case $mode in
  first)
    rm -rf "$out/first"
    bash "$here/copy_source.sh" "$src" "$out/first/huestack" || exit 1
    build "$out/first/huestack" "$out/first.log"
    ls "$out"/first/huestack_*.dsc "$out"/first/huestack_*.tar.* "$out"/first/huestack_*.deb >/dev/null ||
      fail "dpkg-buildpackage made no source and binary packages in $out/first"
    echo "PASS: $(cd "$out/first" && ls -- *.dsc *.deb | paste -sd ' ')"
    ;;
  again)
    dsc=("$out"/first/huestack_*.dsc)
    [ -f "${dsc[0]}" ] || fail "no source package in $out/first (debian_build.sh first makes it)"
    rm -rf "$out/again"
    mkdir -p "$out/again/elsewhere" || fail "cannot make $out/again"
    dpkg-source -x "${dsc[0]}" "$out/again/elsewhere/unpacked" >"$out/again.log" 2>&1 ||
      { cat "$out/again.log" >&2; fail "dpkg-source cannot unpack ${dsc[0]}"; }
    # The binary packages only, as a build daemon makes them from the .dsc.
    (umask 0002 && HUESTACK_DEB_ARGS="-b ${HUESTACK_DEB_ARGS:-}" \
      build "$out/again/elsewhere/unpacked" "$out/again.log" \
        TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8 DEB_BUILD_OPTIONS="nocheck parallel=$jobs") || exit 1
    mv "$out"/again/elsewhere/*.deb "$out/again/" || fail "the second build made no .deb"
    echo "PASS: $(cd "$out/again" && ls -- *.deb | paste -sd ' ')"
    ;;
  *) fail "mode \"$mode\" is neither first nor again" ;;
esac
