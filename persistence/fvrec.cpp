// SPDX-License-Identifier: GPL-3.0-or-later
#include "fvrec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include "qxstream.h"
#include "textutil.h"

const TFvRec UnknownFv = {0, 255, 0, fvGeneral, 0, 0, {}};
const TFvRec ZeroFv = {0, 1, 1, fvGeneral, 0, 0, {}};
const TFvRec OneFv = {1, 1, 1, fvGeneral, 0, 0, {}};

namespace {

// Significant digits a number text ever shows; the rest of a double's
// expansion is noise.
constexpr int MaxShownDigits = 18;
// Fields of the record are bytes; a longer text saturates them instead of
// wrapping around into a small, wrong notation.
constexpr long long MaxPrecision = 254;
constexpr long long MaxDigits = 255;

bool IsBlank(char C) {
  return C == ' ';
}
bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

long long Clamp(long long X, long long Low, long long High) {
  return std::min(std::max(X, Low), High);
}

// A decimal value 0.Digits x 10^Exp; no digits means zero. Digits never end
// in "0", so a rounded value compares equal to its shortest form.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  int Exp = 0;
};

void TrimTrailingZeros(TDecimal& D) {
  while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
}

// Keeps Keep significant digits; a following digit of 5 or more rounds up.
// Keep 0 or below rounds at a position before the first digit.
TDecimal RoundDecimal(TDecimal D, long long Keep) {
  if (D.Digits.empty() || Keep >= static_cast<long long>(D.Digits.size())) return D;
  if (Keep < 0) {
    D.Digits.clear();
    return D;
  }
  const bool Up = D.Digits[static_cast<size_t>(Keep)] >= '5';
  D.Digits.resize(static_cast<size_t>(Keep));
  if (Up) {
    size_t I = D.Digits.size();
    while (I > 0 && D.Digits[I - 1] == '9') D.Digits[--I] = '0';
    if (I == 0) {
      D.Digits.insert(D.Digits.begin(), '1');
      ++D.Exp;
    } else {
      ++D.Digits[I - 1];
    }
  }
  TrimTrailingZeros(D);
  return D;
}

// The exact expansion of X rounded to 18 digits. Rounding there first hides
// the binary error of a typed value, so 0.4995 rounds to 0.5 with three
// digits like the text it came from, not to 0.499 like its binary neighbour.
TDecimal ToDecimal(double X) {
  TDecimal D;
  D.Negative = std::signbit(X);
  if (X == 0) return D;
  // 767 significant digits hold the exact expansion of every double.
  char Buffer[800];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, std::fabs(X),
                                    std::chars_format::scientific, 766);
  const char* E = std::find(Buffer, Result.ptr, 'e');
  // "d.ddd...": the leading digit, then the fraction in one piece (every
  // score on the screen passes here, so no character-by-character append).
  D.Digits.reserve(static_cast<size_t>(E - Buffer));
  D.Digits += Buffer[0];
  if (E > Buffer + 2) D.Digits.append(Buffer + 2, static_cast<size_t>(E - Buffer - 2));
  int Exponent = 0;
  const char* P = E + 1;
  const bool NegExp = P < Result.ptr && *P == '-';
  if (P < Result.ptr && (*P == '-' || *P == '+')) ++P;
  std::from_chars(P, Result.ptr, Exponent);
  D.Exp = (NegExp ? -Exponent : Exponent) + 1;
  D = RoundDecimal(std::move(D), MaxShownDigits);
  TrimTrailingZeros(D);
  return D;
}

int ClampPrecision(int Precision) {
  return std::min(std::max(Precision, 1), MaxShownDigits);
}

std::string Sign(const TDecimal& D) {
  return D.Negative && !D.Digits.empty() ? "-" : "";
}

// Neither is ever typed or stored by the program, but a corrupt record must
// still show as something.
bool NotFinite(double X, std::string& Text) {
  if (std::isnan(X))
    Text = "NAN";
  else if (std::isinf(X))
    Text = X < 0 ? "-INF" : "INF";
  else
    return false;
  return true;
}

