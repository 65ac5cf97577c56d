// The one error type of the libraries: either success, or a failure
// carrying a message for the user (UTF-8, worded in Japanese).
#ifndef DUMOL_PLATFORM_STATUS_H_
#define DUMOL_PLATFORM_STATUS_H_

#include <string>
#include <utility>

namespace dumol {

class Status {
 public:
  // Success.
  Status() = default;

  static Status error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return ok_; }
  // Empty on success; otherwise a sentence the window can show as it stands.
  const std::string& message() const { return message_; }

 private:
  explicit Status(std::string message) : message_(std::move(message)), ok_(false) {}

  std::string message_;
  bool ok_ = true;
};

}  // namespace dumol

#endif  // DUMOL_PLATFORM_STATUS_H_
