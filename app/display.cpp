#include "app/display.h"

#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quillon {
namespace {

// libwayland-client, loaded when the check first asks a compositor: on X11 it is never loaded,
// which spares every start there the library's loading and its place in every symbol lookup.
// The protocols' inline requests and the probe below call it through the macros that follow.
struct WaylandClient {
  decltype(&::wl_display_connect_to_fd) display_connect_to_fd;
  decltype(&::wl_display_disconnect) display_disconnect;
  decltype(&::wl_display_get_fd) display_get_fd;
  decltype(&::wl_display_roundtrip) display_roundtrip;
  decltype(&::wl_display_prepare_read) display_prepare_read;
  decltype(&::wl_display_cancel_read) display_cancel_read;
  decltype(&::wl_display_read_events) display_read_events;
  decltype(&::wl_display_dispatch_pending) display_dispatch_pending;
  decltype(&::wl_display_flush) display_flush;
  decltype(&::wl_proxy_marshal_flags) proxy_marshal_flags;
  decltype(&::wl_proxy_add_listener) proxy_add_listener;
  decltype(&::wl_proxy_get_version) proxy_get_version;
  decltype(&::wl_proxy_destroy) proxy_destroy;
  decltype(&::wl_proxy_get_user_data) proxy_get_user_data;
  decltype(&::wl_proxy_set_user_data) proxy_set_user_data;
};

// The library's functions, or null when it or one of them is missing.
const WaylandClient* loadWaylandClient() {
  static const WaylandClient* const loaded = []() -> const WaylandClient* {
    void* library = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      return nullptr;
    }
    static WaylandClient client;
    bool complete = true;
    const auto find = [&](auto& function, const char* name) {
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
      complete = complete && function != nullptr;
    };
    find(client.display_connect_to_fd, "wl_display_connect_to_fd");
    find(client.display_disconnect, "wl_display_disconnect");
    find(client.display_get_fd, "wl_display_get_fd");
    find(client.display_roundtrip, "wl_display_roundtrip");
    find(client.display_prepare_read, "wl_display_prepare_read");
    find(client.display_cancel_read, "wl_display_cancel_read");
    find(client.display_read_events, "wl_display_read_events");
    find(client.display_dispatch_pending, "wl_display_dispatch_pending");
    find(client.display_flush, "wl_display_flush");
    find(client.proxy_marshal_flags, "wl_proxy_marshal_flags");
    find(client.proxy_add_listener, "wl_proxy_add_listener");
    find(client.proxy_get_version, "wl_proxy_get_version");
    find(client.proxy_destroy, "wl_proxy_destroy");
    find(client.proxy_get_user_data, "wl_proxy_get_user_data");
    find(client.proxy_set_user_data, "wl_proxy_set_user_data");
    return complete ? &client : nullptr;
  }();
  return loaded;
}

// Only called once loadWaylandClient() gave the functions.
const WaylandClient& waylandClient() {
  return *loadWaylandClient();
}

}  // namespace
}  // namespace quillon

#define wl_display_connect_to_fd(...) quillon::waylandClient().display_connect_to_fd(__VA_ARGS__)
#define wl_display_disconnect(...) quillon::waylandClient().display_disconnect(__VA_ARGS__)
#define wl_display_get_fd(...) quillon::waylandClient().display_get_fd(__VA_ARGS__)
#define wl_display_roundtrip(...) quillon::waylandClient().display_roundtrip(__VA_ARGS__)
#define wl_display_prepare_read(...) quillon::waylandClient().display_prepare_read(__VA_ARGS__)
#define wl_display_cancel_read(...) quillon::waylandClient().display_cancel_read(__VA_ARGS__)
#define wl_display_read_events(...) quillon::waylandClient().display_read_events(__VA_ARGS__)
#define wl_display_dispatch_pending(...) \
  quillon::waylandClient().display_dispatch_pending(__VA_ARGS__)
#define wl_display_flush(...) quillon::waylandClient().display_flush(__VA_ARGS__)
#define wl_proxy_marshal_flags(...) quillon::waylandClient().proxy_marshal_flags(__VA_ARGS__)
#define wl_proxy_add_listener(...) quillon::waylandClient().proxy_add_listener(__VA_ARGS__)
#define wl_proxy_get_version(...) quillon::waylandClient().proxy_get_version(__VA_ARGS__)
#define wl_proxy_destroy(...) quillon::waylandClient().proxy_destroy(__VA_ARGS__)
#define wl_proxy_get_user_data(...) quillon::waylandClient().proxy_get_user_data(__VA_ARGS__)
#define wl_proxy_set_user_data(...) quillon::waylandClient().proxy_set_user_data(__VA_ARGS__)

// The requests, with the interface descriptions compiled into the program (wayland-protocol.c).
#include <wayland-client-protocol.h>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace quillon {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Qt's windows draw their own title bars unless told not to, and ask for xdg-shell unless told
// otherwise; only then does the compositor's answer decide what Qt does.
bool decorationsLeftToQt() {
  const std::string shell = environment("QT_WAYLAND_SHELL_INTEGRATION");
  return std::getenv("QT_WAYLAND_DISABLE_WINDOWDECORATION") == nullptr &&
         (shell.empty() || shell == "xdg-shell");
}

