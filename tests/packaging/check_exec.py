#!/usr/bin/python3
# Reads the installed desktop entry and KDE service menu as the desktop does when it starts them
# (a key file's string, then split as a shell would, by the freedesktop.org desktop entry format)
# and checks that both start PROGRAM with the file, and that TryExec names it. Then asks GLib, with
# PATH as given, whether it takes the entry at all: it drops one whose TryExec it cannot find.
# Usage: check_exec.py ENTRY SERVICE_MENU PROGRAM PATH
#   PROGRAM: the program's name alone, or its full path
import subprocess
import sys

import gi

gi.require_version("GLib", "2.0")
from gi.repository import GLib  # noqa: E402

QUERY = r"""
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
print("not taken" if info is None else "taken")
"""


def command(path, group):
    keys = GLib.KeyFile()
    keys.load_from_file(path, GLib.KeyFileFlags.NONE)
    try_exec = keys.get_string("Desktop Entry", "TryExec")
    _, argv = GLib.shell_parse_argv(keys.get_string(group, "Exec"))
    return try_exec, argv


def main():
    entry, menu, program, path = sys.argv[1:5]
    fail = False
    for name, group in ((entry, "Desktop Entry"), (menu, "Desktop Action changeLastWriteTime")):
        try_exec, argv = command(name, group)
        if try_exec != program:
            print("%s: TryExec names %r, not %r" % (name, try_exec, program))
            fail = True
        if argv != [program, "%f"]:
            print("%s: Exec starts %r, not %r with the file" % (name, argv, program))
            fail = True
    done = subprocess.run([sys.executable, "-c", QUERY, entry], env={"PATH": path},
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0 or done.stdout.strip() != "taken":
        print("with PATH=%s GLib does not take the entry: %s%s" % (path, done.stdout, done.stderr))
        fail = True
    if not fail:
        print("the entry and the service menu start %s; GLib takes it with PATH=%s" % (program, path))
    sys.exit(1 if fail else 0)


main()
