#pragma once
// Texts between the core (Windows-1252) and Qt.

#include <QString>
#include <string>

#include "textutil.h"

inline QString QtText(const std::string& Text) {
  return QString::fromStdString(Cp1252ToUtf8(Text));
}
inline std::string CoreStr(const QString& Text) {
  return Utf8ToCp1252(Text.toStdString());
}
