#include "stamp/stampfile.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "stamp/dosstamp.h"
#include "stamp/stamp.h"
#include "tests/stamp/zone_guard.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using testing_support::ZoneGuard;
using testing_support::zoneInstalled;

// 2024-12-17 14:30:58, Europe/Berlin winter time: 13:30:58 UTC.
constexpr DosStamp kWinterStamp = 0x599173DD;
constexpr std::int64_t kWinterInstant = 1'734'442'258;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "quillon-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string writeFile(const std::string& path, const std::string& contents, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << contents;
  chmod(path.c_str(), mode);
  return path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void setTimes(const std::string& path, std::int64_t atime, long atimeNs, std::int64_t mtime,
              long mtimeNs) {
  const struct timespec times[2] = {{atime, atimeNs}, {mtime, mtimeNs}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << std::strerror(errno);
}

struct stat statOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status;
}

struct stat statOf(FileHandle handle) {
  struct stat status {};
  EXPECT_EQ(fstat(handle, &status), 0);
  return status;
}

// Releases a held file at the end of a test, pass or fail.
class Held {
 public:
  explicit Held(const std::string& path) : handle_(holdFile(path)) {}
  ~Held() { releaseFile(handle_); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  FileHandle handle() const { return handle_; }

 private:
  FileHandle handle_;
};

// A second process that does something to a file and keeps it up until told to end.
class OtherProcess {
 public:
  // `act` runs in the child and gives a byte that is reported back.
  explicit OtherProcess(const std::function<char()>& act) {
    int up[2];
    int down[2];
    if (pipe(up) != 0 || pipe(down) != 0)
      throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      const char result = act();
      (void)!write(up[1], &result, 1);
      char ignored;
      (void)!read(down[0], &ignored, 1);
      _exit(0);
    }
    close(up[1]);
    close(down[0]);
    toChild_ = down[1];
    if (read(up[0], &result_, 1) != 1)
      result_ = '?';
    close(up[0]);
  }
  ~OtherProcess() {
    close(toChild_);  // the child reads end of file and ends
    waitpid(pid_, nullptr, 0);
  }
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;
  char result() const { return result_; }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  char result_ = '?';
};

// ---------------------------------------------------------------------------------------------
// What holdFile refuses. Each row builds one thing in an empty folder and gives the path to hold.

struct RefusedRow {
  const char* name;
  std::string (*make)(const TempDir& dir);
};

class HoldRefuses : public testing::TestWithParam<RefusedRow> {};

