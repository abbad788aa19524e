// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyleHints>
#include <QTest>
#include <QToolTip>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/fixedmeasurer.h"
#include "editview.h"

namespace {

using TPos = std::tuple<int, int, int>;             // super-cluster, row, cell
using TRow = std::vector<std::pair<int, uint8_t>>;  // cells: width, type
// One block of the view: the Id handed to AddSuperCluster and its rows, each row a list of (width,
// cell type) pairs that Build turns into dkText cells.
struct TBlock {
  int32_t Id;
  std::vector<TRow> Rows;
};

// Header, a full row, a row whose only selectable cell lies left, another full
// row; then a block with an insert row.
const std::vector<TBlock> Mixed = {
    {7,
     {{{100, ctLabel}},
      {{100, ctStr}, {60, ctFv}, {60, ctOutput}, {60, ctFv}},
      {{100, ctStr}, {60, ctOutput}},
      {{100, ctStr}, {60, ctFv}, {60, ctOutput}, {60, ctFv}}}},
    {9, {{{100, ctInsert}}}},
};

// A single block with Id 7 and Rows identical rows, each a 100-wide ctStr cell and a 60-wide ctFv
// cell. With the fixed measurer every row is 14 pixels high, so Tall(40) is 582 pixels of content
// against a 200-pixel view and can be scrolled.
std::vector<TBlock> Tall(int Rows) {
  return {{7, std::vector<TRow>(static_cast<size_t>(Rows), TRow{{100, ctStr}, {60, ctFv}})}};
}

// Each test gets a fresh, shown 400x200 view whose callbacks append to vectors. Selected, Clicked
// and InsertCmds hold (block Id, row, cell), while Pos() returns (block index, row, cell), so
// block 0 of Mixed appears as 7 in the vectors and as 0 in Pos().
class EditViewTest : public ::testing::Test {
 protected:
  // The measurer is set before anything is built, so every row height the tests expect (14 per
  // text row) comes from TFixedMeasurer.
  EditViewTest() {
    View.SetTextMeasurer(&Measurer);
    View.resize(400, 200);
    View.show();
    // Only reports a cell becoming current; tests use it to check that no-op moves stay silent.
    View.OnSelectCell = [this](TEditView*, int32_t Id, int C, int K) {
      Selected.emplace_back(Id, C, K);
    };
    // Returning false leaves the click to the view's own handling, which then selects selectable
    // cells itself.
    View.OnClickCell = [this](TEditView*, int32_t Id, int C, int K, const TRect&, int, int) {
      Clicked.emplace_back(Id, C, K);
      return false;
    };
    // The callback gives no cell index, so the third field is always 0; returning true accepts the
    // insert command.
    View.OnInsertCmd = [this](TEditView*, int32_t Id, int C) {
      InsertCmds.emplace_back(Id, C, 0);
      return true;
    };
    // Counts host notifications; the tests expect one per real move or per drag step that tags new
    // rows.
    View.UpdateCommands = [this] { ++Notified; };
  }

