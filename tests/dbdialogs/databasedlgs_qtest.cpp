// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "databasedlgs.h"
#include "databaseform.h"
#include "dbfixture.h"
#include "dialogservice.h"
#include "evsetup.h"
#include "project.h"
#include "vantdb.h"

namespace {

void PointStores(const QString& Folder) {
  for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(Format, QSettings::UserScope, Folder + "/user");
    QSettings::setPath(Format, QSettings::SystemScope, Folder + "/system");
  }
}

// The three dialogs over the browser, the host's list of open databases,
// database files in a folder, the settings in a temporary store and every
// question answered by script.
class DatabaseDialogsTest : public DbDialogsTest {
 protected:
  void SetUp() override {
    DbDialogsTest::SetUp();
    ASSERT_TRUE(Dir.isValid());
    PointStores(Dir.path());
    Open.OwnsItems = true;
    Ghg = Save("ghg.vpd", *MakeDb("GHG", "AR5", 1,
                                  {{"Materials", "Metals", "Steel", "kg", "2.5", ""},
                                   {"Energy", "Electricity", "Grid", "kWh", "0.2", ""}}));
    Ghg2025 = Save("ghg2025.vpd", *MakeDb("GHG 2025", "AR5", 3,
                                          {{"Materials", "Metals", "Steel", "kg", "2.4", ""},
                                           {"Energy", "Electricity", "Grid", "kWh", "0.19", ""}}));
    GhgLower = Save("ghg-lower.vpd", *MakeDb("ghg", "AR6", 4,
                                             {{"Materials", "Metals", "Steel", "kg", "2.6", ""},
                                              {"Energy", "Electricity", "Grid", "kWh", "1", ""}}));
    Food = Save("food.vpd", *MakeDb("Food", "EF 3.1", 2, {{"Materials", "Grains", "Wheat"}}));
  }
  void TearDown() override {
    // The host frees its databases after taking them out of the browser.
    for (TQxObject* Db : Open.List()) Browser.RemoveDatabase(static_cast<TVantDB*>(Db));
    Open.FreeAll();
    PointStores(Dir.path() + "/gone");
    DbDialogsTest::TearDown();
  }

  QString Save(const QString& Name, const TVantDB& Db) {
    const QString Path = Dir.filePath(Name);
    ObjectStream->SaveToFile(&Db, Path.toStdString());
    return Path;
  }
  // Adds a file through the list dialog's "&Add".
  void AddFile(const QString& Path) {
    Dialogs.Files.push_back(Path);
    Dialogs.OnExec = [](QDialog* D) {
      static_cast<TDatabasesDlg*>(D)->AddButton->click();
      return int(QDialog::Accepted);
    };
    ListDlg.ShowDatabaseList(Open);
  }
  std::vector<std::string> OpenNames() const {
    std::vector<std::string> Names;
    for (const TQxObject* Db : Open.List()) Names.push_back(Db->GetName());
    return Names;
  }
  QString LastMessage() const {
    return Dialogs.Messages.empty() ? QString() : Dialogs.Messages.back().Text;
  }

  QTemporaryDir Dir;
  TScriptedDialogs Dialogs;
  TObjStrList Open;
  TDatabaseForm Browser;
  TSelectDatabaseDlg SelectDlg{&Browser};
  TDatabasesDlg ListDlg{&Browser};
  TUpdateDatabaseDlg UpdateDlg{&SelectDlg};
  QString Ghg, Ghg2025, GhgLower, Food;
};

TEST_F(DatabaseDialogsTest, AddsADatabaseAndRefusesASecondOfTheSameName) {
  AddFile(Ghg);
  EXPECT_EQ(OpenNames(), std::vector<std::string>({"GHG"}));
  EXPECT_TRUE(Dialogs.Messages.empty());
  ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
  EXPECT_EQ(Dialogs.FileDialogs[0].Filter, "Database (*.VPD *.vpd)");
  const auto* Added = static_cast<const TVantDB*>(Open.At(0));
  EXPECT_EQ(Added->FileName, Ghg.toStdString());
  EXPECT_EQ(Browser.DatabaseOf(ProcessOf(*Added, nkMaterial, "Steel")), Added);
  // The next file dialog starts where the file was.
  EXPECT_EQ(ReadDir(TSettingsDir::Database), Dir.path());

  AddFile(GhgLower);
  EXPECT_EQ(LastMessage(), "Database 'ghg' already exists.");
  EXPECT_EQ(Dialogs.Messages.back().Type, TMsgType::Error);
  EXPECT_EQ(OpenNames(), std::vector<std::string>({"GHG"}));
}

