// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <map>
#include <tuple>

#include "cluster.h"
#include "editor/fixedmeasurer.h"
#include "persistence/streamfixture.h"

namespace {

class TFakeHost : public TClusterHost {
 public:
  TFakeHost() { Cnv.SetMeasurer(&Measurer); }

  TQxCanvas* Canvas() override { return &Cnv; }
  TPoint ScrollOffset() const override { return Offset; }
  TCellAddress CurrentPosition() const override { return Current; }
  bool HasInputFocus() const override { return Focused; }
  TRect ContentRect() const override { return {-Offset.X, -Offset.Y, 1000, 100000}; }
  void InvalidateRect(const TRect& R) override { Invalidated.push_back(R); }
  bool DoDrawData(int32_t, int Cluster, int Cell, void* Data) override {
    ++DrawDataCalls;
    if (auto S = Strings.find({Cluster, Cell}); S != Strings.end())
      *static_cast<TQxStrings**>(Data) = S->second;
    return true;
  }

  TFixedMeasurer Measurer;
  TQxCanvas Cnv;
  TPoint Offset;
  TCellAddress Current;
  bool Focused = false;
  int DrawDataCalls = 0;
  std::vector<TRect> Invalidated;
  std::map<std::pair<int, int>, TQxStrings*> Strings;
};

class ClusterTest : public ::testing::Test {
 protected:
  ClusterTest() : SC(&Host, 7, true) {
    Host.SuperClusterTopMargin = 3;
    Host.SuperClusterBottomMargin = 4;
  }
  // A row of cells (width, type) of kind Kind.
  TCluster* AddRow(std::initializer_list<std::pair<int, uint8_t>> Cells, uint8_t Kind = ckNormal) {
    TCluster* Row = SC.AddCluster(false);
    Row->Kind = Kind;
    for (auto [W, T] : Cells) Row->AddCell(W, T);
    return Row;
  }