  // Rebuilds the whole view from the table. EndBuild already selects the first selectable cell and
  // reports it, so with ForgetEvents the fixture drops that selection and notification. Clicked
  // and InsertCmds are not cleared here; tests that build repeatedly clear them themselves.
  void Build(const std::vector<TBlock>& Blocks, bool ForgetEvents = true) {
    View.Clear();
    for (const TBlock& B : Blocks) {
      View.AddSuperCluster(B.Id, true);
      for (const TRow& R : B.Rows) {
        View.AddCluster(ckNormal, false);
        for (auto [W, T] : R) View.AddCell(W, T, dkText, 0, false);
      }
    }
    View.EndBuild();
    if (!ForgetEvents) return;
    Selected.clear();
    Notified = 0;
  }
  // (-1, -1, -1) when no cell is current, as in a view without selectable cells.
  TPos Pos() const {
    return {View.CurrentSuperCluster(), View.CurrentCluster(), View.CurrentCell()};
  }
  // No bounds checks: the indices must name an existing block, row and cell.
  TCell* Cell(int S, int C, int K) const { return View.SuperClusterAt(S)->ClusterAt(C)->CellAt(K); }
  // A point 5 pixels inside the cell's top-left corner, in viewport coordinates, as the mouse
  // helpers deliver them to the viewport.
  QPoint Inside(int S, int C, int K) const {
    const TRect R = Cell(S, C, K)->CellRect();
    return {R.Left + 5, R.Top + 5};
  }
  // Two pixels right of the content's left edge, which lies left of the row's first cell, and 3
  // pixels below that row's top. Presses here tag rows instead of choosing cells.
  QPoint InGutter(int S, int C) const {
    const TRect R = Cell(S, C, 0)->CellRect();
    return {View.ContentRect().Left + 2, R.Top + 3};
  }
  // The changing button is Left except on moves; Buttons is the state after the event, so releases
  // pass NoButton. No timestamp is set here, unlike SendAt.
  void Send(QEvent::Type Type, QPoint P, Qt::MouseButtons Buttons) {
    QMouseEvent E(Type, P, View.viewport()->mapToGlobal(P),
                  Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(View.viewport(), &E);
  }
  // What the platform delivers for a double click (QTest sends only the
  // double-click event itself).
  void DoubleClick(QPoint P) {
    // The second press comes before the double-click event, as the platform sends it; the view
    // must not count it as a second click.
    Send(QEvent::MouseButtonPress, P, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, P, Qt::NoButton);
    Send(QEvent::MouseButtonPress, P, Qt::LeftButton);
    Send(QEvent::MouseButtonDblClick, P, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, P, Qt::NoButton);
  }

  // Declared before View, so it is destroyed after the view, and the pointer given to
  // SetTextMeasurer stays valid for the view's whole life.
  TFixedMeasurer Measurer;
  TEditView View;
  std::vector<TPos> Selected, Clicked, InsertCmds;
  int Notified = 0;
};

TEST_F(EditViewTest, DefaultsOfANewView) {
  EXPECT_TRUE(View.WandTab);
  EXPECT_FALSE(View.ReadOnly());
  EXPECT_EQ(View.PreferredX(), -1);
  EXPECT_EQ(View.Color(), clBtnFace);
  EXPECT_EQ(View.width(), 400);
  EXPECT_EQ(std::make_tuple(View.EditViewTopMargin, View.EditViewBottomMargin,
                            View.EditViewLeftMargin, View.EditViewRightMargin),
            std::make_tuple(10, 10, 8, 5));
  // While Building is set, ReadOnly reports false even after SetReadOnly(true).
  View.SetReadOnly(true);
  View.Building = true;
  EXPECT_FALSE(View.ReadOnly());
}

TEST_F(EditViewTest, HeaderCellsBecomeLabelsAndTheTemplateIsNoRow) {
  View.Clear();
  // 0x10005 has 5 in its low 16 bits, which is why the lookup by Id 5 at the end finds this block.
  View.AddSuperCluster(0x10005, true);
  // A true header argument makes the row a header whatever kind is passed, here ckDetached.
  View.AddCluster(ckDetached, true);
  View.AddCell(50, ctStr, dkRightText, vfSideLines, true);
  View.AddCell(50, ctMemo, dkStrings, 0, true);
  View.AddCell(50, ctNone, dkText, 0, true);
  // The next cluster becomes the block's Template instead of a row, so the block counts two rows,
  // and the flag clears itself once used.
  View.NextIsTemplate = true;
  View.AddCluster(ckNormal, false);
  View.AddCell(50, ctFv, dkRightText, 0, false);
  View.AddCluster(ckDetached, false);
  View.AddCell(50, ctFv, dkRightText, 0, false);
  View.EndBuild();

  // Header cells are turned into labels: ctStr becomes ctLabel with dkText but keeps vfSideLines,
  // ctMemo becomes ctMemoLabel, and ctNone stays ctNone.
  const TSuperCluster* SC = View.SuperClusterAt(0);
  ASSERT_EQ(SC->Count(), 2);
  EXPECT_EQ(SC->ClusterAt(0)->Kind, ckHeader);
  EXPECT_EQ(SC->ClusterAt(1)->Kind, ckDetached);
  ASSERT_TRUE(SC->Template);
  EXPECT_EQ(SC->Template->CellAt(0)->CellType, ctFv);
  const TCluster* Header = SC->ClusterAt(0);
  EXPECT_EQ(std::make_tuple(Header->CellAt(0)->CellType, Header->CellAt(0)->DataKind,
                            Header->CellAt(0)->ViewFlags),
            std::make_tuple(ctLabel, dkText, vfSideLines));
  EXPECT_EQ(Header->CellAt(1)->CellType, ctMemoLabel);
  EXPECT_EQ(Header->CellAt(2)->CellType, ctNone);
  EXPECT_FALSE(View.NextIsTemplate);
  EXPECT_FALSE(View.Building);
  // Ids are matched in their low 16 bits.
  int Index = -1;
  TSuperCluster* Found = nullptr;
  // The index and the block are returned through the out parameters.
  EXPECT_TRUE(View.SuperClusterById(5, Index, Found));
  EXPECT_EQ(Found, SC);
}

// Events are kept, so this sees the one report EndBuild makes: row 0 is the header label, and the
// first selectable cell is row 1, cell 0 of block 7.
TEST_F(EditViewTest, EndBuildSelectsTheFirstSelectableCellOnce) {
  Build(Mixed, false);
  EXPECT_EQ(Pos(), TPos(0, 1, 0));
  EXPECT_EQ(Selected, std::vector<TPos>{TPos(7, 1, 0)});
}

// Label and output cells are never selectable, so no key finds a target and nothing is reported.
TEST_F(EditViewTest, ViewWithoutSelectableCellsHasNoPosition) {
  View.Clear();
  View.AddSuperCluster(3, false);
  View.AddCluster(ckNormal, false);
  View.AddCell(80, ctLabel, dkText, 0, false);
  View.AddCell(80, ctOutput, dkText, 0, false);
  View.EndBuild();
  for (Qt::Key K : {Qt::Key_Home, Qt::Key_End, Qt::Key_Down, Qt::Key_Tab})
    QTest::keyClick(&View, K);
  EXPECT_EQ(Pos(), TPos(-1, -1, -1));
  EXPECT_EQ(View.CurrentCellObj(), nullptr);
  EXPECT_TRUE(Selected.empty());
}

TEST_F(EditViewTest, KeysMoveThroughTheMixedLayout) {
  Build(Mixed);
  struct TStep {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    TPos Expected;
  } Steps[] = {
      {Qt::Key_Right, {}, {0, 1, 1}},
      {Qt::Key_Right, {}, {0, 1, 3}},  // over the output cell
      {Qt::Key_Right, {}, {0, 1, 3}},  // never wraps to the next row
      {Qt::Key_Left, {}, {0, 1, 1}},
      // Down aims at the column of cell 1: the next row has only cell 0, the
      // row after it has cell 1 again.
      {Qt::Key_Down, {}, {0, 2, 0}},
      {Qt::Key_Down, {}, {0, 3, 1}},
      {Qt::Key_Down, {}, {1, 0, 0}},  // into the next block
      {Qt::Key_Down, {}, {1, 0, 0}},
      {Qt::Key_Up, {}, {0, 3, 1}},  // vertical moves keep PreferredX
      {Qt::Key_Left, {}, {0, 3, 0}},
      {Qt::Key_Tab, Qt::ShiftModifier, {0, 2, 0}},
      {Qt::Key_Backtab, Qt::ShiftModifier, {0, 1, 3}},  // the previous row at its last
      {Qt::Key_Tab, {}, {0, 2, 0}},                     // wraps into the next row
      {Qt::Key_Tab, {}, {0, 3, 0}},
      {Qt::Key_End, {}, {1, 0, 0}},
      {Qt::Key_Home, {}, {0, 1, 0}},
      {Qt::Key_PageDown, {}, {1, 0, 0}},  // the whole view fits into one page
      {Qt::Key_PageUp, {}, {0, 1, 0}},
  };
  // Each key starts from the position the previous step left; the failure message names the key.
  for (const TStep& S : Steps) {
    QTest::keyClick(&View, S.Key, S.Modifiers);
    EXPECT_EQ(Pos(), S.Expected) << QTest::toString(S.Key);
  }
}

// A key with no target, and selecting the cell that is already current, raise neither OnSelectCell
// nor UpdateCommands; a real move raises each exactly once.
TEST_F(EditViewTest, OnlyMovesRaiseOnSelectCellAndNotifyTheHost) {
  Build(Mixed);
  QTest::keyClick(&View, Qt::Key_Left);  // nothing to the left
  View.SelectCellById(7, 1, 0);          // already current
  EXPECT_TRUE(Selected.empty());
  EXPECT_EQ(Notified, 0);
  QTest::keyClick(&View, Qt::Key_Down);
  EXPECT_EQ(Selected, std::vector<TPos>{TPos(7, 2, 0)});
  EXPECT_EQ(Notified, 1);
  View.SelectCellById(9, 0, 0);
  EXPECT_EQ(Selected.back(), TPos(9, 0, 0));
  // An unknown block Id leaves the current cell where it was.
  View.SelectCellById(11, 0, 0);  // no such block
  EXPECT_EQ(Pos(), TPos(1, 0, 0));
}

// With WandTab off, Tab is not used to move between cells.
TEST_F(EditViewTest, TabLeavesTheCellsAloneWithoutWandTab) {
  Build(Mixed);
  View.WandTab = false;
  QTest::keyClick(&View, Qt::Key_Tab);
  EXPECT_EQ(Pos(), TPos(0, 1, 0));
}

// The content is scrolled to 30 while row 0 is current; Up has no row above, so it scrolls back by
// one line step of 10 (30 to 20) and selects nothing.
TEST_F(EditViewTest, UpOnTheFirstRowScrollsByALine) {
  Build(Tall(40));
  View.SetScrollPositions(0, 30, true);
  QTest::keyClick(&View, Qt::Key_Up);
  EXPECT_EQ(View.VPos(), 20);
  EXPECT_EQ(Pos(), TPos(0, 0, 0));
  EXPECT_TRUE(Selected.empty());
}

// PageDown picks the lowest row that starts less than one client height below the first row; with
// 14-pixel rows its top is within 14 pixels of that limit.
TEST_F(EditViewTest, PageDownStaysWithinOneClientHeight) {
  Build(Tall(40));
  const int32_t Start = Cell(0, 0, 0)->CellOrigin().Y;
  QTest::keyClick(&View, Qt::Key_PageDown);
  const auto [S, C, K] = Pos();
  const int32_t Top = Cell(S, C, K)->CellOrigin().Y;
  EXPECT_LT(Top, Start + View.ClientHeight());
  EXPECT_GE(Top + 14, Start + View.ClientHeight());
  // The new row is visible and the last pixel row of its frame too.
  EXPECT_LE(Cell(S, C, K)->CellRect().Bottom + 1, View.ClientHeight());
}

// End scrolls just far enough that the last row's frame ends exactly at the client's bottom edge;
// Home scrolls fully back so the top margin shows again.
TEST_F(EditViewTest, MovingScrollsTheCurrentCellIntoView) {
  Build(Tall(40));
  QTest::keyClick(&View, Qt::Key_End);
  const TRect R = View.CurrentCellObj()->CellRect();
  EXPECT_EQ(R.Bottom + 1, View.ClientHeight());  // ends at the bottom edge
  QTest::keyClick(&View, Qt::Key_Home);
  EXPECT_EQ(View.VPos(), 0);  // the first row brings the top margin with it
}

// Five 100-wide cells and one 1000-wide cell in a 400-wide view. Cell 4 is brought in by its right
// edge; cell 5 is wider than the client, so it is aligned by its left edge at pixel 1 (HPos equals
// its origin X minus 1); cell 0 scrolls back to HPos 0.
TEST_F(EditViewTest, WideCellsAlignTheirLeftEdgeNarrowOnesTheirRight) {
  View.Clear();
  View.AddSuperCluster(1, false);
  View.AddCluster(ckNormal, false);
  for (int W : {100, 100, 100, 100, 100, 1000}) View.AddCell(W, ctStr, dkText, 0, false);
  View.EndBuild();

  View.SelectCell(true, 0, 0, 4);
  EXPECT_EQ(View.CurrentCellObj()->CellRect().Right + 1, View.ClientWidth());
  View.SelectCell(true, 0, 0, 5);
  EXPECT_EQ(View.HPos(), View.CurrentCellObj()->CellOrigin().X - 1);
  EXPECT_EQ(View.CurrentCellObj()->CellRect().Left, 1);
  View.SelectCell(true, 0, 0, 0);  // the first cell shows the left margin
  EXPECT_EQ(View.HPos(), 0);
}

// The current row moves to the nearest visible row above; when none is above it moves below, e.g.
// with row 0 hidden it goes to row 1. The new position is always cell 0 of that row, even though
// cell 1 was current.
TEST_F(EditViewTest, HidingTheCurrentRowMovesToTheNearestVisibleRow) {
  struct TCase {
    int Current;
    std::vector<int> Hidden;
    int Expected;
  } Cases[] = {
      {2, {2}, 1},
      {2, {1, 2}, 0},
      {0, {0}, 1},
      {3, {3}, 2},
  };
  // Each case rebuilds, so hidden flags and position from the previous case do not carry over.
  for (const TCase& C : Cases) {
    Build(Tall(4));
    View.SelectCell(true, 0, C.Current, 1);
    for (int Row : C.Hidden) View.SetClusterFlags(7, Row, HiddenFlag, true);
    // Hiding alone must not move anything; only SetShowHidden(false) reports the move.
    Selected.clear();
    View.SetShowHidden(false);
    EXPECT_EQ(Pos(), TPos(0, C.Expected, 0)) << C.Current;
    EXPECT_EQ(Selected, std::vector<TPos>{TPos(7, C.Expected, 0)});
    View.SetShowHidden(true);
  }
}

// The window is activated and its focus cleared first, so the last check shows that a click gives
// the view focus. A click on an output cell is still reported through OnClickCell but leaves the
// current cell alone; a click on a selectable cell also sets PreferredX to that cell's Left.
TEST_F(EditViewTest, ClickSelectsSelectableCellsAndReportsEveryCell) {
  Build(Mixed);
  View.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&View));
  View.clearFocus();
  QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, Inside(0, 1, 2));  // output
  EXPECT_EQ(Pos(), TPos(0, 1, 0));
  EXPECT_TRUE(Selected.empty());
  QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, Inside(0, 3, 3));
  EXPECT_EQ(Pos(), TPos(0, 3, 3));
  EXPECT_EQ(View.PreferredX(), Cell(0, 3, 3)->Left);
  EXPECT_EQ(Selected, std::vector<TPos>{TPos(7, 3, 3)});
  EXPECT_EQ(Clicked, (std::vector<TPos>{TPos(7, 1, 2), TPos(7, 3, 3)}));
  EXPECT_TRUE(View.hasFocus());
}

