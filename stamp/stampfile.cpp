#include "stamp/stampfile.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "stamp/localtime.h"

namespace quillon {

FileHandle openedFile = 0;

namespace {

// Write access only; O_NONBLOCK so that the open never waits (for a FIFO's reader, or for another
// process's lease to be broken); O_NOCTTY so that a terminal never becomes ours.
constexpr int kOpenFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// What writeLastWrite needs to tell that the path still names the held file.
struct HeldFile {
  FileHandle handle;
  std::string path;
  dev_t device;
  ino_t inode;
};

std::vector<HeldFile>& heldFiles() noexcept {
  static std::vector<HeldFile> files;
  return files;
}

std::vector<HeldFile>::iterator heldEntry(FileHandle handle) noexcept {
  auto& files = heldFiles();
  return std::find_if(files.begin(), files.end(),
                      [handle](const HeldFile& f) { return f.handle == handle; });
}

HeldFile* findHeld(FileHandle handle) noexcept {
  const auto it = heldEntry(handle);
  return it == heldFiles().end() ? nullptr : &*it;
}

int lastError() noexcept {
  return errno != 0 ? errno : EIO;
}

// Who this process acts as when it sets a file's times. Read once, as the program never changes
// its credentials; a forked child may change them (tests do), so it reads them again.
struct Credentials {
  uid_t user;           // the effective user: the owner of the files whose times it may set
  bool mayDateAnyFile;  // CAP_FOWNER in the effective set: any file's times
};

std::optional<Credentials> knownCredentials;

void forgetCredentials() noexcept {
  knownCredentials.reset();
}

bool hasEffectiveCapability(unsigned capability) noexcept {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0)
    return false;
  return (data[capability / 32].effective >> (capability % 32) & 1u) != 0;
}

Credentials credentials() noexcept {
  if (knownCredentials)
    return *knownCredentials;
  static const bool forgottenInChildren = pthread_atfork(nullptr, nullptr, forgetCredentials) == 0;
  const Credentials read{geteuid(), hasEffectiveCapability(CAP_FOWNER)};
  if (forgottenInChildren)
    knownCredentials = read;
  return read;
}

// A regular file with at least one write permission bit, whose times this process may set. Root
// may write any file, so the bits are tested here: a file without any is "read-only" for
// everybody. Setting a chosen last-write time takes the file's owner or CAP_FOWNER, even where
// the file may be written: such a file could be held but never dated.
bool isHoldable(const struct stat& status) noexcept {
  if (!S_ISREG(status.st_mode) || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return false;
  const Credentials self = credentials();
  return status.st_uid == self.user || self.mayDateAnyFile;
}

bool isSameFile(const struct stat& a, const struct stat& b) noexcept {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the file the path names for writing, but only when it is a holdable regular file. The
// path is first opened with O_PATH, which opens nothing (no driver runs, no FIFO is waited for)
// and follows symbolic links; what it names is checked, and that very inode is then opened again
// through /proc, so the path cannot be swapped for a device in between. status is the probe's.
//
// The probe holds the lowest free descriptor while the file is opened, so the held descriptor is
// never 0 (which would read as "no file held"), also when standard input is closed.
int openRegularFile(const std::string& path, struct stat& status) noexcept {
  const int probe = open(path.c_str(), O_PATH | O_CLOEXEC);
  if (probe < 0)
    return -1;
  int fd = -1;
  bool reopened = false;
  if (fstat(probe, &status) == 0 && isHoldable(status)) {
    char reopen[32];
    std::snprintf(reopen, sizeof reopen, "/proc/self/fd/%d", probe);
    fd = open(reopen, kOpenFlags);
    reopened = fd >= 0;
    // Without /proc the path itself is opened, and what it names by then is checked again.
    if (fd < 0 && errno == ENOENT && access("/proc/self/fd", F_OK) != 0) {
      fd = open(path.c_str(), kOpenFlags);
    }
  }
  close(probe);
  if (fd < 0 || reopened)
    return fd;

  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !isHoldable(opened) || !isSameFile(opened, status)) {
    close(fd);
    return -1;
  }
  return fd;
}

// The exclusive hold: a write lock on the whole file, owned by this open file description, so a
// second hold fails in this process too. A file system that takes no locks is held unlocked.
bool lockExclusively(int fd) noexcept {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however far it grows
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
    return true;
  return errno != EAGAIN && errno != EACCES;
}

// A write lease can only be taken while no other descriptor has the file open, so taking one
// and giving it back at once tells whether another process has the file open. Where no lease can
// be taken at all (another owner's file held without CAP_LEASE, a file system without leases)
// the probe is skipped.
bool isOpenElsewhere(int fd) noexcept {
  if (fcntl(fd, F_SETLEASE, F_WRLCK) == 0)
    return fcntl(fd, F_SETLEASE, F_UNLCK) != 0;
  return errno == EAGAIN;
}

// Should another process open the file while a lease lasts, the kernel signals the process with
// SIGIO, whose default ends it. One process-wide choice, made at the first hold, instead of a
// signal for each file: a handler that does nothing, unless the program has its own. (A handler,
// not SIG_IGN, which programs started later would inherit.)
void ignoreLeaseBreaks() noexcept {
  static const bool done = [] {
    struct sigaction current {};
    if (sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      struct sigaction quiet {};
      quiet.sa_handler = [](int) {};
      quiet.sa_flags = SA_RESTART;
      sigemptyset(&quiet.sa_mask);
      sigaction(SIGIO, &quiet, nullptr);
    }
    return true;
  }();
  (void)done;
}

}  // namespace

FileHandle holdFile(const std::string& path) noexcept {
  // A path is handed to the system as a C string: a NUL inside would cut it to another name.
  if (path.empty() || path.find('\0') != std::string::npos)
    return -1;
  struct stat status {};
  const int fd = openRegularFile(path, status);
  if (fd < 0)
    return -1;

  // O_NONBLOCK stays set: it changes only reads and writes of the contents, and there are none.
  ignoreLeaseBreaks();
  if (!lockExclusively(fd) || isOpenElsewhere(fd)) {
    close(fd);
    return -1;
  }
  try {
    heldFiles().push_back(HeldFile{fd, path, status.st_dev, status.st_ino});
  } catch (...) {
    close(fd);
    return -1;
  }
  return fd;
}

void releaseFile(FileHandle handle) noexcept {
  const auto it = heldEntry(handle);
  if (it == heldFiles().end())
    return;
  close(handle);  // also drops the lock
  heldFiles().erase(it);
}

DosStamp readLastWrite(FileHandle handle) noexcept {
  const HeldFile* held = findHeld(handle);
  struct stat status {};
  if (held == nullptr || fstat(held->handle, &status) != 0)
    return kDosStampNotRead;
  // Fractions of a second are dropped, and joinDosStamp drops an odd second and refuses a year
  // outside 1980-2107. A leap second (23:59:60, in zones that count them) reads as the second
  // before it.
  std::optional<CivilTime> local = localTimeAt(status.st_mtim.tv_sec);
  if (!local)
    return kDosStampNotRead;
  local->second = std::min<std::uint16_t>(local->second, 59);
  return joinDosStamp(*local);
}

std::int32_t writeLastWrite(FileHandle handle, DosStamp packed) noexcept {
  CivilTime fields;
  if (!splitDosStamp(packed, fields))
    return EINVAL;
  const HeldFile* held = findHeld(handle);
  if (held == nullptr)
    return EBADF;

  // Once an editor has saved by renaming a new file over the old one, or the file was deleted,
  // the held descriptor no longer has the name: setting its date would change nothing anyone sees.
  // The device and inode were stored at the hold; only the path needs a look.
  struct stat namedStatus {};
  if (stat(held->path.c_str(), &namedStatus) != 0)
    return lastError();
  if (namedStatus.st_dev != held->device || namedStatus.st_ino != held->inode)
    return ESTALE;

  // The path names the held file, so its time is the held file's.
  const std::optional<std::int64_t> instant =
      instantOfLocalTime(fields, namedStatus.st_mtim.tv_sec);
  if (!instant)
    return EOVERFLOW;
  const auto written = static_cast<std::time_t>(*instant);
  const struct timespec times[2] = {{0, UTIME_OMIT}, {written, 0}};
  if (futimens(held->handle, times) != 0)
    return lastError();

  // Some file systems answer 0 and keep nothing: libfuse 2's high-level layer passes a change of
  // one time alone on to nobody (exfat-fuse, fusefat, bindfs). So the time is read back, and
  // where it did not land it is written again with the access time given as it stands, which
  // such a file system passes on and which leaves that time as it was (to the nanosecond where
  // the file system keeps them).
  struct stat landed {};
  if (fstat(held->handle, &landed) != 0)
    return lastError();
  if (landed.st_mtim.tv_sec == written)
    return 0;
  const struct timespec both[2] = {landed.st_atim, {written, 0}};
  if (futimens(held->handle, both) != 0 || fstat(held->handle, &landed) != 0)
    return lastError();
  return landed.st_mtim.tv_sec == written ? 0 : EIO;
}

}  // namespace quillon
