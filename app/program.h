// The program from its command line to its exit code: start-up in its fixed order, run, halt.
#pragma once

#include <functional>
#include <memory>

#include "forms/application.h"

namespace quillon {

// The two first steps of start-up, the ones that run before the application object exists. A
// test program gives steps that fail; the program itself takes these.
struct StartSteps {
  std::function<void()> readLocaleFormats;
  std::function<std::unique_ptr<TApplication>(int& argc, char** argv)> makeApplication;
};

StartSteps programStartSteps();

// Returns the exit code: 0 once the main form has closed, 1 when start-up fails.
int runProgram(int argc, char* argv[], const StartSteps& steps);

}  // namespace quillon
