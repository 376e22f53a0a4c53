// The keys of a form: Esc presses the button marked cancel, Enter the focused button or else the
// button marked default (none: nothing); with Shift, Ctrl, Alt or Meta held neither presses
// anything. While a button has the focus, the letter that a caption marks with "&" alone presses
// that caption's button (Alt plus the letter is Qt's own mnemonic).
#pragma once

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace quillon {

// The button of the form (a top-level window) that the key press presses, or nullptr: the first
// one so marked that is shown and enabled.
QAbstractButton* buttonForKey(const QWidget& form, const QKeyEvent& event);

}  // namespace quillon
