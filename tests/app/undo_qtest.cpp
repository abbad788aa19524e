// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and Redo in the main window as the user meets them: the tree, the
// three pages, the Modified state and the commands' texts come back exactly
// as they were.
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QUndoStack>
#include <functional>

#include "app/mainformfixture.h"
#include "databasedlgs.h"
#include "databaseform.h"
#include "language.h"
#include "listbox.h"
#include "qxstream.h"
#include "vantdb.h"

namespace {

// What a page shows: each row's name and depth, in order.
using TRows = std::vector<std::pair<std::string, int>>;

class UndoTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // Unless a test chooses.
    CancelProcessBrowser();
  }
  // The kettle and its linked life cycle, copied where saving harms nothing.
  TMainForm& OpenKettleCopy() {
    const QString Folder = Dir.path() + "/projects";
    QDir().mkpath(Folder);
    QFile::copy(Kettle, Folder + "/kettle.vpj");
    QFile::copy(FilterProject, Folder + "/water-filter.vpj");
    return StartClean(Folder + "/kettle.vpj");
  }
  TRows Rows(int Page) {
    TRows Shown;
    for (int Row = 0; Row < Window->OutLine(Page)->Count(); ++Row) {
      const TVantNode* Node = Window->NodeAt(Page, Row);
      Shown.emplace_back(Node ? Node->Name : "?", Node ? Node->Depth() : 0);
    }
    return Shown;
  }
  std::vector<uint8_t> Image() {
    TQxStream Stream;
    Stream.ShareRegistry(*ObjectStream);
    const size_t Size = Stream.WriteRoot(&Project());
    return {Stream.Image().begin(), Stream.Image().begin() + static_cast<ptrdiff_t>(Size)};
  }
  // Everything the user sees of the project, and its file image.
  struct TState {
    std::vector<uint8_t> Image;
    TRows Production, Use, Disposal;
    QString Total;
    bool operator==(const TState&) const = default;
  };
  TState State() {
    return {Image(), Rows(pgProduction), Rows(pgUse), Rows(pgDisposal),
            Window->NumberField(0)->text()};
  }
  std::string CurrentName(int Page) {
    const TVantNode* Node = Window->NodeAt(Page, View(Page).CurrentCluster());
    return Node ? Node->Name : std::string();
  }
};

TEST_F(UndoTest, AnUndoneDeleteBringsTheSubtreeBackWithItsDisposalLinesAndPlace) {
  TMainForm& W = OpenKettleCopy();
  EXPECT_FALSE(W.Undo1->isEnabled());
  EXPECT_EQ(W.Undo1->text(), "U&ndo");
  const TState Before = State();
  Go(pgProduction, RowOf(pgProduction, "Housing"));
  W.Deleteitem1Click();
  ASSERT_EQ(RowOf(pgProduction, "Housing"), -1);
  const TState Deleted = State();
  EXPECT_LT(Deleted.Disposal.size(), Before.Disposal.size());
  EXPECT_TRUE(W.Undo1->isEnabled());
  EXPECT_EQ(W.Undo1->text(), "U&ndo Delete line 'Housing'");

  W.Undo1Click();
  EXPECT_EQ(State(), Before) << "tree, pages, totals and file image as before";
  EXPECT_EQ(W.ActivePhase(), pgProduction);
  EXPECT_EQ(CurrentName(pgProduction), "Housing");
  EXPECT_EQ(W.Redo1->text(), "&Redo Delete line 'Housing'");
  EXPECT_FALSE(W.Modified()) << "back at the opened state";

  W.Redo1Click();
  EXPECT_EQ(State(), Deleted);
  EXPECT_TRUE(W.Modified());
  // Cut is a delete of its own name; Paste puts the lines back elsewhere.
  Go(pgProduction, RowOf(pgProduction, "Lid"));
  W.Cut1Click();
  EXPECT_EQ(W.Undo1->text(), "U&ndo Cut line 'Lid'");
  Go(pgProduction, RowOf(pgProduction, "Power base"));
  W.Paste1Click();
  EXPECT_EQ(W.Undo1->text(), "U&ndo Paste line 'Lid'");
  for (int I = 0; I < 3; ++I) W.Undo1Click();
  EXPECT_EQ(State(), Before);
  EXPECT_FALSE(W.Undo1->isEnabled());
  for (int I = 0; I < 3; ++I) W.Redo1Click();
  EXPECT_EQ(Window->NodeAt(pgProduction, View(pgProduction).CurrentCluster())->Parent->Name,
            "Power base");
}

