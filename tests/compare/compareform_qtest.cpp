// SPDX-License-Identifier: GPL-3.0-or-later
// The Compare window over the real main window with the example kettle and
// the kettle with a steel housing: it follows edits, undo and the display
// mode, re-reads a variant file that changed, goes to a line, and its numbers
// are those of vantor-cli compare.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QToolBar>
#include <QTranslator>
#include <QTreeWidget>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../app/mainformfixture.h"
#include "compareform.h"
#include "fileio.h"
#include "kelgraph.h"
#include "language.h"
#include "retranslate.h"

namespace {

const QString SteelKettle = QStringLiteral(VANTOR_BINARY_DIR "/examples/kettle-steel.vpj");

bool SameBits(double A, double B) {
  return std::memcmp(&A, &B, sizeof A) == 0;
}

class CompareWindowTest : public MainFormTest {
 protected:
  // The kettle open in the main window, the Compare window shown with the
  // steel kettle as its variant; the files are copies beside each other.
  TCompareForm& Open() {
    CopyOf(FilterProject, "water-filter.vpj");
    KettleFile = CopyOf(Kettle, "kettle.vpj");
    SteelFile = CopyOf(SteelKettle, "kettle-steel.vpj");
    ::ShowCO2 = true;
    StartClean(KettleFile);
    Window->Action("Compare1")->trigger();
    TCompareForm& Form = *Window->CompareWindow();
    EXPECT_TRUE(Form.isVisible());
    EXPECT_TRUE(Form.AddVariantFile(SteelFile));
    return Form;
  }

  static double LifeCycleDifference(const TCompareForm& Form) {
    return Form.Comparison(0)->Difference.LifeCycle;
  }

