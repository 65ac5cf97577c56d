// The user's conventions for numbers and dates, from ICU, for programs
// without a window toolkit of their own (the window takes them from Qt).
#ifndef DUMOL_DXF_USER_LOCALE_H_
#define DUMOL_DXF_USER_LOCALE_H_

#include <string>

#include "dxf/numeric_text.h"
#include "dxf/request.h"

namespace dumol {

// The decimal and digit-group separators of `locale` (an ICU locale name
// such as "ja_JP" or "de_DE"; empty means the user's default locale).
NumberFormat locale_number_format(const std::string& locale = "");

// A clock that writes the current local date in the short form of `locale`
// and the time with seconds (the medium form): "2026/12/13 14:41:15" in
// Japanese. The text of one second is made once.
StampClock locale_stamp_clock(const std::string& locale = "");

}  // namespace dumol

#endif  // DUMOL_DXF_USER_LOCALE_H_
