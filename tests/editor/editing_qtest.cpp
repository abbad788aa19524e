// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cellmanager.h"
#include "clusterobjlist.h"
#include "collection.h"
#include "datetime.h"
#include "keyedvalues.h"
#include "qxclipboard.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitcell.h"
#include "unitmm.h"

namespace {

// The cells of every row, by index.
enum { cStr, cFv, cPct, cMemo, cUnit, cBool, cCount };

// What the host keeps per row.
struct TLine {
  std::string Name = "steel";
  TFvRec Amount = MakeFv(2.5, 2);
  uint16_t Pct = 5000;
  TQxStrings Memo;
  int16_t Unit = UnitKg;
  uint8_t Yes = 1;
};

class EditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateObjectStream();
    CreateUnitMM();
    CreateQxClipBoard();
    SetDecimalSeparator('.');
    OldSink = SetMessageSink([this](TMsgType, const std::string& Text, TMsgButtons) {
      Messages.push_back(Text);
      return TMsgResult::Ok;
    });
    QGuiApplication::clipboard()->clear();
    View.resize(600, 200);
    View.show();
    Build(View);
    View.OnGetData = [this](TEditView*, int32_t, int C, int K, void* Data) {
      TLine& L = Lines.at(static_cast<size_t>(C));
      switch (K) {
        case cStr:
          *static_cast<TEditStrData*>(Data) = {L.Name, 20};
          break;
        case cFv:
          static_cast<TEditFvData*>(Data)->Value = L.Amount;
          break;
        case cPct:
          static_cast<TEditPctData*>(Data)->Pct = L.Pct;
          break;
        case cMemo:
          static_cast<TEditMemoData*>(Data)->Strings = &L.Memo;
          break;
        case cUnit:
          *static_cast<int16_t*>(Data) = L.Unit;
          break;
        case cBool:
          static_cast<TEditBooleanData*>(Data)->Value = L.Yes;
          break;
      }
      return true;
    };
    View.OnSetData = [this](TEditView*, int32_t, int C, int K, void* Data) {
      TLine& L = Lines.at(static_cast<size_t>(C));
      switch (K) {
        case cStr:
          L.Name = static_cast<TEditStrData*>(Data)->Text;
          break;
        case cFv:
          L.Amount = *static_cast<TFvRec*>(Data);
          break;
        case cPct:
          L.Pct = *static_cast<uint16_t*>(Data);
          break;
        case cMemo:
          L.Memo.Lines = (*static_cast<TQxStrings**>(Data))->Lines;
          break;
        case cUnit:
          L.Unit = *static_cast<int16_t*>(Data);
          break;
        case cBool:
          L.Yes = *static_cast<uint8_t*>(Data);
          break;
      }
      Stored.push_back({C, K});
      return true;
    };
    View.OnUpdateCells = [this](TEditView*, int32_t, int, int, TUpdateType Type, int&, bool&,
                                TUpdateCellArray&) {
      Updates.push_back(Type);
      return true;
    };
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    SetMessageSink(OldSink);
    ResetDecimalSeparator();
    FreeQxClipBoard();
  }

  static void Build(TEditView& V, int Rows = 3, bool WithTemplate = true) {
    V.Clear();
    V.AddSuperCluster(7, true);
    if (WithTemplate) {
      V.NextIsTemplate = true;
      V.AddCluster(ckNormal, false);
      for (uint8_t T : {ctStr, ctFv, ctPct, ctMemo, ctUnit, ctBoolean})
        V.AddCell(80, T, dkText, 0, false);
    }
    for (int R = 0; R < Rows; ++R) {
      V.AddCluster(ckNormal, false);
      for (uint8_t T : {ctStr, ctFv, ctPct, ctMemo, ctUnit, ctBoolean})
        V.AddCell(80, T, dkText, 0, false);
    }
    V.EndBuild();
  }

  QWidget* Editor() const {
    return View.CellManagerObj() ? View.CellManagerObj()->Editor : nullptr;
  }
  QLineEdit* Line() const { return qobject_cast<QLineEdit*>(Editor()); }
  // Keys go where the platform sends them: to the open editor, else the view.
  void Key(Qt::Key K, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QTest::keyClick(Editor() ? Editor() : static_cast<QWidget*>(&View), K, Mods);
  }
  void Type(const char* Text) { QTest::keyClicks(Editor(), Text); }
  void Go(int C, int K) { View.SelectCell(true, 0, C, K); }
  // Runs the queued F2 of a drop-down and deletes closed editors.
  static void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  struct TStore {
    int C, K;
    bool operator==(const TStore&) const = default;
  };

  TVantEditView View;
  std::array<TLine, 8> Lines;
  std::vector<TStore> Stored;
  std::vector<TUpdateType> Updates;
  std::vector<std::string> Messages;
  TMessageSink OldSink;
};

