#include "ui/about/about.h"

#include "ui_about.h"

namespace quillon {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox() : ui_(std::make_unique<Ui::TAboutBox>()) {
  setupLayout(*ui_);
}

TAboutBox::~TAboutBox() = default;

}  // namespace quillon
