// Whether the window system that Qt will use can be reached, asked before the application object
// is made: Qt aborts the process when it cannot open its display.
#pragma once

#include <string>

namespace quillon {

// Empty when a display can be opened, else one line saying why not. The platform is the one Qt
// takes: the -platform argument, else QT_QPA_PLATFORM, else xcb; of a list ("xcb;offscreen") the
// first usable one counts. Platforms that need no display (offscreen, vnc, ...) are usable.
std::string displayProblem(int argc, char** argv);

}  // namespace quillon