  QString KettleFile, SteelFile;
};

TEST_F(CompareWindowTest, ShowsTheVariantAndWhatDiffersAsTheCommandLineDoes) {
  TCompareForm& Form = Open();
  // Results in the base unit: the open project itself is compared, no copy.
  ASSERT_EQ(Window->CurrentProject()->ScaleFactor, 1.0);
  ASSERT_EQ(Form.VariantCount(), 1);
  EXPECT_EQ(Form.Table->columnCount(), 2);
  const TVariantComparison& R = *Form.Comparison(0);
  EXPECT_TRUE(R.SameMethod);
  EXPECT_EQ(Form.Differs->topLevelItemCount(), static_cast<int>(R.Changes.size()));
  EXPECT_TRUE(R.Interacting);
  EXPECT_FALSE(Form.Note->text().isEmpty());
  // The baseline's total, with its unknown marker, and the variant's with
  // the difference below it.
  EXPECT_EQ(Form.Table->item(3, 0)->text(), QStringLiteral("166 #"));
  EXPECT_TRUE(Form.Table->item(3, 1)->text().contains(
      QString::fromStdString("\n+" + LocalNumber("0.54") + " (+" + LocalNumber("0.32") + " %)")))
      << Form.Table->item(3, 1)->text().toStdString();

  QProcess Cli;
  Cli.start(QStringLiteral(VANTOR_CLI), {"compare", KettleFile, SteelFile, "--json"});
  ASSERT_TRUE(Cli.waitForFinished(60000));
  ASSERT_EQ(Cli.exitCode(), 0) << Cli.readAllStandardError().toStdString();
  const auto Json = nlohmann::json::parse(Cli.readAllStandardOutput().toStdString());
  const auto& Steel = Json["variants"][1];
  for (const auto& [Key, Value] :
       {std::pair{"production", R.Totals.Production}, std::pair{"use", R.Totals.Use},
        std::pair{"disposal", R.Totals.Disposal}, std::pair{"life_cycle", R.Totals.LifeCycle}})
    EXPECT_TRUE(SameBits(Steel["totals"][Key].get<double>(), Value)) << Key;
  EXPECT_TRUE(SameBits(Steel["difference"]["life_cycle"].get<double>(), R.Difference.LifeCycle));
  ASSERT_EQ(Steel["differences"].size(), R.Changes.size());
  for (size_t I = 0; I < R.Changes.size(); ++I) {
    EXPECT_EQ(Steel["differences"][I]["change"], ChangeKindName(R.Changes[I].Kind));
    EXPECT_TRUE(SameBits(Steel["differences"][I]["effect"].get<double>(), R.Changes[I].Effect));
  }
}

TEST_F(CompareWindowTest, FollowsEditsUndoAndTheDisplayMode) {
  TCompareForm& Form = Open();
  const double Before = LifeCycleDifference(Form);
  const int Row = RowOf(pgProduction, "PP (incl. forming)");
  ASSERT_GE(Row, 0);
  // The housing's polypropylene in the kettle: 0.42 kg -> 0.65 kg, as in the
  // steel kettle; the amount no longer differs.
  ASSERT_NO_FATAL_FAILURE(TypeInto(pgProduction, Row, pcAmount, LocalNumber("0.65").c_str()));
  EXPECT_NE(LifeCycleDifference(Form), Before);
  for (const TLineChange& Change : Form.Comparison(0)->Changes)
    EXPECT_FALSE(Change.Kind == TChangeKind::Amount && Change.Path.back() == "PP (incl. forming)");
  Window->Action("Undo1")->trigger();
  EXPECT_TRUE(SameBits(LifeCycleDifference(Form), Before));

  Window->Action("sbShowPoints")->trigger();
  EXPECT_EQ(Form.UnitLabel->text(), QStringLiteral("Results in mPt"));
  Window->Action("sbShowCO2")->trigger();
  EXPECT_EQ(Form.UnitLabel->text(), QStringLiteral("Results in kg CO2-eq"));
  EXPECT_TRUE(SameBits(LifeCycleDifference(Form), Before));
}

TEST_F(CompareWindowTest, AChosenLineIsShownInTheMainWindow) {
  TCompareForm& Form = Open();
  ASSERT_GT(Form.Differs->topLevelItemCount(), 0);
  const TLineChange& Change = Form.Comparison(0)->Changes[0];
  emit Form.Differs->itemActivated(Form.Differs->topLevelItem(0), 0);
  EXPECT_EQ(Window->ActivePhase(), pgProduction);
  ASSERT_NE(Window->CurrentNode(), nullptr);
  EXPECT_EQ(Window->CurrentNode()->Name, Change.Path.back());
}

TEST_F(CompareWindowTest, VariantFilesThatCannotBeUsedAreRefusedAndChangedOnesReadAgain) {
  TCompareForm& Form = Open();
  Dialogs->Messages.clear();
  EXPECT_FALSE(Form.AddVariantFile(Dir.path() + "/missing.vpj"));
  ASSERT_EQ(Dialogs->Messages.size(), 1u);
  EXPECT_EQ(Dialogs->Messages[0].Text, "Cannot find project file " + Dir.path() + "/missing.vpj.");
  EXPECT_EQ(Form.VariantCount(), 1);

  // The steel kettle saved again with the kettle's contents: nothing differs.
  QFile::remove(SteelFile);
  ASSERT_TRUE(QFile::copy(KettleFile, SteelFile));
  Form.BaselineChanged();
  EXPECT_TRUE(Form.Comparison(0)->Changes.empty());
  EXPECT_EQ(LifeCycleDifference(Form), 0);

  // Damaged while open: the message names it, the variant read before stays.
  std::ofstream(SteelFile.toStdString(), std::ios::trunc) << "VPJ";
  Dialogs->Messages.clear();
  Form.BaselineChanged();
  ASSERT_EQ(Dialogs->Messages.size(), 1u);
  EXPECT_TRUE(Dialogs->Messages[0].Text.contains(SteelFile))
      << Dialogs->Messages[0].Text.toStdString();
  EXPECT_EQ(Form.VariantCount(), 1);
  Form.BaselineChanged();
  EXPECT_EQ(Dialogs->Messages.size(), 1u) << "told once per change of the file";

  Form.AddCurrentState();
  EXPECT_EQ(Form.VariantCount(), 2);
  EXPECT_TRUE(Form.Comparison(1)->Changes.empty());
  Form.RemoveVariant(0);
  EXPECT_EQ(Form.VariantCount(), 1);

  if (const char* Pictures = std::getenv("VANTOR_GRAB_DIR")) {
    Form.RemoveVariant(0);
    QFile::remove(SteelFile);
    ASSERT_TRUE(QFile::copy(SteelKettle, SteelFile));
    ASSERT_TRUE(Form.AddVariantFile(SteelFile));
    Form.Table->setCurrentCell(3, 1);
    Form.grab().save(QString::fromUtf8(Pictures) + "/compare.png");
  }
}

// The chart: a stacked bar of the phases for the baseline and each variant,
// the disposal credit below the axis; saved as PNG or SVG, a failed save
// named in a message.
TEST_F(CompareWindowTest, ChartsThePhasesOfEachVariantAndSavesThePicture) {
  TCompareForm& Form = Open();
  const TGraphChart& Chart = Form.Chart->Chart();
  ASSERT_EQ(Chart.SeriesCount(), 3);
  ASSERT_EQ(Chart.ItemCount(), 2);
  EXPECT_TRUE(Chart.Stacked);
  EXPECT_EQ(Chart.Series(0).Name, "Production");
  EXPECT_EQ(Chart.Series(2).Name, "Disposal");
  EXPECT_EQ(Chart.AxisUnitText, "kg CO2-eq");
  const TVariantComparison& R = *Form.Comparison(0);
  const TPhaseTotals Base = {R.Totals.Production - R.Difference.Production,
                             R.Totals.Use - R.Difference.Use,
                             R.Totals.Disposal - R.Difference.Disposal, 0};
  const TPhaseTotals* Bars[] = {&Base, &R.Totals};
  for (int I = 0; I < 2; ++I) {
    const double Parts[] = {Bars[I]->Production, Bars[I]->Use, Bars[I]->Disposal};
    for (int Phase = 0; Phase < 3; ++Phase)
      EXPECT_NEAR(Chart.Value(Phase, I).Value, Parts[Phase], 1e-9) << I << " " << Phase;
  }
  QCoreApplication::processEvents();
  ASSERT_TRUE(Chart.LaidOut());
  // The kettle's disposal is a credit: it hangs below the zero line; the
  // use stands on the production.
  for (int I = 0; I < 2; ++I) {
    ASSERT_LT(Chart.Value(2, I).Value, 0);
    EXPECT_EQ(Chart.Value(2, I).Rect.Top, Chart.ZeroY()) << I;
    EXPECT_GE(Chart.Value(2, I).Rect.Bottom, Chart.ZeroY()) << I;
    EXPECT_EQ(Chart.Value(0, I).Rect.Bottom, Chart.ZeroY()) << I;
    EXPECT_EQ(Chart.Value(1, I).Rect.Bottom, Chart.Value(0, I).Rect.Top) << I;
  }
  EXPECT_EQ(Chart.ItemAt({(Chart.Value(1, 1).Rect.Left + Chart.Value(1, 1).Rect.Right) / 2,
                          (Chart.Value(1, 1).Rect.Top + Chart.Value(1, 1).Rect.Bottom) / 2}),
            1);

  // Removing the variant leaves the baseline's bar.
  Form.AddCurrentState();
  EXPECT_EQ(Chart.ItemCount(), 3);
  Form.RemoveVariant(1);
  EXPECT_EQ(Chart.ItemCount(), 2);

  struct TSaveCase {
    QString Name;
    QByteArray Start;
  };
  for (const TSaveCase& C : {TSaveCase{"chart.png", "\x89PNG"}, TSaveCase{"chart.svg", "<?xml"}}) {
    Dialogs->Files.push_back(Dir.path() + "/" + C.Name);
    EXPECT_TRUE(Form.SaveChart()) << C.Name.toStdString();
    QFile Saved(Dir.path() + "/" + C.Name);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly)) << C.Name.toStdString();
    EXPECT_TRUE(Saved.readAll().startsWith(C.Start)) << C.Name.toStdString();
  }
  EXPECT_TRUE(QDir(Dir.path()).entryList({"*.tmp*"}, QDir::Files).isEmpty());
  Dialogs->Messages.clear();
  const QString Unwritable = Dir.path() + "/missing-folder/chart.png";
  Dialogs->Files.push_back(Unwritable);
  EXPECT_FALSE(Form.SaveChart());
  ASSERT_EQ(Dialogs->Messages.size(), 1u);
  EXPECT_TRUE(Dialogs->Messages[0].Text.contains(Unwritable))
      << Dialogs->Messages[0].Text.toStdString();
  EXPECT_FALSE(QFile::exists(Unwritable));
  // Cancelled: nothing is written, nothing said.
  EXPECT_FALSE(Form.SaveChart());
  EXPECT_EQ(Dialogs->Messages.size(), 1u);

  if (const char* Pictures = std::getenv("VANTOR_GRAB_DIR")) {
    Form.resize(1100, 640);
    Form.Table->setCurrentCell(3, 1);
    QCoreApplication::processEvents();
    Form.grab().save(QString::fromUtf8(Pictures) + "/compare-chart.png");
  }
}

