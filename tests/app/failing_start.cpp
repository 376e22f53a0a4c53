// The program with one of the steps of start-up that run before the application object exists
// failing on purpose:
//   quillon_failing_start STEP FAILURE [ARGUMENT...]
// STEP: locale (reading the locale's date and time formats) or application (making the
// application object); FAILURE: allocation (std::bad_alloc), error (a std::runtime_error whose
// message has a line break in it) or other (an exception of no std::exception class). The
// arguments after them go to the program.
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "app/program.h"

namespace {

[[noreturn]] void fail(const char* failure) {
  if (std::strcmp(failure, "allocation") == 0) {
    throw std::bad_alloc();
  }
  if (std::strcmp(failure, "error") == 0) {
    throw std::runtime_error("the platform\nthrew");
  }
  throw 42;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: quillon_failing_start locale|application allocation|error|other ...\n",
               stderr);
    return 2;
  }
  const char* step = argv[1];
  const char* failure = argv[2];
  quillon::StartSteps steps = quillon::programStartSteps();
  if (std::strcmp(step, "locale") == 0) {
    steps.readLocaleFormats = [failure] { fail(failure); };
  } else if (std::strcmp(step, "application") == 0) {
    steps.makeApplication = [failure](int&, char**) -> std::unique_ptr<quillon::TApplication> {
      fail(failure);
    };
  } else {
    std::fprintf(stderr, "quillon_failing_start: no step \"%s\"\n", step);
    return 2;
  }
  std::vector<char*> arguments{argv[0]};
  arguments.insert(arguments.end(), argv + 3, argv + argc);
  arguments.push_back(nullptr);
  return quillon::runProgram(static_cast<int>(arguments.size() - 1), arguments.data(), steps);
}
