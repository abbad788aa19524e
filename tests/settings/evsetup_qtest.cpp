// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "evsetup.h"
#include "outputmm.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "vantdb.h"

namespace {

// Where QSettings goes once a test is over, so that nothing after the
// settings tests can reach the tester's own store.
QString Sandbox() {
  static QTemporaryDir Dir;
  return Dir.path();
}

void PointStores(const QString& User, const QString& System) {
  for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(Format, QSettings::UserScope, User);
    QSettings::setPath(Format, QSettings::SystemScope, System);
  }
}

// Both stores in temporary folders, written and inspected as the INI files
// they are on this system.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UserDir.isValid());
    ASSERT_TRUE(SystemDir.isValid());
    PointStores(UserDir.path(), SystemDir.path());
  }
  void TearDown() override {
    SetUnknownChar('#');
    PointStores(Sandbox() + "/user", Sandbox() + "/system");
  }

  static void WriteFile(const QString& Folder, const QByteArray& Text) {
    ASSERT_TRUE(QDir(Folder).mkpath(SettingsOrganization));
    QFile File(Folder + "/" + SettingsOrganization + "/" + SettingsApplication + ".conf");
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Text);
  }
  void WriteUserFile(const QByteArray& Text) { WriteFile(UserDir.path(), Text); }
  void WriteSystemFile(const QByteArray& Text) { WriteFile(SystemDir.path(), Text); }

  static QVariant Stored(const QString& Key) { return OpenSettings()->value(Key); }

  QTemporaryDir UserDir;
  QTemporaryDir SystemDir;
};

// Stored texts and what the settings object makes of them. The windows'
// defaults are in place before the read, as at start-up.
struct TReadCase {
  const char* File;
  std::function<int(const TEvSetup&)> Field;
  int Expected;
};

TEST_F(SettingsTest, ReadsStoredTextsWithTheirRules) {
  using S = const TEvSetup&;
  auto State = [](S E) { return E.MainFormState; };
  auto Bar = [](S E) { return int(E.IndicatorBar); };
  const std::vector<TReadCase> Cases = {
      {"[Windows]\nMainFormState=3\n", State, 0},
      {"[Windows]\nMainFormState=258\n", State, 2},
      {"[Windows]\nMainFormState=-1\n", State, 0},
      {"[Windows]\nMainFormState=1\n", State, 1},
      {"[Windows]\nMainFormState=abc\n", State, 2},
      {"", State, 2},
      {"[Windows]\nIndicatorBar=abc\n", Bar, 1},
      {"[Windows]\nIndicatorBar=0\n", Bar, 0},
      {"[Windows]\nIndicatorBar=5\n", Bar, 1},
      {"[Windows]\nIndicatorBar=-1\n", Bar, 1},
      {"[Windows]\nShowCO2Equivalents=0\n", [](S E) { return int(E.ShowCO2Equivalents); }, 0},
      {"[Windows]\nGraphForm=abc\n", [](S E) { return int(E.GraphForm); }, 0},
      {"[Windows]\nGraphFormChartType=257\n", [](S E) { return E.GraphFormChartType; }, 1},
      {"[Windows]\nMainFormLeft=12x\n", [](S E) { return E.MainFormLeft; }, 10},
      {"[Windows]\nMainFormWidth=99999999999\n", [](S E) { return E.MainFormWidth; }, 640},
      {"[Windows]\nGraphFormTop=-20\n", [](S E) { return E.GraphFormTop; }, -20},
      {"", [](S E) { return E.GraphFormLeft; }, 446},
      {"[Project]\nOpen=1\n", [](S E) { return int(E.ProjectOpen); }, 1},
  };
  for (const TReadCase& Case : Cases) {
    SCOPED_TRACE(Case.File);
    WriteUserFile(Case.File);
    TEvSetup Setup;
    Setup.SetMainFormDefaults(wsMaximized, 10, 20, 640, 480);
    Setup.SetGraphFormDefaults(446, 98, 483, 355);
    Setup.ReadSettings();
    EXPECT_EQ(Case.Field(Setup), Case.Expected);
  }
}

struct TDatabaseCase {
  const char* File;
  QStringList Expected;
};