TEST_F(EditingTest, TypedValuesAreStoredWithTheRecordOfTheirCell) {
  struct TCase {
    int Cell;
    const char* Typed;
    std::string (*Read)(const TLine&);
    std::string Expected;
  };
  const TCase Cases[] = {
      {cStr, "  beech  ", [](const TLine& L) { return L.Name; }, "beech"},
      {cFv, "3.50", [](const TLine& L) { return FormatFv(L.Amount); }, "3.50"},
      {cFv, "1E3", [](const TLine& L) { return FvText(L.Amount); }, FvText([] {
         TFvRec V;
         ParseFv("1E3", V);
         return V;
       }())},
      {cPct, "12.5", [](const TLine& L) { return std::to_string(L.Pct); }, "1250"},
  };
  for (const TCase& C : Cases) {
    Go(1, C.Cell);
    Stored.clear();
    Key(Qt::Key_F2);
    ASSERT_TRUE(View.Editing());
    ASSERT_NE(Line(), nullptr);
    EXPECT_TRUE(Line()->hasSelectedText()) << "the loaded value is selected to be typed over";
    Type(C.Typed);
    Key(Qt::Key_Return);
    EXPECT_FALSE(View.Editing());
    EXPECT_EQ(Stored, (std::vector<TStore>{TStore{1, C.Cell}})) << C.Typed;
    EXPECT_EQ(C.Read(Lines[1]), C.Expected) << C.Typed;
    EXPECT_TRUE(View.DataChanged());
  }
  EXPECT_EQ(Updates.size(), std::size(Cases));
}

TEST_F(EditingTest, MemoKeepsEnterAsALineBreakAndStoresItsLines) {
  Go(0, cMemo);
  Key(Qt::Key_F2);
  Type("one");
  Key(Qt::Key_Return);
  EXPECT_TRUE(View.Editing());
  Type("two");
  Key(Qt::Key_Up);
  EXPECT_TRUE(View.Editing());
  Key(Qt::Key_F2);
  EXPECT_EQ(Lines[0].Memo.Lines, (std::vector<std::string>{"one", "two"}));
}

TEST_F(EditingTest, ClosingUnchangedStoresNothingAndEnterReopens) {
  Go(0, cFv);
  Key(Qt::Key_Return);
  EXPECT_TRUE(View.Editing());
  Key(Qt::Key_Return);
  EXPECT_FALSE(View.Editing());
  Key(Qt::Key_Return);
  EXPECT_TRUE(View.Editing());
  EXPECT_TRUE(Stored.empty());
  EXPECT_TRUE(Updates.empty());
  EXPECT_FALSE(View.DataChanged());
}

// Escape closes an editor without storing, whatever was typed into it; the
// next key moves on from the cell's old value.
TEST_F(EditingTest, EscapeClosesTheEditorAndKeepsTheValue) {
  for (int Cell : {cStr, cFv, cPct, cMemo, cUnit}) {
    SCOPED_TRACE(Cell);
    Go(0, Cell);
    Key(Qt::Key_F2);
    ASSERT_TRUE(View.Editing());
    if (Cell == cUnit)
      Key(Qt::Key_Escape);
    else
      Type("7");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(View.Editing());
    Key(Qt::Key_Down);
    EXPECT_EQ(View.CurrentCluster(), 1);
    Settle();
  }
  EXPECT_TRUE(Stored.empty());
  EXPECT_TRUE(Updates.empty());
  EXPECT_FALSE(View.DataChanged());
  // Without an open editor Escape does nothing.
  Go(0, cStr);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(View.Editing());
  EXPECT_EQ(View.CurrentCell(), cStr);
}

// A printable character typed on a cell opens its editor with that
// character in place of the value, as in a spreadsheet; Enter stores it.
// Shortcuts and keys that type nothing open nothing.
TEST_F(EditingTest, TypingOnACellOpensItsEditorWithTheCharacter) {
  struct TCase {
    int Cell;
    Qt::Key Key;
    const char* Shown;
  };
  const TCase Cases[] = {{cStr, Qt::Key_B, "b"}, {cFv, Qt::Key_7, "7"}, {cPct, Qt::Key_4, "4"}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Shown);
    Go(0, C.Cell);
    QTest::keyClick(&View, C.Key);
    ASSERT_TRUE(View.Editing());
    ASSERT_NE(Line(), nullptr);
    EXPECT_EQ(Line()->text().trimmed().remove('%'), C.Shown);
    Key(Qt::Key_Return);
    EXPECT_FALSE(View.Editing());
    Settle();
  }
  EXPECT_EQ(Lines[0].Name, "b");
  EXPECT_EQ(FormatFv(Lines[0].Amount), "7");
  EXPECT_EQ(Lines[0].Pct, 400);
  const size_t Count = Stored.size();
  for (auto [Key, Mods] : {std::pair{Qt::Key_C, Qt::KeyboardModifiers(Qt::ControlModifier)},
                           std::pair{Qt::Key_Shift, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                           std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()}}) {
    Go(1, cStr);
    QTest::keyClick(&View, Key, Mods);
    EXPECT_FALSE(View.Editing()) << Key;
  }
  EXPECT_EQ(Stored.size(), Count);
}

// Tab reaches the view from inside the editor's own key handling; the view
// moves on and closes that very editor, which must survive until its handler
// has returned and is deleted afterwards.
TEST_F(EditingTest, TabFromAnOpenEditorStoresMovesOnAndFreesTheEditorLater) {
  View.WandTab = false;
  Go(0, cStr);
  Key(Qt::Key_F2);
  QPointer<QWidget> First = Editor();
  Type("ash");
  Key(Qt::Key_Tab);
  EXPECT_FALSE(View.Editing());
  EXPECT_EQ(View.CurrentCell(), cFv);
  EXPECT_EQ(Lines[0].Name, "ash");
  ASSERT_FALSE(First.isNull());
  EXPECT_FALSE(First->isVisible());
  Settle();
  EXPECT_TRUE(First.isNull());
}

