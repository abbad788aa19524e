// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the user interface switched at run time, the help window
// at the sections of the help contexts, and the About box.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>

#include "aboutbox.h"
#include "dialogservice.h"
#include "helpwindow.h"
#include "language.h"

namespace {

const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    PointStores(Dir.path());
  }
  void TearDown() override {
    SetLanguage(BaseLanguage, Folders);
    PointStores(Dir.path() + "/gone");
  }
  static void PointStores(const QString& Folder) {
    for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(Format, QSettings::UserScope, Folder + "/user");
      QSettings::setPath(Format, QSettings::SystemScope, Folder + "/system");
    }
  }
  QTemporaryDir Dir;
};

QString ButtonText(QDialogButtonBox* Box, QDialogButtonBox::StandardButton Which) {
  return Box->button(Which)->text().remove(QLatin1Char('&'));
}

}  // namespace

TEST_F(LanguageTest, ListsTheProgramsLanguageFirstThenTheTranslationsByTheirOwnNames) {
  const QList<TLanguage> Languages = AvailableLanguages(Folders);
  ASSERT_EQ(Languages.size(), 3);
  EXPECT_EQ(Languages[0].Code, "EN");
  EXPECT_EQ(Languages[0].Name, "English");
  EXPECT_EQ(Languages[1].Code, "DE");
  EXPECT_EQ(Languages[1].Name, "Deutsch");
  EXPECT_EQ(Languages[2].Code, "FR");
  EXPECT_EQ(Languages[2].Name, QString::fromUtf8("Français"));
  // Without translations only the program's own language is offered.
  EXPECT_EQ(AvailableLanguages({Dir.path()}).size(), 1);
}

TEST_F(LanguageTest, SwitchingRetranslatesOpenDialogsAndQtsOwnButtonsAndBack) {
  TLanguageDialog Dialog(nullptr, AvailableLanguages(Folders));
  TAboutBox About;
  Dialog.show();
  About.show();
  auto* Buttons = Dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(Buttons, nullptr);
  EXPECT_EQ(Dialog.windowTitle(), "Language");
  EXPECT_EQ(ButtonText(Buttons, QDialogButtonBox::Cancel), "Cancel");

  struct TCase {
    const char* Code;
    const char* Title;
    const char* AboutTitle;
    const char* Cancel;
  };
  const TCase Cases[] = {
      {"DE", "Sprache", "Über Vantor 1.4", "Abbrechen"},
      {"FR", "Langue", "À propos de Vantor 1.4", "Annuler"},
      {"EN", "Language", "About Vantor 1.4", "Cancel"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Code);
    ASSERT_TRUE(SetLanguage(C.Code, Folders));
    QCoreApplication::processEvents();
    EXPECT_EQ(ActiveLanguage(), C.Code);
    EXPECT_EQ(TranslationActive(), QString(C.Code) != "EN");
    EXPECT_EQ(Dialog.windowTitle(), QString::fromUtf8(C.Title));
    EXPECT_EQ(About.windowTitle(), QString::fromUtf8(C.AboutTitle));
    EXPECT_EQ(ButtonText(Buttons, QDialogButtonBox::Cancel), QString::fromUtf8(C.Cancel));
  }
}

TEST_F(LanguageTest, AnUnknownLanguageChangesNothing) {
  ASSERT_TRUE(SetLanguage("DE", Folders));
  EXPECT_FALSE(SetLanguage("XX", Folders));
  EXPECT_EQ(ActiveLanguage(), "DE");
  EXPECT_EQ(TAboutBox().windowTitle(), QString::fromUtf8("Über Vantor 1.4"));
}

TEST_F(LanguageTest, TheChoiceOfTheDialogIsAppliedAndSurvivesARestart) {
  TScriptedDialogs Dialogs;
  QStringList Offered;
  Dialogs.OnExec = [&](QDialog* D) {
    auto* Dialog = static_cast<TLanguageDialog*>(D);
    for (int Row = 0; Row < Dialog->List()->count(); ++Row)
      Offered << Dialog->List()->item(Row)->text();
    Dialog->SetChoice("FR");
    return int(QDialog::Accepted);
  };
  EXPECT_EQ(ReadLanguageSetting(), "EN");
  EXPECT_TRUE(ChooseLanguage(nullptr, Folders));
  EXPECT_EQ(Offered, QStringList({"English", "Deutsch", QString::fromUtf8("Français")}));
  EXPECT_EQ(ActiveLanguage(), "FR");
  EXPECT_EQ(ReadLanguageSetting(), "FR");

  // The next start finds the language in the settings.
  SetLanguage(BaseLanguage, Folders);
  LoadSavedLanguage(Folders);
  EXPECT_EQ(ActiveLanguage(), "FR");

  // Cancel keeps the language; a translation gone since leaves English.
  Dialogs.OnExec = [](QDialog*) { return int(QDialog::Rejected); };
  EXPECT_FALSE(ChooseLanguage(nullptr, Folders));
  EXPECT_EQ(ActiveLanguage(), "FR");
  LoadSavedLanguage({Dir.path()});
  EXPECT_EQ(ActiveLanguage(), "EN");
}