// Lines deleted, pasted, taken back and done again go in and out of the
// pages a subtree at a time: after every command each page shows its part of
// the tree in depth-first order (the Disposal page the Production lines that
// have disposal), and every row is the row of its line.
TEST_F(UndoTest, ThePagesFollowWholeSubtreesInAndOut) {
  TMainForm& W = OpenKettleCopy();
  auto Expected = [](const TVantNode& Top, bool DisposalOnly) {
    TRows Rows;
    std::function<void(const TVantNode&)> Walk = [&](const TVantNode& N) {
      if (DisposalOnly && !N.BelongsToPhase(phDisposal)) return;
      Rows.emplace_back(N.Name, N.Depth());
      for (int I = 0; I < N.ChildCount(); ++I) Walk(*N.ChildAt(I));
    };
    Walk(Top);
    return Rows;
  };
  struct TCommand {
    const char* Name;
    std::function<void()> Run;
  };
  const TCommand Commands[] = {
      {"delete the first part",
       [&] {
         Go(pgProduction, 1);
         W.Deleteitem1Click();
       }},
      {"undo", [&] { W.Undo1Click(); }},
      {"redo", [&] { W.Redo1Click(); }},
      {"undo again", [&] { W.Undo1Click(); }},
      {"copy a part and paste it into the Product",
       [&] {
         Go(pgProduction, RowOf(pgProduction, "Housing"));
         W.Copy1Click();
         Go(pgProduction, 0);
         W.Paste1Click();
       }},
      {"paste it into a part with lines below",
       [&] {
         Go(pgProduction, 1);
         W.Paste1Click();
       }},
      {"undo the paste", [&] { W.Undo1Click(); }},
      {"redo the paste", [&] { W.Redo1Click(); }},
      {"cut the first part",
       [&] {
         Go(pgProduction, 1);
         W.Cut1Click();
       }},
  };
  for (const TCommand& C : Commands) {
    SCOPED_TRACE(C.Name);
    const int RowsBefore = W.OutLine(pgProduction)->Count();
    C.Run();
    EXPECT_NE(W.OutLine(pgProduction)->Count(), RowsBefore);
    EXPECT_EQ(Rows(pgProduction), Expected(*Project().ProductNode, false));
    EXPECT_EQ(Rows(pgUse), Expected(*Project().UseNode, false));
    EXPECT_EQ(Rows(pgDisposal), Expected(*Project().ProductNode, true));
    for (const int Page : {pgProduction, pgUse, pgDisposal})
      for (int Row = 0; Row < W.OutLine(Page)->Count(); ++Row) {
        EXPECT_EQ(W.OutLine(Page)->NodeAt(Row)->FlatIndex(), Row) << Page;
        EXPECT_EQ(View(Page).SuperClusterAt(0)->Count(), W.OutLine(Page)->Count());
      }
  }
}

