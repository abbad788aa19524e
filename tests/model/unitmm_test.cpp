// SPDX-License-Identifier: GPL-3.0-or-later
#include "unitmm.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class UnitMMTest : public ::testing::Test {
 protected:
  TUnitMM Units;
};

TEST_F(UnitMMTest, EveryUnitNumberOccursOnceAndEveryQuantityHasOneDefault) {
  std::set<int> UnitIds;
  std::set<int> QuantityIds;
  int Listed = 0;
  for (const TQtUnits& Quantity : UnitTable) {
    QuantityIds.insert(Quantity.QuantityId);
    ASSERT_LE(Quantity.UnitCount, 12) << Quantity.Name;
    int Defaults = 0;
    for (int U = 0; U < Quantity.UnitCount; ++U) {
      UnitIds.insert(Quantity.Units[U].UnitId);
      Defaults += Quantity.Units[U].IsDefault;
      ++Listed;
    }
    EXPECT_EQ(Defaults, 1) << Quantity.Name;
  }
  EXPECT_EQ(Listed, 94);
  ASSERT_EQ(UnitIds.size(), 94u);
  EXPECT_EQ(*UnitIds.begin(), 1);
  EXPECT_EQ(*UnitIds.rbegin(), 94);
  ASSERT_EQ(QuantityIds.size(), 16u);
  EXPECT_EQ(*QuantityIds.begin(), 1);
  EXPECT_EQ(*QuantityIds.rbegin(), 16);
}

// Unit numbers are a file-format contract: these are the ones the model
// uses by value and the quirks of the table that callers depend on.
struct TUnitCase {
  int16_t UnitId;
  const char* Name;
  double Factor;
  int16_t QuantityId;
  int UnitIndex;
  int16_t DefaultUnit;
};

class UnitLookupTest : public ::testing::TestWithParam<TUnitCase> {};

TEST_P(UnitLookupTest, Answers) {
  const TUnitCase& C = GetParam();
  TUnitMM Units;
  EXPECT_EQ(Units.UnitName(C.UnitId), C.Name);
  EXPECT_EQ(Units.UnitFactor(C.UnitId), C.Factor);
  EXPECT_EQ(Units.QuantityOf(C.UnitId), C.QuantityId);
  EXPECT_EQ(Units.UnitIndex(C.UnitId), C.UnitIndex);
  EXPECT_EQ(Units.DefaultUnit(C.UnitId), C.DefaultUnit);
}

// clang-format off
const TUnitCase UnitCases[] = {
    // UnitId      Name                Factor    Qty Index Default
    {UnitP,        "p",                1,         1,  0,   1},
    {76,           "cycle",            1,         1,  1,   1},
    {UnitMPt,      "mPt",              0.001,     5,  2,  20},
    {19,           "\xB5" "Pt",        1E-6,      5,  1,  20},
    {UnitKg,       "kg",               1,         6,  4,  28},
    {45,           "ng",               1E-12,     6,  0,  28},
    {67,           "tn.sh",            907.1848,  6, 11,  28},
    {UnitX,        "x",                1,        10,  0,  42},
    {UnitKgCO2Eq,  "kg CO2-eq",        1,        15,  4,  91},
    {16,           "m",                1,         4,  3,  17},
    {40,           "l",                0.001,     9,  3,  40},
    {43,           "m3km",             1,        11,  3,  43},
    {80,           "ha a",             10000,    13,  3,  79},
    {75,           "personkm",         1,        16,  0,  75},
    // Unlisted numbers, as a file may carry them.
    {0,            "?",                0,         0, -1,   0},
    {95,           "?",                0,         0, -1,  95},
    {999,          "?",                0,         0, -1, 999},
    {-1,           "?",                0,         0, -1,  -1},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Table, UnitLookupTest, ::testing::ValuesIn(UnitCases));

TEST_F(UnitMMTest, TransportM3SitsBeforeVolume) {
  TQtUnits Quantity;
  ASSERT_TRUE(Units.QuantityAt(8, Quantity));
  EXPECT_EQ(Quantity.QuantityId, 11);
  EXPECT_STREQ(Quantity.Name, "Transport m3");
  ASSERT_TRUE(Units.QuantityAt(9, Quantity));
  EXPECT_EQ(Quantity.QuantityId, 9);
  EXPECT_FALSE(Units.QuantityAt(16, Quantity));
  EXPECT_FALSE(Units.QuantityAt(-1, Quantity));
}

TEST_F(UnitMMTest, FindUnitGivesEveryPosition) {
  TQtUnits Quantity;
  int QuantityIndex, UnitIndex;
  TUnSpec Unit;
  ASSERT_TRUE(Units.FindUnit(40, Quantity, QuantityIndex, UnitIndex, Unit));
  EXPECT_EQ(Quantity.QuantityId, 9);
  EXPECT_EQ(QuantityIndex, 9);
  EXPECT_EQ(UnitIndex, 3);
  EXPECT_STREQ(Unit.Name, "l");
  EXPECT_TRUE(Unit.IsDefault);
  EXPECT_FALSE(Units.FindUnit(0, Quantity, QuantityIndex, UnitIndex, Unit));
}

