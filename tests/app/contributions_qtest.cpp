// SPDX-License-Identifier: GPL-3.0-or-later
// The Contributions window over the main window: it follows the open
// project through edits, undo, display modes and closing, and a double
// click shows the line in the main window.
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "contributionsform.h"
#include "evsetup.h"
#include "kelgraph.h"
#include "language.h"
#include "mainformfixture.h"

namespace {

const std::string Electricity = "Electricity, UK grid mix, delivered (2025 factors)";

class ContributionsWindowTest : public MainFormTest {
 protected:
  void TearDown() override {
    SetLanguage(BaseLanguage, {QStringLiteral(VANTOR_BINARY_DIR "/translations")});
    MainFormTest::TearDown();
  }
  TContributionsForm& Open(TMainForm& W) {
    W.Action("Contributions1")->trigger();
    TContributionsForm& Form = *W.ContributionsWindow();
    EXPECT_TRUE(Form.isVisible());
    QCoreApplication::processEvents();
    return Form;
  }
  static std::string FirstName(const TContributionsForm& Form) {
    const TContributionList& List = Form.List();
    return List.Items.empty() ? std::string() : ContributionName(List, List.Items[0]);
  }
  // Pictures for a person to look at, when asked for.
  static void Picture(QWidget& Widget, const char* Name) {
    const QByteArray Folder = qgetenv("VANTOR_GRAB_DIR");
    if (Folder.isEmpty()) return;
    EXPECT_TRUE(Widget.grab().save(QString::fromUtf8(Folder) + "/" + Name + ".png"));
  }
};

}  // namespace

TEST_F(ContributionsWindowTest, FollowsEditsUndoAndDisplayMode) {
  TMainForm& W = StartClean(CopyOf(Kettle, "kettle.vpj"));
  TContributionsForm& Form = Open(W);
  EXPECT_EQ(FirstName(Form), Electricity);
  EXPECT_EQ(Form.List().Items[0].Phase, phUse);
  QTreeWidgetItem* First = Form.Ranked->topLevelItem(0);
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(First->text(1).toStdString(), "Boiling one litre / " + Electricity);
  EXPECT_EQ(First->text(2), "Use");
  // The first ten and the rest.
  EXPECT_EQ(Form.Ranked->topLevelItemCount(), 11);
  Picture(Form, "contributions");

  // Less electricity per boil: the filter leads.
  const int Row = RowOf(pgUse, Electricity);
  ASSERT_GE(Row, 0);
  TypeInto(pgUse, Row, pcAmount, LocalNumber("0.001").c_str());
  EXPECT_EQ(FirstName(Form), "Water filter cartridge");
  W.Action("Undo1")->trigger();
  EXPECT_EQ(FirstName(Form), Electricity);
  W.Action("Redo1")->trigger();
  EXPECT_EQ(FirstName(Form), "Water filter cartridge");
  W.Action("Undo1")->trigger();

  EXPECT_EQ(Form.List().Unit, "kg CO2-eq");
  W.Action("sbShowPoints")->trigger();
  EXPECT_EQ(Form.List().Unit, Project().DisplayUnitText());
  EXPECT_NE(Form.List().Unit, "kg CO2-eq");
  W.Action("sbShowCO2")->trigger();
  EXPECT_EQ(Form.List().Unit, "kg CO2-eq");

  W.CloseProject1Click();
  EXPECT_TRUE(Form.List().Items.empty());
  EXPECT_EQ(Form.Ranked->topLevelItemCount(), 0);
  EXPECT_EQ(Form.EndOfLife->topLevelItemCount(), 0);
}

