// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window handed the lines of the example kettle as the main window
// hands them: which node is charted, its items, unit and scale, locking,
// automatic scaling, pictures and paper.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chartfixture.h"
#include "cli/clifixture.h"
#include "dialogservice.h"
#include "evsetup.h"
#include "graphform.h"
#include "outputmm.h"
#include "printmm.h"
#include "textutil.h"
#include "unitmm.h"

namespace {

namespace fs = std::filesystem;

using TItems = std::vector<std::pair<std::string, double>>;

class ChartWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The captions below are spelt with a point, whatever the tests' locale.
    SetDecimalSeparator('.');
    Project = LoadKettle();
    ASSERT_NE(Project, nullptr);
    Product = Project->ProductNode;
    Use = Project->UseNode;
    Housing = ChildNamed(*Product, "Housing");
    Lid = ChildNamed(*Product, "Lid");
    ASSERT_NE(Housing, nullptr);
    ASSERT_NE(Lid, nullptr);
    Form.OnRefreshChart = [this] { ++RefreshRequests; };
  }
  void TearDown() override { ResetDecimalSeparator(); }

  void Show(TVantNode* Node, int Phase) {
    Form.ShowNode(Node, Phase, "IPCC AR5 GWP100", Project->PhaseRanges[rgLifeCycle]);
  }

  void Recalculate() { CalculateKettle(*Project); }

  TItems Items() const {
    TItems Result;
    const TGraphChart& Chart = Form.Graph->Chart();
    for (int I = 0; I < Chart.ItemCount(); ++I)
      Result.emplace_back(Chart.Item(I).Name, Chart.Value(0, I).Value);
    return Result;
  }

  static TItems Lines(const TVantNode& Node, int Which, double Factor = 1) {
    TItems Result;
    for (int I = 0; I < Node.ChildCount(); ++I)
      Result.emplace_back(Node.ChildAt(I)->Name, Node.ChildAt(I)->Result(Which) * Factor);
    return Result;
  }

  std::string Footer() const { return Form.Graph->Chart().FooterText; }
  std::string Unit() const { return Form.Graph->Chart().AxisUnitText; }

  TShowCO2Scope Co2{true};
  std::unique_ptr<TProject> Project;
  TVantNode* Product = nullptr;
  TVantNode* Use = nullptr;
  TVantNode* Housing = nullptr;
  TVantNode* Lid = nullptr;
  TGraphForm Form;
  int RefreshRequests = 0;
};

TEST_F(ChartWindow, AProcessLineChartsItsPartAndAPartItsOwnLines) {
  Show(Housing->ChildAt(0), phProduction);
  EXPECT_EQ(Form.ShownNode(), Housing);
  EXPECT_EQ(Items(), Lines(*Housing, 0));
  EXPECT_EQ(Unit(), "kg CO2-eq");
  EXPECT_EQ(Footer(), "Production:  Housing  2.1 kg CO2-eq,  Method: IPCC AR5 GWP100");
  EXPECT_EQ(Form.Graph->PrintTitle, "Vantor 1.4");
  EXPECT_EQ(Form.Graph->PrintHeading, "Chart");

  // The part itself: the same chart, and nothing to rebuild.
  const int Rebuilds = Form.RebuildCount();
  Show(Housing, phProduction);
  EXPECT_EQ(Form.RebuildCount(), Rebuilds);

  // Use lines chart on the Use page; the linked life cycle is one of them.
  Show(Use, phUse);
  EXPECT_EQ(Items(), Lines(*Use, 0));
}

TEST_F(ChartWindow, TheLifeCycleHasExactlyItsThreePhases) {
  Show(Project->Root.get(), phLifeCycle);
  // The kettle has unknown disposal values.
  const TItems Expected = {{"Production", Product->Production},
                           {"Use", Use->Production},
                           {"Disposal #", Product->Disposal}};
  EXPECT_EQ(Items(), Expected);
  EXPECT_EQ(Footer(),
            "Life cycle:  Electric kettle 1.7 l  166 kg CO2-eq,  Method: IPCC AR5 GWP100.  "
            "#: One or more disposal indicator values are unknown.");
}

