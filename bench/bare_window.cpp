// The start-up peer: a bare Qt Widgets window of the main window's size, with the same fonts and
// texts (the file's path, the first argument, in bold; its date and time in the regular font),
// and nothing else.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  // The main window is designed at 396 x 182 for a text height of 13 and scaled to the desktop
  // font's text height; the peer takes the same size.
  const int textHeight = QFontMetrics(window.font()).height();
  window.resize((396 * textHeight + 6) / 13, (182 * textHeight + 6) / 13);
  QLabel path(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shown file"),
               &window);
  QFont bold = path.font();
  bold.setBold(true);
  path.setFont(bold);
  path.move(24, 16);
  QLabel label(QStringLiteral("17.12.2024 14:30:58"), &window);
  label.move(24, 64);
  window.show();
  return QApplication::exec();
}
