// SPDX-License-Identifier: GPL-3.0-or-later
// What users expect of a desktop program: the title marks unsaved changes,
// File > Recent Projects, Save As names the file, the manual opens without a
// PDF viewer, the status strip follows the language and every style's
// toolbar can be read.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <map>

#include "app/mainformfixture.h"
#include "evsetup.h"
#include "helpwindow.h"
#include "language.h"
#include "toolicons.h"

namespace {

class DesktopTest : public MainFormTest {
 protected:
  // The entries of File > Recent Projects as the menu shows them on opening.
  std::vector<QAction*> RecentEntries() {
    QMenu* Menu = Window->RecentProjectsMenu();
    emit Menu->aboutToShow();
    std::vector<QAction*> Entries;
    for (QAction* A : Menu->actions())
      if (!A->isSeparator()) Entries.push_back(A);
    return Entries;
  }
  static QString PictureFolder() { return qEnvironmentVariable("VANTOR_GRAB_DIR"); }
};

// "[*]" in the title shows as "*" while the project has unsaved changes.
TEST_F(DesktopTest, TheTitleMarksUnsavedChanges) {
  const QString Mine = CopyOf(FilterProject, "filter.vpj");
  TMainForm& W = StartClean(Mine);
  EXPECT_EQ(W.windowTitle(), Mine + "[*]");
  EXPECT_FALSE(W.isWindowModified());
  TypeInto(pgProduction, 1, pcAmount, "7");
  EXPECT_TRUE(W.isWindowModified());
  W.Undo1Click();
  EXPECT_FALSE(W.isWindowModified()) << "undone back to the saved state";
  W.Redo1Click();
  EXPECT_TRUE(W.isWindowModified());
  W.Save1Click();
  EXPECT_FALSE(W.isWindowModified());
  W.Newproject1Click();
  EXPECT_EQ(W.windowTitle(), "New project[*]");
  EXPECT_FALSE(W.isWindowModified());
  W.CloseProject1Click();
  EXPECT_EQ(W.windowTitle(), "No project open");
  EXPECT_FALSE(W.isWindowModified());
}

// A name typed without an extension gets ".vpj"; the dialog starts on the
// project's name, or on its file once it has one.
TEST_F(DesktopTest, SaveAsAddsTheExtensionAndProposesTheName) {
  TMainForm& W = StartClean(CopyOf(FilterProject, "filter.vpj"));
  W.Newproject1Click();
  W.NameField()->setText("Desk lamp");
  const struct {
    const char* Typed;
    const char* Saved;
  } Cases[] = {{"lamp", "lamp.vpj"},
               {"lamp2.vpj", "lamp2.vpj"},
               {"LAMP3.VPJ", "LAMP3.VPJ"},
               {"lamp.v2", "lamp.v2"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Typed);
    W.Newproject1Click();
    W.NameField()->setText("Desk lamp");
    Dialogs->FileDialogs.clear();
    Dialogs->Files.push_back(Dir.path() + "/" + C.Typed);
    W.SaveProjectas1Click();
    ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
    EXPECT_EQ(QFileInfo(Dialogs->FileDialogs[0].Folder).fileName(), "Desk lamp.vpj");
    const QString Saved = Dir.path() + "/" + C.Saved;
    EXPECT_TRUE(QFileInfo(Saved).isFile());
    EXPECT_EQ(W.windowTitle(), Saved + "[*]");
    // Save As of a saved project starts on its file.
    Dialogs->FileDialogs.clear();
    W.SaveProjectas1Click();
    ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
    EXPECT_EQ(Dialogs->FileDialogs[0].Folder, Saved);
  }
  EXPECT_FALSE(QFileInfo::exists(Dir.path() + "/lamp"));

  // The extension added names a file that is there: replaced only on Yes.
  const QByteArray Before = [&] {
    QFile F(Dir.path() + "/lamp.vpj");
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
  }();
  W.Newproject1Click();
  W.NameField()->setText("Another lamp");
  Dialogs->Messages.clear();
  Dialogs->Files.push_back(Dir.path() + "/lamp");
  // The warning about the disposal shares of the new project, then No.
  Dialogs->Answers.push_back(TMsgResult::Ok);
  Dialogs->Answers.push_back(TMsgResult::No);
  W.SaveProjectas1Click();
  EXPECT_TRUE(Asked(Dir.path() + "/lamp.vpj already exists. Do you want to replace it?"));
  EXPECT_TRUE(W.NewProject());
  QFile Again(Dir.path() + "/lamp.vpj");
  ASSERT_TRUE(Again.open(QIODevice::ReadOnly));
  EXPECT_EQ(Again.readAll(), Before);
  W.SetModified(false);
}

// File > Recent Projects: the last eight opened or saved, newest first, kept
// in the settings; a file that is gone is greyed, its path in the tool tip.
TEST_F(DesktopTest, RecentProjectsKeepTheLastEight) {
  TMainForm& W = Start();
  EXPECT_FALSE(W.RecentProjectsMenu()->isEnabled()) << "nothing opened yet";
  QStringList Files;
  for (int I = 1; I <= 9; ++I) Files << CopyOf(FilterProject, QString("p%1.vpj").arg(I));
  for (const QString& File : Files) W.OpenProjectFile(File);
  // The same file again, by another spelling, moves to the top once.
  W.OpenProjectFile(Dir.path() + "/./p5.vpj");

  std::vector<QAction*> Entries = RecentEntries();
  ASSERT_EQ(Entries.size(), 8u);
  const QStringList Order = {"p5", "p9", "p8", "p7", "p6", "p4", "p3", "p2"};
  for (int I = 0; I < 8; ++I) {
    EXPECT_EQ(Entries[I]->text(), QString("&%1 %2.vpj").arg(I + 1).arg(Order[I]));
    EXPECT_TRUE(Entries[I]->isEnabled());
  }
  EXPECT_EQ(Entries[1]->toolTip(), Files[8]);
  EXPECT_EQ(Stored("Recent/Count").toString(), "8");
  EXPECT_EQ(Stored("Recent/File2").toString(), Files[8]);

  // A file that is gone stays, greyed, with its path.
  QFile::remove(Files[7]);
  Entries = RecentEntries();
  EXPECT_FALSE(Entries[2]->isEnabled());
  EXPECT_EQ(Entries[2]->toolTip(), Files[7]);

  // An entry opens its project; Save As puts the new file first.
  Entries[4]->trigger();
  EXPECT_EQ(W.windowTitle(), Files[5] + "[*]");
  Dialogs->Files.push_back(Dir.path() + "/saved");
  W.SaveProjectas1Click();
  Entries = RecentEntries();
  EXPECT_EQ(Entries[0]->toolTip(), Dir.path() + "/saved.vpj");
  EXPECT_EQ(Entries[1]->text(), "&2 p6.vpj");

  // A new window reads the list from the settings.
  Window.reset();
  TMainForm& Again = Start();
  EXPECT_TRUE(Again.RecentProjectsMenu()->isEnabled());
  EXPECT_EQ(RecentEntries().size(), 8u);
  if (!PictureFolder().isEmpty()) {
    QMenu* Menu = Again.RecentProjectsMenu();
    Menu->popup(Again.mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    Menu->grab().save(PictureFolder() + "/recent-projects.png");
    Menu->hide();
  }
}

// Help > Manual on a desktop that cannot show the PDF (the offscreen platform
// opens no file) shows the HTML manual in the help window instead of saying
// that no manual is installed.
TEST_F(DesktopTest, ManualWithoutAPdfViewerOpensTheHelpWindow) {
  TMainForm& W = Start();
  delete THelpWindow::Instance();
  Dialogs->Messages.clear();
  W.Action("Manual")->trigger();
  for (const auto& M : Dialogs->Messages) ADD_FAILURE() << M.Text.toStdString();
  ASSERT_NE(THelpWindow::Instance(), nullptr);
  EXPECT_TRUE(THelpWindow::Instance()->isVisible());
  EXPECT_TRUE(THelpWindow::Instance()->CurrentFile().endsWith("/manual.html"))
      << THelpWindow::Instance()->CurrentFile().toStdString();
  if (!PictureFolder().isEmpty())
    THelpWindow::Instance()->grab().save(PictureFolder() + "/manual-in-help-window.png");
  delete THelpWindow::Instance();
}

// The status strip speaks the new language at once, the link problem of the
// copied kettle (its water filter is not beside it) included.
TEST_F(DesktopTest, TheStatusStripFollowsTheLanguage) {
  const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};
  TMainForm& W = Start(CopyOf(Kettle, "kettle.vpj"));
  ASSERT_TRUE(W.StatusText().contains("Cannot find project file")) << W.StatusText().toStdString();
  const struct {
    const char* Code;
    const char* Unknown;
    const char* Link;
  } Cases[] = {
      {"DE", "Ein oder mehrere Entsorgungs-Indikatorwerte", "Die Projektdatei"},
      {"FR", "une ou plusieurs valeurs", "Le fichier de projet"},
      {"EN", "One or more disposal indicator values", "Cannot find project file"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Code);
    ASSERT_TRUE(SetLanguage(C.Code, Folders));
    QCoreApplication::processEvents();
    const QString Status = W.StatusText();
    EXPECT_TRUE(Status.contains(QString::fromUtf8(C.Unknown))) << Status.toStdString();
    EXPECT_TRUE(Status.contains(QString::fromUtf8(C.Link))) << Status.toStdString();
    EXPECT_TRUE(Status.contains("water")) << Status.toStdString();
  }
  W.SetModified(false);
}

// In every style each toolbar picture has enough pixels that stand out from
// the button behind it (a contrast of 3:1 at least).
TEST_F(DesktopTest, EveryStylesToolbarCanBeRead) {
  TMainForm& W = StartClean(CopyOf(FilterProject, "filter.vpj"));
  // Every command of the toolbar that a line can have is available: a line of
  // the Production page, two steps to undo and one to redo.
  TypeInto(pgProduction, 1, pcAmount, "7");
  TypeInto(pgProduction, 1, pcAmount, "8");
  W.Undo1Click();
  Go(pgProduction, 1);
  constexpr int MinimumPixels = 12;
  int Checked = 0;
  for (const QString& Style : W.StyleNames()) {
    SCOPED_TRACE(Style.toStdString());
    W.SelectStyle(Style);
    QApplication::processEvents();
    for (QAction* A : W.ToolBar()->actions()) {
      // A command that is not available is drawn faint on purpose.
      if (A->isSeparator() || !A->isVisible() || !A->isEnabled()) continue;
      ++Checked;
      QWidget* Button = W.ToolBar()->widgetForAction(A);
      ASSERT_NE(Button, nullptr);
      const QImage Picture = Button->grab().toImage().convertToFormat(QImage::Format_RGB32);
      // The background: the most frequent colour of the button.
      std::map<QRgb, int> Counts;
      for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X) ++Counts[Picture.pixel(X, Y)];
      QRgb Back = 0;
      int Most = 0;
      for (const auto& [Colour, Count] : Counts)
        if (Count > Most) std::tie(Back, Most) = std::tie(Colour, Count);
      int Standing = 0;
      for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
          if (ContrastRatio(QColor(Picture.pixel(X, Y)), QColor(Back)) >= 3.0) ++Standing;
      EXPECT_GE(Standing, MinimumPixels) << A->objectName().toStdString();
    }
    if (!PictureFolder().isEmpty())
      W.ToolBar()->grab().save(PictureFolder() + "/toolbar-" + Style.toLower() + ".png");
  }
  // All but Add Additional Life cycle, which belongs to the Use page.
  EXPECT_EQ(Checked, 18 * static_cast<int>(W.StyleNames().size()));
  W.SelectStyle(TMainForm::DefaultStyleName());
  W.SetModified(false);
}

}  // namespace
