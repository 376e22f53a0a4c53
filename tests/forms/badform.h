// A form whose layout binds Button1's click to doesNotExist(), a handler it does not have.
#pragma once

#include <memory>

#include "forms/form.h"

namespace Ui {
class TBadForm;
}

namespace quillon::test {

class TBadForm : public TForm {
  Q_OBJECT
 public:
  TBadForm();
  ~TBadForm() override;

 public Q_SLOTS:
  void doesExist() {}

 private:
  std::unique_ptr<Ui::TBadForm> ui_;
};

extern TBadForm* BadForm;

}  // namespace quillon::test
