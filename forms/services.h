// The desktop services that the windows call. Each goes through one function whose work a test
// can replace with a hook of its own; setting a hook returns the one it replaces (an empty hook
// restores the desktop's own behaviour).
#pragma once

#include <QString>
#include <functional>

namespace quillon {

class TForm;

// The alert sound (QApplication::beep).
void beep();
std::function<void()> setBeepHook(std::function<void()> hook);

// Opens an address with the desktop's default handler (QDesktopServices::openUrl). Whether the
// desktop could open it is not reported.
void openAddress(const QString& address);
std::function<void(const QString&)> setOpenAddressHook(std::function<void(const QString&)> hook);

// Registers the form as a target for dropped files (text/uri-list), or withdraws it.
void dragAcceptFiles(TForm& form, bool accept);
std::function<void(TForm&, bool)> setDragAcceptFilesHook(std::function<void(TForm&, bool)> hook);

}  // namespace quillon
