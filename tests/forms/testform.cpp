/*
 * Connects the test form's generated layout with counters and hooks; a counter rises before its
 * hook runs, so the hook already sees its own call counted.
 */
#include "tests/forms/testform.h"

#include "ui_testform.h"

namespace quillon::test {

TTestForm* TestForm = nullptr;

TTestForm::TTestForm() : ui_(std::make_unique<Ui::TTestForm>()) {
  // Has to be read here: it records whether TestForm already pointed to this object while the
  // constructor was still running.
  referenceSetInConstructor = TestForm == this;
  setupLayout(*ui_);
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TTestForm::~TTestForm() = default;

TLabel* TTestForm::label() const {
  return ui_->Label1;
}
TEdit* TTestForm::edit1() const {
  return ui_->Edit1;
}
TEdit* TTestForm::edit2() const {
  return ui_->Edit2;
}
TPanel* TTestForm::panel() const {
  return ui_->Panel1;
}
TBitBtn* TTestForm::goButton() const {
  return ui_->GoButton;
}
TBitBtn* TTestForm::exitButton() const {
  return ui_->ExitButton;
}
TButton* TTestForm::infoButton() const {
  return ui_->InfoButton;
}

void TTestForm::doOnShow() {
  ++shows;
  if (onShow) {
    onShow();
  }
}

// Without a hook, canClose stays as the caller set it.
void TTestForm::doCloseQuery(bool& canClose) {
  ++closeQueries;
  if (onCloseQuery) {
    onCloseQuery(canClose);
  }
}

void TTestForm::goClicked() {
  ++goes;
  if (onGo) {
    onGo();
  }
}

// A hook replaces the closing, so a test that sets one must call close itself if the form should
// go.
void TTestForm::exitClicked() {
  ++exits;
  if (onExit) {
    onExit();
  } else {
    close();
  }
}

void TTestForm::infoClicked() {
  ++infos;
  if (onInfo) {
    onInfo();
  }
}

}  // namespace quillon::test