// The window keeps nothing that points into the open project: closed while
// the window is hidden, the lines compared last are still listed without
// touching it, and the window shown again compares anew.
TEST_F(CompareWindowTest, KeepsNothingOfTheOpenProjectBetweenComparisons) {
  TCompareForm& Form = Open();
  ASSERT_FALSE(Form.Comparison(0)->Changes.empty());
  for (const TLineChange& Change : Form.Comparison(0)->Changes) EXPECT_EQ(Change.BaseLine, nullptr);
  Form.hide();
  Window->CloseProject1Click();
  Form.ShowVariant(0);
  EXPECT_GT(Form.Differs->topLevelItemCount(), 0);
  Form.show();
  EXPECT_EQ(Form.Comparison(0), nullptr);
  EXPECT_EQ(Form.Differs->topLevelItemCount(), 0);
  EXPECT_EQ(Form.Chart->Chart().ItemCount(), 0);
}

// The current state saved as a project file: written whole or not at all,
// refused where its linked life cycle would not be found from the new
// folder; saved, the variant follows its file.
TEST_F(CompareWindowTest, TheCurrentStateIsSavedAsAProjectFile) {
  TCompareForm& Form = Open();
  Form.AddCurrentState();
  ASSERT_EQ(Form.VariantCount(), 2);
  Form.Table->setCurrentCell(0, 1);
  EXPECT_FALSE(Form.SaveVariantAction->isEnabled()) << "a variant read from a file";
  EXPECT_FALSE(Form.SaveVariant(0));
  EXPECT_TRUE(Dialogs->FileDialogs.empty() || !Dialogs->FileDialogs.back().Save);
  Form.Table->setCurrentCell(0, 2);
  EXPECT_TRUE(Form.SaveVariantAction->isEnabled());

  // The kettle links the water filter beside it: from another folder the
  // link would find nothing.
  ASSERT_TRUE(QDir(Dir.path()).mkdir("elsewhere"));
  const QString Elsewhere = Dir.path() + "/elsewhere/state.vpj";
  Dialogs->Messages.clear();
  Dialogs->Files.push_back(Elsewhere);
  EXPECT_FALSE(Form.SaveVariant(1));
  ASSERT_EQ(Dialogs->Messages.size(), 1u);
  EXPECT_TRUE(Dialogs->Messages[0].Text.startsWith(Elsewhere + " was not saved"))
      << Dialogs->Messages[0].Text.toStdString();
  EXPECT_FALSE(QFile::exists(Elsewhere));

  // A failing write leaves no file and says why.
  const QString Beside = Dir.path() + "/state.vpj";
  Dialogs->Messages.clear();
  Dialogs->Files.push_back(Beside);
  SetFileFault({TFileFault::Write, ENOSPC, 100});
  EXPECT_FALSE(Form.SaveVariant(1));
  SetFileFault({});
  ASSERT_EQ(Dialogs->Messages.size(), 1u);
  EXPECT_TRUE(Dialogs->Messages[0].Text.contains(Beside))
      << Dialogs->Messages[0].Text.toStdString();
  EXPECT_FALSE(QFile::exists(Beside));
  EXPECT_TRUE(QDir(Dir.path()).entryList({"state.vpj*"}, QDir::Files).isEmpty());

  Dialogs->Files.push_back(Beside);
  ASSERT_TRUE(Form.SaveVariant(1));
  EXPECT_EQ(Dialogs->FileDialogs.back().Folder, Dir.path());
  EXPECT_FALSE(Form.SaveVariantAction->isEnabled()) << "now a variant read from its file";
  EXPECT_TRUE(Form.Table->horizontalHeaderItem(2)->text().endsWith("\nstate.vpj"));
  // The file reads as a project that equals the open one, its links found.
  std::string Problem;
  std::unique_ptr<TProject> Saved = ReadVariantFile(Beside.toStdString(), Problem);
  ASSERT_TRUE(Saved) << Problem;
  Form.BaselineChanged();
  EXPECT_TRUE(Form.Comparison(1)->Changes.empty());
  EXPECT_EQ(Form.Comparison(1)->Difference.LifeCycle, 0);
}

