#include "app/display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The empty text when the compositor's socket takes a connection, as libwayland would find it.
std::string waylandProblem() {
  // A socket the compositor handed over is used as it is; taking it here would spend it.
  if (!environment("WAYLAND_SOCKET").empty()) {
    return std::string();
  }
  std::string name = environment("WAYLAND_DISPLAY");
  if (name.empty()) {
    name = "wayland-0";
  }
  std::string path = name;
  if (name.front() != '/') {
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    if (runtime.empty()) {
      return "cannot reach the Wayland display \"" + name + "\": XDG_RUNTIME_DIR is not set";
    }
    path = runtime + "/" + name;
  }
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) {
    return "cannot reach the Wayland display \"" + name + "\": its path is too long";
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) {
    return "cannot reach the Wayland display \"" + name + "\"";
  }
  const bool reached =
      ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(socket);
  return reached ? std::string() : "cannot reach the Wayland display \"" + name + "\"";
}

}  // namespace

// The empty text when the X server of DISPLAY answers.
std::string DisplayCheck::xcbProblem() {
  const std::string display = environment("DISPLAY");
  if (display.empty()) {
    return "no display: DISPLAY is not set";
  }
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return "cannot open the display \"" + display + "\"";
  }
  close();
  connection_ = connection;
  return std::string();
}

std::string DisplayCheck::platformProblem(std::string_view platform) {
  // "xcb:option=value" names the plugin before the colon.
  const std::string_view name = platform.substr(0, platform.find(':'));
  if (name == "xcb") {
    return xcbProblem();
  }
  if (name.substr(0, 7) == "wayland") {
    return waylandProblem();
  }
  return std::string();
}

DisplayCheck::DisplayCheck() {
  std::string platforms = environment("QT_QPA_PLATFORM");
  if (platforms.empty()) {
    const bool wayland = !environment("WAYLAND_DISPLAY").empty() ||
                         !environment("WAYLAND_SOCKET").empty() ||
                         environment("XDG_SESSION_TYPE") == "wayland";
    if (!wayland && environment("DISPLAY").empty()) {
      problem_ = "no display: neither WAYLAND_DISPLAY nor DISPLAY is set";
      return;
    }
    platforms = wayland ? "wayland;xcb" : "xcb";
  }
  std::string firstProblem;
  std::string_view rest = platforms;
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    const std::string_view platform = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (platform.empty()) {
      continue;
    }
    std::string problem = platformProblem(platform);
    if (problem.empty()) {
      return;
    }
    if (firstProblem.empty()) {
      firstProblem = std::move(problem);
    }
  }
  problem_ = std::move(firstProblem);
}

DisplayCheck::~DisplayCheck() {
  close();
}

void DisplayCheck::close() {
  if (connection_ != nullptr) {
    xcb_disconnect(connection_);
    connection_ = nullptr;
  }
}

namespace {

struct HeldMessage {
  QtMsgType type;
  std::string file;
  int line;
  std::string function;
  std::string category;
  QString text;
};

std::vector<HeldMessage>& heldMessages() {
  static std::vector<HeldMessage> messages;
  return messages;
}

QtMessageHandler& passedOnTo() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

std::string orEmpty(const char* text) {
  return text == nullptr ? std::string() : std::string(text);
}

const char* orNull(const std::string& text) {
  return text.empty() ? nullptr : text.c_str();
}

[[noreturn]] void platformFailed() {
  const std::string platform = environment("QT_QPA_PLATFORM");
  if (platform.empty()) {
    std::fputs("quillon: no window system platform of Qt's could start\n", stderr);
  } else {
    std::fprintf(stderr, "quillon: the platform \"%s\" (QT_QPA_PLATFORM) cannot start\n",
                 platform.c_str());
  }
  std::_Exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Qt sends this when no platform plugin could start, and aborts once it returns.
  if (type == QtFatalMsg) {
    platformFailed();
  }
  heldMessages().push_back(HeldMessage{type, orEmpty(context.file), context.line,
                                       orEmpty(context.function), orEmpty(context.category), text});
}

}  // namespace

PlatformStartGuard::PlatformStartGuard() {
  passedOnTo() = qInstallMessageHandler(holdMessage);
}

PlatformStartGuard::~PlatformStartGuard() {
  passOn();
}

void PlatformStartGuard::release() {
  // A plugin that started without a screen (linuxfb without a frame buffer) makes Qt abort at the
  // first window.
  if (held_ && QGuiApplication::primaryScreen() == nullptr) {
    platformFailed();
  }
  passOn();
}

void PlatformStartGuard::passOn() {
  if (!held_) {
    return;
  }
  held_ = false;
  qInstallMessageHandler(passedOnTo());
  std::vector<HeldMessage> messages = std::move(heldMessages());
  heldMessages().clear();
  if (passedOnTo() == nullptr) {
    return;
  }
  for (const HeldMessage& message : messages) {
    const QMessageLogContext context(orNull(message.file), message.line, orNull(message.function),
                                     orNull(message.category));
    passedOnTo()(message.type, context, message.text);
  }
}

}  // namespace quillon
