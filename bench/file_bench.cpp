// A load and a write of the held file's last-write time against the bare system calls that do
// the same on the same file: open, fstat, futimens, close.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "stamp/dosstamp.h"
#include "stamp/localtime.h"
#include "stamp/stampfile.h"

namespace {

// One scratch file for both sides, on tmpfs where there is one, so that neither side waits for
// a disk.
class ScratchFile {
 public:
  ScratchFile() {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path_ = std::string(dir) + "/quillon-bench-XXXXXX";
    const int fd = mkstemp(path_.data());
    if (fd < 0) {
      std::perror("mkstemp");
      std::exit(1);
    }
    close(fd);
  }
  ~ScratchFile() { unlink(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const ScratchFile& scratch() {
  static const ScratchFile file;
  return file;
}

// Two last-write times to alternate between, so that every write changes the file: as packed
// local times for Quillon, and as the instants they stand for for the bare calls.
constexpr std::array<quillon::DosStamp, 2> kPacked = {
    0x599173DD,  // 2024-12-17 14:30:58
    0x58E55A10,  // 2024-07-05 11:16:32
};

std::array<std::time_t, 2> instants() {
  std::array<std::time_t, 2> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    quillon::CivilTime local;
    quillon::splitDosStamp(kPacked[i], local);
    out[i] = static_cast<std::time_t>(quillon::instantOfLocalTime(local, std::nullopt).value_or(0));
  }
  return out;
}

void FileQuillon(benchmark::State& state) {
  const std::string& path = scratch().path();
  std::size_t i = 0;
  for (auto _ : state) {
    const quillon::FileHandle handle = quillon::holdFile(path);
    if (handle <= 0) {
      state.SkipWithError("holdFile failed");
      break;
    }
    benchmark::DoNotOptimize(quillon::readLastWrite(handle));
    if (quillon::writeLastWrite(handle, kPacked[i++ % 2]) != 0) {
      state.SkipWithError("writeLastWrite failed");
      break;
    }
    quillon::releaseFile(handle);
  }
}
BENCHMARK(FileQuillon);

void FileBare(benchmark::State& state) {
  const std::string& path = scratch().path();
  const auto times = instants();
  std::size_t i = 0;
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
      state.SkipWithError("open failed");
      break;
    }
    benchmark::DoNotOptimize(status.st_mtim.tv_sec);
    const struct timespec both[2] = {{0, UTIME_OMIT}, {times[i++ % 2], 0}};
    if (futimens(fd, both) != 0) {
      state.SkipWithError("futimens failed");
      break;
    }
    close(fd);
  }
}
BENCHMARK(FileBare);

}  // namespace

BENCHMARK_MAIN();
