// SPDX-License-Identifier: GPL-3.0-or-later
#include "fvrec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "qxstream.h"
#include "textutil.h"

namespace {

// The separator follows the system locale unless set, so every test that
// parses or shows a number fixes it and puts the old one back.
class TSeparator {
 public:
  explicit TSeparator(char Separator) : Old(DecimalSeparator()) { SetDecimalSeparator(Separator); }
  ~TSeparator() { SetDecimalSeparator(Old); }
  TSeparator(const TSeparator&) = delete;
  TSeparator& operator=(const TSeparator&) = delete;

 private:
  char Old;
};

struct TMessage {
  TMsgType Type;
  std::string Text;
  TMsgButtons Buttons;
};

// Collects the message boxes shown while it lives.
class TMessageLog {
 public:
  TMessageLog()
      : Old(SetMessageSink([this](TMsgType Type, const std::string& Text, TMsgButtons Buttons) {
          Messages.push_back({Type, Text, Buttons});
          return TMsgResult::Ok;
        })) {}
  ~TMessageLog() { SetMessageSink(std::move(Old)); }
  TMessageLog(const TMessageLog&) = delete;
  TMessageLog& operator=(const TMessageLog&) = delete;

  std::vector<TMessage> Messages;

 private:
  TMessageSink Old;
};

TFvRec Record(double Value, uint8_t Precision, uint8_t Digits, uint8_t Format, int8_t ExpShift = 0,
              uint16_t Extra = 0) {
  TFvRec V;
  V.Value = Value;
  V.Precision = Precision;
  V.Digits = Digits;
  V.Format = Format;
  V.ExpShift = ExpShift;
  V.Extra = Extra;
  return V;
}

// ---- ParseFv and FormatFv ----

struct TParseCase {
  char Separator;
  const char* Text;
  bool Ok;
  uint8_t Format;
  uint8_t Precision;
  uint8_t Digits;
  int8_t ExpShift;
  const char* Shown;  // nullptr: the text is refused and the record is unknown
};

void PrintTo(const TParseCase& C, std::ostream* Os) {
  *Os << '"' << C.Text << "\" with separator '" << C.Separator << '\'';
}

class ParseFvTest : public ::testing::TestWithParam<TParseCase> {};

TEST_P(ParseFvTest, RemembersTheTypedNotation) {
  const TParseCase& C = GetParam();
  TSeparator Separator(C.Separator);
  TFvRec V;
  V.Value = 99;  // whatever the caller held before is replaced
  EXPECT_EQ(ParseFv(C.Text, V), C.Ok);
  if (!C.Shown) {
    EXPECT_TRUE(IsUnknownFv(V));
    EXPECT_EQ(FvText(V), std::string(1, UnknownChar()));
    return;
  }
  EXPECT_EQ(V.Format, C.Format);
  EXPECT_EQ(V.Precision, C.Precision);
  EXPECT_EQ(V.Digits, C.Digits);
  EXPECT_EQ(V.ExpShift, C.ExpShift);
  EXPECT_EQ(V.Extra, 0);
  EXPECT_EQ(FormatFv(V), C.Shown);
  double X = 0;
  ASSERT_TRUE(TryStrToReal(C.Text, X));
  EXPECT_EQ(V.Value, X);
}

// clang-format off
const TParseCase ParseCases[] = {
  // Sep  Text           Ok     Format      Prec Dig Shift  Shown
  {'.', "1200",          true,  fvGeneral,  4,   1,   0,   "1200"},
  {'.', "0012",          true,  fvGeneral,  2,   1,   0,   "12"},
  {'.', "0",             true,  fvGeneral,  1,   1,   0,   "0"},
  {'.', "000",           true,  fvGeneral,  1,   1,   0,   "0"},
  {'.', "-0",            true,  fvGeneral,  1,   1,   0,   "0"},
  {'.', "  -42  ",       true,  fvGeneral,  2,   1,   0,   "-42"},
  {'.', "3.50",          true,  fvFixed,    3,   2,   0,   "3.50"},
  {'.', "-0.5",          true,  fvFixed,    2,   1,   0,   "-0.5"},
  {'.', "0.000",         true,  fvFixed,    4,   3,   0,   "0.000"},
  {'.', "00.50",         true,  fvFixed,    3,   2,   0,   "0.50"},
  {'.', ".5",            true,  fvFixed,    1,   1,   0,   "0.5"},
  {'.', "5.",            true,  fvFixed,    1,   0,   0,   "5"},
  {'.', "1e5",           true,  fvExponent, 1,   1,   0,   "1E5"},
  {'.', "12.3E5",        true,  fvExponent, 3,   1,   1,   "12.3E5"},
  {'.', "-12.3e-5",      true,  fvExponent, 3,   1,   1,   "-12.3E-5"},
  {'.', "0.00123E5",     true,  fvExponent, 3,   1,  -3,   "0.00123E5"},
  {'.', "0.5E3",         true,  fvExponent, 1,   1,  -1,   "0.5E3"},
  {'.', "10.5E3",        true,  fvExponent, 3,   1,   1,   "10.5E3"},
  {'.', "100E3",         true,  fvExponent, 3,   1,   2,   "100E3"},
  {'.', "0012e5",        true,  fvExponent, 2,   1,   1,   "12E5"},
  {'.', "1.5E+003",      true,  fvExponent, 2,   1,   0,   "1.5E3"},
  {'.', "abc",           false, 0,          0,   0,   0,   nullptr},
  {'.', "",              false, 0,          0,   0,   0,   nullptr},
  {'.', "   ",           false, 0,          0,   0,   0,   nullptr},
  {'.', "1,5",           false, 0,          0,   0,   0,   nullptr},
  {'.', "1.2.3",         false, 0,          0,   0,   0,   nullptr},
  {'.', "1e",            false, 0,          0,   0,   0,   nullptr},
  {'.', "- 5",           false, 0,          0,   0,   0,   nullptr},
  {'.', "1e400",         false, 0,          0,   0,   0,   nullptr},
  {',', "3,50",          true,  fvFixed,    3,   2,   0,   "3,50"},
  {',', "12,3E5",        true,  fvExponent, 3,   1,   1,   "12,3E5"},
  {',', "0,00123E5",     true,  fvExponent, 3,   1,  -3,   "0,00123E5"},
  {',', "1200",          true,  fvGeneral,  4,   1,   0,   "1200"},
  {',', "3.50",          false, 0,          0,   0,   0,   nullptr},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Texts, ParseFvTest, ::testing::ValuesIn(ParseCases));

TEST(ParseFv, MantissaWithoutSignificantDigitIsRefused) {
  TSeparator Separator('.');
  TFvRec V;
  EXPECT_FALSE(ParseFv("0.0E5", V));
  EXPECT_TRUE(IsInvalidFv(V));
}

// Numbers below the range of a real are 0, shown as a 0 that can be typed
// back (found by the fuzzer: "9.9E-400" showed as "0.0E0", refused when typed).
TEST(ParseFv, NumbersBelowTheRangeAreAZeroThatReadsBack) {
  TSeparator Separator('.');
  for (const char* Text : {"9.9E-400", "014e-1555555155712", "-1.25e-999", ".05E-2222222221"}) {
    TFvRec V;
    ASSERT_TRUE(ParseFv(Text, V)) << Text;
    EXPECT_EQ(V.Value, 0.0) << Text;
    TFvRec Again;
    ASSERT_TRUE(ParseFv(FormatFv(V), Again)) << Text << " -> " << FormatFv(V);
    EXPECT_EQ(FormatFv(Again), FormatFv(V)) << Text;
  }
}

TEST(ParseFv, LongTextsSaturateTheByteFieldsInsteadOfWrapping) {
  TSeparator Separator('.');
  TFvRec V;

  // 301 significant digits: a wrapped count would read as 45, a valid record.
  EXPECT_FALSE(ParseFv("1" + std::string(300, '0'), V));
  EXPECT_EQ(V.Precision, 254);
  EXPECT_TRUE(IsInvalidFv(V));

  EXPECT_FALSE(ParseFv("0." + std::string(300, '0') + "1", V));
  EXPECT_EQ(V.Digits, 255);

  EXPECT_FALSE(ParseFv("1" + std::string(200, '0') + "e0", V));
  EXPECT_EQ(V.ExpShift, 127);
}

TEST(ParseFv, SaturatedShiftStillShowsTheSameValue) {
  TSeparator Separator('.');
  TFvRec V;
  ASSERT_TRUE(ParseFv("0." + std::string(200, '0') + "1e0", V));
  EXPECT_EQ(V.ExpShift, -128);
  double Shown = 0;
  ASSERT_TRUE(TryStrToReal(FormatFv(V), Shown));
  EXPECT_EQ(Shown, V.Value);
}

TEST(ParseFvOrZero, TextThatIsNotANumberGivesZero) {
  TSeparator Separator('.');
  TFvRec V;
  ParseFvOrZero("abc", V);
  EXPECT_TRUE(SameFv(V, ZeroFv));
  ParseFvOrZero("7", V);
  EXPECT_EQ(V.Value, 7);
  EXPECT_EQ(FvText(V), "7");
}

struct TRecordCase {
  TFvRec V;
  const char* Shown;
};

TEST(FormatFv, ShowsRecordsInTheirNotation) {
  TSeparator Separator('.');
  // clang-format off
  const TRecordCase Cases[] = {
    {Record(1230000, 3,   1, fvExponent,  1),    "12.3E5"},
    {Record(123,     3,   1, fvExponent, -3),    "0.00123E5"},
    {Record(1e5,     1,   1, fvExponent,  2),    "100E3"},
    {Record(-1e5,    1,   1, fvExponent,  0),    "-1E5"},
    {Record(1e-5,    2,   1, fvExponent,  0),    "1.0E-5"},
    {Record(0,       1,   1, fvExponent,  0),    "0E0"},
    {Record(1.5,     2,   1, fvGeneral),         "1.5"},
    {Record(3.14159, 3,   2, fvFixed),           "3.14"},
    {Record(0,       255, 0, fvGeneral,   0, 1), "NAN"},
    {Record(5,       255, 2, fvFixed),           "NAN"},
    {Record(5,       1,   1, 3),                 ""},
  };
  // clang-format on
  for (const TRecordCase& C : Cases) {
    SCOPED_TRACE(C.Shown);
    EXPECT_EQ(FormatFv(C.V), C.Shown);
  }
}

TEST(FvText, UnknownValueShowsTheUnknownCharacter) {
  TSeparator Separator('.');
  const char OldChar = UnknownChar();
  SetUnknownChar('#');
  EXPECT_EQ(FvText(UnknownFv), "#");
  SetUnknownChar('?');
  EXPECT_EQ(FvText(UnknownFv), "?");
  SetUnknownChar(OldChar);

  EXPECT_EQ(FvText(ZeroFv), "0");
  EXPECT_EQ(FvText(OneFv), "1");
  // Not the unknown record, because Extra is set.
  EXPECT_EQ(FvText(Record(0, 255, 0, fvGeneral, 0, 1)), "NAN");
}

// ---- Record predicates ----

TEST(FvRec, UnknownAndInvalid) {
  EXPECT_TRUE(IsUnknownFv(UnknownFv));
  EXPECT_TRUE(IsInvalidFv(UnknownFv));
  EXPECT_FALSE(IsUnknownFv(ZeroFv));
  EXPECT_FALSE(IsInvalidFv(ZeroFv));
  EXPECT_FALSE(IsInvalidFv(OneFv));

  struct TCase {
    TFvRec V;
    bool Unknown;
    bool Invalid;
  };
  // clang-format off
  const TCase Cases[] = {
    {Record(0, 255, 0, fvGeneral,  0, 1), false, true},
    {Record(0, 255, 1, fvGeneral),        false, true},
    {Record(0, 255, 0, fvExponent),       false, true},
    {Record(0, 255, 0, fvGeneral, -1),    false, true},
    {Record(1, 255, 0, fvGeneral),        false, true},
    {Record(0, 0,   1, fvGeneral),        false, true},
    {Record(0, 128, 1, fvGeneral),        false, true},
    {Record(0, 127, 1, fvGeneral),        false, false},
    {Record(0, 1,   1, fvGeneral),        false, false},
  };
  // clang-format on
  for (size_t I = 0; I < std::size(Cases); ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(IsUnknownFv(Cases[I].V), Cases[I].Unknown);
    EXPECT_EQ(IsInvalidFv(Cases[I].V), Cases[I].Invalid);
  }
}

TEST(FvRec, Constants) {
  EXPECT_EQ(ZeroFv.Value, 0);
  EXPECT_EQ(ZeroFv.Precision, 1);
  EXPECT_EQ(ZeroFv.Digits, 1);
  EXPECT_EQ(ZeroFv.Format, fvGeneral);
  EXPECT_EQ(OneFv.Value, 1);
  EXPECT_EQ(OneFv.Precision, 1);
  EXPECT_EQ(OneFv.Digits, 1);
  EXPECT_EQ(OneFv.Format, fvGeneral);
  EXPECT_EQ(UnknownFv.Precision, 255);
}

TEST(FvRec, SameFvComparesEveryFieldButTheFiller) {
  const TFvRec Base = Record(12.5, 3, 1, fvExponent, 1, 7);
  TFvRec Other = Base;
  Other.Filler[0] = 0xAA;
  Other.Filler[1] = 0x55;
  EXPECT_TRUE(SameFv(Base, Other));

  // clang-format off
  const TFvRec Different[] = {
    Record(12.25, 3, 1, fvExponent, 1, 7),
    Record(12.5,  4, 1, fvExponent, 1, 7),
    Record(12.5,  3, 2, fvExponent, 1, 7),
    Record(12.5,  3, 1, fvFixed,    1, 7),
    Record(12.5,  3, 1, fvExponent, 0, 7),
    Record(12.5,  3, 1, fvExponent, 1, 0),
  };
  // clang-format on
  for (size_t I = 0; I < std::size(Different); ++I) {
    SCOPED_TRACE(I);
    EXPECT_FALSE(SameFv(Base, Different[I]));
  }
}

TEST(FvRec, MakeFvHoldsAGeneralValue) {
  TSeparator Separator('.');
  const TFvRec V = MakeFv(2.5);
  EXPECT_EQ(V.Format, fvGeneral);
  EXPECT_EQ(V.Precision, 15);
  EXPECT_EQ(V.Extra, 0);
  EXPECT_FALSE(IsInvalidFv(V));
  EXPECT_EQ(FvText(V), "2.5");
  EXPECT_EQ(FvText(MakeFv(1.0 / 3, 3)), "0.333");
}

// ---- Number formats ----

struct TFormatCase {
  double X;
  int Precision;
  int Digits;
  const char* Text;
};

void PrintTo(const TFormatCase& C, std::ostream* Os) {
  *Os << C.X << " with " << C.Precision << " digits, " << C.Digits << " -> " << C.Text;
}

class FormatGeneralTest : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(FormatGeneralTest, Text) {
  TSeparator Separator('.');
  EXPECT_EQ(FormatGeneral(GetParam().X, GetParam().Precision), GetParam().Text);
}

// clang-format off
const TFormatCase GeneralCases[] = {
  {0.0001234,           2,  0, "0.00012"},
  {0.00005,             2,  0, "5E-5"},
  {0.000012,            2,  0, "1.2E-5"},
  {99.5,                2,  0, "1E2"},
  {99.4,                2,  0, "99"},
  {-99.5,               2,  0, "-1E2"},
  {0.0001,              15, 0, "0.0001"},
  {0.00009999,          4,  0, "9.999E-5"},
  {1200,                4,  0, "1200"},
  {12345,               4,  0, "1.235E4"},
  {-12345,              4,  0, "-1.235E4"},
  {2.5,                 1,  0, "3"},
  {0.5,                 0,  0, "0.5"},
  {1.0 / 3,             15, 0, "0.333333333333333"},
  {100000000000000000., 18, 0, "100000000000000000"},
  {1e18,                18, 0, "1E18"},
  {123456789012345678901., 30, 0, "1.23456789012345684E20"},
  {1e-300,              3,  0, "1E-300"},
  {5e-324,              3,  0, "4.94E-324"},
  {0,                   3,  0, "0"},
  {-0.0,                3,  0, "0"},
  {-0.00049,            1,  0, "-0.0005"},
  // The double nearest to each lies below the half; rounding to 18 digits
  // first brings it back up to the typed half.
  {0.4995,              3,  0, "0.5"},
  {0.002065,            3,  0, "0.00207"},
  // Still below the half after 18 digits.
  {2.675,               3,  0, "2.67"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Values, FormatGeneralTest, ::testing::ValuesIn(GeneralCases));

class FormatFixedTest : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(FormatFixedTest, Text) {
  TSeparator Separator('.');
  EXPECT_EQ(FormatFixed(GetParam().X, GetParam().Precision, GetParam().Digits), GetParam().Text);
}

// clang-format off
const TFormatCase FixedCases[] = {
  {3.5,      3, 2, "3.50"},
  {0,        4, 3, "0.000"},
  {-0.0,     1, 1, "0.0"},
  {-0.04,    2, 1, "0.0"},
  {0.06,     2, 1, "0.1"},
  {0.125,    3, 2, "0.13"},
  {1.23,     2, 3, "1.200"},
  {3.14159,  3, 4, "3.1400"},
  {1234.5,   5, 1, "1234.5"},
  {2.5,      1, 0, "3"},
  {0.5,      1, 0, "1"},
  {-7,       1, 0, "-7"},
  {100,      3, 0, "100"},
  {1e-5,     2, 2, "0.00"},
  {999.6,    3, 1, "1E3"},
  {123.456,  2, 2, "1.2E2"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Values, FormatFixedTest, ::testing::ValuesIn(FixedCases));

class FormatExponentTest : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(FormatExponentTest, Text) {
  TSeparator Separator('.');
  EXPECT_EQ(FormatExponent(GetParam().X, GetParam().Precision, GetParam().Digits), GetParam().Text);
}

// clang-format off
const TFormatCase ExponentCases[] = {
  {1e5,       1, 1, "1E+5"},
  {1e5,       2, 1, "1.0E+5"},
  {1.23e6,    3, 1, "1.23E+6"},
  {-1.23e-6,  3, 3, "-1.23E-006"},
  {9.99e5,    2, 1, "1.0E+6"},
  {1e100,     1, 2, "1E+100"},
  {0,         3, 1, "0.00E+0"},
  {-0.0,      1, 1, "0E+0"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Values, FormatExponentTest, ::testing::ValuesIn(ExponentCases));

TEST(NumberFormats, UseTheDecimalSeparatorSetting) {
  TSeparator Separator(',');
  EXPECT_EQ(FormatGeneral(1.5, 2), "1,5");
  EXPECT_EQ(FormatGeneral(1.5e-7, 2), "1,5E-7");
  EXPECT_EQ(FormatFixed(3.5, 3, 2), "3,50");
  EXPECT_EQ(FormatExponent(1.5e5, 2, 1), "1,5E+5");
  EXPECT_EQ(FormatGeneral3(2.0 / 3), "0,667");
}

TEST(NumberFormats, NonFiniteValuesDoNotCrash) {
  TSeparator Separator('.');
  const double Values[] = {INFINITY, -INFINITY, NAN};
  for (double X : Values) {
    EXPECT_FALSE(FormatGeneral(X, 3).empty());
    EXPECT_FALSE(FormatFixed(X, 3, 2).empty());
    EXPECT_FALSE(FormatExponent(X, 3, 1).empty());
    EXPECT_FALSE(FormatFv(Record(X, 3, 1, fvExponent, -2)).empty());
  }
}

// ---- TryStrToReal ----

TEST(TryStrToReal, Texts) {
  struct TCase {
    char Separator;
    const char* Text;
    bool Ok;
    double X;
  };
  // clang-format off
  const TCase Cases[] = {
    {'.', "12.5",      true,  12.5},
    {'.', "  12.5  ",  true,  12.5},
    {'.', "-1e-3",     true,  -0.001},
    {'.', "+7",        true,  7},
    {'.', "1E+2",      true,  100},
    {'.', ".5",        true,  0.5},
    {'.', "5.",        true,  5},
    {'.', "",          false, 0},
    {'.', " ",         false, 0},
    {'.', ".",         false, 0},
    {'.', "-",         false, 0},
    {'.', "e5",        false, 0},
    {'.', "1e",        false, 0},
    {'.', "1e+",       false, 0},
    {'.', "1 2",       false, 0},
    {'.', "1.2.3",     false, 0},
    {'.', "1,5",       false, 0},
    {'.', "+-1",       false, 0},
    {'.', "0x10",      false, 0},
    {'.', "inf",       false, 0},
    {'.', "nan",       false, 0},
    {'.', "1e400",     false, 0},
    {'.', "-1e400",    false, 0},
    {',', "1,5",       true,  1.5},
    {',', "1.5",       false, 0},
  };
  // clang-format on
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    TSeparator Separator(C.Separator);
    double X = 0;
    ASSERT_EQ(TryStrToReal(C.Text, X), C.Ok);
    if (C.Ok) {
      EXPECT_EQ(X, C.X);
    }
  }
}

TEST(TryStrToReal, TooSmallToHoldIsZeroButTooLargeIsRefused) {
  TSeparator Separator('.');
  const std::string Texts[] = {"1e-400", "-1e-400", "0." + std::string(1000, '0') + "1e600"};
  for (const std::string& Text : Texts) {
    SCOPED_TRACE(Text);
    double X = 1;
    ASSERT_TRUE(TryStrToReal(Text, X));
    EXPECT_EQ(X, 0);
  }
  double X = 0;
  EXPECT_FALSE(TryStrToReal("0." + std::string(1000, '0') + "1e1400", X));
}

// ---- Percentages ----

const char* const TooHigh = "Value is higher than 100. Value will be rounded to 100.";
const char* const TooLow = "Value is lower than 0. Value will be rounded to 0.";

TEST(ParsePercent, Texts) {
  struct TCase {
    const char* Text;
    bool Ok;
    int16_t P;
    const char* Message;
  };
  // clang-format off
  const TCase Cases[] = {
    {"50 %",      true,  5000,  nullptr},
    {"50",        true,  5000,  nullptr},
    {"12.34",     true,  1234,  nullptr},
    {"0.125",     true,  12,    nullptr},
    {"0.375",     true,  38,    nullptr},
    {"100",       true,  10000, nullptr},
    {"100.004",   true,  10000, nullptr},
    {"100.006",   true,  10000, TooHigh},
    {"1e300",     true,  10000, TooHigh},
    {"-0.004",    true,  0,     nullptr},
    {"-1",        true,  0,     TooLow},
    {"-1e300",    true,  0,     TooLow},
    {"abc",       false, 0,     nullptr},
    {"50%",       false, 0,     nullptr},
    {"",          false, 0,     nullptr},
  };
  // clang-format on
  TSeparator Separator('.');
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    TMessageLog Log;
    int16_t P = 4321;
    EXPECT_EQ(ParsePercent(C.Text, P), C.Ok);
    EXPECT_EQ(P, C.P);
    if (!C.Message) {
      EXPECT_TRUE(Log.Messages.empty());
      continue;
    }
    ASSERT_EQ(Log.Messages.size(), 1u);
    EXPECT_EQ(Log.Messages[0].Type, TMsgType::Error);
    EXPECT_EQ(Log.Messages[0].Text, C.Message);
    EXPECT_EQ(Log.Messages[0].Buttons, TMsgButtons::Ok);
  }
}

TEST(ParsePercent, ReadsTheSeparatorSetting) {
  TSeparator Separator(',');
  TMessageLog Log;
  int16_t P = 0;
  EXPECT_TRUE(ParsePercent("12,5 %", P));
  EXPECT_EQ(P, 1250);
  EXPECT_FALSE(ParsePercent("12.5 %", P));
}

TEST(FormatPercent, Texts) {
  struct TCase {
    int16_t P;
    bool AsInteger;
    bool WithSign;
    const char* Text;
  };
  // clang-format off
  const TCase Cases[] = {
    {5000,  false, true,  "50 %"},
    {3333,  false, false, "33.33"},
    {1250,  false, false, "12.5"},
    {1250,  false, true,  "12.5 %"},
    {1250,  true,  false, "12"},
    {1350,  true,  false, "14"},
    {1251,  true,  false, "13"},
    {1249,  true,  true,  "12 %"},
    {10000, false, true,  "100 %"},
    {10000, true,  false, "100"},
    {1,     false, false, "0.01"},
    {0,     false, false, "0"},
    {0,     true,  true,  "0 %"},
  };
  // clang-format on
  TSeparator Separator('.');
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(FormatPercent(C.P, C.AsInteger, C.WithSign), C.Text);
  }
}

TEST(FormatPercent, UsesTheSeparatorSetting) {
  TSeparator Separator(',');
  EXPECT_EQ(FormatPercent(3333, false, true), "33,33 %");
}

// ---- Stored form ----

TEST(FvStream, StoredIn12Bytes) {
  TQxStream Stream;
  TFvRec V = Record(1.5, 3, 1, fvExponent, -3, 0x1234);
  V.Filler[0] = 0xEE;
  WriteFv(Stream, V);
  const std::vector<uint8_t> Expected = {0x81, 0x00, 0x00, 0x00, 0x00, 0x40,  // 1.5 as Real48
                                         0x03, 0x01, 0x01, 0xFD, 0x34, 0x12};
  EXPECT_EQ(Stream.Image(), Expected);

  Stream.Seek(0);
  const TFvRec Read = ReadFv(Stream);
  EXPECT_TRUE(SameFv(Read, V));
  EXPECT_EQ(Read.Filler[0], 0);
  EXPECT_EQ(Stream.Position(), 12u);
}

TEST(FvStream, UnknownSurvivesTheRoundTrip) {
  TQxStream Stream;
  WriteFv(Stream, UnknownFv);
  Stream.Seek(0);
  EXPECT_TRUE(IsUnknownFv(ReadFv(Stream)));
}

}  // namespace
