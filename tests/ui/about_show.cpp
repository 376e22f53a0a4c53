// Shows the Info box alone, modally, on the real display, and prints its modal result: what
// tests/ui/screenshot-about drives under Xvfb.
#include <QString>
#include <cstdio>

#include "forms/application.h"
#include "ui/about/about.h"
#include "ui/icon.h"

int main(int argc, char** argv) {
  quillon::TApplication application(argc, argv);
  application.setTitle(QStringLiteral("quillon"));
  application.createForm(quillon::AboutBox);
  application.setWindowIcon(quillon::programIcon());
  const int result = quillon::AboutBox->showModal();
  std::printf("%d\n", result);
  application.halt();
  return 0;
}