TEST_F(SettingsTest, DatabaseListFollowsTheCount) {
  const std::vector<TDatabaseCase> Cases = {
      {"[Database]\nDatabaseCount=2\nDatabasePath1=/a.VPD\n", {"/a.VPD", ""}},
      {"[Database]\nDatabaseCount=1\nDatabasePath1=/a.VPD\nDatabasePath2=/b.VPD\n", {"/a.VPD"}},
      {"[Database]\nDatabaseCount=abc\nDatabasePath1=/a.VPD\n", {}},
      {"[Database]\nDatabaseCount=-2\nDatabasePath1=/a.VPD\n", {}},
      {"[Database]\nDatabasePath1=/a.VPD\n", {}},
  };
  for (const TDatabaseCase& Case : Cases) {
    SCOPED_TRACE(Case.File);
    WriteUserFile(Case.File);
    TEvSetup Setup;
    Setup.SetDatabasePaths({"/left/over.VPD"});
    Setup.ReadSettings();
    EXPECT_EQ(Setup.DatabasePaths(), Case.Expected);
    EXPECT_EQ(Setup.Databases->Count(), int(Case.Expected.size()));
  }
}

TEST_F(SettingsTest, DamagedDatabaseCountDoesNotFillMemory) {
  WriteUserFile("[Database]\nDatabaseCount=2000000000\nDatabasePath1=/a.VPD\n");
  TEvSetup Setup;
  Setup.ReadSettings();
  ASSERT_EQ(Setup.Databases->Count(), 1000);
  EXPECT_EQ(Setup.DatabasePaths().front(), "/a.VPD");
}

struct TUnknownCase {
  std::optional<QByteArray> Stored;
  char Current;
  char Expected;
  QString StoredAfter;
};

TEST_F(SettingsTest, UnknownCharIsAppliedOrWrittenBack) {
  const std::vector<TUnknownCase> Cases = {
      {std::nullopt, '#', '#', "#"},
      {QByteArray(""), '#', '#', "#"},
      {std::nullopt, '\xA7', '\xA7', QString::fromUtf8("\xC2\xA7")},
      {QByteArray("*abc"), '#', '*', "*abc"},
      {QByteArray("\xC2\xA7"), '#', '\xA7', QString::fromUtf8("\xC2\xA7")},
  };
  for (const TUnknownCase& Case : Cases) {
    SCOPED_TRACE(Case.Stored.value_or("(missing)").toStdString());
    WriteUserFile(Case.Stored ? "[Options]\nUnknownChar=" + *Case.Stored + "\n" : "");
    SetUnknownChar(Case.Current);
    TEvSetup Setup;
    Setup.ReadSettings();
    EXPECT_EQ(UnknownChar(), Case.Expected);
    EXPECT_EQ(Setup.UnknownChar, Case.Expected);
    EXPECT_EQ(Stored("Options/UnknownChar").toString(), Case.StoredAfter);
    // The written value is read back as written on the next start.
    SetUnknownChar('@');
    TEvSetup Again;
    Again.ReadSettings();
    EXPECT_EQ(UnknownChar(), Case.Expected);
  }
}

TEST_F(SettingsTest, ShorterListLeavesStalePathsBehind) {
  WriteUserFile(
      "[Database]\nDatabaseCount=3\nDatabasePath1=/one.VPD\nDatabasePath2=/two.VPD\n"
      "DatabasePath3=/three.VPD\n");
  TEvSetup Setup;
  Setup.SetDatabasePaths({"/new.VPD"});
  Setup.WriteSettings();

  EXPECT_EQ(Stored("Database/DatabaseCount").toString(), "1");
  EXPECT_EQ(Stored("Database/DatabasePath1").toString(), "/new.VPD");
  EXPECT_EQ(Stored("Database/DatabasePath2").toString(), "/two.VPD");
  EXPECT_EQ(Stored("Database/DatabasePath3").toString(), "/three.VPD");
  TEvSetup Read;
  Read.ReadSettings();
  EXPECT_EQ(Read.DatabasePaths(), QStringList{"/new.VPD"});
}

