#include "forms/services.h"

#include <canberra.h>
#include <dlfcn.h>

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <utility>

#include "forms/form.h"

namespace quillon {
namespace {

std::function<void(Bell)>& beepHook() {
  static std::function<void(Bell)> hook;
  return hook;
}

// The desktop's bell sound. libcanberra is opened at the first beep that needs it, not linked:
// start-up then loads neither it nor its sound drivers and codecs, and a session with a bell of
// its own never loads them at all.
class ThemeSound {
 public:
  static ThemeSound& instance() {
    static ThemeSound sound;
    return sound;
  }
  ThemeSound(const ThemeSound&) = delete;
  ThemeSound& operator=(const ThemeSound&) = delete;

  // Without libcanberra, or without a sound device or server, nothing sounds.
  void play() {
    if (context_ == nullptr) {
      return;
    }
    // Cached by the sound server, as desktops do for event sounds, so that a second alert sounds
    // at once.
    play_(context_, 0, CA_PROP_EVENT_ID, "bell-window-system", CA_PROP_EVENT_DESCRIPTION, "Alert",
          CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
  }

 private:
  ThemeSound() {
    library_ = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (library_ == nullptr) {
      return;
    }
    const auto create =
        reinterpret_cast<decltype(&ca_context_create)>(dlsym(library_, "ca_context_create"));
    const auto changeProps = reinterpret_cast<decltype(&ca_context_change_props)>(
        dlsym(library_, "ca_context_change_props"));
    play_ = reinterpret_cast<decltype(&ca_context_play)>(dlsym(library_, "ca_context_play"));
    destroy_ =
        reinterpret_cast<decltype(&ca_context_destroy)>(dlsym(library_, "ca_context_destroy"));
    if (create == nullptr || changeProps == nullptr || play_ == nullptr || destroy_ == nullptr ||
        create(&context_) != CA_SUCCESS) {
      context_ = nullptr;
      return;
    }
    // Names the program to the sound server (its volume control lists it by these).
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
    changeProps(context_, CA_PROP_APPLICATION_NAME, name.constData(), CA_PROP_APPLICATION_ID,
                id.constData(), nullptr);
  }

  // The library stays loaded to the end: its sound drivers may still run threads of their own.
  ~ThemeSound() {
    if (context_ != nullptr) {
      destroy_(context_);
    }
  }

  void* library_ = nullptr;
  ca_context* context_ = nullptr;
  decltype(&ca_context_play) play_ = nullptr;
  decltype(&ca_context_destroy) destroy_ = nullptr;
};

std::function<void(const QString&)>& openAddressHook() {
  static std::function<void(const QString&)> hook;
  return hook;
}

std::function<void(TForm&, bool)>& dragAcceptFilesHook() {
  static std::function<void(TForm&, bool)> hook;
  return hook;
}

}  // namespace

Bell bellOf(QStringView platformName) {
  return platformName == u"xcb" ? Bell::Display : Bell::ThemeSound;
}

void beep() {
  const Bell bell = bellOf(QGuiApplication::platformName());
  if (beepHook()) {
    beepHook()(bell);
    return;
  }
  if (bell == Bell::Display) {
    QApplication::beep();
  } else {
    ThemeSound::instance().play();
  }
}

std::function<void(Bell)> setBeepHook(std::function<void(Bell)> hook) {
  return std::exchange(beepHook(), std::move(hook));
}

void openAddress(const QString& address) {
  if (openAddressHook()) {
    openAddressHook()(address);
    return;
  }
  // An address without a scheme ("www.example.com") is taken as a web address, as shells do.
  QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

std::function<void(const QString&)> setOpenAddressHook(std::function<void(const QString&)> hook) {
  return std::exchange(openAddressHook(), std::move(hook));
}

void dragAcceptFiles(TForm& form, bool accept) {
  if (dragAcceptFilesHook()) {
    dragAcceptFilesHook()(form, accept);
    return;
  }
  form.setAcceptsFileDrops(accept);
}

std::function<void(TForm&, bool)> setDragAcceptFilesHook(std::function<void(TForm&, bool)> hook) {
  return std::exchange(dragAcceptFilesHook(), std::move(hook));
}

}  // namespace quillon
