// A FUSE file system that holds one file, "file", and drops every change of its times: it answers
// a change with 0 and keeps the times it started with (access 2020-09-13 12:26:40 UTC, last write
// 2024-12-17 13:30:59 UTC). Its contents can be read; nothing can be changed.
//   quillon_droptimes MOUNTPOINT [FUSE OPTIONS]     (as fuse_main takes them; it goes into the
//                                                     background once mounted unless given -f)
#define FUSE_USE_VERSION 31
#include <fuse.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr const char* kName = "/file";
std::string contents = "contents of file\n";
constexpr struct timespec kAccess = {1'600'000'000, 0};
constexpr struct timespec kLastWrite = {1'734'442'259, 0};
uid_t owner;
gid_t group;

int getAttributes(const char* path, struct stat* status, fuse_file_info*) {
  *status = {};
  status->st_uid = owner;
  status->st_gid = group;
  status->st_atim = kAccess;
  status->st_mtim = kLastWrite;
  status->st_ctim = kLastWrite;
  if (std::strcmp(path, "/") == 0) {
    status->st_mode = S_IFDIR | 0755;
    status->st_nlink = 2;
    return 0;
  }
  if (std::strcmp(path, kName) == 0) {
    status->st_mode = S_IFREG | 0644;
    status->st_nlink = 1;
    status->st_size = static_cast<off_t>(contents.size());
    return 0;
  }
  return -ENOENT;
}

int readFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
               fuse_readdir_flags) {
  if (std::strcmp(path, "/") != 0)
    return -ENOENT;
  fill(buffer, ".", nullptr, 0, FUSE_FILL_DIR_PLUS);
  fill(buffer, "..", nullptr, 0, FUSE_FILL_DIR_PLUS);
  fill(buffer, kName + 1, nullptr, 0, FUSE_FILL_DIR_PLUS);
  return 0;
}

int openFile(const char* path, fuse_file_info*) {
  return std::strcmp(path, kName) == 0 ? 0 : -ENOENT;
}

int readFile(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
  if (std::strcmp(path, kName) != 0)
    return -ENOENT;
  const auto start = std::min(static_cast<size_t>(offset), contents.size());
  const size_t count = std::min(size, contents.size() - start);
  std::memcpy(buffer, contents.data() + start, count);
  return static_cast<int>(count);
}

// The fault this file system is for: a change of times is answered as done, and dropped.
int setTimes(const char* path, const struct timespec*, fuse_file_info*) {
  return std::strcmp(path, kName) == 0 ? 0 : -ENOENT;
}

}  // namespace

int main(int argc, char** argv) {
  owner = getuid();
  group = getgid();
  fuse_operations operations{};
  operations.getattr = getAttributes;
  operations.readdir = readFolder;
  operations.open = openFile;
  operations.read = readFile;
  operations.utimens = setTimes;
  return fuse_main(argc, argv, &operations, nullptr);
}
