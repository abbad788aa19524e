// SPDX-License-Identifier: GPL-3.0-or-later
// Tree editing in the main window as the user does it: adding lines, the
// refusals and their messages, deleting, cutting, pasting and choosing a
// line's process through the process browser.
#include "app/mainformfixture.h"

#include <algorithm>
#include <string>

#include "databaseform.h"
#include "listbox.h"
#include "textutil.h"
#include "vantdb.h"

namespace {

class TreeEditTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // Unless a test chooses.
    CancelProcessBrowser();
  }
  TMainForm& OpenKettle() { return StartClean(Kettle); }
  TVantNode* Current() { return Window->CurrentNode(); }
  int Rows(int Page) { return Window->OutLine(Page)->Count(); }
  int RowOfKind(int Page, int Kind) {
    for (int Row = 0; Row < Rows(Page); ++Row)
      if (Window->NodeAt(Page, Row)->Kind == Kind) return Row;
    return -1;
  }
  int RowOfNode(int Page, const TVantNode* Node) {
    for (int Row = 0; Row < Rows(Page); ++Row)
      if (Window->NodeAt(Page, Row) == Node) return Row;
    return -1;
  }
  QString LastMessage() const {
    return Dialogs->Messages.empty() ? QString() : Dialogs->Messages.back().Text;
  }
  // Gives every database reference of the project another method.
  void ChangeProjectMethod(const std::string& Method) {
    TObjStrList& Refs = Project().DbRefs();
    for (int I = 0; I < Refs.Count(); ++I) static_cast<TVantDBRef*>(Refs.At(I))->Method = Method;
  }
};

TEST_F(TreeEditTest, PartsNestToTenLevelsAndNoDeeper) {
  TMainForm& W = Start();
  W.Newproject1Click();
  Dialogs->Messages.clear();
  ASSERT_TRUE(W.ProjectOpen());
  Go(pgProduction, 0);
  ASSERT_NE(Current(), nullptr);
  ASSERT_EQ(Current()->Kind, nkProduct);
  for (int Depth = 3; Depth <= 10; ++Depth) {
    W.AddPart1Click();
    ASSERT_EQ(Current()->Kind, nkProductionPart);
    ASSERT_EQ(Current()->Depth(), Depth);
  }
  EXPECT_EQ(Current()->Name, "Production part");
  EXPECT_EQ(Current()->UnitId, 1);
  EXPECT_TRUE(Dialogs->Messages.empty());
  EXPECT_TRUE(W.Modified());
  const int Count = Rows(pgProduction);
  W.AddPart1Click();
  EXPECT_EQ(LastMessage(),
            "You cannot insert a part at this point. The tree can have a maximun of 10 levels.");
  EXPECT_EQ(Rows(pgProduction), Count);

  // Use parts under Use; a process line holds no part.
  Go(pgUse, 0);
  W.AddPart1Click();
  EXPECT_EQ(Current()->Kind, nkUsePart);
  EXPECT_EQ(Current()->Name, "Use part");
  const TVantNode& Blank = AddBlankLine(*Current());
  Go(pgUse, RowOfNode(pgUse, &Blank));
  ASSERT_EQ(Current()->Kind, nkNone);
  W.AddPart1Click();
  EXPECT_EQ(LastMessage(), "You cannot insert a part at this point.");
}

TEST_F(TreeEditTest, AddProcessGoesAfterALineAndUnderAPart) {
  TMainForm& W = OpenKettle();
  const int Housing = RowOf(pgProduction, "Housing");
  ASSERT_GE(Housing, 0);
  TVantNode* Part = Window->NodeAt(pgProduction, Housing);
  const int Children = Part->ChildCount();
  TVantNode* First = Part->ChildAt(0);
  // The new line, seen while its process browser is open; the browser is
  // cancelled and the line goes again.
  const TVantNode* Added = nullptr;
  int Place = -1;
  Dialogs->OnExec = [&](QDialog* D) {
    if (!dynamic_cast<TDatabaseForm*>(D)) return int(QDialog::Accepted);
    Added = Current();
    Place = Added && Added->Parent == Part ? Part->GetChildren().IndexOf(Added) : -1;
    if (Added) {
      EXPECT_EQ(Added->Kind, nkNone);
      EXPECT_EQ(Added->UnitId, 28);
      EXPECT_EQ(Added->ProcessUnit, 28);
      EXPECT_EQ(Part->ChildCount(), Children + 1);
    }
    D->reject();
    return D->result();
  };
  Go(pgProduction, Housing + 1);
  W.AddPcSpeedBtnClick();
  ASSERT_NE(Added, nullptr);
  EXPECT_EQ(Place, 1) << "directly after the line, on its level";
  EXPECT_EQ(Part->ChildAt(0), First);

  Go(pgProduction, RowOf(pgProduction, "Housing"));
  W.AddPcSpeedBtnClick();
  EXPECT_EQ(Place, Children) << "the last child of a part";
  EXPECT_EQ(Part->ChildCount(), Children) << "each cancelled browser took its line back";
  EXPECT_TRUE(Dialogs->Messages.empty());
}

