// What the start-up stopwatches (firstpaint, wlfirstframe) share: the clock, the way out on a
// failure, and the end of a measured start, with the line they print.
#pragma once

#include <errno.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace quillon::bench {

inline double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

[[noreturn]] inline void die(const char* what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
  std::exit(2);
}

// Kills the measured program and prints "milliseconds kilobytes milliseconds": the time from
// begin to shown, the program's peak resident memory and the processor time it took (all its
// threads, user and system).
inline void endStart(pid_t pid, double begin, double shown) {
  kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  std::printf("%.2f %ld %.2f\n", shown - begin, usage.ru_maxrss,
              ms(usage.ru_utime) + ms(usage.ru_stime));
}

}  // namespace quillon::bench
