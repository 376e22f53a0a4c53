// A dialog-like form for the tests: "OK" (default, modal result 1) and "&Fail", whose handler
// throws. Centred at its first showing.
#pragma once

#include <memory>

#include "forms/controls.h"
#include "forms/form.h"

namespace Ui {
class TModalForm;
}

namespace quillon::test {

class TModalForm : public TForm {
  Q_OBJECT
 public:
  TModalForm();
  ~TModalForm() override;

  TButton* okButton() const;
  TButton* failButton() const;
  int failures = 0;

 public Q_SLOTS:
  void failClicked();

 private:
  std::unique_ptr<Ui::TModalForm> ui_;
};

extern TModalForm* ModalForm;

}  // namespace quillon::test
