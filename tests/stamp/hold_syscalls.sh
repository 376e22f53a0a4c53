#!/usr/bin/env bash
# The system calls of the held file, under strace: a round of hold, read, write and release makes
# at most 12, among them every one of the safety checks and the read-back of the write, and a
# device or a FIFO is never opened (only looked at with O_PATH). Usage: hold_syscalls.sh HOLD_ROUND
set -euo pipefail
program=$1
rounds=5
command -v strace >/dev/null || { echo "strace is missing (scripts/setup installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "SKIP: strace cannot trace here"
  exit 77
fi
touch "$work/file"
mkfifo "$work/fifo"
TZ=Europe/Berlin strace -qq -o "$work/trace" "$program" "$work/file" "$work/fifo" "$rounds"

status=0
fail() { echo "FAIL: $*"; status=1; }
# The calls after each marker, up to the next one; the marker itself is left out.
part() { awk -v p="\"$1\"" '/^write\(-1, "/ { on = index($0, p) > 0; next } on' "$work/trace"; }

part round >"$work/rounds"
calls=$(wc -l <"$work/rounds")
per_round=$((calls / rounds))
echo "a round of hold, read, write and release: $per_round system calls"
sed -n "1,${per_round}p" "$work/rounds"
[ $((per_round * rounds)) -eq "$calls" ] || fail "the rounds differ: $calls calls in $rounds rounds"
[ "$per_round" -le 12 ] || fail "more than 12 system calls a round"
expect() {  # pattern what
  [ "$(grep -cE -- "$1" "$work/rounds" || true)" -eq "$rounds" ] || fail "not once a round: $2"
}
expect "^openat\(AT_FDCWD, \"$work/file\", [^)]*O_PATH" "the look with O_PATH before opening"
expect '^openat\(AT_FDCWD, "/proc/self/fd/[0-9]+", O_WRONLY' "the open of the inode looked at"
expect '^fcntl\([0-9]+, F_OFD_SETLK, \{l_type=F_WRLCK' "the exclusive lock"
expect '^fcntl\([0-9]+, F_SETLEASE, F_WRLCK' "the lease probe"
expect "^(newfstatat|statx|stat)\((AT_FDCWD, )?\"$work/file\"" "the check that the path names the held file"
expect '^utimensat\([0-9]+, NULL, \[UTIME_OMIT' "the write through the held descriptor"
# The write is read back from the same descriptor, at once; on a local file system it lands the
# first time.
readback=$(awk '/^utimensat\(/ { split($0, w, /[(,]/); fd = w[2]; next }
  fd != "" { if ($0 ~ "^(newfstatat|fstat|statx)\\(" fd ", ") print; fd = "" }' "$work/rounds" | wc -l)
[ "$readback" -eq "$rounds" ] || fail "the write was not read back at once: $readback in $rounds rounds"
[ "$(grep -c '^utimensat(' "$work/rounds")" -eq "$rounds" ] || fail "more than one write a round"
if grep -E "^open(at)?\(.*\"$work/file\"" "$work/rounds" | grep -v O_PATH; then
  fail "the path itself was opened"
fi

part refused >"$work/refused"
if grep -E '^open(at)?\(' "$work/refused" | grep -v O_PATH; then
  fail "a device or a FIFO was opened"
fi
[ "$(grep -cE '^open(at)?\(.*O_PATH' "$work/refused")" -eq 2 ] || fail "the refusals were not looked at"
exit "$status"