TEST_F(UndoTest, TheSavedStateIsWhereModifiedClears) {
  TMainForm& W = OpenKettleCopy();
  const int Glass = RowOf(pgProduction, "Glass (average)");
  TypeInto(pgProduction, Glass, pcAmount, "75");
  EXPECT_TRUE(W.Modified());
  EXPECT_EQ(W.Undo1->text(), "U&ndo Change amount of 'Glass (average)'");
  W.Save1Click();
  EXPECT_FALSE(W.Modified());
  EXPECT_FALSE(W.Save1->isEnabled());

  W.Undo1Click();
  EXPECT_TRUE(W.Modified()) << "the file holds the edit";
  EXPECT_TRUE(W.Save1->isEnabled());
  EXPECT_EQ(Window->NodeAt(pgProduction, Glass)->AmountText(), "60");
  W.Redo1Click();
  EXPECT_FALSE(W.Modified()) << "back at the saved state";
  EXPECT_EQ(Window->NodeAt(pgProduction, Glass)->AmountText(), "75");

  // A header field is a step too; the field shows the name taken back.
  W.SetActivePage(pgLifeCycle);
  W.NameField()->setText("Kettle, revised");
  emit W.NameField()->editingFinished();
  EXPECT_EQ(Project().ProjectName(), "Kettle, revised");
  EXPECT_EQ(W.Undo1->text(), "U&ndo Change project details");
  W.Undo1Click();
  EXPECT_EQ(W.NameField()->text(), "Electric kettle 1.7 l");
  EXPECT_EQ(Project().ProjectName(), "Electric kettle 1.7 l");
  EXPECT_FALSE(W.Modified());

  // A new project starts a new history.
  Dialogs->Answers.push_back(TMsgResult::No);
  W.Newproject1Click();
  EXPECT_FALSE(W.Undo1->isEnabled());
  EXPECT_FALSE(W.Redo1->isEnabled());
  EXPECT_EQ(W.History().count(), 0);
}

TEST_F(UndoTest, AnUndoneProcessChoiceTakesTheMaterialBackIntoDisposal) {
  TMainForm& W = OpenKettleCopy();
  TDatabaseForm& Browser = *W.ProcessBrowser();
  const int Glass = RowOf(pgProduction, "Glass (average)");
  TVantNode* Line = Window->NodeAt(pgProduction, Glass);
  const int16_t DbNumber = Project().DbNumberOf(Line->DbRefId);
  const TState Before = State();
  Dialogs->OnExec = [&Browser, DbNumber](QDialog* D) {
    if (D != &Browser) return int(QDialog::Accepted);
    Browser.Prepare(phProduction, DbNumber, nkEnergy,
                    "Electricity, UK grid mix, delivered (2025 factors)", true);
    D->accept();
    return D->result();
  };
  Go(pgProduction, Glass);
  ASSERT_TRUE(W.ChooseProcess(phProduction));
  ASSERT_EQ(Line->Kind, nkEnergy);
  const TState Chosen = State();
  EXPECT_EQ(Chosen.Disposal.size() + 1, Before.Disposal.size()) << "an energy line has no disposal";
  EXPECT_EQ(W.Undo1->text(),
            "U&ndo Choose process 'Electricity, UK grid mix, delivered (2025 factors)'");

  // Taken back on the Disposal page, the line comes back there, in its place.
  W.SetActivePage(pgDisposal);
  W.Undo1Click();
  EXPECT_EQ(State(), Before);
  EXPECT_EQ(W.ActivePhase(), pgDisposal);
  EXPECT_EQ(CurrentName(pgDisposal), "Glass (average)");
  W.Redo1Click();
  EXPECT_EQ(State(), Chosen);
  EXPECT_EQ(W.ActivePhase(), pgProduction);
}

TEST_F(UndoTest, TheHistoryKeepsAsManyStepsAsTheSettingsSay) {
  Store("Options/UndoLimit", 3);
  TMainForm& W = OpenKettleCopy();
  const int Glass = RowOf(pgProduction, "Glass (average)");
  for (const char* Amount : {"1", "2", "3", "4", "5"})
    TypeInto(pgProduction, Glass, pcAmount, Amount);
  EXPECT_EQ(W.History().count(), 3);
  for (int I = 0; I < 3; ++I) W.Undo1Click();
  EXPECT_FALSE(W.Undo1->isEnabled());
  EXPECT_EQ(Window->NodeAt(pgProduction, Glass)->AmountText(), "2");
  EXPECT_TRUE(W.Modified()) << "the saved state is no longer in the history";
}

