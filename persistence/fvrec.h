// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TQxStream;

// A real that remembers the notation it was typed in, or the unknown value.
// 16 bytes in memory; 12 in files (Value as a 6-byte real, then Precision,
// Digits, Format, ExpShift and Extra); the clipboard carries all 16.
struct TFvRec {
  double Value = 0;
  // Significant digits as typed; 255 marks the unknown value.
  uint8_t Precision = 0;
  // Fixed format: decimals; the other formats: minimum exponent digits.
  uint8_t Digits = 0;
  // 0 general, 1 exponent, 2 fixed.
  uint8_t Format = 0;
  // Exponent format: digits typed before the decimal separator, minus one.
  int8_t ExpShift = 0;
  uint16_t Extra = 0;
  uint8_t Filler[2] = {};
};
static_assert(sizeof(TFvRec) == 16, "TFvRec is 16 bytes, as the clipboard carries it");

enum : uint8_t { fvGeneral = 0, fvExponent = 1, fvFixed = 2 };

extern const TFvRec UnknownFv;
extern const TFvRec ZeroFv;
extern const TFvRec OneFv;

bool IsUnknownFv(const TFvRec& V);
bool IsInvalidFv(const TFvRec& V);
// Equal value and notation (the filler bytes are not compared).
bool SameFv(const TFvRec& A, const TFvRec& B);
// A record holding X in general format with the given significant digits.
TFvRec MakeFv(double X, uint8_t Precision = 15);

// Fills V from Text; false, with V = UnknownFv, when Text is not a number.
bool ParseFv(std::string_view Text, TFvRec& V);
// As ParseFv, but a text that is not a number gives ZeroFv.
void ParseFvOrZero(std::string_view Text, TFvRec& V);
// The value in its remembered notation; "NAN" when Precision is 255.
std::string FormatFv(const TFvRec& V);
// What is displayed: the unknown character for the unknown value, else FormatFv.
std::string FvText(const TFvRec& V);

// Decimal text (locale separator, optional sign and exponent, blanks around
// allowed) to a real; false when the text is not a number.
bool TryStrToReal(std::string_view Text, double& X);

// The number formats. Precision is the number of significant digits (at most
// 18), Digits the minimum exponent digits or, for the fixed format, the
// number of decimals.
std::string FormatGeneral(double X, int Precision);
std::string FormatFixed(double X, int Precision, int Digits);
std::string FormatExponent(double X, int Precision, int Digits);
std::string FormatGeneral3(double X);

// Percentages are hundredths of a percent, 0 to 10000.
bool ParsePercent(std::string_view Text, int16_t& P);
std::string FormatPercent(int16_t P, bool AsInteger, bool WithSign);

// The stored 12-byte form.
void WriteFv(TQxStream& Stream, const TFvRec& V);
TFvRec ReadFv(TQxStream& Stream);