TEST_F(TreeEditTest, AdditionalLifeCyclesGoUnderUseAndBesideItsLines) {
  TMainForm& W = OpenKettle();
  // The Production page has none.
  Go(pgProduction, 0);
  const int Production = Rows(pgProduction);
  W.AddSubLCA1Click();
  EXPECT_EQ(Rows(pgProduction), Production);
  EXPECT_TRUE(Dialogs->Messages.empty());

  Go(pgUse, 0);
  TVantNode* Use = Current();
  W.AddSubLCA1Click();
  ASSERT_EQ(Current()->Kind, nkAdditionalLca);
  EXPECT_EQ(Current()->Parent, Use);
  EXPECT_EQ(Use->ChildAt(Use->ChildCount() - 1), Current());
  EXPECT_EQ(Current()->UnitId, 42);
  EXPECT_EQ(Current()->ProcessUnit, 42);

  const int Energy = RowOfKind(pgUse, nkEnergy);
  ASSERT_GE(Energy, 0);
  Go(pgUse, Energy);
  TVantNode* Line = Current();
  W.AddSubLCA1Click();
  EXPECT_EQ(Current()->Parent, Line->Parent);
  EXPECT_EQ(Window->NodeAt(pgUse, Energy + 1), Current()) << "the next sibling";

  // A line without a process takes none.
  const TVantNode& Blank = AddBlankLine(*Use);
  const int Count = Rows(pgUse);
  Go(pgUse, RowOfNode(pgUse, &Blank));
  ASSERT_EQ(Current()->Kind, nkNone);
  W.AddSubLCA1Click();
  EXPECT_EQ(LastMessage(), "You cannot insert a additional life cycle at this point.");
  EXPECT_EQ(Rows(pgUse), Count);
}

TEST_F(TreeEditTest, DeletingAsksForSubLinesAndRefusesTheRoots) {
  TMainForm& W = OpenKettle();
  for (int Page : {pgProduction, pgUse}) {
    Go(Page, 0);
    const int Count = Rows(Page);
    W.Deleteitem1Click();
    EXPECT_EQ(LastMessage(), "You cannot delete this item.");
    EXPECT_EQ(Rows(Page), Count);
  }
  EXPECT_FALSE(W.Modified());

  // A part with sub-lines asks; No keeps it.
  const int Housing = RowOf(pgProduction, "Housing");
  Go(pgProduction, Housing);
  const int Count = Rows(pgProduction);
  const int Disposal = Rows(pgDisposal);
  Dialogs->Answers.push_back(TMsgResult::No);
  W.Deleteitem1Click();
  EXPECT_EQ(LastMessage(), "Delete 'Housing' and all its sub-items?");
  EXPECT_EQ(Rows(pgProduction), Count);
  W.Deleteitem1Click();
  EXPECT_EQ(RowOf(pgProduction, "Housing"), -1);
  EXPECT_LT(Rows(pgProduction), Count);
  EXPECT_LT(Rows(pgDisposal), Disposal) << "its materials leave the Disposal page";
  EXPECT_TRUE(W.Modified());

  // A part without sub-lines goes at once.
  Go(pgProduction, 0);
  W.AddPart1Click();
  const size_t Asked = Dialogs->Messages.size();
  W.Deleteitem1Click();
  EXPECT_EQ(Dialogs->Messages.size(), Asked);
  EXPECT_EQ(RowOf(pgProduction, "Production part"), -1);
}

TEST_F(TreeEditTest, CutOnDisposalOnlyCopiesAndCutElsewhereMoves) {
  TMainForm& W = OpenKettle();
  Go(pgDisposal, 1);
  const std::string Name = Window->NodeAt(pgDisposal, 1)->Name;
  const int Count = Rows(pgDisposal);
  QGuiApplication::clipboard()->clear();
  W.Cut1Click();
  EXPECT_EQ(Rows(pgDisposal), Count);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QString::fromStdString(Name)));
  EXPECT_FALSE(W.Modified());

  const int Lid = RowOf(pgProduction, "Lid");
  Go(pgProduction, Lid);
  W.Cut1Click();
  EXPECT_EQ(RowOf(pgProduction, "Lid"), -1);
  Go(pgProduction, RowOf(pgProduction, "Housing"));
  W.Paste1Click();
  TVantNode* Pasted = Current();
  ASSERT_NE(Pasted, nullptr);
  EXPECT_EQ(Pasted->Name, "Lid");
  EXPECT_EQ(Pasted->Parent->Name, "Housing");
  EXPECT_EQ(Pasted->ChildCount(), 2);
  EXPECT_EQ(View(pgProduction).CurrentCell(), pcItem);
  // The pasted materials have their disposal lines, and the result stays.
  EXPECT_GE(RowOfNode(pgDisposal, Pasted), 0);
  EXPECT_TRUE(W.Modified());
}

