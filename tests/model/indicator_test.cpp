// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>

#include "collection.h"
#include "fvrec.h"
#include "persistence/streamfixture.h"
#include "textutil.h"

namespace {

class IndicatorTest : public StreamTest {
 protected:
  void SetUp() override { SetDecimalSeparator('.'); }
  void TearDown() override { ResetDecimalSeparator(); }
};

TEST_F(IndicatorTest, NewGridHasZeroMainValueAndUnknownRoutes) {
  TIndicatorPnts Grid;
  EXPECT_EQ(Grid.RowCount(), 1);
  EXPECT_EQ(Grid.ColCount(), 6);
  EXPECT_EQ(Grid.MainText(MainRowId), "0");
  for (int Col = 0; Col < 6; ++Col) {
    EXPECT_TRUE(IsUnknownFv(Grid.CellValue(MainRowId, Col))) << Col;
    ASSERT_NE(dynamic_cast<TVantPnt*>(Grid.Cell(0, Col)), nullptr);
    EXPECT_EQ(Grid.Cell(0, Col)->Id, 0);
  }
  TQxObject* Header;
  ASSERT_TRUE(Grid.GetHeader(3, true, Header));
  ASSERT_NE(dynamic_cast<TVantPnt*>(Header), nullptr);
  EXPECT_EQ(Header->Id, 1);
}

TEST_F(IndicatorTest, ValuesAreReadAndWrittenByRowId) {
  TIndicatorPnts Grid;
  const TFvRec Main = MakeFv(2.5, 2);
  const TFvRec Route = MakeFv(-0.75, 2);
  EXPECT_TRUE(Grid.SetMainValue(MainRowId, Main));
  EXPECT_TRUE(Grid.SetCellValue(MainRowId, 3, Route));
  EXPECT_TRUE(SameFv(Grid.MainValue(MainRowId), Main));
  EXPECT_TRUE(SameFv(Grid.CellValue(MainRowId, 3), Route));
  EXPECT_TRUE(IsUnknownFv(Grid.CellValue(MainRowId, 2)));
  EXPECT_EQ(Grid.MainText(MainRowId), "2.5");
  Grid.SetMainValue(MainRowId, UnknownFv);
  EXPECT_EQ(Grid.MainText(MainRowId), "#");
}

TEST_F(IndicatorTest, MissingRowsAndColumnsChangeNothing) {
  TIndicatorPnts Grid;
  struct {
    int32_t RowId;
    int Col;
  } const Cases[] = {{2, 1}, {0, 1}, {MainRowId, 6}, {MainRowId, -1}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.RowId) + "/" + std::to_string(C.Col));
    EXPECT_FALSE(Grid.SetCellValue(C.RowId, C.Col, OneFv));
    EXPECT_TRUE(IsUnknownFv(Grid.CellValue(C.RowId, C.Col)));
  }
  EXPECT_FALSE(Grid.SetMainValue(2, OneFv));
  EXPECT_FALSE(Grid.SetMainNumber(2, 5));
  EXPECT_TRUE(IsUnknownFv(Grid.MainValue(2)));
  EXPECT_EQ(Grid.MainText(MainRowId), "0");
}

// The main row is found once per shape, so changes made to its objects
// through the table itself must show, and a header that lost the main row's
// Id must stop answering for it.
TEST_F(IndicatorTest, MainRowFollowsChangesMadeThroughTheTable) {
  TIndicatorPnts Grid;
  TQxObject* Cell = Grid.Cell(0, 2);
  ASSERT_NE(Cell, nullptr);
  static_cast<TVantPnt*>(Cell)->Value = MakeFv(4, 1);
  EXPECT_TRUE(SameFv(Grid.CellValue(MainRowId, 2), MakeFv(4, 1)));

  TIndicatorPnts Copy;
  Copy.Assign(Grid);
  EXPECT_TRUE(SameFv(Copy.CellValue(MainRowId, 2), MakeFv(4, 1)));
  EXPECT_TRUE(Copy.SetMainValue(MainRowId, OneFv));
  EXPECT_TRUE(SameFv(Grid.MainValue(MainRowId), ZeroFv)) << "the copy has objects of its own";

  TQxObject* Header;
  ASSERT_TRUE(Copy.GetHeader(0, false, Header));
  Header->Id = 7;
  EXPECT_TRUE(IsUnknownFv(Copy.MainValue(MainRowId)));
  EXPECT_FALSE(Copy.SetCellValue(MainRowId, 2, OneFv));
  EXPECT_TRUE(SameFv(Copy.MainValue(7), OneFv));
}

