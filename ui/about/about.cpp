#include "ui/about/about.h"

#include "forms/controls.h"
#include "forms/picture.h"
#include "forms/services.h"
#include "ui/icon.h"
#include "ui_about.h"

// The box's own pictures live in a resource of this static library, which nothing else
// references: it must be registered by hand, from the global namespace. ProgramIcon draws the
// program's icon.
static void registerAboutPictures() {
  Q_INIT_RESOURCE(about);
  quillon::registerProgramPicture();
}

namespace quillon {

TAboutBox* AboutBox = nullptr;

QString firstCharacters(const QString& text, qsizetype count) {
  qsizetype end = 0;
  for (qsizetype taken = 0; taken < count && end < text.size(); ++taken) {
    const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                      text.at(end + 1).isLowSurrogate();
    end += pair ? 2 : 1;
  }
  return text.left(end);
}

TAboutBox::TAboutBox() : ui_(std::make_unique<Ui::TAboutBox>()) {
  registerAboutPictures();
  // Made at start-up and perhaps never shown: its texts are measured when it first shows.
  sizeLabelsAtFirstShowing();
  setupLayout(*ui_);
  // A dialog frame: fixed size, a caption bar with the close box only, no system-menu icon.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(size());
  // No icon in the caption, on X11 and Wayland alike: an empty one, since a window without an
  // icon of its own shows the application's.
  setWindowIcon(emptyIcon());
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::doWebLink() {
  openAddress(firstCharacters(ui_->WebLink->text(), kWebAddressLength));
}

}  // namespace quillon
