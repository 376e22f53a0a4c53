// Rounds of hold, read, write and release of one file, then holds that must be refused, each
// part after a marker that hold_syscalls.sh finds in the program's system calls: a write of the
// part's name to descriptor -1, which fails at once and does nothing.
// Usage: hold_round FILE FIFO ROUNDS
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "stamp/stampfile.h"

namespace {

void mark(const char* part) {
  (void)!write(-1, part, std::strlen(part));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4)
    return 2;
  const std::string file = argv[1];
  const int rounds = std::atoi(argv[3]);
  constexpr quillon::DosStamp kTimes[2] = {0x599173DD, 0x58E55A10};
  // The first round also pays for what is done once: the zone's rules, the signal's handler.
  for (int n = -1; n < rounds; ++n) {
    if (n >= 0)
      mark("round");
    const quillon::FileHandle handle = quillon::holdFile(file);
    if (handle <= 0 || quillon::readLastWrite(handle) == quillon::kDosStampNotRead ||
        quillon::writeLastWrite(handle, kTimes[(n + 2) % 2]) != 0) {
      std::fprintf(stderr, "hold_round: round %d failed\n", n);
      return 1;
    }
    quillon::releaseFile(handle);
  }
  mark("refused");
  if (quillon::holdFile("/dev/null") != -1 || quillon::holdFile(argv[2]) != -1)
    return 1;
  mark("end");
  return 0;
}
