// SPDX-License-Identifier: GPL-3.0-or-later
// The number and percentage parsers of every value cell, the clipboard and
// the imports. Whatever parses formats to a text that parses back to the
// same value and formats again to the same text; a percentage stays within
// 0 to 100 % and comes back from its text.
//
// The first byte picks the decimal separator, the rest is the text.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzzcommon.h"
#include "fvrec.h"

namespace {

bool SameDouble(double A, double B) {
  return std::memcmp(&A, &B, sizeof A) == 0 || A == B;
}

std::string Show(const TFvRec& V) {
  char Text[96];
  std::snprintf(Text, sizeof Text, "%.17g P%d D%d F%d S%d", V.Value, V.Precision, V.Digits,
                V.Format, V.ExpShift);
  return Text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  TDecimalSeparatorScope Separator((Data[0] & 1) ? ',' : '.');
  const std::string Text(reinterpret_cast<const char*>(Data) + 1, Size - 1);

  TFvRec Value;
  if (ParseFv(Text, Value)) {
    const std::string Shown = FormatFv(Value);
    // A record counts its digits in a signed byte: a text of more than 127
    // digits is refused when read, and the leading "0" that ".000…1" shows
    // with can carry a 127-digit text past that. No cell or file holds such
    // texts; below that length every shown value must read back.
    TFvRec Again;
    if (Shown.size() <= 120) {
      Check(ParseFv(Shown, Again), "a formatted value does not parse",
            "'" + Text + "' -> '" + Shown + "'");
      Check(SameDouble(Again.Value, Value.Value), "a formatted value parses to another value",
            "'" + Text + "' " + Show(Value) + " -> '" + Shown + "' " + Show(Again));
      Check(FormatFv(Again) == Shown, "a value formats differently the second time",
            "'" + Text + "' -> '" + Shown + "' -> '" + FormatFv(Again) + "'");
    }
  } else {
    // A number whose record would be invalid (no significant digit, as in
    // "0.0E1") is refused with that record; anything else with the unknown
    // value.
    Check(IsUnknownFv(Value) || IsInvalidFv(Value), "a refused text gives a valid value", Text);
  }

  int16_t Percent = -1;
  if (ParsePercent(Text, Percent)) {
    Check(Percent >= 0 && Percent <= 10000, "a percentage outside 0 to 100 %", Text);
    for (const bool WithSign : {false, true}) {
      const std::string Shown = FormatPercent(Percent, false, WithSign);
      int16_t Again = -1;
      Check(ParsePercent(Shown, Again) && Again == Percent,
            "a formatted percentage does not parse back", "'" + Text + "' -> '" + Shown + "'");
    }
  } else {
    Check(Percent == 0, "a text that is no percentage gives a share", Text);
  }
  return 0;
}
