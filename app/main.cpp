// The entry: start-up in its fixed order, run, halt.
#include "ui/main/main.h"

#include <QString>
#include <cstdio>

#include "app/display.h"
#include "app/terminate.h"
#include "forms/application.h"
#include "platform/systemlocale.h"
#include "ui/about/about.h"
#include "ui/icon.h"
#include "ui/main/filenames.h"

int main(int argc, char* argv[]) {
  // The locale's date and time formats are read first, before everything else.
  quillon::loadSystemLocaleFormats();

  // Without a display no box can be shown, and Qt would abort.
  quillon::DisplayCheck display(argc, argv);
  if (!display.problem().empty()) {
    std::fprintf(stderr, "quillon: %s\n", display.problem().c_str());
    return 1;
  }
  quillon::TApplication application(argc, argv);
  display.close();
  // Taken after Qt has removed its own options, as raw bytes: Qt's decoded list of arguments
  // loses the bytes of names that are not UTF-8.
  quillon::setProgramArguments(argc, argv);
  application.setWindowIcon(quillon::programIcon());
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
