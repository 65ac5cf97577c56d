// Numbers in text: the value lines of a drawing file and the numbers the
// user types. No function here looks at the global C or C++ locale.
#ifndef DUMOL_DXF_NUMERIC_TEXT_H_
#define DUMOL_DXF_NUMERIC_TEXT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/user_locale.h"

namespace dumol {

// The value of the number at the start of `text`, as a drawing file's value
// lines are read:
// - blanks, tabs and line feeds are ignored wherever they stand ("1 2" is 12);
// - the longest prefix of the form [+-]digits[.digits][(E|D)[+-]digits] is
//   read; the full stop is always the decimal point;
// - "&H" or "&O" (either case) reads hexadecimal or octal digits as an
//   integer;
// - reading stops at the first character that cannot continue the number
//   ("1,000" is 1, "12abc" is 12); a text with no number at its start is 0.
// Differences from strtod: no locale, blanks inside the number are skipped,
// D is an exponent letter, a lone "." or "e" ends the number, and there are no
// hexadecimal floats, "inf" or "nan". Correctly rounded like strtod; a value
// too large for a double gives +-infinity, one too small gives +-0.
double val_Of(std::string_view text);

// The number the user typed in `text`, read under `format`, or nothing when
// `text` is not a number: surrounding blanks are allowed, then an optional
// sign, digits that may carry group separators between them, an optional
// decimal separator with digits, and an optional exponent (E or D). A group
// separator must be followed by exactly three digits. A text that is empty,
// only blanks, or a number beyond the range of a double is not numeric.
// Under a format with "," as group separator "1,000" is 1000 and "1,5" is
// not a number.
std::optional<double> read_entry(std::string_view text, const NumberFormat& format);

// True when read_entry() accepts `text`.
bool is_Numeric(std::string_view text, const NumberFormat& format);

// The text of a number as an output value line, held without allocation.
class FormattedNumber {
 public:
  std::string_view view() const { return std::string_view(chars_, size_); }

 private:
  friend FormattedNumber num_Text(double value);
  friend bool plain_num_text(std::string_view text, FormattedNumber* out);
  char chars_[32];
  std::size_t size_ = 0;
};

// `value` rounded to 15 significant digits and written as an output line:
// a minus sign, or one blank when the value is not negative; plain decimal
// with a full stop, no trailing zeros and no point when nothing follows it;
// then one blank. 125.0 gives " 125 ", -12.75 gives "-12.75 ", 0.5 gives
// " 0.5 ". Magnitudes from 1E+15 on, or below 1E-5, take the exponent form
// " 1.5E+20 ", "-2E-07 ". A value of -0 is written " 0 ". Callers never pass
// infinity or NaN.
FormattedNumber num_Text(double value);

// num_Text(val_Of(text)) in `*out` without reading the number, when `text`
// is a plain decimal ([+-]digits[.digits], nothing else) from 1E-5 to below
// 1E+15 and either has at most 15 significant digits, which read back from
// a double as the same digits, so that its text only takes num_Text's form,
// or has more whose rounding to 15 the digits after the 15th decide for
// any double near them: those not close to a half of the 15th digit's unit.
// False for any other text, which then needs val_Of and num_Text.
bool plain_num_text(std::string_view text, FormattedNumber* out);

}  // namespace dumol

#endif  // DUMOL_DXF_NUMERIC_TEXT_H_