// d.dddE-n of an already rounded nonzero value.
std::string Scientific(const TDecimal& D) {
  std::string Text = Sign(D);
  Text += D.Digits[0];
  if (D.Digits.size() > 1) {
    Text += DecimalSeparator();
    Text.append(D.Digits, 1);
  }
  Text += 'E';
  Text += std::to_string(D.Exp - 1);
  return Text;
}

std::string GeneralOf(const TDecimal& D, int Precision) {
  if (D.Digits.empty()) return "0";
  if (D.Exp < -3 || D.Exp > Precision) return Scientific(D);
  std::string Text = Sign(D);
  if (D.Exp <= 0) {
    Text += '0';
    Text += DecimalSeparator();
    Text.append(static_cast<size_t>(-D.Exp), '0');
    Text += D.Digits;
    return Text;
  }
  const size_t IntDigits = static_cast<size_t>(D.Exp);
  if (D.Digits.size() <= IntDigits) {
    Text += D.Digits;
    Text.append(IntDigits - D.Digits.size(), '0');
  } else {
    Text.append(D.Digits, 0, IntDigits);
    Text += DecimalSeparator();
    Text.append(D.Digits, IntDigits);
  }
  return Text;
}

// The integer after the "E" of an exponent text; the sign may be "+".
int ReadExponent(std::string_view Text) {
  bool Negative = false;
  if (!Text.empty() && (Text[0] == '+' || Text[0] == '-')) {
    Negative = Text[0] == '-';
    Text.remove_prefix(1);
  }
  int N = 0;
  std::from_chars(Text.data(), Text.data() + Text.size(), N);
  return Negative ? -N : N;
}

// Shows an exponent text with the mantissa as it was typed: ExpShift digits
// move from the exponent to before the separator (or zeros in front of it).
std::string ApplyExpShift(const std::string& Text, int ExpShift) {
  const size_t E = Text.find('E');
  if (E == std::string::npos) return Text;
  const size_t SignLength = (!Text.empty() && Text[0] == '-') ? 1 : 0;
  std::string Mantissa = Text.substr(SignLength, E - SignLength);
  int N = ReadExponent(std::string_view(Text).substr(E + 1));
  const char Separator = DecimalSeparator();
  if (ExpShift != 0) {
    N -= ExpShift;
    if (Mantissa.size() > 1 && Mantissa[1] == Separator) Mantissa.erase(1, 1);
    if (ExpShift < 0) {
      Mantissa.insert(0, static_cast<size_t>(-ExpShift), '0');
      Mantissa.insert(1, 1, Separator);
    } else {
      const int L = static_cast<int>(Mantissa.size()) - 1;
      if (L > ExpShift)
        Mantissa.insert(static_cast<size_t>(ExpShift) + 1, 1, Separator);
      else if (L < ExpShift)
        Mantissa.append(static_cast<size_t>(ExpShift - L), '0');
    }
  }
  return Text.substr(0, SignLength) + Mantissa + 'E' + std::to_string(N);
}

}  // namespace

bool IsUnknownFv(const TFvRec& V) {
  return V.Value == 0 && V.Precision == 255 && V.Digits == 0 && V.Format == 0 && V.ExpShift == 0 &&
         V.Extra == 0;
}

bool IsInvalidFv(const TFvRec& V) {
  return static_cast<int8_t>(V.Precision) < 1;
}

bool SameFv(const TFvRec& A, const TFvRec& B) {
  // Bitwise, so that a record always equals itself, even one holding a NaN
  // from a damaged file.
  return std::memcmp(&A.Value, &B.Value, sizeof A.Value) == 0 && A.Precision == B.Precision &&
         A.Digits == B.Digits && A.Format == B.Format && A.ExpShift == B.ExpShift &&
         A.Extra == B.Extra;
}

