// The soak: 100,000 loads and writes in one process, alternating between files and between the
// ways a hold or a write fails: a second hold, a missing file, a folder, a read-only file, a file
// open elsewhere (the lease probe), a file system without leases, a file replaced or deleted
// while held, a FIFO, a device, a NUL in the path, standard input closed. Open descriptors must be
// the same at the end as before the first round, and resident memory as after the first
// thousand; the exit status says whether they are.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "stamp/dosstamp.h"
#include "stamp/stampfile.h"

namespace {

constexpr long kRounds = 100'000;
constexpr long kSettled = 1'000;

// Both measures read /proc into buffers on the stack: a measure that allocated would itself
// change the resident memory it reports.
long openDescriptors() {
  const int dir = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0)
    return -1;
  alignas(8) char buffer[4096];
  long count = 0;
  for (;;) {
    const long got = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
    if (got <= 0) {
      if (got < 0)
        count = -1;
      break;
    }
    for (long at = 0; at < got;) {
      unsigned short length = 0;
      std::memcpy(&length, buffer + at + 16, sizeof length);  // d_reclen
      ++count;
      at += length;
    }
  }
  close(dir);
  return count;  // ".", ".." and this directory's own descriptor are counted every time
}

long residentPages() {
  const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  char text[128] = {};
  const ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  long size = 0;
  long resident = -1;
  if (got <= 0 || std::sscanf(text, "%ld %ld", &size, &resident) != 2)
    return -1;
  return resident;
}

[[noreturn]] void fail(long round, const char* what) {
  std::fprintf(stderr, "soak: round %ld: %s\n", round, what);
  std::exit(2);
}

std::string makeFile(const std::string& dir, const char* name, mode_t mode) {
  const std::string path = dir + "/" + name;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || close(fd) != 0 || chmod(path.c_str(), mode) != 0) {
    std::perror(path.c_str());
    std::exit(2);
  }
  return path;
}

constexpr quillon::DosStamp kTimes[2] = {0x599173DD, 0x58E55A10};

// The files of the soak, in one folder.
struct Files {
  std::string dir;
  std::string shown[2];  // loaded and written every round
  std::string readOnly;
  std::string replaced;  // replaced under its name while held
  std::string deleted;   // deleted while held
  std::string busy;      // kept open by a plain descriptor: the lease probe refuses it
  std::string fifo;
  int busyFd = -1;
  int savedStdin = -1;  // descriptor 0, while a round runs with standard input closed
};

void expectRefused(long n, const std::string& path, const char* what) {
  if (quillon::holdFile(path) != -1)
    fail(n, what);
}

