// SPDX-License-Identifier: GPL-3.0-or-later
// The column captions above an edit view: the name column takes the room
// the view has, and the user resizes columns by dragging caption edges.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

#include "cellmanager.h"
#include "columnheader.h"
#include "editor/fixedmeasurer.h"
#include "editview.h"

namespace {

TEST(StretchColumnWidths, TheStretchColumnTakesWhatTheOthersLeaveButNoLess) {
  struct TCase {
    const char* Name;
    std::vector<int32_t> Natural;
    int Stretch;
    int32_t Room;
    std::vector<int32_t> Expected;
  };
  const TCase Cases[] = {
      {"wide room", {100, 50, 60}, 0, 400, {290, 50, 60}},
      {"exact room", {100, 50, 60}, 0, 210, {100, 50, 60}},
      {"narrow room keeps its own width", {100, 50, 60}, 0, 120, {100, 50, 60}},
      {"stretch in the middle", {100, 50, 60}, 1, 300, {100, 140, 60}},
      {"no stretch column", {100, 50, 60}, -1, 900, {100, 50, 60}},
      {"stretch beyond the list", {100, 50}, 5, 900, {100, 50}},
      {"no columns", {}, 0, 900, {}},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(StretchColumnWidths(C.Natural, C.Stretch, C.Room), C.Expected) << C.Name;
}

// A header over a view of one block: a name column and three numbers.
class ColumnHeaderTest : public ::testing::Test {
 protected:
  ColumnHeaderTest() {
    View->SetTextMeasurer(&Measurer);
    auto* Box = new QVBoxLayout(&Page);
    Box->setContentsMargins(0, 0, 0, 0);
    Box->setSpacing(0);
    Box->addWidget(Header);
    Box->addWidget(View, 1);
    View->AddSuperCluster(1, true);
    for (int Row = -1; Row < 30; ++Row) {
      View->NextIsTemplate = Row < 0;
      View->AddCluster(ckNormal, false);
      for (int32_t Width : {200, 60, 60, 60}) View->AddCell(Width, ctStr, dkText, 0, false);
    }
    View->EndBuild();
    Header->Columns = {{"Item", 0, 0, false, 200, 0},
                       {"Amount", 0, 0, true, 60, 0},
                       {"Unit", 0, 0, false, 60, 0},
                       {"Score", 0, 0, true, 60, 0}};
    Header->StretchColumn = 0;
    Header->SetEditView(View, 1);
    Header->OnColumnsResized = [this] { ++Resized; };
    Page.resize(800, 300);
    Page.show();
    QApplication::processEvents();
    Header->FitColumns();
  }

  // Every row's cells have the header's widths.
  void ExpectRowsFollow() {
    TSuperCluster* Block = View->SuperClusterAt(0);
    ASSERT_NE(Block, nullptr);
    for (int Row = -1; Row < Block->Count(); ++Row) {
      TCluster* Cells = Row < 0 ? Block->Template.get() : Block->ClusterAt(Row);
      for (int I = 0; I < 4; ++I)
        ASSERT_EQ(Cells->CellAt(I)->Width, Header->Columns[static_cast<size_t>(I)].Width)
            << "row " << Row << " cell " << I;
    }
  }
  int EdgeX(int Column) const {
    const auto& C = Header->Columns[static_cast<size_t>(Column)];
    return C.Left + C.Width - Header->Offset();
  }
  void DragEdge(int Column, int Dx) {
    const int X = EdgeX(Column), Y = Header->height() / 2;
    QTest::mousePress(Header, Qt::LeftButton, {}, QPoint(X, Y));
    QMouseEvent Move(QEvent::MouseMove, QPointF(X + Dx, Y), Header->mapToGlobal(QPointF(X + Dx, Y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Header, &Move);
    QTest::mouseRelease(Header, Qt::LeftButton, {}, QPoint(X + Dx, Y));
  }

  TFixedMeasurer Measurer;
  QWidget Page;
  TColumnHeader* Header = new TColumnHeader;
  TEditView* View = new TEditView;
  int Resized = 0;
};

TEST_F(ColumnHeaderTest, TheNameColumnFillsTheViewAndNarrowsWithIt) {
  // The row fills the view exactly: no room left, nothing to scroll.
  EXPECT_GT(Header->Columns[0].Width, 200);
  EXPECT_EQ(View->ContentWidth(), View->viewport()->width());
  EXPECT_TRUE(Header->Stretched());
  ExpectRowsFollow();

  // A narrow view keeps the name column at its own width and scrolls.
  Page.resize(300, 300);
  QApplication::processEvents();
  EXPECT_EQ(Header->Columns[0].Width, 200);
  EXPECT_GT(View->ContentWidth(), View->viewport()->width());
  EXPECT_FALSE(Header->Stretched());
  ExpectRowsFollow();
}

TEST_F(ColumnHeaderTest, DraggingAnEdgeMovesItWithTheMouse) {
  // Left-anchored: the view too narrow for stretching.
  Page.resize(300, 300);
  QApplication::processEvents();
  ASSERT_FALSE(Header->Stretched());
  const int AmountEdge = EdgeX(1);
  DragEdge(1, 40);
  EXPECT_EQ(Header->Columns[1].Width, 100);
  EXPECT_EQ(EdgeX(1), AmountEdge + 40);
  EXPECT_EQ(Header->UserWidths(), (std::vector<int32_t>{0, 100, 0, 0}));
  EXPECT_EQ(Resized, 1);
  ExpectRowsFollow();

  // Stretched, the columns after the name stand at the right edge: the edge
  // between Amount and Unit, dragged left, widens Unit and the edge follows.
  Page.resize(900, 300);
  QApplication::processEvents();
  ASSERT_TRUE(Header->Stretched());
  const int UnitEdge = EdgeX(1);
  const int32_t Name = Header->Columns[0].Width;
  DragEdge(1, -30);
  EXPECT_EQ(EdgeX(1), UnitEdge - 30);
  EXPECT_EQ(Header->Columns[1].Width, 100);
  EXPECT_EQ(Header->Columns[2].Width, 90);
  EXPECT_EQ(Header->Columns[0].Width, Name - 30);
  EXPECT_EQ(View->ContentWidth(), View->viewport()->width());
  ExpectRowsFollow();

  // No column gets narrower than a few characters.
  DragEdge(1, 500);
  EXPECT_GE(Header->Columns[2].Width, 12);

  // The last edge stands at the view's edge while the columns fill it.
  EXPECT_EQ(Header->EdgeAt(EdgeX(3)), -1);

  // A double click on an edge gives the column its own width back.
  const int X = EdgeX(1);
  QTest::mouseDClick(Header, Qt::LeftButton, {}, QPoint(X, Header->height() / 2));
  EXPECT_EQ(Header->Columns[2].Width, 60);
  EXPECT_EQ(Header->UserWidths()[2], 0);
}

TEST_F(ColumnHeaderTest, UserWidthsComeBackAndAnOpenEditorMovesWithItsCell) {
  Header->SetUserWidths({0, 90, -5});
  Header->FitColumns();
  EXPECT_EQ(Header->Columns[1].Width, 90);
  EXPECT_EQ(Header->Columns[2].Width, 60);
  EXPECT_EQ(Header->UserWidths(), (std::vector<int32_t>{0, 90, 0, 0}));
  ExpectRowsFollow();

  View->setFocus();
  View->SelectCellById(1, 0, 1);
  ASSERT_TRUE(View->StartEdit());
  QWidget* Editor = View->CellManagerObj()->Editor;
  ASSERT_NE(Editor, nullptr);
  Page.resize(700, 300);
  QApplication::processEvents();
  EXPECT_TRUE(View->Editing());
  const TRect Cell = View->CurrentCellObj()->CellRect();
  EXPECT_NEAR(Editor->geometry().left(), Cell.Left, 6);
  EXPECT_NEAR(Editor->geometry().right(), Cell.Right, 6);
}

}  // namespace