// A press in the gutter starts drag selection at row 1; moving to row 3 tags rows 1 to 3 but never
// the header row 0. The current cell stays at (0, 1, 0), and no cell click is reported.
TEST_F(EditViewTest, DraggingInTheGutterTagsRowsUntilTheNextMove) {
  Build(Mixed);
  Send(QEvent::MouseButtonPress, InGutter(0, 1), Qt::LeftButton);
  EXPECT_TRUE(View.DragSelecting());
  Send(QEvent::MouseMove, InGutter(0, 3), Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, InGutter(0, 3), Qt::NoButton);
  EXPECT_FALSE(View.DragSelecting());

  const TSuperCluster* SC = View.SuperClusterAt(0);
  std::vector<bool> Tags;
  for (int C = 0; C < SC->Count(); ++C) Tags.push_back(SC->ClusterAt(C)->IsTagged());
  EXPECT_EQ(Tags, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(Pos(), TPos(0, 1, 0));
  EXPECT_TRUE(Clicked.empty());
  EXPECT_EQ(Notified, 2);  // once per drag step that tagged new rows

  // Any key move clears the block's tags.
  QTest::keyClick(&View, Qt::Key_Down);
  EXPECT_FALSE(SC->AnyTagged());
}

// A double click on a ctFv cell opens its editor and does not issue an insert command; one on an
// output cell or in the gutter issues none either, and the gutter one leaves no drag selection
// running.
TEST_F(EditViewTest, DoubleClickOnAValueCellOpensItsEditorInsteadOfInserting) {
  Build(Mixed);
  DoubleClick(Inside(0, 3, 1));
  EXPECT_EQ(Pos(), TPos(0, 3, 1));
  EXPECT_TRUE(View.Editing());
  EXPECT_TRUE(InsertCmds.empty());

  View.EndEdit();
  DoubleClick(Inside(0, 1, 2));  // output
  DoubleClick(InGutter(0, 2));
  EXPECT_TRUE(InsertCmds.empty());
  EXPECT_FALSE(View.DragSelecting());
  // A following single click is an ordinary click again.
  QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, Inside(1, 0, 0));
  EXPECT_EQ(Pos(), TPos(1, 0, 0));
}