TEST_F(IndicatorTest, ForeignObjectsInALoadedGridAreNotValues) {
  // A table whose row header has the main row's Id but is no value, read
  // back as an indicator grid.
  TDynamicArea Area;
  Area.OnNewHeader = [] { return std::make_unique<TIdLongintObj>(MainRowId, 5); };
  Area.SetSize(1, 6);
  TBytes Image = ImageOf(&Area);
  ASSERT_EQ(Image[4], 0xD1);
  ASSERT_EQ(Image[5], 0x07);
  Image[4] = 0xEF;
  Image[5] = 0x03;
  std::unique_ptr<TQxObject> Read = ReadImage(Image);
  auto* Grid = dynamic_cast<TIndicatorPnts*>(Read.get());
  ASSERT_NE(Grid, nullptr);
  EXPECT_TRUE(IsUnknownFv(Grid->MainValue(MainRowId)));
  EXPECT_FALSE(Grid->SetMainNumber(MainRowId, 5));
  EXPECT_FALSE(Grid->SetCellValue(MainRowId, 1, OneFv));
  EXPECT_TRUE(IsUnknownFv(Grid->CellValue(MainRowId, 1)));
}

struct TMainNumberCase {
  double X;
  const char* Text;
};

class MainNumberTest : public IndicatorTest,
                       public ::testing::WithParamInterface<TMainNumberCase> {};

TEST_P(MainNumberTest, KeepsTheNumberInTheNotationOfItsImpactText) {
  TIndicatorPnts Grid;
  ASSERT_TRUE(Grid.SetMainNumber(MainRowId, GetParam().X));
  const TFvRec Stored = Grid.MainValue(MainRowId);
  EXPECT_EQ(Stored.Value, GetParam().X);
  EXPECT_EQ(Grid.MainText(MainRowId), GetParam().Text);
  TFvRec Parsed;
  ASSERT_TRUE(ParseFv(GetParam().Text, Parsed));
  EXPECT_EQ(Stored.Precision, Parsed.Precision);
  EXPECT_EQ(Stored.Digits, Parsed.Digits);
  EXPECT_EQ(Stored.Format, Parsed.Format);
  EXPECT_EQ(Stored.ExpShift, Parsed.ExpShift);
}

const TMainNumberCase MainNumberCases[] = {
    {1234.56, "1235"}, {12.34, "12"},       {0.01234, "0.012"},
    {99.7, "1E2"},     {1.23E-5, "1.2E-5"}, {0, "0"},
};
INSTANTIATE_TEST_SUITE_P(Table, MainNumberTest, ::testing::ValuesIn(MainNumberCases));

struct TImpactCase {
  double X;
  const char* Text;
};

class ImpactTextTest : public ::testing::TestWithParam<TImpactCase> {
 protected:
  void SetUp() override { SetDecimalSeparator('.'); }
  void TearDown() override { ResetDecimalSeparator(); }
};

TEST_P(ImpactTextTest, Text) {
  EXPECT_EQ(ImpactText(GetParam().X), GetParam().Text);
}