TEST_F(ChartWindow, AutoScaleChoosesTheUnitOfTheLargestValue) {
  // The lid's lines are below one kilogram: grams.
  Show(Lid, phProduction);
  EXPECT_EQ(Unit(), "g CO2-eq");
  EXPECT_EQ(Items(), Lines(*Lid, 0, 1000));
  EXPECT_TRUE(Form.Graph->Chart().AutoScale);
}

TEST_F(ChartWindow, WithoutAutoScaleChartsShareTheLifeCycleAxis) {
  Show(Lid, phProduction);
  const TGraphScale LidScale = Form.Graph->Chart().Scale();
  Show(Use, phUse);
  const TGraphScale UseScale = Form.Graph->Chart().Scale();
  EXPECT_NE(LidScale.PositiveEnd(), UseScale.PositiveEnd());  // 250 g and 150 kg

  Form.SetAutoScale(false);
  EXPECT_EQ(RefreshRequests, 1);  // the main window hands the selection again
  EXPECT_FALSE(Form.AutoScaleAction->isChecked());
  Show(Lid, phProduction);
  EXPECT_EQ(Unit(), "kg CO2-eq");
  EXPECT_EQ(Items(), Lines(*Lid, 0));  // unscaled
  const TGraphScale Fixed = Form.Graph->Chart().Scale();
  Show(Use, phUse);
  const TGraphScale& Same = Form.Graph->Chart().Scale();
  EXPECT_EQ(Fixed.Pattern, Same.Pattern);
  EXPECT_EQ(Fixed.Base, Same.Base);
  EXPECT_EQ(Fixed.PositiveSteps, Same.PositiveSteps);
  EXPECT_EQ(Fixed.NegativeSteps, Same.NegativeSteps);
  // The life cycle's range: -0.29 to 166 kg.
  EXPECT_EQ(Fixed.PositiveEnd(), 200);
  EXPECT_EQ(Fixed.NegativeEnd(), -50);
}

TEST_F(ChartWindow, ALockedChartKeepsItsLineButFollowsItsChanges) {
  Show(Housing, phProduction);
  Form.SetLocked(true);
  EXPECT_TRUE(Form.LockItemAction->isChecked());
  const int Rebuilds = Form.RebuildCount();
  Show(Lid, phProduction);
  Show(Use->ChildAt(0), phUse);
  EXPECT_EQ(Form.ShownNode(), Housing);
  EXPECT_EQ(Form.ShownPhase(), phProduction);
  EXPECT_EQ(Form.RebuildCount(), Rebuilds);

  // Twice the polypropylene of the housing.
  TVantNode* Pp = Housing->ChildAt(0);
  const double Before = Pp->Production;
  Pp->Amount = MakeFv(0.84);
  Recalculate();
  Show(Lid, phProduction);
  EXPECT_EQ(Form.ShownNode(), Housing);
  EXPECT_EQ(Form.RebuildCount(), Rebuilds + 1);
  EXPECT_NEAR(Items()[0].second, 2 * Before, 1e-9);

  // Unlocking asks for the selection again.
  Form.SetLocked(false);
  EXPECT_EQ(RefreshRequests, 1);
}

TEST_F(ChartWindow, ADeletedLockedLineReleasesTheLock) {
  Show(Lid, phProduction);
  Form.SetLocked(true);
  Product->RemoveChild(Lid);
  Lid = nullptr;
  Recalculate();
  Show(Housing, phProduction);
  EXPECT_FALSE(Form.Locked());
  EXPECT_FALSE(Form.LockItemAction->isChecked());
  EXPECT_EQ(Form.ShownNode(), Housing);
  EXPECT_EQ(Items(), Lines(*Housing, 0));
}

TEST_F(ChartWindow, SwitchingToPointsRebuildsTheSameSelection) {
  Show(Housing, phProduction);
  const int Rebuilds = Form.RebuildCount();
  Show(Housing, phProduction);
  EXPECT_EQ(Form.RebuildCount(), Rebuilds);
  ShowCO2 = false;
  Recalculate();
  Show(Housing, phProduction);
  EXPECT_EQ(Form.RebuildCount(), Rebuilds + 1);
  EXPECT_EQ(Unit().substr(Unit().size() - 2), "Pt");
}

