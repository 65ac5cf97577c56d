// The user's conventions for numbers and dates as the window sees them.
#ifndef DUMOL_UI_WINDOW_LOCALE_H_
#define DUMOL_UI_WINDOW_LOCALE_H_

#include "dxf/numeric_text.h"
#include "dxf/request.h"

namespace dumol {

// The decimal and group separators of Qt's system locale, for reading the
// numbers typed into the window.
NumberFormat window_number_format();

// The stamp's clock for Qt's system locale: its short date and the time with
// seconds.
StampClock window_stamp_clock();

}  // namespace dumol

#endif  // DUMOL_UI_WINDOW_LOCALE_H_
