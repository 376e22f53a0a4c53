#include "app/program.h"

#include <QString>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "app/display.h"
#include "app/terminate.h"
#include "forms/application.h"
#include "platform/systemlocale.h"
#include "ui/about/about.h"
#include "ui/icon.h"
#include "ui/main/filenames.h"
#include "ui/main/main.h"

namespace {

constexpr const char kUsage[] =
    "Usage: quillon [FILE]\n"
    "       quillon -- FILE\n"
    "Shows the last-write date and time of FILE and sets it to the date and time typed in.\n"
    "A file may also be dropped onto the window.\n"
    "\n"
    "The first argument names the file, whatever it looks like; put -- before a file\n"
    "named --help, --version or --.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The manual: man quillon\n";

// Answers --help and --version on standard output; exit code 1 when the text cannot be written.
int answer(const char* text) {
  if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "quillon: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

// One line on standard error for a failure before the application object exists, when no box
// can be shown yet: the failure's class and message, as the box would give them.
void reportStartFailure() noexcept {
  try {
    std::string message;
    try {
      throw;
    } catch (const std::exception& failure) {
      message = failure.what();
    } catch (...) {
    }
    std::string text = quillon::currentExceptionClassName().toStdString();
    if (!message.empty()) {
      text += ": " + message;
    }
    for (char& character : text) {
      if (character == '\n' || character == '\r') {
        character = ' ';
      }
    }
    std::fprintf(stderr, "quillon: cannot start: %s\n", text.c_str());
  } catch (...) {
    std::fputs("quillon: cannot start\n", stderr);
  }
}

}  // namespace

namespace quillon {

StartSteps programStartSteps() {
  return StartSteps{.readLocaleFormats = loadSystemLocaleFormats,
                    .makeApplication = [](int& argc, char** argv) {
                      return std::make_unique<TApplication>(argc, argv);
                    }};
}

int runProgram(int argc, char* argv[], const StartSteps& steps) {
  // Qt gets the program's name alone: every argument belongs to the file, and Qt's own settings
  // come from the environment (QT_QPA_PLATFORM, QT_SCALE_FACTOR, ...).
  char fallbackName[] = "quillon";
  int qtArgc = 1;
  char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
  CommandLine commandLine;
  std::optional<CompositorDecorations> decorations;
  std::unique_ptr<TApplication> application;
  try {
    // The options answer before anything of Qt exists, and need no display.
    commandLine = readCommandLine(argc, argv);
    switch (commandLine.request) {
      case CommandLine::Request::Help:
        return answer(kUsage);
      case CommandLine::Request::Version:
        return answer("quillon " QUILLON_VERSION "\n");
      case CommandLine::Request::Run:
        break;
    }
    // The locale's date and time formats are read first, before everything else.
    steps.readLocaleFormats();
    // Without a display no box can be shown, and Qt would abort.
    DisplayCheck display;
    if (!display.problem().empty()) {
      std::fprintf(stderr, "quillon: %s\n", display.problem().c_str());
      return 1;
    }
    decorations.emplace(display.compositorDecorates());
    PlatformStartGuard platformStart;
    application = steps.makeApplication(qtArgc, qtArgv);
    platformStart.release();
    display.close();
  } catch (...) {
    reportStartFailure();
    return 1;
  }
  try {
    setProgramArguments(commandLine.arguments);
    application->setWindowIconOnceShown(programIcon);
    // Names the desktop entry, so the Wayland app id matches it.
    application->setDesktopFileName(QStringLiteral(QUILLON_APP_ID));
    // The locale formats are read again when the desktop announces changed settings.
    application->setSettingsChangeHandler(reloadSystemLocaleFormats);
    application->setTitle(QStringLiteral("quillon"));
    application->createForm(Form1);
    application->createForm(AboutBox);
  } catch (...) {
    reportFatalFailure();
    return 1;
  }
  closeOnTerminateRequest(*application);
  // Qt has read its decoration setting once the main form shows, just before the loop runs.
  QTimer::singleShot(0, [&decorations] { decorations->restore(); });
  application->run(startupShowCommand());
  application->halt();
  return 0;
}

}  // namespace quillon
