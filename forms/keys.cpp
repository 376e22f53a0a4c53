#include "forms/keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "forms/controls.h"

namespace quillon {
namespace {

// The first button of this form, shown and enabled, that is so marked.
QAbstractButton* findButton(const QWidget& form,
                            const std::function<bool(const QAbstractButton&)>& marked) {
  for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
    if (button->window() == &form && button->isVisible() && button->isEnabled() &&
        marked(*button)) {
      return button;
    }
  }
  return nullptr;
}

}  // namespace

QAbstractButton* buttonForKey(const QWidget& form, const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                          Qt::AltModifier | Qt::MetaModifier);
  if (held != Qt::NoModifier) {
    return nullptr;
  }
  QAbstractButton* const focused = qobject_cast<QAbstractButton*>(form.focusWidget());
  switch (event.key()) {
    case Qt::Key_Escape:
      return findButton(form, [](const QAbstractButton& button) {
        const auto* pressable = qobject_cast<const TButton*>(&button);
        return pressable != nullptr && pressable->cancel();
      });
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A focused button takes Enter; elsewhere the default button does, if there is one.
      return focused != nullptr ? focused : findButton(form, [](const QAbstractButton& button) {
        const auto* push = qobject_cast<const QPushButton*>(&button);
        return push != nullptr && push->isDefault();
      });
    default:
      // While a button has the focus, the marked letter alone presses its button.
      if (focused == nullptr || event.text().isEmpty()) {
        return nullptr;
      }
      {
        const QKeySequence wanted(
            QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(event.key())));
        return findButton(form, [&wanted](const QAbstractButton& button) {
          return QKeySequence::mnemonic(button.text()) == wanted;
        });
      }
  }
}

}  // namespace quillon
