// The soak: 100,000 loads and writes in one process, alternating between files and between the
// ways a hold or a write fails. Open descriptors and resident memory must be the same at the end
// as after the first thousand; the exit status says whether they are.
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

// One round: a load and a write of one of two files, then one kind of failure.
void round(long n, const std::string& dir, const std::string files[2], const std::string& readOnly,
           const std::string& replaced) {
  const std::string& path = files[n % 2];
  const quillon::FileHandle handle = quillon::holdFile(path);
  if (handle <= 0)
    fail(n, "holdFile failed");
  if (quillon::readLastWrite(handle) == quillon::kDosStampNotRead)
    fail(n, "readLastWrite failed");
  if (quillon::writeLastWrite(handle, kTimes[n % 2]) != 0)
    fail(n, "writeLastWrite failed");

  switch (n % 6) {
    case 0:  // a second hold of the held file
      if (quillon::holdFile(path) != -1)
        fail(n, "a second hold succeeded");
      break;
    case 1:  // a missing file, a folder, a file without write permission
      if (quillon::holdFile(dir + "/missing") != -1 || quillon::holdFile(dir) != -1 ||
          quillon::holdFile(readOnly) != -1) {
        fail(n, "holding what cannot be held succeeded");
      }
      break;
    case 2:  // a packed value that is no date
      if (quillon::writeLastWrite(handle, 0) != EINVAL)
        fail(n, "writing 0 did not give EINVAL");
      break;
    case 3:  // a handle that is not held
      if (quillon::writeLastWrite(handle + 1000, kTimes[0]) != EBADF ||
          quillon::readLastWrite(handle + 1000) != quillon::kDosStampNotRead) {
        fail(n, "a handle that is not held was used");
      }
      break;
    case 4: {  // a held file replaced under its name
      const quillon::FileHandle other = quillon::holdFile(replaced);
      if (other <= 0)
        fail(n, "holdFile of the file to replace failed");
      const std::string fresh = makeFile(dir, "fresh", 0644);
      if (rename(fresh.c_str(), replaced.c_str()) != 0)
        fail(n, "rename failed");
      if (quillon::writeLastWrite(other, kTimes[1]) != ESTALE)
        fail(n, "writing a replaced file did not give ESTALE");
      quillon::releaseFile(other);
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
  const std::string dir = dirTemplate;
  const std::string files[2] = {makeFile(dir, "one", 0644), makeFile(dir, "two", 0644)};
  const std::string readOnly = makeFile(dir, "read-only", 0444);
  const std::string replaced = makeFile(dir, "replaced", 0644);

  // Measured once before the rounds, so that the first real measure touches nothing new.
  openDescriptors();
  residentPages();
  long settledFds = 0;
  long settledPages = 0;
  for (long n = 0; n < kRounds; ++n) {
    round(n, dir, files, readOnly, replaced);
    if (n + 1 == kSettled) {
      settledFds = openDescriptors();
      settledPages = residentPages();
    }
  }
  const long endFds = openDescriptors();
  const long endPages = residentPages();

  for (const char* name : {"one", "two", "read-only", "replaced"})
    unlink((dir + "/" + name).c_str());
  rmdir(dir.c_str());

  const bool same = settledFds == endFds && settledPages == endPages && endFds > 0 && endPages > 0;
  std::printf(
      "soak: %ld rounds; descriptors %ld after %ld, %ld at the end; resident pages %ld "
      "after %ld, %ld at the end: %s\n",
      kRounds, settledFds, kSettled, endFds, settledPages, kSettled, endPages,
      same ? "same" : "DIFFERENT");
  return same ? 0 : 1;
}