// 2000 rows make the content far taller than the view. grab() paints synchronously, and every row
// has two cells, so at most two data requests are allowed per row that fits in the client, plus
// two partly shown rows. This is checked at the top and in the middle.
TEST_F(EditViewTest, PaintingAsksOnlyForTheVisibleCells) {
  Build(Tall(2000));
  int Asked = 0;
  // The comma operator counts the request and then returns false.
  View.OnDrawData = [&Asked](TEditView*, int32_t, int, int, void*) { return ++Asked, false; };
  for (int32_t Offset : {0, View.ContentHeight() / 2}) {
    View.SetScrollPositions(0, Offset, true);
    Asked = 0;
    View.viewport()->grab();
    EXPECT_GT(Asked, 0);
    EXPECT_LE(Asked, 2 * (View.ClientHeight() / 14 + 2));
  }
}

// 40 rows of 14 pixels between the 10-pixel top and bottom margins and one grid-line pixel on each
// side: 10 + 1 + 560 + 1 + 10 = 582. The page step is half the client height. The 160-pixel rows
// fit the view, so there is no horizontal range.
TEST_F(EditViewTest, ScrollBarsCoverTheContentInStepsOfTen) {
  Build(Tall(40));
  const TScrollState& V = View.ScrollState(sbVertical);
  EXPECT_EQ(View.ContentHeight(), 10 + 1 + 40 * 14 + 1 + 10);
  EXPECT_EQ(V.Max, View.ContentHeight() - View.ClientHeight());
  EXPECT_EQ(std::make_pair(V.LineStep, V.PageStep), std::make_pair(10, View.ClientHeight() / 2));
  EXPECT_EQ(View.ScrollState(sbHorizontal).Max, 0);
  // With shared grid lines each row counts 13 pixels plus one extra pixel: 10 + 1 + 520 + 1 + 1 +
  // 10 = 543.
  View.SetOverlapRows(true);  // neighbours share their grid line
  EXPECT_EQ(View.ContentHeight(), 10 + 1 + 40 * 13 + 1 + 1 + 10);
}

}  // namespace

