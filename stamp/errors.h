// The failures of the date editor. Every failure carries a message text meant for the user;
// conversions of dates, times and texts raise EConvertError.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace quillon {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The messages, UTF-8, as the run-time library words them.
inline constexpr const char* kInvalidDateMessage = "Ungültiges Argument für Datumskodierung";
inline constexpr const char* kInvalidTimeMessage = "Ungültiges Argument für Zeitkodierung";

}  // namespace quillon
