// SPDX-License-Identifier: GPL-3.0-or-later
// Settings written as they change: each running copy of the program writes
// only what it changed, so that two copies keep each other's changes
// whichever ends last.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "app/mainformfixture.h"
#include "evsetup.h"

namespace {

class SettingsWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(Format, QSettings::UserScope, Dir.path() + "/user");
      QSettings::setPath(Format, QSettings::SystemScope, Dir.path() + "/system");
    }
  }
  void TearDown() override {
    for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(Format, QSettings::UserScope, Dir.path() + "/gone");
      QSettings::setPath(Format, QSettings::SystemScope, Dir.path() + "/gone");
    }
  }
  static QVariant Stored(const QString& Key) { return OpenSettings()->value(Key); }
  QTemporaryDir Dir;
};

TEST_F(SettingsWriteTest, TwoCopiesKeepEachOthersChanges) {
  {
    TEvSetup First;
    First.SetDatabasePaths({"/data/a.vpd", "/data/b.vpd", "/data/c.vpd"});
    First.WriteSettings();
  }
  // Both copies start from the same store.
  TEvSetup A, B;
  A.ReadSettings();
  B.ReadSettings();
  ASSERT_EQ(B.DatabasePaths().size(), 3);

  // A removes a database and writes at once; B, ending later, switches the
  // bars off and writes what it changed.
  A.SetDatabasePaths({"/data/a.vpd", "/data/c.vpd"});
  A.WriteChangedSettings();
  B.IndicatorBar = false;
  B.WriteChangedSettings();

  TEvSetup Next;
  Next.ReadSettings();
  EXPECT_EQ(Next.DatabasePaths(), QStringList({"/data/a.vpd", "/data/c.vpd"}));
  EXPECT_FALSE(Next.IndicatorBar);

  // A value changed in both goes as the later writer has it.
  A.SkinName = "Dark";
  A.WriteChangedSettings();
  B.SkinName = "Light";
  B.WriteChangedSettings();
  EXPECT_EQ(Stored("Windows/SkinName").toString(), "Light");
  // Nothing changed: nothing written, not even the value another copy
  // changed since.
  A.WriteChangedSettings();
  EXPECT_EQ(Stored("Windows/SkinName").toString(), "Light");
}

TEST_F(SettingsWriteTest, AFirstWriteStoresEveryValue) {
  TEvSetup Setup;
  Setup.ReadSettings();
  Setup.WriteChangedSettings();
  const auto Store = OpenSettings();
  for (const QString& Key : Setup.SettingsValues().keys())
    EXPECT_TRUE(Store->contains(Key)) << Key.toStdString();
  EXPECT_EQ(Store->value("Database/DatabaseCount").toString(), "0");
  EXPECT_EQ(Store->value("Windows/IndicatorBar").toString(), "1");
}

// The running window writes a change of the open databases when it happens,
// not only at its end.
class WindowSettingsWriteTest : public MainFormTest {};

TEST_F(WindowSettingsWriteTest, AClosedDatabaseIsWrittenAtOnce) {
  TMainForm& W = Start();
  ASSERT_GE(W.OpenDatabases().Count(), 2) << "the sample databases open on a first start";
  const int Count = W.OpenDatabases().Count();
  QTest::qWait(10);
  EXPECT_EQ(Stored("Database/DatabaseCount").toInt(), Count);

  auto* Db = static_cast<TVantDB*>(W.OpenDatabases().At(0));
  W.ProcessBrowser()->RemoveDatabase(Db);
  W.OpenDatabases().FreeItem(Db);
  QTest::qWait(10);
  EXPECT_EQ(Stored("Database/DatabaseCount").toInt(), Count - 1);

  // The display switch as well.
  W.SetIndicatorBars(!W.IndicatorBars());
  QTest::qWait(10);
  EXPECT_EQ(Stored("Windows/IndicatorBar").toString(), W.IndicatorBars() ? "1" : "0");
}

}  // namespace