namespace {

// A mouse event with its time, as the platform stamps it.
void SendAt(TEditView& View, QEvent::Type Type, QPoint P, Qt::MouseButtons Buttons, quint64 Time) {
  // Unlike Send, this sets the event time (in milliseconds), which double-click detection by
  // interval depends on; the changing button is always Left.
  QMouseEvent E(Type, P, View.viewport()->mapToGlobal(P), Qt::LeftButton, Buttons, Qt::NoModifier);
  E.setTimestamp(Time);
  QApplication::sendEvent(View.viewport(), &E);
}

}  // namespace

// A double click is one click and a double click, however Qt delivers it:
// as press, release, press, double click and release (the second press is
// no click), or as the double-click event alone (QTest::mouseDClick).
TEST_F(EditViewTest, ADoubleClickCountsAsOneClick) {
  enum TDelivery { Sequence, DClickOnly };
  struct TCase {
    const char* Name;
    TPos Target;
    bool Gutter;
    bool Edits;
    size_t Inserts;
    size_t Clicks;
  };
  // Per target: whether a selectable cell enters editing, how many insert commands and how many
  // OnClickCell reports follow. A gutter double click reports no click at all and only tags the
  // row.
  const TCase Cases[] = {
      {"value cell", {0, 3, 1}, false, true, 0, 1},
      {"output cell", {0, 1, 2}, false, false, 0, 1},
      {"insert cell", {1, 0, 0}, false, false, 1, 1},
      {"gutter", {0, 2, 0}, true, false, 0, 0},
  };
  // Each case moves the timestamps 5000 ms past the previous case, so presses of different cases
  // are never paired into a double click.
  quint64 Time = 100000;
  for (TDelivery Delivery : {Sequence, DClickOnly}) {
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (Delivery == Sequence ? ", press sequence" : ", alone"));
      Build(Mixed);
      // Build does not clear these, and each case counts only its own events.
      Clicked.clear();
      InsertCmds.clear();
      const auto [S, Row, K] = C.Target;
      const QPoint P = C.Gutter ? InGutter(S, Row) : Inside(S, Row, K);
      Time += 5000;
      if (Delivery == Sequence) {
        SendAt(View, QEvent::MouseButtonPress, P, Qt::LeftButton, Time);
        SendAt(View, QEvent::MouseButtonRelease, P, Qt::NoButton, Time + 80);
        SendAt(View, QEvent::MouseButtonPress, P, Qt::LeftButton, Time + 160);
        SendAt(View, QEvent::MouseButtonDblClick, P, Qt::LeftButton, Time + 160);
        SendAt(View, QEvent::MouseButtonRelease, P, Qt::NoButton, Time + 240);
      } else {
        QTest::mouseDClick(View.viewport(), Qt::LeftButton, {}, P);
      }
      EXPECT_EQ(Clicked.size(), C.Clicks);
      EXPECT_EQ(View.Editing(), C.Edits);
      EXPECT_EQ(InsertCmds.size(), C.Inserts);
      EXPECT_FALSE(View.DragSelecting());
      if (C.Gutter) {
        EXPECT_TRUE(View.SuperClusterAt(S)->ClusterAt(Row)->IsTagged());
      } else if (Cell(S, Row, K)->IsSelectable()) {
        EXPECT_EQ(Pos(), C.Target);
      }
      // Closes the editor the value-cell case opened before the next view is built.
      View.EndEdit();
    }
  }
}

