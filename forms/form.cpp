#include "forms/form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "forms/application.h"
#include "forms/controls.h"

namespace quillon {

namespace {

constexpr char kUriListType[] = "text/uri-list";

bool startsConnectWarning(const QString& message) {
  return message.startsWith(QLatin1String("QObject::connect"));
}

// "QObject::connect: No such slot quillon::TTest::doGo() in ui_test.h:40" names doGo() of
// quillon::TTest; other connect warnings are passed on whole.
QString describeConnectFailure(const QString& formName, const QString& warning) {
  static const QRegularExpression missing(QStringLiteral("No such (slot|signal) (\\S+)"));
  const QRegularExpressionMatch match = missing.match(warning);
  if (!match.hasMatch()) {
    return QStringLiteral("Form %1: its layout makes a binding that fails (%2)")
        .arg(formName, warning);
  }
  const QString qualified = match.captured(2);
  const qsizetype scope = qualified.lastIndexOf(QStringLiteral("::"), qualified.indexOf(u'('));
  const QString owner = scope < 0 ? QString() : qualified.left(scope);
  const QString name = scope < 0 ? qualified : qualified.mid(scope + 2);
  return QStringLiteral("Form %1: its layout binds the %2 %3, which %4 does not have")
      .arg(formName, match.captured(1), name, owner);
}

}  // namespace

int scaleToTextHeight(int length, int textHeight) noexcept {
  const long long product = static_cast<long long>(length) * textHeight;
  const long long half = kDesignTextHeight / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDesignTextHeight
                                       : (product - half) / kDesignTextHeight);
}

// Collects what QObject::connect warns about while uic's code makes the layout's bindings: a
// string-based connect that names no existing slot or signal only warns and goes on.
class TForm::ConnectCapture {
 public:
  ConnectCapture() {
    current() = this;
    previousHandler_ = qInstallMessageHandler(&capture);
    // The warnings must arrive even where logging rules turn them off.
    previousFilter_ = QLoggingCategory::installFilter(&enableWarnings);
  }
  ~ConnectCapture() {
    QLoggingCategory::installFilter(previousFilter_);
    qInstallMessageHandler(previousHandler_);
    current() = nullptr;
  }
  ConnectCapture(const ConnectCapture&) = delete;
  ConnectCapture& operator=(const ConnectCapture&) = delete;

  const QStringList& failures() const noexcept { return failures_; }

 private:
  static ConnectCapture*& current() {
    static ConnectCapture* capture = nullptr;
    return capture;
  }

  static void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    ConnectCapture* self = current();
    if (self != nullptr && startsConnectWarning(message)) {
      self->failures_.append(message);
      return;
    }
    if (self != nullptr && self->previousHandler_ != nullptr) {
      self->previousHandler_(type, context, message);
    }
  }

  static void enableWarnings(QLoggingCategory* category) {
    ConnectCapture* self = current();
    if (self != nullptr && self->previousFilter_ != nullptr) {
      self->previousFilter_(category);
    }
    const char* name = category->categoryName();
    if (qstrcmp(name, "default") == 0 || qstrcmp(name, "qt.core.qobject.connect") == 0) {
      category->setEnabled(QtWarningMsg, true);
    }
  }

  QtMessageHandler previousHandler_ = nullptr;
  QLoggingCategory::CategoryFilter previousFilter_ = nullptr;
  QStringList failures_;
};

// Stands between a control's signal and the form's handler, so that the handler runs inside a
// catch of the form's own. It has no moc'd methods: connected by index to the first method
// after QObject's, it takes each emission in qt_metacall with the signal's arguments.
class HandlerBinding : public QObject {
 public:
  HandlerBinding(TForm& form, int slotIndex) : form_(form), slotIndex_(slotIndex) {}

  bool connectTo(QObject& sender, int signalIndex) {
    return static_cast<bool>(QMetaObject::connect(
        &sender, signalIndex, this, QObject::staticMetaObject.methodCount(), Qt::DirectConnection));
  }

  int qt_metacall(QMetaObject::Call call, int id, void** arguments) override {
    id = QObject::qt_metacall(call, id, arguments);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod) {
      return id;
    }
    if (id == 0) {
      form_.runBoundHandler(sender(), slotIndex_, arguments);
    }
    return id - 1;
  }

 private:
  TForm& form_;
  int slotIndex_;
};

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {}

TForm::~TForm() = default;

void TForm::beginLayout() {
  capture_ = std::make_unique<ConnectCapture>();
}

void TForm::abandonLayout() noexcept {
  capture_.reset();
}

void TForm::finishLayout() {
  const QStringList failures = capture_->failures();
  capture_.reset();
  if (!failures.isEmpty()) {
    throw EFormError(describeConnectFailure(objectName(), failures.front()).toStdString());
  }
  bindHandlers();
  scaleLayout();
}

