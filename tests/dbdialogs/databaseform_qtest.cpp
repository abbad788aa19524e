// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "databaseform.h"
#include "dbfixture.h"
#include "dialogservice.h"
#include "vantdb.h"

namespace {

// Two databases that share the sub-category "Metals" and the energy
// sub-category "Electricity".
class BrowserTest : public DbDialogsTest {
 protected:
  void SetUp() override {
    DbDialogsTest::SetUp();
    Ghg = MakeDb("GHG", "AR5", 1,
                 {{"Materials", "Metals", "Steel", "kg", "2.5", "", "virgin steel"},
                  {"Materials", "Metals", "Aluminium", "kg", "9.1", "", "primary"},
                  {"Materials", "Plastics", "PET", "kg", "2.2", ""},
                  {"Energy", "Electricity", "Grid UK", "kWh", "0.2", ""},
                  {"Transport", "Road", "Lorry", "tkm", "0.1", ""}});
    Food = MakeDb("Food", "EF 3.1", 2,
                  {{"Materials", "Metals", "Copper", "kg", "3", "40"},
                   {"Materials", "Metals", "steel", "kg", "1", "20", "food-grade"},
                   {"Energy", "Electricity", "Grid FR", "kWh", "0.05", "7"},
                   {"Services&Infrastructure", "Water", "Tap water", "l", "0.0003", "0.02"}});
  }
  void TearDown() override {
    Browser.reset();
    DbDialogsTest::TearDown();
  }

  // The names of a list's rows.
  static std::vector<std::string> Rows(const TTervaneListBox* List) {
    std::vector<std::string> Names;
    for (int I = 0; I < List->RowCount(); ++I) Names.push_back(List->ItemAt(I)->GetName());
    return Names;
  }
  static std::string Current(const TTervaneListBox* List) {
    const TQxObject* Item = List->FocusedItem();
    return Item ? Item->GetName() : "nil";
  }
  void Prepare(int Phase, int16_t DbNumber = 0, uint8_t Kind = 0, const std::string& Name = "",
               bool CO2 = false) {
    Browser->Prepare(Phase, DbNumber, Kind, Name, CO2);
  }