TEST_F(TreeEditTest, PastingIsRefusedWhereTheLineCannotGo) {
  TMainForm& W = OpenKettle();
  struct TCase {
    const char* Copied;  // empty: the Product line
    const char* Target;
    bool Accepted;
  } Cases[] = {
      {"", "Housing", false},
      {"Glass (average)", "Steel, cans", false},
      {"Glass (average)", "Lid", true},
      {"Housing", "Lid", true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Copied);
    Go(pgProduction, *C.Copied ? RowOf(pgProduction, C.Copied) : 0);
    W.Copy1Click();
    const int Target = RowOf(pgProduction, C.Target);
    ASSERT_GE(Target, 0);
    Go(pgProduction, Target);
    const int Count = Rows(pgProduction);
    Dialogs->Messages.clear();
    W.Paste1Click();
    if (C.Accepted) {
      EXPECT_TRUE(Dialogs->Messages.empty());
      EXPECT_GT(Rows(pgProduction), Count);
    } else {
      EXPECT_EQ(LastMessage(), "You cannot insert the contents of the clipboard at this point.");
      EXPECT_EQ(Rows(pgProduction), Count);
    }
  }
  // A production part does not go under Use.
  Go(pgProduction, RowOf(pgProduction, "Housing"));
  W.Copy1Click();
  Go(pgUse, 0);
  W.Paste1Click();
  EXPECT_EQ(LastMessage(), "You cannot insert the contents of the clipboard at this point.");
}

TEST_F(TreeEditTest, PastedProcessesMustShareTheProjectsMethod) {
  TMainForm& W = OpenKettle();
  std::string Method;
  ASSERT_TRUE(Project().MethodName(Method));
  Go(pgProduction, RowOf(pgProduction, "Housing"));
  W.Copy1Click();

  // Another project whose databases use another method refuses them.
  ChangeProjectMethod("Other method");
  Go(pgProduction, RowOf(pgProduction, "Lid"));
  const int Count = Rows(pgProduction);
  W.Paste1Click();
  EXPECT_EQ(LastMessage(),
            "Cannot insert process(es) from clipboard. These process(es) contain indicator "
            "values that are calculated with a different method.");
  EXPECT_EQ(Rows(pgProduction), Count);

  // A project without any database takes them and their method.
  Dialogs->Answers.push_back(TMsgResult::No);
  W.Newproject1Click();
  Dialogs->Messages.clear();
  Go(pgProduction, 0);
  W.Paste1Click();
  EXPECT_TRUE(Dialogs->Messages.empty());
  EXPECT_EQ(Current()->Name, "Housing");
  std::string Taken;
  EXPECT_TRUE(Project().MethodName(Taken));
  EXPECT_EQ(Taken, Method);
  EXPECT_GT(Project().ProductNode->Production, 0.0) << "the pasted lines are calculated";
}