// What the probe below learns from the compositor.
struct DecorationProbe {
  wl_compositor* compositor = nullptr;
  xdg_wm_base* shell = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;
  bool configured = false;
  std::uint32_t mode = 0;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
  auto& probe = *static_cast<DecorationProbe*>(data);
  const std::string_view offered = interface;
  // Version 1 of each is all the probe needs.
  if (offered == wl_compositor_interface.name && probe.compositor == nullptr) {
    probe.compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  } else if (offered == xdg_wm_base_interface.name && probe.shell == nullptr) {
    probe.shell =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  } else if (offered == zxdg_decoration_manager_v1_interface.name && probe.decorations == nullptr) {
    probe.decorations = static_cast<zxdg_decoration_manager_v1*>(
        wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
  }
}

void onGlobalRemoved(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemoved};

void onPing(void* /*data*/, xdg_wm_base* shell, std::uint32_t serial) {
  xdg_wm_base_pong(shell, serial);
}

const xdg_wm_base_listener shellListener = {onPing};

void onSurfaceConfigure(void* data, xdg_surface* /*surface*/, std::uint32_t /*serial*/) {
  static_cast<DecorationProbe*>(data)->configured = true;
}

const xdg_surface_listener surfaceListener = {onSurfaceConfigure};

void onDecorationConfigure(void* data, zxdg_toplevel_decoration_v1* /*decoration*/,
                           std::uint32_t mode) {
  static_cast<DecorationProbe*>(data)->mode = mode;
}

const zxdg_toplevel_decoration_v1_listener decorationListener = {onDecorationConfigure};

// Reads and dispatches events until the probe's surface is configured, the connection fails or
// the compositor has not answered for a second.
void awaitConfigure(wl_display* display, const DecorationProbe& probe) {
  constexpr int kPatienceMs = 1000;
  pollfd events{wl_display_get_fd(display), POLLIN, 0};
  while (!probe.configured) {
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) {
        return;
      }
    }
    if (wl_display_flush(display) < 0 || ::poll(&events, 1, kPatienceMs) <= 0) {
      wl_display_cancel_read(display);
      return;
    }
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
      return;
    }
  }
}

// Whether the compositor offers xdg-decoration and, asked by a toplevel that leaves the choice
// to it (unset_mode, as Qt asks), draws the title bars itself. The toplevel is never mapped: it
// gets no buffer, and so is never seen. Compositors without the global (weston, Mutter) cost one
// round trip.
bool serverSideDecorations(wl_display* display) {
  DecorationProbe probe;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registryListener, &probe);
  bool serverSide = false;
  if (wl_display_roundtrip(display) >= 0 && probe.compositor != nullptr && probe.shell != nullptr &&
      probe.decorations != nullptr) {
    xdg_wm_base_add_listener(probe.shell, &shellListener, &probe);
    wl_surface* surface = wl_compositor_create_surface(probe.compositor);
    xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(probe.shell, surface);
    xdg_surface_add_listener(shellSurface, &surfaceListener, &probe);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
    zxdg_toplevel_decoration_v1* decoration =
        zxdg_decoration_manager_v1_get_toplevel_decoration(probe.decorations, toplevel);
    zxdg_toplevel_decoration_v1_add_listener(decoration, &decorationListener, &probe);
    zxdg_toplevel_decoration_v1_unset_mode(decoration);
    wl_surface_commit(surface);
    awaitConfigure(display, probe);
    serverSide = probe.configured && probe.mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
    zxdg_toplevel_decoration_v1_destroy(decoration);
    xdg_toplevel_destroy(toplevel);
    xdg_surface_destroy(shellSurface);
    wl_surface_destroy(surface);
  }
  if (probe.decorations != nullptr) {
    zxdg_decoration_manager_v1_destroy(probe.decorations);
  }
  if (probe.shell != nullptr) {
    xdg_wm_base_destroy(probe.shell);
  }
  if (probe.compositor != nullptr) {
    wl_compositor_destroy(probe.compositor);
  }
  wl_registry_destroy(registry);
  wl_display_flush(display);
  return serverSide;
}

}  // namespace

// The empty text when the compositor's socket takes a connection, as libwayland would find it.
std::string DisplayCheck::waylandProblem() {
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
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(socket);
    return "cannot reach the Wayland display \"" + name + "\"";
  }
  if (!decorationsLeftToQt()) {
    ::close(socket);
    return std::string();
  }
  // Without the library Qt's Wayland platform cannot start either; the check leaves that to Qt.
  if (loadWaylandClient() == nullptr) {
    ::close(socket);
    return std::string();
  }
  // The connection made is the one asked on; disconnecting closes the socket.
  wl_display* display = wl_display_connect_to_fd(socket);
  if (display == nullptr) {
    ::close(socket);
    return std::string();
  }
  compositorDecorates_ = serverSideDecorations(display);
  wl_display_disconnect(display);
  return std::string();
}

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

CompositorDecorations::CompositorDecorations(bool compositorDecorates) {
  // A setting of the user's own is never touched: the check leaves the choice to Qt only where
  // there is none.
  if (compositorDecorates && std::getenv("QT_WAYLAND_DISABLE_WINDOWDECORATION") == nullptr) {
    set_ = ::setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 0) == 0;
  }
}

CompositorDecorations::~CompositorDecorations() {
  restore();
}

void CompositorDecorations::restore() {
  if (set_) {
    ::unsetenv("QT_WAYLAND_DISABLE_WINDOWDECORATION");
    set_ = false;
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
