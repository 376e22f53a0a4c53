#!/usr/bin/env bash
# Installs the build into a staging folder and checks the tree: every file where the desktop
# entry and the AppStream metadata say it is, each file valid by its own tool. Then installs it
# into a prefix of its own, off the PATH: there the entry and the service menu name the
# program by its full path.
# Usage: check_install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr
fail=0
need() { [ -e "$root/$1" ] || { echo "missing: /usr/$1"; fail=1; }; }

entry=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
need bin/quillon
need "$entry"
need "$metainfo"
need share/man/man1/quillon.1.gz
need share/kio/servicemenus/$id.desktop
need share/doc/quillon/copyright
need share/icons/hicolor/scalable/apps/$id.svg
for size in 16 24 32 48 64 96 128 256; do
  png=share/icons/hicolor/${size}x${size}/apps/$id.png
  need "$png"
  if [ -e "$root/$png" ]; then
    actual=$(identify -format '%wx%h' "$root/$png")
    [ "$actual" = "${size}x${size}" ] || { echo "$png is $actual"; fail=1; }
  fi
done
[ -x "$root/bin/quillon" ] || { echo "bin/quillon is not executable"; fail=1; }

desktop-file-validate "$root/$entry" || fail=1
# Every issue counts, down to the pedantic ones, but for the id's capitals: the id is fixed.
issues=$(appstreamcli validate --no-net --pedantic --no-color "$root/$metainfo" 2>&1) || fail=1
if grep -E '^[EWIP]: ' <<<"$issues" | grep -v ' cid-contains-uppercase-letter '; then
  fail=1
fi
appstream-util validate-strict --nonet "$root/$metainfo" || fail=1

# What the entry and the metadata name must be what was installed.
key() { sed -n "s/^$1=//p" "$root/$entry" | head -n 1; }
[ "$(key Icon)" = "$id" ] || { echo "Icon= is not $id"; fail=1; }
grep -q "<id>$id</id>" "$root/$metainfo" || { echo "metadata id is not $id"; fail=1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/$metainfo" || {
  echo "metadata launchable is not $id.desktop"; fail=1; }
grep -q "<binary>quillon</binary>" "$root/$metainfo" || { echo "metadata binary differs"; fail=1; }
# In /usr the program is on every PATH and named alone, as the package has it.
for line in 'TryExec=quillon' 'Exec=quillon %f'; do
  for file in "$entry" "share/kio/servicemenus/$id.desktop"; do
    grep -qx "$line" "$root/$file" || { echo "/usr/$file: no line \"$line\""; fail=1; }
  done
done
"$(dirname "$0")/check_exec.py" "$root/$entry" "$root/share/kio/servicemenus/$id.desktop" \
  quillon "$root/bin:/usr/bin:/bin" || fail=1

# "Open With" without taking over: the entry claims no type and hides from no list; KDE's menu
# offers the action for every file, as long as the program is there.
menu=$root/share/kio/servicemenus/$id.desktop
if grep -Eq '^(MimeType|NoDisplay|Hidden)=' "$root/$entry"; then
  echo "the desktop entry claims a type or hides itself:"; grep -E '^(MimeType|NoDisplay|Hidden)=' "$root/$entry"; fail=1
fi
grep -q '^MimeType=all/allfiles;$' "$menu" || { echo "the service menu is not for all files"; fail=1; }
# German beside English for what menus, file managers and software centres show.
for k in Name GenericName Comment Keywords; do
  grep -q "^$k\[de\]=." "$root/$entry" || { echo "desktop entry: no $k[de]"; fail=1; }
done
grep -q '^Name\[de\]=.' "$menu" || { echo "service menu: no German action name"; fail=1; }
for tag in summary p li; do
  english=$(grep -c "<$tag>" "$root/$metainfo" || true)
  german=$(grep -c "<$tag xml:lang=\"de\">" "$root/$metainfo" || true)
  [ "$english" -eq "$german" ] || { echo "metadata: $english <$tag> in English, $german in German"; fail=1; }
done
"$(dirname "$0")/check_open_with.py" "$root" "$id" || fail=1

# A prefix of its own, its bin on no PATH, with a blank in its name as home folders may have:
# the entry and the menu name the program there, and GLib takes the entry all the same.
prefix="$stage/opt/Quillon Tools"
cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/$entry" || fail=1
"$(dirname "$0")/check_exec.py" "$prefix/$entry" "$prefix/share/kio/servicemenus/$id.desktop" \
  "$prefix/bin/quillon" /usr/bin:/bin || fail=1

[ $fail -eq 0 ] && echo "install tree complete"
exit $fail
