/*
 * Takes the locale name from the environment on each call, turns that locale into items and hands
 * them to localeFormats, for a first load or a later reread.
 */
#include "platform/systemlocale.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "platform/localesource.h"
#include "stamp/localeformats.h"

namespace quillon {

QLocale systemTimeLocale() {
  QByteArray name = qgetenv("LC_ALL");
  // A variable set to an empty string counts as unset, so the search goes on.
  if (name.isEmpty())
    name = qgetenv("LC_TIME");
  if (name.isEmpty())
    name = qgetenv("LANG");
  if (name.isEmpty())
    return QLocale::c();
  return QLocale(QString::fromLatin1(name));
}

void loadSystemLocaleFormats() {
  readLocaleFormats(localeItemsOf(systemTimeLocale()));
}

void reloadSystemLocaleFormats() {
  rereadLocaleFormats(localeItemsOf(systemTimeLocale()));
}

}  // namespace quillon
