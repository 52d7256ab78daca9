#!/usr/bin/env bash
# The program as the package ships it (unpacked, never installed on this
# machine) starts in a real X server and shows its main window, carrying the
# game's icon and the window class the launcher names; Escape ends it
# cleanly.
#   deb_starts.sh PACKAGE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

out=${1:?usage: deb_starts.sh PACKAGE_DIR}
debs=("$out"/huestack_*.deb)
[ -f "${debs[0]}" ] || e2e_fail "no huestack_*.deb in $out"
root=$E2E_TMP/root
dpkg-deb -x "${debs[0]}" "$root" || e2e_fail "dpkg-deb -x cannot unpack ${debs[0]}"
game=$root/usr/games/huestack

e2e_need xprop
e2e_start_xvfb
e2e_start_game "$game"
e2e_wait_window Huestack
e2e_screenshot packaged.png
e2e_log "the packaged program's window: $SHOT"

wm_class=$(xprop -id "$GAME_WID" WM_CLASS) || e2e_fail "xprop cannot read window $GAME_WID"
startup_class=$(sed -n 's/^StartupWMClass=//p' "$root"/usr/share/applications/*.desktop)
[[ $wm_class == *\"$startup_class\"* ]] ||
  e2e_fail "the launcher's StartupWMClass \"$startup_class\" does not name the window ($wm_class)"
icons=$(xprop -id "$GAME_WID" _NET_WM_ICON) || e2e_fail "xprop cannot read window $GAME_WID"
for size in 16 32; do
  grep -qF "Icon ($size x $size)" <<<"$icons" || e2e_fail "the window carries no ${size}x$size icon"
done

e2e_key Escape
e2e_wait_exit 5
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "Escape ended the packaged program with status $GAME_STATUS"
echo "PASS: the packaged program shows its window, with its icon and class, and quits"
