/*
 * Builds the form from its Ui object, which owns the layout that the button accessors read.
 */
#include "tests/forms/modalform.h"

#include <stdexcept>

#include "ui_modalform.h"

namespace quillon::test {

TModalForm* ModalForm = nullptr;

TModalForm::TModalForm() : ui_(std::make_unique<Ui::TModalForm>()) {
  setupLayout(*ui_);
}

// Defaulted here, where Ui::TModalForm is complete, as unique_ptr needs to delete it.
TModalForm::~TModalForm() = default;

TButton* TModalForm::okButton() const {
  return ui_->OKButton;
}
TButton* TModalForm::failButton() const {
  return ui_->FailButton;
}

void TModalForm::failClicked() {
  // Counted before the throw, so the count survives the exception.
  ++failures;
  throw std::runtime_error("Der Dialog ist gescheitert");
}

}  // namespace quillon::test
