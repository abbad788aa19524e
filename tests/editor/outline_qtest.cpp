// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "cellmanager.h"
#include "editor/fixedmeasurer.h"
#include "keyedvalues.h"
#include "outline.h"

namespace {

constexpr int32_t Sc = 3;
using TEvent = std::tuple<int, std::string, std::string, int>;  // index, parent, child, event

class OutlineTest : public ::testing::Test {
 protected:
  OutlineTest() {
    View.SetTextMeasurer(&Measurer);
    View.resize(400, 300);
    View.show();
    View.Clear();
    View.AddSuperCluster(Sc, true);
    View.NextIsTemplate = true;
    View.AddCluster(ckNormal, false);
    View.AddCell(200, ctStr, dkOwnerDraw, 0, false);
    View.AddCell(60, ctFv, dkRightText, 0, false);
    View.EndBuild();
    OutLine.SuperClusterId = Sc;
    OutLine.CellIdx = 0;
    OutLine.SetEditView(&View);
    OutLine.OnGetNodeText = [](TKelOutLine*, int32_t, int, int, TViewNode* Node, std::string& T) {
      T = Node->Data->GetName();
      return true;
    };
    OutLine.OnOutLineUpdated = [this](TKelOutLine*, int Index, TViewNode* P, TViewNode* C,
                                      TListEvent E) {
      Events.emplace_back(Index, P ? NameOf(P) : "-", NameOf(C), E);
    };
  }

  static std::string NameOf(const TViewNode* Node) { return Node->Data->GetName(); }

  TQxObject* Model(const std::string& Name) {
    return Models.emplace_back(std::make_unique<TMainObjStr>(0, Name)).get();
  }

  // The host's fill: (level, name) in depth-first order.
  void Fill(const std::vector<std::pair<int, std::string>>& Tree) {
    OutLine.SetUpdating(true);
    OutLine.Clear();
    std::vector<int> Rows;
    for (const auto& [Level, Name] : Tree) {
      Rows.resize(static_cast<size_t>(Level - 1));
      int Index = -1;
      ASSERT_TRUE(OutLine.AddNode(Rows.empty() ? -1 : Rows.back(), 2, Model(Name), Index));
      Rows.push_back(Index);
    }
    OutLine.SetUpdating(false);
    Events.clear();
  }

  // A [B [C, D, E], F]
  void FillSample() { Fill({{1, "A"}, {2, "B"}, {3, "C"}, {3, "D"}, {3, "E"}, {2, "F"}}); }

  std::string Order() const {
    std::string S;
    for (int I = 0; I < OutLine.Count(); ++I) S += NameOf(OutLine.NodeAt(I));
    return S;
  }
  int ViewRows() const { return View.SuperClusterAt(0)->Count(); }
  // The rows the view shows, by name.
  std::string Shown() const {
    std::string S;
    for (int I = 0; I < ViewRows(); ++I)
      if (!View.SuperClusterAt(0)->ClusterAt(I)->IsHidden()) S += NameOf(OutLine.NodeAt(I));
    return S;
  }
  TNodeLayout LayoutOf(int Row, TOutputDevice Device, TQxCanvas& Canvas, const TRect& Rect) {
    TNodeLayout L;
    EXPECT_TRUE(OutLine.LayoutNodeCell(Device, Canvas, Rect, cstNormal, Sc, Row, 0, L));
    return L;
  }