TEST_F(EditingTest, ArrowsLeaveASingleLineEditorOnlyAtItsEdges) {
  struct TCase {
    int Cursor;
    bool Select;
    Qt::Key K;
    Qt::KeyboardModifiers Mods;
    int ExpectedCell;
  };
  const TCase Cases[] = {
      {1, false, Qt::Key_Left, Qt::NoModifier, cFv},
      {0, false, Qt::Key_Left, Qt::NoModifier, cStr},
      {0, true, Qt::Key_Left, Qt::NoModifier, cFv},
      {1, false, Qt::Key_Right, Qt::NoModifier, cFv},
      {-1, false, Qt::Key_Right, Qt::NoModifier, cPct},
      {1, false, Qt::Key_Right, Qt::ControlModifier, cPct},
      {0, false, Qt::Key_Home, Qt::NoModifier, cFv},
      {0, false, Qt::Key_End, Qt::NoModifier, cFv},
  };
  for (const TCase& C : Cases) {
    Go(0, cFv);
    Key(Qt::Key_F2);
    Line()->setCursorPosition(C.Cursor < 0 ? int(Line()->text().size()) : C.Cursor);
    if (C.Select) Line()->setSelection(0, 2);
    Key(C.K, C.Mods);
    EXPECT_EQ(View.CurrentCell(), C.ExpectedCell) << C.K << " at " << C.Cursor;
    View.EndEdit();
  }
}

TEST_F(EditingTest, DeleteClearsTheCellThroughTheHost) {
  std::vector<int> Cleared;
  View.OnClearCellData = [&Cleared](TEditView*, int32_t, int, int K) {
    Cleared.push_back(K);
    return true;
  };
  Go(1, cPct);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Cleared, std::vector<int>{cPct});
  EXPECT_EQ(Updates, std::vector<TUpdateType>{utClearData});
  EXPECT_TRUE(View.DataChanged());

  View.SetReadOnly(true);
  Key(Qt::Key_Delete);
  Key(Qt::Key_F2);
  EXPECT_EQ(Cleared.size(), 1u);
  EXPECT_FALSE(View.Editing());
}

TEST_F(EditingTest, TheUnknownValueShowsAsTheUnknownCharacterAndCanBeEntered) {
  Lines[0].Amount = UnknownFv;
  Go(0, cFv);
  Key(Qt::Key_F2);
  EXPECT_EQ(Line()->text(), QString::fromStdString(std::string(1, UnknownChar())));
  Key(Qt::Key_F2);
  EXPECT_TRUE(Stored.empty());

  Go(1, cFv);
  Key(Qt::Key_F2);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  Key(Qt::Key_F2);
  EXPECT_TRUE(IsUnknownFv(Lines[1].Amount));
}

TEST_F(EditingTest, ADropDownCommitsEveryChangeOfSelection) {
  Go(2, cBool);
  Key(Qt::Key_F2);
  auto* Combo = qobject_cast<QComboBox*>(Editor());
  ASSERT_NE(Combo, nullptr);
  EXPECT_EQ(Combo->currentText(), "Yes");
  EXPECT_EQ(Combo->geometry(), View.CurrentCellObj()->CellRect().ToQRect());
  Key(Qt::Key_Up);
  EXPECT_TRUE(Stored.empty()) << "the choice is committed after the key's own event";
  Settle();
  EXPECT_FALSE(View.Editing());
  EXPECT_EQ(Lines[2].Yes, 0);
}

TEST_F(EditingTest, ADropDownClosedUnchangedStillStoresItsChoice) {
  Go(0, cBool);
  Key(Qt::Key_F2);
  Key(Qt::Key_F2);
  EXPECT_EQ(Stored, (std::vector<TStore>{TStore{0, cBool}}));
  EXPECT_EQ(Lines[0].Yes, 1);
}

TEST_F(EditingTest, InsertAndDeleteRowsRaiseTheirEvents) {
  std::vector<std::string> Events;
  View.OnInsertCluster = [&Events](TEditView*, int32_t Id, int C) {
    Events.push_back("insert " + std::to_string(Id) + " " + std::to_string(C));
    return true;
  };
  View.OnClusterInserted = [&Events](TEditView*, int32_t, int C) {
    Events.push_back("inserted " + std::to_string(C));
    return true;
  };
  View.OnDeleteCluster = [&Events](TEditView*, int32_t, int C) {
    Events.push_back("delete " + std::to_string(C));
    return true;
  };
  int TreeChanges = 0;
  View.OnTreeChanged = [&TreeChanges](TEditView*) { ++TreeChanges; };
  View.EditAfterInsert = true;
  Go(1, cPct);
  EXPECT_TRUE(View.InsertCluster(7, 1, true));
  EXPECT_EQ(View.SuperClusterAt(0)->Count(), 4);
  EXPECT_EQ(View.CurrentCluster(), 1);
  EXPECT_EQ(View.CurrentCell(), cStr);
  EXPECT_TRUE(View.Editing());

  EXPECT_TRUE(View.DeleteCluster(7, 1, true, true));
  EXPECT_EQ(View.SuperClusterAt(0)->Count(), 3);
  EXPECT_EQ(View.CurrentCluster(), 1) << "the row that took its place";
  EXPECT_NE(View.CurrentCellObj(), nullptr);
  EXPECT_EQ(Events, (std::vector<std::string>{"insert 7 1", "inserted 1", "delete 1"}));
  EXPECT_EQ(TreeChanges, 1);
  EXPECT_TRUE(View.DataChanged());

  View.OnCanBeDeleted = [](TEditView*, int32_t, int) { return false; };
  EXPECT_FALSE(View.DeleteCluster(7, 0, true, true));
  EXPECT_EQ(View.SuperClusterAt(0)->Count(), 3);
}

