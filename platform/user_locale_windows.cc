// The user's number and date conventions from Windows' locale data.
#include <windows.h>

#include <ctime>
#include <memory>

#include "platform/user_locale.h"
#include "platform/windows_text.h"

namespace dumol {
namespace {

// Windows' name for an ICU or Qt locale name ("ja_JP" is "ja-JP"); empty
// stays empty, the user's own locale.
std::wstring windows_locale_name(const std::string& locale) {
  std::wstring name = wide_from_utf8(locale);
  for (wchar_t& c : name) {
    if (c == L'_') c = L'-';
  }
  return name;
}

const wchar_t* locale_or_user(const std::wstring& name) {
  return name.empty() ? LOCALE_NAME_USER_DEFAULT : name.c_str();
}

std::string locale_text(const std::wstring& locale, LCTYPE type) {
  wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
  const int size = GetLocaleInfoEx(locale_or_user(locale), type, buffer, LOCALE_NAME_MAX_LENGTH);
  return size > 1 ? utf8_from_wide(std::wstring(buffer, static_cast<std::size_t>(size - 1))) : std::string();
}

// `when` as the short date, a blank and the time with seconds in `locale`.
std::string date_and_time(const std::wstring& locale, const SYSTEMTIME& when) {
  wchar_t date[128] = {};
  wchar_t time[128] = {};
  const int date_size = GetDateFormatEx(locale_or_user(locale), DATE_SHORTDATE, &when, nullptr, date, 128, nullptr);
  const int time_size = GetTimeFormatEx(locale_or_user(locale), 0, &when, nullptr, time, 128);
  if (date_size <= 1 || time_size <= 1) return std::string();
  std::wstring text = std::wstring(date, static_cast<std::size_t>(date_size - 1)) + L' ' +
                      std::wstring(time, static_cast<std::size_t>(time_size - 1));
  // Some locales put a no-break space before "PM"; code pages such as
  // Shift-JIS lack it, and a plain blank reads the same.
  for (wchar_t& c : text) {
    if (c == L'\u202f' || c == L'\u00a0') c = L' ';
  }
  return utf8_from_wide(text);
}

}  // namespace

NumberFormat locale_number_format(const std::string& locale) {
  const std::wstring name = windows_locale_name(locale);
  NumberFormat format;
  const std::string decimal = locale_text(name, LOCALE_SDECIMAL);
  if (decimal.empty()) return format;
  format.decimal = decimal;
  format.group = locale_text(name, LOCALE_STHOUSAND);
  return format;
}

StampClock locale_stamp_clock(const std::string& locale) {
  const std::wstring name = windows_locale_name(locale);
  auto last_second = std::make_shared<std::time_t>(-1);
  auto last_text = std::make_shared<std::string>();
  return [name, last_second, last_text]() {
    std::time_t now = std::time(nullptr);
    if (now != *last_second) {
      SYSTEMTIME local{};
      GetLocalTime(&local);
      *last_text = date_and_time(name, local);
      *last_second = now;
    }
    return *last_text;
  };
}

}  // namespace dumol
