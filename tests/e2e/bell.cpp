// The X bell, as a test sees it. Without an argument: listens, prints "ready" once it listens,
// then a line for each ring of the display's bell (XKB's BellNotify, sent for every bell rung by
// any client): "bell", or "mark" for a ring of "quillon_bell mark", until it is ended.
// With "mark": rings a bell that only the listener hears (an event, no sound), named so that it
// tells from the others. A client's requests are handled in order, so once the mark is printed,
// every bell rung before it by a client that has since answered the script has been printed.
//   quillon_bell [mark]
#include <xcb/xcb.h>
// xkb.h names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/e2e/xcbatom.h"

namespace {

constexpr const char* kMarkName = "QUILLON_BELL_MARK";

}  // namespace

int main(int argc, char** argv) {
  const bool mark = argc == 2 && std::strcmp(argv[1], "mark") == 0;
  if (argc > 2 || (argc == 2 && !mark)) {
    std::fputs("usage: quillon_bell [mark]\n", stderr);
    return 2;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    std::fputs("quillon_bell: cannot open the display\n", stderr);
    return 1;
  }
  xcb_xkb_use_extension_reply_t* use = xcb_xkb_use_extension_reply(
      connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
      nullptr);
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
  if (use == nullptr || use->supported == 0 || extension == nullptr || extension->present == 0) {
    std::fputs("quillon_bell: the display has no XKB\n", stderr);
    return 1;
  }
  std::free(use);
  const xcb_atom_t name = quillon::e2e::atom(connection, kMarkName);

  if (mark) {
    // Event only, at the default feedback: no sound, and every listener is told.
    xcb_generic_error_t* error = xcb_request_check(
        connection,
        xcb_xkb_bell_checked(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_BELL_CLASS_DFLT_XI_CLASS,
                             XCB_XKB_ID_DFLT_XI_ID, 0, 0, 1, 0, 0, name, XCB_NONE));
    xcb_disconnect(connection);
    if (error != nullptr) {
      std::fputs("quillon_bell: the mark could not be rung\n", stderr);
      return 1;
    }
    return 0;
  }

  xcb_generic_error_t* error = xcb_request_check(
      connection, xcb_xkb_select_events_checked(connection, XCB_XKB_ID_USE_CORE_KBD,
                                                XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0,
                                                XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0, 0, nullptr));
  if (error != nullptr) {
    std::fputs("quillon_bell: cannot listen for the bell\n", stderr);
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    // Every XKB event comes as the extension's first event; its second byte tells which.
    if ((event->response_type & 0x7f) == extension->first_event &&
        event->pad0 == XCB_XKB_BELL_NOTIFY) {
      const auto* bell = reinterpret_cast<const xcb_xkb_bell_notify_event_t*>(event);
      std::puts(bell->name == name && name != XCB_ATOM_NONE ? "mark" : "bell");
      std::fflush(stdout);
    }
    std::free(event);
  }
  xcb_disconnect(connection);
  return 0;
}
