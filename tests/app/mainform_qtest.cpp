// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the user drives it: start-up from settings, closing,
// the command states, editing in the phase views and the indicator display,
// with the dialog service answering every question.
#include "app/mainformfixture.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <vector>

#include "databasedlgs.h"
#include "datetime.h"
#include "fvrec.h"
#include "helpwindow.h"
#include "kelgraph.h"
#include "language.h"
#include "vantdb.h"

namespace {

TEST_F(MainFormTest, WithoutAProjectOnlyTheProjectlessCommandsAreEnabled) {
  TMainForm& W = Start();
  EXPECT_EQ(W.windowTitle(), "No project open");
  EXPECT_FALSE(W.PageControl()->isVisible());
  for (QAction* A : {W.NewProject1, W.Open1, W.Databases1, W.Exit1, W.Showindicatorbars1,
                     W.Showindicatorvalues1, W.Graph1, W.sbShowPoints, W.sbShowCO2, W.About1})
    EXPECT_TRUE(A->isEnabled()) << A->text().toStdString();
  for (QAction* A : {W.Save1, W.SaveProjectas1, W.CloseProject1, W.Print1, W.Cut1, W.Copy1,
                     W.Paste1, W.Deleteitem1, W.AddPart1, W.AddProcess1, W.AddSubLCA1,
                     W.UpdateProject1, W.Expandwholetree1, W.Showprojectfilepath1})
    EXPECT_FALSE(A->isEnabled()) << A->text().toStdString();
  // A first start shows CO2 equivalents, and the window keeps its minimum.
  EXPECT_TRUE(W.ShowCO2());
  EXPECT_EQ(W.MethodField()->text(), "IPCC 2007, 100 yr");
  W.resize(200, 100);
  EXPECT_GE(W.width(), 543);
  EXPECT_GE(W.height(), 324);
}

TEST_F(MainFormTest, CommandsFollowThePageAndTheCurrentRow) {
  TMainForm& W = Start(Kettle);
  ASSERT_TRUE(W.ProjectOpen());
  EXPECT_EQ(W.windowTitle(), Kettle + "[*]");
  EXPECT_TRUE(W.Copy1->isEnabled()) << "the Life cycle page copies the report";
  EXPECT_FALSE(W.AddProcess1->isEnabled());
  W.SetActivePage(pgProduction);
  View(pgProduction).SelectCellById(pgProduction, 1, pcAmount);
  EXPECT_TRUE(W.AddProcess1->isEnabled());
  EXPECT_TRUE(W.AddPart1->isEnabled());
  EXPECT_FALSE(W.AddSubLCA1->isEnabled());
  EXPECT_FALSE(W.Cut1->isEnabled()) << "only on the Item cell";
  View(pgProduction).SelectCellById(pgProduction, 1, 0);
  EXPECT_TRUE(W.Cut1->isEnabled());
  // Paste follows the clipboard: only project lines paste onto a line.
  QApplication::clipboard()->clear();
  EXPECT_FALSE(W.Paste1->isEnabled());
  QxClipBoard->PutObject(W.NodeAt(pgProduction, 2), QxClipBoard->TreeFormat);
  EXPECT_TRUE(W.Paste1->isEnabled());
  QApplication::clipboard()->setText("plain");
  EXPECT_FALSE(W.Paste1->isEnabled());
  W.SetActivePage(pgUse);
  View(pgUse).SelectCellById(pgUse, 0, 0);
  EXPECT_TRUE(W.AddSubLCA1->isEnabled());
  W.SetActivePage(pgDisposal);
  View(pgDisposal).SelectCellById(pgDisposal, 1, 1);
  EXPECT_FALSE(W.AddProcess1->isEnabled());
  EXPECT_TRUE(W.Expandwholetree1->isEnabled());
}

TEST_F(MainFormTest, SavedMaximisedStateRestoresToASmallCentredWindow) {
  Store("Windows/MainFormState", 2);
  TMainForm& W = Start();
  EXPECT_TRUE(W.isMaximized());
  const QRect Screen = W.screen()->geometry();
  const QRect Normal = W.normalGeometry();
  // 543 × 324, or as tall as the Life cycle page needs to show its totals.
  const QSize Smallest = QSize(543, 324).expandedTo(W.minimumSize());
  EXPECT_EQ(Normal.size(), Smallest);
  // The window's frame is placed there; its inside lies by the frame's width
  // further in.
  EXPECT_NEAR(Normal.left(), (Screen.width() - Smallest.width()) / 2, 8);
  EXPECT_NEAR(Normal.top(), (Screen.height() - Smallest.height()) / 2, 8);
}

TEST_F(MainFormTest, ClosingWithAnUnsavedNewProjectForgetsIt) {
  TMainForm& W = Start();
  W.Newproject1Click();
  ASSERT_TRUE(W.ProjectOpen());
  EXPECT_EQ(W.windowTitle(), "New project[*]");
  W.SetModified(true);
  Dialogs->Answers.push_back(TMsgResult::No);
  ASSERT_TRUE(Close());
  EXPECT_TRUE(Asked("Data has changed. Save?"));
  EXPECT_EQ(Stored("Project/Open").toString(), "0");
  EXPECT_EQ(Stored("Project/Path").toString(), "");
  Window.reset();
  Dialogs->Messages.clear();
  Start();
  EXPECT_TRUE(Dialogs->Messages.empty()) << "the next start asks nothing";
  EXPECT_FALSE(Window->ProjectOpen());
}

TEST_F(MainFormTest, ClosingWithAnOpenedProjectOffersItAtTheNextStart) {
  TMainForm& W = Start(Kettle);
  ASSERT_TRUE(W.ProjectOpen());
  W.SetModified(false);
  ASSERT_TRUE(Close());
  EXPECT_EQ(Stored("Project/Open").toString(), "1");
  EXPECT_EQ(Stored("Project/Path").toString(), Kettle);
  Window.reset();
  Dialogs->Messages.clear();
  Dialogs->Answers.push_back(TMsgResult::Yes);
  Start();
  ASSERT_FALSE(Dialogs->Messages.empty());
  EXPECT_EQ(Dialogs->Messages.front().Text, "Open last used project kettle.vpj?");
  EXPECT_TRUE(Window->ProjectOpen());
  EXPECT_EQ(Window->windowTitle(), Kettle + "[*]");
}

TEST_F(MainFormTest, CancelInTheSaveQuestionKeepsTheWindowAndTheProject) {
  TMainForm& W = Start(Kettle);
  W.SetModified(true);
  Dialogs->Answers.push_back(TMsgResult::Cancel);
  EXPECT_FALSE(Close());
  EXPECT_TRUE(W.ProjectOpen());
  EXPECT_TRUE(W.Modified());
}

TEST_F(MainFormTest, RefusedStartupNoticeClosesWithoutSavingSettings) {
  Dialogs->OnExec = [](QDialog*) { return int(QDialog::Rejected); };
  Start();
  QApplication::processEvents();
  EXPECT_FALSE(Window->isVisible());
  EXPECT_FALSE(Stored("Windows/MainFormState").isValid());
}

TEST_F(MainFormTest, ProductNameGoesToTheUseRootAndNamesAreLimited) {
  TMainForm& W = Start(Kettle);
  TypeInto(pgProduction, 0, 0, "A kettle with a very long name");
  EXPECT_EQ(Project().ProductNode->Name, "A kettle with a very");
  EXPECT_EQ(Project().UseNode->Name, Project().ProductNode->Name);
  EXPECT_TRUE(W.Modified());
  // The Use root's name is not editable there.
  W.SetActivePage(pgUse);
  View(pgUse).SelectCellById(pgUse, 0, 0);
  QTest::keyClick(&View(pgUse), Qt::Key_F2);
  EXPECT_FALSE(View(pgUse).Editing());
  // Amounts take at most 10 characters.
  const int Row = RowOf(pgProduction, "Housing");
  TypeInto(pgProduction, Row, pcAmount, "123456789012");
  EXPECT_EQ(FvText(Project().ProductNode->ChildAt(0)->Amount), "1234567890");
}

TEST_F(MainFormTest, TypingAnAmountUpdatesTheTotals) {
  TMainForm& W = Start(Kettle);
  W.SetIndicatorBars(false);
  const QString Before = W.NumberField(1)->text();
  const double Total = Project().Root->Result(0);
  const int Row = RowOf(pgProduction, "Housing");
  ASSERT_GE(Row, 0);
  TypeInto(pgProduction, Row, pcAmount, "40");
  EXPECT_FALSE(View(pgProduction).Editing());
  EXPECT_GT(Project().Root->Result(0), Total);
  EXPECT_NE(W.NumberField(1)->text(), Before);
  EXPECT_TRUE(W.Modified());
  EXPECT_TRUE(W.Save1->isEnabled());
}

TEST_F(MainFormTest, HeaderFieldsAreStoredAndTheReportNamesTheLines) {
  TMainForm& W = Start(Kettle);
  W.SetModified(false);
  W.AuthorEdit()->setFocus();
  W.AuthorEdit()->selectAll();
  QTest::keyClicks(W.AuthorEdit(), "Ada");
  EXPECT_TRUE(W.Modified());
  W.NameField()->setFocus();
  EXPECT_EQ(Project().AuthorText(), "Ada") << "leaving the field stores it";
  // Copy on the Life cycle page puts the report on the clipboard, whose tree
  // rows name their lines through the main window.
  QApplication::clipboard()->clear();
  W.Copy1->trigger();
  const QString Report = QApplication::clipboard()->text();
  EXPECT_TRUE(Report.contains("Ada"));
  EXPECT_TRUE(Report.contains("Housing"));
  EXPECT_TRUE(Report.contains("Water filter cartridge"));
}

TEST_F(MainFormTest, ChangingThePageStoresTheOpenEdit) {
  TMainForm& W = Start(Kettle);
  const int Row = RowOf(pgProduction, "Housing");
  W.SetActivePage(pgProduction);
  View(pgProduction).setFocus();
  View(pgProduction).SelectCellById(pgProduction, Row, pcAmount);
  QTest::keyClick(&View(pgProduction), Qt::Key_F2);
  QTest::keyClicks(Editor(pgProduction), "7");
  W.PageControl()->setCurrentIndex(pgLifeCycle);
  EXPECT_FALSE(View(pgProduction).Editing());
  EXPECT_EQ(FvText(W.NodeAt(pgProduction, Row)->Amount), "7");
  EXPECT_TRUE(W.Modified());
}

// In the cells of the window: Escape closes an editor and keeps the value,
// also when the cursor moves on; a character typed on a selected cell opens
// its editor with that character, and Enter stores it.
TEST_F(MainFormTest, EscapeKeepsACellsValueAndTypingOpensTheEditor) {
  TMainForm& W = StartClean(Kettle);
  struct TCase {
    int Page;
    const char* Line;
    int Cell;
    const char* Typed;
    std::function<std::string(const TVantNode&)> Value;
    const char* Stored;
  };
  const TCase Cases[] = {
      {pgProduction, "Glass (average)", pcAmount, "5",
       [](const TVantNode& N) { return N.AmountText(); }, "5"},
      {pgDisposal, "Glass (average)", 3, "40",
       [](const TVantNode& N) { return std::to_string(N.ShareOf(3)); }, "4000"},
      {pgProduction, "Housing", pcItem, "Body", [](const TVantNode& N) { return N.Name; }, "Body"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Typed);
    const int Row = RowOf(C.Page, C.Line);
    ASSERT_GE(Row, 0);
    const TVantNode& Node = *W.NodeAt(C.Page, Row);
    const std::string Old = C.Value(Node);
    const int Steps = W.History().count();
    W.SetActivePage(C.Page);
    QApplication::processEvents();
    TPhaseEditView& V = View(C.Page);
    V.setFocus();
    // Escape after typing into the open editor, then after typing on the
    // cell; the arrow key afterwards stores nothing.
    for (bool Open : {true, false}) {
      V.SelectCellById(C.Page, Row, C.Cell);
      if (Open) {
        QTest::keyClick(&V, Qt::Key_F2);
        ASSERT_TRUE(V.Editing());
        QTest::keyClicks(Editor(C.Page), C.Typed);
      } else {
        QTest::keyClicks(&V, C.Typed, Qt::NoModifier);
        ASSERT_TRUE(V.Editing()) << "typing opened the editor";
      }
      QTest::keyClick(Editor(C.Page), Qt::Key_Escape);
      EXPECT_FALSE(V.Editing());
      QTest::keyClick(&V, Qt::Key_Down);
      EXPECT_EQ(C.Value(Node), Old);
    }
    EXPECT_EQ(W.History().count(), Steps);
    EXPECT_FALSE(W.Modified());

    // The first character opens the editor and replaces the value; the
    // rest follows it there.
    V.SelectCellById(C.Page, Row, C.Cell);
    QTest::keyClick(&V, C.Typed[0]);
    ASSERT_TRUE(V.Editing());
    auto* Line = qobject_cast<QLineEdit*>(Editor(C.Page));
    ASSERT_NE(Line, nullptr);
    EXPECT_EQ(Line->text(), QString(QChar(C.Typed[0])));
    QTest::keyClicks(Line, C.Typed + 1);
    QTest::keyClick(Line, Qt::Key_Return);
    EXPECT_EQ(C.Value(Node), C.Stored);
    EXPECT_EQ(W.History().count(), Steps + 1);
    W.CommitEdit();
    W.SetModified(false);
  }
  // A process's name is chosen in the browser, not typed: a letter there
  // opens nothing.
  const int Glass = RowOf(pgProduction, "Glass (average)");
  W.SetActivePage(pgProduction);
  View(pgProduction).SelectCellById(pgProduction, Glass, pcItem);
  QTest::keyClick(&View(pgProduction), Qt::Key_S);
  EXPECT_FALSE(View(pgProduction).Editing());
  EXPECT_EQ(W.NodeAt(pgProduction, Glass)->Name, "Glass (average)");
}

// A day that does not exist, or one left half typed, is refused with a
// message when the field is left; the field and the project keep the old
// date, and no step is made. A day that exists is taken.
TEST_F(MainFormTest, AnImpossibleDateIsRefusedAndTheOldDateStays) {
  // The field takes the order of the user's short date: day first here.
  struct TResetDates {
    ~TResetDates() { ResetShortDateFormat(); }
  } Reset;
  SetShortDateFormat("dd/mm/yyyy");
  TMainForm& W = StartClean(Kettle);
  const QString Old = W.DateField()->text();
  const double Date = Project().Date;
  struct TCase {
    const char* Keys;
    const char* Quoted;
  };
  for (const TCase& C : {TCase{"31022026", "31/02/2026"}, TCase{"3102", "31/02/"}}) {
    SCOPED_TRACE(C.Keys);
    Dialogs->Messages.clear();
    W.DateField()->setFocus();
    W.DateField()->selectAll();
    QTest::keyClicks(W.DateField(), C.Keys);
    W.NameField()->setFocus();
    ASSERT_EQ(Dialogs->Messages.size(), 1u);
    EXPECT_EQ(
        Dialogs->Messages[0].Text,
        QString("'%1' is not a valid date. The project keeps its date, %2.").arg(C.Quoted, Old));
    EXPECT_EQ(W.DateField()->text(), Old);
    EXPECT_EQ(Project().Date, Date);
    EXPECT_EQ(W.History().count(), 0);
  }
  Dialogs->Messages.clear();
  W.DateField()->setFocus();
  W.DateField()->selectAll();
  QTest::keyClicks(W.DateField(), "28022026");
  W.NameField()->setFocus();
  EXPECT_TRUE(Dialogs->Messages.empty());
  EXPECT_EQ(W.DateField()->text(), "28/02/2026");
  EXPECT_EQ(Project().Date, EncodeDate(2026, 2, 28));
  EXPECT_EQ(W.History().count(), 1);
}

TEST_F(MainFormTest, MaterialsAreMirroredIntoAndOutOfDisposal) {
  TMainForm& W = Start(Kettle);
  TKelOutLine& Production = *W.OutLine(pgProduction);
  const int Housing = RowOf(pgProduction, "Housing");
  auto* Line = new TVantNode(0);
  Line->Kind = nkMaterial;
  Line->Name = "Glass, new";
  int Row = -1;
  ASSERT_TRUE(Production.AddNode(Housing, 2, Line, Row));
  EXPECT_EQ(Line->Parent, Project().ProductNode->ChildAt(0)) << "the model follows the outline";
  const int Mirrored = RowOf(pgDisposal, "Glass, new");
  ASSERT_GE(Mirrored, 0);
  EXPECT_EQ(W.NodeAt(pgDisposal, Mirrored), Line);
  const int DisposalHousing = RowOf(pgDisposal, "Housing");
  EXPECT_EQ(W.OutLine(pgDisposal)->NodeAt(Mirrored)->Parent,
            W.OutLine(pgDisposal)->NodeAt(DisposalHousing));
  const int Count = Project().ProductNode->ChildAt(0)->ChildCount();
  Production.DeleteNode(RowOf(pgProduction, "Glass, new"));
  EXPECT_EQ(RowOf(pgDisposal, "Glass, new"), -1);
  EXPECT_EQ(Project().ProductNode->ChildAt(0)->ChildCount(), Count - 1);
}

TEST_F(MainFormTest, ClearingUnitAndRouteCells) {
  TMainForm& W = Start(Kettle);
  const int Glass = RowOf(pgProduction, "Glass (average)");
  ASSERT_GE(Glass, 0);
  TVantNode* Node = W.NodeAt(pgProduction, Glass);
  ASSERT_EQ(Node->UnitText(), "g");
  W.SetActivePage(pgProduction);
  View(pgProduction).SelectCellById(pgProduction, Glass, pcUnit);
  EXPECT_TRUE(View(pgProduction).ClearCell());
  EXPECT_EQ(Node->UnitText(), "kg");

  // A cleared route is inherited: after the recalculation it shows the
  // parent's share, in grey.
  const int Row = RowOf(pgDisposal, "Glass (average)");
  TVantNode* Line = W.NodeAt(pgDisposal, Row);
  W.SetActivePage(pgDisposal);
  View(pgDisposal).SelectCellById(pgDisposal, Row, 3);
  Line->SetShare(3, 1234);
  EXPECT_TRUE(View(pgDisposal).ClearCell());
  EXPECT_FALSE(Line->IsOwnShare(3));
  EXPECT_EQ(Line->ShareOf(3), Line->Parent->ShareOf(3));
  TDrawStringRec Rec;
  ASSERT_TRUE(View(pgDisposal).DoDrawData(pgDisposal, Row, 3, &Rec));
  // A grey dark enough to read on the light style's white (5.9:1).
  EXPECT_EQ(Rec.Color, RgbColor(102, 102, 102));
}

TEST_F(MainFormTest, BarsAreRedForPositiveAndYellowForNegativeTotals) {
  TMainForm& W = Start(Kettle);
  W.resize(900, 600);
  QApplication::processEvents();
  const double Scale = std::max(std::fabs(Project().PhaseRanges[rgLifeCycle].Min),
                                Project().PhaseRanges[rgLifeCycle].Max);
  ASSERT_LT(Project().ProductNode->Disposal, 0) << "recycling credits make disposal negative";
  TBarField& Disposal = *W.BarField(3);
  EXPECT_EQ(Disposal.BarColor(), QColor(255, 255, 0));
  EXPECT_EQ(W.BarField(0)->BarColor(), QColor(255, 0, 0));
  EXPECT_EQ(Disposal.Length(),
            std::lrint(std::fabs(Project().ProductNode->Disposal) * Disposal.width() / Scale));
  TBarField Positive;
  Positive.resize(Disposal.size());
  Positive.SetBar(-Disposal.Value(), Disposal.Scale());
  EXPECT_EQ(Positive.Length(), Disposal.Length());
}

TEST_F(MainFormTest, AProjectWithoutProcessesDrawsNoBars) {
  TMainForm& W = Start();
  W.Newproject1Click();
  for (int Row = 0; Row < 4; ++Row) EXPECT_EQ(W.BarField(Row)->Length(), 0);
  W.SetIndicatorBars(false);
  for (int Row = 0; Row < 4; ++Row) {
    EXPECT_EQ(W.NumberField(Row)->text(), "0");
    EXPECT_TRUE(W.NumberField(Row)->isVisible());
    EXPECT_FALSE(W.BarField(Row)->isVisible());
  }
}

TEST_F(MainFormTest, SwitchingPointsAndCO2) {
  TMainForm& W = Start();
  W.sbShowPoints->trigger();
  EXPECT_FALSE(W.ShowCO2());
  EXPECT_EQ(W.MethodField()->text(), "ReCiPe");
  W.SetIndicatorBars(false);
  EXPECT_EQ(W.ScoreHeading(), "Score") << "no project open";
  W.OpenProjectFile(Kettle);
  EXPECT_EQ(W.ScoreHeading(), QString::fromStdString(Project().DisplayUnitText()));
  EXPECT_EQ(W.UnitFieldOf(0)->text().contains("Pt"), true);
  W.sbShowCO2->trigger();
  EXPECT_EQ(W.MethodField()->text(), "IPCC AR5 GWP100") << "the method of the kettle's database";
  EXPECT_TRUE(W.UnitFieldOf(0)->text().contains("CO2"));
  W.SetIndicatorBars(true);
  EXPECT_EQ(W.ScoreHeading(), "Score");
  W.SetModified(false);
  ASSERT_TRUE(Close());
  EXPECT_EQ(Stored("Windows/ShowCO2Equivalents").toString(), "1");
  EXPECT_EQ(Stored("Windows/IndicatorBar").toString(), "1");
}

TEST_F(MainFormTest, UnknownDisposalValuesAreMarkedInThreePlaces) {
  TMainForm& W = Start(Kettle);
  ASSERT_TRUE(Project().Root->Status == 1 || Project().Root->Status == 2);
  EXPECT_EQ(W.UnknownField(0)->text(), "#");
  EXPECT_EQ(W.UnknownField(3)->text(), "#");
  EXPECT_EQ(W.UnknownField(1)->text(), "");
  EXPECT_EQ(W.StatusText(), "#: One or more disposal indicator values are unknown.");
  W.SetActivePage(pgProduction);
  EXPECT_EQ(W.StatusText(), "");
  W.SetActivePage(pgDisposal);
  EXPECT_EQ(W.StatusText(), "#: One or more disposal indicator values are unknown.");
  TDrawStringRec Rec;
  ASSERT_TRUE(View(pgDisposal).DoDrawData(pgDisposal, 0, dcMarker, &Rec));
  EXPECT_EQ(Rec.Text, "#");
}

TEST_F(MainFormTest, AMissingLinkIsReportedOnOpenAndNotOnEveryKeystroke) {
  const QString Copy = Dir.path() + "/kettle.vpj";
  ASSERT_TRUE(QFile::copy(Kettle, Copy));
  TMainForm& W = Start(Copy);
  ASSERT_TRUE(W.ProjectOpen());
  const size_t Shown = Dialogs->Messages.size();
  EXPECT_GT(Shown, 0u) << "the missing water filter is reported when the project opens";
  TypeInto(pgProduction, RowOf(pgProduction, "Housing"), pcAmount, "2");
  EXPECT_EQ(Dialogs->Messages.size(), Shown);
  EXPECT_TRUE(W.StatusText().contains("water")) << W.StatusText().toStdString();
}

TEST_F(MainFormTest, FirstStartOpensTheSampleDatabasesAndRemembersThem) {
  TMainForm& W = Start();
  const int Count = W.OpenDatabases().Count();
  ASSERT_GT(Count, 0) << "the bundled databases of the build";
  W.Databases1->trigger();
  ASSERT_FALSE(Dialogs->DialogsRun.empty());
  EXPECT_EQ(Dialogs->DialogsRun.back(), "Databases");
  ASSERT_TRUE(Close());
  EXPECT_EQ(Stored("Database/DatabaseCount").toInt(), Count);
  Window.reset();
  Start();
  EXPECT_EQ(Window->OpenDatabases().Count(), Count);
}

TEST_F(MainFormTest, UpdateProcessesCancelledLeavesTheProject) {
  TMainForm& W = Start(Kettle);
  W.SetModified(false);
  TProject* Before = W.CurrentProject();
  Dialogs->OnExec = [](QDialog* D) {
    return int(D->windowTitle() == "Update processes" ? QDialog::Rejected : QDialog::Accepted);
  };
  W.UpdateProject1->trigger();
  EXPECT_EQ(Dialogs->DialogsRun.back(), "Update processes");
  EXPECT_EQ(W.CurrentProject(), Before);
  EXPECT_FALSE(W.Modified());
}

TEST_F(MainFormTest, TheChartFollowsTheCurrentLineOnlyWhileShown) {
  TMainForm& W = Start(Kettle);
  TGraphForm& Chart = *W.ChartWindow();
  W.SetActivePage(pgProduction);
  const int Row = RowOf(pgProduction, "Housing");
  View(pgProduction).SelectCellById(pgProduction, Row, pcAmount);
  EXPECT_EQ(Chart.ShownNode(), nullptr) << "a hidden chart is handed nothing";
  W.Graph1->trigger();
  ASSERT_TRUE(Chart.isVisible());
  EXPECT_EQ(Chart.ShownNode(), W.NodeAt(pgProduction, Row));
  EXPECT_EQ(Chart.ShownPhase(), phProduction);
  W.SetActivePage(pgLifeCycle);
  EXPECT_EQ(Chart.ShownNode(), Project().Root.get());
  W.SetModified(false);
  ASSERT_TRUE(Close());
  EXPECT_EQ(Stored("Windows/GraphForm").toString(), "1");
  Window.reset();
  Start();
  EXPECT_TRUE(Window->ChartWindow()->isVisible()) << "the chart opens again at the next start";
}

TEST_F(MainFormTest, StylesFallBackToTheDefaultAndAreRemembered) {
  TMainForm& W = Start();
  EXPECT_EQ(W.SkinName(), TMainForm::DefaultStyleName()) << "Office2007 is unknown here";
  W.SelectStyle("Dark");
  EXPECT_EQ(W.SkinName(), "Dark");
  W.SelectStyle("Light");
  ASSERT_TRUE(Close());
  EXPECT_EQ(Stored("Windows/SkinName").toString(), "Light");
}

TEST_F(MainFormTest, F1OpensTheHelpAtTheSectionOfTheActivePage) {
  TMainForm& W = Start();
  QTest::keyClick(&W, Qt::Key_F1);
  ASSERT_NE(THelpWindow::Instance(), nullptr);
  EXPECT_EQ(THelpWindow::Instance()->CurrentAnchor(), "main-window") << "no project open";
  W.OpenProjectFile(Kettle);
  ASSERT_TRUE(W.ProjectOpen());
  const std::pair<int, const char*> Cases[] = {{pgProduction, "production-page"},
                                               {pgUse, "use-page"},
                                               {pgDisposal, "disposal-page"},
                                               {pgLifeCycle, "life-cycle-page"}};
  for (const auto& [Page, Anchor] : Cases) {
    W.SetActivePage(Page);
    QApplication::setActiveWindow(&W);
    QTest::keyClick(&W, Qt::Key_F1);
    ASSERT_NE(THelpWindow::Instance(), nullptr);
    EXPECT_EQ(THelpWindow::Instance()->CurrentAnchor(), Anchor) << Page;
  }
  delete THelpWindow::Instance();
}

TEST_F(MainFormTest, SwitchingTheLanguageRetranslatesTheOpenWindowAndBack) {
  const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};
  TMainForm& W = Start();
  QMenu* File = W.menuBar()->actions().at(0)->menu();
  ASSERT_NE(File, nullptr);
  struct TCase {
    const char* Code;
    const char* File;
    const char* Open;
    const char* Title;
  };
  const TCase Cases[] = {
      {"DE", "&Datei", "Projekt ö&ffnen", "Kein Projekt geöffnet"},
      {"FR", "&Fichier", "&Ouvrir un projet", "Aucun projet ouvert"},
      {"EN", "&File", "&Open Project", "No project open"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Code);
    ASSERT_TRUE(SetLanguage(C.Code, Folders));
    QCoreApplication::processEvents();
    EXPECT_EQ(File->title(), QString::fromUtf8(C.File));
    EXPECT_EQ(W.Open1->text(), QString::fromUtf8(C.Open));
    EXPECT_EQ(W.windowTitle(), QString::fromUtf8(C.Title));
  }
}