TEST_F(EditingTest, ARefusedInsertionInsertsNothing) {
  View.OnInsertCluster = [](TEditView*, int32_t, int) { return false; };
  EXPECT_TRUE(View.InsertCluster(7, 0, true));
  EXPECT_EQ(View.SuperClusterAt(0)->Count(), 3);
  EXPECT_FALSE(View.InsertCluster(99, 0, true));
}

TEST_F(EditingTest, AValueCopiedAndPastedKeepsItsRecordAndHasATextCompanion) {
  Lines[0].Amount = MakeFv(3.5, 3);
  Go(0, cFv);
  ASSERT_TRUE(View.CanCopy());
  View.CopyToClipboard();
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(Data->hasFormat(QxClipBoard->ValueFormat));
  EXPECT_EQ(Data->text().toStdString(), FormatFv(Lines[0].Amount));

  Go(2, cFv);
  ASSERT_TRUE(View.CanPaste());
  EXPECT_TRUE(View.PasteFromClipboard());
  EXPECT_TRUE(SameFv(Lines[2].Amount, Lines[0].Amount));
  EXPECT_TRUE(Updates.empty()) << "a paste raises no OnUpdateCells";

  // Plain text from elsewhere pastes as a number.
  QGuiApplication::clipboard()->setText("7.25");
  EXPECT_TRUE(View.PasteFromClipboard());
  EXPECT_EQ(FormatFv(Lines[2].Amount), "7.25");
}

TEST_F(EditingTest, AZeroedValueCopiesNothingAndLongTextIsCutToTheCell) {
  Lines[0].Amount = TFvRec{};
  Go(0, cFv);
  View.CopyToClipboard();
  EXPECT_FALSE(QxClipBoard->HasFormat(QxClipBoard->ValueFormat));

  QGuiApplication::clipboard()->setText(QString(30, 'x'));
  Go(1, cStr);
  EXPECT_TRUE(View.PasteFromClipboard());
  EXPECT_EQ(Lines[1].Name, std::string(20, 'x'));
}

TEST_F(EditingTest, TaggedRowsTravelThroughTheClipboardAsObjects) {
  View.OnGetClusterObj = [this](TEditView*, int32_t, int C, TQxObject*& Obj) {
    auto* Row = new TQxStrings;
    Row->Lines = {Lines.at(static_cast<size_t>(C)).Name};
    Obj = Row;
    return true;
  };
  std::vector<std::string> Bound;
  View.OnSetClusterObj = [&Bound](TEditView*, int32_t, int C, TQxObject*& Obj) {
    Bound.push_back(std::to_string(C) + " " + static_cast<TQxStrings*>(Obj)->GetFirstLine());
    return true;
  };
  Lines[0].Name = "alpha";
  Lines[2].Name = "gamma";
  View.SuperClusterAt(0)->ClusterAt(0)->SetTagged(true);
  View.SuperClusterAt(0)->ClusterAt(2)->SetTagged(true);
  ASSERT_TRUE(View.CanCopy());
  View.CopyToClipboard();
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(Data->hasFormat(QxClipBoard->ClustersFormat));
  EXPECT_TRUE(Data->text().contains("alpha") && Data->text().contains("gamma"));
  EXPECT_FALSE(View.SuperClusterAt(0)->AnyTagged());

  Go(1, cStr);
  EXPECT_TRUE(View.PasteFromClipboard());
  EXPECT_EQ(View.SuperClusterAt(0)->Count(), 5);
  EXPECT_EQ(Bound, (std::vector<std::string>{"1 alpha", "2 gamma"}));
  EXPECT_EQ(View.CurrentCluster(), 1);
  EXPECT_TRUE(View.TreeChanged());
}

TEST_F(EditingTest, ClipboardWhileEditingWorksOnTheEditor) {
  Go(0, cFv);
  Key(Qt::Key_F2);
  Line()->setText("4.75");
  View.CopyToClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "4.75");
  Line()->clear();
  EXPECT_TRUE(View.PasteFromClipboard());
  EXPECT_EQ(Line()->text(), "4.75");
  Key(Qt::Key_F2);
  EXPECT_EQ(FormatFv(Lines[0].Amount), "4.75");
}

