// SPDX-License-Identifier: GPL-3.0-or-later
// Text contrast of the styles the program offers: every text colour of the
// palette against the background it is drawn on, and the colours the phase
// views and the totals choose themselves, reach 4.5:1 (WCAG AA for text).
#include "app/mainformfixture.h"

#include <QDir>
#include <QPalette>
#include <QTabBar>
#include <QToolButton>
#include <cmath>

#include "cluster.h"
#include "compareform.h"

namespace {

double Channel(int Value) {
  const double C = Value / 255.0;
  return C <= 0.03928 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& C) {
  return 0.2126 * Channel(C.red()) + 0.7152 * Channel(C.green()) + 0.0722 * Channel(C.blue());
}

// A colour with transparency as it shows on Back.
QColor Over(const QColor& Fore, const QColor& Back) {
  const double A = Fore.alphaF();
  auto Mix = [A](int F, int B) { return static_cast<int>(std::lround(F * A + B * (1 - A))); };
  return QColor(Mix(Fore.red(), Back.red()), Mix(Fore.green(), Back.green()),
                Mix(Fore.blue(), Back.blue()));
}

double Contrast(const QColor& Fore, const QColor& Back) {
  const double L1 = Luminance(Over(Fore, Back)), L2 = Luminance(Back);
  return (std::max(L1, L2) + 0.05) / (std::min(L1, L2) + 0.05);
}

TEST(ContrastRatio, FollowsTheDefinition) {
  EXPECT_NEAR(Contrast(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(Qt::white, Qt::white), 1.0, 1e-9);
  EXPECT_NEAR(Contrast(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
  EXPECT_NEAR(Contrast(QColor(0, 0, 0, 128), Qt::white), Contrast(QColor(127, 127, 127), Qt::white),
              0.05);
}

class ContrastTest : public MainFormTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The styles are the application's: the next test starts on the default.
  void TearDown() override {
    if (Window) Window->SelectStyle(TMainForm::DefaultStyleName());
    MainFormTest::TearDown();
  }
};

TEST_P(ContrastTest, TextReadsOnItsBackgroundInEveryRole) {
  TMainForm& W = StartClean(Kettle);
  W.SelectStyle(GetParam());
  ASSERT_EQ(W.SkinName(), GetParam());
  const QPalette P = QApplication::palette();
  struct TPair {
    QPalette::ColorRole Text, Back;
  };
  const TPair Pairs[] = {
      {QPalette::WindowText, QPalette::Window},
      {QPalette::Text, QPalette::Base},
      {QPalette::Text, QPalette::AlternateBase},
      {QPalette::PlaceholderText, QPalette::Base},
      {QPalette::ButtonText, QPalette::Button},
      {QPalette::ToolTipText, QPalette::ToolTipBase},
      {QPalette::HighlightedText, QPalette::Highlight},
      {QPalette::Link, QPalette::Base},
  };
  // Disabled commands are exempt from the rule, and all but the High
  // contrast style show them faint on purpose.
  for (QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive})
    for (const TPair& Pair : Pairs)
      EXPECT_GE(Contrast(P.color(Group, Pair.Text), P.color(Group, Pair.Back)), 4.5)
          << "group " << Group << ", text role " << Pair.Text << " on " << Pair.Back;
  if (std::string(GetParam()) == "High contrast") {
    EXPECT_GE(Contrast(P.color(QPalette::Disabled, QPalette::Text),
                       P.color(QPalette::Disabled, QPalette::Base)),
              4.5);
  }

  // The views' own colours: the current cell, and the grey of inherited
  // shares and of the unknown marker on the Disposal page.
  TPhaseEditView& V = View(pgDisposal);
  const QColor Back = ToQColor(V.Color(), V.palette());
  EXPECT_GE(Contrast(ToQColor(V.SelectColor, V.palette()), ToQColor(V.SelectBColor, V.palette())),
            4.5);
  EXPECT_GE(Contrast(ToQColor(V.EditColor, V.palette()), ToQColor(V.EditBColor, V.palette())), 4.5);
  int Inherited = -1;
  for (int Row = 0; Row < W.OutLine(pgDisposal)->Count() && Inherited < 0; ++Row)
    if (!W.NodeAt(pgDisposal, Row)->IsOwnShare(1)) Inherited = Row;
  ASSERT_GE(Inherited, 0) << "the kettle's lines take the shares of their parts";
  TDrawStringRec Rec;
  Rec.Color = V.EditColor;
  ASSERT_TRUE(V.DoDrawData(pgDisposal, Inherited, 1, &Rec));
  EXPECT_NE(ToQColor(Rec.Color, V.palette()), ToQColor(V.EditColor, V.palette()))
      << "inherited shares look different";
  EXPECT_GE(Contrast(ToQColor(Rec.Color, V.palette()), Back), 4.5);
  // The warning that the shares do not add up, on the heading, which
  // shows the window's background.
  EXPECT_GE(Contrast(W.PercentageLabel()->palette().color(QPalette::WindowText),
                     P.color(QPalette::Window)),
            4.5);
}

// The tool bar's button for the commands that do not fit a narrow window
// stands out from the tool bar in every style (3:1, as for any control).
TEST_P(ContrastTest, TheButtonForTheHiddenCommandsIsSeen) {
  TMainForm& W = StartClean(Kettle);
  W.SelectStyle(GetParam());
  W.Action("Compare1")->trigger();
  ASSERT_NE(W.CompareWindow(), nullptr);
  QApplication::processEvents();  // the window takes its first width
  W.resize(400, 500);
  W.CompareWindow()->resize(400, 500);
  QApplication::processEvents();
  const QColor Back = QApplication::palette().color(QPalette::Button);
  int Seen = 0;
  for (const auto* More : W.findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
    if (!More->isVisible()) continue;
    ++Seen;
    SCOPED_TRACE(More->window()->objectName().toStdString());
    const QImage Icon = More->icon().pixmap(16, 16).toImage();
    double Best = 1;
    for (int Y = 0; Y < Icon.height(); ++Y)
      for (int X = 0; X < Icon.width(); ++X)
        if (const QColor C = Icon.pixelColor(X, Y); C.alpha() > 0)
          Best = std::max(Best, Contrast(C, Back));
    EXPECT_GE(Best, 3.0);
  }
  EXPECT_EQ(Seen, 2) << "the main window's and the Compare window's commands do not fit";
}

INSTANTIATE_TEST_SUITE_P(Styles, ContrastTest, ::testing::Values("Light", "Dark", "High contrast"),
                         [](const auto& Info) {
                           std::string Name = Info.param;
                           std::erase(Name, ' ');
                           return Name;
                         });

TEST_F(MainFormTest, TheHighContrastStyleIsOfferedAndRemembered) {
  TMainForm& W = Start();
  ASSERT_TRUE(W.StyleNames().contains("High contrast"));
  W.SelectStyle("High contrast");
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(Qt::white));
  ASSERT_TRUE(Close());
  EXPECT_EQ(Stored("Windows/SkinName").toString(), "High contrast");
  Window.reset();
  TMainForm& Again = Start();
  EXPECT_EQ(Again.SkinName(), "High contrast");
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::black));
  Again.SelectStyle("Light");
}

