// Settings of a test or a benchmark, kept apart from the user's own.
#ifndef DUMOL_UI_TEST_SETTINGS_H_
#define DUMOL_UI_TEST_SETTINGS_H_

#include <QSettings>
#include <QString>

namespace dumol {

// Makes every QSettings() of this process read and write an INI file in
// `folder`. On Windows the program's own settings live in the registry,
// which no folder can hold, so the format changes too (on Linux it is the
// same INI text).
inline void keep_settings_in(const QString& folder) {
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

}  // namespace dumol

#endif  // DUMOL_UI_TEST_SETTINGS_H_