TFvRec MakeFv(double X, uint8_t Precision) {
  TFvRec V;
  V.Value = X;
  V.Precision = Precision;
  V.Digits = 1;
  V.Format = fvGeneral;
  return V;
}

bool ParseFv(std::string_view Text, TFvRec& V) {
  V = TFvRec{};
  double X = 0;
  if (!TryStrToReal(Text, X)) {
    V.Precision = 255;
    return false;
  }
  V.Value = X;

  // Blanks and a sign in front are not typed digits.
  size_t Start = 0;
  while (Start + 1 < Text.size() &&
         (IsBlank(Text[Start]) || Text[Start] == '-' || Text[Start] == '+'))
    ++Start;
  size_t End = Text.size();
  while (End > Start + 1 && IsBlank(Text[End - 1])) --End;
  std::string S(Text.substr(Start, End - Start));

  // Positions count from 1; 0 means absent.
  auto PositionOf = [&S](char C) -> long long {
    const size_t At = S.find(C);
    return At == std::string::npos ? 0 : static_cast<long long>(At) + 1;
  };
  long long E = PositionOf('e');
  if (E == 0) E = PositionOf('E');
  long long D = PositionOf(DecimalSeparator());
  auto Length = [&S] { return static_cast<long long>(S.size()); };
  auto CharAt = [&S](long long Position) { return S[static_cast<size_t>(Position - 1)]; };
  auto StripLeadingZeros = [&](long long Limit) {
    long long P = 1;
    while (P <= Length() && P < Limit && CharAt(P) == '0') ++P;
    S.erase(0, static_cast<size_t>(P - 1));
    E -= P - 1;
    D -= P - 1;
  };

  long long Precision = 0;
  long long Digits = 1;
  long long ExpShift = 0;
  if (E == 0 && D == 0) {
    V.Format = fvGeneral;
    StripLeadingZeros(Length());
    Precision = Length();
  } else if (E == 0) {
    V.Format = fvFixed;
    StripLeadingZeros(D - 1);
    Precision = Length() - 1;
    Digits = Length() - D;
  } else if (D == 0) {
    V.Format = fvExponent;
    StripLeadingZeros(E - 1);
    Precision = E - 1;
    ExpShift = E - 2;
  } else {
    V.Format = fvExponent;
    StripLeadingZeros(D - 1);
    long long P = 1;
    while (P < E && (P == D || CharAt(P) == '0')) ++P;
    Precision = P < D ? E - P - 1 : E - P;
    ExpShift = Precision == E - 2 ? D - 2 : Precision - E + 2;
  }
  V.Precision = static_cast<uint8_t>(Clamp(Precision, 0, MaxPrecision));
  V.Digits = static_cast<uint8_t>(Clamp(Digits, 0, MaxDigits));
  V.ExpShift = static_cast<int8_t>(Clamp(ExpShift, -128, 127));
  if (IsInvalidFv(V)) return false;
  // A number below the range of a real ("9.9E-400") is 0; its typed notation
  // would show zero as "0.0E0" or "0.0E1", which cannot be typed back.
  if (V.Value == 0 && V.Format == fvExponent && (V.Precision > 1 || V.ExpShift != 0)) V = ZeroFv;
  return true;
}

void ParseFvOrZero(std::string_view Text, TFvRec& V) {
  if (!ParseFv(Text, V)) V = ZeroFv;
}

std::string FormatFv(const TFvRec& V) {
  if (V.Precision == 255) return "NAN";
  switch (V.Format) {
    case fvGeneral:
      return FormatGeneral(V.Value, V.Precision);
    case fvFixed:
      return FormatFixed(V.Value, V.Precision, V.Digits);
    case fvExponent:
      return ApplyExpShift(FormatExponent(V.Value, V.Precision, V.Digits), V.ExpShift);
    default:
      return {};
  }
}

std::string FvText(const TFvRec& V) {
  if (IsUnknownFv(V)) return std::string(1, UnknownChar());
  return FormatFv(V);
}

