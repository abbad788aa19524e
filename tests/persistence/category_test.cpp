// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "category.h"
#include "dynamicarea.h"
#include "qxerrors.h"
#include "streamfixture.h"

namespace {

// The five categories of a process database.
std::unique_ptr<TCtList> SampleCategories() {
  auto List = std::make_unique<TCtList>();
  const char* const Names[] = {"Materials", "Energy", "Transport", "Processing",
                               "Services&Infrastructure"};
  for (int I = 0; I < 5; ++I) List->Add(std::make_unique<TCt>(6 + I, lkNames, Names[I]));
  return List;
}

}  // namespace

TEST_F(StreamTest, CategoriesFindTheirItems) {
  auto List = SampleCategories();
  auto& Energy = static_cast<TCt&>(*List->At(1));
  EXPECT_EQ(Energy.GetByteAttr(), 7) << "the group code starts as the Id";
  auto* Electricity = Energy.SubCategories().Add(std::make_unique<TSc>(1, lkNames, "Electricity"));
  auto* Heat = Energy.SubCategories().Add(std::make_unique<TSc>(2, lkNames, "Heat"));
  TQxObject* Grid = Electricity->ItemList().Add(std::make_unique<TObjStrObj>(0, "Grid mix"));
  Heat->ItemList().Add(std::make_unique<TObjStrObj>(0, "Gas boiler"));

  TSc* Sc = nullptr;
  TQxObject* Item = nullptr;
  EXPECT_TRUE(Energy.FindScItem("grid MIX", Sc, Item));
  EXPECT_EQ(Sc, Electricity);
  EXPECT_EQ(Item, Grid);
  EXPECT_FALSE(Energy.FindScItem("Coal", Sc, Item));

  TCt* Ct = nullptr;
  EXPECT_TRUE(List->FindCategoryOf(Grid, Ct, Sc));
  EXPECT_EQ(Ct, &Energy);
  EXPECT_EQ(Sc, Electricity);
  EXPECT_TRUE(List->FindByGroup(10, Ct));
  EXPECT_EQ(Ct->GetName(), "Services&Infrastructure");
  EXPECT_FALSE(List->FindByGroup(11, Ct));

  List->SetSelected(true);
  EXPECT_TRUE(Grid->IsSelected()) << "the selected mark reaches the items";

  auto Copy = RoundTripAs(*List);
  ASSERT_NE(Copy, nullptr);
  auto Clone = CloneAs(*List);
  EXPECT_TRUE(Stream.IsEqual(List.get(), Clone.get()));
  EXPECT_TRUE(Clone->FindByGroup(7, Ct));
  EXPECT_TRUE(Ct->FindScItem("Gas boiler", Sc, Item));
}

TEST(CategoryTest, ForeignObjectsInCategoryListsFailCleanly) {
  TCtList List;
  List.Add(std::make_unique<TQxObject>());
  TCt* Ct = nullptr;
  EXPECT_THROW(List.FindByGroup(6, Ct), EInvalidCast);
  TSc Plain(1, lkCollection, "plain");
  TQxObject* Item = nullptr;
  EXPECT_THROW(Plain.FindItem("x", Item), EInvalidCast);
}

TEST(DynamicAreaTest, CellsAndHeaders) {
  TDynamicArea Area;
  Area.SetSize(1, 6);
  EXPECT_EQ(Area.RowCount(), 1);
  EXPECT_EQ(Area.ColCount(), 6);
  TQxObject* Cell = nullptr;
  EXPECT_TRUE(Area.GetCell(0, 5, Cell));
  EXPECT_NE(Cell, nullptr);
  EXPECT_FALSE(Area.GetCell(0, 6, Cell));
  EXPECT_EQ(Cell, nullptr);
  EXPECT_FALSE(Area.GetCell(1, 0, Cell));
  EXPECT_FALSE(Area.GetCell(-1, 0, Cell));
  EXPECT_TRUE(Area.GetCell(5, 0, Cell, true));
  EXPECT_EQ(Cell, Area.Cell(0, 5));

  TQxObject* Header = nullptr;
  EXPECT_TRUE(Area.GetHeader(5, true, Header));
  EXPECT_FALSE(Area.GetHeader(1, false, Header));
  Area.GetColHeaders().At(2)->Id = 9;
  Area.GetColHeaders().At(4)->Id = 9;
  EXPECT_EQ(Area.IndexOfHeaderId(9, true), 2);
  EXPECT_EQ(Area.IndexOfHeaderId(9, false), -1);
}

TEST(DynamicAreaTest, SetSizeReplacesEverything) {
  int Made = 0, Alive = 0;
  struct TCounted : TQxObject {
    explicit TCounted(int& AAlive) : Alive(AAlive) { ++Alive; }
    ~TCounted() override { --Alive; }
    int& Alive;
  };
  TDynamicArea Area;
  Area.OnNewCell = [&] {
    ++Made;
    return std::make_unique<TCounted>(Alive);
  };
  Area.OnNewHeader = [&] { return std::make_unique<TCounted>(Alive); };
  Area.SetSize(3, 4);
  EXPECT_EQ(Alive, 3 + 4 + 12);
  Area.SetSize(2, 2);
  EXPECT_EQ(Alive, 2 + 2 + 4);
  EXPECT_EQ(Made, 12 + 4);
}

TEST_F(StreamTest, DynamicAreaImages) {
  TDynamicArea Area;
  Area.SetSize(0, 3);
  Area.AreaFlag = 2;
  const TBytes Header{0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ImageOf(&Area), Bytes({{0xB0, 0x36, 0, 0, 0xD1, 0x07},
                                   Header,
                                   {0x9F, 0},
                                   Header,
                                   {1, 0, 0, 0},
                                   {0xFF, 0xFF},
                                   {102, 0},
                                   Header,
                                   {1, 3, 0},
                                   {100, 0},
                                   Header,
                                   {100, 0},
                                   Header,
                                   {100, 0},
                                   Header,
                                   {0xFF, 0xFF},
                                   {2}}));
  auto Copy = RoundTripAs(Area);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->RowCount(), 0);
  EXPECT_EQ(Copy->ColCount(), 3);
  EXPECT_EQ(Copy->AreaFlag, 2);

  TDynamicArea Full;
  Full.SetSize(2, 3);
  auto FullCopy = RoundTripAs(Full);
  ASSERT_NE(FullCopy, nullptr);
  EXPECT_NE(FullCopy->Cell(1, 2), nullptr);
  EXPECT_TRUE(Stream.IsEqual(&Full, CloneAs(Full).get()));
}

TEST_F(StreamTest, DamagedTableIsRefused) {
  TDynamicArea Area;
  Area.SetSize(2, 1);
  TQxStream Writer;
  RegisterStreamClasses(Writer);
  Writer.WriteInt32(StreamVersion);
  Writer.WriteInt16(TDynamicArea::StaticClassId);
  Writer.WriteInt32(0);
  Writer.WriteUInt32(0);
  Writer.WriteObject(nullptr);                // attributes
  Writer.WriteObject(&Area.GetRowHeaders());  // two row headers
  Writer.WriteObject(&Area.GetColHeaders());  // one column header
  Writer.WriteObject(nullptr);                // but no rows
  Writer.WriteByte(0);
  EXPECT_THROW(ReadImage(Writer.Image()), EQxStream);
}
