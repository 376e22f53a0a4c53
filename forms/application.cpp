#include "forms/application.h"

#include <cxxabi.h>

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "forms/picture.h"

// The stop sign's renders live in a resource of this static library; it must be registered by
// name, from the global namespace.
static void registerStopSign() {
  Q_INIT_RESOURCE(errorbox);
}

namespace quillon {
namespace {

// Longest caption the error box reads back from the title.
constexpr qsizetype kMaxCaptionLength = 255;

MessageBoxObserver& messageBoxObserver() {
  static MessageBoxObserver observer;
  return observer;
}

// The boxes being shown, innermost last, so that terminate can end them.
std::vector<QMessageBox*>& shownBoxes() {
  static std::vector<QMessageBox*> boxes;
  return boxes;
}

// A theme's icon at exactly the size asked for: where Qt's lookup would take a narrower render and
// stretch it (at ratios like 1.5), the next wider render is scaled down.
class ExactThemeIconEngine : public PixmapIconEngine {
 public:
  explicit ExactThemeIconEngine(QIcon icon) : icon_(std::move(icon)) {}

  // Called with the size in device pixels.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap = icon_.pixmap(size, 1.0, mode, state);
    if (pixmap.width() >= size.width()) {
      return pixmap;
    }
    QSize wider;
    for (const QSize& available : icon_.availableSizes(mode, state)) {
      if (available.width() > pixmap.width() &&
          (!wider.isValid() || available.width() < wider.width())) {
        wider = available;
      }
    }
    if (wider.isValid()) {
      pixmap = icon_.pixmap(wider, 1.0, mode, state);
    }
    return pixmap.isNull() ? pixmap
                           : pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon_.availableSizes(mode, state);
  }

  QIconEngine* clone() const override { return new ExactThemeIconEngine(*this); }
  QString key() const override { return QStringLiteral("quillon.exacttheme"); }

 private:
  QIcon icon_;
};

// The application's style, but with a critical icon that has its detail at every pixel ratio:
// Fusion has only a 32-pixel one, stretched at 2x. The desktop theme's error icon comes first,
// our stop sign where the theme has none. Set on an error box alone, so that the box stays a
// critical one (and is reported as such) and nothing else about it changes.
class ErrorBoxStyle : public QProxyStyle {
 public:
  ErrorBoxStyle()
      : QProxyStyle(QApplication::style()->name()),
        themed_(QIcon::hasThemeIcon(QStringLiteral("dialog-error"))) {}

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (icon != SP_MessageBoxCritical) {
      return QProxyStyle::standardIcon(icon, option, widget);
    }
    if (themed_) {
      return QIcon(new ExactThemeIconEngine(QIcon::fromTheme(QStringLiteral("dialog-error"))));
    }
    registerStopSign();
    return scaledIcon(
        ScaledPicture(QStringLiteral(":/errorbox"), QSize(kStopSignSize, kStopSignSize)),
        {kStopSignSize});
  }

  // Without a theme's icon the stop sign takes the room of the style's own critical icon, which
  // comes at its one size, smaller than the style's icon size.
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_MessageBoxIconSize && !themed_) {
      return kStopSignSize;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

 private:
  static constexpr int kStopSignSize = 32;
  bool themed_;
};

void showBox(QMessageBox& box) {
  box.setWindowModality(Qt::ApplicationModal);
  shownBoxes().push_back(&box);
  const struct Shown {
    ~Shown() { shownBoxes().pop_back(); }
  } shown;
  if (messageBoxObserver()) {
    // The timer fires inside the box's own loop, once the box is on the screen.
    QTimer::singleShot(0, &box, [&box] {
      if (messageBoxObserver()) {
        messageBoxObserver()(box);
      }
    });
  }
  box.exec();
}

// An error box: the critical icon, one OK button, plain text.
void showErrorBox(const QString& caption, const QString& text) {
  // Made only now, when a box is shown, and outliving the box.
  ErrorBoxStyle style;
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
  box.setStyle(&style);
  box.setIcon(QMessageBox::Critical);
  box.setTextFormat(Qt::PlainText);
  showBox(box);
}

QString currentExceptionMessage() {
  try {
    throw;
  } catch (const std::exception& failure) {
    return QString::fromUtf8(failure.what());
  } catch (...) {
    return QString();
  }
}

}  // namespace

