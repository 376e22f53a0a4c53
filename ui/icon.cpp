#include "ui/icon.h"

#include <QFileInfo>
#include <QString>

// The renders live in a resource of this static library; it must be registered by name, from
// the global namespace.
static void registerIconResource() {
  Q_INIT_RESOURCE(icon);
}

namespace quillon {

void registerProgramPicture() {
  registerIconResource();
}

ScaledPicture programPicture() {
  registerProgramPicture();
  return ScaledPicture(QStringLiteral(":/icon"), QSize(32, 32));
}

QMap<int, QString> installedIconFiles(const QStringList& themeFolders) {
  // The theme's fixed sizes that a package may fill, asked for by name: listing the theme's
  // folders costs more than these few look-ups.
  static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};
  const QString name = QStringLiteral("/apps/" QUILLON_APP_ID ".png");
  for (const QString& folder : themeFolders) {
    QMap<int, QString> files;
    for (const int size : kSizes) {
      const QString file = QStringLiteral("%1/hicolor/%2x%2").arg(folder).arg(size) + name;
      if (QFileInfo::exists(file)) {
        files.insert(size, file);
      }
    }
    if (!files.isEmpty()) {
      return files;
    }
  }
  return {};
}

QIcon programIcon() {
  static const QList<int> windowSizes{16, 24, 32, 48, 64};
  // Looked up by its file names, not with QIcon::fromTheme: Qt's theme lookup first reads and
  // parses the themes' indexes (hicolor's has thousands of lines), a hundred times as long.
  const QMap<int, QString> installed = installedIconFiles(QIcon::themeSearchPaths());
  return scaledIcon(
      installed.isEmpty() ? programPicture() : ScaledPicture(installed, QSize(32, 32)),
      windowSizes);
}

}  // namespace quillon