TEST_F(SettingsTest, EveryValueSurvivesWriteAndRead) {
  TEvSetup Written;
  // A name that Windows-1252 cannot hold and one with a comma, which the
  // INI format would otherwise split into a list.
  const QString Wide = QString::fromUtf8("/home/\xE6\x97\xA5\xE6\x9C\xAC/\xC3\xA9.VPD");
  Written.SetDatabasePaths({Wide, "/data/a, b.VPD", ""});
  Written.ProjectOpen = true;
  Written.ProjectPath = "/home/p/Kettle.VPJ";
  Written.MainFormState = wsMinimized;
  Written.MainFormLeft = -8;
  Written.MainFormTop = 7;
  Written.MainFormWidth = 1024;
  Written.MainFormHeight = 700;
  Written.IndicatorBar = false;
  Written.ShowCO2Equivalents = false;
  Written.AutoScaleUnits = false;
  Written.GraphForm = true;
  Written.GraphFormLeft = 1;
  Written.GraphFormTop = 2;
  Written.GraphFormWidth = 3;
  Written.GraphFormHeight = 4;
  Written.GraphFormStayOnTop = true;
  Written.GraphFormChartType = 1;
  Written.SkinName = "Topaz";
  Written.ColumnWidths[0] = {300, 0, 75};
  Written.WriteSettings();

  // Every value is text, under the section and name the store has always
  // used; the unknown character is not the writer's business.
  const auto Store = OpenSettings();
  QStringList Keys = Store->allKeys();
  Keys.sort();
  QStringList Expected = {
      "Database/DatabaseCount",
      "Database/DatabasePath1",
      "Database/DatabasePath2",
      "Database/DatabasePath3",
      "Project/Open",
      "Project/Path",
      "Windows/MainFormState",
      "Windows/MainFormLeft",
      "Windows/MainFormTop",
      "Windows/MainFormWidth",
      "Windows/MainFormHeight",
      "Windows/IndicatorBar",
      "Windows/ShowCO2Equivalents",
      "Windows/AutoScaleUnits",
      "Windows/GraphForm",
      "Windows/GraphFormLeft",
      "Windows/GraphFormTop",
      "Windows/GraphFormWidth",
      "Windows/GraphFormHeight",
      "Windows/GraphFormStayOnTop",
      "Windows/GraphFormChartType",
      "Windows/SkinName",
      "Windows/ProductionColumns",
      "Windows/UseColumns",
      "Windows/DisposalColumns",
  };
  Expected.sort();
  EXPECT_EQ(Keys, Expected);
  for (const QString& Key : Keys) {
    EXPECT_EQ(Store->value(Key).typeId(), QMetaType::QString) << Key.toStdString();
  }
  EXPECT_EQ(Store->value("Project/Open").toString(), "1");
  EXPECT_EQ(Store->value("Windows/IndicatorBar").toString(), "0");
  EXPECT_EQ(Store->value("Windows/MainFormLeft").toString(), "-8");

  TEvSetup Read;
  Read.SetMainFormDefaults(wsMaximized, 0, 0, 10, 10);
  Read.SetGraphFormDefaults(0, 0, 10, 10);
  Read.ReadSettings();
  EXPECT_EQ(Read.DatabasePaths(), Written.DatabasePaths());
  EXPECT_EQ(Read.Databases->At(0)->GetName(), Wide.toUtf8().toStdString());
  EXPECT_EQ(Read.ProjectOpen, true);
  EXPECT_EQ(Read.ProjectPath, Written.ProjectPath);
  EXPECT_EQ(Read.MainFormState, wsMinimized);
  EXPECT_EQ(Read.MainFormLeft, -8);
  EXPECT_EQ(Read.MainFormTop, 7);
  EXPECT_EQ(Read.MainFormWidth, 1024);
  EXPECT_EQ(Read.MainFormHeight, 700);
  EXPECT_EQ(Read.IndicatorBar, false);
  EXPECT_EQ(Read.ShowCO2Equivalents, false);
  EXPECT_EQ(Read.AutoScaleUnits, false);
  EXPECT_EQ(Read.GraphForm, true);
  EXPECT_EQ(Read.GraphFormLeft, 1);
  EXPECT_EQ(Read.GraphFormTop, 2);
  EXPECT_EQ(Read.GraphFormWidth, 3);
  EXPECT_EQ(Read.GraphFormHeight, 4);
  EXPECT_EQ(Read.GraphFormStayOnTop, true);
  EXPECT_EQ(Read.GraphFormChartType, 1);
  EXPECT_EQ(Read.SkinName, "Topaz");
  EXPECT_EQ(Store->value("Windows/ProductionColumns").toString(), "300,0,75");
  EXPECT_EQ(Read.ColumnWidths[0], (std::vector<int32_t>{300, 0, 75}));
  EXPECT_TRUE(Read.ColumnWidths[1].empty());
  EXPECT_TRUE(Read.GraphFormPlaced);
}