TEST_F(TreeEditTest, ChoosingAProcessChecksItsMethodAndItsUnit) {
  TMainForm& W = OpenKettle();
  TDatabaseForm& Browser = *W.ProcessBrowser();
  const int Glass = RowOf(pgProduction, "Glass (average)");
  ASSERT_GE(Glass, 0);
  TVantNode* Line = Window->NodeAt(pgProduction, Glass);
  const int16_t Grams = Line->UnitId;
  const int16_t DbNumber = Project().DbNumberOf(Line->DbRefId);
  // The browser answers with the named process.
  auto Choose = [&](uint8_t Kind, const char* Name) {
    Dialogs->OnExec = [&Browser, DbNumber, Kind, Name](QDialog* D) {
      if (D != &Browser) return int(QDialog::Accepted);
      Browser.Prepare(phProduction, DbNumber, Kind, Name, true);
      D->accept();
      return D->result();
    };
  };

  // A process of another quantity resets the amount; the unit is its own.
  Go(pgProduction, Glass);
  Choose(nkProcessing, "Plastics products, other (spend-based)");
  ASSERT_TRUE(W.ChooseProcess(phProduction));
  EXPECT_EQ(Line->Name, "Plastics products, other (spend-based)");
  EXPECT_TRUE(SameFv(Line->Amount, ZeroFv));
  EXPECT_EQ(Line->UnitId, Line->ProcessUnit);
  EXPECT_EQ(RowOfNode(pgDisposal, Line), -1) << "no longer a material";
  // One of the same quantity keeps the line's unit and amount.
  TypeInto(pgProduction, Glass, pcAmount, "3");
  Line->UnitId = Grams;
  Go(pgProduction, Glass);
  Choose(nkMaterial, "Glass (average)");
  ASSERT_TRUE(W.ChooseProcess(phProduction));
  EXPECT_EQ(Line->UnitId, Grams);
  EXPECT_EQ(Line->AmountText(), "3");
  EXPECT_GE(RowOfNode(pgDisposal, Line), 0) << "a material again";

  // With the project on another method, a line with a process keeps it and a
  // new line goes again.
  ChangeProjectMethod("Other method");
  Dialogs->Messages.clear();
  Choose(nkMaterial, "Steel, cans");
  ASSERT_FALSE(W.ChooseProcess(phProduction));
  EXPECT_EQ(LastMessage(),
            "Cannot insert process 'Steel, cans'. This project contains indicator values that are "
            "calculated with a different method.");
  EXPECT_EQ(Line->Name, "Glass (average)");
  const int Count = Rows(pgProduction);
  Dialogs->Messages.clear();
  W.AddPcSpeedBtnClick();
  EXPECT_EQ(Dialogs->Messages.size(), 1u);
  EXPECT_EQ(Rows(pgProduction), Count) << "the new line's browser chose a process it refused";
}

}  // namespace

// Ctrl+C in the open editor of a value cell puts the cell's record on the
// clipboard in the private format of its kind, with its text for other
// programs; Ctrl+V in the editor of the same cell in another line, and Enter,
// give that line the record as it was entered (same value, same digits).
TEST_F(TreeEditTest, ValueCellsCopyTheirRecordWithItsText) {
  TMainForm& W = OpenKettle();
  struct TCase {
    int Page;
    int Cell;
    const char* Typed;
    const char* Text;  // what another program's paste receives
  };
  const TCase Cases[] = {
      {pgProduction, pcAmount, "4.20E-1", "4.20E-1"},
      {pgDisposal, 3, "12.5", "12.5"},
  };
  // Typed and shown with the decimal separator of the user's locale.
  const auto Local = [](std::string Text) {
    std::replace(Text.begin(), Text.end(), '.', DecimalSeparator());
    return Text;
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Page);
    const int From = RowOf(C.Page, "PP (incl. forming)");
    const int To = RowOf(C.Page, "Glass (average)");
    ASSERT_GE(From, 0);
    ASSERT_GE(To, 0);
    TypeInto(C.Page, From, C.Cell, Local(C.Typed).c_str());
    QApplication::clipboard()->clear();
    View(C.Page).SelectCellById(C.Page, From, C.Cell);
    QTest::keyClick(&View(C.Page), Qt::Key_F2);
    ASSERT_TRUE(View(C.Page).Editing());
    EXPECT_TRUE(W.Copy1->isEnabled()) << "Copy from the menu does the same";
    QTest::keyClick(Editor(C.Page), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Local(C.Text));
    QTest::keyClick(Editor(C.Page), Qt::Key_Return);

    const TVantNode& Source = *W.NodeAt(C.Page, From);
    const TVantNode& Target = *W.NodeAt(C.Page, To);
    View(C.Page).SelectCellById(C.Page, To, C.Cell);
    QTest::keyClick(&View(C.Page), Qt::Key_F2);
    ASSERT_TRUE(View(C.Page).Editing());
    EXPECT_TRUE(W.Paste1->isEnabled());
    QTest::keyClick(Editor(C.Page), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(Editor(C.Page), Qt::Key_Return);
    if (C.Page == pgProduction) {
      TFvRec Copied;
      ASSERT_TRUE(QxClipBoard->GetData(&Copied, sizeof Copied, QxClipBoard->ValueFormat));
      EXPECT_EQ(std::memcmp(&Copied, &Source.Amount, sizeof Copied), 0);
      EXPECT_EQ(std::memcmp(&Target.Amount, &Source.Amount, sizeof Copied), 0);
      EXPECT_EQ(Target.AmountText(), Local("4.20E-1"));
    } else {
      int16_t Copied = 0;
      ASSERT_TRUE(QxClipBoard->GetData(&Copied, sizeof Copied, QxClipBoard->PercentFormat));
      EXPECT_EQ(Copied, 1250);
      EXPECT_EQ(Target.ShareOf(3), 1250);
    }
  }
}