TEST_F(UnitMMTest, PositionalLookupsAnswerZeroOutsideTheTable) {
  struct {
    int QuantityIndex, UnitIndex;
    int16_t UnitId;
    double Factor;
  } const Cases[] = {
      {4, 0, 18, 1E-9}, {5, 11, 67, 907.1848}, {15, 0, 75, 1}, {5, 12, 0, 0},
      {10, 1, 0, 0},    {16, 0, 0, 0},         {-1, 0, 0, 0},  {0, -1, 0, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.QuantityIndex) + "/" + std::to_string(C.UnitIndex));
    EXPECT_EQ(Units.UnitIdAt(C.QuantityIndex, C.UnitIndex), C.UnitId);
    EXPECT_EQ(Units.FactorAt(C.QuantityIndex, C.UnitIndex), C.Factor);
  }
  // By quantity number, which differs from the table index from 9 on.
  EXPECT_EQ(Units.UnitIdOf(9, 3), 40);
  EXPECT_EQ(Units.UnitIdOf(11, 3), 43);
  EXPECT_EQ(Units.UnitIdOf(11, 4), 0);
  EXPECT_EQ(Units.UnitIdOf(17, 0), 0);
  EXPECT_EQ(Units.UnitCount(9), 10);
  EXPECT_EQ(Units.UnitCountAt(9), 10);
  EXPECT_EQ(Units.UnitCount(11), 4);
  EXPECT_EQ(Units.UnitCountAt(8), 4);
  EXPECT_EQ(Units.UnitCount(0), 0);
  EXPECT_EQ(Units.UnitCountAt(16), 0);
  TQtUnits Quantity;
  EXPECT_TRUE(Units.FindQuantity(16, Quantity));
  EXPECT_STREQ(Quantity.Name, "Person.Distance");
  EXPECT_FALSE(Units.FindQuantity(0, Quantity));
}

TEST_F(UnitMMTest, SameQuantity) {
  EXPECT_TRUE(Units.SameQuantity(39, 40));
  EXPECT_FALSE(Units.SameQuantity(28, 1));
  EXPECT_TRUE(Units.SameQuantity(0, 999));
  EXPECT_FALSE(Units.SameQuantity(0, 1));
}

TEST_F(UnitMMTest, Conversion) {
  EXPECT_DOUBLE_EQ(Units.ConvertUnit(1, 17, 16), 1000);
  EXPECT_DOUBLE_EQ(Units.ConvertUnit(2, 9, 8), 7.2);
  EXPECT_DOUBLE_EQ(Units.ToBase(UnitMPt, 5), 0.005);
  EXPECT_DOUBLE_EQ(Units.FromBase(UnitMPt, 5), 5000);
  // Amounts in a unit the table does not know count as nothing, both ways.
  EXPECT_EQ(Units.ConvertUnit(7, 999, UnitKg), 0);
  EXPECT_EQ(Units.ConvertUnit(7, UnitKg, 999), 0);
}

struct TScaleCase {
  int16_t UnitId;
  double Magnitude;
  bool Changed;
  int16_t NewUnitId;
  double Scale;
};

class AutoScaleTest : public ::testing::TestWithParam<TScaleCase> {};

TEST_P(AutoScaleTest, Scales) {
  const TScaleCase& C = GetParam();
  TUnitMM Units;
  int16_t UnitId = C.UnitId;
  double Scale = -7;
  EXPECT_EQ(Units.AutoScaleUnit(UnitId, Scale, C.Magnitude), C.Changed);
  EXPECT_EQ(UnitId, C.NewUnitId);
  EXPECT_DOUBLE_EQ(Scale, C.Scale);
}

