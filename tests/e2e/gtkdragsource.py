#!/usr/bin/python3
"""A drag source of another toolkit, GTK 3, as a file manager offers files: a window whose whole
face starts a drag of text/uri-list naming the files given (raw bytes, percent-encoded here).

    gtkdragsource.py FILE...

It prints one line as each step of a drag happens, for the test to wait on:
    begin           the drag has started
    action NAME     the target under the pointer takes the drop with that action (copy, ...)
    sent            the target has fetched the data
    finished        the target has finished the drop
    cancelled       the drag ended without a drop
and runs until it is terminated.
"""
import os
import sys
import urllib.parse

# The names are taken before GTK starts: GTK reads the command line for its own options, and only
# as text, which a name that is no UTF-8 is not.
NAMES = [os.fsencode(name) for name in sys.argv[1:]]
del sys.argv[1:]

import gi  # noqa: E402

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

URI_LIST = "text/uri-list"


def say(line):
    print(line, flush=True)


def file_uri(name):
    return "file://" + urllib.parse.quote(os.path.abspath(name), safe="/")


def action_name(action):
    flags = [("copy", Gdk.DragAction.COPY), ("move", Gdk.DragAction.MOVE),
             ("link", Gdk.DragAction.LINK), ("ask", Gdk.DragAction.ASK)]
    return "+".join(name for name, flag in flags if action & flag) or "none"


def main():
    uri_list = "".join(file_uri(name) + "\r\n" for name in NAMES).encode("ascii")
    window = Gtk.Window(title="gtkdragsource")
    window.set_default_size(300, 300)
    face = Gtk.EventBox()
    face.add(Gtk.Label(label="drag me"))
    window.add(face)
    face.drag_source_set(Gdk.ModifierType.BUTTON1_MASK,
                         [Gtk.TargetEntry.new(URI_LIST, 0, 0)], Gdk.DragAction.COPY)

    def begin(_widget, context):
        context.connect("action-changed", lambda _c, action: say(f"action {action_name(action)}"))
        context.connect("dnd-finished", lambda _c: say("finished"))
        context.connect("cancel", lambda _c, _reason: say("cancelled"))
        say("begin")

    def data_get(_widget, _context, selection, _info, _time):
        selection.set(Gdk.Atom.intern(URI_LIST, False), 8, uri_list)
        say("sent")

    face.connect("drag-begin", begin)
    face.connect("drag-data-get", data_get)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