TEST_F(ChartWindow, DisposalMarksUnknownLinesAndAPieRefusesNegativeValues) {
  Form.show();
  Form.SetChartType(ctPie);
  EXPECT_TRUE(Form.PieChartAction->isChecked());
  Show(Product, phDisposal);
  // Only parts and materials belong to the disposal phase; the kettle's
  // parts carry unknown disposal values.
  const TGraphChart& Chart = Form.Graph->Chart();
  ASSERT_GT(Chart.ItemCount(), 0);
  EXPECT_EQ(Chart.Item(0).Name, "Housing #");
  for (int I = 0; I < Chart.ItemCount(); ++I)
    EXPECT_NE(Chart.Item(I).Name.rfind("Electricity", 0), 0u);
  EXPECT_NE(Footer().find(".  #: One or more disposal indicator values are unknown."),
            std::string::npos);
  EXPECT_TRUE(Chart.PieHasNegative());
}

TEST_F(ChartWindow, NoNodeClearsTheChartAndReleasesTheLock) {
  Show(Housing, phProduction);
  Form.SetLocked(true);
  Form.ShowNode(nullptr, phNone, "", {});
  EXPECT_FALSE(Form.Locked());
  EXPECT_EQ(Form.ShownNode(), nullptr);
  EXPECT_EQ(Form.Graph->Chart().ItemCount(), 0);
  EXPECT_EQ(Footer(), "");
  EXPECT_EQ(Unit(), "");
}

TEST_F(ChartWindow, LockItemIsOnlyAvailableWithAProjectOpen) {
  Show(Housing, phProduction);
  Form.LockItemAction->trigger();
  EXPECT_TRUE(Form.Locked());
  Form.UpdateLock(false);
  EXPECT_FALSE(Form.Locked());
  EXPECT_FALSE(Form.LockItemAction->isEnabled());
  EXPECT_EQ(RefreshRequests, 1);
  Form.UpdateLock(true);
  EXPECT_TRUE(Form.LockItemAction->isEnabled());
}

