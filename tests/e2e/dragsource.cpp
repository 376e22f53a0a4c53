// A drag source for the end-to-end tests under X, in a process of its own: a window filling the
// top left of the screen; pressing the mouse button on it starts a drag of text/uri-list naming
// the files given on the command line (raw bytes, percent-encoded here), and of the same as
// plain text, as a file manager does.
// It runs until it is terminated and prints, one line each, what a script drives the drag by:
//   pressed                  the press has come, the drag starts
//   answer WINDOW ACCEPTED   the XDND target WINDOW answered a position: 1 it takes the drop, 0 not
//   drag ACTION              the drag ended: 0 refused or cancelled, 1 copy, 2 move, 4 link
// Qt drops only on an answer that took the drop; a release before any answer cancels the drag.
//   dragsource [--offer=ACTION,...] FILE...
// --offer names the actions offered (copy, move, link), the first of them proposed; by default
// copy,link. A drag that ends as a move removes the files, as a file manager may once the target
// has answered that it took them.
#include <unistd.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "tests/e2e/xcbatom.h"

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

// Prints each XdndStatus as it comes in, before Qt takes it in: once the line is out, a release
// that comes after it finds the answer known.
class AnswerPrinter : public QAbstractNativeEventFilter {
 public:
  explicit AnswerPrinter(xcb_atom_t status) : status_(status) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "xcb_generic_event_t") {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
      return false;
    }
    const auto* answer = static_cast<const xcb_client_message_event_t*>(message);
    if (answer->type == status_ && answer->format == 32) {
      std::printf("answer %u %u\n", static_cast<unsigned>(answer->data.data32[0]),
                  static_cast<unsigned>(answer->data.data32[1] & 1U));
      std::fflush(stdout);
    }
    return false;
  }

 private:
  xcb_atom_t status_;
};

using quillon::e2e::atom;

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
    std::printf("pressed\n");
    std::fflush(stdout);
    QByteArray uriList;
    for (const QByteArray& path : paths_) {
      uriList += fileUri(path) + "\r\n";
    }
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/uri-list"), uriList);
    // File managers offer the names as plain text too: a field that took drops would paste it.
    mime->setText(QString::fromUtf8(uriList));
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
  auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) {
    std::fputs("dragsource: not on an X display\n", stderr);
    return 2;
  }
  AnswerPrinter answers(atom(x11->connection(), "XdndStatus"));
  application.installNativeEventFilter(&answers);
  DragSource source(std::move(paths), offer);
  source.setGeometry(0, 0, 200, 200);
  source.show();
  return application.exec();
}