  TFixedMeasurer Measurer;
  TEditView View;
  std::vector<std::unique_ptr<TQxObject>> Models;
  TKelOutLine OutLine;
  std::vector<TEvent> Events;
};

TEST_F(OutlineTest, AddingPlacesTheRowInTreeOrder) {
  struct TCase {
    int RefIndex, Mode;
    bool Result;
    int Index;
    std::string Order;
    TEvent Event;
  } Cases[] = {
      {1, 2, true, 5, "ABCDEXF", {3, "B", "X", 0}},   // last child of B
      {2, 2, true, 3, "ABCXDEF", {0, "C", "X", 0}},   // child of a leaf
      {1, 4, true, 5, "ABCDEXF", {1, "A", "X", 0}},   // four rows below B
      {2, 3, true, 2, "ABXCDEF", {0, "B", "X", 0}},   // directly below the parent
      {5, 3, true, 5, "ABCDEXF", {1, "A", "X", 0}},   // before F, after B's subtree
      {4, 4, true, 5, "ABCDEXF", {3, "B", "X", 0}},   // after the last child
      {-1, 4, true, 0, "XABCDEF", {0, "-", "X", 0}},  // no reference: a root
      {0, 3, false, -1, "ABCDEF", {}},                // siblings of a root
      {0, 4, false, -1, "ABCDEF", {}},
      {1, 5, false, -1, "ABCDEF", {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.RefIndex << " mode " << C.Mode);
    FillSample();
    int Index = -1;
    EXPECT_EQ(OutLine.AddNode(C.RefIndex, C.Mode, Model("X"), Index), C.Result);
    EXPECT_EQ(Order(), C.Order);
    EXPECT_EQ(ViewRows(), OutLine.Count());
    if (!C.Result) {
      EXPECT_TRUE(Events.empty());
      continue;
    }
    EXPECT_EQ(Index, C.Index);
    EXPECT_EQ(Events, std::vector<TEvent>{C.Event});
    const TViewNode* New = OutLine.NodeAt(Index);
    EXPECT_EQ(New->FlatIndex(), Index);
    EXPECT_EQ(New->Level, New->Parent ? New->Parent->Level + 1 : 1);
  }
}

TEST_F(OutlineTest, DeletingASubtreeReportsOnlyItsTopNode) {
  struct TCase {
    int Index;
    std::string Order;
    std::vector<TEvent> Events;
  } Cases[] = {
      {1, "AF", {{-1, "A", "B", 1}}},
      {3, "ABCEF", {{-1, "B", "D", 1}}},
      {0, "", {}},
      {9, "ABCDEF", {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Index);
    FillSample();
    OutLine.DeleteNode(C.Index);
    EXPECT_EQ(Order(), C.Order);
    EXPECT_EQ(ViewRows(), OutLine.Count());
    EXPECT_EQ(Events, C.Events);
  }
  FillSample();
  OutLine.DeleteNode(1);
  EXPECT_EQ(OutLine.NodeAt(0)->ChildCount(), 1);
  EXPECT_TRUE(OutLine.NodeAt(1)->IsLastChild());
}

TEST_F(OutlineTest, CollapsingHidesTheSubtreeAndExpandingOpensOneLevel) {
  FillSample();
  EXPECT_EQ(Shown(), "ABCDEF");
  OutLine.ExpandNode(0, 0, false, true);
  EXPECT_EQ(Shown(), "A");
  OutLine.ExpandNode(0, 0, true, false);
  EXPECT_EQ(Shown(), "ABF");
  OutLine.ExpandNode(1, 0, true, false);
  EXPECT_EQ(Shown(), "ABCDEF");
  // Expanding the whole tree opens every level.
  OutLine.ExpandNode(0, 0, false, true);
  OutLine.ExpandNode(0, 0, true, true);
  EXPECT_EQ(Shown(), "ABCDEF");
}

TEST_F(OutlineTest, ANodeAddedUnderACollapsedParentIsHidden) {
  FillSample();
  OutLine.ExpandNode(1, 0, false, true);
  int Index = -1;
  ASSERT_TRUE(OutLine.AddNode(1, 2, Model("X"), Index));
  EXPECT_EQ(Shown(), "ABF");
  OutLine.ExpandNode(1, 0, true, false);
  EXPECT_EQ(Shown(), "ABCDEXF");
}

TEST_F(OutlineTest, ClickingTheBoxTogglesAndClickingBesideOnlySelects) {
  FillSample();
  int Expanded = 0;
  OutLine.OnNodeExpanded = [&](TKelOutLine*, int32_t, int, TViewNode*) { ++Expanded; };
  auto Click = [&](int Row, bool OnBox) {
    const TCell* Cell = View.SuperClusterAt(0)->ClusterAt(Row)->CellAt(0);
    const TNodeLayout L = LayoutOf(Row, odScreen, *View.Canvas(), Cell->CellRect());
    const QPoint P = OnBox ? QPoint((L.ExpLeft + L.ExpRight) / 2, L.MidY)
                           : QPoint((L.IconLeft + L.IconRight) / 2, L.MidY);
    QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, P);
  };
  Click(1, false);
  EXPECT_EQ(View.CurrentCluster(), 1);
  EXPECT_EQ(Shown(), "ABCDEF");
  EXPECT_EQ(Expanded, 0);
  Click(0, true);
  EXPECT_EQ(View.CurrentCluster(), 0);
  EXPECT_EQ(Shown(), "A");
  Click(0, true);
  EXPECT_EQ(Shown(), "ABF");
  EXPECT_EQ(Expanded, 2);
}

TEST_F(OutlineTest, LaysOutTheTreeColumnFromTheFontAndTheIcons) {
  FillSample();
  QImage Sheet(300, 100, QImage::Format_RGB32);
  QPainter Painter(&Sheet);
  TQxCanvas Printer(QFont(), &Painter);
  Printer.SetMeasurer(&Measurer);
  struct TCase {
    TOutputDevice Device;
    int Row;
    int HalfChar, Gap, TextGap, Indent, LineX, ExpLeft, IconLeft, IconRight, IconTop, ExpTop;
  } Cases[] = {
      {odScreen, 0, 3, 4, 3, 15, 24, 5, 18, 31, 0, 3},
      {odScreen, 1, 3, 4, 3, 15, 39, 20, 33, 46, 0, 3},
      {odPrinter, 0, 3, 4, 3, 12, 21, 5, 18, 25, 3, 3},
      {odPrinter, 2, 3, 4, 3, 12, 45, 29, 42, 49, 3, 3},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Device << " row " << C.Row);
    TQxCanvas& Canvas = C.Device == odScreen ? *View.Canvas() : Printer;
    const TNodeLayout L = LayoutOf(C.Row, C.Device, Canvas, {0, 0, 200, 14});
    EXPECT_EQ(std::make_tuple(L.HalfChar, L.Gap, L.TextGap, L.Indent),
              std::make_tuple(C.HalfChar, C.Gap, C.TextGap, C.Indent));
    EXPECT_EQ(std::make_tuple(L.LineX, L.ExpLeft, L.IconLeft, L.IconRight),
              std::make_tuple(C.LineX, C.ExpLeft, C.IconLeft, C.IconRight));
    EXPECT_EQ(std::make_tuple(L.IconTop, L.ExpTop, L.ExpRight - L.ExpLeft, L.ExpBottom - L.ExpTop),
              std::make_tuple(C.IconTop, C.ExpTop, 9, 9));
  }
  // A child's box sits under its parent's icon.
  const TNodeLayout Parent = LayoutOf(0, odScreen, *View.Canvas(), {0, 0, 200, 14});
  const TNodeLayout Child = LayoutOf(1, odScreen, *View.Canvas(), {0, 0, 200, 14});
  EXPECT_EQ((Child.ExpLeft + Child.ExpRight) / 2, Parent.LineX);
  TNodeLayout Other;
  EXPECT_FALSE(OutLine.LayoutNodeCell(odScreen, *View.Canvas(), {0, 0, 200, 14}, cstNormal, Sc, 0,
                                      1, Other));
  EXPECT_FALSE(OutLine.LayoutNodeCell(odScreen, *View.Canvas(), {0, 0, 200, 14}, cstNormal, Sc + 1,
                                      0, 0, Other));
}

TEST_F(OutlineTest, BoxesAppearOnlyOnTheScreen) {
  FillSample();
  const TRect Rect{0, 0, 200, 14};
  for (TOutputDevice Device : {odScreen, odPrinter}) {
    SCOPED_TRACE(Device);
    QImage Sheet(200, 14, QImage::Format_RGB32);
    Sheet.fill(Qt::white);
    QPainter Painter(&Sheet);
    TQxCanvas Canvas(QFont(), &Painter);
    Canvas.SetMeasurer(&Measurer);
    int32_t Height = -1;
    // B: a child with children of its own.
    ASSERT_TRUE(OutLine.DrawNodeCell(Device, Canvas, Height, 0, clBlack, clWhite, Rect, cstNormal,
                                     Sc, 1, 0));
    Painter.end();
    EXPECT_EQ(Height, 10);
    const TNodeLayout L = LayoutOf(1, Device, Canvas, Rect);
    const QRgb Corner = Sheet.pixel(L.ExpLeft, L.ExpTop);
    const QRgb Connector = Sheet.pixel(L.LineX - L.Indent, L.MidY - 1);
    if (Device == odScreen) {
      EXPECT_EQ(Corner, qRgb(128, 128, 128));
      EXPECT_EQ(Sheet.pixel(L.ExpLeft - 1, L.MidY), qRgb(255, 255, 255));
    } else {
      EXPECT_EQ(Corner, qRgb(255, 255, 255));
      // Without a box the connector runs on to the icon.
      EXPECT_EQ(Sheet.pixel(L.IconLeft - 1, L.MidY), qRgb(0, 0, 0));
      EXPECT_EQ(Connector, qRgb(0, 0, 0));
    }
  }
}

TEST_F(OutlineTest, MeasuresTheTreeColumnAsOneLineOfText) {
  FillSample();
  int32_t Height = -1;
  ASSERT_TRUE(OutLine.DrawNodeCell(odScreen, *View.Canvas(), Height, dtCalcRect, clBlack, clWhite,
                                   {0, 0, 200, 40}, cstNormal, Sc, 2, 0));
  EXPECT_EQ(Height, 10);
}

TEST_F(OutlineTest, AnEditorOnTheTreeColumnCoversOnlyTheText) {
  FillSample();
  for (int Row : {0, 2}) {
    SCOPED_TRACE(Row);
    const TCell* Cell = View.SuperClusterAt(0)->ClusterAt(Row)->CellAt(0);
    const TRect R = Cell->CellRect();
    const TNodeLayout L = LayoutOf(Row, odScreen, *View.Canvas(), R);
    EXPECT_EQ(Cell->TextRect(), (TRect{L.IconRight + L.TextGap - 1, R.Top, R.Right, R.Bottom}));
  }
}

TEST_F(OutlineTest, DeepTreesStillDraw) {
  std::vector<std::pair<int, std::string>> Chain;
  for (int Level = 1; Level <= 13; ++Level) Chain.emplace_back(Level, "N");
  Chain.emplace_back(2, "S");
  Fill(Chain);
  const QPixmap Picture = View.grab();
  EXPECT_FALSE(Picture.isNull());
  EXPECT_EQ(ViewRows(), 14);
}

TEST(OutlineIconTest, DefaultIconsHaveTheirSizes) {
  TKelOutLine OutLine;
  for (const QImage* Icon : {&OutLine.IconNodeNormal(), &OutLine.IconNodeSelected()})
    EXPECT_EQ(Icon->size(), QSize(13, 13));
  for (const QImage* Icon : {&OutLine.IconExpNormal(), &OutLine.IconExpSelected(),
                             &OutLine.IconColNormal(), &OutLine.IconColSelected()})
    EXPECT_EQ(Icon->size(), QSize(9, 9));
  EXPECT_NE(OutLine.IconExpNormal(), OutLine.IconColNormal());
  EXPECT_NE(OutLine.IconNodeNormal(), OutLine.IconNodeSelected());
}

}  // namespace