TEST_F(MainFormTest, PicturesInEachLanguage) {
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (Folder.isEmpty()) GTEST_SKIP() << "VANTOR_GRAB_DIR not set";
  const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};
  QDir().mkpath(Folder);
  TMainForm& W = Start(Kettle);
  W.resize(800, 595);
  ASSERT_TRUE(W.ProjectOpen());
  for (const char* Code : {"DE", "FR", "EN"}) {
    ASSERT_TRUE(SetLanguage(Code, Folders));
    for (int Page = pgLifeCycle; Page <= pgDisposal; ++Page) {
      W.SetActivePage(Page);
      // The new texts' layout requests are posted while the change is handled.
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      EXPECT_TRUE(W.grab().save(QString("%1/main-%2-%3.png").arg(Folder).arg(Page).arg(Code)));
    }
    W.menuBar()->actions().at(0)->menu()->popup(W.mapToGlobal(QPoint(0, 20)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(W.menuBar()->actions().at(0)->menu()->grab().save(
        QString("%1/filemenu-%2.png").arg(Folder).arg(Code)));
    W.menuBar()->actions().at(0)->menu()->hide();
  }
}

// The results are those of the method the databases were calculated with:
// the field and the chart's footer name it; the fixed names stand only for a
// project without a database.
TEST_F(MainFormTest, TheMethodShownIsThatOfTheProjectsDatabases) {
  TMainForm& W = Start();
  EXPECT_EQ(W.MethodField()->text(), "IPCC 2007, 100 yr");
  W.sbShowPoints->trigger();
  EXPECT_EQ(W.MethodField()->text(), "ReCiPe");
  W.Newproject1Click();
  EXPECT_EQ(W.MethodField()->text(), "ReCiPe") << "a new project uses no database yet";
  W.SetModified(false);
  W.OpenProjectFile(Kettle);
  ASSERT_TRUE(W.ProjectOpen());
  for (QAction* Mode : {W.sbShowPoints, W.sbShowCO2}) {
    Mode->trigger();
    EXPECT_EQ(W.MethodField()->text(), "IPCC AR5 GWP100");
  }
  W.Graph1->trigger();
  EXPECT_NE(W.ChartWindow()->Graph->Chart().FooterText.find("Method: IPCC AR5 GWP100"),
            std::string::npos)
      << W.ChartWindow()->Graph->Chart().FooterText;
  W.ChartWindow()->hide();

  // Update Processes to the same database keeps the method in the field.
  UpdateFromTheSampleDatabase();
  const TProject* Before = W.CurrentProject();
  W.UpdateProject1->trigger();
  ASSERT_NE(W.CurrentProject(), Before);
  EXPECT_EQ(W.MethodField()->text(), "IPCC AR5 GWP100");
  EXPECT_TRUE(Asked("19 lines were updated.")) << Dialogs->Messages.back().Text.toStdString();
}

// The kettle's database has no single scores: in points every figure of
// Production and Use rests on unknown values and is marked, in the totals,
// the phase views and the status strip; the numbers stay 0.
TEST_F(MainFormTest, PointsThatRestOnUnknownValuesAreMarked) {
  TMainForm& W = Start(Kettle);
  W.SetIndicatorBars(false);
  EXPECT_EQ(W.UnknownField(1)->text(), "") << "in CO2 equivalents every value is known";
  W.sbShowPoints->trigger();
  for (int Row = 0; Row < 3; ++Row) EXPECT_EQ(W.UnknownField(Row)->text(), "#") << Row;
  EXPECT_EQ(W.NumberField(1)->text(), "0");
  EXPECT_TRUE(W.StatusText().startsWith(
      "#: One or more production or use indicator values are unknown and count as 0."))
      << W.StatusText().toStdString();
  for (int Page : {pgProduction, pgUse}) {
    W.SetActivePage(Page);
    EXPECT_TRUE(W.StatusText().startsWith("#: One or more production or use")) << Page;
    for (int Row = 0; Row < W.OutLine(Page)->Count(); ++Row) {
      const TVantNode* Node = W.NodeAt(Page, Row);
      if (Node->Kind == nkAdditionalLca) continue;
      TDrawStringRec Rec;
      ASSERT_TRUE(View(Page).DoDrawData(Page, Row, pcScore, &Rec));
      EXPECT_EQ(Rec.Text, "0 #") << Node->Name;
    }
  }
  W.SetActivePage(pgDisposal);
  EXPECT_EQ(W.StatusText(), "#: One or more disposal indicator values are unknown.");
  W.sbShowCO2->trigger();
  EXPECT_EQ(W.UnknownField(1)->text(), "");
  EXPECT_EQ(W.UnknownField(2)->text(), "");
}

// A bar says by its colour only whether a total is a credit: the numbers stay
// beside the bars, and the bars' tool tip says what the colours mean.
TEST_F(MainFormTest, TheTotalsShowTheirNumbersBesideTheBars) {
  TMainForm& W = Start(Kettle);
  W.SetIndicatorBars(true);
  for (int Row = 0; Row < 4; ++Row) {
    EXPECT_TRUE(W.BarField(Row)->isVisible()) << Row;
    EXPECT_TRUE(W.NumberField(Row)->isVisible()) << Row;
    EXPECT_TRUE(W.UnitFieldOf(Row)->isVisible()) << Row;
    EXPECT_FALSE(W.NumberField(Row)->text().isEmpty()) << Row;
    EXPECT_TRUE(W.BarField(Row)->toolTip().contains("yellow bar a credit")) << Row;
    EXPECT_LT(W.NumberField(Row)->geometry().right(), W.BarField(Row)->geometry().left());
  }
  EXPECT_TRUE(W.NumberField(3)->text().startsWith("-")) << "the disposal credit";
}

// The View menu's switch turns the automatic units off and on; the choice
// is kept in the settings.
TEST_F(MainFormTest, AutomaticUnitsCanBeSwitchedOffAndAreKept) {
  // A hundred kettles' use: a life cycle of tons.
  auto Enlarge = [this](TMainForm& W) {
    TVantNode& Line = *Project().UseNode->ChildAt(0);
    Line.Amount = MakeFv(Line.Amount.Value * 100);
    W.RecalculateAndRefresh();
  };
  TMainForm& W = Start(Kettle);
  EXPECT_TRUE(W.AutoScaleUnits1->isChecked());
  QMenu* ViewMenu = nullptr;
  for (QAction* A : W.menuBar()->actions())
    if (A->menu() && A->menu()->actions().contains(W.Showindicatorbars1)) ViewMenu = A->menu();
  ASSERT_NE(ViewMenu, nullptr);
  EXPECT_TRUE(ViewMenu->actions().contains(W.AutoScaleUnits1));
  W.SetIndicatorBars(false);
  Enlarge(W);
  EXPECT_EQ(W.UnitFieldOf(0)->text(), "ton CO2-eq");
  W.AutoScaleUnits1->trigger();
  EXPECT_FALSE(W.AutoScaleUnits());
  EXPECT_EQ(W.UnitFieldOf(0)->text(), "kg CO2-eq");
  EXPECT_EQ(Project().DisplayUnitText(), "kg CO2-eq");
  W.SetModified(false);
  ASSERT_TRUE(Close());
  EXPECT_EQ(Stored("Windows/AutoScaleUnits").toString(), "0");
  TMainForm& Again = Start(Kettle);
  EXPECT_FALSE(Again.AutoScaleUnits1->isChecked());
  Enlarge(Again);
  EXPECT_EQ(Again.UnitFieldOf(0)->text(), "kg CO2-eq");
  Again.AutoScaleUnits1->trigger();
  EXPECT_EQ(Again.UnitFieldOf(0)->text(), "ton CO2-eq");
}

// The project's date is written as every other date of the program: the
// locale's short date with the whole year.
TEST_F(MainFormTest, TheDateFieldShowsTheLocalesShortDate) {
  TMainForm& W = Start(Kettle);
  const QString Text = W.DateField()->text();
  EXPECT_EQ(Text.toStdString(), FormatShortDate(Project().Date));
  EXPECT_TRUE(Text.contains("2025")) << Text.toStdString();
  // A day typed in that form is taken.
  W.DateField()->setText(QString::fromStdString(FormatShortDate(EncodeDate(2026, 12, 13))));
  W.StoreHeaderFields();
  int Y = 0, M = 0, D = 0;
  DecodeDate(Project().Date, Y, M, D);
  EXPECT_EQ(Y * 10000 + M * 100 + D, 20261213);
}

// Pictures of the figures of the kettle, when VANTOR_GRAB_DIR names a
// folder: the totals with bars and numbers, the points of a database without
// single scores, the life cycle's pie with its credit and the View menu.
TEST_F(MainFormTest, PicturesOfTheFigures) {
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (Folder.isEmpty()) GTEST_SKIP() << "VANTOR_GRAB_DIR not set";
  QDir().mkpath(Folder);
  TMainForm& W = Start(Kettle);
  W.resize(800, 595);
  W.SetIndicatorBars(true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(W.grab().save(Folder + "/figures-totals.png"));
  W.sbShowPoints->trigger();
  W.SetActivePage(pgProduction);
  QCoreApplication::processEvents();
  EXPECT_TRUE(W.grab().save(Folder + "/figures-points-bars.png"));
  W.SetIndicatorBars(false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(W.grab().save(Folder + "/figures-points.png"));
  W.SetActivePage(pgLifeCycle);
  QCoreApplication::processEvents();
  EXPECT_TRUE(W.grab().save(Folder + "/figures-points-totals.png"));
  W.sbShowCO2->trigger();
  W.Graph1->trigger();
  W.ChartWindow()->SetChartType(ctPie);
  W.ChartWindow()->resize(600, 420);
  QCoreApplication::processEvents();
  EXPECT_TRUE(W.ChartWindow()->grab().save(Folder + "/figures-pie.png"));
  W.ChartWindow()->hide();
  for (QAction* A : W.menuBar()->actions())
    if (A->menu() && A->menu()->actions().contains(W.AutoScaleUnits1)) {
      A->menu()->popup(W.mapToGlobal(QPoint(60, 20)));
      QCoreApplication::processEvents();
      EXPECT_TRUE(A->menu()->grab().save(Folder + "/figures-viewmenu.png"));
      A->menu()->hide();
    }
}

// The date field shows and reads the day in the order and with the
// separators of the user's short date, the year whole: 01.09.2025 for a
// German user, 09/01/2025 in the C locale.
TEST_F(MainFormTest, TheDateFieldFollowsTheShortDate) {
  struct TResetDates {
    ~TResetDates() { ResetShortDateFormat(); }
  } Reset;
  struct TCase {
    const char* ShortDate;
    QString Shown;
    const char* Digits;  // 2 October 2025 in the field's order
    QString Typed;       // as the field shows it
  };
  const TCase Cases[] = {{"dd.mm.yyyy", "01.09.2025", "02102025", "02.10.2025"},
                         {"m/d/yy", "09/01/2025", "10022025", "10/02/2025"},
                         {"yyyy-mm-dd", "2025-09-01", "20251002", "2025-10-02"}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.ShortDate);
    SetShortDateFormat(C.ShortDate);
    TMainForm& W = StartClean(Kettle);
    EXPECT_EQ(W.DateField()->text(), C.Shown);
    W.DateField()->setFocus();
    W.DateField()->selectAll();
    // The separators are the mask's own: the digits alone give the day.
    QTest::keyClicks(W.DateField(), C.Digits);
    EXPECT_EQ(W.DateField()->text(), C.Typed);
    W.NameField()->setFocus();
    int Year = 0, Month = 0, Day = 0;
    DecodeDate(Project().Date, Year, Month, Day);
    EXPECT_EQ(std::vector<int>({Day, Month, Year}), std::vector<int>({2, 10, 2025}));
    W.SetModified(false);
    Window.reset();
  }
}

}  // namespace
