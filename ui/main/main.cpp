#include "ui/main/main.h"

#include "ui_main.h"

namespace quillon {

TForm1* Form1 = nullptr;

TForm1::TForm1() : ui_(std::make_unique<Ui::TForm1>()) {
  setupLayout(*ui_);
}

TForm1::~TForm1() = default;

void TForm1::doClose() {
  close();
}

}  // namespace quillon