TEST_F(ChartWindow, ToolbarAndSettingsAgree) {
  Form.show();
  Show(Housing, phProduction);
  Form.SetLocked(true);
  Form.PieChartAction->trigger();
  EXPECT_EQ(Form.ChartType(), ctPie);
  // Floating on top shows the window anew, which is no new showing: the
  // lock and the chart stay.
  Form.StayOnTopAction->trigger();
  EXPECT_TRUE(Form.StayOnTop());
  EXPECT_TRUE(Form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(Form.isVisible());
  EXPECT_TRUE(Form.Locked());
  EXPECT_EQ(Form.ShownNode(), Housing);
  Form.hide();

  TEvSetup Setup;
  Form.StoreSettings(Setup);
  EXPECT_FALSE(Setup.GraphForm);
  EXPECT_TRUE(Setup.GraphFormStayOnTop);
  EXPECT_EQ(Setup.GraphFormChartType, ctPie);

  TGraphForm Other;
  Other.RestoreSettings(Setup);
  EXPECT_EQ(Other.ChartType(), ctPie);
  EXPECT_TRUE(Other.StayOnTop());
  EXPECT_TRUE(Other.PieChartAction->isChecked());
  EXPECT_TRUE(Other.StayOnTopAction->isChecked());
}

// The line under the chart reads in the user's language, and in the new one
// after a change of language, for the line shown before it too.
TEST_F(ChartWindow, TheFooterSpeaksTheUsersLanguage) {
  std::string Method = "M\xE9thode", Unknown = "valeurs inconnues";
  const TTextTranslator Previous = SetTextTranslator([&](std::string_view Text) {
    if (Text == "%s:  %s,  Method: %s") return "%s :  %s,  " + Method + " : %s";
    if (Text == "Disposal") return Method == "Methode" ? std::string("Entsorgung") : "Fin de vie";
    if (Text == ".  #: One or more disposal indicator values are unknown.")
      return ".  # : " + Unknown + ".";
    return std::string(Text);
  });
  Show(Housing->ChildAt(0), phProduction);
  const std::string Production = Footer();
  Show(Product, phDisposal);
  const std::string Disposal = Footer();
  EXPECT_EQ(Production, "Production :  Housing  2.1 kg CO2-eq,  M\xE9thode : IPCC AR5 GWP100");
  EXPECT_EQ(Disposal.rfind("Fin de vie :", 0), 0u) << Disposal;
  EXPECT_NE(Disposal.find(",  M\xE9thode : IPCC AR5 GWP100.  # : valeurs inconnues."),
            std::string::npos)
      << Disposal;

  Form.show();
  Form.OnRefreshChart = [this] { Show(Product, phDisposal); };
  Method = "Methode";
  Unknown = "Werte unbekannt";
  QEvent Change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(&Form, &Change);
  QCoreApplication::processEvents();
  SetTextTranslator(Previous);
  EXPECT_EQ(Footer().rfind("Entsorgung :", 0), 0u) << Footer();
  EXPECT_NE(Footer().find(",  Methode : IPCC AR5 GWP100.  # : Werte unbekannt."), std::string::npos)
      << Footer();
}

// The chart window draws bars or a pie; a stored type it has no button for
// (the horizontal bars of the Contributions window, or any other number)
// gives its bars, and those are what it stores again.
TEST_F(ChartWindow, AStoredChartTypeItCannotShowGivesItsBars) {
  struct TCase {
    uint8_t Stored;
    int Shown;
  };
  const TCase Cases[] = {
      {ctBar, ctBar}, {ctPie, ctPie}, {ctHorizontalBar, ctBar}, {3, ctBar}, {255, ctBar}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(int(Case.Stored));
    TEvSetup Setup;
    Setup.GraphFormChartType = Case.Stored;
    TGraphForm Other;
    Other.RestoreSettings(Setup);
    EXPECT_EQ(Other.ChartType(), Case.Shown);
    EXPECT_EQ(Other.BarChartAction->isChecked(), Case.Shown == ctBar);
    EXPECT_EQ(Other.PieChartAction->isChecked(), Case.Shown == ctPie);
    Other.StoreSettings(Setup);
    EXPECT_EQ(Setup.GraphFormChartType, Case.Shown);
  }
}

TEST_F(ChartWindow, ThePictureOfTheProductHasItsBarsWhereTheDataPutsThem) {
  Form.show();
  Form.resize(800, 530);  // the toolbar takes 30
  QApplication::processEvents();
  ASSERT_EQ(Form.Graph->viewport()->size(), QSize(800, 500));
  Show(Product, phProduction);
  // The picture's layout is the one the screen has.
  const QImage Image = Form.Graph->Picture(false);
  const TGraphChart& Chart = Form.Graph->Chart();
  ASSERT_EQ(Image.size(), QSize(800, 500));
  const TItems Expected = Lines(*Product, 0);
  ASSERT_EQ(Chart.ItemCount(), static_cast<int>(Expected.size()));
  const double End = Chart.Scale().PositiveEnd();
  const int32_t Zero = Chart.ZeroY(), Top = Chart.ValueTop();
  for (int I = 0; I < Chart.ItemCount(); ++I) {
    const TRect& R = Chart.Value(0, I).Rect;
    const QColor Fill = ToQColor(GraphPalette[static_cast<size_t>(I) % 10]);
    int32_t Filled = 0;
    for (int32_t Y = Zero - 1; Y >= 0; --Y)
      if (Image.pixelColor((R.Left + R.Right) / 2, Y) == Fill) ++Filled;
    EXPECT_NEAR(Filled, (Zero - Top) * Expected[static_cast<size_t>(I)].second / End, 3)
        << Expected[static_cast<size_t>(I)].first;
  }
}

class ChartWindowPaper : public ChartWindow {
 protected:
  void SetUp() override {
    ChartWindow::SetUp();
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "pdftotext (poppler-utils) reads the printed PDF";
    Dir = fs::temp_directory_path() / ("vantor-chart-" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    auto Module = std::make_unique<TPrintMM>(QFont(QStringLiteral("Arial"), 8));
    Printer = Module.get();
    Output.SetPrintModule(std::move(Module));
    Form.Output = &Output;
  }
  void TearDown() override {
    fs::remove_all(Dir);
    ChartWindow::TearDown();
  }

  std::string PdfText(const fs::path& Pdf) {
    const fs::path Text = fs::path(Pdf).replace_extension(".txt");
    const std::string Command =
        "pdftotext " + Quoted(Pdf.string()) + " " + Quoted(Text.string()) + " 2>/dev/null";
    EXPECT_EQ(std::system(Command.c_str()), 0);
    return ReadAll(Text);
  }

  fs::path Dir;
  TOutputMM Output;
  TPrintMM* Printer = nullptr;
};

TEST_F(ChartWindowPaper, PrintWritesCaptionNamesAndValues) {
  Show(Product, phProduction);
  Printer->PdfFileName = (Dir / "chart.pdf").string();
  TScriptedDialogs Dialogs;
  Form.Print1Click();
  EXPECT_TRUE(Dialogs.Messages.empty());
  const std::string Text = PdfText(Dir / "chart.pdf");
  for (const char* Expected : {"Vantor 1.4", "Chart", "Production:", "Housing", "Heating element",
                               "Distribution", "2.1", "0.24", "kg CO2-eq", "IPCC AR5 GWP100"})
    EXPECT_NE(Text.find(Expected), std::string::npos) << Expected << " in\n" << Text;
  // The printed chart is laid out for the screen again afterwards.
  EXPECT_LT(Form.Graph->Chart().Bounds().Right, 2000);
}

TEST_F(ChartWindowPaper, APrintThatCannotStartIsReported) {
  Show(Product, phProduction);
  Printer->PdfFileName = "/nonexistent-folder/chart.pdf";
  TScriptedDialogs Dialogs;
  Form.Print1Click();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Type, TMsgType::Error);
  EXPECT_TRUE(Dialogs.Messages[0].Text.contains(QStringLiteral("/nonexistent-folder/chart.pdf")));
}

// With VANTOR_GRAB_DIR set, the window's pictures are written there to look
// at: the kettle's Product as bars and as a pie, in colour and monochrome.
TEST_F(ChartWindow, GrabsPicturesToLookAt) {
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (Folder.isEmpty()) GTEST_SKIP() << "set VANTOR_GRAB_DIR to write the pictures";
  QDir().mkpath(Folder);
  Form.resize(TGraphForm::DesignWidth, TGraphForm::DesignHeight);
  Form.show();
  QApplication::processEvents();
  struct TShot {
    const char* Name;
    TVantNode* Node;
    int Phase;
    int Type;
  };
  const TShot Shots[] = {{"lifecycle-bar", Project->Root.get(), phLifeCycle, ctBar},
                         {"product-bar", Product, phProduction, ctBar},
                         {"product-pie", Product, phProduction, ctPie},
                         {"use-pie", Use, phUse, ctPie},
                         {"disposal-bar", Product, phDisposal, ctBar}};
  for (const TShot& Shot : Shots) {
    Form.SetChartType(Shot.Type);
    Show(Shot.Node, Shot.Phase);
    QApplication::processEvents();
    const QString Base = Folder + "/" + Shot.Name;
    EXPECT_TRUE(Form.grab().save(Base + "-window.png"));
    EXPECT_TRUE(Form.Graph->Picture(true).save(Base + "-mono.png"));
  }
  // A dark palette.
  QPalette Dark = Form.palette();
  Dark.setColor(QPalette::Window, QColor(45, 45, 48));
  Dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
  Dark.setColor(QPalette::Button, QColor(37, 37, 38));
  Dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  Dark.setColor(QPalette::Base, QColor(30, 30, 30));
  Form.setPalette(Dark);
  Form.SetChartType(ctBar);
  Show(Product, phProduction);
  QApplication::processEvents();
  EXPECT_TRUE(Form.grab().save(Folder + "/product-bar-dark.png"));
  Form.setPalette(QPalette());
  // A part of 300 lines.
  for (int I = 0; I < 300; ++I) {
    auto Line = CloneAs(*Lid->ChildAt(0));
    Line->Name = "Line " + std::to_string(I);
    Line->Amount = MakeFv(0.01 * (1 + I % 17));
    Lid->AddChild(std::move(Line));
  }
  Recalculate();
  for (int Type : {ctBar, ctPie}) {
    Form.SetChartType(Type);
    Show(Lid, phProduction);
    QApplication::processEvents();
    EXPECT_TRUE(Form.grab().save(Folder + (Type == ctBar ? "/many-bar.png" : "/many-pie.png")));
  }
}

}  // namespace