// Files that are no database are refused with a message naming them, and
// what is open stays open.
TEST_F(DatabaseDialogsTest, RefusesFilesThatAreNoDatabase) {
  AddFile(Ghg);
  QByteArray Good;
  {
    QFile File(Ghg);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    Good = File.readAll();
  }
  TProject Project("me", 45000);
  const QString ProjectFile = Dir.filePath("kettle.vpj");
  ObjectStream->SaveToFile(&Project, ProjectFile.toStdString());

  struct TCase {
    const char* File;
    QByteArray Bytes;  // nothing written when null
    QString Expected;  // %1 is the path
  } Cases[] = {
      {"missing.vpd", QByteArray(), "Cannot find database file %1."},
      {"other.vpd", QByteArrayLiteral("PK\x03\x04 a zip archive, not ours"),
       "Chosen databasefile '%1' \nis too old (incompatible with current program version)."},
      {"empty.vpd", QByteArray(""),
       "Chosen databasefile '%1' \nis too old (incompatible with current program version)."},
      {"truncated.vpd", Good.left(Good.size() / 2), ""},
      {"kettle.vpj", QByteArray(), "Chosen file '%1' is not a process database."},
  };
  for (const TCase& C : Cases) {
    const QString Path = Dir.filePath(C.File);
    if (!C.Bytes.isNull()) {
      QFile File(Path);
      ASSERT_TRUE(File.open(QIODevice::WriteOnly));
      File.write(C.Bytes);
    }
    const size_t Before = Dialogs.Messages.size();
    AddFile(Path);
    ASSERT_EQ(Dialogs.Messages.size(), Before + 1) << C.File;
    EXPECT_EQ(Dialogs.Messages.back().Type, TMsgType::Error);
    if (!C.Expected.isEmpty())
      EXPECT_EQ(LastMessage(), C.Expected.arg(Path));
    else
      EXPECT_TRUE(LastMessage().startsWith("Cannot read database file " + Path + ":\n"))
          << LastMessage().toStdString();
    EXPECT_EQ(OpenNames(), std::vector<std::string>({"GHG"})) << C.File;
  }
}

TEST_F(DatabaseDialogsTest, RemovesTheCurrentDatabaseWhenConfirmed) {
  AddFile(Ghg);
  AddFile(Food);
  auto Remove = [this](std::function<void(TDatabasesDlg*)> Before) {
    Dialogs.OnExec = [Before](QDialog* D) {
      auto* Dlg = static_cast<TDatabasesDlg*>(D);
      Before(Dlg);
      Dlg->RemoveButton->click();
      return int(QDialog::Accepted);
    };
    ListDlg.ShowDatabaseList(Open);
  };
  // Answered No: nothing changes.
  Dialogs.Answers.push_back(TMsgResult::No);
  Remove([](TDatabasesDlg* D) { D->ListBox->SetItemIndex(1); });
  EXPECT_EQ(LastMessage(), "Remove database 'GHG'?");
  EXPECT_EQ(OpenNames(), std::vector<std::string>({"Food", "GHG"}));

  Remove([](TDatabasesDlg* D) { D->ListBox->SetItemIndex(1); });
  EXPECT_EQ(OpenNames(), std::vector<std::string>({"Food"}));
  Browser.Prepare(phProduction, 0, 0, "", false);
  EXPECT_EQ(Browser.NameListBox->ItemStr(0), "Wheat\tkg\t2");

  Remove([](TDatabasesDlg*) {});
  EXPECT_TRUE(Open.Count() == 0);
  Browser.Prepare(phProduction, 0, 0, "", false);
  EXPECT_EQ(Browser.NameListBox->RowCount(), 0);

  // With no current database nothing is asked.
  const size_t Asked = Dialogs.Messages.size();
  Remove([](TDatabasesDlg*) {});
  EXPECT_EQ(Dialogs.Messages.size(), Asked);
}

