#!/usr/bin/env bash
# Builds the Debian package and lets lintian look at it: no error may be found.
# Usage: check_deb.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(find "$out" -maxdepth 1 -name 'quillon_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "cpack made no package"; exit 1; }
echo "built $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Depends
# Loaded at run time, so dpkg-shlibdeps cannot find them: the Wayland platform and the bell sound.
depends=$(dpkg-deb --field "$deb" Depends)
for needed in qt6-qpa-plugins qt6-wayland libcanberra0; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || { echo "Depends lacks $needed: $depends"; exit 1; }
done
# Installed in /usr/bin, on every PATH: the entry and the service menu name the program alone.
dpkg-deb -x "$deb" "$out/root"
for file in applications/org.quillon.Quillon.desktop kio/servicemenus/org.quillon.Quillon.desktop; do
  for line in 'TryExec=quillon' 'Exec=quillon %f'; do
    grep -qx "$line" "$out/root/usr/share/$file" || {
      echo "/usr/share/$file in the package: no line \"$line\""; exit 1; }
  done
done
lintian --fail-on error --no-tag-display-limit "$deb"