// A confirmed process update starts a new history with the update as its one
// step; taking it back restores the lines and the database references.
TEST_F(UndoTest, AProcessUpdateIsOneStepOfANewHistory) {
  TMainForm& W = OpenKettleCopy();
  Go(pgProduction, RowOf(pgProduction, "Glass (average)"));
  TypeInto(pgProduction, RowOf(pgProduction, "Glass (average)"), pcAmount, "70");
  ASSERT_EQ(W.History().count(), 1);
  // A newer edition of the kettle's database, one process's value changed.
  const std::string OldName = Project().DbRefs().At(0)->GetName();
  TQxObject* Found = nullptr;
  ASSERT_TRUE(W.OpenDatabases().FindName(OldName, Found));
  std::unique_ptr<TVantDB> Newer(static_cast<TVantDB*>(Found->Clone().release()));
  Newer->Name = "GHG factors, next edition";
  Newer->DbNumber = 77;
  TVantBase* Glass = nullptr;
  ASSERT_TRUE(Newer->FindProcess(nkMaterial, "Glass (average)", Glass));
  Glass->Points->SetMainValue(MainRowId, MakeFv(950));
  Glass->CO2->SetMainValue(MainRowId, MakeFv(950));
  TVantDB* Added = Newer.get();
  W.OpenDatabases().Add(std::move(Newer));
  const TState Before = State();
  Dialogs->Answers = {TMsgResult::Yes};
  Dialogs->OnExec = [&W, Added](QDialog* D) {
    if (auto* Select = dynamic_cast<TSelectDatabaseDlg*>(D)) {
      Select->ListBox->SetItemIndex(W.OpenDatabases().IndexOf(Added));
      Select->OkButton->click();
      return Select->result();
    }
    auto* Update = dynamic_cast<TUpdateDatabaseDlg*>(D);
    if (!Update) return int(QDialog::Accepted);
    Update->ListBox->SetItemIndex(0);
    Update->UpdateButton->click();
    Update->OkButton->click();
    return D->result();
  };
  W.UpdateProject1Click();
  ASSERT_EQ(Project().DatabaseNames(), "GHG factors, next edition");
  const TState Updated = State();
  EXPECT_NE(Updated.Total, Before.Total);
  EXPECT_TRUE(W.Modified());
  EXPECT_EQ(W.History().count(), 1) << "the edit before belongs to the old history";
  EXPECT_EQ(W.Undo1->text(), "U&ndo Update processes");

  W.Undo1Click();
  EXPECT_EQ(State(), Before);
  EXPECT_EQ(W.DbNameField()->text(), QString::fromStdString(OldName));
  EXPECT_TRUE(W.Modified()) << "the amount typed before is not saved";
  W.Redo1Click();
  EXPECT_EQ(State(), Updated);
}

TEST_F(UndoTest, TheCommandsSpeakTheLanguageChosenAfterTheStep) {
  TMainForm& W = OpenKettleCopy();
  Go(pgProduction, RowOf(pgProduction, "Housing"));
  W.Deleteitem1Click();
  const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};
  ASSERT_TRUE(SetLanguage("DE", Folders));
  QCoreApplication::processEvents();
  EXPECT_EQ(W.Undo1->text(), QString::fromUtf8("&Rückgängig: Zeile 'Housing' löschen"));
  W.Undo1Click();
  EXPECT_EQ(W.Redo1->text(), QString::fromUtf8("&Wiederholen: Zeile 'Housing' löschen"));
  ASSERT_TRUE(SetLanguage("EN", Folders));
  QCoreApplication::processEvents();
  EXPECT_EQ(W.Redo1->text(), "&Redo Delete line 'Housing'");
}