// clang-format off
const TScaleCase ScaleCases[] = {
    // Unit        Magnitude  Changed  New unit  Scale
    {UnitMPt,      5000,      true,    21,       0.001},
    {UnitMPt,      -5000,     true,    21,       0.001},
    {UnitMPt,      1000.5,    true,    21,       0.001},
    {UnitMPt,      5E15,      true,    24,       1E-12},  // beyond the last unit
    {UnitMPt,      0.5,       true,    19,       1000},
    {UnitMPt,      5E-6,      true,    18,       1E6},
    {UnitMPt,      5,         false,   UnitMPt,  1},
    {UnitMPt,      1000,      false,   UnitMPt,  1},
    {UnitMPt,      0,         false,   UnitMPt,  1},
    {94,           5000,      false,   94,       1},      // last unit
    {87,           0.001,     false,   87,       1},      // first unit
    {UnitKgCO2Eq,  2.5E7,     true,    93,       1E-6},
    {UnitKgCO2Eq,  0.02,      true,    90,       1000},
    {999,          5000,      false,   999,      1},      // unlisted
    // Exact powers of 1000 of a unit, and values just beside them: 0.001 mPt
    // is 1 µPt (not 1000 nPt), 1E-6 kg CO2-eq 1 mg CO2-eq.
    {UnitMPt,      0.001,     true,    19,       1000},
    {UnitMPt,      -0.001,    true,    19,       1000},
    {UnitMPt,      0.000999,  true,    18,       1E6},
    {UnitMPt,      0.0010001, true,    19,       1000},
    {UnitMPt,      1E-6,      true,    18,       1E6},
    {UnitMPt,      0.999,     true,    19,       1000},
    {UnitMPt,      1,         false,   UnitMPt,  1},
    {UnitMPt,      1E6,       true,    21,       0.001},
    {UnitMPt,      1.000001E6, true,   22,       1E-6},
    {UnitMPt,      1E9,       true,    22,       1E-6},
    {UnitMPt,      1E12,      true,    23,       1E-9},
    {19,           1E-3,      true,    18,       1000},
    {UnitKgCO2Eq,  1E-6,      true,    89,       1E6},
    {UnitKgCO2Eq,  1E-9,      true,    88,       1E9},
    {UnitKgCO2Eq,  1E-12,     true,    87,       1E12},
    {UnitKgCO2Eq,  0.001,     true,    90,       1000},
    {UnitKgCO2Eq,  0.000999,  true,    89,       1E6},
    {UnitKgCO2Eq,  0.00100001, true,   90,       1000},
    {UnitKgCO2Eq,  3E-7,      true,    88,       1E9},
    {UnitKgCO2Eq,  1E6,       true,    92,       0.001},
    {UnitKgCO2Eq,  1E9,       true,    93,       1E-6},
    {UnitKgCO2Eq,  1E12,      true,    94,       1E-9},
    {89,           0.001,     true,    88,       1000},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Table, AutoScaleTest, ::testing::ValuesIn(ScaleCases));

TEST(UnitMMGlobal, IsNeverMissing) {
  ASSERT_NE(UnitMM, nullptr);
  TUnitMM* First = UnitMM;
  CreateUnitMM();
  EXPECT_EQ(UnitMM, First);
  FreeUnitMM();
  EXPECT_NE(UnitMM, nullptr);
  EXPECT_EQ(UnitMM->UnitName(UnitKg), "kg");
}

// A unit the manual names in an example must be one the program shows:
// every "<unit> CO2-eq" and every points unit in the three manuals.
// The units a text names: a word before " CO2-eq" ("kg CO2-eq") and the
// words Pt, kPt, mPt and MPt.
std::vector<std::string> IndicatorUnitsIn(const std::string& Text) {
  auto IsLetter = [](char C) {
    return std::isalpha(static_cast<unsigned char>(C)) || static_cast<unsigned char>(C) == 0xB5;
  };
  auto IsWordChar = [](char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; };
  std::vector<std::string> Units;
  const std::string Co2 = " CO2-eq";
  for (size_t At = Text.find(Co2); At != std::string::npos; At = Text.find(Co2, At + 1)) {
    size_t Start = At;
    while (Start > 0 && IsLetter(Text[Start - 1])) --Start;
    if (Start < At) Units.push_back(Text.substr(Start, At - Start + Co2.size()));
  }
  for (size_t At = Text.find("Pt"); At != std::string::npos; At = Text.find("Pt", At + 1)) {
    size_t Start = At;
    if (Start > 0 && (Text[Start - 1] == 'k' || Text[Start - 1] == 'm' || Text[Start - 1] == 'M'))
      --Start;
    const size_t End = At + 2;
    if ((Start > 0 && IsWordChar(Text[Start - 1])) || (End < Text.size() && IsWordChar(Text[End])))
      continue;
    Units.push_back(Text.substr(Start, End - Start));
  }
  return Units;
}

TEST(ManualUnitsTest, TheManualsNameTheProgramsIndicatorUnits) {
  std::set<std::string> Names;
  for (const TQtUnits& Quantity : UnitTable)
    for (int U = 0; U < Quantity.UnitCount; ++U) Names.insert(Quantity.Units[U].Name);
  for (const char* File : {"manual.html", "manual_de.html", "manual_fr.html"}) {
    std::ifstream In(std::string(VANTOR_SOURCE_DIR) + "/docs/manual/" + File);
    ASSERT_TRUE(In) << File;
    std::stringstream Text;
    Text << In.rdbuf();
    const std::vector<std::string> Units = IndicatorUnitsIn(Text.str());
    for (const std::string& Unit : Units)
      EXPECT_TRUE(Names.count(Unit)) << File << ": \"" << Unit << "\"";
    EXPECT_GT(Units.size(), 2u) << File;
  }
}

}  // namespace
