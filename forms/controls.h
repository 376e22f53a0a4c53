// The controls that layouts use, as Qt Designer custom widgets (header "forms/controls.h").
//
//   TLabel   QLabel, plain text, sized to its text (autoSize, on by default); wordWrap keeps the
//            width and grows the height. clicked(): press and release over the label, not the
//            second press of a double-click.
//   TEdit    QLineEdit (readOnly). Gaining the focus by the keyboard or by the window's activation
//            selects the whole text; a click places the caret.
//   TPanel   QFrame drawn with an outer and an inner bevel (bevelOuter, bevelInner: bvNone,
//            bvLowered, bvRaised; bevelWidth), filled with the background. align alBottom keeps it
//            along the bottom edge of its parent at full width.
//   TButton  QPushButton. cancel: Esc presses it; default (QPushButton's own): Enter presses it;
//            modalResult: pressing it in a modal form ends the showing with that result. Never
//            autoDefault, so that Enter follows the form's rules.
//   TBitBtn  a TButton (captions only, no glyphs here).
//   TImage   draws its picture at its natural size (pictureSize) at the top-left corner; stretch
//            does not scale icons; transparent leaves the parent visible around and beneath it.
//            picture names a folder of renders (ScaledPicture): the one that fits the screen's
//            pixel ratio is decoded when the control is first drawn, not before.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "forms/picture.h"

namespace quillon {

class TLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
  Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
 public:
  explicit TLabel(QWidget* parent = nullptr);

  // Hide QLabel's: the label sizes itself to each new text.
  void setText(const QString& text);
  void setWordWrap(bool on);
  bool autoSize() const noexcept { return autoSize_; }
  void setAutoSize(bool on);
  void adjustToText();

 Q_SIGNALS:
  void clicked();

 protected:
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool autoSize_ = true;
  bool pressed_ = false;
};

class TEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEdit(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

class TPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(BevelCut bevelOuter READ bevelOuter WRITE setBevelOuter)
  Q_PROPERTY(BevelCut bevelInner READ bevelInner WRITE setBevelInner)
  Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
  Q_PROPERTY(Align align READ align WRITE setAlign)
 public:
  enum BevelCut { bvNone, bvLowered, bvRaised };
  Q_ENUM(BevelCut)
  enum Align { alNone, alBottom };
  Q_ENUM(Align)

  explicit TPanel(QWidget* parent = nullptr);

  BevelCut bevelOuter() const noexcept { return bevelOuter_; }
  void setBevelOuter(BevelCut cut);
  BevelCut bevelInner() const noexcept { return bevelInner_; }
  void setBevelInner(BevelCut cut);
  int bevelWidth() const noexcept { return bevelWidth_; }
  void setBevelWidth(int width);
  Align align() const noexcept { return align_; }
  void setAlign(Align align);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void followParent();
  void applyAlign();

  BevelCut bevelOuter_ = bvRaised;
  BevelCut bevelInner_ = bvNone;
  int bevelWidth_ = 1;
  Align align_ = alNone;
  QWidget* watchedParent_ = nullptr;
};

class TButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(bool cancel READ cancel WRITE setCancel)
  Q_PROPERTY(int modalResult READ modalResult WRITE setModalResult)
 public:
  explicit TButton(QWidget* parent = nullptr);

  bool cancel() const noexcept { return cancel_; }
  void setCancel(bool on) noexcept { cancel_ = on; }
  int modalResult() const noexcept { return modalResult_; }
  void setModalResult(int result) noexcept { modalResult_ = result; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool cancel_ = false;
  int modalResult_ = 0;
};

class TBitBtn : public TButton {
  Q_OBJECT
 public:
  explicit TBitBtn(QWidget* parent = nullptr);
};

class TImage : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString picture READ picture WRITE setPicture)
  Q_PROPERTY(QSize pictureSize READ pictureSize WRITE setPictureSize)
  Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
  Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
 public:
  explicit TImage(QWidget* parent = nullptr);

  QString picture() const { return folder_; }
  void setPicture(const QString& folder);
  QSize pictureSize() const { return size_; }
  void setPictureSize(QSize size);
  // The renders behind the picture; nothing of it is decoded before the first paint.
  const ScaledPicture& scaledPicture() const;
  bool stretch() const noexcept { return stretch_; }
  void setStretch(bool on) noexcept { stretch_ = on; }
  bool transparent() const noexcept { return transparent_; }
  void setTransparent(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString folder_;
  QSize size_;
  mutable ScaledPicture picture_;
  mutable bool listed_ = false;
  bool stretch_ = false;
  bool transparent_ = false;
};

}  // namespace quillon
