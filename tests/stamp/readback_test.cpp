// The read-back of a write, against file systems that answer a change of times with 0 and keep
// nothing. This program is linked with --wrap=futimens: the held file's writes reach the wrapper
// below, which plays such a file system on a real file (its times are what fstat then reads).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "stamp/stampfile.h"
#include "tests/stamp/zone_guard.h"

namespace {

// How the played file system takes a change of times.
enum class Takes {
  everything,      // a local file system
  bothTimesOnly,   // libfuse 2's high-level layer: a change that leaves one time out is dropped
  nothing,         // every change is dropped
  failsTheSecond,  // drops a change of one time alone, then fails with EROFS
};

Takes takes = Takes::everything;
std::vector<std::array<struct timespec, 2>> calls;

bool leavesOneOut(const struct timespec* times) {
  return times == nullptr || times[0].tv_nsec == UTIME_OMIT || times[1].tv_nsec == UTIME_OMIT;
}

}  // namespace

extern "C" int __real_futimens(int fd, const struct timespec times[2]);

extern "C" int __wrap_futimens(int fd, const struct timespec times[2]) {
  calls.push_back({times[0], times[1]});
  switch (takes) {
    case Takes::everything:
      return __real_futimens(fd, times);
    case Takes::bothTimesOnly:
      return leavesOneOut(times) ? 0 : __real_futimens(fd, times);
    case Takes::nothing:
      return 0;
    case Takes::failsTheSecond:
      if (leavesOneOut(times))
        return 0;
      errno = EROFS;
      return -1;
  }
  return 0;
}

namespace quillon {
namespace {

namespace fs = std::filesystem;

// 2024-12-17 14:30:58, Europe/Berlin winter time: 13:30:58 UTC.
constexpr DosStamp kWinterStamp = 0x599173DD;
constexpr std::int64_t kWinterInstant = 1'734'442'258;
constexpr struct timespec kAccess = {1'600'000'000, 123'456'789};
constexpr struct timespec kLastWrite = {1'650'000'000, 987'654'321};

struct ReadBackRow {
  const char* name;
  Takes takes;
  std::int32_t result;
  std::size_t writes;
  bool lands;
};

class ReadBack : public testing::TestWithParam<ReadBackRow> {
 protected:
  ReadBack() : zone_("Europe/Berlin") {
    // tmpfs keeps nanoseconds, so an access time given back is seen to the nanosecond.
    const fs::path base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : fs::temp_directory_path();
    std::string pattern = (base / "quillon-readback-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
      throw std::runtime_error("mkstemp");
    (void)!write(fd, "contents", 8);
    close(fd);
    path_ = pattern;
    const struct timespec times[2] = {kAccess, kLastWrite};
    if (utimensat(AT_FDCWD, path_.c_str(), times, 0) != 0)
      throw std::runtime_error("utimensat");
  }
  ~ReadBack() override {
    takes = Takes::everything;
    calls.clear();
    unlink(path_.c_str());
  }

  const testing_support::ZoneGuard zone_;
  std::string path_;
};

TEST_P(ReadBack, TheTimeLandsOrTheWriteFails) {
  const ReadBackRow& row = GetParam();
  const FileHandle handle = holdFile(path_);
  ASSERT_GT(handle, 0);
  takes = row.takes;
  calls.clear();
  const std::int32_t result = writeLastWrite(handle, kWinterStamp);
  takes = Takes::everything;
  releaseFile(handle);

  EXPECT_EQ(result, row.result) << std::strerror(result);
  ASSERT_EQ(calls.size(), row.writes);
  EXPECT_EQ(calls[0][0].tv_nsec, UTIME_OMIT) << "the first write leaves the access time out";
  for (const auto& call : calls) {
    EXPECT_EQ(call[1].tv_sec, kWinterInstant);
    EXPECT_EQ(call[1].tv_nsec, 0);
  }
  if (calls.size() == 2) {
    // The access time given is the one the file had, to the nanosecond.
    EXPECT_EQ(calls[1][0].tv_sec, kAccess.tv_sec);
    EXPECT_EQ(calls[1][0].tv_nsec, kAccess.tv_nsec);
  }
  struct stat after {};
  ASSERT_EQ(stat(path_.c_str(), &after), 0);
  const struct timespec lastWrite = row.lands ? timespec{kWinterInstant, 0} : kLastWrite;
  EXPECT_EQ(after.st_mtim.tv_sec, lastWrite.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, lastWrite.tv_nsec);
  EXPECT_EQ(after.st_atim.tv_sec, kAccess.tv_sec) << "the access time is left alone";
  EXPECT_EQ(after.st_atim.tv_nsec, kAccess.tv_nsec) << "the access time is left alone";
  EXPECT_EQ(after.st_size, 8);
}

INSTANTIATE_TEST_SUITE_P(
    FileSystems, ReadBack,
    testing::Values(ReadBackRow{"a_local_file_system_takes_the_first_write", Takes::everything, 0,
                                1, true},
                    ReadBackRow{"libfuse_2_takes_the_second_with_the_access_time",
                                Takes::bothTimesOnly, 0, 2, true},
                    ReadBackRow{"a_file_system_that_keeps_no_times_fails_the_write", Takes::nothing,
                                EIO, 2, false},
                    ReadBackRow{"a_second_write_that_fails_gives_its_error", Takes::failsTheSecond,
                                EROFS, 2, false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quillon
