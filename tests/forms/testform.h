// A small main-window-like form for the tests: a label, two edits and a bottom panel with a
// default button ("&Go"), a cancel button ("&Exit") and a plain one ("&Info"). Each handler counts
// and then runs what the test put in its hook.
#pragma once

#include <functional>
#include <memory>

#include "forms/controls.h"
#include "forms/form.h"

namespace Ui {
class TTestForm;
}

namespace quillon::test {

class TTestForm : public TForm {
  Q_OBJECT
 public:
  TTestForm();
  ~TTestForm() override;

  TLabel* label() const;
  TEdit* edit1() const;
  TEdit* edit2() const;
  TPanel* panel() const;
  TBitBtn* goButton() const;
  TBitBtn* exitButton() const;
  TButton* infoButton() const;

  std::function<void()> onShow;
  std::function<void(bool&)> onCloseQuery;
  std::function<void()> onGo;
  std::function<void()> onExit;
  std::function<void()> onInfo;
  int shows = 0;
  int closeQueries = 0;
  int goes = 0;
  int exits = 0;
  int infos = 0;
  bool referenceSetInConstructor = false;

 public Q_SLOTS:
  void doOnShow();
  void doCloseQuery(bool& canClose);
  void goClicked();
  void exitClicked();
  void infoClicked();

 private:
  std::unique_ptr<Ui::TTestForm> ui_;
};

// The reference that createForm fills in the tests.
extern TTestForm* TestForm;

}  // namespace quillon::test
