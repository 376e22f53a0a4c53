#!/usr/bin/python3
"""Drives a running Quillon through the accessibility bus (AT-SPI), as a screen reader does.

    atspi.py PID read            prints each text field of the main window as NAME=TEXT
    atspi.py PID labels          prints the text of each label of the main window, one a line
    atspi.py PID set NAME TEXT   replaces the text of the field of that accessible name
    atspi.py PID press NAME      does the "Press" action of the button of that accessible name
    atspi.py PID extents WINDOW NAME
                                 prints "X Y WIDTH HEIGHT" of the control of that accessible name
                                 in the window of that title, in the window's coordinates

The process PID must have registered its main window "Quillon" (or the window named) on the bus;
each command waits for it, and for the control it names, up to a deadline. Exits 1 with a line on failure.
"""
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The bindings mark the interface calls on an accessible (get_action_name) deprecated without a
# replacement in this version.
warnings.filterwarnings("ignore", category=DeprecationWarning)

DEADLINE_SECONDS = 15


def fail(message):
    print(f"atspi.py: {message}", file=sys.stderr)
    sys.exit(1)


def descendants(accessible):
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def main_window(pid, title="Quillon"):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is None or application.get_process_id() != pid:
            continue
        for window_index in range(application.get_child_count()):
            window = application.get_child_at_index(window_index)
            if window is not None and window.get_name() == title:
                return window
    return None


def await_value(what, find):
    """Calls find until it gives a value other than None, up to the deadline."""
    end = time.monotonic() + DEADLINE_SECONDS
    while True:
        try:
            value = find()
        except GLib.Error:
            value = None  # the program is still registering its objects
        if value is not None:
            return value
        if time.monotonic() > end:
            fail(f"{what} did not appear on the accessibility bus")
        time.sleep(0.1)


def control(pid, name, role, title="Quillon"):
    """The control of that name and role (any role where role is None) in the window titled."""

    def find():
        window = main_window(pid, title)
        if window is None:
            return None
        for child in descendants(window):
            if (role is None or child.get_role() == role) and child.get_name() == name:
                return child
        return None

    what = "control" if role is None else role.value_nick
    return await_value(f'the {what} "{name}" in "{title}"', find)


def text_fields(pid):
    def find():
        window = main_window(pid)
        if window is None:
            return None
        fields = [c for c in descendants(window) if c.get_role() == Atspi.Role.TEXT]
        return fields or None

    return await_value("the main window's text fields", find)


def labels(pid):
    def find():
        window = main_window(pid)
        if window is None:
            return None
        found = [c for c in descendants(window) if c.get_role() == Atspi.Role.LABEL]
        return found or None

    return await_value("the main window's labels", find)


def main(argv):
    if len(argv) < 3:
        fail(__doc__)
    pid, command, arguments = int(argv[1]), argv[2], argv[3:]
    if command == "read" and not arguments:
        for field in text_fields(pid):
            print(f"{field.get_name()}={field.get_text(0, -1)}")
    elif command == "labels" and not arguments:
        for label in labels(pid):
            print(label.get_name())
    elif command == "set" and len(arguments) == 2:
        field = control(pid, arguments[0], Atspi.Role.TEXT)
        if not field.set_text_contents(arguments[1]):
            fail(f'the field "{arguments[0]}" refused its new text')
    elif command == "press" and len(arguments) == 1:
        button = control(pid, arguments[0], Atspi.Role.PUSH_BUTTON)
        names = [button.get_action_name(i) for i in range(button.get_n_actions())]
        if "Press" not in names:
            fail(f'the button "{arguments[0]}" has no Press action: {names}')
        if not button.do_action(names.index("Press")):
            fail(f'the button "{arguments[0]}" did not take the Press action')
    elif command == "extents" and len(arguments) == 2:
        found = control(pid, arguments[1], None, arguments[0])
        box = found.get_extents(Atspi.CoordType.WINDOW)
        print(f"{box.x} {box.y} {box.width} {box.height}")
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv)
