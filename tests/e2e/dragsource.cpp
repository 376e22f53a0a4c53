// A drag source for the end-to-end tests, in a process of its own: a window filling the top left
// of the screen; pressing the mouse button on it starts a drag of text/uri-list naming the files
// given on the command line (raw bytes, percent-encoded here), and of the same as plain text, as a
// file manager does. It prints "drag <action>" when each drag ends and runs until it is terminated.
#include <QApplication>
#include <QByteArray>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>
#include <utility>

namespace {

QByteArray fileUri(const QByteArray& path) {
  return QByteArray("file://") + path.toPercentEncoding("/");
}

class DragSource : public QWidget {
 public:
  explicit DragSource(QByteArray uriList) : uriList_(std::move(uriList)) {
    setWindowTitle(QStringLiteral("dragsource"));
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) {
      return;
    }
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/uri-list"), uriList_);
    // File managers offer the names as plain text too: a field that took drops would paste it.
    mime->setText(QString::fromUtf8(uriList_));
    drag->setMimeData(mime);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    std::printf("drag %d\n", static_cast<int>(action));
    std::fflush(stdout);
  }

 private:
  QByteArray uriList_;
};

}  // namespace

int main(int argc, char** argv) {
  // The raw bytes of the names, before Qt decodes the arguments.
  QByteArray uriList;
  for (int index = 1; index < argc; ++index) {
    uriList += fileUri(QByteArray(argv[index])) + "\r\n";
  }
  QApplication application(argc, argv);
  DragSource source(uriList);
  source.setGeometry(0, 0, 200, 200);
  source.show();
  return application.exec();
}
