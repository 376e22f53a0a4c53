# Sourced after xsession.bash by a script that shows files on FUSE file systems of its own: bindfs
# over a folder of the script's, exFAT in an image through a loop device and exfat-fuse, and the
# tests' own file system that drops every change of times. Each mount_* function sets mounted to
# the mount point; remount unmounts and mounts it again, so that what is read next comes from the
# disk, not from a cache. At the end (pass or fail) the programs are ended first, then every
# mount is unmounted and every loop device detached, then xsession.bash cleans up.
# A script that cannot mount here (not root, no /dev/fuse, no loop device, a tool missing, a
# mount refused) ends with 77, which CTest counts as skipped; a new mount that fails after a first
# one worked is a failure.

PATH=$PATH:/usr/sbin:/sbin
mounted=
mount_kind=
loops=()
fuse_daemons=()

mounts_cleanup() {
  local pid point loop
  end_programs
  if [ -n "$mounted" ] && mountpoint -q "$mounted"; then
    # A lazy unmount where a program still has a file open there: the mount leaves the tree now.
    umount "$mounted" 2>/dev/null || umount -l "$mounted" 2>/dev/null || true
  fi
  for pid in "${fuse_daemons[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  for loop in "${loops[@]}"; do
    losetup -d "$loop" 2>/dev/null || true
  done
  xsession_cleanup
}
trap mounts_cleanup EXIT

mounts_skip() {
  echo "SKIP: $*"
  exit 77
}

# Mounting takes root and /dev/fuse, and the tools named.
need_fuse() {
  [ "$(id -u)" -eq 0 ] || mounts_skip "mounting FUSE file systems takes root (running as $(id -un))"
  [ -c /dev/fuse ] && [ -r /dev/fuse ] || mounts_skip "no /dev/fuse"
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || mounts_skip "$tool is missing (scripts/setup installs it)"
  done
}

# Waits until the mount point holds a mount of the given type.
await_mount() {
  await 100 sh -c "[ \"\$(findmnt -no FSTYPE --mountpoint '$mounted' 2>/dev/null)\" = '$1' ]" ||
    fail "no $1 file system was mounted on $mounted"
}

mount_bindfs() {
  need_fuse bindfs
  mount_kind=bindfs
  mkdir "$work/shown" "$work/mnt"
  mounted="$work/mnt"
  # A first mount that is refused (in a container whose root may not mount) skips the test.
  bindfs "$work/shown" "$mounted" 2>"$work/bindfs.stderr" ||
    mounts_skip "bindfs cannot mount here: $(cat "$work/bindfs.stderr")"
  await_mount fuse
}

mount_exfat() {
  need_fuse mkfs.exfat mount.exfat-fuse losetup
  mount_kind=exfat
  truncate -s 8M "$work/exfat.img"
  mkfs.exfat "$work/exfat.img" >"$work/mkfs.stdout" 2>&1 || fail "mkfs.exfat: $(cat "$work/mkfs.stdout")"
  local loop
  loop=$(losetup --find --show "$work/exfat.img" 2>"$work/losetup.stderr") ||
    mounts_skip "no loop device: $(cat "$work/losetup.stderr")"
  loops+=("$loop")
  mkdir "$work/mnt"
  mounted="$work/mnt"
  mount.exfat-fuse "$loop" "$mounted" >"$work/exfat.stdout" 2>&1 ||
    mounts_skip "exfat-fuse cannot mount here: $(cat "$work/exfat.stdout")"
  await_mount fuseblk
}

# The tests' own file system that drops every change of times; $1 is its program, which CMake
# builds only where libfuse 3 is found.
mount_droptimes() {
  [ -n "$1" ] && [ -x "$1" ] ||
    mounts_skip "the file system that drops times was not built (libfuse3-dev was not found)"
  need_fuse
  mount_kind=droptimes
  mkdir "$work/mnt"
  mounted="$work/mnt"
  # In the foreground, so that its end is waited for; one thread is enough.
  "$1" -f -s "$mounted" >"$work/droptimes.stdout" 2>"$work/droptimes.stderr" &
  fuse_daemons+=($!)
  await 100 sh -c "mountpoint -q '$mounted' || ! kill -0 $! 2>/dev/null"
  mountpoint -q "$mounted" ||
    mounts_skip "the file system that drops times cannot mount here: $(cat "$work/droptimes.stderr")"
  await_mount fuse.quillon_droptimes
}

remount() {
  umount "$mounted" || fail "$mounted could not be unmounted"
  case $mount_kind in
    bindfs)
      bindfs "$work/shown" "$mounted" 2>"$work/bindfs.stderr" ||
        fail "bindfs: $(cat "$work/bindfs.stderr")"
      await_mount fuse
      ;;
    exfat)
      mount.exfat-fuse "${loops[0]}" "$mounted" >"$work/exfat.stdout" 2>&1 ||
        fail "mount.exfat-fuse: $(cat "$work/exfat.stdout")"
      await_mount fuseblk
      ;;
    *) fail "no remount for $mount_kind" ;;
  esac
}
