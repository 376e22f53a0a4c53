#include "app/icon.h"

#include <QString>

namespace quillon {

QIcon mainIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/MAINICON/%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace quillon
