// TApplication: the one application object, over QApplication.
//
// It holds the application title (the application name, which is also the X11 class), creates
// the forms (the first one created is the main form), shows the main form and runs the event
// loop, and ends it. Every exception that escapes a handler is caught, in TApplication::notify or
// next to the handler (see form.h), and shown by reportFailure; the loop then goes on.
//
//   TApplication application(argc, argv);
//   application.setTitle("quillon");
//   application.createForm(Form1);      // Form1 is set before TForm1's constructor runs
//   application.createForm(AboutBox);
//   application.run(startupShowCommand());
//   application.halt();                 // AboutBox is destroyed, then Form1
#pragma once

#include <QApplication>
#include <QIcon>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "forms/form.h"

class QMessageBox;

namespace quillon {

// Show commands, with the values of the start-up information they stand for.
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowMinNoActive = 7;
inline constexpr int kShowDefault = 10;

// Linux hands a program no show command; this is what the start-up information reports.
int startupShowCommand() noexcept;

class TApplication : public QApplication {
  Q_OBJECT
 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // The running application object, or nullptr.
  static TApplication* instance() noexcept;

  void setTitle(const QString& title);

  // Makes a form of class F. The reference points at the object before F's constructor runs
  // (handlers that run while the form is built may use it) and is cleared again when the
  // construction fails; the failure then travels on. The first form made is the main form.
  template <class F>
  void createForm(F*& reference);

  TForm* mainForm() const noexcept { return mainForm_; }

  // Shows the main form as the show command says and runs the event loop until terminate.
  // 3 shows it maximised; 7 shows it minimised, and its OnShow then runs when it is restored.
  void run(int showCommand);
  // Ends the event loop and every modal showing (which returns mrCancel) and error box inside
  // it. Outside run it ends the showings and boxes that are up, and the terminated flag keeps a
  // later run from looping.
  void terminate();
  bool terminated() const noexcept { return terminated_; }

  // Destroys the forms in the reverse order of their creation. The object can run again.
  void halt();

  // Called when the desktop announces changed locale settings.
  void setSettingsChangeHandler(std::function<void()> handler);

  // The application's window icon (every window's that has none of its own), made by `make` and
  // given once the first window is on the screen, its first expose handled: the first paint then
  // waits neither for finding the icon nor for decoding it, which X11 does for every size offered
  // when a window is made. A main form that run shows minimised is not drawn until it is
  // restored, and its task-bar entry shows the icon: there the icon is given before the showing.
  void setWindowIconOnceShown(std::function<QIcon()> make);

  // Catches what delivering the event throws.
  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the exception being handled in the error box. Call it only inside a catch block.
  static void handleException() noexcept;

 protected:
  bool event(QEvent* event) override;

 private:
  void adoptForm(std::unique_ptr<TForm> form) noexcept;

  // In the order of their creation; halt destroys them from the back.
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool running_ = false;
  std::function<void()> settingsChangeHandler_;
  std::function<QIcon()> pendingIcon_;
};

template <class F>
void TApplication::createForm(F*& reference) {
  static_assert(std::is_base_of_v<TForm, F>, "createForm makes forms only");
  // The storage comes first so that the reference can name the form while it is being built; it
  // is freed again when the construction fails.
  struct FreeStorage {
    void operator()(void* storage) const noexcept { ::operator delete(storage); }
  };
  std::unique_ptr<void, FreeStorage> storage(::operator new(sizeof(F)));
  forms_.reserve(forms_.size() + 1);
  reference = static_cast<F*>(storage.get());
  try {
    new (storage.get()) F();
  } catch (...) {
    reference = nullptr;
    throw;
  }
  // From here the form owns its storage: deleting it runs F's destructor and frees it.
  adoptForm(std::unique_ptr<TForm>(static_cast<F*>(storage.release())));
}

// The error box: the failure's message, with a full stop added where errorBoxText says, under
// the application title, with the critical icon and one OK button. The other windows take no
// input while it is shown; the window that was active is activated again afterwards.
void reportFailure(const std::exception& failure);
void reportFailure(const QString& message);

// The text of the error box for a message: a full stop is appended when the message is not empty
// and its last character's code is above that of ".". "Done!" stays, "Why?" gets one.
QString errorBoxText(const QString& message);

// The box shown when start-up fails: caption "Anwendungsfehler", the failure's class and
// message. Call it only inside a catch block.
void reportFatalFailure() noexcept;

// The class name of the exception being handled, without its namespace ("EConvertError").
QString currentExceptionClassName();

// Every box that reportFailure and reportFatalFailure show is handed to the observer once it is on
// the screen. Tests use it to read and answer the box; the previous observer is returned.
using MessageBoxObserver = std::function<void(QMessageBox& box)>;
MessageBoxObserver setMessageBoxObserver(MessageBoxObserver observer);

}  // namespace quillon