bool TryStrToReal(std::string_view Text, double& X) {
  size_t I = 0;
  size_t N = Text.size();
  while (I < N && IsBlank(Text[I])) ++I;
  while (N > I && IsBlank(Text[N - 1])) --N;

  // A copy in the one form std::from_chars reads, whatever the locale.
  std::string Normal;
  bool Negative = false;
  if (I < N && (Text[I] == '+' || Text[I] == '-')) {
    Negative = Text[I] == '-';
    if (Negative) Normal += '-';
    ++I;
  }
  const char Separator = DecimalSeparator();
  std::string IntPart;
  std::string FracPart;
  bool HasSeparator = false;
  for (; I < N; ++I) {
    const char C = Text[I];
    if (IsDigit(C))
      (HasSeparator ? FracPart : IntPart) += C;
    else if (C == Separator && !HasSeparator)
      HasSeparator = true;
    else
      break;
  }
  if (IntPart.empty() && FracPart.empty()) return false;
  Normal += IntPart.empty() ? "0" : IntPart;
  if (!FracPart.empty()) Normal += '.' + FracPart;

  long long Exponent = 0;
  if (I < N && (Text[I] == 'e' || Text[I] == 'E')) {
    ++I;
    Normal += 'e';
    bool NegExp = false;
    if (I < N && (Text[I] == '+' || Text[I] == '-')) {
      NegExp = Text[I] == '-';
      if (NegExp) Normal += '-';
      ++I;
    }
    const size_t First = I;
    for (; I < N && IsDigit(Text[I]); ++I) {
      Normal += Text[I];
      Exponent = std::min(Exponent * 10 + (Text[I] - '0'), 1000000000LL);
    }
    if (I == First) return false;
    if (NegExp) Exponent = -Exponent;
  }
  if (I != N) return false;

  double Result = 0;
  const auto Parsed = std::from_chars(Normal.data(), Normal.data() + Normal.size(), Result);
  if (Parsed.ec == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large is not a number the program can use.
    const size_t IntSignificant =
        IntPart.size() - std::min(IntPart.find_first_not_of('0'), IntPart.size());
    long long Magnitude = Exponent;
    if (IntSignificant > 0)
      Magnitude += static_cast<long long>(IntSignificant);
    else
      Magnitude -=
          static_cast<long long>(std::min(FracPart.find_first_not_of('0'), FracPart.size()));
    if (Magnitude > 0) return false;
    Result = Negative ? -0.0 : 0.0;
  } else if (Parsed.ec != std::errc() || Parsed.ptr != Normal.data() + Normal.size()) {
    return false;
  }
  X = Result;
  return true;
}

std::string FormatGeneral(double X, int Precision) {
  std::string Text;
  if (NotFinite(X, Text)) return Text;
  Precision = ClampPrecision(Precision);
  return GeneralOf(RoundDecimal(ToDecimal(X), Precision), Precision);
}

std::string FormatFixed(double X, int Precision, int Digits) {
  std::string Text;
  if (NotFinite(X, Text)) return Text;
  Precision = ClampPrecision(Precision);
  Digits = static_cast<int>(Clamp(Digits, 0, MaxDigits));
  const TDecimal Exact = ToDecimal(X);
  const TDecimal D = RoundDecimal(
      Exact, std::min<long long>(Precision, static_cast<long long>(Exact.Exp) + Digits));
  if (!D.Digits.empty() && D.Exp > Precision) return Scientific(D);

  Text = Sign(D);
  if (D.Digits.empty() || D.Exp <= 0) {
    Text += '0';
  } else {
    const size_t IntDigits = static_cast<size_t>(D.Exp);
    Text.append(D.Digits, 0, std::min(IntDigits, D.Digits.size()));
    if (D.Digits.size() < IntDigits) Text.append(IntDigits - D.Digits.size(), '0');
  }
  if (Digits > 0) {
    Text += DecimalSeparator();
    for (int I = 0; I < Digits; ++I) {
      const long long At = static_cast<long long>(D.Exp) + I;
      const bool Inside =
          !D.Digits.empty() && At >= 0 && At < static_cast<long long>(D.Digits.size());
      Text += Inside ? D.Digits[static_cast<size_t>(At)] : '0';
    }
  }
  return Text;
}