// Presses farther apart than the double-click interval or distance are
// clicks of their own.
TEST_F(EditViewTest, PressesApartInTimeOrPlaceAreSeparateClicks) {
  // All presses land on an output cell, so they only show up as OnClickCell reports.
  Build(Mixed);
  const QPoint P = Inside(0, 1, 2);
  const int Interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  const int Distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
  quint64 Time = 900000;
  SendAt(View, QEvent::MouseButtonPress, P, Qt::LeftButton, Time);
  SendAt(View, QEvent::MouseButtonRelease, P, Qt::NoButton, Time + 10);
  // Interval + 1 ms after the first press, just too late to pair with it.
  SendAt(View, QEvent::MouseButtonPress, P, Qt::LeftButton, Time + Interval + 1);
  SendAt(View, QEvent::MouseButtonRelease, P, Qt::NoButton, Time + Interval + 11);
  // Only 19 ms after the second press, but Distance + 1 pixels to its right, so it is apart in
  // place.
  const QPoint Q = P + QPoint(Distance + 1, 0);
  SendAt(View, QEvent::MouseButtonPress, Q, Qt::LeftButton, Time + Interval + 20);
  SendAt(View, QEvent::MouseButtonRelease, Q, Qt::NoButton, Time + Interval + 30);
  EXPECT_EQ(Clicked.size(), 3u);
}

