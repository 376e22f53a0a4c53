#!/usr/bin/python3
# Asks GLib, as GNOME's file manager does, which application opens each type when the installed
# tree is the only source of applications: Quillon must be the default for no type, yet be listed
# among all applications (what "Open With Other Application" offers).
# Usage: check_open_with.py STAGED_PREFIX APP_ID
#
# A control run first gives a copy of the entry the claim it once had (application/octet-stream)
# and expects GLib to make it the default for that type, so that a query that finds nothing cannot
# pass by accident.
import os
import shutil
import subprocess
import sys
import tempfile

QUERY = r"""
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
desktop_id = sys.argv[1]
info = Gio.DesktopAppInfo.new(desktop_id)
if info is None:
    print("not loaded: " + desktop_id)
    sys.exit(2)
listed = [a.get_id() for a in Gio.AppInfo.get_all() if a.should_show()]
print("shown" if desktop_id in listed else "hidden")
types = set(Gio.content_types_get_registered())
print("types %d" % len(types))
types.update(["application/octet-stream", "all/allfiles", "all/all"])
for t in sorted(types):
    for uris in (False, True):
        default = Gio.AppInfo.get_default_for_type(t, uris)
        if default is not None and default.get_id() == desktop_id:
            print("default for " + t)
            break
"""


def query(data_dirs, home, desktop_id, path):
    env = {
        "PATH": path,
        "HOME": home,
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_CONFIG_DIRS": os.path.join(home, "config-dirs"),
        "XDG_DATA_DIRS": ":".join(data_dirs),
        "XDG_CURRENT_DESKTOP": "GNOME",
    }
    done = subprocess.run([sys.executable, "-c", QUERY, desktop_id], env=env,
                          capture_output=True, text=True, timeout=120)
    if done.returncode not in (0, 2):
        sys.exit("GLib query failed:\n" + done.stderr)
    return done.returncode, done.stdout.splitlines()


def main():
    prefix, app_id = sys.argv[1], sys.argv[2]
    desktop_id = app_id + ".desktop"
    with tempfile.TemporaryDirectory() as work:
        # The shared MIME database alone, without the applications installed beside it.
        mime_only = os.path.join(work, "mime-only")
        os.makedirs(mime_only)
        os.symlink("/usr/share/mime", os.path.join(mime_only, "mime"))
        home = os.path.join(work, "home")
        os.makedirs(home)
        # TryExec must find the installed program, as it would on the user's PATH.
        path = os.path.join(prefix, "bin") + ":/usr/bin:/bin"

        # GLib finds an application's types in the folder's mimeinfo.cache, which the package
        # system's trigger writes on installation; write it here the same way.
        def applications(name, extra):
            share = os.path.join(work, name, "share")
            shutil.copytree(os.path.join(prefix, "share", "applications"),
                            os.path.join(share, "applications"))
            if extra:
                with open(os.path.join(share, "applications", desktop_id), "a",
                          encoding="utf-8") as f:
                    f.write(extra)
            subprocess.run(["update-desktop-database", os.path.join(share, "applications")],
                           check=True)
            return share

        control = applications("control", "MimeType=application/octet-stream;\n")
        rc, lines = query([control, mime_only], home, desktop_id, path)
        if rc != 0 or "default for application/octet-stream" not in lines:
            sys.exit("control: GLib did not take a claimed type's entry as its default:\n"
                     + "\n".join(lines))

        rc, lines = query([applications("installed", ""), mime_only], home, desktop_id, path)
        print("\n".join(lines))
        fail = rc != 0
        if "shown" not in lines:
            print(desktop_id + " is not shown among all applications")
            fail = True
        count = next((int(l.split()[1]) for l in lines if l.startswith("types ")), 0)
        if count < 500:
            print("the MIME database gave only %d types" % count)
            fail = True
        if any(l.startswith("default for ") for l in lines):
            fail = True
        if not fail:
            print("%s is shown and the default for none of %d types" % (desktop_id, count))
        sys.exit(1 if fail else 0)


main()
