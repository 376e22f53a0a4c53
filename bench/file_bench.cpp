// A load and a write of the held file's last-write time against the bare system calls that do
// the same on the same file: open, fstat, futimens, close. Then both on paths of more parts, for
// how the cost grows with the path.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/interleave.h"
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

// A file at the end of a chain of folders "a", so that its path has `parts` parts of two bytes
// each ("a/" ... "f"), below a short folder of its own.
class DeepFile {
 public:
  explicit DeepFile(int parts) {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    root_ = std::string(dir) + "/qd-XXXXXX";
    if (mkdtemp(root_.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    path_ = root_;
    for (int i = 1; i < parts; ++i) {
      path_ += "/a";
      if (mkdir(path_.c_str(), 0755) != 0) {
        std::perror("mkdir");
        std::exit(1);
      }
      folders_.push_back(path_);
    }
    path_ += "/f";
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      std::perror(path_.c_str());
      std::exit(1);
    }
    close(fd);
  }
  ~DeepFile() {
    unlink(path_.c_str());
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it)
      rmdir(it->c_str());
    rmdir(root_.c_str());
  }
  DeepFile(const DeepFile&) = delete;
  DeepFile& operator=(const DeepFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string root_;
  std::string path_;
  std::vector<std::string> folders_;
};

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

void holdRounds(benchmark::State& state, const std::string& path) {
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

void bareRounds(benchmark::State& state, const std::string& path) {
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

}  // namespace

int main(int argc, char** argv) {
  using quillon::bench::Entry;
  using quillon::bench::Group;
  std::vector<Group> groups = {
      {{Entry{"FileQuillon", [](benchmark::State& s) { holdRounds(s, scratch().path()); }},
        Entry{"FileBare", [](benchmark::State& s) { bareRounds(s, scratch().path()); }}}}};
  // Parts of the path; 2,000 parts make 4,000 bytes.
  std::vector<std::unique_ptr<DeepFile>> deep;
  for (const int parts : {1, 10, 100, 1000, 2000}) {
    const DeepFile* file = deep.emplace_back(std::make_unique<DeepFile>(parts)).get();
    const std::string suffix = "/parts:" + std::to_string(parts);
    groups.push_back(Group{{Entry{"FileQuillonDeep" + suffix,
                                  [file](benchmark::State& s) { holdRounds(s, file->path()); }},
                            Entry{"FileBareDeep" + suffix,
                                  [file](benchmark::State& s) { bareRounds(s, file->path()); }}},
                           3});
  }
  return quillon::bench::runInterleaved(argc, argv, groups);
}