TEST_F(EditingTest, TheUnitCellOffersTheUnitsOfItsQuantityInTableOrder) {
  Go(0, cUnit);
  Key(Qt::Key_F2);
  auto* Combo = qobject_cast<QComboBox*>(Editor());
  ASSERT_NE(Combo, nullptr);
  const int16_t Mass = UnitMM->QuantityOf(UnitKg);
  ASSERT_EQ(Combo->count(), UnitMM->UnitCount(Mass));
  for (int I = 0; I < Combo->count(); ++I)
    EXPECT_EQ(Combo->itemText(I).toStdString(),
              Cp1252ToUtf8(UnitMM->UnitName(UnitMM->UnitIdOf(Mass, I))));
  EXPECT_EQ(Combo->currentText(), "kg");
  Key(Qt::Key_Down);
  Settle();
  EXPECT_FALSE(View.Editing());
  EXPECT_EQ(Lines[0].Unit, UnitMM->UnitIdOf(Mass, UnitMM->UnitIndex(UnitKg) + 1));
}

TEST_F(EditingTest, AnUnlistedUnitOpensAnEmptyListAndStoresNothing) {
  for (int16_t Unit : {int16_t(0), int16_t(9999)}) {
    Lines[1].Unit = Unit;
    Stored.clear();
    Go(1, cUnit);
    Key(Qt::Key_F2);
    auto* Combo = qobject_cast<QComboBox*>(Editor());
    ASSERT_NE(Combo, nullptr);
    EXPECT_EQ(Combo->count(), 0);
    Key(Qt::Key_F2);
    EXPECT_TRUE(Stored.empty()) << Unit;
    View.SelectCell(true, 0, 0, cStr);
  }
}

TEST_F(EditingTest, APlainViewOpensNothingOnAUnitCell) {
  TEditView Plain;
  Build(Plain);
  Plain.SelectCell(true, 0, 0, cUnit);
  EXPECT_TRUE(Plain.StartEdit());
  EXPECT_FALSE(Plain.Editing());
}

