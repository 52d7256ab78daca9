#!/usr/bin/python3
"""Keys, pointer and screenshots through GNOME Shell itself, for the
end-to-end tests under GNOME Shell as a Wayland compositor.

There, the game runs on the compositor's Xwayland, and input sent into
Xwayland with XTEST would reach the game without the compositor knowing: no
focus change, no click on a title bar, no shortcut. So the tests play their
input through the compositor's remote desktop interface
(org.gnome.Mutter.RemoteDesktop), as a remote player would, and take their
screenshots from the compositor (org.gnome.Shell.Screenshot), which shows
what a player sees: the frames and the shell drawn over the X windows.

The session lives as long as this process (the compositor closes it when
its caller leaves the bus), so lib.sh starts it once and talks to it
through two FIFOs, a command a line and an answer a line:

    key alt+n Escape 4     xdotool's key names, each pressed and released
    move X Y               the pointer to screen pixel X,Y
    down 1 | up 1          a button pressed or released (1 left, 3 right)
    shot FILE              a PNG of the whole screen

Each answer is "ok", or "error WHAT".
    gnome_input.py COMMAND_FIFO ANSWER_FIFO
"""

import os
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# X keysyms by name, for the names the tests send; one printable character
# is its own keysym (Latin-1).
KEYSYMS = {
    "space": 0x20, "BackSpace": 0xFF08, "Tab": 0xFF09, "Return": 0xFF0D,
    "Escape": 0xFF1B, "Delete": 0xFFFF, "Home": 0xFF50, "End": 0xFF57,
    "Left": 0xFF51, "Up": 0xFF52, "Right": 0xFF53, "Down": 0xFF54,
    "Prior": 0xFF55, "Next": 0xFF56, "Page_Up": 0xFF55, "Page_Down": 0xFF56,
    "Shift_L": 0xFFE1, "Shift_R": 0xFFE2, "Control_L": 0xFFE3, "Control_R": 0xFFE4,
    "Alt_L": 0xFFE9, "Alt_R": 0xFFEA, "Super_L": 0xFFEB, "Super_R": 0xFFEC,
    "KP_Enter": 0xFF8D, "minus": 0x2D, "period": 0x2E, "comma": 0x2C,
    "slash": 0x2F, "equal": 0x3D, "plus": 0x2B,
}
for n in range(1, 13):
    KEYSYMS["F%d" % n] = 0xFFBE + n - 1
MODIFIERS = {"alt": "Alt_L", "ctrl": "Control_L", "control": "Control_L",
             "shift": "Shift_L", "super": "Super_L"}

# Linux input codes of the pointer's buttons.
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}

# A pointer moved by relative steps: first far up and left, which the
# compositor stops at the screen's corner, then to the place asked for.
FAR = 100000.0


def keysym(name):
    name = MODIFIERS.get(name.lower(), name)
    if name in KEYSYMS:
        return KEYSYMS[name]
    if len(name) == 1 and 0x20 <= ord(name) <= 0xFF:
        return ord(name)
    raise ValueError("no key named %r" % name)


class Desk:
    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        # The shell lets only some callers take screenshots, among them the
        # owner of the screenshot tool's name; this bus is the test's own.
        self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "RequestName", GLib.Variant("(su)", ("org.gnome.Screenshot", 4)))
        (self.session,) = self.call(
            "org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
            "org.gnome.Mutter.RemoteDesktop", "CreateSession", None)
        self.remote("Start", None)

    def call(self, name, path, interface, method, args):
        result = self.bus.call_sync(name, path, interface, method, args, None,
                                    Gio.DBusCallFlags.NONE, 10000, None)
        return result.unpack() if result is not None else ()

    def remote(self, method, args):
        return self.call("org.gnome.Mutter.RemoteDesktop", self.session,
                         "org.gnome.Mutter.RemoteDesktop.Session", method, args)

    def press(self, sym, down):
        self.remote("NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, down)))

    def key(self, combos):
        for i, combo in enumerate(combos):
            syms = [keysym(part) for part in combo.split("+")]
            for sym in syms:
                self.press(sym, True)
            for sym in reversed(syms):
                self.press(sym, False)
            if i + 1 < len(combos):
                time.sleep(0.06)

    def relative(self, dx, dy):
        self.remote("NotifyPointerMotionRelative", GLib.Variant("(dd)", (dx, dy)))

    def move(self, x, y):
        self.relative(-FAR, -FAR)
        self.relative(float(x), float(y))

    def button(self, number, down):
        self.remote("NotifyPointerButton", GLib.Variant("(ib)", (BUTTONS[number], down)))

    def shot(self, path):
        ok, used = self.call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                             "org.gnome.Shell.Screenshot", "Screenshot",
                             GLib.Variant("(bbs)", (False, False, path)))
        if not ok:
            raise RuntimeError("the shell took no screenshot")
        return used

    def run(self, line):
        words = line.split()
        if not words:
            return ""
        verb, args = words[0], words[1:]
        if verb == "key":
            self.key(args)
        elif verb == "move":
            self.move(int(args[0]), int(args[1]))
        elif verb in ("down", "up"):
            self.button(int(args[0]) if args else 1, verb == "down")
        elif verb == "shot":
            self.shot(line.split(None, 1)[1])
        else:
            raise ValueError("no command %r" % verb)
        return ""


def main():
    commands, answers = sys.argv[1], sys.argv[2]
    with open(answers, "w", buffering=1) as out:
        try:
            desk = Desk()
        except Exception as e:  # noqa: BLE001 - the reason goes to the test
            out.write("error %s\n" % str(e).replace("\n", " "))
            return 1
        out.write("ok ready\n")
        # Opened for writing too, so that the FIFO never reads as ended
        # between two commands; lib.sh ends this process with the test.
        with open(os.open(commands, os.O_RDWR)) as inp:
            for line in inp:
                try:
                    answer = desk.run(line.strip())
                    out.write(("ok %s" % answer).rstrip() + "\n")
                except Exception as e:  # noqa: BLE001
                    out.write("error %s\n" % str(e).replace("\n", " "))
    return 0


if __name__ == "__main__":
    sys.exit(main())