// Column widths a user or a damaged file wrote: what does not read as a
// width counts as the column's own width (0); a store without the chart
// window's place lets it open beside the main window.
TEST_F(SettingsTest, ColumnWidthsReadWhatTheyCan) {
  struct TCase {
    const char* Stored;
    std::vector<int32_t> Expected;
  };
  const TCase Cases[] = {
      {"", {}},
      {" 120 , 60,", {120, 60, 0}},
      {"abc,-5,70,9999999", {0, 0, 70, 0}},
  };
  for (const TCase& C : Cases) {
    {
      const auto Store = OpenSettings();
      Store->setValue("Windows/UseColumns", QString::fromLatin1(C.Stored));
    }
    TEvSetup Setup;
    Setup.ReadSettings();
    EXPECT_EQ(Setup.ColumnWidths[1], C.Expected) << C.Stored;
    EXPECT_FALSE(Setup.GraphFormPlaced);
  }
}

TEST_F(SettingsTest, MissingValuesReadAsDefaults) {
  TEvSetup Setup;
  Setup.SetMainFormDefaults(wsMaximized, 5, 6, 800, 595);
  Setup.SetGraphFormDefaults(446, 98, 483, 355);
  Setup.ReadSettings();
  EXPECT_EQ(Setup.Databases->Count(), 0);
  EXPECT_FALSE(Setup.ProjectOpen);
  EXPECT_EQ(Setup.ProjectPath, "");
  EXPECT_EQ(Setup.MainFormState, wsMaximized);
  EXPECT_EQ(Setup.MainFormLeft, 5);
  EXPECT_EQ(Setup.MainFormHeight, 595);
  EXPECT_TRUE(Setup.IndicatorBar);
  EXPECT_TRUE(Setup.ShowCO2Equivalents);
  EXPECT_FALSE(Setup.GraphForm);
  EXPECT_EQ(Setup.GraphFormWidth, 483);
  EXPECT_FALSE(Setup.GraphFormStayOnTop);
  EXPECT_EQ(Setup.GraphFormChartType, 0);
  EXPECT_EQ(Setup.SkinName, "Office2007");
}

TEST_F(SettingsTest, DialogFoldersDefaultBelowTheDataFolder) {
  const QString Saved = DataFolder;
  DataFolder = "/home/u/Documents/Vantor";
  EXPECT_EQ(ReadDir(TSettingsDir::Project), "/home/u/Documents/Vantor/Project");
  EXPECT_EQ(ReadDir(TSettingsDir::Database), "/home/u/Documents/Vantor/Database");

  WriteDir(TSettingsDir::Database, "/srv/db");
  EXPECT_EQ(Stored("Dirs/DatabaseDir").toString(), "/srv/db");
  EXPECT_EQ(ReadDir(TSettingsDir::Database), "/srv/db");
  EXPECT_EQ(ReadDir(TSettingsDir::Project), "/home/u/Documents/Vantor/Project");
  DataFolder = Saved;
}

// An installation's presets: sections with values, a value outside any
// section, a deeper group and raw bytes in Qt's notation.
const char* const MachineFile =
    "[General]\nLoose=1\n"
    "[Database]\nDatabaseCount=1\nDatabasePath1=/opt/vantor/Base.VPD\n"
    "[Windows]\nSkinName=Vista\nSub\\Deep=1\nBlob=@ByteArray(\\0\\x1)\n";

TEST_F(SettingsTest, FirstRunCopiesTheMachinePresets) {
  WriteSystemFile(MachineFile);
  WriteUserFile("[Windows]\nSkinName=Topaz\nMainFormTop=3\n");
  CopyMachineSettings();

  const auto Store = OpenSettings();
  EXPECT_EQ(Store->value("Database/DatabaseCount").toString(), "1");
  EXPECT_EQ(Store->value("Database/DatabasePath1").toString(), "/opt/vantor/Base.VPD");
  EXPECT_EQ(Store->value("Windows/SkinName").toString(), "Vista");
  EXPECT_EQ(Store->value("Windows/MainFormTop").toString(), "3");
  // A value is copied as the text it is, whatever type that text names.
  EXPECT_EQ(Store->value("Windows/Blob").toString(), "@ByteArray(\\0\\x1)");
  EXPECT_FALSE(Store->contains("Loose"));
  EXPECT_FALSE(Store->contains("Windows/Sub/Deep"));
}

TEST_F(SettingsTest, NoCopyOnceTheUserHasDatabases) {
  WriteSystemFile(MachineFile);
  WriteUserFile("[Database]\nDatabaseCount=0\n");
  CopyMachineSettings();

  const auto Store = OpenSettings();
  EXPECT_EQ(Store->value("Database/DatabaseCount").toString(), "0");
  EXPECT_FALSE(Store->contains("Windows/SkinName"));
}