namespace {

// The charts of the kettle a user walks through: the life cycle, the
// Product and Use with their parts, and the Product's disposal.
std::vector<std::pair<TVantNode*, int>> KettleCharts(TProject& Project) {
  std::vector<std::pair<TVantNode*, int>> Charts{{Project.Root.get(), phLifeCycle},
                                                 {Project.ProductNode, phDisposal}};
  std::function<void(TVantNode&, int)> Walk = [&](TVantNode& Node, int Phase) {
    if (Node.ChildCount() == 0) return;
    Charts.emplace_back(&Node, Phase);
    for (int I = 0; I < Node.ChildCount(); ++I) Walk(*Node.ChildAt(I), Phase);
  };
  Walk(*Project.ProductNode, phProduction);
  Walk(*Project.UseNode, phUse);
  return Charts;
}

}  // namespace

// At the size the window opens with, every bar label of the kettle's charts
// shows whole, on at most two lines.
TEST_F(ChartWindow, TheKettlesBarLabelsFitAtTheSizeTheWindowOpensWith) {
  Form.SetChartType(ctBar);
  Form.show();
  Form.resize(Form.DefaultSize());
  QApplication::processEvents();
  for (const auto& [Node, Phase] : KettleCharts(*Project)) {
    Show(Node, Phase);
    Form.Graph->grab();
    const TGraphChart& Chart = Form.Graph->Chart();
    for (int I = 0; I < Chart.ItemCount(); ++I) {
      const std::string& Text = Chart.ItemText(I);
      EXPECT_EQ(Text.find('\x85'), std::string::npos) << Node->Name << ": " << Text;
      EXPECT_LE(std::count(Text.begin(), Text.end(), '\n'), 1) << Node->Name << ": " << Text;
    }
  }
}

