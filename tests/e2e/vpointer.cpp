// A virtual pointer for the end-to-end tests on wlroots compositors (sway): binds
// zwlr_virtual_pointer_manager_v1 and moves, presses and releases a pointer of its own on the
// compositor's seat, as a mouse does. The compositor sends that input on to its clients as real
// pointer events: a held button with motion starts a drag, and the drag follows the motion.
//   quillon_vpointer WIDTH HEIGHT
// WIDTH and HEIGHT are the size of the output layout. Commands, one a line on standard input:
//   move X Y      the pointer to X, Y of the layout
//   press         the left button down
//   release       the left button up
// After each command the compositor has handled it (a round trip); then "ok" is printed.
// Ends at the end of the input, or with exit 1 and a line on failure.
//
// The protocol is wlroots' own and no Debian package ships its description, so its two
// interfaces are written out here; libwayland-client marshals the requests from them.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

namespace {

extern const wl_interface kVirtualPointerInterface;

// A request's argument types: only object and new-id arguments name an interface (the library
// takes them as pointers to non-const).
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kVirtualPointerInterface};

// In the order of the protocol's description: a request's opcode is its index.
const wl_message kVirtualPointerRequests[] = {
    {"motion", "uff", kNoTypes},             // 0
    {"motion_absolute", "uuuuu", kNoTypes},  // 1
    {"button", "uuu", kNoTypes},             // 2
    {"axis", "uuf", kNoTypes},               // 3
    {"frame", "", kNoTypes},                 // 4
    {"axis_source", "u", kNoTypes},          // 5
    {"axis_stop", "uu", kNoTypes},           // 6
    {"axis_discrete", "uufi", kNoTypes},     // 7
    {"destroy", "", kNoTypes},               // 8
};
constexpr std::uint32_t kMotionAbsolute = 1;
constexpr std::uint32_t kButton = 2;
constexpr std::uint32_t kFrame = 4;
constexpr std::uint32_t kVirtualPointerDestroy = 8;

const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreateTypes},
    {"destroy", "", kNoTypes},
};
constexpr std::uint32_t kCreateVirtualPointer = 0;
constexpr std::uint32_t kManagerDestroy = 1;

const wl_interface kVirtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9,
                                               kVirtualPointerRequests,   0, nullptr};
const wl_interface kManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};

struct Globals {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
};

void announce(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, kManagerInterface.name) == 0) {
    globals->manager =
        static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManagerInterface, 1));
  }
}

void withdraw(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener kRegistryListener = {announce, withdraw};

int fail(const std::string& message) {
  std::cerr << "quillon_vpointer: " << message << '\n';
  return 1;
}

// The events' time stamps, in milliseconds of the monotonic clock as input devices give them.
std::uint32_t now() {
  timespec time{};
  clock_gettime(CLOCK_MONOTONIC, &time);
  return static_cast<std::uint32_t>(time.tv_sec * 1000 + time.tv_nsec / 1000000);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    return fail("usage: quillon_vpointer WIDTH HEIGHT");
  }
  const auto width = static_cast<std::uint32_t>(std::stoul(argv[1]));
  const auto height = static_cast<std::uint32_t>(std::stoul(argv[2]));
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    return fail("cannot connect to the Wayland display");
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_display_roundtrip(display);
  if (globals.manager == nullptr) {
    return fail("the compositor offers no zwlr_virtual_pointer_manager_v1");
  }
  wl_proxy* pointer =
      wl_proxy_marshal_flags(globals.manager, kCreateVirtualPointer, &kVirtualPointerInterface, 1,
                             0, globals.seat, nullptr);
  if (wl_display_roundtrip(display) < 0) {
    return fail("the compositor refused the virtual pointer");
  }

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "move") {
      std::uint32_t x = 0;
      std::uint32_t y = 0;
      if (!(words >> x >> y) || x > width || y > height) {
        return fail("not a position in the layout: " + line);
      }
      wl_proxy_marshal_flags(pointer, kMotionAbsolute, nullptr, 1, 0, now(), x, y, width, height);
    } else if (command == "press" || command == "release") {
      const std::uint32_t state =
          command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
      wl_proxy_marshal_flags(pointer, kButton, nullptr, 1, 0, now(), std::uint32_t{BTN_LEFT},
                             state);
    } else {
      return fail("unknown command: " + line);
    }
    wl_proxy_marshal_flags(pointer, kFrame, nullptr, 1, 0);
    if (wl_display_roundtrip(display) < 0) {
      return fail("the connection to the compositor broke");
    }
    std::cout << "ok" << std::endl;
  }

  wl_proxy_marshal_flags(pointer, kVirtualPointerDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
  wl_proxy_marshal_flags(globals.manager, kManagerDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
  if (globals.seat != nullptr) {
    wl_seat_destroy(globals.seat);
  }
  wl_registry_destroy(registry);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
