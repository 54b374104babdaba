/*
 * Converts between UTF-8 std::string and QString, passing byte counts, so embedded NUL bytes
 * survive.
 */
#pragma once
// UTF-8 std::string <-> QString.
#include <QString>
#include <string>

namespace tw {

inline QString Q(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string S(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace tw
