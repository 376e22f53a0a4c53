// A drag source for the end-to-end tests, in a process of its own: a window filling the top left
// of the screen; pressing the mouse button on it starts a drag of text/uri-list naming the files
// given on the command line (raw bytes, percent-encoded here), as a file manager does. It prints
// "drag <action>" when each drag ends and runs until it is terminated.
//   dragsource [--offer=ACTION,...] FILE...
// --offer names the actions offered (copy, move, link), the first of them proposed; by default
// copy,link. A drag that ends as a move removes the files, as a file manager may once the target
// has answered that it took them.
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

QByteArray fileUri(const QByteArray& path) {
  return QByteArray("file://") + path.toPercentEncoding("/");
}

std::optional<Qt::DropAction> actionNamed(const QByteArray& name) {
  if (name == "copy") {
    return Qt::CopyAction;
  }
  if (name == "move") {
    return Qt::MoveAction;
  }
  if (name == "link") {
    return Qt::LinkAction;
  }
  return std::nullopt;
}

struct Offer {
  Qt::DropActions actions = Qt::CopyAction | Qt::LinkAction;
  Qt::DropAction proposed = Qt::CopyAction;
};

class DragSource : public QWidget {
 public:
  DragSource(QByteArrayList paths, Offer offer) : paths_(std::move(paths)), offer_(offer) {
    setWindowTitle(QStringLiteral("dragsource"));
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) {
      return;
    }
    QByteArray uriList;
    for (const QByteArray& path : paths_) {
      uriList += fileUri(path) + "\r\n";
    }
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/uri-list"), uriList);
    drag->setMimeData(mime);
    const Qt::DropAction action = drag->exec(offer_.actions, offer_.proposed);
    if (action == Qt::MoveAction) {
      for (const QByteArray& path : paths_) {
        ::unlink(path.constData());
      }
    }
    std::printf("drag %d\n", static_cast<int>(action));
    std::fflush(stdout);
  }

 private:
  QByteArrayList paths_;
  Offer offer_;
};

constexpr QByteArrayView kOfferOption("--offer=");

}  // namespace

int main(int argc, char** argv) {
  // The raw bytes of the names, before Qt decodes the arguments.
  Offer offer;
  QByteArrayList paths;
  for (int index = 1; index < argc; ++index) {
    const QByteArray argument(argv[index]);
    if (index == 1 && argument.startsWith(kOfferOption)) {
      offer.actions = {};
      const QByteArrayList names = argument.mid(kOfferOption.size()).split(',');
      for (const QByteArray& name : names) {
        const std::optional<Qt::DropAction> action = actionNamed(name);
        if (!action) {
          std::fprintf(stderr, "dragsource: unknown action \"%s\"\n", name.constData());
          return 2;
        }
        offer.actions |= *action;
      }
      offer.proposed = *actionNamed(names.front());
      continue;
    }
    paths.push_back(argument);
  }
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  DragSource source(std::move(paths), offer);
  source.setGeometry(0, 0, 200, 200);
  source.show();
  return application.exec();
}
