#include "forms/form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/keys.h"

namespace quillon {

namespace {

constexpr char kUriListType[] = "text/uri-list";

// The form only reads the dropped names: the source keeps its files, whatever it proposes. A move
// would tell the source that the files have gone here, and a source may delete its own on that
// answer; so a drop is answered as a copy, or as a link where the source offers no copy, and a
// source that offers neither is refused.
Qt::DropAction readingAction(Qt::DropActions offered) {
  if (offered.testFlag(Qt::CopyAction)) {
    return Qt::CopyAction;
  }
  if (offered.testFlag(Qt::LinkAction)) {
    return Qt::LinkAction;
  }
  return Qt::IgnoreAction;
}

}  // namespace

int scaleToTextHeight(int length, int textHeight) noexcept {
  const long long product = static_cast<long long>(length) * textHeight;
  const long long half = kDesignTextHeight / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDesignTextHeight
                                       : (product - half) / kDesignTextHeight);
}

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {}

TForm::~TForm() = default;

void TForm::finishLayout(std::span<const LayoutBinding> bindings) {
  bindings_ = bindLayout(*this, bindings);
  scaleLayout();
}

void TForm::scaleLayout() {
  const int textHeight = fontMetrics().height();
  if (textHeight != kDesignTextHeight) {
    const auto scale = [textHeight](int length) { return scaleToTextHeight(length, textHeight); };
    // The form and the panels place their children by coordinates; the inner widgets of a
    // control are its own business.
    std::vector<QWidget*> containers{this};
    while (!containers.empty()) {
      QWidget* container = containers.back();
      containers.pop_back();
      for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) {
          continue;
        }
        const QRect designed = child->geometry();
        child->setGeometry(scale(designed.x()), scale(designed.y()), scale(designed.width()),
                           scale(designed.height()));
        if (qobject_cast<TPanel*>(child) != nullptr) {
          containers.push_back(child);
        }
      }
    }
    resize(scale(width()), scale(height()));
  }
  sizeLabels();
  for (TPanel* panel : findChildren<TPanel*>()) {
    panel->setAlign(panel->align());
  }
}

void TForm::sizeLabels() {
  if (!sizesLabels()) {
    return;
  }
  for (TLabel* label : findChildren<TLabel*>()) {
    label->adjustToText();
  }
}

void TForm::runBoundHandler(QObject& receiver, int slotIndex, void** arguments) {
  try {
    QMetaObject::metacall(&receiver, QMetaObject::InvokeMetaMethod, slotIndex, arguments);
  } catch (...) {
    handlerFailed_ = true;
    TApplication::handleException();
  }
}

void TForm::setVisible(bool visible) {
  if (visible && !labelsSized_) {
    labelsSized_ = true;
    sizeLabels();
  }
  if (visible && !isVisible() && !shownOnce_) {
    if (windowState() & Qt::WindowMinimized) {
      onShowPending_ = true;
    } else {
      shownOnce_ = true;
      onShowPending_ = false;
      runOnShow();
      placeForFirstShowing();
    }
  }
  QWidget::setVisible(visible);
}

void TForm::runOnShow() {
  try {
    emit OnShow();
  } catch (...) {
    TApplication::handleException();
  }
}

void TForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && onShowPending_ && isVisible() &&
      !(windowState() & Qt::WindowMinimized)) {
    onShowPending_ = false;
    shownOnce_ = true;
    runOnShow();
  }
}

void TForm::placeForFirstShowing() {
  if (position_ == poDefaultPosOnly) {
    // A window never moved goes out without a position of its own, and the window manager
    // chooses one.
    setAttribute(Qt::WA_Moved, false);
    return;
  }
  if (position_ != poScreenCenter) {
    return;
  }
  position_ = poDesigned;
  // The frame is known only once the window manager has framed the window: until then the form
  // is centred on what is known, and once more when the frame is reported.
  winId();
  centreOnScreen();
  centringPending_ = !hasFrame();
}

bool TForm::hasFrame() const {
  return windowHandle() != nullptr && !windowHandle()->frameMargins().isNull();
}

void TForm::centreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return;
  }
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  const QRect area = screen->geometry();
  const int outerWidth = width() + frame.left() + frame.right();
  const int outerHeight = height() + frame.top() + frame.bottom();
  const int left = std::max(0, (area.width() - outerWidth) / 2);
  const int top = std::max(0, (area.height() - outerHeight) / 2);
  const QPoint frameTopLeft(area.x() + left, area.y() + top);
  if (frame.isNull()) {
    move(frameTopLeft);
  } else {
    // QWidget::move goes through the widget's own copy of the frame, which can lag behind the
    // window manager's report: the client area is placed instead.
    windowHandle()->setPosition(frameTopLeft + QPoint(frame.left(), frame.top()));
  }
}

bool TForm::event(QEvent* event) {
  // A first showing still to be centred is placed at whichever of these comes first once the
  // window manager has framed the window and reported the frame.
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Paint:
    case QEvent::WindowActivate:
      if (centringPending_ && isVisible() && hasFrame()) {
        centringPending_ = false;
        centreOnScreen();
      }
      break;
    case QEvent::Hide:
      centringPending_ = false;
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

bool TForm::closeQuery() {
  bool canClose = true;
  handlerFailed_ = false;
  try {
    emit OnCloseQuery(canClose);
  } catch (...) {
    TApplication::handleException();
    return false;
  }
  return canClose && !handlerFailed_;
}

void TForm::closeEvent(QCloseEvent* event) {
  if (!closeQuery()) {
    event->ignore();
    return;
  }
  event->accept();
  if (modalLoop_ != nullptr) {
    closeAgreed_ = true;
    if (modalResult_ == mrNone) {
      modalResult_ = mrCancel;
    }
    modalLoop_->quit();
    return;
  }
  TApplication* application = TApplication::instance();
  if (application != nullptr && application->mainForm() == this) {
    application->terminate();
  }
}

void TForm::keyPressEvent(QKeyEvent* event) {
  if (QAbstractButton* target = buttonForKey(*this, *event)) {
    event->accept();
    target->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm::setDropHandler(std::function<void(const QByteArray& uriList)> handler) {
  dropHandler_ = std::move(handler);
}

void TForm::setAcceptsFileDrops(bool accept) {
  acceptsFileDrops_ = accept;
  setAcceptDrops(accept);
}

bool TForm::takesDrop(const QDropEvent& event) const {
  return acceptsFileDrops_ && readingAction(event.possibleActions()) != Qt::IgnoreAction &&
         event.mimeData()->hasFormat(QLatin1String(kUriListType));
}

void TForm::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
}

void TForm::dragMoveEvent(QDragMoveEvent* event) {
  if (takesDrop(*event)) {
    event->setDropAction(readingAction(event->possibleActions()));
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm::dropEvent(QDropEvent* event) {
  if (!takesDrop(*event)) {
    event->ignore();
    return;
  }
  QByteArray uriList = event->mimeData()->data(QLatin1String(kUriListType));
  event->setDropAction(readingAction(event->possibleActions()));
  event->accept();
  // The handler runs once the drop is finished, so that a box it shows does not keep the
  // dragging program waiting.
  QMetaObject::invokeMethod(
      this,
      [this, uriList = std::move(uriList)] {
        try {
          if (dropHandler_) {
            dropHandler_(uriList);
          }
        } catch (...) {
          TApplication::handleException();
        }
      },
      Qt::QueuedConnection);
}

}  // namespace quillon