int startupShowCommand() noexcept {
  return kShowDefault;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The main form's close ends the application, not the last window's.
  setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() {
  halt();
}

TApplication* TApplication::instance() noexcept {
  return qobject_cast<TApplication*>(QCoreApplication::instance());
}

void TApplication::setTitle(const QString& title) {
  setApplicationName(title);
}

void TApplication::adoptForm(std::unique_ptr<TForm> form) noexcept {
  if (mainForm_ == nullptr) {
    mainForm_ = form.get();
  }
  // createForm has reserved the place.
  forms_.push_back(std::move(form));
}

void TApplication::run(int showCommand) {
  if (mainForm_ == nullptr) {
    return;
  }
  if (showCommand == kShowMaximized) {
    mainForm_->setWindowState(mainForm_->windowState() | Qt::WindowMaximized);
  } else if (showCommand == kShowMinNoActive) {
    mainForm_->setAttribute(Qt::WA_ShowWithoutActivating);
    mainForm_->setWindowState(mainForm_->windowState() | Qt::WindowMinimized);
  }
  if (showCommand == kShowMinNoActive && pendingIcon_) {
    setWindowIcon(std::exchange(pendingIcon_, nullptr)());
  }
  mainForm_->setVisible(true);
  // terminate may already have come, from the main form's OnShow or an error box's loop.
  if (!terminated_) {
    running_ = true;
    exec();
    running_ = false;
  }
}

void TApplication::terminate() {
  terminated_ = true;
  if (running_) {
    // Leaves the main loop and every loop inside it; exec clears the quit request as it returns.
    QCoreApplication::exit(0);
    return;
  }
  // Outside the main loop a quit request would stay in force and end every later loop at once,
  // so the modal showings that run are ended one by one.
  for (const std::unique_ptr<TForm>& form : forms_) {
    form->cancelModal();
  }
  const std::vector<QMessageBox*> boxes = shownBoxes();
  for (QMessageBox* box : boxes) {
    box->done(QMessageBox::Ok);
  }
}

void TApplication::halt() {
  for (const std::unique_ptr<TForm>& form : forms_) {
    form->hide();
  }
  // The last made goes first (AboutBox, then Form1), each out of the list before it ends.
  while (!forms_.empty()) {
    std::unique_ptr<TForm> form = std::move(forms_.back());
    forms_.pop_back();
    form.reset();
  }
  mainForm_ = nullptr;
  terminated_ = false;
}

void TApplication::setSettingsChangeHandler(std::function<void()> handler) {
  settingsChangeHandler_ = std::move(handler);
}

void TApplication::setWindowIconOnceShown(std::function<QIcon()> make) {
  pendingIcon_ = std::move(make);
}

bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange && settingsChangeHandler_) {
    settingsChangeHandler_();
  }
  return QApplication::event(event);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    if (event->type() != QEvent::Expose || !pendingIcon_ || !receiver->isWindowType()) {
      return QApplication::notify(receiver, event);
    }
    const QPointer<QWindow> window = static_cast<QWindow*>(receiver);
    const bool handled = QApplication::notify(receiver, event);
    if (window != nullptr && window->isExposed() && pendingIcon_) {
      // The exposed window has painted and sent its picture; the icon follows in the next round
      // of the event loop.
      QMetaObject::invokeMethod(
          this, [this, make = std::exchange(pendingIcon_, nullptr)] { setWindowIcon(make()); },
          Qt::QueuedConnection);
    }
    return handled;
  } catch (...) {
    handleException();
    return true;
  }
}

void TApplication::handleException() noexcept {
  try {
    try {
      throw;
    } catch (const std::exception& failure) {
      reportFailure(failure);
    } catch (...) {
      reportFailure(QStringLiteral("Exception of class %1").arg(currentExceptionClassName()));
    }
  } catch (...) {
    // The box itself could not be shown (out of memory): there is no one left to tell.
  }
}

QString errorBoxText(const QString& message) {
  // Every character from U+0080 up is above ".", and so is either half of a surrogate pair.
  if (!message.isEmpty() && message.back().unicode() > u'.') {
    return message + u'.';
  }
  return message;
}

void reportFailure(const std::exception& failure) {
  reportFailure(QString::fromUtf8(failure.what()));
}

void reportFailure(const QString& message) {
  // A pressed button or a drag ends before the box takes over the input.
  if (QWidget* grabber = QWidget::mouseGrabber()) {
    grabber->releaseMouse();
  }
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
  }
  const QPointer<QWidget> active = QApplication::activeWindow();
  showErrorBox(QCoreApplication::applicationName().left(kMaxCaptionLength), errorBoxText(message));
  if (active != nullptr && active->isVisible()) {
    active->activateWindow();
  }
}

QString currentExceptionClassName() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type == nullptr) {
    return QString();
  }
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
  QString name = QString::fromUtf8(status == 0 && demangled ? demangled.get() : type->name());
  const qsizetype scope = name.lastIndexOf(QStringLiteral("::"));
  if (scope >= 0 && !name.contains(u'<')) {
    name = name.mid(scope + 2);
  }
  return name;
}

void reportFatalFailure() noexcept {
  try {
    const QString text =
        QStringLiteral("%1: %2").arg(currentExceptionClassName(), currentExceptionMessage());
    showErrorBox(QStringLiteral("Anwendungsfehler"), text);
  } catch (...) {
    // Nothing more can be shown; the caller ends the process with its failure code.
  }
}

MessageBoxObserver setMessageBoxObserver(MessageBoxObserver observer) {
  return std::exchange(messageBoxObserver(), std::move(observer));
}

}  // namespace quillon
