#!/usr/bin/env bash
# Builds the Debian package of the checked-out commit twice, as the README's Install section does
# (release preset, link-time optimisation), in two folders of different names, at different
# times, under different time zones and umasks, and without SOURCE_DATE_EPOCH (so the last
# commit's time is taken): the two packages must be the same bytes. Then the package's program
# must carry Debian's hardening, by lintian and by its ELF headers, and start.
# Usage: check_reproducible.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
commit=$(git -C "$src" rev-parse HEAD)
git -C "$src" diff --quiet HEAD ||
  echo "note: this builds commit ${commit:0:12}; changes not committed are not in it"

# build FOLDER TZ UMASK: clone, build and package; prints the package's path.
build() {
  local dir=$1 log=$1.log
  git clone --quiet --no-checkout "$src" "$dir"
  git -C "$dir" -c advice.detachedHead=false checkout --quiet "$commit"
  if ! (cd "$dir" && umask "$3" && export TZ=$2 && unset SOURCE_DATE_EPOCH &&
    cmake --preset release -DQUILLON_TESTS=OFF -DQUILLON_BENCH=OFF &&
    cmake --build --preset release -j4 &&
    cd build/release && cpack -G DEB) >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    return 1
  fi
  find "$dir/build/release" -maxdepth 1 -name 'quillon_*.deb'
}

start=$SECONDS
a=$(build "$work/a" UTC 022)
echo "first build: $((SECONDS - start)) s"
sleep 2
start=$SECONDS
b=$(build "$work/second-build-in-a-longer-folder" Pacific/Kiritimati 002)
echo "second build: $((SECONDS - start)) s"
[ -n "$a" ] && [ -n "$b" ] || { echo "cpack made no package"; exit 1; }

fail=0
if cmp -s "$a" "$b"; then
  echo "$(basename "$a"): both builds give the same $(stat -c %s "$a") bytes ($(sha256sum <"$a" | cut -c1-16))"
else
  echo "the two packages differ:"
  for deb in "$a" "$b"; do
    mkdir -p "$deb.x"
    ar tv "$deb" >"$deb.x/members"
    dpkg-deb --contents "$deb" >"$deb.x/files"
    dpkg-deb --raw-extract "$deb" "$deb.x/tree"
  done
  diff "$a.x/members" "$b.x/members" || true
  diff "$a.x/files" "$b.x/files" || true
  diff -r "$a.x/tree" "$b.x/tree" || true
  fail=1
fi

# Hardening: lintian's tags, and what they look at, read from the program itself.
tags=$(lintian -I --tag-display-limit 0 "$a" 2>/dev/null || true)
[ -z "$tags" ] || echo "$tags"
if grep -E 'hardening-|binary-has-unneeded-section' <<<"$tags"; then fail=1; fi
dpkg-deb -x "$a" "$work/root"
bin=$work/root/usr/bin/quillon
need() { grep -q -- "$2" <<<"$3" || { echo "quillon: $1"; fail=1; }; }
need "not a position-independent executable" 'Type: *DYN' "$(readelf -h "$bin")"
need "not linked with BIND_NOW" 'BIND_NOW' "$(readelf -d "$bin")"
need "no RELRO segment" 'GNU_RELRO' "$(readelf -l "$bin")"
need "no stack protector" '__stack_chk_fail' "$(nm -D "$bin")"
need "no fortified libc calls" '__[a-z]*_chk@' "$(nm -D "$bin")"
if readelf -S "$bin" | grep -q '\.comment'; then echo "quillon: has a .comment section"; fail=1; fi
if grep -aqF -e "$work" -e "$src" "$bin"; then echo "quillon: contains a build path"; fail=1; fi
# The packaged program starts and loads a file (an optimised build with the wrong code model
# crashes inside Qt's start): it holds the file, and ends with 0 when told to.
touch "$work/loaded"
QT_QPA_PLATFORM=offscreen "$bin" "$work/loaded" >"$work/run.log" 2>&1 &
pid=$!
held() { [ "$(find /proc/$pid/fd -lname "$work/loaded" 2>/dev/null)" ]; }
for ((i = 0; i < 200; i++)); do
  held && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
if held; then
  kill -TERM $pid
  wait $pid && status=0 || status=$?
  [ $status -eq 0 ] || { echo "quillon: ended with $status when told to end"; fail=1; }
else
  kill -KILL $pid 2>/dev/null || true
  wait $pid && status=0 || status=$?
  echo "quillon: did not load a file (status $status): $(cat "$work/run.log")"
  fail=1
fi

[ $fail -eq 0 ] && echo "package reproducible and hardened, and its program runs"
exit $fail