TEST_F(SettingsTest, CopyFailsWhenTheUserStoreCannotBeWritten) {
  WriteSystemFile(MachineFile);
  // A file where the store's folder should be.
  QFile Blocker(UserDir.path() + "/" + SettingsOrganization);
  ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
  Blocker.close();
  EXPECT_THROW(CopyMachineSettings(), EFileError);
}

// Start-up in a clean process state, with the clipboard hooks observing
// which objects exist when they run.
// The start-up makes the program-wide objects that other tests of this
// program share: they are set aside before and made again after, so that the
// order can be seen and the other tests find what they expect.
class SettingsStartupTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    FreeLifeCycleCheckList();
    FreeOutputMM();
    FreeObjectStream();
  }
  void TearDown() override {
    SetClipboardHooks({}, {});
    SettingsShutdown();
    CreateObjectStream();
    CreateLifeCycleCheckList();
    SettingsTest::TearDown();
  }
};

TEST_F(SettingsStartupTest, CreatesAndFreesTheProgramWideObjectsInOrder) {
  WriteSystemFile(MachineFile);
  std::vector<std::string> Seen;
  SetClipboardHooks(
      [&] {
        Seen.push_back("create");
        EXPECT_NE(ObjectStream, nullptr);
        EXPECT_EQ(OutputMM, nullptr);
        EXPECT_EQ(LifeCycleCheckList, nullptr);
      },
      [&] {
        Seen.push_back("free");
        EXPECT_NE(ObjectStream, nullptr);
        EXPECT_EQ(OutputMM, nullptr);
      });
  CreateEvSetup();
  EvSetup->SetGraphFormDefaults(446, 98, 483, 355);
  const QFont Font("Arial", 10);

  SettingsStartup(Font);
  ASSERT_NE(EvSetup, nullptr);
  EXPECT_NE(ObjectStream, nullptr);
  EXPECT_NE(OutputMM, nullptr);
  EXPECT_NE(LifeCycleCheckList, nullptr);
  EXPECT_EQ(EvSetup->PrintFont, Font);
  // The machine presets were copied before the read.
  EXPECT_EQ(EvSetup->DatabasePaths(), QStringList{"/opt/vantor/Base.VPD"});
  EXPECT_EQ(EvSetup->SkinName, "Vista");
  EXPECT_EQ(EvSetup->GraphFormLeft, 446);
  EXPECT_TRUE(ProgramFolder.endsWith('/'));
  EXPECT_TRUE(DataFolder.endsWith("/Vantor") || DataFolder == ProgramFolder);
  EXPECT_EQ(SettingsKey, "KELMAR/Vantor 1.4");

  SettingsShutdown();
  EXPECT_EQ(Seen, (std::vector<std::string>{"create", "free"}));
  EXPECT_EQ(ObjectStream, nullptr);
  EXPECT_EQ(OutputMM, nullptr);
  EXPECT_EQ(LifeCycleCheckList, nullptr);
  EXPECT_EQ(EvSetup, nullptr);
}

TEST_F(SettingsStartupTest, FirstRunThatCannotWriteRunsOnTheMachineDefaultsInMemory) {
  WriteSystemFile(MachineFile);
  QFile Machine(SystemDir.path() + "/KELMAR/Vantor 1.4.conf");
  ASSERT_TRUE(Machine.open(QIODevice::ReadOnly));
  const QByteArray MachineBytes = Machine.readAll();
  Machine.close();
  // A file where the store's folder should be: writing fails for root too.
  QFile Blocker(UserDir.path() + "/" + SettingsOrganization);
  ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
  Blocker.close();

  ASSERT_NO_THROW(SettingsStartup(QFont("Arial", 10)));
  EXPECT_EQ(SettingsNotKept.File, UserDir.path() + "/KELMAR/Vantor 1.4.conf");
  // The system says why, in the language of the run.
  EXPECT_EQ(SettingsNotKept.Reason, qt_error_string(ENOTDIR));
  EXPECT_EQ(EvSetup->DatabasePaths(), QStringList{"/opt/vantor/Base.VPD"});
  EXPECT_EQ(EvSetup->SkinName, "Vista");
  EXPECT_NE(ObjectStream, nullptr) << "the start-up went on";
  ASSERT_TRUE(Machine.open(QIODevice::ReadOnly));
  EXPECT_EQ(Machine.readAll(), MachineBytes) << "nothing is written to the machine's store";
  Machine.close();

  // A store that can be written is kept again at the next start.
  SettingsShutdown();
  ASSERT_TRUE(QFile::remove(Blocker.fileName()));
  SettingsStartup(QFont("Arial", 10));
  EXPECT_TRUE(SettingsNotKept.File.isEmpty());
  EXPECT_TRUE(SettingsNotKept.Reason.isEmpty());
  EXPECT_EQ(OpenSettings()->value("Windows/SkinName").toString(), "Vista");
}

}  // namespace

