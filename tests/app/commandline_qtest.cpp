// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's command line, the language of a first start, and
// files that reach the running window from outside (the command line or a
// second start).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

#include "app/mainformfixture.h"
#include "commandline.h"
#include "evsetup.h"
#include "language.h"
#include "version.h"

namespace {

struct TLineCase {
  std::vector<std::string> Args;
  bool QtOptionsLeft;
  TStartAction Action;
  std::vector<std::string> Projects;
  std::vector<std::string> Databases;
};

TEST(CommandLineTest, ReadsHelpVersionFilesAndRefusesUnknownOptions) {
  using A = TStartAction;
  const TLineCase Cases[] = {
      {{}, true, A::Run, {}, {}},
      {{"--help"}, true, A::Help, {}, {}},
      {{"-h"}, false, A::Help, {}, {}},
      {{"a.vpj", "--version"}, true, A::Version, {}, {}},
      {{"--versions"}, true, A::Usage, {}, {}},
      {{"--open", "a.vpj"}, true, A::Usage, {}, {}},
      // Qt's options and their values are left to Qt before it has read them,
      // refused once it has taken its own.
      {{"-style", "fusion", "a.vpj"}, true, A::Run, {"fusion", "a.vpj"}, {}},
      {{"-x", "a.vpj"}, false, A::Usage, {}, {}},
      {{"a.vpj", "b.VPD", "c.vpd", "d"}, false, A::Run, {"a.vpj", "d"}, {"b.VPD", "c.vpd"}},
      // "--" ends the options: a file may begin with a dash.
      {{"--", "--help", "-x.vpd"}, false, A::Run, {"--help"}, {"-x.vpd"}},
      {{"", "a.vpj"}, false, A::Run, {"a.vpj"}, {}},
  };
  for (const TLineCase& Case : Cases) {
    std::string Shown;
    for (const std::string& Arg : Case.Args) Shown += "'" + Arg + "' ";
    SCOPED_TRACE(Shown);
    const TCommandLine Line = ParseCommandLine(Case.Args, Case.QtOptionsLeft);
    EXPECT_EQ(Line.Action, Case.Action);
    if (Line.Action == A::Usage) {
      EXPECT_NE(Line.Error.find("unknown option"), std::string::npos) << Line.Error;
      continue;
    }
    if (Line.Action != A::Run) continue;
    EXPECT_EQ(Line.Projects, Case.Projects);
    EXPECT_EQ(Line.Databases, Case.Databases);
  }
  EXPECT_NE(CommandLineHelp().find("Usage: vantor"), std::string::npos);
  EXPECT_EQ(CommandLineVersion(), "vantor " + std::string(ProgramVersion) + "\n");
}

const QStringList Translations{QStringLiteral(VANTOR_BINARY_DIR "/translations")};

TEST(StartLanguageTest, TheSystemsLanguageWhenItHasATranslation) {
  const struct {
    QStringList UiLanguages;
    const char* Expected;
  } Cases[] = {
      {{"de-DE", "de"}, "DE"},    {{"fr-CA"}, "FR"}, {{"fr_BE"}, "FR"}, {{"es-ES", "fr-FR"}, "FR"},
      {{"en-US", "de-DE"}, "EN"}, {{"es-ES"}, "EN"}, {{"C"}, "EN"},     {{}, "EN"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.UiLanguages.join(',').toStdString());
    EXPECT_EQ(SystemLanguage(Case.UiLanguages, Translations), Case.Expected);
  }
}

class FirstStartLanguageTest : public MainFormTest {
 protected:
  void TearDown() override {
    SetLanguage(BaseLanguage, Translations);
    MainFormTest::TearDown();
  }
};

TEST_F(FirstStartLanguageTest, FollowsTheSystemUntilTheUserChoosesAndStoresNothing) {
  LoadStartLanguage({"de-DE", "de"}, Translations);
  EXPECT_EQ(ActiveLanguage(), "DE");
  EXPECT_FALSE(Stored("Options/Language").isValid()) << "the system's language is not a choice";
  // A language the user chose wins over the system's, English included.
  WriteLanguageSetting("EN");
  LoadStartLanguage({"de-DE", "de"}, Translations);
  EXPECT_EQ(ActiveLanguage(), "EN");
  WriteLanguageSetting("FR");
  LoadStartLanguage({"de-DE"}, Translations);
  EXPECT_EQ(ActiveLanguage(), "FR");
}

class OpenFilesTest : public MainFormTest {
 protected:
  const QString GhgDatabase = QStringLiteral(VANTOR_BINARY_DIR "/data/sample-ghg-factors.vpd");
  int DatabaseCount() { return Window->OpenDatabases().Count(); }
  bool AskedAbout(const QString& Part) const {
    for (const auto& M : Dialogs->Messages)
      if (M.Text.contains(Part)) return true;
    return false;
  }
};

// A project handed to the running window is opened as File > Open opens it:
// unsaved changes are asked about first, and Cancel keeps the open project.
TEST_F(OpenFilesTest, AProjectHandedOverAsksToSaveFirst) {
  const QString Mine = CopyOf(FilterProject, "filter.vpj");
  TMainForm& W = StartClean(Mine);
  TypeInto(pgProduction, 1, pcAmount, "7");
  ASSERT_TRUE(W.Modified());

  Dialogs->Answers = {TMsgResult::Cancel};
  W.OpenFiles({Kettle});
  EXPECT_TRUE(Asked("Data has changed. Save?"));
  EXPECT_EQ(W.CurrentProject()->FileName, QFile::encodeName(Mine).toStdString());
  EXPECT_TRUE(W.Modified());

  Dialogs->Messages.clear();
  Dialogs->Answers = {TMsgResult::No, TMsgResult::Ok, TMsgResult::Ok};
  W.OpenFiles({Kettle});
  EXPECT_TRUE(Asked("Data has changed. Save?"));
  EXPECT_EQ(W.CurrentProject()->FileName, QFile::encodeName(Kettle).toStdString());

  // A file that is no project is refused, naming it; the project stays.
  const QString Text = Dir.path() + "/notes.vpj";
  QFile Notes(Text);
  ASSERT_TRUE(Notes.open(QIODevice::WriteOnly));
  Notes.write("not a project\n");
  Notes.close();
  Dialogs->Messages.clear();
  W.OpenFiles({Text});
  EXPECT_TRUE(AskedAbout("notes.vpj"));
  EXPECT_EQ(W.CurrentProject()->FileName, QFile::encodeName(Kettle).toStdString());
}

// A database named on the command line or handed over is offered for File >
// Databases: No leaves it, Yes opens it, a second time says it is open.
TEST_F(OpenFilesTest, ADatabaseIsOfferedForTheOpenDatabases) {
  Store("Database/DatabaseCount", "0");
  TMainForm& W = Start();
  ASSERT_EQ(DatabaseCount(), 0);

  Dialogs->Answers = {TMsgResult::No};
  EXPECT_FALSE(W.OfferDatabaseFile(GhgDatabase));
  EXPECT_TRUE(AskedAbout("sample-ghg-factors.vpd"));
  EXPECT_EQ(DatabaseCount(), 0);

  Dialogs->Answers = {TMsgResult::Yes};
  W.OpenFiles({GhgDatabase});
  EXPECT_EQ(DatabaseCount(), 1);

  Dialogs->Messages.clear();
  Dialogs->Answers = {TMsgResult::Yes};
  EXPECT_FALSE(W.OfferDatabaseFile(GhgDatabase));
  EXPECT_TRUE(AskedAbout("is open already"));
  EXPECT_EQ(DatabaseCount(), 1);

  // A project named like a database is refused with the file's name.
  const QString Fake = CopyOf(FilterProject, "filter.vpd");
  Dialogs->Messages.clear();
  EXPECT_FALSE(W.OfferDatabaseFile(Fake));
  EXPECT_TRUE(AskedAbout("filter.vpd"));
  EXPECT_EQ(DatabaseCount(), 1);
}

// The window takes handed files only once the start-up sequence is over.
TEST_F(OpenFilesTest, FilesWaitForTheStartUpSequence) {
  Window = std::make_unique<TMainForm>();
  Window->OpenFiles({FilterProject});
  EXPECT_FALSE(Window->ProjectOpen());
  Window->show();
  Window->FormActivate();
  EXPECT_TRUE(QTest::qWaitFor([this] { return Window->ProjectOpen(); }, 5000));
}

}  // namespace
