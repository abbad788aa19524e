// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts between the core (Windows-1252) and Qt (Unicode): the one place
// where they change their encoding on the way to and from a widget, a
// painter, the clipboard or the settings.

#include <QString>
#include <string>
#include <string_view>

#include "textutil.h"

inline QString QtText(std::string_view Text) {
  return QString::fromStdString(Cp1252ToUtf8(Text));
}
inline std::string CoreStr(const QString& Text) {
  return Utf8ToCp1252(Text.toStdString());
}