// Pictures of the Production and Life cycle pages in each style, the
// keyboard on the Amount of a line and on the Name field:
// VANTOR_GRAB_DIR=/tmp/pictures build/tests/qt_tests --gtest_filter='*PicturesOfTheStyles*'
TEST_P(ContrastTest, PicturesOfTheStyles) {
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (Folder.isEmpty()) GTEST_SKIP() << "VANTOR_GRAB_DIR not set";
  QDir().mkpath(Folder);
  TMainForm& W = StartClean(Kettle);
  W.SelectStyle(GetParam());
  W.resize(800, 520);
  std::string Name = GetParam();
  std::erase(Name, ' ');
  const QString Base = Folder + "/style-" + QString::fromStdString(Name);
  W.SetActivePage(pgProduction);
  QCoreApplication::processEvents();
  View(pgProduction).setFocus();
  View(pgProduction).SelectCellById(pgProduction, RowOf(pgProduction, "Glass (average)"), pcAmount);
  QCoreApplication::processEvents();
  EXPECT_TRUE(W.grab().save(Base + "-production.png"));
  W.PageControl()->tabBar()->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(W.grab().save(Base + "-production-tabs.png"));
  W.SetActivePage(pgDisposal);
  QCoreApplication::processEvents();
  View(pgDisposal).setFocus();
  View(pgDisposal).SelectCellById(pgDisposal, RowOf(pgDisposal, "Glass (average)"), 3);
  QCoreApplication::processEvents();
  EXPECT_TRUE(W.grab().save(Base + "-disposal.png"));
  W.SetActivePage(pgLifeCycle);
  QCoreApplication::processEvents();
  W.NameField()->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(W.grab().save(Base + "-lifecycle.png"));
}

}  // namespace