// Every fixed text has its German and French translation, and the texts set
// while comparing follow a change of language at once.
TEST_F(CompareWindowTest, SpeaksGermanAndFrench) {
  RegisterProgramWindows();
  TCompareForm& Form = Open();
  const QString Folder = QStringLiteral(VANTOR_BINARY_DIR "/translations");
  for (const char* Code : {"de", "fr"}) {
    QTranslator Translator;
    ASSERT_TRUE(Translator.load(QString("vantor_%1.qm").arg(Code), Folder));
    for (const auto& [Context, Text] : WindowTexts(&Form, "TCompareForm"))
      EXPECT_FALSE(Translator.translate(Context.toUtf8(), Text.toUtf8()).isEmpty())
          << Code << ": \"" << Text.toStdString() << "\"";
  }
  ASSERT_TRUE(SetLanguage("DE", {Folder}));
  QCoreApplication::processEvents();
  EXPECT_EQ(Form.windowTitle(), QStringLiteral("Vergleichen"));
  EXPECT_EQ(Form.Table->verticalHeaderItem(0)->text(), QStringLiteral("Herstellung"));
  EXPECT_EQ(Form.UnitLabel->text(), QStringLiteral("Ergebnisse in kg CO2-eq"));
  EXPECT_EQ(Form.Differs->headerItem()->text(2), QStringLiteral("Wirkung"));
  if (const char* Pictures = std::getenv("VANTOR_GRAB_DIR")) {
    // The tool bar lays its buttons out again for the longer words.
    QTest::qWait(50);
    Form.grab().save(QString::fromUtf8(Pictures) + "/compare-de.png");
  }
  ASSERT_TRUE(SetLanguage(BaseLanguage, {Folder}));
  QCoreApplication::processEvents();
  EXPECT_EQ(Form.Table->verticalHeaderItem(0)->text(), QStringLiteral("Production"));
}

}  // namespace

