// Waits until the program that owns an X window has caught up with its input: sends the window
// _NET_WM_PING and waits for the answer, twice. Qt answers a ping when its event loop reads it,
// after every event that came before it, and delivers the input it read in the same pass (a key
// press, a click's handler, the box that a handler shows) before it reads the second ping.
//   quillon_ping WINDOW SECONDS     exit 0 when both pings were answered within SECONDS
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/e2e/xcbatom.h"

namespace {

using quillon::e2e::atom;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: quillon_ping WINDOW SECONDS\n", stderr);
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::stoul(argv[1], nullptr, 0));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::stoi(argv[2]));
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    std::fputs("quillon_ping: cannot open the display\n", stderr);
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
  const xcb_atom_t ping = atom(connection, "_NET_WM_PING");
  // The answer goes to the root window, to those who listen for its structure (as Qt sends it) or
  // its substructure (as the window manager protocol has it).
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);

  for (std::uint32_t round = 1; round <= 2; ++round) {
    // Tells this ping's answer from the window manager's own pings.
    const std::uint32_t stamp = 0x51000000u + round;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = stamp;
    message.data.data32[2] = window;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    bool answered = false;
    while (!answered) {
      xcb_generic_event_t* event = xcb_poll_for_event(connection);
      if (event == nullptr) {
        if (xcb_connection_has_error(connection) != 0) {
          return 1;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
          std::fprintf(stderr, "quillon_ping: window 0x%x did not answer\n", window);
          return 1;
        }
        pollfd descriptor = {xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(left.count()));
        continue;
      }
      if (event->response_type == 0) {
        // The window is gone (BadWindow): nobody is left to answer.
        std::fprintf(stderr, "quillon_ping: no window 0x%x\n", window);
        std::free(event);
        return 1;
      }
      if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
        const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event);
        answered = answer->type == protocols && answer->data.data32[0] == ping &&
                   answer->data.data32[1] == stamp && answer->data.data32[2] == window;
      }
      std::free(event);
    }
  }
  xcb_disconnect(connection);
  return 0;
}
