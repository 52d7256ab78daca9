#!/usr/bin/python3
"""What a screen reader gets from the game: a client of the accessibility
bus (AT-SPI, through libatspi), as Orca is one. It reads the game's objects
over the bus, never Qt's own, and prints them as lines of tab-separated
fields for accessibility.sh to check.

    accessibility_reader.py PID tree           the whole tree, indented
    accessibility_reader.py PID windows        role, name of each window
    accessibility_reader.py PID counters       caption, name of each labelled label
    accessibility_reader.py PID focused        role, name, description of the focus
    accessibility_reader.py PID find ROLE      name, description of each ROLE object
    accessibility_reader.py PID table TITLE    the table in window TITLE: headers, then rows
    accessibility_reader.py PID leaks          internal control names anywhere; exit 1 if any
    accessibility_reader.py PID listen FILE    changes of names and descriptions, as they come

PID is the game's process: its application is the one of that process. The
program exits 3 when the game is not (yet) on the bus.
"""

import re
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The names the game's controls have inside the program: the main window's
# Command1, Label1, lblScore, mnuStart, Shape1, Image1, Timer1, the windows
# DroplingMain, Dropling2, Dropling4, BreakDown, the client area, and Qt's
# own qt_ names. None of them is a word a player should ever hear.
INTERNAL = re.compile(
    r"\b(?:Command\d+|Label\d+|lbl[A-Z0-9]\w*|mnu[A-Z]\w*|Shape\d*|Image\d+|Timer\d+"
    r"|Dropling(?:Main|\d+)|BreakDown|client|qt_\w+)\b"
)


def field(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that has just gone
            continue
    return None


def walk(obj, depth=0):
    yield obj, depth
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def accessible_id(obj):
    try:
        return obj.get_accessible_id() or ""
    except Exception:  # libatspi before 2.34 has no such property
        return ""


def relations(obj):
    found = []
    for relation in obj.get_relation_set():
        kind = relation.get_relation_type().value_nick
        for k in range(relation.get_n_targets()):
            found.append((kind, relation.get_target(k)))
    return found


def describe(obj):
    rels = ", ".join(f"{kind} {field(target.get_name())!r}" for kind, target in relations(obj))
    return (
        f"[{obj.get_role_name()}] {field(obj.get_name())!r}"
        + (f" desc={field(obj.get_description())!r}" if obj.get_description() else "")
        + (f" id={accessible_id(obj)!r}" if accessible_id(obj) else "")
        + (f" ({rels})" if rels else "")
    )


def window(app, title):
    for i in range(app.get_child_count()):
        top = app.get_child_at_index(i)
        if top is not None and top.get_name() == title:
            return top
    return None


def cmd_tree(app, _args):
    for obj, depth in walk(app):
        print("  " * depth + describe(obj))


def cmd_windows(app, _args):
    for i in range(app.get_child_count()):
        top = app.get_child_at_index(i)
        if top is not None:
            print(f"{top.get_role_name()}\t{field(top.get_name())}")


def cmd_counters(app, _args):
    for obj, _ in walk(app):
        for kind, target in relations(obj):
            if kind == "labelled-by":
                print(f"{field(target.get_name())}\t{field(obj.get_name())}")


def cmd_focused(app, _args):
    for obj, _ in walk(app):
        if obj.get_state_set().contains(Atspi.StateType.FOCUSED):
            print(f"{obj.get_role_name()}\t{field(obj.get_name())}\t{field(obj.get_description())}")


def cmd_find(app, args):
    for obj, _ in walk(app):
        if obj.get_role_name() == args[0]:
            print(f"{field(obj.get_name())}\t{field(obj.get_description())}")


def cmd_table(app, args):
    top = window(app, args[0])
    if top is None:
        print(f"no window {args[0]!r}", file=sys.stderr)
        return 3
    for obj, _ in walk(top):
        if obj.get_role_name() != "table":
            continue
        rows, columns = obj.get_n_rows(), obj.get_n_columns()
        headers = []
        for c in range(columns):
            header = obj.get_column_header(c)
            headers.append(field(header.get_name()) if header is not None else "")
        print("\t".join(headers))
        for r in range(rows):
            print("\t".join(field(obj.get_accessible_at(r, c).get_name()) for c in range(columns)))
        return 0
    print(f"no table in {args[0]!r}", file=sys.stderr)
    return 1


def cmd_leaks(app, _args):
    leaks = 0
    for obj, _ in walk(app):
        for what, text in (("name", obj.get_name()), ("description", obj.get_description()),
                           ("id", accessible_id(obj))):
            if text and INTERNAL.search(text):
                print(f"{what} {text!r} of {describe(obj)}")
                leaks += 1
    return 1 if leaks else 0


def cmd_listen(_app, args):
    out = open(args[0], "a", buffering=1, encoding="utf-8")

    def heard(event):
        try:
            source = event.source
            # The new value comes with the event; libatspi has put it in its
            # copy of the object by the time the event is handed on.
            if event.type.endswith("accessible-name"):
                value = source.get_name()
            else:
                value = source.get_description()
            out.write(f"{event.type}\t{source.get_role_name()}\t{field(value)}\n")
        except Exception as error:  # an object that went as its event came
            out.write(f"{event.type}\t?\t{error}\n")

    listener = Atspi.EventListener.new(heard)
    listener.register("object:property-change:accessible-name")
    listener.register("object:property-change:accessible-description")
    out.write("listening\n")
    Atspi.event_main()
    return 0


COMMANDS = {
    "tree": cmd_tree,
    "windows": cmd_windows,
    "counters": cmd_counters,
    "focused": cmd_focused,
    "find": cmd_find,
    "table": cmd_table,
    "leaks": cmd_leaks,
    "listen": cmd_listen,
}


def main(argv):
    if len(argv) < 3 or argv[2] not in COMMANDS:
        print(__doc__, file=sys.stderr)
        return 2
    Atspi.init()
    pid, command, args = int(argv[1]), argv[2], argv[3:]
    if command == "listen":
        return cmd_listen(None, args)
    app = application(pid)
    if app is None:
        print(f"no application of process {pid} on the accessibility bus", file=sys.stderr)
        return 3
    return COMMANDS[command](app, args) or 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