// Numbers and names too wide for their cells show their beginning and "…",
// and the tool tip over the cell gives the whole text.
TEST_F(EditViewTest, TooWideTextsAreElidedWithTheWholeTextAsToolTip) {
  // The ctStr cell is 60 wide and each ctFv cell 40 wide; with the fixed measurer only "12.5" fits
  // its cell, as Fits below says.
  const std::vector<std::string> Texts = {"Electric kettle 1.7 l", "0.00012345", "1234567.89",
                                          "12.5"};
  View.Clear();
  View.AddSuperCluster(7, false);
  View.AddCluster(ckNormal, false);
  View.AddCell(60, ctStr, dkText, 0, false);
  View.AddCell(40, ctFv, dkRightText, 0, false);
  View.AddCell(40, ctFv, dkRightText, 0, false);
  View.AddCell(40, ctFv, dkRightText, 0, false);
  View.EndBuild();
  // The text for each cell is chosen by its index K and written into the TDrawStringRec the view
  // passes.
  View.OnDrawData = [&Texts](TEditView*, int32_t, int, int K, void* Data) {
    static_cast<TDrawStringRec*>(Data)->Text = Texts.at(static_cast<size_t>(K));
    return true;
  };
  // Lets the pending paint run, so the cells are drawn and their elided texts are known before
  // they are asked for.
  QTest::qWait(0);
  for (int K = 0; K < 4; ++K) {
    SCOPED_TRACE(Texts[static_cast<size_t>(K)]);
    const QPoint P = Inside(0, 0, K);
    // Returns the whole text where the cell showed it elided, and an empty string where it fit.
    const QString Whole = View.ElidedTextAt({P.x(), P.y()});
    const bool Fits = K == 3;
    EXPECT_EQ(Whole.toStdString(), Fits ? "" : Texts[static_cast<size_t>(K)]);
    QHelpEvent Help(QEvent::ToolTip, P, View.viewport()->mapToGlobal(P));
    QApplication::sendEvent(View.viewport(), &Help);
    // Where the text fits, whether a tip shows is not checked; the tip is hidden after each cell
    // so none lingers into the next.
    if (!Fits) {
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_EQ(QToolTip::text(), Whole);
    }
    QToolTip::hideText();
  }
  // Only when the environment variable is set is a picture of the view saved into that directory.
  if (const char* Dir = std::getenv("VANTOR_PICTURES"))
    View.grab().save(QString::fromUtf8(Dir) + "/elided-cells.png");
}

// Laying out again, rows keep the heights measured before only while what
// they depend on stays: each change below must be measured anew.
TEST_F(EditViewTest, RowHeightsFollowEveryChangeOfWhatTheyWereMeasuredBy) {
  // Scales every text height by 16/10 with integer division: a 10-pixel line becomes 16, and its
  // row becomes 20.
  struct TTallerMeasurer : TFixedMeasurer {
    int32_t TextHeight(const QString& Text, int32_t W, uint16_t Format) const override {
      return 16 * TFixedMeasurer::TextHeight(Text, W, Format) / 10;
    }
  };
  struct TCase {
    const char* Name;
    std::function<void(TEditView&, TQxStrings& Memo, int32_t& Owner)> Change;
    std::vector<int32_t> Heights;
  };
  TTallerMeasurer Taller;
  // Rows are 4 pixels taller than their content at CellTopMargin 2: a one-line memo (10) gives 14,
  // three lines give 3 × 10 + 4 = 34, and an owner answer of 20 gives 24.
  const std::vector<TCase> Cases = {
      {"a memo's text grows to three lines",
       [](TEditView&, TQxStrings& Memo, int32_t&) {
         Memo.Lines = {"a", "b", "c"};
       },
       {14, 34, 14, 14}},
      {"another font",
       [&Taller](TEditView& V, TQxStrings&, int32_t&) { V.SetTextMeasurer(&Taller); },
       {20, 20, 14, 20}},
      {"wider margins",
       [](TEditView& V, TQxStrings&, int32_t&) { V.CellTopMargin = 5; },
       {17, 17, 17, 17}},
      {"compact header rows",
       [](TEditView& V, TQxStrings&, int32_t&) { V.SetCompact(true); },
       {12, 14, 14, 14}},
      {"a change of language",
       [](TEditView& V, TQxStrings&, int32_t& Owner) {
         Owner = 20;
         QEvent Change(QEvent::LanguageChange);
         QApplication::sendEvent(&V, &Change);
       },
       {14, 14, 24, 14}},
      {"owner-drawn data forgotten",
       [](TEditView& V, TQxStrings&, int32_t& Owner) {
         Owner = 20;
         V.ForgetMeasures();
       },
       {14, 14, 24, 14}},
      {"a new kind of cell",
       [](TEditView& V, TQxStrings& Memo, int32_t&) {
         Memo.Lines = {"a", "b"};
         V.SetCellKind(7, 3, 1, ctMemo, dkStrings, 0);
       },
       {14, 24, 14, 24}},
  };
  // The view lives on across cases, so the measurer, top margin and compact mode that an earlier
  // case changed are reset first.
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TQxStrings Memo;
    Memo.Lines = {"a"};
    int32_t Owner = 10;
    View.SetTextMeasurer(&Measurer);
    View.CellTopMargin = 2;
    View.SetCompact(false);
    // Hands the memo to row 1's cell and to row 3's second cell; that cell is ctNone until the
    // last case turns it into a memo.
    View.OnDrawData = [&Memo](TEditView*, int32_t, int Row, int Cell, void* Data) {
      if ((Row == 1 && Cell == 0) || (Row == 3 && Cell == 1))
        *static_cast<TQxStrings**>(Data) = &Memo;
      return true;
    };
    // Every owner-draw call answers Owner, which is where row 2's height comes from.
    View.OnCellDraw = [&Owner](TEditView*, int32_t, int, int, TCellState, const TRect&, TColor,
                               TColor, uint16_t) { return Owner; };
    View.Clear();
    View.AddSuperCluster(7, false);
    View.AddCluster(ckHeader, false);
    View.AddCell(100, ctLabel, dkText, 0, false);
    View.AddCluster(ckNormal, false);
    View.AddCell(100, ctMemo, dkStrings, 0, false);
    View.AddCluster(ckNormal, false);
    View.AddCell(100, ctStr, dkOwnerDraw, 0, false);
    View.AddCluster(ckNormal, false);
    View.AddCell(100, ctStr, dkText, 0, false);
    View.AddCell(60, ctNone, dkText, 0, false);
    View.EndBuild();
    const TSuperCluster& Block = *View.SuperClusterAt(0);
    std::vector<int32_t> Heights;
    for (int R = 0; R < 4; ++R) Heights.push_back(Block.ClusterAt(R)->Height);
    // All four rows start at 14, so any later difference comes from the change alone.
    ASSERT_EQ(Heights, (std::vector<int32_t>{14, 14, 14, 14}));
    Case.Change(View, Memo, Owner);
    View.RelayoutAndRedraw();
    Heights.clear();
    // Rows must also follow one another without gaps from the block's top margin, so a changed
    // height has to shift every row below it.
    int32_t Bottom = View.SuperClusterTopMargin;
    for (int R = 0; R < 4; ++R) {
      const TCluster& Row = *Block.ClusterAt(R);
      Heights.push_back(Row.Height);
      EXPECT_EQ(Row.Top, Bottom);
      Bottom = Row.Top + Row.Height;
    }
    EXPECT_EQ(Heights, Case.Heights);
  }
}

