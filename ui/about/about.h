// TAboutBox, the Info box, shown modally from the main window.
#pragma once

#include <memory>

#include "forms/form.h"

namespace Ui {
class TAboutBox;
}

namespace quillon {

class TAboutBox : public TForm {
  Q_OBJECT
 public:
  TAboutBox();
  ~TAboutBox() override;

 private:
  std::unique_ptr<Ui::TAboutBox> ui_;
};

// Set at start-up, before the box's construction finishes; valid until the process ends.
extern TAboutBox* AboutBox;

}  // namespace quillon
