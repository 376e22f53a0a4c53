#include "ui/icon.h"

#include <QString>

// The renders live in a resource of this static library; it must be registered by name, from
// the global namespace.
static void registerProgramPicture() {
  Q_INIT_RESOURCE(icon);
}

namespace quillon {

ScaledPicture programPicture() {
  registerProgramPicture();
  return ScaledPicture(QStringLiteral(":/icon"), QSize(32, 32));
}

QIcon programIcon() {
  static const QList<int> windowSizes{16, 24, 32, 48, 64};
  const QIcon themed = QIcon::fromTheme(QStringLiteral(QUILLON_APP_ID));
  if (!themed.isNull()) {
    return sizedIcon(themed, windowSizes);
  }
  return scaledIcon(programPicture(), windowSizes);
}

}  // namespace quillon