// New rows of a large view take the heights measured for cells of the same
// kind instead of being measured one by one; an owner-drawn cell does so
// only where the host says its height follows no data, and an owner-drawn
// cell that had nothing to draw yet (height 0) leaves nothing to take.
TEST_F(EditViewTest, NewRowsTakeTheHeightsOfCellsOfTheSameKind) {
  struct TCase {
    const char* Name;
    bool Fixed;
    int32_t FirstOwner;  // what the owner-drawn cell answers the first time
    int OwnerMeasures;   // measures of owner-drawn cells for 50 new rows
    int32_t RowHeight;   // of every new row
  };
  const TCase Cases[] = {
      {"heights follow the data", false, 10, 50, 14},
      {"heights fixed", true, 10, 0, 14},
      {"heights fixed, the first answer empty", true, 0, 1, 14},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    int OwnerMeasures = 0;
    int32_t Answer = Case.FirstOwner;
    // When true, new owner-drawn cells may copy a height already measured for their kind instead
    // of asking the host.
    View.OwnerDrawnHeightsFixed = Case.Fixed;
    // Accepts every insert, so InsertClusters can add rows from the template.
    View.OnInsertCluster = [](TEditView*, int32_t, int) { return true; };
    View.OnCellDraw = [&](TEditView*, int32_t, int, int, TCellState, const TRect&, TColor, TColor,
                          uint16_t Format) {
      // Only measuring calls (dtCalcRect) are counted; paint calls answer 0.
      if ((Format & dtCalcRect) == 0) return 0;
      ++OwnerMeasures;
      // The first measure answers FirstOwner and every later one 10, so with 0 first, the kind has
      // no height to copy until it is measured again.
      const int32_t Height = Answer;
      Answer = 10;
      return Height;
    };
    View.Clear();
    View.AddSuperCluster(7, true);
    View.NextIsTemplate = true;
    View.AddCluster(ckNormal, false);
    View.AddCell(100, ctSelect, dkOwnerDraw, 0, false);
    View.AddCell(60, ctFv, dkRightText, 0, false);
    View.EndBuild();
    ASSERT_TRUE(View.InsertClusters(7, 0, 1));
    View.RelayoutAndRedraw();
    // The first row is measured whatever the host says.
    const int First = OwnerMeasures;
    EXPECT_EQ(First, 1);
    // Fifty rows after the first; with fixed heights they copy its measure, and when the first
    // answer was 0 one more measure is needed before the rest can copy.
    ASSERT_TRUE(View.InsertClusters(7, 1, 50));
    View.RelayoutAndRedraw();
    EXPECT_EQ(OwnerMeasures - First, Case.OwnerMeasures);
    const TSuperCluster& Block = *View.SuperClusterAt(0);
    for (int R = 1; R <= 50; ++R) EXPECT_EQ(Block.ClusterAt(R)->Height, Case.RowHeight) << R;
    // A change of what the heights follow measures once more.
    OwnerMeasures = 0;
    // Forgets all measures: fixed heights cost one new measure for the whole kind, otherwise each
    // of the 51 rows is measured again.
    View.ForgetMeasures();
    View.RelayoutAndRedraw();
    EXPECT_EQ(OwnerMeasures, Case.Fixed ? 1 : 51);
  }
  View.OwnerDrawnHeightsFixed = false;
}