TEST_P(HoldRefuses, GivesMinusOneAndCreatesNothing) {
  const TempDir dir;
  const std::string path = GetParam().make(dir);
  const auto before = std::distance(fs::directory_iterator(dir.path()), {});
  const Held held(path);
  EXPECT_EQ(held.handle(), -1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HoldRefuses,
    testing::Values(
        RefusedRow{"missing_file", [](const TempDir& d) { return d / "missing"; }},
        RefusedRow{"missing_folder_on_the_way", [](const TempDir& d) { return d / "no/file"; }},
        RefusedRow{"empty_path", [](const TempDir&) { return std::string(); }},
        RefusedRow{"folder",
                   [](const TempDir& d) {
                     fs::create_directory(d / "folder");
                     return d / "folder";
                   }},
        // Opening a FIFO for writing would wait for a reader for ever.
        RefusedRow{"fifo",
                   [](const TempDir& d) {
                     mkfifo((d / "fifo").c_str(), 0666);
                     return d / "fifo";
                   }},
        RefusedRow{"unix_socket",
                   [](const TempDir& d) {
                     const std::string path = d / "socket";
                     const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                     sockaddr_un address{};
                     address.sun_family = AF_UNIX;
                     std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
                     bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
                     close(fd);
                     return path;
                   }},
        RefusedRow{"device", [](const TempDir&) { return std::string("/dev/null"); }},
        RefusedRow{"symlink_to_a_device",
                   [](const TempDir& d) {
                     fs::create_symlink("/dev/null", d / "link");
                     return d / "link";
                   }},
        RefusedRow{"symlink_to_a_folder",
                   [](const TempDir& d) {
                     fs::create_directory(d / "folder");
                     fs::create_symlink(d / "folder", d / "link");
                     return d / "link";
                   }},
        RefusedRow{"dangling_symlink",
                   [](const TempDir& d) {
                     fs::create_symlink(d / "gone", d / "link");
                     return d / "link";
                   }},
        // Also for root, who could write it anyway: no write bit means read-only.
        RefusedRow{"no_write_bit", [](const TempDir& d) { return writeFile(d / "ro", "x", 0444); }},
        RefusedRow{"no_permission_bits_at_all",
                   [](const TempDir& d) { return writeFile(d / "none", "x", 0000); }},
        // The system sees the path up to its first NUL; that shorter name must not be held.
        RefusedRow{"path_with_a_nul_inside",
                   [](const TempDir& d) {
                     writeFile(d / "file", "x");
                     return (d / "file") + std::string(1, '\0') + "more";
                   }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(HoldFile, HoldsAWritableRegularFileWithoutTouchingItsContents) {
  const TempDir dir;
  const std::string path = writeFile(dir / "file", std::string("contents\0\xff", 10));
  const Held held(path);
  EXPECT_GT(held.handle(), 0);
  EXPECT_EQ(readFile(path), std::string("contents\0\xff", 10));
  const int flags = fcntl(held.handle(), F_GETFL);
  EXPECT_EQ(flags & O_ACCMODE, O_WRONLY);
  EXPECT_NE(fcntl(held.handle(), F_GETFD) & FD_CLOEXEC, 0) << "no program started inherits it";
}

TEST(HoldFile, FollowsASymlinkToARegularFile) {
  const TempDir dir;
  writeFile(dir / "file", "x");
  fs::create_symlink(dir / "file", dir / "link");
  const Held held(dir / "link");
  ASSERT_GT(held.handle(), 0);
  EXPECT_EQ(statOf(held.handle()).st_ino, statOf(dir / "file").st_ino);
  EXPECT_EQ(writeLastWrite(held.handle(), kWinterStamp), 0);
}

TEST(HoldFile, OneWriteBitIsEnough) {
  const TempDir dir;
  const Held held(writeFile(dir / "file", "x", 0644));
  EXPECT_GT(held.handle(), 0);
}

TEST(HoldFile, SecondHoldInThisProcessFailsUntilTheFirstIsReleased) {
  const TempDir dir;
  const std::string path = writeFile(dir / "file", "x");
  const FileHandle first = holdFile(path);
  ASSERT_GT(first, 0);
  EXPECT_EQ(holdFile(path), -1);
  fs::create_symlink(path, dir / "link");
  EXPECT_EQ(holdFile(dir / "link"), -1) << "another name of the same file";
  releaseFile(first);
  const Held again(path);
  EXPECT_GT(again.handle(), 0);
}

TEST(HoldFile, FileHeldByAnotherProcessIsRefused) {
  const TempDir dir;
  const std::string path = writeFile(dir / "file", "x");
  {
    const OtherProcess other([&] { return holdFile(path) > 0 ? 'y' : 'n'; });
    ASSERT_EQ(other.result(), 'y');
    const Held held(path);
    EXPECT_EQ(held.handle(), -1);
  }
  const Held afterwards(path);
  EXPECT_GT(afterwards.handle(), 0) << "the other process's hold ended with it";
}

struct OpenRow {
  const char* name;
  int flags;
};

class HoldWhileOpenElsewhere : public testing::TestWithParam<OpenRow> {};

// The write-lease probe: a file that another process merely has open, without any lock.
TEST_P(HoldWhileOpenElsewhere, IsRefused) {
  const TempDir dir;
  const std::string path = writeFile(dir / "file", "x");
  const int flags = GetParam().flags;
  {
    const OtherProcess other([&] { return open(path.c_str(), flags) >= 0 ? 'y' : 'n'; });
    ASSERT_EQ(other.result(), 'y');
    if ((flags & O_ACCMODE) == O_RDONLY) {
      // Some kernels count only writers against a write lease.
      const int fd = open(path.c_str(), O_WRONLY);
      const bool leaseTaken = fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
      if (leaseTaken)
        fcntl(fd, F_SETLEASE, F_UNLCK);
      close(fd);
      if (leaseTaken)
        GTEST_SKIP() << "this kernel does not tell read-only opens to a lease";
    }
    const Held held(path);
    EXPECT_EQ(held.handle(), -1);
  }
  const Held afterwards(path);
  EXPECT_GT(afterwards.handle(), 0) << "once the other process has closed it";
}

INSTANTIATE_TEST_SUITE_P(Opens, HoldWhileOpenElsewhere,
                         testing::Values(OpenRow{"for_writing", O_WRONLY},
                                         OpenRow{"for_reading", O_RDONLY}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// Loading never waits on another process.

// How long the kernel lets a lease holder take before it breaks the lease itself.
int leaseBreakSeconds() {
  int seconds = 45;  // the kernel's default
  std::ifstream("/proc/sys/fs/lease-break-time") >> seconds;
  return seconds;
}

volatile std::sig_atomic_t deadlinePassed = 0;

// Another process holds a lease on the file and, as a file server may, does not give it up when
// told to: an open that waited for the lease would keep the window frozen until the kernel broke
// it. A FIFO needs no such test: the probe refuses it before anything is opened.
TEST(HoldFile, NeverWaitsForAnotherProcessToGiveUpItsLease) {
  constexpr unsigned kDeadlineSeconds = 10;
  if (leaseBreakSeconds() <= static_cast<int>(kDeadlineSeconds))
    GTEST_SKIP() << "leases are broken within " << leaseBreakSeconds() << " s here";
  const TempDir dir;
  const std::string path = writeFile(dir / "file", "x");
  const OtherProcess other([&] {
    signal(SIGIO, SIG_IGN);  // the notice of the break changes nothing
    const int fd = open(path.c_str(), O_RDONLY);
    return fcntl(fd, F_SETLEASE, F_RDLCK) == 0 ? 'y' : 'n';
  });
  if (other.result() != 'y')
    GTEST_SKIP() << "no lease can be taken on " << dir.path();

  // Should the open wait, the alarm ends the wait (no SA_RESTART) rather than the test hanging.
  deadlinePassed = 0;
  struct sigaction onAlarm {};
  onAlarm.sa_handler = [](int) { deadlinePassed = 1; };
  sigemptyset(&onAlarm.sa_mask);
  struct sigaction previous {};
  sigaction(SIGALRM, &onAlarm, &previous);
  alarm(kDeadlineSeconds);
  const FileHandle handle = holdFile(path);
  alarm(0);
  sigaction(SIGALRM, &previous, nullptr);
  releaseFile(handle);
  EXPECT_FALSE(deadlinePassed) << "holdFile waited for the lease to be given up";
  EXPECT_EQ(handle, -1) << "another process has the file open";
}

// Root may write any file, so for root a file is writable by any one of its write bits: only a
// file with none is read-only.
TEST(HoldFile, ForRootAnyOneWriteBitIsEnough) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only root may write a file through the group's or others' bit alone";
  const TempDir dir;
  for (const mode_t mode : {0200u, 0020u, 0002u}) {
    const std::string path = writeFile(dir / ("mode" + std::to_string(mode)), "x", mode);
    const Held held(path);
    EXPECT_GT(held.handle(), 0) << "mode " << std::oct << mode;
  }
}

// The unprivileged user and group that every Debian system has.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Runs `check` in a child process once `become` has changed who the child is, and gives the
// child's exit code: 100 when `become` failed.
int inChild(const std::function<bool()>& become, const std::function<int()>& check) {
  const pid_t pid = fork();
  if (pid == 0)
    _exit(become() ? check() : 100);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

bool becomeNobody() {
  const gid_t groups[] = {kNogroup};
  return setgroups(1, groups) == 0 && setresgid(kNogroup, kNogroup, kNogroup) == 0 &&
         setresuid(kNobody, kNobody, kNobody) == 0;
}

// Takes the capability out of the effective and the permitted set, so it cannot come back.
bool dropCapability(unsigned capability) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0)
    return false;
  const std::uint32_t bit = 1u << (capability % 32);
  data[capability / 32].effective &= ~bit;
  data[capability / 32].permitted &= ~bit;
  return syscall(SYS_capset, &header, data) == 0;
}

bool hasCapability(unsigned capability) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  return syscall(SYS_capget, &header, data) == 0 &&
         (data[capability / 32].effective >> (capability % 32) & 1u) != 0;
}

constexpr char kNeedsRoot[] =
    "needs root: only root can make another user's files here and change who a child process "
    "is; run the tests as root to check this";

TEST(HoldFile, FileTheUserMayNotWriteIsRefused) {
  const TempDir dir;
  if (geteuid() != 0) {
    // A write bit for others only: the owner may not write it.
    const Held held(writeFile(dir / "others_only", "x", 0402));
    EXPECT_EQ(held.handle(), -1);
    return;
  }
  // Root may write anything, so the check runs as another user on root's file.
  chmod(dir.path().c_str(), 0755);
  const std::string rootOnly = writeFile(dir / "root_only", "x", 0644);
  EXPECT_EQ(inChild(becomeNobody, [&] { return holdFile(rootOnly) == -1 ? 0 : 1; }), 0)
      << "1: root's file held by another user";
}

// Only a file's owner, or a process with CAP_FOWNER, may set its last-write time to a chosen
// value. A file that can be held but not dated is refused at the hold, so that it never loads as
// usual only for every write to fail.
struct OwnerRow {
  const char* name;
  bool (*become)();
  uid_t owner;
  gid_t group;
  mode_t mode;
  bool held;
};

class HoldAsAnotherUser : public testing::TestWithParam<OwnerRow> {};

TEST_P(HoldAsAnotherUser, HoldsOnlyAFileWhoseTimesItMaySet) {
  const OwnerRow& row = GetParam();
  if (geteuid() != 0)
    GTEST_SKIP() << kNeedsRoot;
  if (!hasCapability(CAP_FOWNER) || !hasCapability(CAP_CHOWN))
    GTEST_SKIP() << "root without CAP_FOWNER or CAP_CHOWN cannot make the files of this test";
  const ZoneGuard zone("Europe/Berlin");
  const TempDir dir;
  chmod(dir.path().c_str(), 0755);
  const std::string path = writeFile(dir / "file", "x", row.mode);
  ASSERT_EQ(chown(path.c_str(), row.owner, row.group), 0) << std::strerror(errno);
  ASSERT_EQ(chmod(path.c_str(), row.mode), 0);
  setTimes(path, 0, UTIME_OMIT, 1'650'000'000, 0);
  // A hold in this process first, so that the child starts with whatever this process knows.
  ASSERT_GT(Held(writeFile(dir / "before", "x")).handle(), 0);

  const int result = inChild(row.become, [&] {
    const FileHandle handle = holdFile(path);
    if (!row.held)
      return handle == -1 ? 0 : 1;
    if (handle <= 0)
      return 2;
    const std::int32_t written = writeLastWrite(handle, kWinterStamp);
    releaseFile(handle);
    return written == 0 ? 0 : 3;
  });
  EXPECT_EQ(result, 0) << "1: held, 2: refused, 3: held but not dated, 100: child not set up";
  EXPECT_EQ(statOf(path).st_mtim.tv_sec, row.held ? kWinterInstant : 1'650'000'000);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, HoldAsAnotherUser,
    testing::Values(
        OwnerRow{"writable_by_all_not_the_users_own", becomeNobody, 0, 0, 0666, false},
        OwnerRow{"writable_by_the_users_group_not_its_own", becomeNobody, 0, kNogroup, 0664, false},
        OwnerRow{"the_users_own", becomeNobody, kNobody, kNogroup, 0644, true},
        OwnerRow{"another_users_as_root_without_cap_fowner",
                 [] { return dropCapability(CAP_FOWNER); }, kNobody, kNogroup, 0666, false},
        OwnerRow{"roots_own_as_root_without_cap_fowner", [] { return dropCapability(CAP_FOWNER); },
                 0, 0, 0644, true},
        OwnerRow{"another_users_as_root_with_cap_fowner", [] { return true; }, kNobody, kNogroup,
                 0644, true}),
    [](const auto& row) { return std::string(row.param.name); });

// Without CAP_LEASE no lease can be taken on another user's file, so the probe for other
// processes is skipped: the lock alone then keeps out a second hold.
TEST(HoldFile, TheLockHoldsWithoutTheLeaseProbe) {
  if (geteuid() != 0)
    GTEST_SKIP() << kNeedsRoot;
  const TempDir dir;
  const std::string path = writeFile(dir / "file", "x", 0644);
  ASSERT_EQ(chown(path.c_str(), kNobody, kNogroup), 0) << std::strerror(errno);
  const int result = inChild([] { return dropCapability(CAP_LEASE); },
                             [&] {
                               const FileHandle handle = holdFile(path);
                               if (handle <= 0)
                                 return 1;
                               if (fcntl(handle, F_SETLEASE, F_WRLCK) == 0)
                                 return 2;
                               const int second = holdFile(path) == -1 ? 0 : 3;
                               releaseFile(handle);
                               return second;
                             });
  EXPECT_EQ(result, 0) << "1: refused, 2: a lease could be taken after all, 3: held twice";
}

// Standard input closed: descriptor 0 is the lowest free one, and a handle of 0 would read as
// "no file held".
TEST(HoldFile, WithStandardInputClosedTheHandleIsNotZeroAndZeroStaysFree) {
  const TempDir dir;
  const std::string path = writeFile(dir / "file", "x");
  const int saved = fcntl(0, F_DUPFD_CLOEXEC, 10);
  close(0);
  const FileHandle handle = holdFile(path);
  const bool zeroFreeWhileHeld = fcntl(0, F_GETFD) == -1;
  const DosStamp read = readLastWrite(handle);
  releaseFile(handle);
  const bool zeroFreeAfter = fcntl(0, F_GETFD) == -1;
  if (saved >= 0) {
    dup2(saved, 0);
    close(saved);
  }
  EXPECT_GT(handle, 0);
  EXPECT_NE(read, -1);
  EXPECT_TRUE(zeroFreeWhileHeld) << "nothing of the hold is left on descriptor 0";
  EXPECT_TRUE(zeroFreeAfter);
}

// The lease that tests whether the file is open elsewhere is broken by any other open in the
// meantime, and the kernel then sends SIGIO, whose default would end the program.
TEST(HoldFile, ASignalOfABrokenLeaseDoesNotEndTheProcess) {
  const TempDir dir;
  const std::string path = writeFile(dir / "file", "x");
  const pid_t pid = fork();
  if (pid == 0) {
    const FileHandle handle = holdFile(path);
    raise(SIGIO);
    releaseFile(handle);
    _exit(handle > 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// procfs takes no leases: the probe is skipped there, and the lock alone keeps out a second hold.
TEST(HoldFile, OnAFileSystemWithoutLeasesTheFileIsHeldAndLocked) {
  const char* path = "/proc/self/comm";
  const int fd = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const bool leaseTaken = fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
  if (leaseTaken)
    fcntl(fd, F_SETLEASE, F_UNLCK);
  close(fd);
  if (leaseTaken)
    GTEST_SKIP() << "this system takes leases on " << path;
  const Held held(path);
  EXPECT_GT(held.handle(), 0);
  EXPECT_EQ(holdFile(path), -1);
}

// ---------------------------------------------------------------------------------------------
// Handles that are not held.

TEST(NoHandle, MinusOneZeroAndReleasedHandlesDoNothing) {
  releaseFile(-1);
  releaseFile(0);
  EXPECT_EQ(readLastWrite(-1), -1);
  EXPECT_EQ(readLastWrite(0), -1);
  EXPECT_NE(writeLastWrite(-1, kWinterStamp), 0);
  EXPECT_NE(writeLastWrite(0, kWinterStamp), 0);

  const TempDir dir;
  const std::string path = writeFile(dir / "file", "x");
  const FileHandle handle = holdFile(path);
  ASSERT_GT(handle, 0);
  releaseFile(handle);
  EXPECT_EQ(readLastWrite(handle), -1);
  EXPECT_NE(writeLastWrite(handle, kWinterStamp), 0);
}

TEST(NoHandle, ADescriptorThatIsNotHeldIsNeverClosedOrWritten) {
  const TempDir dir;
  const std::string path = writeFile(dir / "file", "x");
  setTimes(path, 1'000'000'000, 0, 1'000'000'000, 0);
  const int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GT(fd, 0);
  EXPECT_NE(writeLastWrite(fd, kWinterStamp), 0);
  EXPECT_EQ(readLastWrite(fd), -1);
  releaseFile(fd);
  EXPECT_NE(fcntl(fd, F_GETFD), -1) << "still open";
  EXPECT_EQ(statOf(path).st_mtim.tv_sec, 1'000'000'000);
  close(fd);
}

// ---------------------------------------------------------------------------------------------
// Reading and writing the last-write time.

class StampFileTest : public testing::Test {
 protected:
  StampFileTest() : zone_("Europe/Berlin") {}
  const ZoneGuard zone_;
  const TempDir dir_;
};

TEST_F(StampFileTest, WriteChangesTheLastWriteTimeAndNothingElse) {
  const std::string contents("\x00\x01binary\r\n\xff text", 16);
  const std::string path = writeFile(dir_ / "file", contents, 0640);
  setTimes(path, 1'600'000'000, 123'456'789, 1'650'000'000, 987'654'321);
  struct statx before {};
  ASSERT_EQ(statx(AT_FDCWD, path.c_str(), 0, STATX_ALL, &before), 0);

  const Held held(path);
  ASSERT_GT(held.handle(), 0);
  EXPECT_EQ(writeLastWrite(held.handle(), kWinterStamp), 0);

  struct statx after {};
  ASSERT_EQ(statx(AT_FDCWD, path.c_str(), 0, STATX_ALL, &after), 0);
  EXPECT_EQ(after.stx_mtime.tv_sec, kWinterInstant);
  EXPECT_EQ(after.stx_mtime.tv_nsec, 0u);
  EXPECT_EQ(after.stx_atime.tv_sec, before.stx_atime.tv_sec);
  EXPECT_EQ(after.stx_atime.tv_nsec, before.stx_atime.tv_nsec) << "access time to the nanosecond";
  if ((before.stx_mask & STATX_BTIME) != 0) {
    EXPECT_EQ(after.stx_btime.tv_sec, before.stx_btime.tv_sec);
    EXPECT_EQ(after.stx_btime.tv_nsec, before.stx_btime.tv_nsec);
  }
  EXPECT_EQ(after.stx_size, before.stx_size);
  EXPECT_EQ(after.stx_mode, before.stx_mode);
  EXPECT_EQ(after.stx_ino, before.stx_ino);
  EXPECT_EQ(readFile(path), contents);
  EXPECT_EQ(readLastWrite(held.handle()), kWinterStamp);
}

TEST_F(StampFileTest, ReadGivesLocalTimeOfEitherHalfOfTheYear) {
  const std::string path = writeFile(dir_ / "file", "x");
  const Held held(path);
  ASSERT_GT(held.handle(), 0);
  setTimes(path, 0, UTIME_OMIT, kWinterInstant, 999'999'999);
  EXPECT_EQ(readLastWrite(held.handle()), kWinterStamp) << "14:30:58 CET";
  // 2024-07-01 10:00:00 UTC is 12:00 CEST.
  setTimes(path, 0, UTIME_OMIT, 1'719'828'000, 0);
  EXPECT_EQ(unpackDosStamp(readLastWrite(held.handle())),
            stampFromDate(2024, 7, 1) + stampFromClock(12, 0, 0, 0));
}

TEST_F(StampFileTest, AnOddSecondIsReadAsTheEvenOneBefore) {
  const std::string path = writeFile(dir_ / "file", "x");
  const Held held(path);
  setTimes(path, 0, UTIME_OMIT, kWinterInstant + 1, 900'000'000);  // 14:30:59.9
  EXPECT_EQ(readLastWrite(held.handle()), kWinterStamp);
}

TEST_F(StampFileTest, InvalidPackedValuesFailAndChangeNothing) {
  const std::string path = writeFile(dir_ / "file", "x");
  setTimes(path, 1'600'000'000, 1, 1'650'000'000, 2);
  const Held held(path);
  ASSERT_GT(held.handle(), 0);
  for (const DosStamp bad :
       {0, -1, packDosStamp(stampFromDate(2100, 1, 1)), static_cast<DosStamp>(0x599173DD | 30),
        static_cast<DosStamp>(0x59910000 | 24 << 11)}) {
    EXPECT_EQ(writeLastWrite(held.handle(), bad), EINVAL) << std::hex << bad;
  }
  const struct stat after = statOf(path);
  EXPECT_EQ(after.st_mtim.tv_sec, 1'650'000'000);
  EXPECT_EQ(after.st_mtim.tv_nsec, 2);
  EXPECT_EQ(after.st_atim.tv_nsec, 1);
}

// An editor that saves by writing a new file and renaming it over the old one leaves the hold on
// a file without a name; setting that file's date would be a success nobody can see.
TEST_F(StampFileTest, WriteFailsOnceThePathNoLongerNamesTheHeldFile) {
  const std::string path = writeFile(dir_ / "file", "old");
  setTimes(path, 0, UTIME_OMIT, 1'650'000'000, 0);
  const Held held(path);
  ASSERT_GT(held.handle(), 0);

  const std::string replacement = writeFile(dir_ / "file.new", "new");
  setTimes(replacement, 0, UTIME_OMIT, 1'660'000'000, 0);
  ASSERT_EQ(rename(replacement.c_str(), path.c_str()), 0);
  EXPECT_EQ(writeLastWrite(held.handle(), kWinterStamp), ESTALE);
  EXPECT_EQ(statOf(held.handle()).st_mtim.tv_sec, 1'650'000'000) << "the held file unchanged";
  EXPECT_EQ(statOf(path).st_mtim.tv_sec, 1'660'000'000) << "the new file unchanged";

  ASSERT_EQ(unlink(path.c_str()), 0);
  EXPECT_EQ(writeLastWrite(held.handle(), kWinterStamp), ENOENT);
  EXPECT_EQ(statOf(held.handle()).st_mtim.tv_sec, 1'650'000'000);
}

TEST_F(StampFileTest, WriteFailsOnceTheHeldFileIsDeleted) {
  const std::string path = writeFile(dir_ / "file", "x");
  setTimes(path, 0, UTIME_OMIT, 1'650'000'000, 0);
  const Held held(path);
  ASSERT_GT(held.handle(), 0);
  ASSERT_EQ(unlink(path.c_str()), 0);
  EXPECT_NE(writeLastWrite(held.handle(), kWinterStamp), 0);
  EXPECT_EQ(statOf(held.handle()).st_mtim.tv_sec, 1'650'000'000);
  EXPECT_FALSE(fs::exists(path)) << "nothing created in its place";
}

struct OutOfRangeRow {
  const char* name;
  std::int64_t instant;
};

class UnreadableDate : public StampFileTest, public testing::WithParamInterface<OutOfRangeRow> {};

// The date cannot be shown, but the file stays held and a new date can be written.
TEST_P(UnreadableDate, ReadsMinusOneButStaysHeldAndWritable) {
  const std::string path = writeFile(dir_ / "file", "x");
  setTimes(path, 0, UTIME_OMIT, GetParam().instant, 0);
  const Held held(path);
  ASSERT_GT(held.handle(), 0);
  EXPECT_EQ(readLastWrite(held.handle()), -1);
  EXPECT_EQ(holdFile(path), -1) << "still held";
  EXPECT_EQ(writeLastWrite(held.handle(), kWinterStamp), 0);
  EXPECT_EQ(readLastWrite(held.handle()), kWinterStamp);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, UnreadableDate,
    testing::Values(OutOfRangeRow{"last_second_of_1979", 315'529'199},  // 23:59:59 CET
                    OutOfRangeRow{"epoch", 0}, OutOfRangeRow{"before_the_epoch", -1'000'000'000},
                    OutOfRangeRow{"first_second_of_2108", 4'354'815'600}),  // 00:00 CET
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(StampFileTest, TheFormatsEdgesAreRead) {
  const std::string path = writeFile(dir_ / "file", "x");
  const Held held(path);
  setTimes(path, 0, UTIME_OMIT, 315'529'200, 0);  // 1980-01-01 00:00 CET
  EXPECT_EQ(unpackDosStamp(readLastWrite(held.handle())), stampFromDate(1980, 1, 1));
  setTimes(path, 0, UTIME_OMIT, 4'354'815'599, 0);  // 2107-12-31 23:59:59 CET
  const DosStamp last = readLastWrite(held.handle());
  EXPECT_EQ(unpackDosStamp(last), stampFromDate(2107, 12, 31) + stampFromClock(23, 59, 58, 0));
  EXPECT_EQ(writeLastWrite(held.handle(), packDosStamp(unpackDosStamp(last))), EINVAL)
      << "2100 onwards is shown but cannot be written back";
}

struct RepeatedRow {
  const char* name;
  const char* zone;
  std::int64_t instant;  // inside the hour that the clocks repeat
};

class WriteBackUnchanged : public testing::TestWithParam<RepeatedRow> {};

// Reading the date and writing it back unchanged keeps the instant (to the 2-second grid), also
// when the local time happens twice.
TEST_P(WriteBackUnchanged, RestoresTheInstantInTheRepeatedHour) {
  const RepeatedRow& row = GetParam();
  const ZoneGuard zone(row.zone);
  const TempDir dir;
  const std::string path = writeFile(dir / "file", "x");
  const Held held(path);
  ASSERT_GT(held.handle(), 0);
  for (const std::int64_t at : {row.instant, row.instant + 3'600}) {
    setTimes(path, 0, UTIME_OMIT, at + 1, 500'000'000);
    EXPECT_EQ(writeLastWrite(held.handle(), readLastWrite(held.handle())), 0);
    EXPECT_EQ(statOf(path).st_mtim.tv_sec, at) << row.zone << ' ' << at;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, WriteBackUnchanged,
    testing::Values(RepeatedRow{"berlin", "Europe/Berlin", 1'729'989'000},        // 02:30 CEST
                    RepeatedRow{"new_york", "America/New_York", 1'730'611'800}),  // 01:30 EDT
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(StampFileTest, ATimeInTheRepeatedHourTakesTheEarlierInstantForAnotherFile) {
  const std::string path = writeFile(dir_ / "file", "x");
  setTimes(path, 0, UTIME_OMIT, 1'700'000'000, 0);
  const Held held(path);
  const DosStamp repeated = packDosStamp(stampFromDate(2024, 10, 27) + stampFromClock(2, 30, 0, 0));
  EXPECT_EQ(writeLastWrite(held.handle(), repeated), 0);
  EXPECT_EQ(statOf(path).st_mtim.tv_sec, 1'729'989'000) << "02:30 CEST, not CET";
}

TEST_F(StampFileTest, ASkippedTimeIsWrittenWithTheOffsetBeforeTheSkip) {
  const std::string path = writeFile(dir_ / "file", "x");
  const Held held(path);
  const Stamp day = stampFromDate(2024, 3, 31);
  EXPECT_EQ(writeLastWrite(held.handle(), packDosStamp(day + stampFromClock(2, 30, 0, 0))), 0);
  EXPECT_EQ(statOf(path).st_mtim.tv_sec, 1'711'848'600) << "01:30 UTC";
  EXPECT_EQ(readLastWrite(held.handle()), packDosStamp(day + stampFromClock(3, 30, 0, 0)));
}

// In a zone that counts leap seconds, the seconds around the one inserted at the end of 2016. A
// file in the leap second (23:59:60) reads as the second before it, and a write of what was read
// never moves a file into the leap second, from the seconds around it either: a file there would
// fail its next load with the date error.
struct LeapRow {
  const char* name;
  const char* zone;
  Stamp secondBefore;  // the local time of the second before the leap second
};

class LeapSecond : public testing::TestWithParam<LeapRow> {};

TEST_P(LeapSecond, ReadsAsTheSecondBeforeAndAWriteBackLandsWhereItWasRead) {
  const LeapRow& row = GetParam();
  if (!zoneInstalled(row.zone))
    GTEST_SKIP() << "the zones that count leap seconds are not installed (tzdata's right/ "
                    "zones, /usr/share/zoneinfo/right)";
  const ZoneGuard zone(row.zone);
  const TempDir dir;
  const std::string path = writeFile(dir / "file", "x");
  const Held held(path);
  ASSERT_GT(held.handle(), 0);
  constexpr std::int64_t kLeapSecond = 1'483'228'826;  // counted with the leap seconds before it
  const Stamp twoSeconds = stampFromClock(0, 0, 2, 0);

  setTimes(path, 0, UTIME_OMIT, kLeapSecond, 0);
  EXPECT_EQ(readLastWrite(held.handle()), packDosStamp(row.secondBefore))
      << "the leap second reads as :59, which drops to :58";

  for (std::int64_t at = kLeapSecond - 4; at <= kLeapSecond + 4; ++at) {
    setTimes(path, 0, UTIME_OMIT, at, 0);
    const DosStamp read = readLastWrite(held.handle());
    ASSERT_NE(read, -1) << at;
    ASSERT_EQ(writeLastWrite(held.handle(), read), 0) << at;
    const std::int64_t landed = statOf(path).st_mtim.tv_sec;
    EXPECT_NE(landed, kLeapSecond) << "from " << at;
    EXPECT_EQ(readLastWrite(held.handle()), read) << "from " << at << ", landed at " << landed;
    EXPECT_TRUE(landed <= at && landed > at - 3) << "from " << at << ", landed at " << landed;
  }

  // The first second after the leap second, the midnight of the new year in UTC, stays put.
  setTimes(path, 0, UTIME_OMIT, kLeapSecond + 1, 0);
  const DosStamp after = readLastWrite(held.handle());
  EXPECT_EQ(after, packDosStamp(row.secondBefore + twoSeconds));
  ASSERT_EQ(writeLastWrite(held.handle(), after), 0);
  EXPECT_EQ(statOf(path).st_mtim.tv_sec, kLeapSecond + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LeapSecond,
    testing::Values(LeapRow{"utc", "right/UTC",
                            stampFromDate(2016, 12, 31) + stampFromClock(23, 59, 59, 0)},
                    LeapRow{"berlin", "right/Europe/Berlin",
                            stampFromDate(2017, 1, 1) + stampFromClock(0, 59, 59, 0)}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quillon
