// The user's conventions for numbers and dates as the window sees them.
#ifndef DUMOL_UI_WINDOW_LOCALE_H_
#define DUMOL_UI_WINDOW_LOCALE_H_

#include <QString>

#include "dxf/numeric_text.h"
#include "dxf/request.h"

namespace dumol {

// The decimal and group separators of Qt's system locale, for reading the
// numbers typed into the window.
NumberFormat window_number_format();

// `entry` with the full-width digits, sign and decimal point that the
// Japanese input method types (０-９ ＋ － ．) in their ASCII forms, as the
// number entries read them; any other character stays.
QString ascii_digits(const QString& entry);

// The stamp's clock for Qt's system locale: its short date and the time with
// seconds.
StampClock window_stamp_clock();

}  // namespace dumol

#endif  // DUMOL_UI_WINDOW_LOCALE_H_
