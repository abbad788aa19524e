// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "databasedlgs.h"
#include "databaseform.h"
#include "dbfixture.h"
#include "dialogservice.h"
#include "evsetup.h"
#include "language.h"
#include "project.h"
#include "startupdbs.h"
#include "vantdb.h"

namespace {

void PointStores(const QString& Folder) {
  for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(Format, QSettings::UserScope, Folder + "/user");
    QSettings::setPath(Format, QSettings::SystemScope, Folder + "/system");
  }
}

// The start-up's opening of the databases, with a fresh settings store.
class StartupDatabasesTest : public DbDialogsTest {
 protected:
  void SetUp() override {
    DbDialogsTest::SetUp();
    ASSERT_TRUE(Dir.isValid());
    PointStores(Dir.path());
  }
  void TearDown() override {
    for (TQxObject* Db : Open.List()) Browser.RemoveDatabase(static_cast<TVantDB*>(Db));
    Open.FreeAll();
    PointStores(Dir.path() + "/gone");
    DbDialogsTest::TearDown();
  }
  // The settings as the start-up reads them.
  std::unique_ptr<TEvSetup> ReadSetup() {
    auto Setup = std::make_unique<TEvSetup>();
    Setup->ReadSettings();
    return Setup;
  }
  void WriteUserStore(const QByteArray& Text) {
    ASSERT_TRUE(QDir(Dir.path() + "/user").mkpath(SettingsOrganization));
    QFile File(Dir.path() + "/user/" + SettingsOrganization + "/" + SettingsApplication + ".conf");
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Text);
  }
  std::vector<std::string> OpenNames() const {
    std::vector<std::string> Names;
    for (const TQxObject* Db : Open.List()) Names.push_back(Db->GetName());
    return Names;
  }

  QTemporaryDir Dir;
  TScriptedDialogs Dialogs;
  TObjStrList Open;
  TDatabaseForm Browser;
};

// A first run opens the bundled sample databases, found beside the program
// (here the build tree's data folder), and remembers them.
TEST_F(StartupDatabasesTest, FirstRunOpensTheBundledDatabases) {
  const QStringList Samples = FindSampleDatabases();
  ASSERT_EQ(Samples.size(), 3) << "the build makes the sample databases in "
                               << VANTOR_BINARY_DIR "/data";
  EXPECT_TRUE(Samples[0].startsWith(QDir::cleanPath(VANTOR_BINARY_DIR "/data/")));

  auto Setup = ReadSetup();
  EXPECT_EQ(OpenSettingsDatabases(Open, &Browser, *Setup), 3);
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(OpenNames(),
            std::vector<std::string>({"Grid electricity by country",
                                      "Sample food and water (AGRIBALYSE 3.2)",
                                      "Sample GHG factors (UK DESNZ 2025, US EPA v1.3)"}));
  EXPECT_EQ(Setup->DatabasePaths(), Samples);
  // At once a process can be chosen.
  Browser.Prepare(phProduction, 0, 0, "", true);
  EXPECT_TRUE(Browser.OkButton->isEnabled());
  EXPECT_NE(Browser.DatabaseOf(Browser.NameListBox->FocusedItem()), nullptr);

  // The next start opens them from the remembered list.
  for (TQxObject* Db : Open.List()) Browser.RemoveDatabase(static_cast<TVantDB*>(Db));
  Open.FreeAll();
  auto Next = ReadSetup();
  EXPECT_EQ(Next->DatabasePaths(), Samples);
  EXPECT_EQ(OpenSettingsDatabases(Open, &Browser, *Next, {}), 3);
}

// A user who closed every database, or whose list names files of his own,
// gets no samples; files that cannot be opened are skipped after their
// message, and a second database of a name already open is dropped.
TEST_F(StartupDatabasesTest, SavedListsAreOpenedAsTheyStand) {
  const QString Ghg = Dir.filePath("ghg.vpd");
  const QString Ghg2 = Dir.filePath("ghg2.vpd");
  ObjectStream->SaveToFile(MakeDb("GHG", "AR5", 1, {{"Materials", "Metals", "Steel"}}).get(),
                           Ghg.toStdString());
  ObjectStream->SaveToFile(MakeDb("ghg", "AR6", 2, {{"Materials", "Metals", "Steel"}}).get(),
                           Ghg2.toStdString());
  const QString Missing = Dir.filePath("missing.vpd");

  WriteUserStore("[Database]\nDatabaseCount=0\n");
  EXPECT_EQ(OpenSettingsDatabases(Open, &Browser, *ReadSetup()), 0);

  WriteUserStore(("[Database]\nDatabaseCount=4\nDatabasePath1=" + Missing +
                  "\nDatabasePath2=" + Ghg + "\nDatabasePath3=" + Ghg2 + "\n")
                     .toUtf8());
  EXPECT_EQ(OpenSettingsDatabases(Open, &Browser, *ReadSetup()), 1);
  EXPECT_EQ(OpenNames(), std::vector<std::string>({"GHG"}));
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Cannot find database file " + Missing + ".");
}