// clang-format off
const TImpactCase ImpactCases[] = {
    {1234.5,    "1234"},  // halves round to even
    {1235.5,    "1236"},
    {-250.5,    "-250"},
    {100.5,     "100"},
    {100,       "100"},
    {-100,      "-100"},
    {1E20,      "100000000000000000000"},
    {99.4,      "99"},
    {99.5,      "1E2"},   // rounds to 100 in two digits
    {99.7,      "1E2"},
    {12.34,     "12"},
    {1.234,     "1.2"},
    {0.01234,   "0.012"},
    {0.00012,   "0.00012"},
    {0.000012,  "1.2E-5"},
    {0.00005,   "5E-5"},
    {0,         "0"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Table, ImpactTextTest, ::testing::ValuesIn(ImpactCases));

TEST(ImpactTextSeparator, FollowsTheLocale) {
  SetDecimalSeparator(',');
  EXPECT_EQ(ImpactText(1.234), "1,2");
  EXPECT_EQ(ImpactText(1234.5), "1234");
  ResetDecimalSeparator();
}

TEST_F(IndicatorTest, ValueImage) {
  TVantPnt Pnt(5, TFvRec{1.5, 2, 1, fvGeneral, 0, 0, {}});
  EXPECT_EQ(ImageOf(&Pnt), Bytes({{0xB0, 0x36, 0, 0},
                                  {0xEE, 0x03, 0x05, 0, 0, 0, 0, 0, 0, 0},
                                  {0x9F, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0},
                                  {0x81, 0, 0, 0, 0, 0x40, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00}}));
  auto Copy = RoundTripAs(Pnt);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->Id, 5);
  EXPECT_TRUE(SameFv(Copy->Value, Pnt.Value));
}

TEST_F(IndicatorTest, GridRoundTripKeepsUnknownsAndMainValue) {
  TIndicatorPnts Grid;
  Grid.SetMainValue(MainRowId, MakeFv(1234.5678901234, 15));
  Grid.SetCellValue(MainRowId, 1, MakeFv(0.25, 2));
  Grid.SetCellValue(MainRowId, 5, MakeFv(-3, 1));
  auto Copy = RoundTripAs(Grid);
  ASSERT_NE(Copy, nullptr);
  EXPECT_NEAR(Copy->MainValue(MainRowId).Value, 1234.5678901234, 1E-8);
  EXPECT_TRUE(SameFv(Copy->CellValue(MainRowId, 1), MakeFv(0.25, 2)));
  EXPECT_TRUE(SameFv(Copy->CellValue(MainRowId, 5), MakeFv(-3, 1)));
  for (int Col : {0, 2, 3, 4}) EXPECT_TRUE(IsUnknownFv(Copy->CellValue(MainRowId, Col))) << Col;
}

TEST_F(IndicatorTest, CloneIsIndependent) {
  TIndicatorPnts Grid;
  Grid.SetCellValue(MainRowId, 2, OneFv);
  auto Copy = CloneAs(Grid);
  EXPECT_TRUE(SameFv(Copy->CellValue(MainRowId, 2), OneFv));
  Copy->SetCellValue(MainRowId, 2, ZeroFv);
  EXPECT_TRUE(SameFv(Grid.CellValue(MainRowId, 2), OneFv));
}

}  // namespace

// Grids of the usual shape are held packed and others as objects; either
// way a grid is written again to the bytes it was read from, answers the
// same values, and a copy writes the same bytes.
struct TGridShapeCase {
  const char* Name;
  void (*Change)(TIndicatorPnts& Grid);
  bool Packed;
};

TVantPnt& PntAt(TIndicatorPnts& Grid, int Row, int Col) {
  return *static_cast<TVantPnt*>(Grid.Cell(Row, Col));
}
TVantPnt& HeaderAt(TIndicatorPnts& Grid, int Index, bool IsColumn) {
  TQxObject* Header = nullptr;
  Grid.GetHeader(Index, IsColumn, Header);
  return *static_cast<TVantPnt*>(Header);
}

