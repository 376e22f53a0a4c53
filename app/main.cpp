// The entry: start-up in its fixed order, run, halt.
#include "ui/main/main.h"

#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/display.h"
#include "app/terminate.h"
#include "forms/application.h"
#include "platform/systemlocale.h"
#include "ui/about/about.h"
#include "ui/icon.h"
#include "ui/main/filenames.h"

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

}  // namespace

int main(int argc, char* argv[]) {
  // The options answer before anything of Qt exists, and need no display.
  const quillon::CommandLine commandLine = quillon::readCommandLine(argc, argv);
  switch (commandLine.request) {
    case quillon::CommandLine::Request::Help:
      return answer(kUsage);
    case quillon::CommandLine::Request::Version:
      return answer("quillon " QUILLON_VERSION "\n");
    case quillon::CommandLine::Request::Run:
      break;
  }

  // The locale's date and time formats are read first, before everything else.
  quillon::loadSystemLocaleFormats();

  // Without a display no box can be shown, and Qt would abort.
  quillon::DisplayCheck display;
  if (!display.problem().empty()) {
    std::fprintf(stderr, "quillon: %s\n", display.problem().c_str());
    return 1;
  }
  // Qt gets the program's name alone: every argument belongs to the file, and Qt's own settings
  // come from the environment (QT_QPA_PLATFORM, QT_SCALE_FACTOR, ...).
  char fallbackName[] = "quillon";
  int qtArgc = 1;
  char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
  quillon::PlatformStartGuard platformStart;
  quillon::TApplication application(qtArgc, qtArgv);
  platformStart.release();
  display.close();
  quillon::setProgramArguments(commandLine.arguments);
  application.setWindowIconOnceShown(quillon::programIcon);
  // Names the desktop entry, so the Wayland app id matches it.
  application.setDesktopFileName(QStringLiteral(QUILLON_APP_ID));
  // The locale formats are read again when the desktop announces changed settings.
  application.setSettingsChangeHandler(quillon::reloadSystemLocaleFormats);
  try {
    application.setTitle(QStringLiteral("quillon"));
    application.createForm(quillon::Form1);
    application.createForm(quillon::AboutBox);
  } catch (...) {
    quillon::reportFatalFailure();
    return 1;
  }
  quillon::closeOnTerminateRequest(application);
  application.run(quillon::startupShowCommand());
  application.halt();
  return 0;
}
