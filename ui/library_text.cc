/*
 * Converts between QString and UTF-8 std::string, passing explicit lengths so that embedded NUL
 * bytes survive in both directions.
 */
#include "ui/library_text.h"

#include <QByteArray>

namespace dumol {

std::string to_library(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QString from_library(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace dumol
