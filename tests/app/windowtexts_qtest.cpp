// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the program's windows has a German and a French translation,
// and an open window follows a change of language.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <functional>
#include <memory>

#include "databasedlgs.h"
#include "databaseform.h"
#include "databaseinfo.h"
#include "dbdialogs/dbfixture.h"
#include "dialogservice.h"
#include "evsetup.h"
#include "graphform.h"
#include "language.h"
#include "retranslate.h"
#include "vantdb.h"

namespace {

const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};

class WindowTextsTest : public DbDialogsTest {
 protected:
  void SetUp() override {
    DbDialogsTest::SetUp();
    RegisterProgramWindows();
  }
  void TearDown() override {
    SetLanguage(BaseLanguage, Folders);
    DbDialogsTest::TearDown();
  }

  // Fails for each text of Window that a translation lacks.
  static void ExpectTranslated(QWidget& Window, const char* Context) {
    for (const char* Code : {"de", "fr"}) {
      QTranslator Translator;
      ASSERT_TRUE(Translator.load(QString("vantor_%1.qm").arg(Code), Folders[0]));
      for (const auto& [Ctx, Text] : WindowTexts(&Window, Context))
        EXPECT_FALSE(Translator.translate(Ctx.toUtf8(), Text.toUtf8()).isEmpty())
            << Code << ": " << Ctx.toStdString() << " \"" << Text.toStdString() << "\"";
    }
  }
};

// Qt posts the change of language to the windows.
bool Switch(const char* Code) {
  const bool Done = SetLanguage(Code, Folders);
  QCoreApplication::processEvents();
  return Done;
}

QStringList Labels(QWidget& Window) {
  QStringList Texts;
  for (QLabel* Label : Window.findChildren<QLabel*>()) Texts << Label->text();
  for (QPushButton* Button : Window.findChildren<QPushButton*>()) Texts << Button->text();
  return Texts;
}

}  // namespace

TEST_F(WindowTextsTest, EveryTextOfTheDatabaseDialogsIsTranslated) {
  TDatabaseForm Browser;
  TDatabasesDlg Databases(&Browser);
  TSelectDatabaseDlg Select(&Browser);
  TUpdateDatabaseDlg Update(&Select);
  ExpectTranslated(Browser, "TDatabaseForm");
  ExpectTranslated(Databases, "TDatabasesDlg");
  ExpectTranslated(Select, "TSelectDatabaseDlg");
  ExpectTranslated(Update, "TUpdateDatabaseDlg");
}

TEST_F(WindowTextsTest, EveryTextOfTheChartWindowIsTranslated) {
  CreateEvSetup();
  {
    TGraphForm Chart;
    ExpectTranslated(Chart, "TGraphForm");
  }
  FreeEvSetup();
}

TEST_F(WindowTextsTest, AnOpenDialogFollowsTheLanguageAndBack) {
  TDatabaseForm Browser;
  Browser.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Browser.windowTitle(), "Database processes");
  EXPECT_TRUE(Labels(Browser).contains("Category"));
  ASSERT_TRUE(Switch("DE"));
  EXPECT_EQ(Browser.windowTitle(), "Datenbankprozesse");
  EXPECT_TRUE(Labels(Browser).contains("Kategorie"));
  EXPECT_FALSE(Labels(Browser).contains("Category"));
  ASSERT_TRUE(Switch("FR"));
  EXPECT_TRUE(Labels(Browser).contains(QString::fromUtf8("Catégorie")));
  ASSERT_TRUE(Switch("EN"));
  EXPECT_EQ(Browser.windowTitle(), "Database processes");
  EXPECT_TRUE(Labels(Browser).contains("Category"));

  // A dialog made while a translation is active shows it when it opens.
  ASSERT_TRUE(Switch("DE"));
  TDatabasesDlg Databases(&Browser);
  Databases.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Labels(Databases).contains("&Entfernen"));
}

TEST_F(WindowTextsTest, TheCoresMessagesAreTranslatedAsTemplates) {
  ASSERT_TRUE(SetLanguage("DE", Folders));
  EXPECT_EQ(Cp1252ToUtf8(FormatMsg(MsgCannotFindDatabase, "x.vpd")),
            "Die Datenbankdatei x.vpd wurde nicht gefunden.");
  // A translation may leave out or reorder the arguments of its template.
  EXPECT_EQ(
      Cp1252ToUtf8(FormatMsg(MsgFileTooOld, "database ", "x.vpd")),
      "Die gewählte Datei 'x.vpd' \rist zu alt (mit dieser Programmversion nicht verträglich).");
  ASSERT_TRUE(SetLanguage("EN", Folders));
  EXPECT_EQ(FormatMsg(MsgCannotFindDatabase, "x.vpd"), "Cannot find database file x.vpd.");
}

TEST_F(WindowTextsTest, InformationOnDatabaseShowsThePickedDatabase) {
  TObjStrList Open;
  Open.Add(MakeDb("Alpha", "IPCC", 7,
                  {{"Materials", "Metals", "Steel"},
                   {"Materials", "Metals", "Copper"},
                   {"Energy", "Electricity", "Grid mix", "kWh"}}));
  Open.Add(MakeDb("Beta", "EF 3.1", 8, {{"Transport", "Road", "Lorry", "tkm"}}));
  static_cast<TVantDB*>(Open.At(0))->Comment->SetText("First line\r\nSecond line");
  TDatabaseForm Browser;
  TSelectDatabaseDlg Select(&Browser);
  TScriptedDialogs Dialogs;
  QStringList Shown;
  Dialogs.OnExec = [&](QDialog* D) {
    if (auto* S = qobject_cast<TSelectDatabaseDlg*>(D)) {
      S->ListBox->SetItemIndex(0);
      S->OkButton->click();
      return S->result();
    }
    auto* Info = qobject_cast<TDatabaseInfoDlg*>(D);
    EXPECT_NE(Info, nullptr);
    if (Info)
      Shown << Info->NameField->text() << Info->MethodField->text() << Info->NumberField->text()
            << Info->CountField->text() << Info->CommentField->toPlainText();
    return int(QDialog::Accepted);
  };
  EXPECT_TRUE(ShowDatabaseInformation(nullptr, Select, Open));
  EXPECT_EQ(Shown, QStringList({"Alpha", "IPCC", "7", "3", "First line\nSecond line"}));
  EXPECT_EQ(Dialogs.DialogsRun.front(), "Select database");

  // Cancel in the selection shows nothing.
  Shown.clear();
  Dialogs.OnExec = [](QDialog*) { return int(QDialog::Rejected); };
  EXPECT_FALSE(ShowDatabaseInformation(nullptr, Select, Open));
  EXPECT_TRUE(Shown.isEmpty());
}

// Pictures of Information On Database for a bundled sample database, in
// English and German, when VANTOR_GRAB_DIR names a folder.
TEST_F(WindowTextsTest, PicturesOfDatabaseInformation) {
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (Folder.isEmpty()) GTEST_SKIP() << "VANTOR_GRAB_DIR not set";
  QDir().mkpath(Folder);
  std::unique_ptr<TVantDB> Db;
  ASSERT_TRUE(OpenDatabaseFile(nullptr, VANTOR_BINARY_DIR "/data/sample-ghg-factors.vpd", Db));
  for (const char* Code : {"EN", "DE"}) {
    ASSERT_TRUE(Switch(Code));
    TDatabaseInfoDlg Info(*Db);
    Info.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Info.grab().save(Folder + QString("/database-info-%1.png").arg(Code).toLower()));
  }
}
