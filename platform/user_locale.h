// The user's conventions for numbers and dates, for programs without a
// window toolkit of their own (the window takes them from Qt): ICU's locale
// data on Linux (user_locale_icu.cc), Windows' own on Windows
// (user_locale_windows.cc).
#ifndef DUMOL_PLATFORM_USER_LOCALE_H_
#define DUMOL_PLATFORM_USER_LOCALE_H_

#include <functional>
#include <string>

namespace dumol {

// The user's number conventions; UTF-8 separators.
struct NumberFormat {
  std::string decimal = ".";
  std::string group = ",";
};

// Gives the current date and time as the stamp shows them, in UTF-8: the
// user's short date, one blank, and the time with seconds, such as
// "2026/12/13 14:41:15". Asked once for each changed entity.
using StampClock = std::function<std::string()>;

// The decimal and digit-group separators of `locale` (an ICU locale name
// such as "ja_JP" or "de_DE"; empty means the user's default locale).
NumberFormat locale_number_format(const std::string& locale = "");

// A clock that writes the current local date in the short form of `locale`
// and the time with seconds (the medium form): "2026/12/13 14:41:15" in
// Japanese. The text of one second is made once.
StampClock locale_stamp_clock(const std::string& locale = "");

}  // namespace dumol

#endif  // DUMOL_PLATFORM_USER_LOCALE_H_
