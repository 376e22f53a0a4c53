// Times a program's start to its first frame on Wayland, from outside: libwayland's own trace of
// the program's requests (WAYLAND_DEBUG, on a pipe read here as it comes, no polling) shows the
// first commit of a surface with a buffer attached, the frame handed to the compositor. Prints
// "milliseconds kilobytes milliseconds" (time from the fork to that commit, the program's peak
// resident memory up to it and its processor time; the program is killed then).
//   wlfirstframe COMMAND [ARGS...]
// The trace costs the program the same few lines a request on either side of a comparison.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "bench/stopwatch.h"

namespace {

using quillon::bench::die;
using quillon::bench::nowMs;

// The traced request on the line ("[1234.567]  -> wl_surface@9.commit()"), or empty.
std::string_view request(std::string_view line) {
  const std::size_t arrow = line.find(" -> ");
  return arrow == std::string_view::npos ? std::string_view() : line.substr(arrow + 4);
}

// Follows the trace: surfaces that have a buffer attached, and whether one was committed.
class Trace {
 public:
  // True once the line commits a surface that has a buffer.
  bool frameCommitted(std::string_view line) {
    const std::string_view call = request(line);
    if (call.substr(0, 11) != "wl_surface@") {
      return false;
    }
    const std::size_t dot = call.find('.');
    if (dot == std::string_view::npos) {
      return false;
    }
    const std::string surface(call.substr(0, dot));
    const std::string_view method = call.substr(dot + 1);
    if (method.substr(0, 17) == "attach(wl_buffer@") {
      withBuffer_.insert(surface);
    } else if (method.substr(0, 10) == "attach(nil") {
      withBuffer_.erase(surface);
    } else if (method.substr(0, 7) == "commit(") {
      return withBuffer_.count(surface) != 0;
    }
    return false;
  }

 private:
  std::set<std::string> withBuffer_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: wlfirstframe COMMAND [ARGS...]\n");
    return 2;
  }
  int trace[2];
  if (pipe(trace) != 0) {
    die("no pipe");
  }
  const double begin = nowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    die("fork failed");
  }
  if (pid == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
      _exit(126);
    }
    dup2(trace[1], STDERR_FILENO);
    close(trace[0]);
    close(trace[1]);
    setenv("WAYLAND_DEBUG", "client", 1);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  close(trace[1]);
  Trace seen;
  std::string pending;
  char buffer[8192];
  double framed = -1;
  while (framed < 0) {
    const ssize_t got = read(trace[0], buffer, sizeof buffer);
    if (got <= 0) {
      die("the program ended before its first frame");
    }
    const double at = nowMs();
    pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t start = 0;
    for (std::size_t end = pending.find('\n'); end != std::string::npos;
         end = pending.find('\n', start)) {
      if (seen.frameCommitted(std::string_view(pending).substr(start, end - start))) {
        framed = at;
        break;
      }
      start = end + 1;
    }
    pending.erase(0, start);
  }
  quillon::bench::endStart(pid, begin, framed);
  return 0;
}
