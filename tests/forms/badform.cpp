/*
 * Builds a form whose constructor throws EFormError, so BadForm stays null afterwards.
 */
#include "tests/forms/badform.h"

#include "ui_badform.h"

namespace quillon::test {

TBadForm* BadForm = nullptr;

TBadForm::TBadForm() : ui_(std::make_unique<Ui::TBadForm>()) {
  setupLayout(*ui_);
}

TBadForm::~TBadForm() = default;

}  // namespace quillon::test