// A header field is a step of its own once it loses the focus: Undo after
// the next command takes back that command, as its text says, and the
// header edit only after it.
TEST_F(UndoTest, AHeaderFieldIsAStepOfItsOwnWhenItLosesTheFocus) {
  TMainForm& W = Start();
  W.Newproject1Click();
  ASSERT_TRUE(W.ProjectOpen());
  W.SetActivePage(pgLifeCycle);
  W.Description()->setFocus();
  QTest::keyClicks(W.Description(), "A desk lamp");
  EXPECT_EQ(W.History().count(), 0);
  EXPECT_EQ(W.Undo1->text(), "U&ndo Change project details") << "the edit not stored yet";
  W.PageControl()->setCurrentIndex(pgProduction);
  ASSERT_FALSE(W.Description()->hasFocus());
  EXPECT_EQ(W.History().count(), 1) << "leaving the description stored it";
  EXPECT_EQ(Project().Description->Lines, std::vector<std::string>{"A desk lamp"});

  Go(pgProduction, 0);
  W.AddPart1Click();
  ASSERT_TRUE(View(pgProduction).Editing()) << "the new part's name waits in its editor";
  QTest::keyClicks(Editor(pgProduction), "Shade");
  QTest::keyClick(Editor(pgProduction), Qt::Key_Return);
  ASSERT_GE(RowOf(pgProduction, "Shade"), 0);
  EXPECT_EQ(W.Undo1->text(), "U&ndo Change name of 'Production part'");

  W.Undo1Click();
  EXPECT_GE(RowOf(pgProduction, "Production part"), 0);
  EXPECT_EQ(W.ActivePhase(), pgProduction);
  EXPECT_EQ(W.Description()->toPlainText(), "A desk lamp");
  EXPECT_EQ(Project().Description->Lines, std::vector<std::string>{"A desk lamp"});
  EXPECT_EQ(W.Undo1->text(), "U&ndo Add part");
  W.Undo1Click();
  EXPECT_EQ(W.Undo1->text(), "U&ndo Change project details");
  W.Undo1Click();
  EXPECT_EQ(W.Description()->toPlainText(), "");
  EXPECT_FALSE(W.Undo1->isEnabled());

  // A field still being edited is what Undo names; a new edit ends what Redo
  // could do again. Undo stores it and takes it back.
  W.Redo1Click();
  EXPECT_EQ(W.Description()->toPlainText(), "A desk lamp");
  ASSERT_TRUE(W.Redo1->isEnabled());
  const QString Author = W.AuthorEdit()->text();
  W.AuthorEdit()->setFocus();
  QTest::keyClicks(W.AuthorEdit(), "Ada");
  EXPECT_EQ(W.Undo1->text(), "U&ndo Change project details");
  EXPECT_FALSE(W.Redo1->isEnabled());
  W.Undo1Click();
  EXPECT_EQ(W.AuthorEdit()->text(), Author);
  EXPECT_EQ(W.Description()->toPlainText(), "A desk lamp") << "only the author was taken back";
  EXPECT_EQ(W.History().count(), 2);
}

