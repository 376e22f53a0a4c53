// Sets the process's time zone for one test and puts the old one back afterwards; tells whether a
// zone is installed.
#pragma once

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace quillon::testing_support {

class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    if (const char* old = getenv("TZ"))
      saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneGuard(const ZoneGuard&) = delete;
  ZoneGuard& operator=(const ZoneGuard&) = delete;

 private:
  std::optional<std::string> saved_;
};

// Whether the system holds the zone's rules (tzdata puts them under /usr/share/zoneinfo, or TZDIR).
inline bool zoneInstalled(const char* zone) {
  const char* dir = getenv("TZDIR");
  const std::string path = std::string(dir != nullptr ? dir : "/usr/share/zoneinfo") + "/" + zone;
  return access(path.c_str(), R_OK) == 0;
}

}  // namespace quillon::testing_support