// Pictures of the browser and the dialogs with the bundled databases, as a
// user sees them; written to VANTOR_GRAB_DIR when it is set.
TEST_F(StartupDatabasesTest, PicturesOfTheWindows) {
  auto Setup = ReadSetup();
  ASSERT_EQ(OpenSettingsDatabases(Open, &Browser, *Setup), 3);
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  auto Grab = [&](QWidget* W, const QString& Name) {
    W->show();
    QCoreApplication::processEvents();
    const QPixmap Picture = W->grab();
    EXPECT_FALSE(Picture.isNull()) << Name.toStdString();
    if (!Folder.isEmpty()) Picture.save(Folder + "/" + Name + ".png");
    W->hide();
  };

  Browser.Prepare(phProduction, 1, nkMaterial, "Steel, cans", true);
  Grab(&Browser, "browser-co2");
  Browser.Prepare(phUse, 2, nkEnergy, "", false);
  QTest::keyClicks(Browser.NameSearchField, "Tap");
  Grab(&Browser, "browser-use-points");
  // A search over every category, with the processes of the other method
  // dimmed, and one that finds nothing.
  Browser.SetProjectMethod(static_cast<const TVantDB*>(Open.At(1))->Method);
  Browser.Prepare(phProduction, 1, nkMaterial, "", true);
  QTest::keyClicks(Browser.NameSearchField, "elec");
  Grab(&Browser, "browser-search");
  QTest::keyClicks(Browser.NameSearchField, "zz");
  Grab(&Browser, "browser-search-none");
  // A project of the food database's method: the greenhouse-gas processes
  // are refused.
  Browser.SetProjectMethod(static_cast<const TVantDB*>(Open.At(0))->Method);
  Browser.Prepare(phProduction, 1, nkMaterial, "", true);
  QTest::keyClicks(Browser.NameSearchField, "steel");
  Grab(&Browser, "browser-refused");
  // The same in German: the count and the reason in the language in use.
  const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};
  RegisterProgramWindows();
  ASSERT_TRUE(SetLanguage("DE", Folders));
  Browser.Prepare(phProduction, 1, nkMaterial, "", true);
  QTest::keyClicks(Browser.NameSearchField, "steel");
  EXPECT_EQ(Browser.SearchInfo->text(), "5 Prozesse gefunden");
  Grab(&Browser, "browser-refused-de");
  ASSERT_TRUE(SetLanguage(BaseLanguage, Folders));
  Browser.SetProjectMethod(std::string());

  TSelectDatabaseDlg Select(&Browser);
  TDatabasesDlg List(&Browser);
  TUpdateDatabaseDlg Update(&Select);
  List.ListBox->SetCollection(&Open, false);
  Grab(&List, "databases");
  List.ListBox->SetCollection(nullptr, false);

  Select.setWindowTitle("Select new database");
  Select.ListBox->SetCollection(&Open, false);
  Grab(&Select, "select-database");
  Select.ListBox->SetCollection(nullptr, false);

  TProject Project("me", 45000);
  const auto* Ghg = static_cast<const TVantDB*>(Open.At(1));
  Project.FindOrAddDbRef(Ghg->Name, Ghg->Method, Ghg->DbNumber);
  const auto* Food = static_cast<const TVantDB*>(Open.At(0));
  Project.FindOrAddDbRef(Food->Name, Food->Method, Food->DbNumber);
  static_cast<TVantDBRef*>(Project.DbRefs().At(0))->UseCount = 12;
  Update.ListBox->SetCollection(&Project.DbRefs(), false);
  Grab(&Update, "update-processes");
  Update.ListBox->SetCollection(nullptr, false);
}

}  // namespace
