/*
 * Turns a command line or a dropped URI list into the raw bytes that name a file, without touching
 * the file system. Arguments sorted by readCommandLine are kept through setProgramArguments in one
 * process-wide list, which firstProgramArgument reads; read before it is set, that list gives the
 * empty text. For a drop, firstDroppedFile picks one line, localPathOfUri checks its form and
 * percentDecode restores its bytes.
 */
#include "ui/main/filenames.h"

#include <utility>

#include "stamp/characters.h"

namespace quillon {
namespace {

// A function-local static is built at the first call, so the list exists whichever caller comes
// first.
std::vector<std::string>& programArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

int hexValue(char c) noexcept {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool isWholePath(std::string_view path) noexcept {
  return !path.empty() && path.size() <= kMaxPathBytes && path.find('\0') == std::string_view::npos;
}

void setProgramArguments(std::vector<std::string> arguments) {
  programArguments() = std::move(arguments);
}

CommandLine readCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // An empty argument names nothing, as an empty pair of quotes before a token names nothing.
  for (int index = 1; index < argc && argv[index] != nullptr; ++index) {
    if (argv[index][0] != '\0') {
      line.arguments.emplace_back(argv[index]);
    }
  }
  if (line.arguments.size() == 1 && line.arguments.front() == "--help") {
    line.request = CommandLine::Request::Help;
    line.arguments.clear();
  } else if (line.arguments.size() == 1 && line.arguments.front() == "--version") {
    line.request = CommandLine::Request::Version;
    line.arguments.clear();
  } else if (!line.arguments.empty() && line.arguments.front() == "--") {
    // Only the first "--" goes: "-- -- a" leaves "--" and "a", so the file is "--".
    line.arguments.erase(line.arguments.begin());
  }
  return line;
}

std::string firstProgramArgument() {
  for (const std::string& argument : programArguments()) {
    if (!argument.empty()) {
      return argument;
    }
  }
  return std::string();
}

std::optional<std::string> percentDecode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '%') {
      bytes.push_back(text[at]);
      continue;
    }
    // The '%' and two digits need three characters; at is below the size here, so the subtraction
    // cannot wrap.
    if (text.size() - at < 3) {
      return std::nullopt;
    }
    const int high = hexValue(text[at + 1]);
    const int low = hexValue(text[at + 2]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(high * 16 + low)));
    // The loop's own step passes the third character. Decoded bytes are not scanned again: "%2541"
    // gives "%41", not "A".
    at += 2;
  }
  return bytes;
}

std::optional<std::string> localPathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file:";
  if (uri.size() < kScheme.size() ||
      !equalsIgnoringAsciiCase(uri.substr(0, kScheme.size()), kScheme)) {
    return std::nullopt;
  }
  std::string_view rest = uri.substr(kScheme.size());
  // A '?' or '#' would begin a query or a fragment; a file name holding one arrives escaped.
  if (rest.find_first_of("?#") != std::string_view::npos) {
    return std::nullopt;
  }
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
      return std::nullopt;
    }
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !equalsIgnoringAsciiCase(host, "localhost")) {
      return std::nullopt;
    }
    // The slash stays, as the root of the path: "//localhost/tmp/a" leaves "/tmp/a".
    rest.remove_prefix(slash);
  }
  if (rest.empty() || rest.front() != '/') {
    return std::nullopt;
  }
  // Decoded only after the delimiters were checked, so "%23" can become a '#' in the name without
  // counting as a fragment.
  std::optional<std::string> path = percentDecode(rest);
  // "%00" would end the name early where the system reads it.
  if (path && path->find('\0') != std::string::npos) {
    return std::nullopt;
  }
  return path;
}

FileName firstDroppedFile(std::string_view uriList) {
  while (!uriList.empty()) {
    const std::size_t end = uriList.find('\n');
    std::string_view line = uriList.substr(0, end);
    // Without a line feed the rest becomes empty, which ends the loop after this last line.
    uriList = end == std::string_view::npos ? std::string_view() : uriList.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty() || line.front() == '#') {
      continue;
    }
    std::optional<std::string> path = localPathOfUri(line);
    if (!path) {
      // The first item decides even when it names no local file; later lines are not tried.
      return FileName{std::string(line), std::nullopt};
    }
    // Copied before the return moves path away.
    std::string shown = *path;
    return FileName{std::move(shown), std::move(path)};
  }
  return FileName{};
}

}  // namespace quillon