std::string FormatExponent(double X, int Precision, int Digits) {
  std::string Text;
  if (NotFinite(X, Text)) return Text;
  Precision = ClampPrecision(Precision);
  Digits = static_cast<int>(Clamp(Digits, 0, MaxDigits));
  const TDecimal D = RoundDecimal(ToDecimal(X), Precision);
  std::string Mantissa = D.Digits.empty() ? "0" : D.Digits;
  Mantissa.resize(static_cast<size_t>(Precision), '0');
  Text = Sign(D);
  Text += Mantissa[0];
  if (Precision > 1) {
    Text += DecimalSeparator();
    Text.append(Mantissa, 1);
  }
  const int Exponent = D.Digits.empty() ? 0 : D.Exp - 1;
  Text += 'E';
  Text += Exponent < 0 ? '-' : '+';
  const std::string ExpText = std::to_string(Exponent < 0 ? -Exponent : Exponent);
  if (static_cast<int>(ExpText.size()) < Digits)
    Text.append(static_cast<size_t>(Digits) - ExpText.size(), '0');
  Text += ExpText;
  return Text;
}

std::string FormatGeneral3(double X) {
  return FormatGeneral(X, 3);
}

bool ParsePercent(std::string_view Text, int16_t& P) {
  std::string Rest(Text);
  RemoveFirst(" %", Rest);
  double X = 0;
  if (!TryStrToReal(Rest, X)) {
    P = 0;
    return false;
  }
  // Rounded and clamped as a real, so that no input can overflow the integer.
  const double Scaled = X * 100;
  double Rounded = std::floor(Scaled);
  const double Fraction = Scaled - Rounded;
  if (Fraction > 0.5 || (Fraction == 0.5 && std::fmod(Rounded, 2) != 0)) Rounded += 1;
  if (Rounded > 10000) {
    P = 10000;
    ShowMessage(TMsgType::Error, "Value is higher than 100. Value will be rounded to 100.");
  } else if (Rounded < 0) {
    P = 0;
    ShowMessage(TMsgType::Error, "Value is lower than 0. Value will be rounded to 0.");
  } else {
    P = static_cast<int16_t>(Rounded);
  }
  return true;
}

std::string FormatPercent(int16_t P, bool AsInteger, bool WithSign) {
  std::string Text;
  if (AsInteger) {
    // In whole hundredths, so the halves are exact.
    int Whole = P / 100;
    const int Rest = P % 100;
    if (Rest > 50 || (Rest == 50 && Whole % 2 != 0))
      ++Whole;
    else if (Rest < -50 || (Rest == -50 && Whole % 2 != 0))
      --Whole;
    Text = std::to_string(Whole);
  } else {
    Text = FormatGeneral(P / 100.0, 4);
  }
  if (WithSign) Text += " %";
  return Text;
}

void WriteFv(TQxStream& Stream, const TFvRec& V) {
  Stream.WriteReal48(V.Value);
  Stream.WriteByte(V.Precision);
  Stream.WriteByte(V.Digits);
  Stream.WriteByte(V.Format);
  Stream.WriteByte(static_cast<uint8_t>(V.ExpShift));
  Stream.WriteUInt16(V.Extra);
}

TFvRec ReadFv(TQxStream& Stream) {
  TFvRec V;
  V.Value = Stream.ReadReal48();
  V.Precision = Stream.ReadByte();
  V.Digits = Stream.ReadByte();
  V.Format = Stream.ReadByte();
  V.ExpShift = static_cast<int8_t>(Stream.ReadByte());
  V.Extra = Stream.ReadUInt16();
  return V;
}
