#include "app/display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace quillon {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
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
  if (name.substr(0, 7) == "wayland" && environment("WAYLAND_DISPLAY").empty()) {
    return "no display: WAYLAND_DISPLAY is not set";
  }
  return std::string();
}

DisplayCheck::DisplayCheck(int argc, char** argv) {
  std::string platforms;
  for (int index = 1; index + 1 < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "-platform" || argument == "--platform") {
      platforms = argv[index + 1];
    }
  }
  if (platforms.empty()) {
    platforms = environment("QT_QPA_PLATFORM");
  }
  if (platforms.empty()) {
    platforms = "xcb";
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

}  // namespace quillon
