// TForm1, the main window, for now with its "&Exit" button alone. Closing it ends the
// application.
#pragma once

#include <memory>

#include "forms/form.h"

namespace Ui {
class TForm1;
}

namespace quillon {

class TForm1 : public TForm {
  Q_OBJECT
 public:
  TForm1();
  ~TForm1() override;

 public Q_SLOTS:
  void doClose();

 private:
  std::unique_ptr<Ui::TForm1> ui_;
};

// Set at start-up, before the window's construction finishes; valid until the process ends.
extern TForm1* Form1;

}  // namespace quillon
