// Numbers in text: val_Of and read_entry read what the C library reads,
// every number num_Text writes reads back as the value rounded to 15
// significant digits, and plain_num_text writes what num_Text would.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "dxf/numeric_text.h"
#include "fuzz/fuzz_util.h"

namespace dumol {
namespace {

// A plain number the C library reads the same way: [+-]digits[.digits]
// [(e|E)[+-]digits], digits before or after the point or both; no blanks,
// no separators, no "D" exponent.
bool is_plain_number(std::string_view text) {
  std::size_t p = 0;
  auto digits = [&] {
    std::size_t start = p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
    return p - start;
  };
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
  std::size_t mantissa = digits();
  if (p < text.size() && text[p] == '.') {
    ++p;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
    ++p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    if (digits() == 0) return false;
  }
  return p == text.size();
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
}

// The text of a number the user typed, as the C library would read it.
std::string plain_form(std::string text, const NumberFormat& format) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  replace_all(text, format.group, "");
  replace_all(text, format.decimal, ".");
  for (char& c : text) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  return text;
}

void check_val_of(const std::string& text) {
  double value = val_Of(text);
  if (is_plain_number(text)) FUZZ_CHECK(value == std::strtod(text.c_str(), nullptr));
}

void check_read_entry(const std::string& text) {
  static const NumberFormat kFormats[] = {
      {".", ","}, {",", "."}, {",", "\u202f"}, {".", "'"}, {"\u066b", "\u066c"},
  };
  for (const NumberFormat& format : kFormats) {
    std::optional<double> value = read_entry(text, format);
    FUZZ_CHECK(value.has_value() == is_Numeric(text, format));
    std::string plain = plain_form(text, format);
    if (value) {
      FUZZ_CHECK(std::isfinite(*value));
      FUZZ_CHECK(*value == std::strtod(plain.c_str(), nullptr));
    } else if (plain == text && is_plain_number(text) && text.find('.') == std::string::npos) {
      // A plain integer or exponent form in every format: refused only
      // beyond the range of a double.
      FUZZ_CHECK(!std::isfinite(std::strtod(text.c_str(), nullptr)));
    }
  }
}

// The written form: a minus sign or a blank, at most 15 significant digits
// without trailing zeros after the point, an exponent only outside
// 1E-5 <= |value| < 1E+15, then one blank.
void check_num_text_form(std::string_view text, double rounded) {
  FUZZ_CHECK(text.size() >= 3);
  FUZZ_CHECK(text.front() == (rounded < 0 ? '-' : ' '));
  FUZZ_CHECK(text.back() == ' ');
  std::string_view body = text.substr(1, text.size() - 2);
  std::size_t e = body.find('E');
  std::string_view mantissa = body.substr(0, e);
  double magnitude = std::fabs(rounded);
  FUZZ_CHECK((e != std::string_view::npos) == (magnitude != 0 && (magnitude < 1e-5 || magnitude >= 1e15)));
  if (mantissa.find('.') != std::string_view::npos) {
    FUZZ_CHECK(mantissa.back() != '0' && mantissa.back() != '.');
  }
  std::size_t significant = 0;
  bool leading = true;
  for (char c : mantissa) {
    FUZZ_CHECK((c >= '0' && c <= '9') || c == '.');
    if (c == '.') continue;
    if (c != '0') leading = false;
    if (!leading) ++significant;
  }
  FUZZ_CHECK(significant <= 15);
}

// A plain decimal's line, when plain_num_text writes it without reading
// the number, is the one its value would be written as.
void check_plain_num_text(std::string_view text) {
  FormattedNumber out;
  if (plain_num_text(text, &out)) FUZZ_CHECK(out.view() == num_Text(val_Of(text)).view());
}

void check_num_text(double value) {
  if (!std::isfinite(value)) return;
  double rounded = fuzz::rounded_15(value);
  FormattedNumber text = num_Text(value);
  FUZZ_CHECK(val_Of(text.view()) == rounded);
  check_num_text_form(text.view(), rounded);
}

}  // namespace
}  // namespace dumol

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dumol;
  const std::string text(reinterpret_cast<const char*>(data), size);
  check_val_of(text);
  check_read_entry(text);
  check_num_text(val_Of(text));
  check_plain_num_text(text);
  if (size >= sizeof(double)) {
    // The first bytes as a double: every bit pattern, subnormals included.
    double raw;
    std::memcpy(&raw, data, sizeof raw);
    check_num_text(raw);
  }
  return 0;
}
