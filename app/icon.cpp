#include "app/icon.h"

#include <QString>

namespace quillon {

QIcon mainIcon() {
  // Only the sizes a window manager draws: Qt decodes every file added here at once, and the X
  // window icon carries every size. The icon theme holds the larger ones for the desktop.
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64}) {
    icon.addFile(QStringLiteral(":/MAINICON/%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace quillon
