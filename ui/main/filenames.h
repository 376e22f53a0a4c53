// Where the main window's file names come from: the command line and the dropped text/uri-list.
//
// A name is raw bytes, handed to the system exactly as it came and never re-encoded; the window
// shows it with each byte that starts no well-formed UTF-8 sequence as U+FFFD. A dropped item is
// percent-decoded here, not by QUrl, whose local file names lose bytes that are not UTF-8:
//   "file:///tmp/caf%E9%20x"           -> path "/tmp/caf\xE9 x"
//   "file://localhost/tmp/a%2Fb"       -> path "/tmp/a/b"
//   "http://example.org/a", "file://host/a", "file:///a%zz"
//                                      -> no path; the window shows the item as it arrived
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// What a load is given: the text the window shows for it, and the bytes that name the file, or
// nothing when what arrived names no local file.
struct FileName {
  std::string shown;
  std::optional<std::string> path;
  friend bool operator==(const FileName&, const FileName&) = default;
};

// The longest path the system takes, in bytes without the terminating NUL (PATH_MAX 4096 with it).
inline constexpr std::size_t kMaxPathBytes = 4095;

// True for a path that may be handed to the system whole: not empty, no NUL, not longer than
// kMaxPathBytes. A longer path is refused, never cut: a cut path can name another, existing file.
bool isWholePath(std::string_view path) noexcept;

// What the command line asks for. The arguments are the program's own: Qt never sees them, so a
// file may be named "-reverse" or "-platform". Empty arguments are passed over. The first
// argument is the file, whatever it looks like, except:
//   quillon --help            -> Help
//   quillon --version         -> Version
//   quillon -- --help         -> Run, the file "--help"
//   quillon --help x          -> Run, the file "--help" (an option counts only alone)
struct CommandLine {
  enum class Request { Run, Help, Version };
  Request request = Request::Run;
  // For Run: the arguments that name the file, raw bytes (those after "--" when it came first).
  std::vector<std::string> arguments;
};
CommandLine readCommandLine(int argc, const char* const* argv);

// The arguments that name the main window's file, from readCommandLine. Set once at start-up.
void setProgramArguments(std::vector<std::string> arguments);

// The first argument that is not empty, or the empty text when there is none.
std::string firstProgramArgument();

// %XX escapes to their bytes (hex digits in either case); nothing for a "%" not followed by two
// hex digits.
std::optional<std::string> percentDecode(std::string_view text);

// The local path of a file URI: "file:" with an empty or "localhost" host (either case) or no
// authority at all, an absolute path, no query or fragment, valid escapes and no "%00". Nothing
// otherwise.
std::optional<std::string> localPathOfUri(std::string_view uri);

// The first item of a text/uri-list (lines end in CRLF, or LF alone; lines starting with '#' are
// comments; empty lines are passed over). The other items are ignored. An empty list gives an
// empty name without a path.
FileName firstDroppedFile(std::string_view uriList);

}  // namespace quillon