void TForm::bindHandlers() {
  // uic has connected each binding straight to the handler; each is found by trying to undo it
  // and then made again through a HandlerBinding.
  const QMetaObject* meta = metaObject();
  std::vector<QMetaMethod> handlers;
  for (int index = TForm::staticMetaObject.methodCount(); index < meta->methodCount(); ++index) {
    if (meta->method(index).methodType() == QMetaMethod::Slot) {
      handlers.push_back(meta->method(index));
    }
  }
  if (handlers.empty()) {
    return;
  }
  QList<QObject*> senders = findChildren<QObject*>();
  senders.prepend(this);
  for (QObject* sender : senders) {
    const QMetaObject* senderMeta = sender->metaObject();
    for (int index = 0; index < senderMeta->methodCount(); ++index) {
      const QMetaMethod signal = senderMeta->method(index);
      if (signal.methodType() != QMetaMethod::Signal) {
        continue;
      }
      for (const QMetaMethod& handler : handlers) {
        if (QObject::disconnect(sender, signal, this, handler)) {
          auto binding = std::make_unique<HandlerBinding>(*this, handler.methodIndex());
          if (!binding->connectTo(*sender, signal.methodIndex())) {
            throw EFormError(QStringLiteral("Form %1: cannot bind %2")
                                 .arg(objectName(), QString::fromLatin1(handler.methodSignature()))
                                 .toStdString());
          }
          bindings_.push_back(std::move(binding));
        }
      }
    }
  }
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
  for (TLabel* label : findChildren<TLabel*>()) {
    label->adjustToText();
  }
  for (TPanel* panel : findChildren<TPanel*>()) {
    panel->setAlign(panel->align());
  }
}

void TForm::runBoundHandler(QObject* sender, int slotIndex, void** arguments) {
  QObject* const previousSender = std::exchange(handlerSender_, sender);
  try {
    QMetaObject::metacall(this, QMetaObject::InvokeMetaMethod, slotIndex, arguments);
  } catch (...) {
    handlerFailed_ = true;
    TApplication::handleException();
  }
  handlerSender_ = previousSender;
}

void TForm::setVisible(bool visible) {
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
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Expose:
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

void TForm::setModalResult(int result) {
  modalResult_ = result;
  if (modalLoop_ != nullptr && result != mrNone) {
    modalLoop_->quit();
  }
}

void TForm::cancelModal() {
  if (modalLoop_ != nullptr) {
    modalLoop_->exit();
  }
}

int TForm::showModal() {
  if (isVisible() || modalLoop_ != nullptr) {
    throw EFormError(QStringLiteral("Form %1 is already visible and cannot be shown modally")
                         .arg(objectName())
                         .toStdString());
  }
  const QPointer<QWidget> previousActive = QApplication::activeWindow();
  const Qt::WindowModality previousModality = windowModality();
  TApplication* application = TApplication::instance();
  if (application != nullptr && application->mainForm() != nullptr &&
      application->mainForm() != this && application->mainForm()->windowHandle() != nullptr) {
    // Kept above the main form and out of the task bar, like a box owned by the application.
    winId();
    windowHandle()->setTransientParent(application->mainForm()->windowHandle());
  }
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  modalLoop_ = &loop;
  modalResult_ = mrNone;
  closeAgreed_ = false;
  setVisible(true);
  activateWindow();
  raise();
  for (;;) {
    if (modalResult_ == mrNone) {
      loop.exec(QEventLoop::DialogExec);
    }
    if (modalResult_ == mrNone) {
      // The loop was left without a result: the application is terminating.
      modalResult_ = mrCancel;
      break;
    }
    if (closeAgreed_ || closeQuery()) {
      break;
    }
    modalResult_ = mrNone;
  }
  modalLoop_ = nullptr;
  hide();
  setWindowModality(previousModality);
  if (previousActive != nullptr && previousActive->isVisible()) {
    previousActive->activateWindow();
  }
  return modalResult_;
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

// The first button of this form, shown and enabled, that is so marked.
QAbstractButton* TForm::findButton(
    const std::function<bool(const QAbstractButton&)>& marked) const {
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    if (button->window() == this && button->isVisible() && button->isEnabled() && marked(*button)) {
      return button;
    }
  }
  return nullptr;
}

void TForm::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                           Qt::AltModifier | Qt::MetaModifier);
  QAbstractButton* target = nullptr;
  if (held == Qt::NoModifier) {
    QAbstractButton* const focused = qobject_cast<QAbstractButton*>(focusWidget());
    switch (event->key()) {
      case Qt::Key_Escape:
        target = findButton([](const QAbstractButton& button) {
          const auto* pressable = qobject_cast<const TButton*>(&button);
          return pressable != nullptr && pressable->cancel();
        });
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // A focused button takes Enter; elsewhere the default button does, if there is one.
        target = focused != nullptr ? focused : findButton([](const QAbstractButton& button) {
          const auto* push = qobject_cast<const QPushButton*>(&button);
          return push != nullptr && push->isDefault();
        });
        break;
      default:
        // While a button has the focus, the marked letter alone presses its button.
        if (focused != nullptr && !event->text().isEmpty()) {
          const QKeySequence wanted(
              QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(event->key())));
          target = findButton([&wanted](const QAbstractButton& button) {
            return QKeySequence::mnemonic(button.text()) == wanted;
          });
        }
        break;
    }
  }
  if (target != nullptr) {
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
  return acceptsFileDrops_ && event.mimeData()->hasFormat(QLatin1String(kUriListType));
}

void TForm::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
}

void TForm::dragMoveEvent(QDragMoveEvent* event) {
  if (takesDrop(*event)) {
    event->acceptProposedAction();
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
  event->acceptProposedAction();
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