// The tool bar shows every button at the window's first size in each
// language, none hidden behind the tool bar's extension menu, and the phases
// have the names of the main window's pages.
TEST_F(CompareWindowTest, TheToolBarShowsEveryButtonAndThePhasesTheirNamesInEveryLanguage) {
  RegisterProgramWindows();
  TCompareForm& Form = Open();
  const QString Folder = QStringLiteral(VANTOR_BINARY_DIR "/translations");
  const auto* Tools = Form.findChild<QToolBar*>();
  ASSERT_TRUE(Tools);
  for (const char* Code : {"DE", "FR", "EN"}) {
    SCOPED_TRACE(Code);
    ASSERT_TRUE(SetLanguage(Code, {Folder}));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QTest::qWait(20);
    for (QAction* Action : Tools->actions()) {
      if (Action->isSeparator()) continue;
      const QWidget* Button = Tools->widgetForAction(Action);
      ASSERT_TRUE(Button) << Action->objectName().toStdString();
      EXPECT_TRUE(Button->isVisible()) << Action->text().toStdString();
      EXPECT_FALSE(Action->toolTip().isEmpty()) << Action->text().toStdString();
    }
    for (int Phase = 0; Phase < 3; ++Phase)
      EXPECT_EQ(Form.Table->verticalHeaderItem(Phase)->text(),
                Window->PageControl()->tabText(pgProduction + Phase).remove(QLatin1Char('&')));
  }
  ASSERT_TRUE(SetLanguage(BaseLanguage, {Folder}));
}
