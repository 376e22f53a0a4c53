// Times a program's start to the first paint of its window, from outside, over X: the damage
// extension reports the first drawing into a top-level window once it is mapped. No polling: the
// events arrive as they happen. Prints "milliseconds kilobytes milliseconds": the time from the
// fork to the first paint, the program's peak resident memory up to it and the processor time it
// took (all its threads, user and system); the program is killed then.
//   firstpaint COMMAND [ARGS...]   one start
//   firstpaint --latency           the observer's own cost: from a drawing request of its own to
//                                  the damage event that reports it, in milliseconds
#include <poll.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "bench/stopwatch.h"

namespace {

using quillon::bench::die;
using quillon::bench::nowMs;

struct Observer {
  xcb_connection_t* connection = nullptr;
  xcb_window_t root = 0;
  std::uint8_t damageEvent = 0;

  Observer() {
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
      die("no X display");
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || !damage->present)
      die("the X server has no damage extension");
    damageEvent = damage->first_event;
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr));
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
  }
  ~Observer() { xcb_disconnect(connection); }
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  // Waits for the first drawing into a mapped top-level window; gives the time it was reported.
  // Gives up when the program (if any) ends before.
  double firstPaint(pid_t program = 0) {
    std::set<xcb_window_t> mapped;
    pollfd x{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
      xcb_generic_event_t* raw = xcb_poll_for_event(connection);
      if (raw == nullptr) {
        if (xcb_connection_has_error(connection))
          die("the X connection broke");
        int status = 0;
        if (program > 0 && waitpid(program, &status, WNOHANG) == program)
          die("the program ended before its first paint");
        poll(&x, 1, 100);
        continue;
      }
      const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
      const double at = nowMs();
      const std::uint8_t type = event->response_type & 0x7F;
      if (type == XCB_CREATE_NOTIFY) {
        // Watched from its creation, so that no drawing can come before the watch.
        const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(raw);
        xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                          XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(connection);
      } else if (type == XCB_MAP_NOTIFY) {
        mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(raw)->window);
      } else if (type == damageEvent + XCB_DAMAGE_NOTIFY) {
        if (mapped.count(reinterpret_cast<xcb_damage_notify_event_t*>(raw)->drawable) != 0)
          return at;
      }
    }
  }
};

int startToFirstPaint(char** command) {
  Observer observer;
  const double begin = nowMs();
  const pid_t pid = fork();
  if (pid < 0)
    die("fork failed");
  if (pid == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr ||
        std::freopen("/dev/null", "w", stderr) == nullptr)
      _exit(126);
    execvp(command[0], command);
    _exit(127);
  }
  quillon::bench::endStart(pid, begin, observer.firstPaint(pid));
  return 0;
}

// A window of the observer's own, on a second connection, drawn into once it is mapped.
int observerLatency() {
  Observer observer;
  xcb_connection_t* client = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(client))
    die("no X display");
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(client)).data;
  const xcb_window_t window = xcb_generate_id(client);
  const std::uint32_t values[] = {screen->black_pixel, 1};
  xcb_create_window(client, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 396, 182, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(client, window);
  const xcb_gcontext_t gc = xcb_generate_id(client);
  const std::uint32_t white = screen->white_pixel;
  xcb_create_gc(client, gc, window, XCB_GC_FOREGROUND, &white);
  // Let the map be seen before the drawing, as it is for a program that paints on its expose.
  std::free(xcb_get_input_focus_reply(client, xcb_get_input_focus(client), nullptr));
  usleep(20'000);
  const xcb_rectangle_t all = {0, 0, 396, 182};
  const double drawn = nowMs();
  xcb_poly_fill_rectangle(client, window, gc, 1, &all);
  xcb_flush(client);
  const double seen = observer.firstPaint();
  std::printf("%.3f\n", seen - drawn);
  xcb_disconnect(client);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--latency") == 0)
    return observerLatency();
  if (argc < 2) {
    std::fprintf(stderr, "usage: firstpaint COMMAND [ARGS...] | firstpaint --latency\n");
    return 2;
  }
  return startToFirstPaint(argv + 1);
}
