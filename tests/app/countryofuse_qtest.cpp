// SPDX-License-Identifier: GPL-3.0-or-later
// Country of Use: every electricity line of the kettle, in Production and
// Use, takes the grid mix of a chosen country as one step of the history,
// and the status strip tells the life-cycle total before and after.
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QStatusBar>
#include <QTranslator>
#include <QUndoStack>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/mainformfixture.h"
#include "countrydialog.h"
#include "retranslate.h"

namespace {

const std::string UkDelivered = "Electricity, UK grid mix, delivered (2025 factors)";
const std::string France = "Electricity, grid mix France 2024 (Ember)";

class CountryOfUseTest : public MainFormTest {
 protected:
  // A copy of the kettle with the water filter it links beside it.
  QString KettleCopy() {
    CopyOf(FilterProject, "water-filter.vpj");
    return CopyOf(Kettle, "kettle.vpj");
  }
  // The names of the project's lines in Production and Use, in tree order.
  std::vector<std::string> LineNames() {
    std::vector<std::string> Names;
    std::function<void(const TVantNode&)> Walk = [&](const TVantNode& Node) {
      if (IsProcessKind(Node.Kind)) Names.push_back(Node.Name);
      for (int I = 0; I < Node.ChildCount(); ++I) Walk(*Node.ChildAt(I));
    };
    Walk(*Project().Root);
    return Names;
  }
  int Count(const std::string& Name) {
    const std::vector<std::string> Names = LineNames();
    return static_cast<int>(std::count(Names.begin(), Names.end(), Name));
  }
  // The life-cycle total in kg CO2-eq as the calculation gives it, on a copy.
  double Total() {
    std::unique_ptr<TProject> Copy(static_cast<TProject*>(Project().Clone().release()));
    int Links = 0;
    bool Mismatch = false, Changed = false;
    Copy->RecalcAdditional(Links, Mismatch, Changed);
    Copy->Calculate(false);
    return Copy->Root->Result(0);
  }
  QString ShownTotal() {
    return Window->NumberField(0)->text() + " " + Window->UnitFieldOf(0)->text();
  }
  // The dialog is answered with the mix of that name.
  void Choose(const std::string& Mix) {
    Dialogs->OnExec = [this, Mix](QDialog* D) {
      auto* Dialog = dynamic_cast<TCountryDialog*>(D);
      if (!Dialog) return int(QDialog::Rejected);
      ++Asked;
      DatabaseShown = Dialog->DatabaseBox->currentText().toStdString();
      MixShown = Dialog->Mix() ? Dialog->Mix()->Name : std::string();
      Offered = Dialog->MixList->count();
      return int(Dialog->SelectMix(Mix) ? QDialog::Accepted : QDialog::Rejected);
    };
  }
  int Asked = 0;
  std::string DatabaseShown, MixShown;
  int Offered = 0;
};

TEST_F(CountryOfUseTest, MovesEveryElectricityLineAsOneStepAndBack) {
  TMainForm& W = StartClean(KettleCopy());
  ASSERT_TRUE(::ShowCO2) << "a first start shows CO2 equivalents";
  ASSERT_EQ(W.OpenDatabases().Count(), 3) << "the bundled databases, grid mixes included";
  QAction* Command = W.Action("CountryOfUse1");
  ASSERT_NE(Command, nullptr);
  W.SetActivePage(pgProduction);
  EXPECT_FALSE(Command->isEnabled()) << "a command of the Use page";
  W.SetActivePage(pgUse);
  ASSERT_TRUE(Command->isEnabled());

  ASSERT_EQ(Count(UkDelivered), 2);
  const double Before = Total();
  const QString BeforeShown = ShownTotal();
  const int Steps = W.History().count();
  Choose(France);
  Command->trigger();
  ASSERT_EQ(Asked, 1);
  // The countries' database is offered, with the mix the lines have now
  // chosen when it holds it (the delivered UK factor is not one of them).
  EXPECT_EQ(DatabaseShown, "Grid electricity by country");
  EXPECT_EQ(MixShown, "");
  EXPECT_EQ(Offered, 31);

  EXPECT_EQ(Count(UkDelivered), 0);
  EXPECT_EQ(Count(France), 2) << "the line in Production and the one per boil in Use";
  EXPECT_EQ(W.History().count(), Steps + 1);
  EXPECT_TRUE(W.Modified());
  const double Kwh = 0.6 + 5475 * 0.11;
  const double After = Total();
  EXPECT_NEAR(Before - After, (0.2454 - 0.04418) * Kwh, 1e-6);
  // The window shows what the calculation gives, before and after.
  const QString AfterShown = ShownTotal();
  EXPECT_NE(AfterShown, BeforeShown);
  EXPECT_TRUE(W.StatusText().contains(QString::fromStdString(
      "Electricity: 2 lines to '" + France + "'; life cycle " + BeforeShown.toStdString() +
      " before, " + AfterShown.toStdString() + " after")))
      << W.StatusText().toStdString();

  // One step takes every line back, and does it again.
  W.Undo1Click();
  EXPECT_EQ(W.ActivePhase(), pgUse) << "taken back, the step shows a line of the Use page";
  EXPECT_EQ(Count(UkDelivered), 2);
  EXPECT_EQ(Count(France), 0);
  EXPECT_DOUBLE_EQ(Total(), Before);
  EXPECT_EQ(ShownTotal(), BeforeShown);
  EXPECT_FALSE(W.StatusText().contains("Electricity: ")) << "the note goes with the step";
  EXPECT_FALSE(W.Modified());
  W.Redo1Click();
  EXPECT_EQ(Count(France), 2);
  EXPECT_DOUBLE_EQ(Total(), After);

  // From one country to another, and to the UK of the same table: the dialog
  // shows the mix the lines have now.
  Choose("Electricity, grid mix United Kingdom 2024 (Ember)");
  Command->trigger();
  EXPECT_EQ(MixShown, France);
  EXPECT_EQ(Count("Electricity, grid mix United Kingdom 2024 (Ember)"), 2);
  EXPECT_NEAR(Before - Total(), (0.2454 - 0.21579) * Kwh, 1e-6);
  EXPECT_EQ(W.History().count(), Steps + 2);
  for (const auto& Message : Dialogs->Messages) ADD_FAILURE() << Message.Text.toStdString();
}

TEST_F(CountryOfUseTest, CancelAProjectWithoutElectricityOrAnotherMethodChangeNothing) {
  TMainForm& W = StartClean(KettleCopy());
  W.SetActivePage(pgUse);
  QAction* Command = W.Action("CountryOfUse1");

  // Cancelled.
  Dialogs->OnExec = [](QDialog*) { return int(QDialog::Rejected); };
  Command->trigger();
  EXPECT_EQ(Count(UkDelivered), 2);
  EXPECT_EQ(W.History().count(), 0);

  // A project that keeps to another method refuses the mixes, saying why.
  auto* Ref = static_cast<TVantDBRef*>(Project().DbRefs().At(0));
  Ref->Method = "EF 3.1";
  Choose(France);
  Command->trigger();
  EXPECT_EQ(Count(UkDelivered), 2);
  EXPECT_EQ(W.History().count(), 0);
  ASSERT_EQ(Dialogs->Messages.size(), 1u);
  EXPECT_EQ(Dialogs->Messages[0].Type, TMsgType::Error);
  EXPECT_EQ(Dialogs->Messages[0].Text.toStdString(),
            "Cannot move the electricity to '" + France +
                "'. This project contains indicator values that are calculated with a different "
                "method ('EF 3.1', the database 'Grid electricity by country' uses 'IPCC AR5 "
                "GWP100').");
  Ref->Method = "IPCC AR5 GWP100";
  W.SetModified(false);

  // The water filter draws no electricity: it is told, and not asked.
  ASSERT_TRUE(W.CloseProjectFile());
  W.OpenProjectFile(Dir.path() + "/water-filter.vpj");
  Dialogs->Messages.clear();
  Asked = 0;
  W.SetActivePage(pgUse);
  Command->trigger();
  EXPECT_EQ(Asked, 0);
  ASSERT_EQ(Dialogs->Messages.size(), 1u);
  EXPECT_TRUE(Dialogs->Messages[0].Text.startsWith("This project has no electricity line"));
}

// The dialog's texts, the command and its messages read in German and French.
TEST_F(CountryOfUseTest, TextsAreTranslated) {
  TCountryDialog Dialog;
  const std::vector<const char*> Sources = {
      "Country of &Use...",
      "Move every electricity line of the project to the grid mix of the country where the "
      "product is used.",
      "Country of use '%1'",
      "Electricity: %2 lines to '%1'; life cycle %3 before, %4 after",
      "This project has no electricity line: no line of Production or Use takes its process "
      "from the electricity of an open database.",
      "No open database holds grid mixes of electricity. Open one (for example \"Grid "
      "electricity by country\") with File > Databases."};
  for (const char* Code : {"de", "fr"}) {
    QTranslator Translator;
    ASSERT_TRUE(Translator.load(QString("vantor_%1.qm").arg(Code),
                                QStringLiteral(VANTOR_BINARY_DIR "/translations")));
    const auto Texts = WindowTexts(&Dialog, "TCountryDialog");
    EXPECT_GE(Texts.size(), 5u);
    for (const auto& [Context, Text] : Texts)
      EXPECT_FALSE(Translator.translate(Context.toUtf8(), Text.toUtf8()).isEmpty())
          << Code << ": " << Text.toStdString();
    for (const char* Text : Sources)
      EXPECT_FALSE(Translator.translate("TMainForm", Text).isEmpty()) << Code << ": " << Text;
    EXPECT_FALSE(Translator
                     .translate("Core",
                                "Cannot move the electricity to '%s'. This project contains "
                                "indicator values that are calculated with a different method "
                                "('%s', the database '%s' uses '%s').")
                     .isEmpty())
        << Code;
  }
}

// Pictures of the dialog and of the Use page of the kettle after choosing
// France, when VANTOR_GRAB_DIR names a folder.
TEST_F(CountryOfUseTest, PicturesOfTheUsePageAfterChoosingACountry) {
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (Folder.isEmpty()) GTEST_SKIP() << "VANTOR_GRAB_DIR not set";
  QDir().mkpath(Folder);
  TMainForm& W = StartClean(KettleCopy());
  W.resize(800, 595);
  W.SetActivePage(pgUse);
  W.Expandwholetree1Click();
  Dialogs->OnExec = [&Folder](QDialog* D) {
    auto* Dialog = dynamic_cast<TCountryDialog*>(D);
    if (!Dialog || !Dialog->SelectMix(France)) return int(QDialog::Rejected);
    Dialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(Dialog->grab().save(Folder + "/country-dialog.png"));
    return int(QDialog::Accepted);
  };
  W.Action("CountryOfUse1")->trigger();
  ASSERT_EQ(Count(France), 2);
  View(pgUse).setFocus();
  View(pgUse).SelectCell(false, 0, 1, 1);
  QApplication::processEvents();
  EXPECT_TRUE(W.grab().save(Folder + "/use-country.png"));
}

}  // namespace
