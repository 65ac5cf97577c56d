#include "dxf/numeric_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/ascii.h"

namespace dumol {
namespace {

bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

// The characters of a number in the form std::from_chars reads: '-' for a
// negative sign (a '+' is dropped), digits, '.', and 'e' for the exponent.
// Short numbers stay on the stack; value lines are short, so the hot path
// allocates nothing.
class NumberChars {
 public:
  void push(char c) {
    if (!spilled_ && size_ < sizeof small_) {
      small_[size_++] = c;
      return;
    }
    if (!spilled_) {
      large_.assign(small_, size_);
      spilled_ = true;
    }
    large_.push_back(c);
  }
  const char* begin() const { return spilled_ ? large_.data() : small_; }
  const char* end() const { return begin() + size(); }
  std::size_t size() const { return spilled_ ? large_.size() : size_; }

 private:
  char small_[64];
  std::size_t size_ = 0;
  bool spilled_ = false;
  std::string large_;
};

// Whether a number that from_chars found out of range is too large (rather
// than too small): its decimal exponent, counted from the first non-zero
// digit, is positive.
bool is_overflow(const NumberChars& chars) {
  long magnitude = 0;
  bool seen_nonzero = false, after_point = false;
  const char* p = chars.begin();
  for (; p != chars.end() && *p != 'e'; ++p) {
    if (*p == '.') {
      after_point = true;
    } else if (is_digit(*p)) {
      if (*p != '0') seen_nonzero = true;
      if (!after_point && seen_nonzero) ++magnitude;
      if (after_point && !seen_nonzero) --magnitude;
    }
  }
  if (!seen_nonzero) return false;
  if (p != chars.end()) {
    long exponent = 0;
    bool negative = false;
    for (++p; p != chars.end(); ++p) {
      if (*p == '-') negative = true;
      if (is_digit(*p) && exponent < 100000000) exponent = exponent * 10 + (*p - '0');
    }
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude > 0;
}

// The value of the gathered characters: correctly rounded, +-infinity beyond
// the range of a double, +-0 below it.
double to_double(const NumberChars& chars) {
  double value = 0;
  auto [end, error] = std::from_chars(chars.begin(), chars.end(), value, std::chars_format::general);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    bool negative = chars.size() > 0 && *chars.begin() == '-';
    value = is_overflow(chars) ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative) value = -value;
  }
  return value;
}

// Walks a value line, skipping blanks, tabs and line feeds wherever they stand.
class ValueCursor {
 public:
  explicit ValueCursor(std::string_view text) : text_(text) { skip_blanks(); }
  bool done() const { return pos_ >= text_.size(); }
  char peek() const { return done() ? '\0' : text_[pos_]; }
  // The character after the current one, blanks skipped.
  char peek_next() const {
    std::size_t p = pos_ + 1;
    while (p < text_.size() && is_blank(text_[p])) ++p;
    return p < text_.size() ? text_[p] : '\0';
  }
  void advance() {
    ++pos_;
    skip_blanks();
  }