// One round: a load and a write of one of two files, then one kind of failure.
void round(long n, const Files& f) {
  const std::string& path = f.shown[n % 2];
  const quillon::FileHandle handle = quillon::holdFile(path);
  if (handle <= 0)
    fail(n, "holdFile failed");
  if (quillon::readLastWrite(handle) == quillon::kDosStampNotRead)
    fail(n, "readLastWrite failed");
  if (quillon::writeLastWrite(handle, kTimes[n % 2]) != 0)
    fail(n, "writeLastWrite failed");

  switch (n % 12) {
    case 0:
      expectRefused(n, path, "a second hold succeeded");
      break;
    case 1:
      expectRefused(n, f.dir + "/missing", "a missing file was held");
      expectRefused(n, f.dir, "a folder was held");
      expectRefused(n, f.readOnly, "a file without write permission was held");
      break;
    case 2:
      if (quillon::writeLastWrite(handle, 0) != EINVAL)
        fail(n, "writing 0 did not give EINVAL");
      break;
    case 3:
      if (quillon::writeLastWrite(handle + 1000, kTimes[0]) != EBADF ||
          quillon::readLastWrite(handle + 1000) != quillon::kDosStampNotRead) {
        fail(n, "a handle that is not held was used");
      }
      break;
    case 4: {  // a held file replaced under its name
      const quillon::FileHandle other = quillon::holdFile(f.replaced);
      if (other <= 0)
        fail(n, "holdFile of the file to replace failed");
      const std::string fresh = makeFile(f.dir, "fresh", 0644);
      if (rename(fresh.c_str(), f.replaced.c_str()) != 0)
        fail(n, "rename failed");
      if (quillon::writeLastWrite(other, kTimes[1]) != ESTALE)
        fail(n, "writing a replaced file did not give ESTALE");
      quillon::releaseFile(other);
      break;
    }
    case 5: {  // a held file deleted
      makeFile(f.dir, "deleted", 0644);
      const quillon::FileHandle other = quillon::holdFile(f.deleted);
      if (other <= 0)
        fail(n, "holdFile of the file to delete failed");
      if (unlink(f.deleted.c_str()) != 0)
        fail(n, "unlink failed");
      if (quillon::writeLastWrite(other, kTimes[1]) != ENOENT)
        fail(n, "writing a deleted file did not give ENOENT");
      quillon::releaseFile(other);
      expectRefused(n, f.deleted, "a deleted file was held");
      break;
    }
    case 6:  // open elsewhere: the lock is free, the lease probe refuses
      expectRefused(n, f.busy, "a file open elsewhere was held");
      break;
    case 7: {  // a file system without leases (procfs): the probe is skipped, the lock holds
      const quillon::FileHandle other = quillon::holdFile("/proc/self/comm");
      if (other <= 0)
        fail(n, "holdFile of a file on a file system without leases failed");
      expectRefused(n, "/proc/self/comm", "a file without leases was held twice");
      quillon::releaseFile(other);
      break;
    }
    case 8:
      expectRefused(n, f.fifo, "a FIFO was held");
      expectRefused(n, "/dev/null", "a device was held");
      break;
    case 9:
      expectRefused(n, path + std::string(1, '\0') + "more", "a path with a NUL was held");
      break;
    case 10: {  // standard input closed: descriptor 0 is the lowest free one
      close(0);
      const quillon::FileHandle other = quillon::holdFile(f.replaced);
      if (other <= 0)
        fail(n, "holdFile with standard input closed failed");
      if (quillon::writeLastWrite(other, kTimes[1]) != 0)
        fail(n, "writeLastWrite with standard input closed failed");
      quillon::releaseFile(other);
      if (fcntl(0, F_GETFD) != -1)
        fail(n, "descriptor 0 was left open");
      if (dup2(f.savedStdin, 0) != 0)
        fail(n, "dup2 failed");
      break;
    }
    default:  // releases that release nothing
      quillon::releaseFile(-1);
      quillon::releaseFile(0);
      quillon::releaseFile(handle + 1000);
      break;
  }
  quillon::releaseFile(handle);
}

}  // namespace

int main() {
  char dirTemplate[] = "/tmp/quillon-soak-XXXXXX";
  if (mkdtemp(dirTemplate) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  Files f;
  f.dir = dirTemplate;
  f.shown[0] = makeFile(f.dir, "one", 0644);
  f.shown[1] = makeFile(f.dir, "two", 0644);
  f.readOnly = makeFile(f.dir, "read-only", 0444);
  f.replaced = makeFile(f.dir, "replaced", 0644);
  f.deleted = f.dir + "/deleted";
  f.busy = makeFile(f.dir, "busy", 0644);
  f.fifo = f.dir + "/fifo";
  f.busyFd = open(f.busy.c_str(), O_WRONLY | O_CLOEXEC);
  f.savedStdin = fcntl(0, F_DUPFD_CLOEXEC, 3);
  if (f.savedStdin < 0)  // started without one
    f.savedStdin = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (f.busyFd < 0 || f.savedStdin < 0 || mkfifo(f.fifo.c_str(), 0644) != 0) {
    std::perror("soak set-up");
    return 2;
  }
  if (fcntl(0, F_GETFD) == -1 && dup2(f.savedStdin, 0) != 0) {
    std::perror("dup2");
    return 2;
  }

  // Measured once before the rounds, so that the first real measure touches nothing new. Not
  // one descriptor may stay behind, from the first round on; memory is compared once settled.
  openDescriptors();
  residentPages();
  const long startFds = openDescriptors();
  long settledPages = 0;
  for (long n = 0; n < kRounds; ++n) {
    round(n, f);
    if (n + 1 == kSettled)
      settledPages = residentPages();
  }
  const long endFds = openDescriptors();
  const long endPages = residentPages();

  close(f.busyFd);
  for (const char* name : {"one", "two", "read-only", "replaced", "busy", "fifo"})
    unlink((f.dir + "/" + name).c_str());
  rmdir(f.dir.c_str());

  const bool same = startFds == endFds && settledPages == endPages && endFds > 0 && endPages > 0;
  std::printf(
      "soak: %ld rounds; descriptors %ld before, %ld at the end; resident pages %ld after %ld, "
      "%ld at the end: %s\n",
      kRounds, startFds, endFds, settledPages, kSettled, endPages, same ? "same" : "DIFFERENT");
  return same ? 0 : 1;
}