TEST_F(LanguageTest, HooksRefillTextsOutsideTheWidgetsAfterEverySwitch) {
  // Hooks stay for the program's life, so this one keeps its list alive.
  auto Seen = std::make_shared<QStringList>();
  AddLanguageHook([Seen] { *Seen << ActiveLanguage(); });
  SetLanguage("DE", Folders);
  SetLanguage("EN", Folders);
  SetLanguage("EN", Folders);
  EXPECT_EQ(*Seen, QStringList({"DE", "EN"}));
}

TEST_F(LanguageTest, TheHelpWindowOpensAtTheSectionOfEachContext) {
  THelpWindow Window;
  Window.resize(600, 400);
  Window.show();
  struct TCase {
    int Context;
    const char* Anchor;
    const char* Heading;
  };
  const TCase Cases[] = {
      {hcMainWindow, "main-window", "3. The main window"},
      {hcLifeCycle, "life-cycle-page", "4. The Life cycle page"},
      {hcProduction, "production-page", "5. The Production page"},
      {hcUse, "use-page", "6. The Use page"},
      {hcDisposal, "disposal-page", "7. The Disposal page"},
      {4711, "main-window", "3. The main window"},
  };
  int LastScroll = -1;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Context);
    ASSERT_TRUE(Window.ShowContext(C.Context));
    QCoreApplication::processEvents();
    EXPECT_EQ(Window.CurrentAnchor(), C.Anchor);
    EXPECT_TRUE(Window.CurrentFile().endsWith("/manual.html"));
    // The section's heading stands at the top of the view.
    const QTextCursor Top = Window.Browser()->cursorForPosition(QPoint(4, 4));
    const QString TopText = Top.block().text();
    const QTextCursor Found = Window.Browser()->document()->find(QString::fromUtf8(C.Heading));
    ASSERT_FALSE(Found.isNull());
    EXPECT_GE(Found.blockNumber(), Top.blockNumber() - 1) << TopText.toStdString();
    EXPECT_LE(Found.blockNumber(), Top.blockNumber() + 1) << TopText.toStdString();
    if (C.Context != 4711 && C.Context != hcMainWindow) {
      EXPECT_GT(Window.Browser()->verticalScrollBar()->value(), LastScroll);
    }
    LastScroll = Window.Browser()->verticalScrollBar()->value();
  }
  // A change of language retranslates the window's own texts.
  SetLanguage("DE", Folders);
  QCoreApplication::processEvents();
  EXPECT_EQ(Window.windowTitle(), "Hilfe");
  // The German manual, at the same section.
  EXPECT_TRUE(Window.CurrentFile().endsWith("/manual_de.html"));
  EXPECT_EQ(Window.CurrentAnchor(), "main-window");
  ASSERT_TRUE(Window.ShowContext(hcUse));
  EXPECT_FALSE(
      Window.Browser()->document()->find(QString::fromUtf8("6. Die Seite Nutzung")).isNull());
}

TEST_F(LanguageTest, TheManualsPdfIsInTheLanguageInUseOrElseInEnglish) {
  const QString English = ManualPdf("EN");
  ASSERT_FALSE(English.isEmpty());
  EXPECT_TRUE(English.endsWith("/Vantor user manual.pdf"));
  EXPECT_TRUE(ManualPdf("DE").endsWith("/Vantor user manual_DE.pdf"));
  EXPECT_TRUE(ManualPdf("FR").endsWith("/Vantor user manual_FR.pdf"));
  EXPECT_EQ(ManualPdf("NL"), English);
  EXPECT_TRUE(ManualPdf("EN", {Dir.path()}).isEmpty());
  EXPECT_TRUE(ManualHtml("FR").endsWith("/manual_fr.html"));
  EXPECT_TRUE(ManualHtml("NL").endsWith("/manual.html"));
}

// Pictures of the language dialog, the help window and the About box, in
// English and German, when VANTOR_GRAB_DIR names a folder.
TEST_F(LanguageTest, Pictures) {
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (Folder.isEmpty()) GTEST_SKIP() << "VANTOR_GRAB_DIR not set";
  QDir().mkpath(Folder);
  for (const char* Code : {"EN", "DE"}) {
    ASSERT_TRUE(SetLanguage(Code, Folders));
    const QString Suffix = QString("-%1.png").arg(QString(Code).toLower());
    TLanguageDialog Dialog(nullptr, AvailableLanguages(Folders));
    Dialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Dialog.grab().save(Folder + "/language" + Suffix));
    TAboutBox About;
    About.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(About.grab().save(Folder + "/about" + Suffix));
    THelpWindow Help;
    Help.show();
    ASSERT_TRUE(Help.ShowContext(hcProduction));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Help.grab().save(Folder + "/help" + Suffix));
  }
}