 private:
  static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
  void skip_blanks() {
    while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The value of `c` as a digit of `base` (8 or 16), or -1.
int digit_value(char c, int base) {
  const int d = hex_digit_value(static_cast<unsigned char>(c));
  return d < base ? d : -1;
}

// "&H1F" or "&O17": the digits after the prefix as a non-negative integer.
double radix_value(ValueCursor& cursor, int base) {
  double value = 0;
  for (int d; (d = digit_value(cursor.peek(), base)) >= 0; cursor.advance()) value = value * base + d;
  return value;
}

void push_digits(ValueCursor& cursor, NumberChars& chars) {
  for (; is_digit(cursor.peek()); cursor.advance()) chars.push(cursor.peek());
}

// Eight characters as a 64-bit number, the first the lowest byte.
std::uint64_t load_eight(const char* p) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first character is the lowest byte");
  std::uint64_t bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  return bytes;
}

constexpr std::uint64_t kEightZeros = 0x3030303030303030u;  // "00000000"

// Marks by its high bit the first byte of `bytes` that is not a digit, and
// perhaps later ones; zero when all eight are digits. A byte that is not a
// digit gets its high bit set in one of the two sums, no digit does, and a
// borrow or carry reaches only the bytes after the one that makes it.
std::uint64_t non_digit_marks(std::uint64_t bytes) {
  return ((bytes - kEightZeros) | (bytes + 0x4646464646464646u)) & 0x8080808080808080u;
}

// The first character from `p` on that is not a digit, or `end`; all of
// [begin, end) may be read. Value lines are mostly digits, so they are
// looked at eight at a time: what is left at the end, shorter than eight,
// as the last eight characters with those before `p` taken as zeros.
// Inlined: a call costs as much as the look at a short value line.
__attribute__((always_inline)) inline const char* skip_digits(const char* begin, const char* p, const char* end) {
  for (; end - p >= 8; p += 8) {
    const std::uint64_t marks = non_digit_marks(load_eight(p));
    if (marks != 0) return p + __builtin_ctzll(marks) / 8;
  }
  if (p == end) return p;
  if (end - begin >= 8) {
    const std::uint64_t kept = ~std::uint64_t{0} << (8 * (8 - (end - p)));
    const std::uint64_t marks = non_digit_marks((load_eight(end - 8) & kept) | (kEightZeros & ~kept));
    return marks == 0 ? end : end - 8 + __builtin_ctzll(marks) / 8;
  }
  while (p != end && is_digit(*p)) ++p;
  return p;
}

// `value` followed by the digits [begin, end).
std::uint64_t append_digits(std::uint64_t value, const char* begin, const char* end) {
  for (const char* d = begin; d != end; ++d) value = value * 10 + static_cast<std::uint64_t>(*d - '0');
  return value;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of `text` when it is a plain decimal and nothing else, such as
// "-158.5714" or "2.5", as nearly all value lines are. Up to 15 digits make
// an integer that a double holds exactly, and one division by an exact
// power of ten is then correctly rounded; longer ones go to from_chars as
// they stand.
bool plain_decimal_value(std::string_view text, double* value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (p != end && is_sign(*p)) ++p;
  const char* const whole = p;
  const char* const whole_end = p = skip_digits(text.data(), p, end);
  const char* fraction = p;
  if (p != end && *p == '.') fraction = ++p;
  const char* const fraction_end = p = skip_digits(text.data(), p, end);
  if (p != end) return false;
  const auto fraction_digits = static_cast<std::size_t>(fraction_end - fraction);
  const std::size_t count = static_cast<std::size_t>(whole_end - whole) + fraction_digits;
  if (count == 0) return false;
  if (count > 15) {
    // from_chars takes a minus sign but no plus sign.
    const char* begin = negative ? text.data() : whole;
    auto [stop, error] = std::from_chars(begin, end, *value, std::chars_format::fixed);
    return error == std::errc() && stop == end;
  }
  double magnitude = static_cast<double>(append_digits(append_digits(0, whole, whole_end), fraction, fraction_end));
  if (fraction_digits > 0) magnitude /= kExactPowersOfTen[fraction_digits];
  *value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

double val_Of(std::string_view text) {
  double plain;
  if (plain_decimal_value(text, &plain)) return plain;
  ValueCursor cursor(text);
  if (cursor.peek() == '&') {
    char kind = cursor.peek_next();
    if (kind == 'H' || kind == 'h' || kind == 'O' || kind == 'o') {
      cursor.advance();
      cursor.advance();
      return radix_value(cursor, (kind == 'H' || kind == 'h') ? 16 : 8);
    }
    return 0;
  }
  NumberChars chars;
  bool negative = false;
  if (is_sign(cursor.peek())) {
    negative = cursor.peek() == '-';
    cursor.advance();
  }
  if (negative) chars.push('-');
  std::size_t before_digits = chars.size();
  push_digits(cursor, chars);
  if (cursor.peek() == '.') {
    chars.push('.');
    cursor.advance();
    push_digits(cursor, chars);
  }
  if (chars.size() - before_digits == 0 || (chars.size() - before_digits == 1 && chars.end()[-1] == '.')) {
    return 0;  // no digit at all
  }
  if (is_exponent_letter(cursor.peek())) {
    char after = cursor.peek_next();
    bool signed_exponent = is_sign(after);
    ValueCursor look = cursor;
    look.advance();
    if (signed_exponent) look.advance();
    if (is_digit(look.peek())) {
      chars.push('e');
      if (signed_exponent) chars.push(after);
      cursor = look;
      push_digits(cursor, chars);
    }
  }
  return to_double(chars);
}

std::optional<double> read_entry(std::string_view text, const NumberFormat& format) {
  text = trim_blanks(text);

  NumberChars chars;
  std::size_t pos = 0;
  auto at = [&](std::size_t p) { return p < text.size() ? text[p] : '\0'; };
  auto starts_with = [&](std::size_t p, const std::string& s) {
    return !s.empty() && text.substr(p, s.size()) == s;
  };
  if (is_sign(at(pos))) {
    if (at(pos) == '-') chars.push('-');
    ++pos;
  }
  // Digit groups: a separator must be followed by exactly three digits, so
  // that "1.5" typed under a "." grouping is refused rather than read as 15.
  int digits = 0;
  for (; is_digit(at(pos)); ++pos, ++digits) chars.push(at(pos));
  while (digits > 0 && starts_with(pos, format.group)) {
    std::size_t group = pos + format.group.size();
    if (!(is_digit(at(group)) && is_digit(at(group + 1)) && is_digit(at(group + 2)) && !is_digit(at(group + 3)))) {
      return std::nullopt;
    }
    for (pos = group; pos < group + 3; ++pos, ++digits) chars.push(at(pos));
  }
  if (starts_with(pos, format.decimal)) {
    pos += format.decimal.size();
    chars.push('.');
    for (; is_digit(at(pos)); ++pos, ++digits) chars.push(at(pos));
  }
  if (digits == 0) return std::nullopt;
  if (is_exponent_letter(at(pos))) {
    chars.push('e');
    ++pos;
    if (is_sign(at(pos))) chars.push(at(pos++));
    if (!is_digit(at(pos))) return std::nullopt;
    for (; is_digit(at(pos)); ++pos) chars.push(at(pos));
  }
  if (pos != text.size()) return std::nullopt;
  double value = to_double(chars);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

bool is_Numeric(std::string_view text, const NumberFormat& format) {
  return read_entry(text, format).has_value();
}

namespace {

// A positive number rounded to 15 significant digits: digits[0] is the
// first, `exponent` its decimal exponent (1.5E+20 has 20).
struct RoundedDigits {
  // After the 15 digits, room that lets them be copied in pieces of 16.
  char digits[32] = {};
  int exponent = 0;
};

// Eight decimal digits of `number` (below 10^8), with leading zeros: four
// pairs from a table, split in halves that 32-bit arithmetic divides quickly.
void write_eight_digits(std::uint32_t number, char* out) {
  static const char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const std::uint32_t high = number / 10000, low = number % 10000;
  std::memcpy(out, kPairs + 2 * (high / 100), 2);
  std::memcpy(out + 2, kPairs + 2 * (high % 100), 2);
  std::memcpy(out + 4, kPairs + 2 * (low / 100), 2);
  std::memcpy(out + 6, kPairs + 2 * (low % 100), 2);
}

// The decimal exponent of `magnitude` (from 1E-5 to below 1E+15), or one
// less: the floor of log10 of the power of two below it, from its bits.
int decimal_exponent_guess(double magnitude) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int binary_exponent = static_cast<int>(bits >> 52) - 1023;
  // 1233 / 4096 is log10(2) closely enough for binary exponents this small;
  // adding 4096 keeps the product positive, so the division is a floor.
  return (binary_exponent + 4096) * 1233 / 4096 - 1233;
}

// The rounding by the shortcut that serves most coordinates and heights:
// `magnitude` times an exact power of ten lands in [1E14, 1E15), and the
// integer nearest to that product holds the 15 digits. The product is
// rounded once, to a multiple of its ulp, at most 1/8 below 2^50; so every
// n + 1/2 is a double, and as rounding keeps order, a rounded product
// below or above n + 1/2 comes from an exact one on the same side. Only a
// rounded product of exactly n + 1/2 leaves the side open; then, and
// outside the plain decimal range, this gives up.
bool round_by_scaling(double magnitude, RoundedDigits* out) {
  if (!(magnitude >= 1e-5 && magnitude < 1e15)) return false;
  int exponent = decimal_exponent_guess(magnitude);
  double scaled = magnitude * kExactPowersOfTen[14 - exponent];
  if (scaled >= 1e15) scaled = magnitude * kExactPowersOfTen[14 - ++exponent];
  if (!(scaled >= 1e14 && scaled < 1e15)) return false;
  auto whole = static_cast<std::uint64_t>(scaled);  // positive: truncation is the floor
  double fraction = scaled - static_cast<double>(whole);
  if (fraction == 0.5) return false;
  std::uint64_t digits = whole + (fraction >= 0.5 ? 1 : 0);
  if (digits == 1000000000000000u) return false;
  // Sixteen digits, a leading zero first.
  char sixteen[16];
  write_eight_digits(static_cast<std::uint32_t>(digits / 100000000), sixteen);
  write_eight_digits(static_cast<std::uint32_t>(digits % 100000000), sixteen + 8);
  std::memcpy(out->digits, sixteen + 1, 15);
  out->exponent = exponent;
  return true;
}

// The rounding by to_chars, correctly rounded for every double.
void round_by_to_chars(double magnitude, RoundedDigits* out) {
  char scientific[40];  // "d.dddddddddddddde+XXX"
  auto result = std::to_chars(scientific, scientific + sizeof scientific, magnitude, std::chars_format::scientific, 14);
  const char* e = static_cast<const char*>(std::memchr(scientific, 'e', result.ptr - scientific));
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, result.ptr, out->exponent);
  int count = 0;
  for (const char* p = scientific; p != e; ++p) {
    if (*p != '.') out->digits[count++] = *p;
  }
}

}  // namespace

FormattedNumber num_Text(double value) {
  FormattedNumber out;
  char* o = out.chars_;
  *o++ = value < 0 ? '-' : ' ';
  if (value == 0) {
    *o++ = '0';
  } else {
    RoundedDigits rounded;
    if (!round_by_scaling(std::fabs(value), &rounded)) round_by_to_chars(std::fabs(value), &rounded);
    const char* digits = rounded.digits;
    int exponent = rounded.exponent;
    int count = 15;
    while (count > 1 && digits[count - 1] == '0') --count;

    if (exponent >= 15 || exponent < -5) {
      *o++ = digits[0];
      if (count > 1) {
        *o++ = '.';
        for (int i = 1; i < count; ++i) *o++ = digits[i];
      }
      *o++ = 'E';
      *o++ = exponent < 0 ? '-' : '+';
      int magnitude = std::abs(exponent);
      if (magnitude >= 100) *o++ = static_cast<char>('0' + magnitude / 100);
      *o++ = static_cast<char>('0' + magnitude / 10 % 10);
      *o++ = static_cast<char>('0' + magnitude % 10);
    } else if (exponent >= 0) {
      // The 15 digits, trailing zeros included, cover the integer part.
      // Pieces of 16 are copied, of which the text keeps what it needs:
      // the fraction follows only an integer part of at most 14 digits, so
      // both fit in chars_.
      std::memcpy(o, digits, 16);
      o += exponent + 1;
      if (count > exponent + 1) {
        *o++ = '.';
        std::memcpy(o, digits + exponent + 1, 16);
        o += count - exponent - 1;
      }
    } else {
      // "0.", then a zero for each place between the point and the first digit.
      std::memcpy(o, "0.0000", 6);
      o += 1 - exponent;
      std::memcpy(o, digits, 16);
      o += count;
    }
  }
  *o++ = ' ';
  out.size_ = static_cast<std::size_t>(o - out.chars_);
  return out;
}

namespace {

// Where the digits after the 15th significant one decide the rounding to
// 15, whatever double the text reads as. That double is within 2^-53 of
// the text's value, relative, which is less than 0.1111 units of the 15th
// digit. Read as a fraction f of that unit, the following digits are known
// from their first three to within 0.001: up to 0.387 (0.388 with what
// follows) f + 0.1111 stays below one half, from 0.612 on f - 0.1111 stays
// above it.
constexpr int kLastTailRoundedDown = 387;
constexpr int kFirstTailRoundedUp = 612;

// The three digits from `begin` as a number below 1000, those at `end` and
// after it taken as zeros.
int three_digits(const char* begin, const char* end) {
  int tail = 0;
  for (const char* d = begin; d != begin + 3; ++d) tail = tail * 10 + (d < end ? *d - '0' : 0);
  return tail;
}

// Adds one to the last digit of the decimal in [begin, end), carrying
// leftwards over its point; false when every digit was a 9.
bool add_one_to_last_digit(char* begin, char* end) {
  for (char* d = end; d != begin;) {
    --d;
    if (*d == '.') continue;
    if (*d != '9') {
      ++*d;
      return true;
    }
    *d = '0';
  }
  return false;
}

// Copies `size` bytes, at most 32, as a few copies of a fixed size, which
// overlap where `size` falls between them.
void copy_short(char* to, const char* from, std::size_t size) {
  if (size >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + size - 16, from + size - 16, 16);
  } else if (size >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else {
    for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
  }
}

}  // namespace

bool plain_num_text(std::string_view text, FormattedNumber* out) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (p != end && is_sign(*p)) ++p;
  const char* whole = p;
  const char* const whole_end = p = skip_digits(text.data(), p, end);  // at the point, if there is one
  if (p != end && *p == '.') ++p;
  const char* const fraction = p;
  const char* fraction_end = p = skip_digits(text.data(), p, end);
  if (p != end || (whole == whole_end && fraction == fraction_end)) return false;
  while (whole != whole_end && *whole == '0') ++whole;
  while (fraction_end != fraction && fraction_end[-1] == '0') --fraction_end;
  const auto whole_digits = static_cast<std::size_t>(whole_end - whole);
  std::size_t fraction_zeros = 0;  // after the point, before the first significant digit
  if (whole_digits == 0) {
    while (fraction + fraction_zeros != fraction_end && fraction[fraction_zeros] == '0') ++fraction_zeros;
    if (fraction + fraction_zeros == fraction_end) {
      std::memcpy(out->chars_, " 0 ", 3);
      out->size_ = 3;
      return true;
    }
  }
  // From 1E+15 on, and below 1E-5, the number is written with an exponent.
  if (whole_digits > 15 || fraction_zeros >= 5) return false;
  // The fraction's digits among the first 15 significant ones.
  const std::size_t kept = std::min(static_cast<std::size_t>(fraction_end - fraction),
                                    whole_digits > 0 ? 15 - whole_digits : fraction_zeros + 15);
  const bool cut = fraction + kept != fraction_end;
  const int tail = cut ? three_digits(fraction + kept, fraction_end) : 0;
  if (tail > kLastTailRoundedDown && tail < kFirstTailRoundedUp) return false;

  char* o = out->chars_;
  *o++ = negative ? '-' : ' ';
  if (whole_digits == 0) *o++ = '0';
  // The integer part, the point and the fraction's kept digits stand
  // together in the text.
  const char* const kept_end = kept > 0 ? fraction + kept : whole_end;
  copy_short(o, whole, static_cast<std::size_t>(kept_end - whole));
  o += kept_end - whole;
  if (tail >= kFirstTailRoundedUp && !add_one_to_last_digit(out->chars_ + 1, o)) return false;
  if (cut && kept > 0) {
    // The digits that were cut and rounded may end in zeros.
    while (o[-1] == '0') --o;
    if (o[-1] == '.') --o;
  }
  *o++ = ' ';
  out->size_ = static_cast<std::size_t>(o - out->chars_);
  return true;
}

}  // namespace dumol
