// SPDX-License-Identifier: GPL-3.0-or-later
// File > Export in the main window: the dialog asks for a format and a file,
// and the export is written beside the project as the user chose.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app/mainformfixture.h"
#include "compareform.h"
#include "contributionsform.h"
#include "exportdialog.h"
#include "language.h"

#include <filesystem>
#include <fstream>

namespace {

class ExportDialogTest : public MainFormTest {
 protected:
  // The kettle and its water filter in the test's folder, opened.
  TMainForm& OpenKettle() {
    for (const QString& From : {Kettle, FilterProject})
      EXPECT_TRUE(QFile::copy(From, Dir.path() + "/" + QFileInfo(From).fileName()));
    return StartClean(Dir.path() + "/kettle.vpj");
  }

  // Answers the export dialog with a format and a file name.
  void Answer(TExportFormat Format, const QString& File) {
    Dialogs->OnExec = [this, Format, File](QDialog* D) {
      auto* Export = dynamic_cast<TExportDialog*>(D);
      EXPECT_NE(Export, nullptr);
      if (!Export) return int(QDialog::Rejected);
      Export->SetFormat(Format);
      // The suggestion is the project's name beside it, with the format's extension.
      Suggested = Export->FileName();
      Export->SetFileName(File);
      return int(QDialog::Accepted);
    };
  }

  static QString Read(const QString& File) {
    QFile In(File);
    if (!In.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(In.readAll());
  }

  QString Suggested;
};

TEST_F(ExportDialogTest, WritesEachFormatWhereTheUserChose) {
  TMainForm& W = OpenKettle();
  QAction* Export = W.Action("Export1");
  ASSERT_NE(Export, nullptr);
  EXPECT_TRUE(Export->isEnabled());

  const struct {
    TExportFormat Format;
    const char* File;
    const char* Suggestion;
    const char* Holds;  // in the file written, or in the folder's totals
  } Cases[] = {
      {TExportFormat::Html, "out/kettle.html", "kettle.html", "<svg"},
      {TExportFormat::Xlsx, "out/kettle.xlsx", "kettle.xlsx", "PK"},
      {TExportFormat::Csv, "out/results.csv", "kettle.csv", "phase,result [kg CO2-eq],unknown"},
  };
  QDir(Dir.path()).mkdir("out");
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.File);
    Answer(Case.Format, Dir.path() + "/" + Case.File);
    Export->trigger();
    EXPECT_TRUE(Dialogs->Messages.empty()) << Dialogs->Messages.back().Text.toStdString();
    EXPECT_EQ(Suggested, Dir.path() + "/" + Case.Suggestion);
    const QString Written = Case.Format == TExportFormat::Csv
                                ? Dir.path() + "/out/results/totals.csv"
                                : Dir.path() + "/" + Case.File;
    EXPECT_TRUE(Read(Written).contains(QString::fromUtf8(Case.Holds))) << Written.toStdString();
  }
  for (const char* Table : {"summary", "lines", "databases", "provenance"})
    EXPECT_TRUE(QFile::exists(Dir.path() + "/out/results/" + Table + ".csv")) << Table;
  // The results are in the base unit whatever the window shows, and the
  // provenance names the project file.
  EXPECT_TRUE(Read(Dir.path() + "/out/results/provenance.csv").contains("project_file,kettle.vpj"));
  EXPECT_FALSE(W.Modified());
}