TEST_F(DatabaseDialogsTest, SelectionOffersTheOpenDatabases) {
  AddFile(Ghg);
  AddFile(Food);
  TVantDB* Chosen = nullptr;
  bool OkEnabledEmpty = true;
  Dialogs.OnExec = [&](QDialog* D) {
    auto* Dlg = static_cast<TSelectDatabaseDlg*>(D);
    EXPECT_EQ(Dlg->windowTitle(), "Select database");
    EXPECT_TRUE(Dlg->AddButton->isHidden());
    EXPECT_TRUE(Dlg->OkButton->isEnabled());
    Dlg->ListBox->SetItemIndex(-1);
    OkEnabledEmpty = Dlg->OkButton->isEnabled();
    Dlg->ListBox->SetItemIndex(1);
    Dlg->OkButton->click();
    return D->result();
  };
  ASSERT_TRUE(SelectDlg.SelectDatabase(Open, "Select database", false, Chosen));
  EXPECT_FALSE(OkEnabledEmpty);
  EXPECT_EQ(Chosen->Name, "GHG");

  // "&Add" closes the dialog with the added database.
  Dialogs.Files.push_back(Ghg2025);
  Dialogs.OnExec = [](QDialog* D) {
    auto* Dlg = static_cast<TSelectDatabaseDlg*>(D);
    EXPECT_FALSE(Dlg->AddButton->isHidden());
    Dlg->AddButton->click();
    return D->result();
  };
  ASSERT_TRUE(SelectDlg.SelectDatabase(Open, "Select new database", true, Chosen));
  EXPECT_EQ(Chosen->Name, "GHG 2025");
  EXPECT_EQ(Open.Count(), 3);
  // A file of a database already open answers that one.
  Dialogs.Files.push_back(GhgLower);
  ASSERT_TRUE(SelectDlg.SelectDatabase(Open, "Select new database", true, Chosen));
  EXPECT_EQ(Chosen->Name, "GHG");
  EXPECT_EQ(LastMessage(), "Database 'ghg' already exists.");
  EXPECT_EQ(Open.Count(), 3);

  // Cancel chooses nothing.
  Dialogs.OnExec = [](QDialog* D) {
    static_cast<TSelectDatabaseDlg*>(D)->CancelButton->click();
    return D->result();
  };
  EXPECT_FALSE(SelectDlg.SelectDatabase(Open, "Select database", false, Chosen));
  EXPECT_EQ(Chosen, nullptr);
}

// A project with lines from "GHG", updated in the update dialog.
class UpdateDialogTest : public DatabaseDialogsTest {
 protected:
  void SetUp() override {
    DatabaseDialogsTest::SetUp();
    for (const QString& File : {Ghg, Ghg2025, Food}) AddFile(File);
    RefId = AddLine("GHG", "AR5", 1, nkMaterial, "Steel");
  }
  int32_t AddLine(const std::string& Db, const std::string& Method, int16_t Number, uint8_t Kind,
                  const std::string& Name) {
    const int32_t Id = Project.FindOrAddDbRef(Db, Method, Number);
    auto Line = std::make_unique<TVantNode>(Id);
    Line->Kind = Kind;
    Line->Name = Name;
    Project.ProductNode->AddChild(std::move(Line));
    return Id;
  }
  TVantDBRef* Ref() const {
    TVantDBRef* R = nullptr;
    Project.FindDbRef(RefId, R);
    return R;
  }
  // Runs the update dialog: Steps drives it, Choose picks the new database
  // in the selection dialog (nothing chosen when empty).
  bool Run(const std::function<void(TUpdateDatabaseDlg*)>& Steps, const std::string& Choose) {
    Dialogs.OnExec = [this, Steps, Choose](QDialog* D) {
      if (auto* Select = dynamic_cast<TSelectDatabaseDlg*>(D)) {
        EXPECT_EQ(Select->windowTitle(), "Select new database");
        if (Choose.empty()) return int(QDialog::Rejected);
        TQxObject* Db = nullptr;
        Open.FindName(Choose, Db);
        Select->ListBox->SetItemIndex(Open.IndexOf(Db));
        Select->OkButton->click();
        return Select->result();
      }
      Steps(static_cast<TUpdateDatabaseDlg*>(D));
      return D->isVisible() ? int(QDialog::Rejected) : D->result();
    };
    return UpdateDlg.ShowUpdateProcesses(&Project, Open);
  }

  TProject Project{"me", 45000};
  int32_t RefId = 0;
};

TEST_F(UpdateDialogTest, CancelChangesNothing) {
  // Cancelled at the selection of the new database.
  EXPECT_FALSE(Run(
      [](TUpdateDatabaseDlg* D) {
        EXPECT_EQ(D->ListBox->ItemStr(0), "GHG\tAR5\t0");
        D->UpdateButton->click();
        D->CancelButton->click();
      },
      ""));
  EXPECT_TRUE(Dialogs.Messages.empty());
  // Answered No at the question; Cancel then asks nothing.
  Dialogs.Answers = {TMsgResult::No};
  EXPECT_FALSE(Run(
      [](TUpdateDatabaseDlg* D) {
        D->UpdateButton->click();
        D->CancelButton->click();
      },
      "GHG 2025"));
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(LastMessage(), "Update all processes from database 'GHG' to database 'GHG 2025'?");
  EXPECT_EQ(Ref()->Name, "GHG");
  EXPECT_EQ(Ref()->DbNumber, 1);
}