namespace {

// The host maps rows to nodes through the outline, as the phase views do.
class OutlineEditTest : public OutlineTest {
 protected:
  OutlineEditTest() {
    View.OnGetData = [](TEditView*, int32_t, int, int, void* Data) {
      static_cast<TEditFvData*>(Data)->Value = MakeFv(1, 0);
      return true;
    };
    View.OnSetData = [this](TEditView*, int32_t, int Cluster, int, void*) {
      const TViewNode* Node = OutLine.NodeAt(Cluster);
      StoredInto.push_back(Node ? NameOf(Node) : "(no node)");
      return true;
    };
  }
  std::vector<std::string> StoredInto;
};

}  // namespace

// An edit open on D is stored into D, whatever the tree command does around
// it: the host hears of a removed node before its rows go, and rows inserted
// or removed above D shift its index.
TEST_F(OutlineEditTest, AnOpenEditorStoresIntoItsNodeBeforeTheTreeChanges) {
  struct TCase {
    const char* Name;
    std::function<void(TKelOutLine&)> Command;
    std::string Order;
  };
  const TCase Cases[] = {
      {"deleting the edited node", [](TKelOutLine& O) { O.DeleteNode(3); }, "ABCEF"},
      {"deleting the node above", [](TKelOutLine& O) { O.DeleteNode(2); }, "ABDEF"},
      {"deleting the parent", [](TKelOutLine& O) { O.DeleteNode(1); }, "AF"},
      {"adding a sibling before",
       [this](TKelOutLine& O) {
         int Index = -1;
         O.AddNode(3, 3, Model("X"), Index);
       },
       "ABCXDEF"},
      {"adding a child above",
       [this](TKelOutLine& O) {
         int Index = -1;
         O.AddNode(2, 2, Model("X"), Index);
       },
       "ABCXDEF"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    FillSample();
    StoredInto.clear();
    View.SelectCell(true, 0, 3, 1);
    QTest::keyClick(&View, Qt::Key_F2);
    ASSERT_TRUE(View.Editing());
    ASSERT_NE(View.CellManagerObj(), nullptr);
    QTest::keyClicks(View.CellManagerObj()->Editor, "7");
    C.Command(OutLine);
    EXPECT_EQ(Order(), C.Order);
    EXPECT_EQ(StoredInto, std::vector<std::string>{"D"});
  }
}

// A double click on a box toggles it once: the second press of the double
// click is not a click of its own.
TEST_F(OutlineTest, ADoubleClickOnABoxTogglesItOnce) {
  for (const bool Alone : {false, true}) {
    SCOPED_TRACE(Alone ? "double-click event alone" : "press, release, press, double click");
    FillSample();
    int Toggled = 0;
    OutLine.OnNodeExpanded = [&](TKelOutLine*, int32_t, int, TViewNode*) { ++Toggled; };
    const TCell* Cell = View.SuperClusterAt(0)->ClusterAt(1)->CellAt(0);
    const TNodeLayout L = LayoutOf(1, odScreen, *View.Canvas(), Cell->CellRect());
    const QPoint P((L.ExpLeft + L.ExpRight) / 2, L.MidY);
    if (Alone) {
      QTest::mouseDClick(View.viewport(), Qt::LeftButton, {}, P);
    } else {
      static quint64 Time = 500000;
      Time += 5000;
      for (auto [Type, Buttons, At] :
           {std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Time},
            std::tuple{QEvent::MouseButtonRelease, Qt::NoButton, Time + 50},
            std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Time + 120},
            std::tuple{QEvent::MouseButtonDblClick, Qt::LeftButton, Time + 120},
            std::tuple{QEvent::MouseButtonRelease, Qt::NoButton, Time + 170}}) {
        QMouseEvent E(Type, P, View.viewport()->mapToGlobal(P), Qt::LeftButton, Buttons,
                      Qt::NoModifier);
        E.setTimestamp(At);
        QApplication::sendEvent(View.viewport(), &E);
      }
    }
    EXPECT_EQ(Toggled, 1);
    EXPECT_EQ(Shown(), "ABF");
    View.EndEdit();
  }
}