// The Undo key with a value typed into a cell but not entered does what
// Edit > Undo does: the typed value is a step of its own, taken back at once,
// so the editor closes, the cell shows its old value and the steps before
// stay; the Redo key brings the typed value.
TEST_F(UndoTest, TheUndoKeyInACellTakesBackWhatWasTypedThere) {
  TMainForm& W = OpenKettleCopy();
  const int Glass = RowOf(pgProduction, "Glass (average)");
  ASSERT_GT(Glass, 0);
  TypeInto(pgProduction, Glass - 1, pcAmount, LocalNumber("0.5").c_str());
  const TState Before = State();
  const QString StepBefore = W.Undo1->text();
  const struct {
    const char* Line;
    int Cell;
    std::string Typed;
    std::function<std::string(const TVantNode&)> Shown;
    // A named line moves on to its amount, whose editor may wait open.
    bool Closes;
  } Cases[] = {
      {"Glass (average)", pcAmount, LocalNumber("99.5"),
       [](const TVantNode& N) { return N.AmountText(); }, true},
      {"Housing", pcItem, "Body", [](const TVantNode& N) { return N.Name; }, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    const int Row = RowOf(pgProduction, Case.Line);
    ASSERT_GE(Row, 0);
    QApplication::processEvents();
    View(pgProduction).setFocus();
    View(pgProduction).SelectCellById(pgProduction, Row, Case.Cell);
    QTest::keyClick(&View(pgProduction), Qt::Key_F2);
    ASSERT_TRUE(View(pgProduction).Editing());
    QTest::keyClicks(Editor(pgProduction), Case.Typed.c_str());
    QTest::keyClick(Editor(pgProduction), Qt::Key_Z, Qt::ControlModifier);
    if (Case.Closes) {
      EXPECT_FALSE(View(pgProduction).Editing());
    }
    EXPECT_TRUE(State() == Before);
    EXPECT_EQ(W.Undo1->text(), StepBefore) << "the step before stays";
    QTest::keyClick(&View(pgProduction), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Case.Shown(*W.NodeAt(pgProduction, Row)), Case.Typed);
    W.Undo1Click();
    EXPECT_TRUE(State() == Before);
  }
}

// A line that an Add command puts in and takes back because its process or
// file is not taken leaves the project as it was: no line, no step, not
// modified.
TEST_F(UndoTest, ALineAddedAndTakenBackLeavesNoStep) {
  TMainForm& W = OpenKettleCopy();
  TDatabaseForm& Browser = *W.ProcessBrowser();
  const int Glass = RowOf(pgProduction, "Glass (average)");
  const int16_t DbNumber = Project().DbNumberOf(W.NodeAt(pgProduction, Glass)->DbRefId);
  const QString Self = QString::fromStdString(Project().FileName);
  struct TCase {
    const char* Name;
    // Before the state is taken; then the command.
    std::function<void()> Prepare;
    std::function<void()> Act;
    size_t Messages;
  };
  auto AddProcess = [&] {
    Go(pgProduction, RowOf(pgProduction, "Housing"));
    W.AddPcSpeedBtnClick();
  };
  const TCase Cases[] = {
      {"the process browser cancelled", [] {}, AddProcess, 0},
      {"the life cycle's file dialog cancelled", [] {},
       [&] {
         Go(pgUse, 0);
         W.AddSubLCA1Click();
       },
       0},
      {"a link to the project itself", [&] { Dialogs->Files.push_back(Self); },
       [&] {
         Go(pgUse, 0);
         W.AddSubLCA1Click();
       },
       1},
      {"a process of another method",
       [&] {
         Dialogs->OnExec = [&Browser, DbNumber](QDialog* D) {
           if (D != &Browser) return int(QDialog::Accepted);
           Browser.Prepare(phProduction, DbNumber, nkMaterial, "Steel, cans", true);
           D->accept();
           return D->result();
         };
         TObjStrList& Refs = Project().DbRefs();
         for (int I = 0; I < Refs.Count(); ++I)
           static_cast<TVantDBRef*>(Refs.At(I))->Method = "Other method";
       },
       AddProcess, 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    C.Prepare();
    W.SetModified(false);
    Dialogs->Messages.clear();
    const TState Before = State();
    C.Act();
    EXPECT_EQ(State(), Before);
    EXPECT_EQ(W.History().count(), 0);
    EXPECT_FALSE(W.Undo1->isEnabled());
    EXPECT_FALSE(W.Modified());
    EXPECT_EQ(Dialogs->Messages.size(), C.Messages);
  }
}

TEST_F(UndoTest, Pictures) {
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (Folder.isEmpty()) GTEST_SKIP() << "VANTOR_GRAB_DIR not set";
  QDir().mkpath(Folder);
  TMainForm& W = OpenKettleCopy();
  W.resize(800, 595);
  Go(pgProduction, RowOf(pgProduction, "Housing"));
  W.Deleteitem1Click();
  W.Undo1Click();
  W.Undo1Click();
  const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};
  for (const char* Code : {"EN", "DE", "FR"}) {
    ASSERT_TRUE(SetLanguage(Code, Folders));
    QCoreApplication::processEvents();
    QMenu* Edit = W.menuBar()->actions().at(1)->menu();
    Edit->popup(W.mapToGlobal(QPoint(40, 20)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Edit->grab().save(QString("%1/editmenu-%2.png").arg(Folder, Code)));
    Edit->hide();
    EXPECT_TRUE(W.ToolBar()->grab().save(QString("%1/toolbar-%2.png").arg(Folder, Code)));
  }
  ASSERT_TRUE(SetLanguage("EN", Folders));
  // The menus follow the language when its change event arrives.
  QCoreApplication::processEvents();
  EXPECT_TRUE(W.grab().save(Folder + "/main-undone.png"));
}

}  // namespace
