// The start-up peers: a bare Qt Widgets window of the main window's size, with the same fonts and
// texts (the file's path, the argument, in bold; its date and time in the regular font), and
// nothing else; with --controls, the main window's controls themselves, plain Qt ones at the same
// places with the same texts (three labels, four fields of which two read-only on the button
// face, a raised panel with three buttons), and still nothing behind them: no file held, no
// locale read, no Info box.
//   bare_window [--controls] [PATH]
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const bool controls = argc > 1 && std::strcmp(argv[1], "--controls") == 0;
  const int pathArgument = controls ? 2 : 1;
  const QString path = argc > pathArgument ? QString::fromLocal8Bit(argv[pathArgument])
                                           : QStringLiteral("/tmp/shown file");
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  // The main window is designed for a text height of 13 and scaled to the desktop font's text
  // height; the peer takes the same size and places.
  const int textHeight = QFontMetrics(window.font()).height();
  const auto scaled = [textHeight](int x, int y, int width, int height) {
    const auto scale = [textHeight](int value) { return (value * textHeight + 6) / 13; };
    return QRect(scale(x), scale(y), scale(width), scale(height));
  };
  window.resize(scaled(0, 0, 396, 182).size());
  QLabel pathLabel(path, &window);
  QFont bold = pathLabel.font();
  bold.setBold(true);
  pathLabel.setFont(bold);
  pathLabel.move(scaled(24, 16, 0, 0).topLeft());
  if (!controls) {
    QLabel stamp(QStringLiteral("17.12.2024 14:30:58"), &window);
    stamp.move(scaled(24, 64, 0, 0).topLeft());
    window.show();
    return QApplication::exec();
  }
  QLabel original(QStringLiteral("Original:"), &window);
  original.move(scaled(24, 64, 0, 0).topLeft());
  QLabel edit(QStringLiteral("Edit:"), &window);
  edit.move(scaled(24, 96, 0, 0).topLeft());
  QLineEdit fields[4];
  const QRect places[4] = {scaled(96, 64, 121, 21), scaled(240, 64, 121, 21),
                           scaled(96, 96, 121, 21), scaled(240, 96, 121, 21)};
  for (int i = 0; i < 4; ++i) {
    fields[i].setParent(&window);
    fields[i].setGeometry(places[i]);
    fields[i].setText(i % 2 == 0 ? QStringLiteral("17.12.2024") : QStringLiteral("14:30:58"));
    if (i < 2) {
      fields[i].setReadOnly(true);
      QPalette palette = fields[i].palette();
      palette.setColor(QPalette::Base, palette.color(QPalette::Button));
      fields[i].setPalette(palette);
    }
  }
  QFrame panel(&window);
  panel.setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel.setGeometry(scaled(0, 141, 396, 41));
  QPushButton getIt(QStringLiteral("&Get it!"), &panel);
  getIt.setGeometry(scaled(16, 8, 105, 25));
  QPushButton exit(QStringLiteral("&Exit"), &panel);
  exit.setGeometry(scaled(144, 8, 105, 25));
  QPushButton info(QStringLiteral("&Info"), &panel);
  info.setGeometry(scaled(272, 8, 105, 25));
  fields[2].setFocus();
  window.show();
  return QApplication::exec();
}