// The contributions and the comparison are in the export while their
// windows are open, and not otherwise.
TEST_F(ExportDialogTest, CarriesTheTablesOfTheOpenAnalysisWindows) {
  const QString Steel = Dir.path() + "/kettle-steel.vpj";
  ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOR_BINARY_DIR "/examples/kettle-steel.vpj"), Steel));
  TMainForm& W = OpenKettle();
  QAction* Export = W.Action("Export1");
  ASSERT_NE(Export, nullptr);
  auto ExportTo = [&](const QString& Name) {
    Answer(TExportFormat::Csv, Dir.path() + "/" + Name + ".csv");
    Export->trigger();
    EXPECT_TRUE(Dialogs->Messages.empty()) << Dialogs->Messages.back().Text.toStdString();
    return Dir.path() + "/" + Name + "/";
  };
  const char* const Tables[] = {"contributions", "comparison", "comparison-changes"};

  QString Folder = ExportTo("closed");
  for (const char* Table : Tables) EXPECT_FALSE(QFile::exists(Folder + Table + ".csv")) << Table;

  W.Action("Contributions1")->trigger();
  W.Action("Compare1")->trigger();
  ASSERT_TRUE(W.CompareWindow()->AddVariantFile(Steel));
  Folder = ExportTo("open");
  for (const char* Table : Tables) EXPECT_TRUE(QFile::exists(Folder + Table + ".csv")) << Table;
  // The baseline and the variant, four phases each, and the housing's lines.
  const QString Comparison = Read(Folder + "comparison.csv");
  EXPECT_EQ(Comparison.count("\r\n"), 1 + 2 * 4) << Comparison.toStdString();
  EXPECT_TRUE(Comparison.contains("\r\nkettle.vpj,")) << Comparison.toStdString();
  EXPECT_TRUE(Comparison.contains("\r\nkettle-steel.vpj,")) << Comparison.toStdString();
  EXPECT_TRUE(Read(Folder + "comparison-changes.csv").contains("/Housing/"));
  EXPECT_TRUE(Read(Folder + "contributions.csv").startsWith("rank,phase,path,name,impact"));

  // A Compare window without variants adds nothing; closed windows neither.
  W.CompareWindow()->RemoveVariant(0);
  W.ContributionsWindow()->close();
  Folder = ExportTo("again");
  for (const char* Table : Tables) EXPECT_FALSE(QFile::exists(Folder + Table + ".csv")) << Table;
}

TEST_F(ExportDialogTest, AnInputIsNeverReplacedAndTheReasonIsShown) {
  OpenKettle();
  const QString Project = Dir.path() + "/kettle.vpj";
  const QString Before = Read(Project);
  for (const QString& Target : {Project, Dir.path() + "/water-filter.vpj"}) {
    SCOPED_TRACE(Target.toStdString());
    Dialogs->Messages.clear();
    Answer(TExportFormat::Xlsx, Target);
    Window->Action("Export1")->trigger();
    ASSERT_EQ(Dialogs->Messages.size(), 1u);
    EXPECT_EQ(Dialogs->Messages[0].Type, TMsgType::Error);
    EXPECT_TRUE(Dialogs->Messages[0].Text.contains(QFileInfo(Target).fileName()))
        << Dialogs->Messages[0].Text.toStdString();
  }
  EXPECT_EQ(Read(Project), Before);
  const QStringList Left = QDir(Dir.path()).entryList(QDir::Files);
  EXPECT_EQ(Left, QStringList({"kettle.vpj", "water-filter.vpj"}));
}

