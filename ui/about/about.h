// TAboutBox, the Info box: product name, version, copyright notice and the maker's web address,
// shown modally from the main window. It is made hidden at start-up, hidden again after each
// showing and destroyed only at the end, so it keeps its position between showings.
//
// Every text is fixed in the layout (about.ui.in; the web address comes from the build setting
// QUILLON_WEB_ADDRESS). A click on the address hands it to the desktop; nothing is shown,
// whatever the desktop does with it.
#pragma once

#include <QString>
#include <memory>

#include "forms/form.h"

namespace Ui {
class TAboutBox;
}

namespace quillon {

// The longest address, in characters, that a click hands over; a longer caption is cut.
inline constexpr qsizetype kWebAddressLength = 255;

// The first `count` characters of text, never splitting a character in two (a character outside
// the Basic Multilingual Plane is two UTF-16 units). "a😀b" cut to 2 is "a😀".
QString firstCharacters(const QString& text, qsizetype count);

class TAboutBox : public TForm {
  Q_OBJECT
 public:
  TAboutBox();
  ~TAboutBox() override;

 public Q_SLOTS:
  // Bound to WebLink's click in the layout.
  void doWebLink();

 private:
  std::unique_ptr<Ui::TAboutBox> ui_;
};

// Set at start-up, before the box's construction finishes; valid until the process ends.
extern TAboutBox* AboutBox;

}  // namespace quillon