// After a name was entered the host moves the user on into the next cell of
// the row and names the cells whose shown values follow the entry.
TEST_F(EditingTest, TheHostMovesTheEditorOnAndNamesTheCellsToRepaint) {
  struct TCase {
    TUpdateCellArray Listed;
    bool BoolRepainted;
  };
  const TCase Cases[] = {
      {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, false},
      {{cBool, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, true},
      {{cFv, cCount, 99, -7, cBool, -1, -1, -1, -1, -1, -1}, true},
  };
  std::vector<int> Selected;
  View.OnSelectCell = [&Selected](TEditView*, int32_t Id, int C, int K) {
    Selected.push_back(Id * 100 + C * 10 + K);
  };
  std::vector<TStore> Drawn;
  View.OnDrawData = [&Drawn](TEditView*, int32_t, int C, int K, void*) {
    Drawn.push_back({C, K});
    return false;
  };
  for (const TCase& Case : Cases) {
    View.OnUpdateCells = [this, &Case](TEditView*, int32_t, int, int, TUpdateType Type,
                                       int& NextCell, bool& SetEditMode,
                                       TUpdateCellArray& UpdateCells) {
      Updates.push_back(Type);
      NextCell = cFv;
      SetEditMode = true;
      UpdateCells = Case.Listed;
      return true;
    };
    // A new name each time: a name stored again unchanged is no change.
    const std::string Name = "birch" + std::to_string(&Case - Cases);
    Go(1, cStr);
    Key(Qt::Key_F2);
    Type(Name.c_str());
    Settle();
    Selected.clear();
    Drawn.clear();
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(Lines[1].Name, Name);
    EXPECT_EQ(View.CurrentCell(), cFv);
    EXPECT_EQ(Selected, std::vector<int>{7 * 100 + 1 * 10 + cFv});
    ASSERT_TRUE(View.Editing());
    ASSERT_NE(Line(), nullptr);
    EXPECT_EQ(Line()->text().toStdString(), FormatFv(Lines[1].Amount));
    EXPECT_EQ(std::count(Drawn.begin(), Drawn.end(), TStore{1, cBool}) > 0, Case.BoolRepainted)
        << Case.Listed[0];
    View.EndEdit();
  }
}

TEST_F(EditingTest, AReadOnlyViewChangesNothingButStillMoves) {
  struct TCase {
    const char* Name;
    std::function<void()> Act;
  };
  const TCase Cases[] = {
      {"F2", [this] { Go(1, cFv), Key(Qt::Key_F2); }},
      {"typing", [this] { Go(1, cFv), Key(Qt::Key_7); }},
      {"Enter", [this] { Go(1, cFv), Key(Qt::Key_Return); }},
      {"F2 on a pop-up cell", [this] { Go(1, cMemo), Key(Qt::Key_F2); }},
      {"Delete", [this] { Go(1, cPct), Key(Qt::Key_Delete); }},
      {"Enter on an insert cell", [this] { Go(1, cBool), Key(Qt::Key_Return); }},
      {"InsertCommand", [this] { Go(1, cStr), View.InsertCommand(); }},
      {"InsertCluster", [this] { View.InsertCluster(7, 1, true); }},
      {"DeleteCluster", [this] { View.DeleteCluster(7, 1, true, true); }},
      {"paste",
       [this] {
         QGuiApplication::clipboard()->setText("7.25");
         Go(1, cFv), View.PasteFromClipboard();
       }},
  };
  std::vector<std::string> Events;
  for (bool ReadOnly : {false, true}) {
    for (const TCase& C : Cases) {
      Build(View);
      // Row 1 offers a pop-up cell and an insert cell.
      View.SetCellKind(7, 1, cMemo, ctPopUp, dkText, 0);
      View.SetCellKind(7, 1, cBool, ctInsert, dkText, 0);
      View.RelayoutAndRedraw();
      View.SetReadOnly(ReadOnly);
      Events.clear();
      auto Record = [&Events](const char* What) {
        return [&Events, What](TEditView*, auto...) {
          Events.push_back(What);
          return true;
        };
      };
      View.OnClearCellData = Record("clear");
      View.OnPopUpEditor = Record("pop-up");
      View.OnInsertCluster = Record("insert");
      View.OnDeleteCluster = Record("delete");
      Stored.clear();
      C.Act();
      const bool Changed = View.Editing() || !Events.empty() || !Stored.empty() ||
                           View.SuperClusterAt(0)->Count() != 3;
      EXPECT_EQ(Changed, !ReadOnly) << C.Name << (ReadOnly ? " read-only" : "");
      View.EndEdit();
    }
  }
  Go(0, cStr);
  Key(Qt::Key_Right);
  EXPECT_EQ(View.CurrentCell(), cFv);
}

TEST_F(EditingTest, ReadOnlyReadsFalseWhileBuilding) {
  View.SetReadOnly(true);
  EXPECT_TRUE(View.ReadOnly());
  int Inserted = 0;
  View.OnInsertCluster = [&Inserted](TEditView*, int32_t, int) {
    ++Inserted;
    return true;
  };
  View.Building = true;
  EXPECT_FALSE(View.ReadOnly());
  EXPECT_TRUE(View.InsertCluster(7, 0, false));
  EXPECT_EQ(Inserted, 1);
  View.Building = false;
  EXPECT_TRUE(View.ReadOnly());
}

// Without a template row (or at an index beyond the rows) the host is asked,
// but no row appears and the position stays.
TEST_F(EditingTest, AnInsertionWithoutATemplateRowInsertsNothing) {
  struct TCase {
    bool WithTemplate;
    int Index;
  };
  const TCase Cases[] = {{false, 1}, {false, 0}, {true, 4}, {true, -1}};
  for (const TCase& C : Cases) {
    Build(View, 3, C.WithTemplate);
    View.EditAfterInsert = true;
    std::vector<std::string> Events;
    View.OnInsertCluster = [&Events](TEditView*, int32_t, int) {
      Events.push_back("insert");
      return true;
    };
    View.OnClusterInserted = [&Events](TEditView*, int32_t, int) {
      Events.push_back("inserted");
      return true;
    };
    Go(1, cPct);
    EXPECT_TRUE(View.InsertCluster(7, C.Index, true)) << C.Index;
    EXPECT_EQ(View.SuperClusterAt(0)->Count(), 3) << C.Index;
    EXPECT_EQ(Events, std::vector<std::string>{"insert"}) << C.Index;
    EXPECT_EQ(View.CurrentCluster(), 1);
    EXPECT_EQ(View.CurrentCell(), cPct);
    EXPECT_FALSE(View.Editing());
  }
}

// The position goes to the row that took the deleted one's place when it has
// an editable cell, else to the nearest selectable row above; only a move to
// another row announces itself with OnSelectCell.
TEST_F(EditingTest, DeletingTheCurrentRowMovesToANeighbour) {
  struct TCase {
    const char* Name;
    int Row;
    std::vector<int> OutputCellsOfRow2;
    int ExpectedRow, ExpectedCell;
    bool Announced;
  };
  const TCase Cases[] = {
      {"the next row", 1, {}, 1, cPct, false},
      {"the next row, its cell not selectable", 1, {cPct}, 1, cStr, false},
      {"the next row not editable", 1, {cStr, cFv, cPct, cMemo, cUnit, cBool}, 0, cStr, true},
      {"the last row", 2, {}, 1, cStr, true},
  };
  // Kept outside the loop: the view calls them again while it is rebuilt.
  std::vector<int> Selected;
  View.OnSelectCell = [&Selected](TEditView*, int32_t, int Row, int K) {
    Selected.push_back(Row * 10 + K);
  };
  std::vector<int> Notified;
  View.UpdateCommands = [this, &Notified] {
    Notified.push_back(View.CurrentCellObj() ? View.CurrentCluster() * 10 + View.CurrentCell()
                                             : -1);
  };
  for (const TCase& C : Cases) {
    Build(View);
    for (int K : C.OutputCellsOfRow2) View.SetCellKind(7, 2, K, ctOutput, dkText, 0);
    View.RelayoutAndRedraw();
    View.OnDeleteCluster = [](TEditView*, int32_t, int) { return true; };
    Go(C.Row, cPct);
    Selected.clear();
    Notified.clear();
    EXPECT_TRUE(View.DeleteCluster(7, C.Row, true, true)) << C.Name;
    const int Expected = C.ExpectedRow * 10 + C.ExpectedCell;
    EXPECT_EQ(View.CurrentCluster() * 10 + View.CurrentCell(), Expected) << C.Name;
    EXPECT_NE(View.CurrentCellObj(), nullptr) << C.Name;
    EXPECT_EQ(Selected, C.Announced ? std::vector<int>{Expected} : std::vector<int>{}) << C.Name;
    ASSERT_FALSE(Notified.empty()) << C.Name;
    EXPECT_EQ(Notified.back(), Expected) << "the host reads the new position; " << C.Name;
  }
}

TEST_F(EditingTest, TheUnknownValueCopiesAsNan) {
  Lines[0].Amount = UnknownFv;
  Go(0, cFv);
  View.CopyToClipboard();
  EXPECT_TRUE(QxClipBoard->HasFormat(QxClipBoard->ValueFormat));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "NAN");

  Go(1, cFv);
  EXPECT_TRUE(View.PasteFromClipboard());
  EXPECT_TRUE(IsUnknownFv(Lines[1].Amount));
}

}  // namespace