// Grouping and N are chosen in the window; the rest opens to its rows.
TEST_F(ContributionsWindowTest, GroupingTopNAndTheRest) {
  TMainForm& W = StartClean(CopyOf(Kettle, "kettle.vpj"));
  TContributionsForm& Form = Open(W);
  struct TCase {
    TContributionGrouping By;
    const char* First;
    size_t Items;
  };
  const TCase Cases[] = {{TContributionGrouping::Process, Electricity.c_str(), 14},
                         {TContributionGrouping::Part, "Boiling one litre", 14},
                         {TContributionGrouping::Phase, "Use", 3},
                         {TContributionGrouping::Line, Electricity.c_str(), 32}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(GroupingName(Case.By));
    Form.SetGrouping(Case.By);
    EXPECT_EQ(Form.List().By, Case.By);
    EXPECT_EQ(FirstName(Form), Case.First);
    EXPECT_EQ(Form.List().Items.size(), Case.Items);
  }
  Form.SetTopCount(3);
  ASSERT_EQ(Form.Ranked->topLevelItemCount(), 4);
  // The chart shows the first N as horizontal bars, and copies them as a
  // bitmap and a vector picture.
  const TGraphChart& Bars = Form.Chart->Chart();
  EXPECT_EQ(Bars.ChartType, ctHorizontalBar);
  ASSERT_EQ(Bars.ItemCount(), 3);
  EXPECT_EQ(Bars.Value(0, 0).Value, Form.List().Items[0].Impact);
  EXPECT_EQ(Bars.Item(0).Name, "Boiling one litre / " + Electricity);
  QApplication::clipboard()->clear();
  Form.CopyButton->click();
  const QMimeData* Copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(Copied, nullptr);
  EXPECT_TRUE(Copied->hasFormat("image/png"));
  EXPECT_TRUE(Copied->hasFormat("image/svg+xml"));
  QTreeWidgetItem* Rest = Form.Ranked->topLevelItem(3);
  EXPECT_EQ(Rest->text(1), "Rest: 29 more");
  EXPECT_EQ(Rest->childCount(), 0);
  Rest->setExpanded(true);
  ASSERT_EQ(Rest->childCount(), 29);
  EXPECT_EQ(Rest->child(0)->text(0), "4");
  Form.Tabs->setCurrentIndex(1);
  EXPECT_EQ(Form.EndOfLife->topLevelItemCount(), 12);
  EXPECT_EQ(Form.EndOfLife->topLevelItem(0)->text(0), "Housing / PP (incl. forming)");
  EXPECT_EQ(Form.EndOfLife->topLevelItem(0)->text(7), "Recycling");
  EXPECT_EQ(Form.EndOfLife->topLevelItem(0)->text(8), "Incineration");
  Picture(Form, "contributions-end-of-life");
}

// The window opens with the grouping and the number of rows chosen last
// time; a stored value it cannot use gives the default.
TEST_F(ContributionsWindowTest, RemembersTheGroupingAndTheNumberOfRows) {
  struct TCase {
    const char* Grouping;  // as stored; null for none
    const char* Top;
    TContributionGrouping By;
    int N;
  };
  const TCase Cases[] = {{nullptr, nullptr, TContributionGrouping::Line, 10},
                         {"2", "25", TContributionGrouping::Part, 25},
                         {"3", "1", TContributionGrouping::Phase, 1},
                         {"1", "1000", TContributionGrouping::Process, 1000},
                         {"4", "0", TContributionGrouping::Line, 10},
                         {"-1", "1001", TContributionGrouping::Line, 10},
                         {"Part", "ten", TContributionGrouping::Line, 10},
                         {"", "", TContributionGrouping::Line, 10}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Grouping ? Case.Grouping : "none") + " " +
                 (Case.Top ? Case.Top : "none"));
    {
      const auto Store = OpenSettings();
      Store->remove(QStringLiteral("Contributions"));
      if (Case.Grouping) Store->setValue("Contributions/Grouping", Case.Grouping);
      if (Case.Top) Store->setValue("Contributions/Top", Case.Top);
    }
    TContributionsForm Form;
    EXPECT_EQ(Form.Grouping(), Case.By);
    EXPECT_EQ(Form.TopCount(), Case.N);
  }
  // A choice is kept at once, for the next window and the next run.
  {
    TContributionsForm Form;
    Form.SetGrouping(TContributionGrouping::Process);
    Form.SetTopCount(7);
  }
  TContributionsForm Next;
  EXPECT_EQ(Next.Grouping(), TContributionGrouping::Process);
  EXPECT_EQ(Next.TopCount(), 7);
  Next.SetGrouping(TContributionGrouping::Part);
  Next.SetTopCount(4);

  // The program's own window, made with the main window before the settings
  // start up, opens as chosen.
  TMainForm& W = StartClean(CopyOf(Kettle, "kettle.vpj"));
  TContributionsForm& Form = Open(W);
  EXPECT_EQ(Form.Grouping(), TContributionGrouping::Part);
  EXPECT_EQ(Form.TopCount(), 4);
  EXPECT_EQ(Form.Ranked->topLevelItemCount(), 5) << "four and the rest";
}