TEST_F(UpdateDialogTest, UpdatesAndAsksBeforeDroppingTheUpdate) {
  // Yes to the update, Ok to the count of lines, No to dropping it.
  Dialogs.Answers = {TMsgResult::Yes, TMsgResult::Ok, TMsgResult::No};
  bool StillOpen = false;
  EXPECT_TRUE(Run(
      [&](TUpdateDatabaseDlg* D) {
        D->show();
        D->UpdateButton->click();
        EXPECT_TRUE(D->Changed());
        EXPECT_EQ(D->ListBox->ItemStr(0), "GHG 2025\tAR5\t0");
        // Cancel after an update asks; No keeps the dialog open.
        D->CancelButton->click();
        StillOpen = D->isVisible();
        D->OkButton->click();
      },
      "GHG 2025"));
  EXPECT_TRUE(StillOpen);
  EXPECT_EQ(LastMessage(), "Data has changed. Cancel these changes?");
  ASSERT_EQ(Dialogs.Messages.size(), 3u);
  EXPECT_EQ(Dialogs.Messages[1].Type, TMsgType::Information);
  EXPECT_EQ(Dialogs.Messages[1].Text, "1 line was updated.");
  EXPECT_EQ(Ref()->Name, "GHG 2025");
  EXPECT_EQ(Ref()->DbNumber, 3);
}

// A database with the name of the reference in other letter case asks
// first; an update that makes the methods one enables OK.
TEST_F(UpdateDialogTest, SameNameQuestionAndMethodsOfTheProject) {
  // The lines came from an older "ghg" of another method.
  Ref()->Name = "ghg";
  Ref()->Method = "AR4";
  AddLine("Food", "EF 3.1", 2, nkMaterial, "Wheat");
  bool OkBefore = true;
  bool OkAfter = true;
  EXPECT_FALSE(Run(
      [&](TUpdateDatabaseDlg* D) {
        OkBefore = D->OkButton->isEnabled();
        D->ListBox->SetItemIndex(1);  // "ghg" after "Food"
        D->UpdateButton->click();
        OkAfter = D->OkButton->isEnabled();
        D->CancelButton->click();  // and drop the changes
      },
      "GHG"));
  ASSERT_EQ(Dialogs.Messages.size(), 4u);
  EXPECT_EQ(Dialogs.Messages[0].Text,
            "The selected databases have the same name ('GHG'). Continue?");
  EXPECT_EQ(Dialogs.Messages[2].Text, "1 line was updated.");
  EXPECT_EQ(Dialogs.Messages[3].Text, "Data has changed. Cancel these changes?");
  EXPECT_FALSE(OkBefore);
  EXPECT_FALSE(OkAfter);  // AR5 and EF 3.1 still differ
  // The dialog worked on the project it was given; the host drops it.
  EXPECT_EQ(Ref()->Method, "AR5");
}

TEST_F(UpdateDialogTest, UnifiedMethodsEnableOk) {
  AddLine("GHG 2025", "EF 3.1", 3, nkEnergy, "Grid");
  bool OkBefore = true;
  bool OkAfter = false;
  Run(
      [&](TUpdateDatabaseDlg* D) {
        OkBefore = D->OkButton->isEnabled();
        D->ListBox->SetItemIndex(1);  // "GHG 2025", said to be of EF 3.1
        D->UpdateButton->click();
        OkAfter = D->OkButton->isEnabled();
        D->OkButton->click();
      },
      "GHG");
  EXPECT_FALSE(OkBefore);
  EXPECT_TRUE(OkAfter);
}

// A process missing from the new database: the model's message, and
// nothing changed.
TEST_F(UpdateDialogTest, MissingProcessChangesNothing) {
  EXPECT_FALSE(Run(
      [](TUpdateDatabaseDlg* D) {
        D->UpdateButton->click();
        EXPECT_FALSE(D->Changed());
        D->CancelButton->click();
      },
      "Food"));
  EXPECT_EQ(LastMessage(),
            "Cannot find Material process 'Steel' in database 'Food'. Processes will not be "
            "updated.");
  EXPECT_EQ(Ref()->Name, "GHG");
}

}  // namespace