namespace {

struct TTextCase {
  const char* Name;
  QString Text;
  // How an installer or a user writes the value into the file by hand; null
  // for texts nobody writes by hand.
  const char* ByHand;
};

const TTextCase TextCases[] = {
    {"comma and blank", "/opt/My Data, 2024/x.vpd", "/opt/My Data, 2024/x.vpd"},
    {"backslashes", "C:\\Data\\new\\x.vpd", "C:\\Data\\new\\x.vpd"},
    {"trailing backslash", "C:\\Data\\", "C:\\Data\\"},
    {"blanks at the ends", "  lead and trail  ", "\"  lead and trail  \""},
    {"quotes inside", "say \"hi\", then go", "say \"hi\", then go"},
    {"quotes around", "\"quoted\"", "\"\"quoted\"\""},
    {"a lone quote", "\"", "\""},
    {"semicolon, hash and equals", "a;b #c=d", "a;b #c=d"},
    {"brackets", "[Section]", "[Section]"},
    {"empty", "", ""},
    {"not Windows-1252", QString::fromUtf8("/home/\xE6\x97\xA5/\xC3\xA9.VPD"),
     "/home/\xE6\x97\xA5/\xC3\xA9.VPD"},
    {"Qt's notations", "@ByteArray(x) @Variant(y)", "@ByteArray(x) @Variant(y)"},
    {"line break", "one\ntwo\r\n", nullptr},
    {"tab inside and at the end", "a\tb\t", nullptr},
    {"the escaped form itself", "@Escaped(\"x\\n\")", nullptr},
};

}  // namespace

// Settings texts come back exactly as they were written, by the program or
// by hand: nothing in them is a list separator, an escape or a comment.
TEST_F(SettingsTest, TextsRoundTripExactly) {
  for (const TTextCase& Case : TextCases) {
    SCOPED_TRACE(Case.Name);
    TEvSetup Written;
    Written.SetDatabasePaths({Case.Text, "/second.VPD"});
    Written.ProjectPath = Case.Text;
    Written.SkinName = Case.Text;
    Written.WriteSettings();
    WriteDir(TSettingsDir::Project, Case.Text);

    TEvSetup Read;
    Read.ReadSettings();
    EXPECT_EQ(Read.DatabasePaths(), (QStringList{Case.Text, "/second.VPD"}));
    EXPECT_EQ(Read.ProjectPath, Case.Text);
    EXPECT_EQ(Read.SkinName, Case.Text);
    EXPECT_EQ(ReadDir(TSettingsDir::Project), Case.Text);

    if (!Case.ByHand) continue;
    const QByteArray Value = QByteArray(Case.ByHand);
    WriteUserFile(
        "; written by the installer\n[Database]\nDatabaseCount = 1\nDatabasePath1=" + Value +
        "\r\n[Project]\nPath =" + Value + "\n[Dirs]\nProjectDir= " + Value + "\n");
    TEvSetup ByHand;
    ByHand.ReadSettings();
    EXPECT_EQ(ByHand.DatabasePaths(), QStringList{Case.Text});
    EXPECT_EQ(ByHand.ProjectPath, Case.Text);
    EXPECT_EQ(ReadDir(TSettingsDir::Project), Case.Text);
  }
}

// What the program writes stays readable and editable by hand: a path is
// written as it stands.
TEST_F(SettingsTest, WrittenTextsStandInTheFileAsTheyAre) {
  TEvSetup Written;
  Written.ProjectPath = "C:\\My Data, 2024\\Kettle.VPJ";
  Written.WriteSettings();
  QFile File(UserDir.path() + "/" + SettingsOrganization + "/" + SettingsApplication + ".conf");
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const QByteArray Text = File.readAll();
  EXPECT_TRUE(Text.contains("[Project]\n"));
  EXPECT_TRUE(Text.contains("\nPath=C:\\My Data, 2024\\Kettle.VPJ\n")) << Text.toStdString();
}