  TFakeHost Host;
  TSuperCluster SC;
};

TEST_F(ClusterTest, AdjacentCellsShareTheirBorderPixel) {
  struct TCase {
    std::vector<std::pair<int, uint8_t>> Cells;
    std::vector<int> Lefts;  // of the visible cells
    int Width;
  } Cases[] = {
      {{{50, ctStr}, {60, ctStr}}, {0, 49}, 109},
      {{{50, ctNone}, {60, ctStr}, {30, ctLabel}}, {-1, 58}, 88},
      {{{50, ctStr}, {20, ctNone}, {60, ctOutput}}, {0, 49}, 109},
      {{{40, ctNone}}, {}, 0},
  };
  for (const TCase& C : Cases) {
    TCluster Row(&SC);
    for (auto [W, T] : C.Cells) Row.AddCell(W, T);
    Row.LayoutCells(true);
    std::vector<int> Lefts;
    for (int I = 0; I < Row.Count(); ++I)
      if (Row.CellAt(I)->IsVisible()) Lefts.push_back(Row.CellAt(I)->Left);
    EXPECT_EQ(Lefts, C.Lefts);
    EXPECT_EQ(Row.Width, C.Width);
  }
}

TEST_F(ClusterTest, CellHeightsByTypeMarginsAndCompactRows) {
  Host.CellTopMargin = 7;
  Host.CellBottomMargin = 5;
  struct TCase {
    uint8_t Type;
    uint8_t Kind;
    bool Compact;
    int Height;
  } Cases[] = {
      {ctGap, ckNormal, false, 12},      {ctSeparator, ckNormal, false, 4},
      {ctGap, ckHeader, true, 12},       {ctSeparator, ckHeader, true, 4},
      {ctStr, ckNormal, false, 22},      {ctLabel, ckHeader, false, 22},
      {ctLabel, ckHeader, true, 2 + 10}, {ctLabel, ckNormal, true, 22},
      {ctBlank, ckNormal, false, 22},    {ctNone, ckNormal, false, 0},
  };
  for (const TCase& C : Cases) {
    Host.Compact = C.Compact;
    TCluster* Row = AddRow({{30, C.Type}}, C.Kind);
    Row->CellAt(0)->MeasureCell();
    EXPECT_EQ(Row->CellAt(0)->Height, C.Height) << int(C.Type) << " compact " << C.Compact;
  }
}

TEST_F(ClusterTest, StringCellsMeasureTheirLinesOrOneBlankLine) {
  TQxStrings Three, Empty;
  Three.Lines = {"a", "b", "c"};
  TCluster* Row = AddRow({{30, ctMemo}, {30, ctMemo}, {30, ctMemo}});
  for (int I = 0; I < 3; ++I) Row->CellAt(I)->DataKind = dkStrings;
  Host.Strings[{0, 0}] = &Three;
  Host.Strings[{0, 1}] = &Empty;  // cell 2: the handler leaves nil
  SC.LayoutClusters(true);
  EXPECT_EQ(Row->CellAt(0)->Height, 4 + 30);
  EXPECT_EQ(Row->CellAt(1)->Height, 4 + 10);
  EXPECT_EQ(Row->CellAt(2)->Height, 4 + 10);
}

TEST_F(ClusterTest, RowsStackWithOverlapAndDetachedRows) {
  Host.CellTopMargin = Host.CellBottomMargin = 5;  // rows of 20 pixels
  struct TCase {
    bool Overlap;
    uint8_t SecondKind;
    int SecondTop;
    int Height;
  } Cases[] = {
      {false, ckNormal, 3 + 20, 3 + 40 + 4},
      {true, ckNormal, 3 + 19, 3 + 39 + 4},
      {true, ckDetached, 3 + 20, 3 + 40 + 4},
  };
  for (const TCase& C : Cases) {
    TSuperCluster S(&Host, 1, false);
    Host.OverlapRows = C.Overlap;
    for (uint8_t Kind : {uint8_t(ckNormal), C.SecondKind}) {
      TCluster* Row = S.AddCluster(false);
      Row->Kind = Kind;
      Row->AddCell(30, ctStr);
    }
    S.LayoutClusters(true);
    EXPECT_EQ(S.ClusterAt(0)->Top, 3);
    EXPECT_EQ(S.ClusterAt(1)->Top, C.SecondTop);
    EXPECT_EQ(S.Height, C.Height);
  }
}

TEST_F(ClusterTest, InvisibleRowKeepsItsIndexAndTakesNoSpace) {
  AddRow({{30, ctStr}});
  AddRow({{30, ctNone}, {20, ctNone}});
  AddRow({{30, ctStr}});
  SC.LayoutClusters(true);
  EXPECT_EQ(SC.ClusterAt(1)->Width, 0);
  EXPECT_EQ(SC.ClusterAt(1)->Height, 0);
  EXPECT_EQ(SC.ClusterAt(2)->Top, SC.ClusterAt(0)->Top + SC.ClusterAt(0)->Height);
  int Cluster = -1, Cell = -1;
  ASSERT_TRUE(SC.HitTest({5, SC.ClusterAt(2)->Top + 2}, Cluster, Cell));
  EXPECT_EQ(Cluster, 2);
}

TEST_F(ClusterTest, HiddenRowsAndCellsFollowShowHidden) {
  TCluster* Row = AddRow({{30, ctStr}, {30, ctStr}});
  AddRow({{30, ctStr}});
  Row->ViewFlags |= HiddenFlag;
  SC.ClusterAt(1)->CellAt(0)->ViewFlags |= HiddenFlag;
  Host.ShowHidden = false;
  SC.LayoutClusters(true);
  EXPECT_FALSE(Row->CellAt(0)->IsSelectable());
  EXPECT_FALSE(SC.ClusterAt(1)->CellAt(0)->IsVisible());
  int Cluster = -1, Cell = -1;
  EXPECT_FALSE(SC.FindCluster(0, 1, -1, -1, Cluster, Cell));
  EXPECT_EQ(SC.Height, 3 + 0 + 4);

  Host.ShowHidden = true;
  SC.LayoutClusters(true);
  ASSERT_TRUE(SC.FindCluster(0, 1, -1, -1, Cluster, Cell));
  EXPECT_EQ(std::tie(Cluster, Cell), std::make_tuple(0, 0));
  EXPECT_TRUE(SC.ClusterAt(1)->CellAt(0)->IsSelectable());
}

TEST_F(ClusterTest, HitTestGivesSharedPixelsToTheLeftAndUpperOwner) {
  Host.OverlapRows = true;
  AddRow({{50, ctStr}, {60, ctStr}, {30, ctNone}});
  AddRow({{50, ctStr}, {60, ctLabel}});
  SC.Left = 8;
  SC.Top = 10;
  SC.LayoutClusters(true);  // rows of 14 pixels at 3 and 16 within the super-cluster
  Host.Offset = {2, 5};
  const int X0 = 8 - 2, Y0 = 10 - 5;
  struct TCase {
    int X, Y;
    bool Hit;
    int Cluster, Cell;
  } Cases[] = {
      {X0 + 0, Y0 + 3, true, 0, 0},    {X0 + 49, Y0 + 3, true, 0, 0},
      {X0 + 50, Y0 + 3, true, 0, 1},   {X0 + 108, Y0 + 3, true, 0, 1},
      {X0 + 109, Y0 + 3, false, 0, 0}, {X0 + 10, Y0 + 16, true, 0, 0},
      {X0 + 10, Y0 + 17, true, 1, 0},  {X0 + 60, Y0 + 29, true, 1, 1},
      {X0 + 10, Y0 + 30, false, 0, 0}, {X0 + 10, Y0 + 2, false, 0, 0},
  };
  for (const TCase& C : Cases) {
    int Cluster = -1, Cell = -1;
    EXPECT_EQ(SC.HitTest({C.X, C.Y}, Cluster, Cell), C.Hit) << C.X << "," << C.Y;
    if (C.Hit) {
      EXPECT_EQ(std::tie(Cluster, Cell), std::tie(C.Cluster, C.Cell)) << C.X << "," << C.Y;
    }
  }
}

TEST_F(ClusterTest, PaintingAndHitTestingReachOnlyTheRowsInTheArea) {
  for (int I = 0; I < 2000; ++I) AddRow({{40, ctStr}, {40, ctStr}});
  SC.LayoutClusters(true);  // 14-pixel rows from y = 3
  const int Row1000 = SC.ClusterAt(1000)->Top;
  int Cluster = -1, Cell = -1;
  ASSERT_TRUE(SC.HitTest({45, Row1000 + 1}, Cluster, Cell));
  EXPECT_EQ(std::tie(Cluster, Cell), std::make_tuple(1000, 1));

  Host.DrawDataCalls = 0;
  SC.Paint({0, Row1000, 200, Row1000 + 28});
  EXPECT_EQ(Host.DrawDataCalls, 4);  // two rows of two cells
}

TEST_F(ClusterTest, InsertedAndDeletedRowsAreFoundBeforeTheNextLayout) {
  AddRow({{40, ctStr}});
  AddRow({{40, ctOutput}});
  SC.LayoutClusters(true);
  const int SecondTop = SC.ClusterAt(1)->Top;
  TCluster* Template = SC.AddCluster(true);
  Template->AddCell(40, ctFv, dkRightText, vfSideLines);
  Template->Kind = ckDetached;

  ASSERT_NE(SC.InsertFromTemplate(0), nullptr);
  int Cluster = -1, Cell = -1;
  // The old geometry stays until the next layout, but indices follow the insertion.
  ASSERT_TRUE(SC.HitTest({5, SecondTop + 1}, Cluster, Cell));
  EXPECT_EQ(Cluster, 2);

  EXPECT_EQ(SC.InsertFromTemplate(SC.Count() + 1), nullptr);
  TCluster* Last = SC.InsertFromTemplate(SC.Count());
  ASSERT_EQ(Last, SC.ClusterAt(SC.Count() - 1));
  EXPECT_EQ(Last->Kind, ckDetached);
  EXPECT_EQ(std::make_tuple(Last->CellAt(0)->CellType, Last->CellAt(0)->DataKind,
                            Last->CellAt(0)->ViewFlags, Last->CellAt(0)->Cluster),
            std::make_tuple(uint8_t(ctFv), uint8_t(dkRightText), uint16_t(vfSideLines), Last));
  EXPECT_FALSE(SC.DeleteClusterAt(SC.Count()));
  EXPECT_TRUE(SC.DeleteClusterAt(0));
  EXPECT_EQ(SC.Count(), 3);

  TSuperCluster NoTemplate(&Host, 2, true);
  EXPECT_EQ(NoTemplate.InsertFromTemplate(0), nullptr);
}

TEST_F(ClusterTest, FindCellModesAndFilters) {
  // label, select, str (x 98..157), output, fv (x 196..235), label
  TCluster* Row = AddRow(
      {{50, ctLabel}, {50, ctSelect}, {60, ctStr}, {40, ctOutput}, {40, ctFv}, {40, ctLabel}});
  Row->LayoutCells(true);
  struct TCase {
    int Mode, Filter, X;
    bool Found;
    int Cell;
  } Cases[] = {
      {0, 0, -1, true, 1}, {0, 1, -1, true, 2},   {1, 0, -1, true, 4},  {1, 1, -1, true, 4},
      {2, 0, -1, true, 1}, {2, 0, 100, true, 2},  {2, 0, 156, true, 2}, {2, 0, 157, true, 4},
      {2, 1, 10, true, 2}, {2, 0, 5000, true, 1}, {0, 2, -1, false, 0}, {3, 0, -1, false, 0},
  };
  for (const TCase& C : Cases) {
    int Cell = -7;
    EXPECT_EQ(Row->FindCell(C.Mode, C.Filter, C.X, Cell), C.Found)
        << C.Mode << " " << C.Filter << " " << C.X;
    EXPECT_EQ(Cell, C.Found ? C.Cell : -7) << C.Mode << " " << C.Filter << " " << C.X;
  }
}

TEST_F(ClusterTest, StepsAndNeighbourRowsSkipWhatCannotBeSelected) {
  TCluster* Row = AddRow({{50, ctLabel}, {50, ctSelect}, {40, ctOutput}, {40, ctFv}, {9, ctGap}});
  AddRow({{50, ctLabel}});
  AddRow({{50, ctOutput}, {50, ctStr}, {50, ctInsert}});
  struct TCase {
    int Step, Start;
    bool Found;
    int Cell;
  } Steps[] = {
      {1, 1, true, 3}, {-1, 3, true, 1}, {1, 3, false, 0}, {-1, 1, false, 0}, {1, -1, true, 1}};
  for (const TCase& C : Steps) {
    int Cell = -7;
    EXPECT_EQ(Row->FindStep(C.Step, C.Start, Cell), C.Found) << C.Step << " " << C.Start;
    EXPECT_EQ(Cell, C.Found ? C.Cell : -7);
  }
  EXPECT_TRUE(Row->NoneSelectableBefore(1));
  EXPECT_FALSE(Row->NoneSelectableBefore(2));
  EXPECT_TRUE(Row->HasEditableCell());
  EXPECT_FALSE(SC.ClusterAt(1)->HasEditableCell());

  int Cluster = -1, Cell = -1;
  ASSERT_TRUE(SC.FindCluster(0, 1, -1, 0, Cluster, Cell));
  EXPECT_EQ(std::tie(Cluster, Cell), std::make_tuple(2, 1));
  ASSERT_TRUE(SC.FindCluster(1, -1, -1, SC.Count(), Cluster, Cell));
  EXPECT_EQ(std::tie(Cluster, Cell), std::make_tuple(2, 2));
  ASSERT_TRUE(SC.FindCluster(1, -1, -1, 2, Cluster, Cell));
  EXPECT_EQ(std::tie(Cluster, Cell), std::make_tuple(0, 3));
  EXPECT_FALSE(SC.FindCluster(0, 1, -1, 2, Cluster, Cell));
  EXPECT_EQ(std::tie(Cluster, Cell), std::make_tuple(0, 3));
}

TEST_F(ClusterTest, TaggingMarksRowsInTheRangeAndOnlyClearTagsRemovesMarks) {
  for (int I = 0; I < 5; ++I) AddRow({{40, ctStr}});
  SC.Top = 100;
  SC.LayoutClusters(true);  // rows at 103, 117, 131, 145, 159, 14 high
  struct TCase {
    int Y1, Y2;
    bool NewTags;
    std::vector<bool> Tagged;
  } Cases[] = {
      {0, 99, false, {false, false, false, false, false}},
      {116, 117, true, {true, true, false, false, false}},
      {110, 120, false, {true, true, false, false, false}},
      {144, 144, true, {true, true, true, false, false}},
      {300, 400, false, {true, true, true, false, false}},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(SC.TagRange(C.Y1, C.Y2), C.NewTags) << C.Y1;
    std::vector<bool> Tagged;
    for (int I = 0; I < SC.Count(); ++I) Tagged.push_back(SC.ClusterAt(I)->IsTagged());
    EXPECT_EQ(Tagged, C.Tagged) << C.Y1;
  }
  EXPECT_TRUE(SC.AnyTagged());
  Host.Invalidated.clear();
  SC.ClearTags();
  EXPECT_FALSE(SC.AnyTagged());
  EXPECT_EQ(Host.Invalidated.size(), 3u);  // the cells of the rows that lost their mark
}

// Paints one cell of each case on a white picture and reads the pixels of its
// frame and of its background.
TEST_F(ClusterTest, CellsPaintFrameAndBackgroundByTypeAndState) {
  Host.EditBColor = RgbColor(255, 255, 200);
  Host.SelectBColor = RgbColor(0, 0, 200);
  Host.TagedBColor = RgbColor(0, 200, 200);
  Host.InsertBColor = RgbColor(200, 0, 0);
  Host.OutputBColor = RgbColor(0, 200, 0);
  Host.GridColor = RgbColor(0, 0, 128);
  struct TCase {
    uint8_t Type;
    uint16_t Flags;
    bool Current, Tagged;
    QColor Frame, Back;
  } Cases[] = {
      {ctStr, 0, false, false, QColor(128, 128, 128), QColor(255, 255, 200)},
      {ctStr, 0, true, false, QColor(128, 128, 128), QColor(0, 0, 200)},
      {ctStr, 0, true, true, QColor(128, 128, 128), QColor(0, 200, 200)},
      {ctInsert, 0, false, true, QColor(128, 128, 128), QColor(200, 0, 0)},
      {ctOutput, vfNoFrame, false, false, QColor(0, 200, 0), QColor(0, 200, 0)},
      {ctStr, vfSideLines, false, false, QColor(0, 0, 128), QColor(255, 255, 200)},
      {ctLabel, 0, false, false, QColor(Qt::white), QColor(Qt::white)},
  };
  for (const TCase& C : Cases) {
    TSuperCluster S(&Host, 1, false);
    TCluster* Row = S.AddCluster(false);
    Row->AddCell(40, C.Type, dkText, C.Flags);
    Row->SetTagged(C.Tagged);
    S.LayoutClusters(true);
    Host.Current = C.Current ? TCellAddress{&S, Row, 0} : TCellAddress{};
    QImage Image(60, 40, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter P(&Image);
    Host.Cnv.SetPainter(&P);
    S.Paint({0, 0, 60, 40});
    Host.Cnv.SetPainter(nullptr);
    P.end();
    const TRect R = Row->CellAt(0)->CellRect();
    EXPECT_EQ(Image.pixelColor(R.Left, R.Bottom - 3), C.Frame) << int(C.Type);
    EXPECT_EQ(Image.pixelColor(R.Right - 1, R.Bottom - 3), C.Frame) << int(C.Type);
    EXPECT_EQ(Image.pixelColor(R.Right - 2, R.Bottom - 2), C.Back) << int(C.Type);
    EXPECT_EQ(Image.pixelColor(R.Right, R.Bottom - 2), QColor(Qt::white)) << int(C.Type);
  }
}

TEST_F(ClusterTest, TextRectangleFollowsFramesAndMargins) {
  Host.CellLeftMargin = 3;
  Host.CellRightMargin = 4;
  Host.CellTopMargin = 5;
  Host.CellBottomMargin = 6;
  struct TCase {
    uint8_t Type;
    uint16_t Flags;
    TRect Expected;  // for a cell at (0, 3) of 40 x 21
  } Cases[] = {
      {ctStr, 0, {3, 8, 36, 18}},         {ctStr, vfSideLines, {3, 8, 36, 18}},
      {ctStr, vfNoFrame, {1, 4, 39, 23}}, {ctLabel, 0, {1, 4, 39, 23}},
      {ctButton, 0, {3, 8, 36, 18}},
  };
  for (const TCase& C : Cases) {
    TSuperCluster S(&Host, 1, false);
    S.AddCluster(false)->AddCell(40, C.Type, dkText, C.Flags);
    S.LayoutClusters(true);
    EXPECT_EQ(S.ClusterAt(0)->CellAt(0)->TextRect(), C.Expected) << int(C.Type);
  }
}

class ClusterObjListTest : public StreamTest {};

TEST_F(ClusterObjListTest, KeepsIdsAndObjectsThroughStoreAndLoad) {
  TClusterObjList List;
  List.Add(3, std::make_unique<TIdStrObj>(1, "first"));
  List.Add(65535, nullptr);
  List.Store(Stream);
  Stream.Seek(0);
  TClusterObjList Copy;
  Copy.Load(Stream);
  ASSERT_EQ(Copy.Count(), 2);
  int32_t Id = 0;
  TQxObject* Obj = nullptr;
  ASSERT_TRUE(Copy.Get(0, Id, Obj));
  EXPECT_EQ(Id, 3);
  ASSERT_NE(dynamic_cast<TIdStrObj*>(Obj), nullptr);
  EXPECT_EQ(static_cast<TIdStrObj*>(Obj)->Value, "first");
  ASSERT_TRUE(Copy.Get(1, Id, Obj));
  EXPECT_EQ(std::make_pair(Id, Obj), std::make_pair(int32_t(65535), (TQxObject*)nullptr));
  EXPECT_FALSE(Copy.Get(2, Id, Obj));
  EXPECT_EQ(Id, 65535);
}

}  // namespace
