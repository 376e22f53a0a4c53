#!/usr/bin/env bash
# Installs the build into a staging folder and checks the tree: every file where the desktop
# entry and the AppStream metadata say it is, each file valid by its own tool.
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
for size in 16 24 32 48 64 128 256; do
  png=share/icons/hicolor/${size}x${size}/apps/$id.png
  need "$png"
  if [ -e "$root/$png" ]; then
    actual=$(identify -format '%wx%h' "$root/$png")
    [ "$actual" = "${size}x${size}" ] || { echo "$png is $actual"; fail=1; }
  fi
done
[ -x "$root/bin/quillon" ] || { echo "bin/quillon is not executable"; fail=1; }

desktop-file-validate "$root/$entry" || fail=1
appstreamcli validate --no-net "$root/$metainfo" >/dev/null || {
  appstreamcli validate --no-net "$root/$metainfo"; fail=1; }

# What the entry and the metadata name must be what was installed.
key() { sed -n "s/^$1=//p" "$root/$entry" | head -n 1; }
[ "$(key Icon)" = "$id" ] || { echo "Icon= is not $id"; fail=1; }
exec_bin=$(key Exec | cut -d' ' -f1)
[ -x "$root/bin/$exec_bin" ] || { echo "Exec= names $exec_bin, not installed"; fail=1; }
case "$(key Exec)" in *%f*) ;; *) echo "Exec= takes no file (%f)"; fail=1 ;; esac
grep -q "<id>$id</id>" "$root/$metainfo" || { echo "metadata id is not $id"; fail=1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/$metainfo" || {
  echo "metadata launchable is not $id.desktop"; fail=1; }
grep -q "<binary>$exec_bin</binary>" "$root/$metainfo" || { echo "metadata binary differs"; fail=1; }
grep -q '^Exec=quillon %f$' "$root/share/kio/servicemenus/$id.desktop" || {
  echo "the KDE service menu does not start quillon with the file"; fail=1; }

[ $fail -eq 0 ] && echo "install tree complete"
exit $fail
