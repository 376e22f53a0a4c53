// Whether the window system that Qt will use can be reached, asked before the application object
// is made: Qt aborts the process when it cannot open its display.
#pragma once

#include <string>
#include <string_view>

struct xcb_connection_t;

namespace quillon {

// Asks on construction. The platform is Qt's own choice, made from the environment; the check
// accepts every display that choice can use:
//   QT_QPA_PLATFORM set     its list ("wayland;xcb"): the first usable entry counts; wayland*
//                           needs its Wayland socket, xcb its X server, the rest (offscreen,
//                           minimal, vnc, ...) need no display;
//   else                    a Wayland socket (WAYLAND_DISPLAY, or wayland-0 in a session of
//                           XDG_SESSION_TYPE=wayland) or the X server of DISPLAY.
// The X connection it opened stays open until close() or destruction: an X server resets when its
// last client leaves, and Qt's own connection, made just after, would wait for that reset.
// On Wayland it also learns whether the compositor draws the title bars of Qt's windows.
class DisplayCheck {
 public:
  DisplayCheck();
  ~DisplayCheck();
  DisplayCheck(const DisplayCheck&) = delete;
  DisplayCheck& operator=(const DisplayCheck&) = delete;

  // Empty when a display can be opened, else one line saying why not.
  const std::string& problem() const { return problem_; }
  // Whether Qt will run on Wayland and the compositor draws the title bars of a window that
  // leaves the choice to it, as Qt's windows do; asked only where the environment leaves Qt's
  // own decorations (QT_WAYLAND_DISABLE_WINDOWDECORATION) and shell (xdg-shell) as they are.
  bool compositorDecorates() const { return compositorDecorates_; }
  // Call once Qt holds its own connection.
  void close();

 private:
  std::string platformProblem(std::string_view platform);
  std::string waylandProblem();
  std::string xcbProblem();

  xcb_connection_t* connection_ = nullptr;
  std::string problem_;
  bool compositorDecorates_ = false;
};

// Qt 6.4's Wayland platform loads the GPU stack (EGL, Mesa, LLVM: some 50 MB and tens of
// milliseconds) when its first window shows, to learn whether it could draw title bars, before
// it asks whether the compositor draws them. Where the compositor does, this tells Qt to draw
// none (QT_WAYLAND_DISABLE_WINDOWDECORATION), which it reads once, at that first showing;
// restore() then gives the environment back as it came, for the programs started later (the web
// browser), and so does destruction.
class CompositorDecorations {
 public:
  explicit CompositorDecorations(bool compositorDecorates);
  ~CompositorDecorations();
  CompositorDecorations(const CompositorDecorations&) = delete;
  CompositorDecorations& operator=(const CompositorDecorations&) = delete;

  // Call once the first window has shown.
  void restore();

 private:
  bool set_ = false;
};

// Holds Qt's messages back while the application object starts its platform. A platform that
// cannot start after all (a plugin that is missing or fails) ends the process here with exit code
// 1 and one line on standard error, in place of Qt's abort, and so does one that started without
// a screen. Once the platform has started, release() passes the held messages on as they came.
class PlatformStartGuard {
 public:
  PlatformStartGuard();
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

  // Call once the application object exists.
  void release();

 private:
  void passOn();

  bool held_ = true;
};

}  // namespace quillon
