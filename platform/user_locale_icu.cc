// The user's number and date conventions from ICU, on Linux.
#include "platform/user_locale.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <ctime>
#include <memory>

#include "platform/internal/icu_text.h"

namespace dumol {
namespace {

icu::Locale locale_named(const std::string& name) {
  return name.empty() ? icu::Locale::getDefault() : icu::Locale(name.c_str());
}

}  // namespace

NumberFormat locale_number_format(const std::string& locale) {
  UErrorCode error = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(locale_named(locale), error);
  NumberFormat format;
  if (U_FAILURE(error)) return format;
  format.decimal = to_utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
  format.group = to_utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
  return format;
}

StampClock locale_stamp_clock(const std::string& locale) {
  std::shared_ptr<icu::DateFormat> date(
      icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale_named(locale)));
  std::shared_ptr<icu::DateFormat> time(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale_named(locale)));
  auto last_second = std::make_shared<std::time_t>(-1);
  auto last_text = std::make_shared<std::string>();
  return [date, time, last_second, last_text]() {
    std::time_t now = std::time(nullptr);
    if (now != *last_second && date && time) {
      UDate when = static_cast<UDate>(now) * 1000.0;
      icu::UnicodeString text;
      date->format(when, text);
      text.append(u' ');
      time->format(when, text);
      // Some locales put a no-break space before "PM"; code pages such as
      // Shift-JIS lack it, and a plain blank reads the same.
      text.findAndReplace(u"\u202f", u" ").findAndReplace(u"\u00a0", u" ");
      *last_text = to_utf8(text);
      *last_second = now;
    }
    return *last_text;
  };
}

}  // namespace dumol
