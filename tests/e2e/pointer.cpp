// A pointer for a Wayland session without input devices, through wlroots' virtual pointer
// (zwlr_virtual_pointer_manager_v1). It stays for as long as it runs, so that clients see a seat
// with a pointer, and reads commands from standard input, one a line:
//   move X Y     the pointer to (X, Y) of the 1024 x 768 layout (absolute motion)
//   press        the left button down
//   release      the left button up
// It answers each with "ok" once the compositor has handled it (a round trip).
#include <linux/input-event-codes.h>
#include <time.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The protocol's two interfaces, written out: no description of it comes with the system.
const wl_interface* noTypes[5] = {};
extern const wl_interface virtualPointerInterface;
const wl_interface* createTypes[2] = {&wl_seat_interface, &virtualPointerInterface};

const wl_message pointerRequests[] = {
    {"motion", "uff", noTypes},   {"motion_absolute", "uuuuu", noTypes},
    {"button", "uuu", noTypes},   {"axis", "uuf", noTypes},
    {"frame", "", noTypes},       {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes}, {"axis_discrete", "uufi", noTypes},
    {"destroy", "", noTypes},
};
const wl_interface virtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9,
                                              pointerRequests,           0, nullptr};

const wl_message managerRequests[] = {
    {"create_virtual_pointer", "?on", createTypes},
    {"destroy", "", noTypes},
};
const wl_interface managerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, managerRequests, 0, nullptr};

enum PointerRequest : std::uint32_t { kMotionAbsolute = 1, kButton = 2, kFrame = 4 };
constexpr std::uint32_t kExtentX = 1024;
constexpr std::uint32_t kExtentY = 768;

struct Globals {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
  auto& globals = *static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.seat == nullptr) {
    globals.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, managerInterface.name) == 0) {
    globals.manager =
        static_cast<wl_proxy*>(wl_registry_bind(registry, name, &managerInterface, 1));
  }
}

void onGlobalRemoved(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemoved};

std::uint32_t nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

int fail(const char* what) {
  std::fprintf(stderr, "pointer: %s\n", what);
  return 1;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    return fail("no Wayland display");
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registryListener, &globals);
  wl_display_roundtrip(display);
  if (globals.seat == nullptr || globals.manager == nullptr) {
    return fail("the compositor offers no seat or no virtual pointer");
  }
  auto* pointer = wl_proxy_marshal_flags(globals.manager, 0, &virtualPointerInterface, 1, 0,
                                         globals.seat, nullptr);
  if (wl_display_roundtrip(display) < 0) {
    return fail("the virtual pointer was refused");
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "move") {
      std::uint32_t x = 0;
      std::uint32_t y = 0;
      if (!(words >> x >> y)) {
        return fail("move takes X and Y");
      }
      wl_proxy_marshal_flags(pointer, kMotionAbsolute, nullptr, 1, 0, nowMs(), x, y, kExtentX,
                             kExtentY);
    } else if (command == "press" || command == "release") {
      wl_proxy_marshal_flags(
          pointer, kButton, nullptr, 1, 0, nowMs(), BTN_LEFT,
          command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    } else {
      return fail("unknown command");
    }
    wl_proxy_marshal_flags(pointer, kFrame, nullptr, 1, 0);
    if (wl_display_roundtrip(display) < 0) {
      return fail("the connection broke");
    }
    std::cout << "ok" << std::endl;
  }
  wl_display_disconnect(display);
  return 0;
}
