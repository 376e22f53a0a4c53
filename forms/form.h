// TForm: a top-level window built from its Qt Designer layout.
//
// A form class derives from TForm, declares its handlers as slots and builds itself in its
// constructor with setupLayout(ui). The layout binds the handlers by name in its <connections>
// (signal of a control, or OnShow()/OnCloseQuery(bool&) of the form, to a slot of the form);
// quillon_form_layouts turns them into a table at build time and uic makes none of them.
// setupLayout makes every binding (forms/binding.h): a name that the form does not have fails the
// construction with EFormError naming it. Each bound handler runs inside a catch of its own, next
// to the handler, that hands a failure to the error box (Qt Widgets is built without exception
// support, so a failure must not unwind through its frames).
//
// Layouts are designed at 96 dpi for a text height of 13 pixels. The form's font is the desktop's
// default font; when its text height (QFontMetrics::height) is not 13, every position and size in
// the layout, the form's client size included, is scaled by text height / 13, each rounded.
//
// The form's rules: OnShow is emitted once, at the first showing, before the window is mapped
// (for a form first shown minimised: when it is restored). Every close runs the close query
// (OnCloseQuery); closing the main form terminates the application. showModal() returns the
// modal result: 1 when a button with modal result 1 was pressed, 2 for the close box, Alt+F4 or
// terminate (forms/modal.cpp). Keys: Esc presses the button marked cancel, Enter the focused
// button or else the button marked default (none: nothing), Shift/Ctrl/Alt with Enter or Esc
// press nothing; Alt plus a letter presses the button whose caption marks it with "&", and while
// a button has the focus the letter alone does the same (forms/keys.h).
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "forms/binding.h"

class QDropEvent;
class QEventLoop;

namespace quillon {

// A form cannot be built (its layout binds a handler that does not exist, ...).
class EFormError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

// The design text height, at 96 dpi.
inline constexpr int kDesignTextHeight = 13;

// Scales a design length to a text height, rounding half away from zero (as MulDiv does).
int scaleToTextHeight(int length, int textHeight) noexcept;

class TForm : public QWidget {
  Q_OBJECT
  Q_PROPERTY(Position position READ position WRITE setPosition)
 public:
  // poDesigned keeps the form where it is (where it was moved to, else where the window manager
  // puts it); poScreenCenter centres the first showing on the primary screen, frame included
  // (placed again once the window manager has framed it and reports the frame), and then becomes
  // poDesigned; poDefaultPosOnly keeps the stored size and leaves the first showing's position to
  // the window manager, even when the form was moved before.
  enum Position { poDesigned, poDefaultPosOnly, poScreenCenter };
  Q_ENUM(Position)

  explicit TForm(QWidget* parent = nullptr);
  ~TForm() override;

  Position position() const noexcept { return position_; }
  void setPosition(Position position) noexcept { position_ = position; }

  int showModal();
  int modalResult() const noexcept { return modalResult_; }
  void setModalResult(int result);
  bool isModal() const noexcept { return modalLoop_ != nullptr; }
  // Ends a modal showing as terminate does: with mrCancel, without the close query.
  void cancelModal();

  // Runs the close query alone; true when the form may close.
  bool closeQuery();

  // False while the labels wait to be sized to their texts: while setupLayout builds the
  // controls, before the bindings are checked and the layout is scaled, and in a form that sizes
  // them at its first showing until then.
  bool sizesLabels() const noexcept { return !buildingLayout_ && labelsSized_; }

  // The drop target's handler, bound in the class: it gets the dropped text/uri-list as it came.
  // Drops are offered only while the form accepts them (dragAcceptFiles in forms/services.h), and
  // are answered as a copy, or a link where the source offers no copy; a source that offers
  // only a move is refused.
  void setDropHandler(std::function<void(const QByteArray& uriList)> handler);
  bool acceptsFileDrops() const noexcept { return acceptsFileDrops_; }
  void setAcceptsFileDrops(bool accept);

  // Runs a bound handler of the receiver, inside the form's catch (used by the bindings that
  // setupLayout makes).
  void runBoundHandler(QObject& receiver, int slotIndex, void** arguments);

 Q_SIGNALS:
  void OnShow();
  void OnCloseQuery(bool& canClose);

 public:
  void setVisible(bool visible) override;

 protected:
  template <class Layout>
  void setupLayout(Layout& layout);
  // Called before setupLayout by a form that is made hidden and may never be shown: its labels
  // are sized to their texts, which measures every character of them in their fonts, only when
  // the form is first shown. Everything else is laid out at once.
  void sizeLabelsAtFirstShowing() noexcept { labelsSized_ = false; }

  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void finishLayout(std::span<const LayoutBinding> bindings);
  void scaleLayout();
  void sizeLabels();
  void runOnShow();
  void placeForFirstShowing();
  bool hasFrame() const;
  void centreOnScreen();
  bool takesDrop(const QDropEvent& event) const;

  bool buildingLayout_ = false;
  bool labelsSized_ = true;
  std::vector<std::unique_ptr<QObject>> bindings_;
  Position position_ = poDesigned;
  bool shownOnce_ = false;
  bool centringPending_ = false;
  bool onShowPending_ = false;
  int modalResult_ = mrNone;
  bool closeAgreed_ = false;
  bool handlerFailed_ = false;
  QEventLoop* modalLoop_ = nullptr;
  bool acceptsFileDrops_ = false;
  std::function<void(const QByteArray&)> dropHandler_;
};

template <class Layout>
void TForm::setupLayout(Layout& layout) {
  buildingLayout_ = true;
  try {
    layout.setupUi(this);
  } catch (...) {
    buildingLayout_ = false;
    throw;
  }
  buildingLayout_ = false;
  finishLayout(LayoutConnections<Layout>::bindings);
}

}  // namespace quillon