  std::unique_ptr<TVantDB> Ghg;
  std::unique_ptr<TVantDB> Food;
  std::unique_ptr<TDatabaseForm> Browser = std::make_unique<TDatabaseForm>();
};

TEST_F(BrowserTest, WithoutDatabasesShowsTheCategoriesOnly) {
  Prepare(phProduction);
  EXPECT_EQ(Browser->windowTitle(), "Database processes");
  EXPECT_EQ(Rows(Browser->CtListBox),
            std::vector<std::string>(
                {"Materials", "Energy", "Transport", "Processing", "Services&Infrastructure"}));
  EXPECT_EQ(Browser->ScListBox->RowCount(), 0);
  EXPECT_EQ(Browser->NameListBox->RowCount(), 0);
  EXPECT_FALSE(Browser->OkButton->isEnabled());
}

// Equal sub-category names of two databases merge into one; each database
// takes its own processes out again, and the last one the sub-category.
TEST_F(BrowserTest, MergesAndSeparatesDatabases) {
  Browser->AddDatabase(Ghg.get());
  Browser->AddDatabase(Food.get());
  Prepare(phProduction);
  EXPECT_EQ(Rows(Browser->ScListBox), std::vector<std::string>({"Metals", "Plastics"}));
  EXPECT_EQ(Current(Browser->ScListBox), "Metals");
  // Sorted by name; of equal names the later database's comes first.
  EXPECT_EQ(Rows(Browser->NameListBox),
            std::vector<std::string>({"Aluminium", "Copper", "steel", "Steel"}));
  EXPECT_EQ(Browser->DatabaseOf(Browser->NameListBox->ItemAt(2)), Food.get());
  EXPECT_EQ(Browser->DatabaseOf(Browser->NameListBox->ItemAt(3)), Ghg.get());

  Browser->RemoveDatabase(Ghg.get());
  Prepare(phProduction);
  EXPECT_EQ(Rows(Browser->ScListBox), std::vector<std::string>({"Metals"}));
  EXPECT_EQ(Rows(Browser->NameListBox), std::vector<std::string>({"Copper", "steel"}));
  EXPECT_EQ(Browser->DatabaseOf(ProcessOf(*Ghg, nkMaterial, "Steel")), nullptr);

  Browser->RemoveDatabase(Food.get());
  for (const TQxObject* Ct : Browser->Categories().List())
    EXPECT_EQ(static_cast<const TCt*>(Ct)->SubCategories().Count(), 0) << Ct->GetName();
  Prepare(phProduction);
  EXPECT_EQ(Browser->NameListBox->RowCount(), 0);
  EXPECT_FALSE(Browser->OkButton->isEnabled());
}

// Sub-category names that differ in letter case only share one merged
// sub-category.
TEST_F(BrowserTest, SubCategoriesDifferingInCaseMerge) {
  auto Other = MakeDb("Other", "AR5", 3, {{"Materials", "METALS", "Zinc"}});
  Browser->AddDatabase(Ghg.get());
  Browser->AddDatabase(Other.get());
  Prepare(phProduction);
  EXPECT_EQ(Rows(Browser->ScListBox), std::vector<std::string>({"Metals", "Plastics"}));
  EXPECT_EQ(Rows(Browser->NameListBox), std::vector<std::string>({"Aluminium", "Steel", "Zinc"}));
  Browser->RemoveDatabase(Other.get());
  Browser->RemoveDatabase(Ghg.get());
}

TEST_F(BrowserTest, UsePhaseOffersEnergyTransportAndServices) {
  Browser->AddDatabase(Ghg.get());
  Prepare(phUse);
  EXPECT_EQ(Rows(Browser->CtListBox),
            std::vector<std::string>({"Energy", "Transport", "Services&Infrastructure"}));
  EXPECT_EQ(Current(Browser->NameListBox), "Grid UK");
  Prepare(phProduction);
  EXPECT_EQ(Browser->CtListBox->RowCount(), 5);
}

// The line's own process is preselected; when its database is gone the
// process chosen last time, and when that is gone too, the first positions.
TEST_F(BrowserTest, PreselectsTheLinesProcessThenTheLastOne) {
  Browser->AddDatabase(Ghg.get());
  Browser->AddDatabase(Food.get());
  TScriptedDialogs Dialogs;
  Dialogs.OnExec = [](QDialog* D) {
    D->accept();
    return D->result();
  };

  TVantBase* Chosen = nullptr;
  ASSERT_TRUE(Browser->BrowseProcess(phProduction, 2, nkMaterial, Chosen, "STEEL", false));
  EXPECT_EQ(Chosen, ProcessOf(*Food, nkMaterial, "steel"));
  EXPECT_EQ(Browser->DatabaseField->text(), "Food");
  EXPECT_EQ(Browser->CommentField->toPlainText(), "Source: test\nfood-grade");
  EXPECT_EQ(Browser->LastDbNumber, 2);
  EXPECT_EQ(Browser->LastKind, nkMaterial);
  EXPECT_EQ(Browser->LastName, "steel");

  // Another process is chosen in the lists and remembered on closing.
  Dialogs.OnExec = [this](QDialog* D) {
    Browser->CtListBox->SetItemIndex(1);
    Browser->NameListBox->SetItemIndex(1);
    D->accept();
    return D->result();
  };
  ASSERT_TRUE(Browser->BrowseProcess(phProduction, 0, nkMaterial, Chosen, "", false));
  EXPECT_EQ(Chosen->Name, "Grid UK");
  EXPECT_EQ(Browser->LastName, "Grid UK");

  // A line of a database that is not open falls back to the last choice;
  // a kind that does not belong to the phase is never preselected.
  Prepare(phProduction, 9, nkMaterial, "Steel");
  EXPECT_EQ(Current(Browser->NameListBox), "Grid UK");
  Prepare(phUse, 1, nkMaterial, "Steel");
  EXPECT_EQ(Current(Browser->NameListBox), "Grid UK");

  // Cancel keeps the memory of the process current at closing too, and
  // answers no process.
  Dialogs.OnExec = [](QDialog* D) {
    D->reject();
    return D->result();
  };
  EXPECT_FALSE(Browser->BrowseProcess(phProduction, 1, nkTransport, Chosen, "Lorry", false));
  EXPECT_EQ(Chosen, nullptr);
  EXPECT_EQ(Browser->LastName, "Lorry");

  // With the last choice gone as well, the first positions.
  Browser->RemoveDatabase(Ghg.get());
  Prepare(phProduction, 1, nkMaterial, "Steel");
  EXPECT_EQ(Current(Browser->CtListBox), "Materials");
  EXPECT_EQ(Current(Browser->ScListBox), "Metals");
  EXPECT_EQ(Current(Browser->NameListBox), "Copper");
  EXPECT_TRUE(Browser->OkButton->isEnabled());
}

// The indicator column and its caption follow the display mode.
TEST_F(BrowserTest, IndicatorColumnFollowsTheDisplayMode) {
  Browser->AddDatabase(Food.get());
  Prepare(phProduction, 2, nkMaterial, "Copper", false);
  EXPECT_EQ(Browser->IndicatorCaption->text(), "mPt");
  EXPECT_EQ(Browser->NameListBox->ItemStr(0), "Copper\tkg\t40");
  Prepare(phProduction, 2, nkMaterial, "Copper", true);
  EXPECT_EQ(Browser->IndicatorCaption->text(), "CO2 Eq");
  EXPECT_EQ(Browser->NameListBox->ItemStr(0), "Copper\tkg\t3");
  // The columns stand under their captions.
  Browser->show();
  const std::vector<int>& Stops = Browser->NameListBox->TabStops();
  ASSERT_EQ(Stops.size(), 2u);
  const int ListLeft = Browser->NameListBox->mapTo(Browser.get(), QPoint()).x();
  EXPECT_EQ(Stops[0], Browser->UnitCaption->mapTo(Browser.get(), QPoint()).x() - ListLeft);
  EXPECT_EQ(Stops[1], Browser->IndicatorCaption->mapTo(Browser.get(), QPoint()).x() - ListLeft);
  Browser->hide();
}

// Databases opened and closed while the browser shows their processes.
TEST_F(BrowserTest, FollowsDatabasesAddedAndClosedWhileFilled) {
  Browser->AddDatabase(Ghg.get());
  Prepare(phProduction, 1, nkMaterial, "Steel");
  Browser->show();
  ASSERT_EQ(Current(Browser->NameListBox), "Steel");

  Browser->AddDatabase(Food.get());
  EXPECT_EQ(Rows(Browser->NameListBox),
            std::vector<std::string>({"Aluminium", "Copper", "steel", "Steel"}));
  (void)Browser->grab();

  // The shown sub-category loses its last processes and goes away.
  Browser->RemoveDatabase(Food.get());
  Browser->RemoveDatabase(Ghg.get());
  EXPECT_EQ(Browser->NameListBox->RowCount(), 0);
  EXPECT_EQ(Browser->ScListBox->RowCount(), 0);
  EXPECT_EQ(Browser->DatabaseField->text(), "");
  EXPECT_EQ(Browser->CommentField->toPlainText(), "");
  EXPECT_FALSE(Browser->OkButton->isEnabled());
  (void)Browser->grab();
  Food.reset();
  Ghg.reset();
  (void)Browser->grab();
  Browser->hide();
}

// A double click on a process closes the browser with it.
TEST_F(BrowserTest, DoubleClickChoosesTheProcess) {
  Browser->AddDatabase(Ghg.get());
  TScriptedDialogs Dialogs;
  Dialogs.OnExec = [this](QDialog* D) {
    D->show();
    const QPoint Second =
        Browser->NameListBox->visualRect(Browser->NameListBox->model()->index(1, 0)).center();
    QTest::mouseClick(Browser->NameListBox->viewport(), Qt::LeftButton, {}, Second);
    QTest::mouseDClick(Browser->NameListBox->viewport(), Qt::LeftButton, {}, Second);
    return D->result();
  };
  TVantBase* Chosen = nullptr;
  ASSERT_TRUE(Browser->BrowseProcess(phProduction, 0, nkMaterial, Chosen, "", true));
  EXPECT_EQ(Chosen, ProcessOf(*Ghg, nkMaterial, "Steel"));
  EXPECT_FALSE(Browser->isVisible());
}

// A database whose names share words across categories.
std::unique_ptr<TVantDB> SearchDb() {
  return MakeDb("Search", "AR5", 3,
                {{"Materials", "Metals", "Aluminium, cans and foil"},
                 {"Materials", "Paper", "Papier recycl\xC3\xA9"},  // UTF-8 in the table
                 {"Energy", "Electricity", "Electricity, UK grid", "kWh"},
                 {"Transport", "Rail", "Freight train (UK)", "tkm"},
                 {"Transport", "Road", "Van, electric", "tkm"}});
}

// Typing in the Search field finds names by any word, in every category of
// the phase, without regard to case and accents, and says how many; the
// category lists follow the current match.
TEST_F(BrowserTest, SearchFindsWordsInEveryCategory) {
  auto Db = SearchDb();
  Browser->AddDatabase(Db.get());
  Prepare(phProduction, 3, nkTransport, "Freight train (UK)");
  Browser->show();
  const struct {
    const char* Typed;
    std::vector<std::string> Found;
    const char* Info;
    const char* Category;
  } Cases[] = {
      {"elec", {"Electricity, UK grid", "Van, electric"}, "2 processes found", "Energy"},
      {"uk", {"Electricity, UK grid", "Freight train (UK)"}, "2 processes found", "Energy"},
      {"GRID uk", {"Electricity, UK grid"}, "1 process found", "Energy"},
      {"recycl\u00e9", {"Papier recycl\xE9"}, "1 process found", "Materials"},
      {"RECYCLE", {"Papier recycl\xE9"}, "1 process found", "Materials"},
      {"foil", {"Aluminium, cans and foil"}, "1 process found", "Materials"},
      // "a" found Aluminium; then nothing matches and the lists stay.
      {"ain", {}, "No process matches \"ain\".", "Materials"},
  };
  for (const auto& C : Cases) {
    Browser->NameSearchField->clear();
    Browser->CtListBox->SetItemIndex(2);
    TypeChars(Browser->NameSearchField, QString::fromUtf8(C.Typed));
    EXPECT_EQ(Rows(Browser->NameListBox), C.Found) << C.Typed;
    EXPECT_EQ(Browser->SearchInfo->text().toStdString(), C.Info) << C.Typed;
    EXPECT_EQ(Current(Browser->CtListBox), C.Category) << C.Typed;
    EXPECT_EQ(Browser->OkButton->isEnabled(), !C.Found.empty()) << C.Typed;
  }
  // Moving through the matches moves the category lists along.
  Browser->NameSearchField->clear();
  QTest::keyClicks(Browser->NameSearchField, "elec");
  QTest::keyClick(Browser->NameSearchField, Qt::Key_Down);
  EXPECT_EQ(Current(Browser->NameListBox), "Van, electric");
  EXPECT_EQ(Current(Browser->CtListBox), "Transport");
  EXPECT_EQ(Current(Browser->ScListBox), "Road");
  EXPECT_EQ(Rows(Browser->NameListBox).size(), 2u);
  // Choosing a sub-category ends the search.
  Browser->ScListBox->SetItemIndex(0);
  EXPECT_EQ(Rows(Browser->NameListBox), std::vector<std::string>({"Freight train (UK)"}));
  EXPECT_EQ(Browser->NameSearchField->text(), "");
  EXPECT_EQ(Browser->SearchInfo->text(), "");
  // Clearing the field shows the sub-category again.
  QTest::keyClicks(Browser->NameSearchField, "foil");
  Browser->NameSearchField->clear();
  EXPECT_EQ(Current(Browser->ScListBox), "Metals");
  EXPECT_EQ(Rows(Browser->NameListBox), std::vector<std::string>({"Aluminium, cans and foil"}));
  Browser->RemoveDatabase(Db.get());
}

// Enter chooses the current match, and nothing when nothing matches.
TEST_F(BrowserTest, EnterInsertsTheMatchOrNothing) {
  auto Db = SearchDb();
  Browser->AddDatabase(Db.get());
  const struct {
    const char* Typed;
    const char* Chosen;
  } Cases[] = {{"elec", "Electricity, UK grid"}, {"elecz", nullptr}, {"ain", nullptr}};
  for (const auto& C : Cases) {
    TScriptedDialogs Dialogs;
    Dialogs.OnExec = [&](QDialog* D) {
      D->show();
      QTest::keyClicks(Browser->NameSearchField, C.Typed);
      QTest::keyClick(Browser->NameSearchField, Qt::Key_Return);
      const int Result = D->result();
      D->hide();
      return Result;
    };
    TVantBase* Chosen = nullptr;
    const bool Accepted =
        Browser->BrowseProcess(phProduction, 3, nkTransport, Chosen, "Freight train (UK)", true);
    EXPECT_EQ(Accepted, C.Chosen != nullptr) << C.Typed;
    EXPECT_EQ(Chosen ? Chosen->Name : std::string("nil"), C.Chosen ? C.Chosen : "nil") << C.Typed;
  }
  Browser->RemoveDatabase(Db.get());
}

// Letters typed in the category list choose a category.
TEST_F(BrowserTest, TypingInTheCategoryListChoosesACategory) {
  Browser->AddDatabase(Ghg.get());
  Prepare(phProduction);
  Browser->show();
  Browser->CtListBox->setFocus();
  const struct {
    const char* Typed;
    const char* Category;
  } Cases[] = {{"t", "Transport"}, {"e", "Energy"}, {"ser", "Services&Infrastructure"}};
  for (const auto& C : Cases) {
    QTest::keyClick(Browser->CtListBox, Qt::Key_Home);
    QTest::keyClicks(Browser->CtListBox, C.Typed);
    EXPECT_EQ(Current(Browser->CtListBox), C.Category) << C.Typed;
  }
  EXPECT_TRUE(Rows(Browser->ScListBox).empty());
}

// With several databases each process shows its database; processes of
// another method than the project's are offered dimmed, with the reason, and
// cannot be chosen.
TEST_F(BrowserTest, SeveralDatabasesShowTheirNamesAndRefuseOtherMethods) {
  Browser->AddDatabase(Ghg.get());
  Prepare(phProduction, 1, nkMaterial, "Steel");
  EXPECT_EQ(Browser->NameListBox->ItemStr(0).find("\tGHG"), std::string::npos);
  EXPECT_TRUE(Browser->DatabaseCaption->isHidden());

  Browser->AddDatabase(Food.get());
  Browser->SetProjectMethod("AR5");
  TScriptedDialogs Dialogs;
  std::vector<std::string> Seen;
  Dialogs.OnExec = [&](QDialog* D) {
    D->show();
    EXPECT_FALSE(Browser->DatabaseCaption->isHidden());
    for (int I = 0; I < Browser->NameListBox->RowCount(); ++I)
      Seen.push_back(Browser->NameListBox->ItemStr(I));
    // Copper is of the other database, calculated with EF 3.1.
    QTest::keyClicks(Browser->NameSearchField, "copper");
    EXPECT_FALSE(Browser->OkButton->isEnabled());
    EXPECT_TRUE(Browser->Refused(Browser->NameListBox->FocusedItem()));
    EXPECT_FALSE(Browser->RefusalLabel->isHidden());
    EXPECT_EQ(Browser->RefusalLabel->text().toStdString(),
              "This process was calculated with EF 3.1, the project with AR5: it cannot be "
              "inserted.");
    QTest::keyClick(Browser->NameSearchField, Qt::Key_Return);
    const int Result = D->result();
    D->hide();
    return Result;
  };
  TVantBase* Chosen = nullptr;
  EXPECT_FALSE(Browser->BrowseProcess(phProduction, 1, nkMaterial, Chosen, "Steel", true));
  EXPECT_EQ(Chosen, nullptr);
  // Metals: Aluminium and Steel of GHG, Copper and steel of Food.
  ASSERT_EQ(Seen.size(), 4u);
  for (const std::string& Row : Seen) {
    const bool OfFood = Row.starts_with("Copper") || Row.starts_with("steel");
    EXPECT_TRUE(Row.ends_with(OfFood ? "\tFood" : "\tGHG")) << Row;
  }
  // A process of the project's method is chosen as before.
  Dialogs.OnExec = [&](QDialog* D) {
    D->show();
    QTest::keyClicks(Browser->NameSearchField, "alu");
    EXPECT_TRUE(Browser->RefusalLabel->isHidden());
    QTest::keyClick(Browser->NameSearchField, Qt::Key_Return);
    const int Result = D->result();
    D->hide();
    return Result;
  };
  EXPECT_TRUE(Browser->BrowseProcess(phProduction, 1, nkMaterial, Chosen, "Steel", true));
  EXPECT_EQ(Chosen, ProcessOf(*Ghg, nkMaterial, "Aluminium"));
}

}  // namespace
