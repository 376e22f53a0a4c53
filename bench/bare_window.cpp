// The start-up peer: a bare Qt Widgets window of the main window's size, with a label of a
// file's date and time, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.resize(396, 182);
  QLabel label(QStringLiteral("17.12.2024 14:30:58"), &window);
  label.move(16, 16);
  window.show();
  return QApplication::exec();
}
