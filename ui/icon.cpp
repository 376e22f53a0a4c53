#include "ui/icon.h"

#include <QDir>
#include <QFileInfo>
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

QMap<int, QString> installedIconFiles(const QStringList& themeFolders) {
  const QString name = QStringLiteral(QUILLON_APP_ID ".png");
  for (const QString& folder : themeFolders) {
    const QString theme = folder + QStringLiteral("/hicolor/");
    QMap<int, QString> files;
    // The theme's size folders are named "48x48"; each may hold the icon in apps/.
    const QStringList sizes = QDir(theme).entryList({QStringLiteral("*x*")}, QDir::Dirs);
    for (const QString& size : sizes) {
      bool number = false;
      const int width = size.section(u'x', 0, 0).toInt(&number);
      const QString file = theme + size + QStringLiteral("/apps/") + name;
      if (number && width > 0 && size == QStringLiteral("%1x%1").arg(width) &&
          QFileInfo::exists(file)) {
        files.insert(width, file);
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
  // Looked up by its file names, not with QIcon::fromTheme: Qt's theme lookup reads and parses
  // the themes' indexes first, which took a sixth of the start-up time.
  const QMap<int, QString> installed = installedIconFiles(QIcon::themeSearchPaths());
  return scaledIcon(
      installed.isEmpty() ? programPicture() : ScaledPicture(installed, QSize(32, 32)),
      windowSizes);
}

}  // namespace quillon
