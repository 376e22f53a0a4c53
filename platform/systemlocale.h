// The user's locale, read into localeFormats.
//
// Qt's system locale (QLocale::system()) takes its date and time conventions from the locale
// named by LC_ALL, else LC_TIME, else LANG, else C; but Qt reads them once per process and keeps
// them, also across QEvent::LocaleChange. The locale is therefore named afresh from the
// environment on every call here, by the same rule.
#pragma once

#include <QLocale>

namespace quillon {

// The locale whose date and time conventions the system locale has now.
QLocale systemTimeLocale();

// At start-up, before any window: all of localeFormats.
void loadSystemLocaleFormats();

// After QEvent::LocaleChange: separators, short date, markers and time pattern; the month and
// day names keep their start-up values.
void reloadSystemLocaleFormats();

}  // namespace quillon