const TGridShapeCase GridShapeCases[] = {
    {"new", [](TIndicatorPnts&) {}, true},
    {"values set",
     [](TIndicatorPnts& Grid) {
       Grid.SetMainValue(MainRowId, MakeFv(-2.5, 3));
       Grid.SetCellValue(MainRowId, 4, MakeFv(0.015625, 5));
     },
     true},
    {"cells of another Id",
     [](TIndicatorPnts& Grid) {
       for (int Col = 0; Col < 6; ++Col) PntAt(Grid, 0, Col).Id = 9;
     },
     true},
    {"row header of another Id", [](TIndicatorPnts& Grid) { HeaderAt(Grid, 0, false).Id = 5; },
     true},
    {"column headers alike of their own",
     [](TIndicatorPnts& Grid) {
       for (int Col = 0; Col < 6; ++Col) {
         HeaderAt(Grid, Col, true).Id = 7;
         HeaderAt(Grid, Col, true).Flags = 2;
         HeaderAt(Grid, Col, true).Value = MakeFv(1.5, 2);
       }
     },
     true},
    {"one cell flagged", [](TIndicatorPnts& Grid) { PntAt(Grid, 0, 3).Flags = 4; }, false},
    {"one column header of its own value",
     [](TIndicatorPnts& Grid) { HeaderAt(Grid, 2, true).Value = OneFv; }, false},
    {"value with an attribute",
     [](TIndicatorPnts& Grid) { HeaderAt(Grid, 0, false).SetAttrStr(3, "note"); }, false},
    {"two rows", [](TIndicatorPnts& Grid) { Grid.SetSize(2, 6); }, false},
    {"no columns", [](TIndicatorPnts& Grid) { Grid.SetSize(1, 0); }, false},
};

class GridShapeTest : public IndicatorTest, public ::testing::WithParamInterface<TGridShapeCase> {};

TEST_P(GridShapeTest, ReadsAndWritesTheSameBytes) {
  TIndicatorPnts Grid;
  GetParam().Change(Grid);
  const TBytes Image = ImageOf(&Grid);
  std::unique_ptr<TQxObject> Root = ReadImage(Image);
  auto* Read = dynamic_cast<TIndicatorPnts*>(Root.get());
  ASSERT_NE(Read, nullptr);
  EXPECT_EQ(Read->IsPacked(), GetParam().Packed);
  EXPECT_EQ(ImageOf(Read), Image);
  TIndicatorPnts Copy;
  Copy.Assign(*Read);
  EXPECT_EQ(Copy.IsPacked(), GetParam().Packed);
  EXPECT_EQ(ImageOf(&Copy), Image);
  for (int32_t RowId : {0, MainRowId, 5}) {
    EXPECT_TRUE(SameFv(Read->MainValue(RowId), Grid.MainValue(RowId))) << RowId;
    for (int Col = -1; Col <= 6; ++Col)
      EXPECT_TRUE(SameFv(Read->CellValue(RowId, Col), Grid.CellValue(RowId, Col)))
          << RowId << "/" << Col;
  }
  // Reaching the objects unpacks the grid, which still writes the same.
  EXPECT_EQ(Read->RowCount(), Grid.RowCount());
  EXPECT_FALSE(Read->IsPacked());
  EXPECT_EQ(ImageOf(Read), Image);
}

INSTANTIATE_TEST_SUITE_P(Table, GridShapeTest, ::testing::ValuesIn(GridShapeCases),
                         [](const auto& Info) {
                           std::string Name = Info.param.Name;
                           for (char& C : Name)
                             if (!std::isalnum(static_cast<unsigned char>(C))) C = '_';
                           return Name;
                         });

// A packed grid is written by hand; a stream that lacks a class of its
// records refuses it as it refuses the objects.
TEST_F(IndicatorTest, PackedGridNeedsTheClassesOfItsRecords) {
  TIndicatorPnts Packed;
  TIndicatorPnts Unpacked;
  Unpacked.RowCount();
  for (TIndicatorPnts* Grid : {&Packed, &Unpacked}) {
    TQxStream Bare;
    Bare.RegisterClass<TIndicatorPnts>();
    Bare.RegisterClass<TObjCodeList>();
    Bare.RegisterClass<TCollection>();
    EXPECT_THROW(Bare.WriteRoot(Grid), EQxStream);
  }
}
