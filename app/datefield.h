// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form of the Life cycle page's date field: the fields of the user's
// short date in its order and with its separators, the day and the month in
// two digits and the year whole, so that an input mask of fixed width can
// hold it (01.09.2025 for a German user, 09/01/2025 in the C locale).

#include <QString>

#include "datetime.h"

// The field's form for QDate: "dd.MM.yyyy", "MM/dd/yyyy", "yyyy-MM-dd".
inline QString DateFieldFormat() {
  const std::string Short = ShortDateFormat();
  QString Format;
  for (size_t I = 0; I < Short.size();) {
    const char C = static_cast<char>(Short[I] | 0x20);
    size_t N = 1;
    while (I + N < Short.size() && static_cast<char>(Short[I + N] | 0x20) == C) ++N;
    if (C == 'd')
      Format += QStringLiteral("dd");
    else if (C == 'm')
      Format += QStringLiteral("MM");
    else if (C == 'y')
      Format += QStringLiteral("yyyy");
    else
      Format += QString::fromLatin1(Short.data() + I, static_cast<qsizetype>(N));
    I += N;
  }
  if (!Format.contains(QLatin1String("dd")) || !Format.contains(QLatin1String("MM")) ||
      !Format.contains(QLatin1String("yyyy")))
    return QStringLiteral("dd/MM/yyyy");
  return Format;
}

// The input mask of that form: a digit for each letter, the separators as
// they stand.
inline QString DateFieldMask() {
  QString Mask;
  for (const QChar C : DateFieldFormat()) {
    if (C.isLetter()) {
      Mask += QLatin1Char('9');
    } else {
      Mask += QLatin1Char('\\');
      Mask += C;
    }
  }
  return Mask + QStringLiteral("; ");
}
