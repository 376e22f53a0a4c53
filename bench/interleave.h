// Runs benchmarks so that the repetitions of ours and of its peers alternate (A, B, A, B ...):
// noise of the machine then falls on both sides alike, and bench/run pairs the i-th run of each
// for the spread of the ratio. Each registration is one repetition; the JSON output lists them
// in the order they ran. `--repetitions=N` (default 10) is taken out of the arguments before
// Google Benchmark reads them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace quillon::bench {

struct Entry {
  std::string name;
  std::function<void(benchmark::State&)> run;
};

// Entries that take turns; at most `most` repetitions when that is above 0.
struct Group {
  std::vector<Entry> entries;
  int most = 0;
};

inline int repetitionsFrom(int& argc, char** argv) {
  int repetitions = 10;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--repetitions=", 14) == 0)
      repetitions = std::atoi(argv[i] + 14);
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  return repetitions > 0 ? repetitions : 1;
}

// Registers every group's entries, the group's members taking turns; then runs them all.
inline int runInterleaved(int argc, char** argv, const std::vector<Group>& groups) {
  const int repetitions = repetitionsFrom(argc, argv);
  for (const Group& group : groups) {
    const int count = group.most > 0 && group.most < repetitions ? group.most : repetitions;
    for (int r = 0; r < count; ++r) {
      for (const Entry& entry : group.entries)
        benchmark::RegisterBenchmark(entry.name.c_str(), entry.run);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace quillon::bench
