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

}  // namespace