// With hidden rows not shown, collapsing the branch that holds the current
// row moves the position to the collapsed node (announced to the host); an
// editor open there stores first.
TEST_F(OutlineEditTest, CollapsingTheCurrentRowsBranchMovesToTheCollapsedNode) {
  struct TCase {
    const char* Name;
    int Current;
    int Collapse;
    int Expected;
  };
  const TCase Cases[] = {
      {"a child of the collapsed node", 3, 1, 1},
      {"a grandchild of a collapsed root", 3, 0, 0},
      {"a row outside the branch", 5, 1, 5},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    FillSample();
    View.SetShowHidden(false);
    std::vector<int> Selected;
    View.OnSelectCell = [&Selected](TEditView*, int32_t, int Row, int) { Selected.push_back(Row); };
    View.SelectCell(true, 0, C.Current, 1);
    Selected.clear();
    StoredInto.clear();
    QTest::keyClick(&View, Qt::Key_F2);
    ASSERT_TRUE(View.Editing());
    QTest::keyClicks(View.CellManagerObj()->Editor, "7");
    OutLine.ExpandNode(C.Collapse, 0, false, true);
    EXPECT_EQ(View.CurrentCluster(), C.Expected);
    EXPECT_EQ(View.CurrentCell(), 1);
    ASSERT_NE(View.CurrentCellObj(), nullptr);
    EXPECT_TRUE(View.CurrentCellObj()->IsVisible());
    EXPECT_EQ(Selected,
              C.Expected == C.Current ? std::vector<int>{} : std::vector<int>{C.Expected});
    View.EndEdit();
    EXPECT_EQ(StoredInto, std::vector<std::string>{NameOf(OutLine.NodeAt(C.Current))});
    View.SetShowHidden(true);
    View.OnSelectCell = nullptr;
  }
}

