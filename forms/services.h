// The desktop services that the windows call. Each goes through one function whose work a test
// can replace with a hook of its own; setting a hook returns the one it replaces (an empty hook
// restores the desktop's own behaviour).
#pragma once

#include <QString>
#include <QStringView>
#include <functional>

namespace quillon {

class TForm;

// The alert sound. The display's own bell where the platform has one (the X bell, through
// QApplication::beep); elsewhere the desktop's bell sound: the "bell-window-system" event of the
// user's sound theme, played through libcanberra. Qt's Wayland platform has no bell at all.
enum class Bell { Display, ThemeSound };
// The bell that the platform of that name (QGuiApplication::platformName()) rings: only xcb has
// a bell of its own.
Bell bellOf(QStringView platformName);
void beep();
// The hook is told which bell the alert would have rung.
std::function<void(Bell)> setBeepHook(std::function<void(Bell)> hook);

// Opens an address with the desktop's default handler (QDesktopServices::openUrl). Whether the
// desktop could open it is not reported.
void openAddress(const QString& address);
std::function<void(const QString&)> setOpenAddressHook(std::function<void(const QString&)> hook);

// Registers the form as a target for dropped files (text/uri-list), or withdraws it.
void dragAcceptFiles(TForm& form, bool accept);
std::function<void(TForm&, bool)> setDragAcceptFilesHook(std::function<void(TForm&, bool)> hook);

}  // namespace quillon