// The window opens beside the main window, never over its menu and toolbar,
// and always within the screen.
TEST(ChartWindowPlace, BesideTheMainWindowWithinTheScreen) {
  const QRect Screen(0, 0, 1600, 1000);
  const QSize Size(700, 450);
  struct TCase {
    const char* Name;
    QRect Main;
    QRect Expected;
  };
  const TCase Cases[] = {
      {"room on the right", {100, 100, 800, 600}, {900, 100, 700, 450}},
      {"room on the left only", {800, 50, 800, 600}, {100, 50, 700, 450}},
      {"no room beside: bottom right", {200, 0, 1200, 700}, {900, 550, 700, 450}},
      {"main window low on the screen", {0, 800, 800, 600}, {800, 550, 700, 450}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QRect Placed = TGraphForm::BesideWindow(C.Main, Size, Screen);
    EXPECT_EQ(Placed, C.Expected);
    EXPECT_TRUE(Screen.contains(Placed));
  }
  // A window larger than the screen is made to fit it.
  EXPECT_EQ(TGraphForm::BesideWindow({0, 0, 800, 600}, {2000, 1200}, Screen), Screen);
  // A saved place off the screen comes back onto it.
  EXPECT_EQ(TGraphForm::IntoScreen({-500, 2000, 700, 450}, Screen), QRect(0, 550, 700, 450));
  EXPECT_EQ(TGraphForm::IntoScreen({100, 100, 700, 450}, Screen), QRect(100, 100, 700, 450));
}

// The tool buttons take no keyboard focus, so each command has a key of its
// own in the chart window: pressed there, it does what a click does.
TEST_F(ChartWindow, EveryToolbarCommandHasAKeyOfItsOwn) {
  Form.show();
  QApplication::setActiveWindow(&Form);
  Show(Housing, phProduction);
  QList<QKeySequence> Keys;
  for (QAction* A : Form.ToolBar->actions()) {
    if (A->isSeparator()) continue;
    EXPECT_FALSE(A->shortcut().isEmpty()) << A->text().toStdString();
    EXPECT_FALSE(Keys.contains(A->shortcut())) << A->text().toStdString();
    Keys << A->shortcut();
  }
  QTest::keyClick(&Form, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(Form.ChartType(), ctPie);
  QTest::keyClick(&Form, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(Form.ChartType(), ctBar);
  QTest::keyClick(&Form, Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(Form.Locked());
  QTest::keyClick(&Form, Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(Form.Locked());
  Form.hide();
}
