#include "forms/controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QString>
#include <algorithm>

#include "forms/form.h"

namespace quillon {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  // A path such as "<b>" is text to show, not markup.
  setTextFormat(Qt::PlainText);
}

void TLabel::setText(const QString& text) {
  QLabel::setText(text);
  adjustToText();
}

void TLabel::setWordWrap(bool on) {
  QLabel::setWordWrap(on);
  adjustToText();
}

void TLabel::setAutoSize(bool on) {
  autoSize_ = on;
  adjustToText();
}

void TLabel::adjustToText() {
  if (!autoSize_) {
    return;
  }
  // A layout sets properties in its own order: a font before wordWrap would shrink a wrapped
  // label to its unwrapped text and lose the designed width. The form sizes every label once its
  // layout is complete (or at its first showing).
  if (const auto* form = qobject_cast<const TForm*>(window());
      form != nullptr && !form->sizesLabels()) {
    return;
  }
  if (wordWrap()) {
    // The width stays; the text breaks into lines no wider and the height follows. A word wider
    // than the label cannot break and widens it instead of being cut off. Words end at ASCII
    // white space (a no-break space joins); they are split by hand, as a regular expression
    // would load its engine at start-up for this alone.
    const auto isBlank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    int widest = width();
    const QString shown = text();
    const QFontMetrics metrics = fontMetrics();
    for (qsizetype end = 0; end < shown.size();) {
      qsizetype begin = end;
      while (begin < shown.size() && isBlank(shown.at(begin))) {
        ++begin;
      }
      end = begin;
      while (end < shown.size() && !isBlank(shown.at(end))) {
        ++end;
      }
      if (end > begin) {
        const int advance = metrics.horizontalAdvance(shown.sliced(begin, end - begin));
        widest = std::max(widest, advance + margin() * 2);
      }
    }
    resize(widest, heightForWidth(widest));
  } else {
    resize(sizeHint());
  }
}

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    adjustToText();
  }
}

void TLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt passes a double-click on to mousePressEvent, but the second press of a double-click is no
  // click of its own: it is forgotten after that.
  QLabel::mouseDoubleClickEvent(event);
  pressed_ = false;
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) {
    emit clicked();
  }
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  // Dropped files are for the form, not text to insert.
  setAcceptDrops(false);
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
      break;
    default:
      selectAll();
      break;
  }
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
  followParent();
}

void TPanel::setBevelOuter(BevelCut cut) {
  bevelOuter_ = cut;
  update();
}

void TPanel::setBevelInner(BevelCut cut) {
  bevelInner_ = cut;
  update();
}

void TPanel::setBevelWidth(int width) {
  bevelWidth_ = std::max(1, width);
  update();
}

void TPanel::setAlign(Align align) {
  align_ = align;
  applyAlign();
}

void TPanel::followParent() {
  if (watchedParent_ == parentWidget()) {
    return;
  }
  if (watchedParent_ != nullptr) {
    watchedParent_->removeEventFilter(this);
  }
  watchedParent_ = parentWidget();
  if (watchedParent_ != nullptr) {
    watchedParent_->installEventFilter(this);
  }
}

void TPanel::applyAlign() {
  if (align_ != alBottom || parentWidget() == nullptr) {
    return;
  }
  const QSize area = parentWidget()->size();
  setGeometry(0, area.height() - height(), area.width(), height());
}

bool TPanel::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) {
    followParent();
    applyAlign();
  }
  return QFrame::event(event);
}

bool TPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedParent_ && event->type() == QEvent::Resize) {
    applyAlign();
  }
  return QFrame::eventFilter(watched, event);
}

void TPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QRect area = rect();
  painter.fillRect(area, palette().color(backgroundRole()));
  const QColor light = palette().color(QPalette::Light);
  const QColor dark = palette().color(QPalette::Dark);
  // From the outside in: the outer bevel, then the inner one.
  for (const BevelCut cut : {bevelOuter_, bevelInner_}) {
    if (cut == bvNone) {
      continue;
    }
    const QColor& topLeft = cut == bvRaised ? light : dark;
    const QColor& bottomRight = cut == bvRaised ? dark : light;
    for (int step = 0; step < bevelWidth_ && area.width() > 1 && area.height() > 1; ++step) {
      painter.setPen(topLeft);
      painter.drawLine(area.topLeft(), area.topRight());
      painter.drawLine(area.topLeft(), area.bottomLeft());
      painter.setPen(bottomRight);
      painter.drawLine(area.bottomLeft(), area.bottomRight());
      painter.drawLine(area.topRight(), area.bottomRight());
      area.adjust(1, 1, -1, -1);
    }
  }
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  // Enter follows the form's rules; an auto-default button would take it itself.
  setAutoDefault(false);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (modalResult_ == 0) {
      return;
    }
    // The result is set before the handlers run, as a dialog expects.
    if (auto* form = qobject_cast<TForm*>(window()); form != nullptr) {
      form->setModalResult(modalResult_);
    }
  });
}

bool TButton::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    // Alt plus the marked letter presses the button at once, without moving the focus.
    if (!static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
      click();
      return true;
    }
  }
  return QPushButton::event(event);
}

void TButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Left to the form, which presses nothing when Shift, Ctrl or Alt is held.
    event->ignore();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent) {}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QString& folder) {
  folder_ = folder;
  listed_ = false;
  update();
}

void TImage::setPictureSize(QSize size) {
  size_ = size;
  listed_ = false;
  update();
}

const ScaledPicture& TImage::scaledPicture() const {
  if (!listed_) {
    picture_ = folder_.isEmpty() ? ScaledPicture() : ScaledPicture(folder_, size_);
    listed_ = true;
  }
  return picture_;
}

void TImage::setTransparent(bool on) {
  transparent_ = on;
  update();
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (!transparent_) {
    painter.fillRect(rect(), palette().color(backgroundRole()));
  }
  // Icons keep their natural size whatever stretch says.
  painter.drawPixmap(QPoint(0, 0), scaledPicture().pixmap(devicePixelRatioF()));
}

}  // namespace quillon