namespace {

// A row of one cell of every single-line and memo type, each loaded with a
// text longer than its maximum length, as a host hands it over.
class LoadedLengthTest : public ::testing::Test {
 protected:
  enum { kStr, kFv, kPct, kInt, kDate, kMemo };
  void SetUp() override {
    SetDecimalSeparator('.');
    SetShortDateFormat("dd.mm.yyyy");
    ParseFv("0.000123456789", Amount);
    Memo.Lines = {"0123456789"};
    View.resize(700, 100);
    View.show();
    View.Clear();
    View.AddSuperCluster(1, false);
    View.AddCluster(ckNormal, false);
    for (uint8_t T : {ctStr, ctFv, ctPct, ctInt, ctDate, ctMemo})
      View.AddCell(100, T, T == ctMemo ? dkStrings : dkText, 0, false);
    View.EndBuild();
    View.OnGetData = [this](TEditView*, int32_t, int, int K, void* Data) {
      switch (K) {
        case kStr:
          // The example kettle's name is one character over the limit.
          *static_cast<TEditStrData*>(Data) = {Name, 20};
          break;
        case kFv:
          *static_cast<TEditFvData*>(Data) = {Amount, 10};
          break;
        case kPct:
          *static_cast<TEditPctData*>(Data) = {Pct, 3};
          break;
        case kInt:
          *static_cast<TEditIntData*>(Data) = {Int, 4};
          break;
        case kDate:
          static_cast<TEditDateData*>(Data)->Date = Date;
          break;
        case kMemo:
          *static_cast<TEditMemoData*>(Data) = {&Memo, 5};
          break;
      }
      return true;
    };
    View.OnSetData = [this](TEditView*, int32_t, int, int K, void* Data) {
      switch (K) {
        case kStr:
          Name = static_cast<TEditStrData*>(Data)->Text;
          break;
        case kFv:
          Amount = *static_cast<TFvRec*>(Data);
          break;
        case kPct:
          Pct = *static_cast<uint16_t*>(Data);
          break;
        case kInt:
          Int = *static_cast<int32_t*>(Data);
          break;
        case kDate:
          Date = *static_cast<double*>(Data);
          break;
        case kMemo:
          Memo.Lines = (*static_cast<TQxStrings**>(Data))->Lines;
          break;
      }
      return true;
    };
  }
  void TearDown() override {
    ResetShortDateFormat();
    ResetDecimalSeparator();
  }

  QWidget* Editor() const {
    return View.CellManagerObj() ? View.CellManagerObj()->Editor : nullptr;
  }

 public:
  TEditView View;
  std::string Name = "Electric kettle 1.7 l";
  TFvRec Amount;
  uint16_t Pct = 1234;
  int32_t Int = 1234567;
  double Date = EncodeDate(2024, 3, 5);
  TQxStrings Memo;
};

}  // namespace

