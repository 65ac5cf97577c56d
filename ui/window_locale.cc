#include "ui/window_locale.h"

#include <QLocale>
#include <string>

#include "platform/user_locale.h"
#include "ui/library_text.h"

namespace dumol {

NumberFormat window_number_format() {
  const QLocale locale = QLocale::system();
  return NumberFormat{to_library(locale.decimalPoint()), to_library(locale.groupSeparator())};
}

QString ascii_digits(const QString& entry) {
  // The full-width forms stand 0xFEE0 above the ASCII ones.
  constexpr char16_t kFullWidthOffset = 0xFEE0;
  QString ascii = entry;
  for (QChar& c : ascii) {
    const char16_t code = c.unicode();
    const bool digit = code >= u'０' && code <= u'９';
    if (digit || code == u'＋' || code == u'－' || code == u'．') c = QChar(static_cast<char16_t>(code - kFullWidthOffset));
  }
  return ascii;
}

StampClock window_stamp_clock() {
  // ICU's medium time form has seconds in every locale, where Qt's short
  // one often lacks them; the locale itself is the one Qt found. Qt's "C" is
  // ICU's own default then, as dumol-batch gets it.
  const QLocale locale = QLocale::system();
  return locale_stamp_clock(locale.language() == QLocale::C ? std::string() : to_library(locale.name()));
}

}  // namespace dumol