// A node name too long for the tree column shows its beginning and "…"; the
// tool tip over it gives the whole name.
TEST_F(OutlineTest, ALongNodeNameIsShortenedWithItsWholeTextAsToolTip) {
  const std::string Long(80, 'x');
  Fill({{1, "A"}, {2, Long}, {2, "F"}});
  for (int Row : {1, 2}) {
    const TCell* Cell = View.SuperClusterAt(0)->ClusterAt(Row)->CellAt(0);
    const TNodeLayout L = LayoutOf(Row, odScreen, *View.Canvas(), Cell->CellRect());
    const QString Whole = View.ElidedTextAt({L.IconRight + 10, L.MidY});
    EXPECT_EQ(Whole.toStdString(), Row == 1 ? Long : "") << Row;
  }
}

namespace {

// What a host sees of a structural change: the rows left (name, and "-"
// before a hidden one), the position, and every event of the outline and
// the view in order.
class OutlineRangeTest : public OutlineTest {
 protected:
  OutlineRangeTest() {
    View.SetShowHidden(false);
    OutLine.OnOutLineUpdated = [this](TKelOutLine*, int Index, TViewNode* P, TViewNode* C,
                                      TListEvent E) {
      Log += (E == leInserted ? " +" : " -") + std::to_string(Index) + (P ? NameOf(P) : "") +
             NameOf(C);
    };
    View.OnSelectCell = [this](TEditView*, int32_t, int Row, int Cell) {
      Log += " sel" + std::to_string(Row) + "." + std::to_string(Cell);
    };
    View.OnDataChanged = [this](TEditView*) { Log += " data"; };
    View.OnTreeChanged = [this](TEditView*) { ++TreeChanges; };
    View.OnClusterInserted = [this](TEditView*, int32_t, int Row) {
      RowLog += " row" + std::to_string(Row) + NameOf(OutLine.NodeAt(Row));
      return true;
    };
    View.UpdateCommands = [this] { ++Updates; };
  }