// One changed character at the end of a loaded text stores the whole text
// with that character changed: nothing is cut on the way.
TEST_F(LoadedLengthTest, ChangingOneCharacterKeepsTheRestOfALongerText) {
  struct TCase {
    int Cell;
    const char* Typed;
    std::function<std::string(LoadedLengthTest&)> Read;
    std::string Expected;
  };
  const TCase Cases[] = {
      {kStr, "L", [](LoadedLengthTest& T) { return T.Name; }, "Electric kettle 1.7 L"},
      {kFv, "8", [](LoadedLengthTest& T) { return FormatFv(T.Amount); }, "0.000123456788"},
      {kPct, "5", [](LoadedLengthTest& T) { return std::to_string(T.Pct); }, "1235"},
      {kInt, "8", [](LoadedLengthTest& T) { return std::to_string(T.Int); }, "1234568"},
      {kDate, "5", [](LoadedLengthTest& T) { return FormatShortDate(T.Date); }, "05.03.2025"},
      {kMemo, "x", [](LoadedLengthTest& T) { return T.Memo.Lines.at(0); }, "012345678x"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Typed);
    View.SelectCell(true, 0, 0, C.Cell);
    QTest::keyClick(&View, Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClick(Editor(), Qt::Key_End, C.Cell == kMemo ? Qt::ControlModifier : Qt::NoModifier);
    // The limit stops typing at the end of the over-long text, but not typing
    // over its last character.
    QTest::keyClicks(Editor(), "9");
    QTest::keyClick(Editor(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(Editor(), C.Typed);
    QTest::keyClick(&View, Qt::Key_F2);
    EXPECT_FALSE(View.Editing());
    EXPECT_EQ(C.Read(*this), C.Expected);
  }
}

// A date typed in full with a four-digit year fits the date editor.
TEST_F(LoadedLengthTest, AFullDateCanBeTypedIntoTheDateEditor) {
  View.SelectCell(true, 0, 0, kDate);
  QTest::keyClick(&View, Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  QTest::keyClicks(Editor(), "28/12/2031");
  QTest::keyClick(&View, Qt::Key_F2);
  EXPECT_EQ(FormatShortDate(Date), "28.12.2031");
}

// An edit stores into the row it was made in, also when that row or a row
// above it goes or comes while the editor is open: the host's lines shift
// with the rows, and no other line may receive the text.
TEST_F(EditingTest, AnOpenEditorStoresIntoItsOwnRowWhenRowsChange) {
  struct TCase {
    const char* Name;
    bool Insert;
    int Row;
    std::vector<std::string> Expected;
  };
  const TCase Cases[] = {
      {"deleting the edited row", false, 1, {"a", "c"}},
      {"deleting the row above", false, 0, {"oak", "c"}},
      {"inserting above", true, 0, {"new", "a", "oak", "c"}},
      {"inserting at the edited row", true, 1, {"a", "new", "oak", "c"}},
  };
  View.OnDeleteCluster = [this](TEditView*, int32_t, int C) {
    for (size_t I = static_cast<size_t>(C); I + 1 < Lines.size(); ++I)
      Lines[I].Name = Lines[I + 1].Name;
    return true;
  };
  View.OnInsertCluster = [this](TEditView*, int32_t, int C) {
    for (size_t I = Lines.size() - 1; I > static_cast<size_t>(C); --I)
      Lines[I].Name = Lines[I - 1].Name;
    Lines[static_cast<size_t>(C)].Name = "new";
    return true;
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Build(View);
    for (TLine& L : Lines) L.Name = "";
    Lines[0].Name = "a", Lines[1].Name = "b", Lines[2].Name = "c";
    Go(1, cStr);
    Key(Qt::Key_F2);
    Type("oak");
    ASSERT_TRUE(View.Editing());
    if (C.Insert)
      EXPECT_TRUE(View.InsertCluster(7, C.Row, true));
    else
      EXPECT_TRUE(View.DeleteCluster(7, C.Row, true, true));
    std::vector<std::string> Names;
    for (size_t I = 0; I < C.Expected.size(); ++I) Names.push_back(Lines[I].Name);
    EXPECT_EQ(Names, C.Expected);
    EXPECT_EQ(View.SuperClusterAt(0)->Count(), static_cast<int>(C.Expected.size()));
  }
}

// Keys that leave the value as it was store nothing: no OnSetData, no change
// mark, no refresh; the unknown value stays unknown.
TEST_F(EditingTest, KeysThatChangeNoValueStoreNothing) {
  struct TCase {
    const char* Name;
    int Cell;
    bool Unknown;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Keys;
    const char* ShownAfter;  // none: the keys closed the editor
  };
  const TCase Cases[] = {
      {"Escape on the unknown value", cFv, true, {{Qt::Key_Escape, {}}}, nullptr},
      {"Backspace on the unknown value", cFv, true, {{Qt::Key_Backspace, {}}}, ""},
      {"Delete on the unknown value", cFv, true, {{Qt::Key_Delete, {}}}, ""},
      {"Home and Shift+End on the unknown value",
       cFv,
       true,
       {{Qt::Key_Home, {}}, {Qt::Key_End, Qt::ShiftModifier}},
       "#"},
      {"a digit typed and taken back",
       cFv,
       false,
       {{Qt::Key_End, {}}, {Qt::Key_7, {}}, {Qt::Key_Backspace, {}}},
       "2.5"},
      {"a letter typed and taken back",
       cStr,
       false,
       {{Qt::Key_End, {}}, {Qt::Key_X, {}}, {Qt::Key_Backspace, {}}},
       "steel"},
      {"a digit typed and taken back",
       cPct,
       false,
       {{Qt::Key_End, {}}, {Qt::Key_1, {}}, {Qt::Key_Backspace, {}}},
       "50"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Lines[0].Name = "steel";
    Lines[0].Amount = MakeFv(2.5, 2);
    if (C.Unknown) Lines[0].Amount = UnknownFv;
    Stored.clear();
    Updates.clear();
    View.SetDataChanged(false);
    Go(0, C.Cell);
    Key(Qt::Key_F2);
    ASSERT_NE(Line(), nullptr);
    for (const auto& [K, Mods] : C.Keys) Key(K, Mods);
    if (C.ShownAfter) {
      ASSERT_NE(Line(), nullptr);
      EXPECT_EQ(Line()->text().toStdString(), C.ShownAfter);
      Key(Qt::Key_Return);
    }
    EXPECT_FALSE(View.Editing());
    EXPECT_TRUE(Stored.empty());
    EXPECT_TRUE(Updates.empty());
    EXPECT_FALSE(View.DataChanged());
    EXPECT_EQ(IsUnknownFv(Lines[0].Amount), C.Unknown);
  }
  // A real change is stored as ever.
  Go(0, cFv);
  Key(Qt::Key_F2);
  Type("4");
  Key(Qt::Key_Return);
  EXPECT_EQ(FormatFv(Lines[0].Amount), "4");
  EXPECT_TRUE(View.DataChanged());
}
