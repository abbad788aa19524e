// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the main window with the kettle open: the
// phase pages as tree tables whose cells carry the lines' names, amounts,
// units and results, the totals as text, the current cell as the focus, and
// the reports of moves and edits.
#include "app/mainformfixture.h"

#include <QAccessible>
#include <functional>
#include <vector>

#include "editviewaccessible.h"
#include "textutil.h"

namespace {

// Every interface under Root, depth first.
void Walk(QAccessibleInterface* Root, const std::function<void(QAccessibleInterface*)>& Visit,
          int Depth = 0) {
  if (!Root || Depth > 40) return;
  Visit(Root);
  for (int I = 0; I < Root->childCount(); ++I) Walk(Root->child(I), Visit, Depth + 1);
}

QAccessibleInterface* Find(QAccessibleInterface* Root, QAccessible::Role Role,
                           const QString& Name) {
  QAccessibleInterface* Found = nullptr;
  Walk(Root, [&](QAccessibleInterface* I) {
    if (!Found && I->role() == Role && I->text(QAccessible::Name) == Name) Found = I;
  });
  return Found;
}

QString FromCore(const std::string& Text) {
  return QString::fromStdString(Cp1252ToUtf8(Text));
}

QString Name(QAccessibleInterface* I) {
  return I ? I->text(QAccessible::Name) : QString("(none)");
}

// Records the reports the views send while it lives.
struct TEventLog {
  struct TEvent {
    QAccessible::Event Type;
    QString Name;
  };
  TEventLog() {
    SetAccessibleReportSink([this](QAccessibleEvent* E) {
      QAccessibleInterface* I = E->accessibleInterface();
      Events.push_back({E->type(), I ? I->text(QAccessible::Name) : QString()});
    });
  }
  ~TEventLog() { SetAccessibleReportSink(nullptr); }
  bool Has(QAccessible::Event Type, const QString& Text) const {
    for (const TEvent& E : Events)
      if (E.Type == Type && E.Name == Text) return true;
    return false;
  }
  std::vector<TEvent> Events;
};

class AccessibilityTest : public MainFormTest {
 protected:
  QAccessibleInterface* Table(int Page) {
    return QAccessible::queryAccessibleInterface(&View(Page));
  }
  // The table row of a line of the page.
  int TableRow(int Page, const QString& Line) {
    QAccessibleTableInterface* T = Table(Page)->tableInterface();
    for (int Row = 0; Row < T->rowCount(); ++Row)
      if (Name(T->cellAt(Row, 0)) == Line) return Row;
    return -1;
  }
};

TEST_F(AccessibilityTest, TheKettlesLinesAmountsAndResultsAreFoundByRoleAndName) {
  TMainForm& W = StartClean(Kettle);
  W.SetActivePage(pgProduction);
  QAccessibleInterface* Root = QAccessible::queryAccessibleInterface(&W);
  ASSERT_TRUE(Root);

  // The pages are tree tables named after their phase, under the window.
  QAccessibleInterface* Production = Find(Root, QAccessible::Tree, "Production");
  ASSERT_TRUE(Production) << "the Production page's table";
  EXPECT_EQ(Production, Table(pgProduction));
  ASSERT_TRUE(Find(Root, QAccessible::Tree, "Use"));
  ASSERT_TRUE(Find(Root, QAccessible::Tree, "Disposal"));
  EXPECT_FALSE(Production->text(QAccessible::Description).isEmpty());

  // Its columns carry the captions; the first row of children are headers.
  QAccessibleTableInterface* T = Production->tableInterface();
  ASSERT_TRUE(T);
  ASSERT_EQ(T->columnCount(), 5);
  const char* Captions[] = {"Item", "Amount", "Unit", "Number", "Score"};
  for (int Column = 0; Column < 5; ++Column) {
    EXPECT_EQ(T->columnDescription(Column), Captions[Column]);
    QAccessibleInterface* Header = Production->child(Column);
    ASSERT_TRUE(Header);
    EXPECT_EQ(Header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(Name(Header), Captions[Column]);
  }
  EXPECT_EQ(T->rowCount(), W.OutLine(pgProduction)->Count()) << "the whole tree is expanded";

  // Every line's cells say what the page shows: the name in the tree
  // column, then amount, unit and result, each with its column.
  struct TLine {
    const char* Name;
    const char* Unit;
  };
  const TLine Lines[] = {
      {"Glass (average)", "g"},
      {"Steel, cans", "g"},
      {"Container ship, average", "tkm"},
      {"Plastics products, other (spend-based)", "USD"},
  };
  for (const TLine& L : Lines) {
    SCOPED_TRACE(L.Name);
    QAccessibleInterface* Item = Find(Production, QAccessible::TreeItem, L.Name);
    ASSERT_TRUE(Item);
    QAccessibleTableCellInterface* Cell = Item->tableCellInterface();
    ASSERT_TRUE(Cell);
    EXPECT_EQ(Cell->columnIndex(), 0);
    EXPECT_EQ(Cell->table(), Production);
    EXPECT_EQ(Production->child(Production->indexOfChild(Item)), Item);
    const int Row = Cell->rowIndex();
    const TVantNode* Node = W.NodeAt(pgProduction, Row);
    ASSERT_TRUE(Node);
    EXPECT_EQ(Node->Name, L.Name);
    QAccessibleInterface* Amount = T->cellAt(Row, pcAmount);
    ASSERT_TRUE(Amount);
    EXPECT_EQ(Amount->role(), QAccessible::Cell);
    EXPECT_EQ(Name(Amount), FromCore(Node->AmountText()));
    EXPECT_FALSE(Name(Amount).isEmpty());
    EXPECT_EQ(Amount->text(QAccessible::Value), Name(Amount));
    EXPECT_EQ(Amount->text(QAccessible::Description), "Amount");
    EXPECT_TRUE(Amount->state().editable);
    EXPECT_EQ(Name(T->cellAt(Row, pcUnit)), L.Unit);
    // The result is read as its number, also while the page shows bars.
    QAccessibleInterface* Score = T->cellAt(Row, pcScore);
    ASSERT_TRUE(Score);
    EXPECT_EQ(Name(Score), FromCore(Node->MarkedProductionText()));
    EXPECT_FALSE(Name(Score).isEmpty());
    EXPECT_TRUE(Score->state().readOnly);
    ASSERT_TRUE(Score->tableCellInterface());
    ASSERT_EQ(Score->tableCellInterface()->columnHeaderCells().size(), 1);
    EXPECT_EQ(Name(Score->tableCellInterface()->columnHeaderCells().front()), "Score");
  }

  // The totals are read as their caption, number and unit, with the
  // unknown marker where a total rests on unknown values.
  const char* const Phases[] = {"Life cycle:", "Production:", "Use:", "Disposal:"};
  for (int Row = 0; Row < 4; ++Row) {
    QString Value = W.NumberField(Row)->text() + " " + W.UnitFieldOf(Row)->text();
    if (!W.UnknownField(Row)->text().isEmpty()) Value += " " + W.UnknownField(Row)->text();
    QAccessibleInterface* Total =
        Find(Root, QAccessible::StaticText, QString(Phases[Row]) + " " + Value);
    ASSERT_TRUE(Total) << Phases[Row];
    EXPECT_EQ(Total->text(QAccessible::Value), Value);
  }
  EXPECT_FALSE(W.UnknownField(0)->text().isEmpty()) << "the kettle has unknown disposal values";
}

TEST_F(AccessibilityTest, BranchesTellAndChangeTheirExpandedState) {
  TMainForm& W = StartClean(Kettle);
  W.SetActivePage(pgProduction);
  QAccessibleTableInterface* T = Table(pgProduction)->tableInterface();
  const int Rows = T->rowCount();
  const int Housing = TableRow(pgProduction, "Housing");
  ASSERT_GE(Housing, 0);
  QAccessibleInterface* Item = T->cellAt(Housing, 0);
  EXPECT_TRUE(Item->state().expandable);
  EXPECT_TRUE(Item->state().expanded);
  EXPECT_FALSE(Item->state().collapsed);
  // A leaf is not expandable.
  EXPECT_FALSE(T->cellAt(TableRow(pgProduction, "Glass (average)"), 0)->state().expandable);

  // The toggle action collapses the branch: its three lines leave the table.
  QAccessibleActionInterface* Actions = Item->actionInterface();
  ASSERT_TRUE(Actions);
  ASSERT_TRUE(Actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  Actions->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(T->rowCount(), Rows - 3);
  EXPECT_EQ(TableRow(pgProduction, "Glass (average)"), -1);
  Item = T->cellAt(TableRow(pgProduction, "Housing"), 0);
  EXPECT_TRUE(Item->state().collapsed);
  EXPECT_FALSE(Item->state().expanded);
  Item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(T->rowCount(), Rows);
}

TEST_F(AccessibilityTest, TheCurrentCellIsTheFocusAndItsEditorIsNamedAfterIt) {
  TMainForm& W = StartClean(Kettle);
  W.SetActivePage(pgProduction);
  QApplication::processEvents();
  View(pgProduction).setFocus();
  const int Glass = RowOf(pgProduction, "Glass (average)");
  View(pgProduction).SelectCellById(pgProduction, Glass, pcAmount);
  QAccessibleInterface* Table = this->Table(pgProduction);
  QAccessibleInterface* Focus = Table->focusChild();
  ASSERT_TRUE(Focus);
  EXPECT_EQ(Name(Focus), "60");
  EXPECT_TRUE(Focus->state().focused);
  EXPECT_TRUE(Focus->state().selected);
  EXPECT_EQ(Table->tableInterface()->selectedCells().value(0), Focus);

  // The editor that F2 opens is editable text named by column and line.
  QTest::keyClick(&View(pgProduction), Qt::Key_F2);
  ASSERT_TRUE(View(pgProduction).Editing());
  QAccessibleInterface* Editor = QAccessible::queryAccessibleInterface(this->Editor(pgProduction));
  ASSERT_TRUE(Editor);
  EXPECT_EQ(Editor->role(), QAccessible::EditableText);
  EXPECT_EQ(Name(Editor), "Amount, Glass (average)");
  EXPECT_EQ(Editor->text(QAccessible::Value), "60");
  EXPECT_EQ(Table->focusChild(), Editor);
  QTest::keyClick(this->Editor(pgProduction), Qt::Key_Escape);
}

TEST_F(AccessibilityTest, MovesAndEditsAreReportedOnceTheEventLoopRuns) {
  TMainForm& W = StartClean(Kettle);
  W.SetActivePage(pgProduction);
  QApplication::processEvents();
  TEventLog Log;
  View(pgProduction).setFocus();
  const int Glass = RowOf(pgProduction, "Glass (average)");
  View(pgProduction).SelectCellById(pgProduction, Glass, pcUnit);
  View(pgProduction).SelectCellById(pgProduction, Glass, pcAmount);
  // Reports wait for the event loop: two moves in one go are one report.
  EXPECT_FALSE(Log.Has(QAccessible::Focus, "60"));
  QApplication::processEvents();
  EXPECT_TRUE(Log.Has(QAccessible::Focus, "60"));
  EXPECT_FALSE(Log.Has(QAccessible::Focus, "g"));

  // A new amount is reported as the cell's new name, and the results with it.
  Log.Events.clear();
  TypeInto(pgProduction, Glass, pcAmount, "75");
  QApplication::processEvents();
  EXPECT_TRUE(Log.Has(QAccessible::NameChanged, "75"));
  bool DataChanged = false;
  for (const auto& E : Log.Events) DataChanged |= E.Type == QAccessible::TableModelChanged;
  EXPECT_TRUE(DataChanged);
}

// A line added on the Production page becomes a row of the Disposal page
// as well, but leaves no editor open there: the keyboard coming to that page
// lands on the view, not in a share of a line it never chose.
TEST_F(AccessibilityTest, AddingALineOpensNoEditorOnTheDisposalPage) {
  TMainForm& W = StartClean(Kettle);
  W.SetActivePage(pgProduction);
  Go(pgProduction, RowOf(pgProduction, "Housing"));
  W.AddPart1->trigger();
  ASSERT_TRUE(View(pgProduction).Editing()) << "the new part's name is typed at once";
  EXPECT_FALSE(View(pgDisposal).Editing());
  QTest::keyClick(Editor(pgProduction), Qt::Key_Escape);
}

// The keyboard changes pages from inside a page's table as from anywhere
// else in the window; the view keeps Tab for its cells.
TEST_F(AccessibilityTest, CtrlTabChangesThePageFromInsideAView) {
  TMainForm& W = StartClean(Kettle);
  W.SetActivePage(pgProduction);
  QApplication::processEvents();
  View(pgProduction).setFocus();
  Go(pgProduction, 1);
  QTest::keyClick(&View(pgProduction), Qt::Key_Tab);
  EXPECT_EQ(W.ActivePhase(), pgProduction);
  EXPECT_EQ(View(pgProduction).CurrentCell(), pcAmount) << "Tab moves to the next cell";
  QTest::keyClick(&View(pgProduction), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(W.ActivePhase(), pgUse);
  EXPECT_TRUE(View(pgUse).hasFocus()) << "the keyboard goes on into the new page's table";
  QTest::keyClick(&View(pgUse), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(W.ActivePhase(), pgProduction);
}

// The keyboard opens and closes a branch as a click on its box does:
// Ctrl+Left closes the current line's branch, Ctrl+Right opens it; on a
// line without sub-lines they do nothing, and without Ctrl the arrows move.
TEST_F(AccessibilityTest, CtrlLeftAndRightCloseAndOpenABranch) {
  TMainForm& W = StartClean(Kettle);
  W.SetActivePage(pgProduction);
  QApplication::processEvents();
  View(pgProduction).setFocus();
  QAccessibleTableInterface* T = Table(pgProduction)->tableInterface();
  const int Rows = T->rowCount();
  const int Housing = RowOf(pgProduction, "Housing");
  Go(pgProduction, Housing);
  QTest::keyClick(&View(pgProduction), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(T->rowCount(), Rows - 3);
  EXPECT_TRUE(T->cellAt(TableRow(pgProduction, "Housing"), 0)->state().collapsed);
  EXPECT_EQ(View(pgProduction).CurrentCluster(), Housing) << "the cursor stays on the line";
  QTest::keyClick(&View(pgProduction), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(T->rowCount(), Rows);
  EXPECT_TRUE(T->cellAt(TableRow(pgProduction, "Housing"), 0)->state().expanded);
  // A leaf keeps the tree as it is.
  Go(pgProduction, RowOf(pgProduction, "Glass (average)"));
  QTest::keyClick(&View(pgProduction), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(T->rowCount(), Rows);
  QTest::keyClick(&View(pgProduction), Qt::Key_Right);
  EXPECT_EQ(View(pgProduction).CurrentCell(), pcAmount) << "Right alone moves to the next cell";
  EXPECT_FALSE(W.Modified());
}

}  // namespace