  // A [B [C, D [E, F], G], H [I], J]
  void FillShapes() {
    Fill({{1, "A"},
          {2, "B"},
          {3, "C"},
          {3, "D"},
          {4, "E"},
          {4, "F"},
          {3, "G"},
          {2, "H"},
          {3, "I"},
          {2, "J"}});
  }

  std::string State() const {
    std::string S;
    for (int I = 0; I < ViewRows(); ++I) {
      if (View.SuperClusterAt(0)->ClusterAt(I)->IsHidden()) S += "-";
      S += NameOf(OutLine.NodeAt(I));
    }
    S += " at " + std::to_string(View.CurrentCluster()) + "." + std::to_string(View.CurrentCell());
    if (!View.CurrentCellObj()) S += " none";
    return S + " |" + Log + " | tree " + std::to_string(TreeChanges) + " updates " +
           std::to_string(Updates);
  }
  void Reset() {
    Log.clear();
    RowLog.clear();
    TreeChanges = 0;
    Updates = 0;
  }

  std::string Log;
  std::string RowLog;
  int TreeChanges = 0;
  int Updates = 0;
};

}  // namespace

// Removing a subtree takes its rows out at once; the host sees what it saw
// when they went one by one (as recorded from that way): the top node's
// removal, the position moved on from the rows that went (or kept at its
// index, as it was), the change of data once, and the tree changed once per
// row.
TEST_F(OutlineRangeTest, RemovingASubtreeLeavesTheRowsAndPositionOfOneByOne) {
  struct TCase {
    const char* Name;
    int Current;
    std::function<void(TKelOutLine&)> Command;
    std::string Expected;
  };
  const TCase Cases[] = {
      {"first child with a nested part, current inside", 4, [](TKelOutLine& O) { O.DeleteNode(1); },
       "AHIJ at 3.0 | --1AB data sel3.0 | tree 6 updates 1"},
      {"last child, current on it", 9, [](TKelOutLine& O) { O.DeleteNode(9); },
       "ABCDEFGHI at 8.0 | --1AJ data sel8.0 | tree 1 updates 1"},
      {"nested part, current after it", 6, [](TKelOutLine& O) { O.DeleteNode(3); },
       "ABCGHIJ at 6.1 | --1BD data | tree 3 updates 1"},
      {"collapsed part", 9,
       [](TKelOutLine& O) {
         O.ExpandNode(7, 0, false, true);
         O.DeleteNode(7);
       },
       "ABCDEFGJ at 9.1 none | --1AH data | tree 2 updates 0"},
      {"whole tree", 2, [](TKelOutLine& O) { O.DeleteNode(0); },
       " at 2.1 none | data | tree 10 updates 0"},
      {"clear", 5, [](TKelOutLine& O) { O.Clear(); }, " at -1.-1 none | | tree 10 updates 0"},
      {"locked, as an undo step removes", 8,
       [](TKelOutLine& O) {
         O.SetLocked(true);
         O.DeleteNode(1);
         O.SetLocked(false);
       },
       "AHIJ at 8.1 | --1AB | tree 6 updates 0"},
      {"while updating", 8,
       [](TKelOutLine& O) {
         O.SetUpdating(true);
         O.DeleteNode(1);
         O.SetUpdating(false);
       },
       "AHIJ at 0.0 | --1AB sel0.0 | tree 6 updates 1"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    FillShapes();
    View.SelectCell(true, 0, C.Current, 1);
    Reset();
    C.Command(OutLine);
    EXPECT_EQ(State(), C.Expected);
  }
}

// A subtree added at once gives the rows, the position and the events of
// the same subtree added node by node, as a host fills its tree while the
// outline updates: every node reported in depth-first order with its place
// among its siblings, and every row to the view.
TEST_F(OutlineRangeTest, AddingASubtreeAtOnceMatchesAddingItNodeByNode) {
  struct TCase {
    const char* Name;
    int RefIndex, Mode;
    bool Collapse;
  };
  const TCase Cases[] = {
      {"last child of the first part", 1, 2, false}, {"next sibling of a first child", 2, 4, false},
      {"before a later part", 7, 3, false},          {"under a collapsed part", 7, 2, true},
      {"after the last row", 9, 4, false},           {"as the whole tree", -1, 2, false},
  };
  // X [Y [Z], W]
  std::map<const TQxObject*, std::vector<TQxObject*>> Kids;
  TQxObject* X = Model("X");
  TQxObject* Y = Model("Y");
  TQxObject* Z = Model("Z");
  TQxObject* W = Model("W");
  Kids[X] = {Y, W};
  Kids[Y] = {Z};
  const std::vector<std::pair<TQxObject*, int>> Below{{Y, 0}, {Z, 1}, {W, 0}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::string Results[2];
    for (const bool AtOnce : {false, true}) {
      FillShapes();
      if (C.RefIndex < 0) OutLine.Clear();
      if (C.Collapse) OutLine.ExpandNode(C.RefIndex, 0, false, true);
      if (OutLine.Count() > 6) View.SelectCell(true, 0, 6, 1);
      Reset();
      OutLine.SetUpdating(true);
      int Index = -1;
      if (AtOnce) {
        ASSERT_TRUE(OutLine.AddNodes(
            C.RefIndex, C.Mode, X,
            [&Kids](TQxObject* Data, std::vector<TQxObject*>& Children) { Children = Kids[Data]; },
            Index));
      } else {
        ASSERT_TRUE(OutLine.AddNode(C.RefIndex, C.Mode, X, Index));
        // Each below as the last child of its parent's row, depth-first.
        std::vector<int> Rows{Index};
        for (const auto& [Data, Depth] : Below) {
          Rows.resize(static_cast<size_t>(Depth + 1));
          int Row = -1;
          ASSERT_TRUE(OutLine.AddNode(Rows.back(), 2, Data, Row));
          Rows.push_back(Row);
        }
      }
      OutLine.SetUpdating(false);
      Results[AtOnce] = State() + " rows" + RowLog + " at row " + std::to_string(Index);
      for (int Row = 0; Row < OutLine.Count(); ++Row) {
        EXPECT_EQ(OutLine.NodeAt(Row)->FlatIndex(), Row);
        const TViewNode* Node = OutLine.NodeAt(Row);
        EXPECT_EQ(Node->Level, Node->Parent ? Node->Parent->Level + 1 : 1);
      }
    }
    EXPECT_EQ(Results[1], Results[0]);
  }
}
