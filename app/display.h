// Whether the window system that Qt will use can be reached, asked before the application object
// is made: Qt aborts the process when it cannot open its display.
#pragma once

#include <string>
#include <string_view>

struct xcb_connection_t;

namespace quillon {

// Asks on construction. The platform is the one Qt takes: the -platform argument, else
// QT_QPA_PLATFORM, else xcb; of a list ("xcb;offscreen") the first usable one counts. Platforms
// that need no display (offscreen, vnc, ...) are usable.
// The X connection it opened stays open until close() or destruction: an X server resets when its
// last client leaves, and Qt's own connection, made just after, would wait for that reset.
class DisplayCheck {
 public:
  DisplayCheck(int argc, char** argv);
  ~DisplayCheck();
  DisplayCheck(const DisplayCheck&) = delete;
  DisplayCheck& operator=(const DisplayCheck&) = delete;

  // Empty when a display can be opened, else one line saying why not.
  const std::string& problem() const { return problem_; }
  // Call once Qt holds its own connection.
  void close();

 private:
  std::string platformProblem(std::string_view platform);
  std::string xcbProblem();

  xcb_connection_t* connection_ = nullptr;
  std::string problem_;
};

}  // namespace quillon