// An export that replaces a file does so as the command line does: a
// symbolic link stays a link and its target gets the new export, and the
// replaced file keeps its permissions.
TEST_F(ExportDialogTest, AReplacedFileKeepsItsLinkAndItsPermissions) {
  OpenKettle();
  namespace fs = std::filesystem;
  const fs::path Folder = Dir.path().toStdString();
  fs::create_directories(Folder / "kept" / "results");
  const struct {
    TExportFormat Format;
    const char* Chosen;  // the name the user gives
    const char* Link;    // the link the export writes through
    const char* Holds;
  } Cases[] = {
      {TExportFormat::Html, "link.html", "link.html", "<svg"},
      {TExportFormat::Xlsx, "link.xlsx", "link.xlsx", "PK"},
      {TExportFormat::Csv, "results.csv", "results/totals.csv", "phase,result"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Chosen);
    const fs::path Link = Folder / Case.Link;
    const fs::path Target = Folder / "kept" / Case.Link;
    fs::create_directories(Link.parent_path());
    { std::ofstream(Target) << "old"; }
    fs::permissions(Target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(Target, Link);
    Dialogs->Messages.clear();
    Answer(Case.Format, QString::fromStdString((Folder / Case.Chosen).string()));
    Window->Action("Export1")->trigger();
    EXPECT_TRUE(Dialogs->Messages.empty()) << Dialogs->Messages.back().Text.toStdString();
    EXPECT_TRUE(fs::is_symlink(Link));
    EXPECT_TRUE(Read(QString::fromStdString(Target.string())).contains(Case.Holds));
    EXPECT_EQ(fs::status(Target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST_F(ExportDialogTest, FormatChoiceCarriesTheExtensionAlong) {
  TExportDialog Dialog(nullptr, Dir.path(), "kettle");
  EXPECT_EQ(Dialog.FileName(), Dir.path() + "/kettle.csv");
  Dialog.SetFormat(TExportFormat::Html);
  EXPECT_EQ(Dialog.FileName(), Dir.path() + "/kettle.html");
  Dialog.SetFormat(TExportFormat::Xlsx);
  EXPECT_EQ(Dialog.FileName(), Dir.path() + "/kettle.xlsx");
  // A name the user typed without one of the extensions is left alone.
  Dialog.SetFileName(Dir.path() + "/report");
  Dialog.SetFormat(TExportFormat::Csv);
  EXPECT_EQ(Dialog.FileName(), Dir.path() + "/report");
  if (const QString Grab = qEnvironmentVariable("VANTOR_GRAB_DIR"); !Grab.isEmpty()) {
    Dialog.SetFileName(Dir.path() + "/kettle.xlsx");
    Dialog.SetFormat(TExportFormat::Xlsx);
    Dialog.adjustSize();
    Dialog.grab().save(Grab + "/export-dialog.png");
  }
}

// Each field and button of the dialog has an Alt key of its own in each
// language, so that one press reaches it.
TEST_F(ExportDialogTest, EveryAltKeyReachesOneField) {
  const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};
  OpenKettle();
  for (const char* Code : {"EN", "DE", "FR"}) {
    SCOPED_TRACE(Code);
    ASSERT_TRUE(SetLanguage(Code, Folders));
    QCoreApplication::processEvents();
    TExportDialog Dialog(nullptr, Dir.path(), "kettle");
    QStringList Texts;
    for (auto* Label : Dialog.findChildren<QLabel*>())
      if (Label->buddy()) Texts << Label->text();
    for (auto* Button : Dialog.findChildren<QPushButton*>()) Texts << Button->text();
    QMap<QChar, QString> Keys;
    for (const QString& Text : Texts) {
      const qsizetype Amp = Text.indexOf(QLatin1Char('&'));
      if (Amp < 0 || Amp + 1 >= Text.size()) continue;
      const QChar Key = Text.at(Amp + 1).toLower();
      EXPECT_FALSE(Keys.contains(Key))
          << Text.toStdString() << " and " << Keys.value(Key).toStdString();
      Keys.insert(Key, Text);
    }
    EXPECT_GE(Keys.size(), 3) << "format, file and browse";
  }
  ASSERT_TRUE(SetLanguage(BaseLanguage, Folders));
}

// Every text of the dialog and of its command in German and French.
TEST_F(ExportDialogTest, SpeaksGermanAndFrench) {
  const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};
  TMainForm& W = OpenKettle();
  auto Texts = [](QWidget& Dialog) {
    QStringList All{Dialog.windowTitle()};
    for (auto* Label : Dialog.findChildren<QLabel*>()) All << Label->text();
    for (auto* Button : Dialog.findChildren<QPushButton*>()) All << Button->text();
    for (auto* Box : Dialog.findChildren<QComboBox*>())
      for (int I = 0; I < Box->count(); ++I) All << Box->itemText(I);
    return All;
  };
  TExportDialog English(nullptr, Dir.path(), "kettle");
  const QStringList InEnglish = Texts(English)
                                << W.Action("Export1")->text() << W.Action("Export1")->toolTip();
  const QString Grab = qEnvironmentVariable("VANTOR_GRAB_DIR");
  for (const char* Code : {"DE", "FR"}) {
    SCOPED_TRACE(Code);
    ASSERT_TRUE(SetLanguage(Code, Folders));
    QCoreApplication::processEvents();
    TExportDialog Dialog(&W, Dir.path(), "kettle");
    const QStringList Shown = Texts(Dialog)
                              << W.Action("Export1")->text() << W.Action("Export1")->toolTip();
    ASSERT_EQ(Shown.size(), InEnglish.size());
    for (int I = 0; I < Shown.size(); ++I) {
      // "Format" is the same word in German.
      if (InEnglish[I].isEmpty() || InEnglish[I] == "&Format:") continue;
      EXPECT_NE(Shown[I], InEnglish[I]) << InEnglish[I].toStdString();
    }
    if (!Grab.isEmpty()) {
      Dialog.adjustSize();
      Dialog.grab().save(Grab + "/export-dialog-" + QString(Code).toLower() + ".png");
      QMenu* File = W.menuBar()->actions().front()->menu();
      File->popup(W.mapToGlobal(QPoint(0, 0)));
      QApplication::processEvents();
      File->grab().save(Grab + "/export-menu-" + QString(Code).toLower() + ".png");
      File->hide();
    }
  }
  SetLanguage("EN", Folders);
}

}  // namespace
