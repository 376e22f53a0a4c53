// The held file: the one file whose last-write time is being edited, held open for writing and
// locked against a second hold, and its last-write time as a DosStamp in local time.
//
// A handle is a file descriptor greater than 0; -1 means that no file could be held. The file
// operations never raise and never read or write a file's contents. Only handles that holdFile
// gave and releaseFile has not yet released are used; any other value (0, -1, a stale handle)
// is refused and no descriptor of the process is touched through it.
//
// The hold is advisory: an exclusive open-file-description lock that keeps out a second hold, by
// this process or another, and programs that take the same kind of lock, but nothing else.
//
// Single-threaded: the operations keep a small table of held files and lock nothing. The first
// hold gives SIGIO a handler that does nothing, unless the program has given it one: the signal
// of a lease broken while holdFile tests whether the file is open elsewhere.
#pragma once

#include <cstdint>
#include <string>

#include "stamp/dosstamp.h"

namespace quillon {

using FileHandle = std::int32_t;

// The handle of the shown file; 0 at start, 0 or less while no file is held.
extern FileHandle openedFile;

// Opens an existing regular file for writing, without creating, truncating or blocking, and
// locks it. The path is raw bytes, passed to the system unchanged. Gives -1 for a missing file, a
// folder, a FIFO, a socket, a device, a file without any write permission bit (also for root), a
// file the user may not write, a file whose times the user may not set (another user's file,
// unless the process has CAP_FOWNER), a file already held, and (where the system can tell) a file
// that another process has open.
FileHandle holdFile(const std::string& path) noexcept;

// Unlocks and closes a held file. Harmless for -1, 0 and any handle that is not held.
void releaseFile(FileHandle handle) noexcept;

// The last-write time in local time, an odd second dropped to the even one before it (a leap
// second counts as the second before it, so 23:59:60 reads as 23:59:58). -1 when the handle is
// not held or the local time lies outside 1980-2107; the file stays held.
DosStamp readLastWrite(FileHandle handle) noexcept;

// Sets the last-write time (whole seconds) from a local time and leaves the access time alone.
// The time is read back from the held file; where the file system kept another, the write is
// made once more giving the access time as it was read, and where it still did not land, the
// write has failed.
// Gives 0, or an errno value: EINVAL for a packed value that is no valid date and time (0 and -1
// among them), EBADF for a handle that is not held, ENOENT or ESTALE when the path no longer names
// the held file (deleted, or replaced by another file), EIO when the file system answered but did
// not keep the time, or what the system reported. A failed write changes nothing, unless the
// file system kept another time than the one it was given.
std::int32_t writeLastWrite(FileHandle handle, DosStamp packed) noexcept;

}  // namespace quillon
