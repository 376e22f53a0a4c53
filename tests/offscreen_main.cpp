// The in-process window tests: each test program runs in one application object on Qt's
// offscreen platform.
#include <gtest/gtest.h>

#include <QFont>
#include <QtGlobal>

#include "forms/application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  quillon::TApplication application(argc, argv);
  application.setTitle(QStringLiteral("quillon"));
  // A font whose text height is the design's 13 pixels, so that layouts keep their sizes.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  QApplication::setFont(font);
  return RUN_ALL_TESTS();
}