// A double click shows the line in the main window: its page, its parents
// open, its row current; a disposal row goes to the Disposal page.
TEST_F(ContributionsWindowTest, DoubleClickGoesToTheLine) {
  TMainForm& W = StartClean(CopyOf(Kettle, "kettle.vpj"));
  TContributionsForm& Form = Open(W);
  W.SetActivePage(pgLifeCycle);
  QTreeWidgetItem* First = Form.Ranked->topLevelItem(0);
  const QRect Rect = Form.Ranked->visualItemRect(First);
  QTest::mouseClick(Form.Ranked->viewport(), Qt::LeftButton, {}, Rect.center());
  QTest::mouseDClick(Form.Ranked->viewport(), Qt::LeftButton, {}, Rect.center());
  EXPECT_EQ(W.ActivePhase(), pgUse);
  ASSERT_NE(W.CurrentNode(), nullptr);
  EXPECT_EQ(W.CurrentNode(), Form.List().Items[0].Line);
  EXPECT_EQ(W.CurrentNode()->Name, Electricity);

  Form.Tabs->setCurrentIndex(1);
  Form.ActivateItem(Form.EndOfLife->topLevelItem(0));
  EXPECT_EQ(W.ActivePhase(), pgDisposal);
  EXPECT_EQ(View(pgDisposal).CurrentId(), pgDisposal);
  EXPECT_EQ(W.NodeAt(pgDisposal, View(pgDisposal).CurrentCluster()), Form.Range().Lines[0].Line);
}

// The window speaks the language in use and changes with it, figures and
// names of lines included.
TEST_F(ContributionsWindowTest, FollowsTheLanguage) {
  const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};
  TMainForm& W = StartClean(CopyOf(Kettle, "kettle.vpj"));
  TContributionsForm& Form = Open(W);
  struct TCase {
    const char* Code;
    const char* Title;
    const char* Rank;
    const char* Use;
    const char* EndOfLife;
    const char* Best;
  };
  const TCase Cases[] = {{"DE", "Beiträge", "Rang", "Nutzung", "Lebensende", "Beste"},
                         {"FR", "Contributions", "Rang", "Utilisation", "Fin de vie", "Meilleure"},
                         {"EN", "Contributions", "Rank", "Use", "End of life", "Best"}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Code);
    ASSERT_TRUE(SetLanguage(Case.Code, Folders));
    // The new texts' layout requests are posted while the change is handled.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Form.windowTitle(), QString::fromUtf8(Case.Title));
    EXPECT_EQ(Form.Ranked->headerItem()->text(0), QString::fromUtf8(Case.Rank));
    EXPECT_EQ(Form.Ranked->topLevelItem(0)->text(2), QString::fromUtf8(Case.Use));
    EXPECT_EQ(Form.Tabs->tabText(1), QString::fromUtf8(Case.EndOfLife));
    EXPECT_EQ(Form.EndOfLife->headerItem()->text(7), QString::fromUtf8(Case.Best));
    if (std::string(Case.Code) == "DE") Picture(Form, "contributions-de");
  }
}
