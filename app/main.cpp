// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program: vantor [OPTION]... [FILE]... (commandline.h). A
// project named on the command line is opened at the end of the start-up
// sequence instead of the question about the last used project; a database
// named is offered for File > Databases. When the program runs already in
// this session, the files are handed to its window and this start ends.
//
// vantor --screenshots FOLDER PROJECT.vpj [STYLE] renders the four pages of the
// project into FOLDER (lifecycle.png, production.png, use.png,
// disposal.png, compare.png with kettle-steel.vpj beside the project, and the
// Contributions window: contributions.png, contributions-end-of-life.png) on
// the offscreen platform, with settings in a temporary folder, and exits.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "compareform.h"
#include "commandline.h"
#include "contributionsform.h"
#include "dialogservice.h"
#include "helpwindow.h"
#include "language.h"
#include "mainform.h"
#include "project.h"
#include "singleinstance.h"
#include "version.h"

namespace {

int Screenshots(TMainForm& Window, const QString& Folder) {
  const char* Names[4] = {"lifecycle", "production", "use", "disposal"};
  QDir().mkpath(Folder);
  Window.SetIndicatorBars(true);
  for (int Page = pgLifeCycle; Page <= pgDisposal; ++Page) {
    Window.SetActivePage(Page);
    if (TPhaseEditView* View = Window.EditView(Page)) {
      Window.Expandwholetree1Click();
      View->setFocus();
      View->SelectCell(false, 0, 1, 1);
    }
    QApplication::processEvents();
    const QString File = Folder + "/" + Names[Page] + ".png";
    if (!Window.grab().save(File)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(File));
      return 1;
    }
  }
  // The numbers as well, on the Life cycle and Production pages.
  Window.SetIndicatorBars(false);
  const char* NumberNames[2] = {"lifecycle-values", "production-values"};
  for (int Page = pgLifeCycle; Page <= pgProduction; ++Page) {
    Window.SetActivePage(Page);
    QApplication::processEvents();
    if (!Window.grab().save(Folder + "/" + NumberNames[Page] + ".png")) return 1;
  }
  // The Compare window with the kettle with a steel housing, where the
  // examples hold it beside the project.
  const QString Steel = QFileInfo(QString::fromStdString(Window.CurrentProject()->FileName))
                            .dir()
                            .filePath(QStringLiteral("kettle-steel.vpj"));
  if (QFileInfo::exists(Steel)) {
    Window.Compare1Click();
    TCompareForm& Compare = *Window.CompareWindow();
    if (!Compare.AddVariantFile(Steel)) return 1;
    Compare.Table->setCurrentCell(3, 1);
    QApplication::processEvents();
    if (!Compare.grab().save(Folder + "/compare.png")) return 1;
    Compare.hide();
  }
  // The Contributions window with both tabs.
  Window.Contributions1Click();
  TContributionsForm& Contributions = *Window.ContributionsWindow();
  const char* TabNames[2] = {"contributions", "contributions-end-of-life"};
  for (int Tab = 0; Tab < 2; ++Tab) {
    Contributions.Tabs->setCurrentIndex(Tab);
    QApplication::processEvents();
    if (!Contributions.grab().save(Folder + "/" + TabNames[Tab] + ".png")) return 1;
  }
  Contributions.hide();
  return 0;
}

std::vector<std::string> ArgumentsOf(const QStringList& Arguments) {
  std::vector<std::string> Args;
  for (qsizetype N = 1; N < Arguments.size(); ++N)
    Args.push_back(QFile::encodeName(Arguments.at(N)).toStdString());
  return Args;
}

int Refused(const TCommandLine& Line) {
  std::fprintf(stderr, "vantor: %s\nTry 'vantor --help' for more information.\n",
               Line.Error.c_str());
  return 2;
}

QStringList AbsolutePaths(const std::vector<std::string>& Files) {
  QStringList Paths;
  for (const std::string& File : Files)
    Paths << QFileInfo(QFile::decodeName(QByteArray::fromStdString(File))).absoluteFilePath();
  return Paths;
}

// The window of this session: the files go to the one that runs already,
// or this one runs and listens for later starts.
int RunWindow(const TCommandLine& Line) {
  const QStringList Projects = AbsolutePaths(Line.Projects);
  const QStringList Databases = AbsolutePaths(Line.Databases);
  const QString Name = InstanceSocketName();
  TInstanceLock Lock(Name);
  TInstanceServer Server;
  switch (HandOver(Name, Projects + Databases)) {
    case THandOver::Taken:
      return 0;
    case THandOver::NoServer:
      Server.Listen(Name);
      break;
    case THandOver::NoAnswer:
      // The running window does not answer: this one runs beside it.
      break;
  }
  Lock.Release();
  int Result = 0;
  {
    TMainForm Window;
    if (!Projects.isEmpty()) Window.OpenAtStartup = Projects.front();
    Window.DatabasesAtStartup = Databases;
    // Further projects named follow the first, as if handed over.
    if (Projects.size() > 1) Window.OpenFiles(Projects.mid(1));
    Server.OnFiles = [&Window](const QStringList& Files) { Window.OpenFiles(Files); };
    Window.show();
    Result = QApplication::exec();
    Server.OnFiles = nullptr;
  }
  // The help window, kept for the program's life, goes with it.
  delete THelpWindow::Instance();
  return Result;
}

}  // namespace

int main(int argc, char** argv) {
  const bool Grab = (argc == 4 || argc == 5) && std::strcmp(argv[1], "--screenshots") == 0;
  if (Grab) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  } else {
    // Help, the version and a wrong option are answered without a display.
    const TCommandLine Line =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), true);
    if (Line.Action == TStartAction::Help) {
      std::fputs(CommandLineHelp().c_str(), stdout);
      return 0;
    }
    if (Line.Action == TStartAction::Version) {
      std::fputs(CommandLineVersion().c_str(), stdout);
      return 0;
    }
    if (Line.Action == TStartAction::Usage) return Refused(Line);
  }
  QApplication App(argc, argv);
  QApplication::setApplicationDisplayName(QString::fromUtf8(ProgramTitle));
  // Wayland and the task bar find the desktop entry by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.vantor.Vantor"));
  const QStringList Arguments = QApplication::arguments();
  if (!Grab) {
    const TCommandLine Line = ParseCommandLine(ArgumentsOf(Arguments), false);
    if (Line.Action == TStartAction::Usage) return Refused(Line);
    LoadStartLanguage();
    return RunWindow(Line);
  }

  // The pictures never touch the user's settings.
  QTemporaryDir Settings;
  for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(Format, QSettings::UserScope, Settings.path() + "/user");
    QSettings::setPath(Format, QSettings::SystemScope, Settings.path() + "/system");
  }
  LoadSavedLanguage();
  int Result = 0;
  {
    TScriptedDialogs Dialogs;
    Dialogs.OnExec = [](QDialog*) { return int(QDialog::Accepted); };
    Dialogs.Answers.push_back(TMsgResult::No);
    TMainForm Window;
    Window.OpenAtStartup = QFileInfo(Arguments.at(3)).absoluteFilePath();
    Window.resize(800, 595);
    Window.show();
    Window.FormActivate();
    Window.resize(800, 595);
    if (argc == 5) Window.SelectStyle(Arguments.at(4));
    if (!Window.ProjectOpen()) {
      std::fprintf(stderr, "cannot open %s\n", argv[3]);
      return 1;
    }
    Result = Screenshots(Window, Arguments.at(2));
    for (const auto& M : Dialogs.Messages)
      std::fprintf(stderr, "message: %s\n", qPrintable(M.Text));
    Window.SetModified(false);
    Window.close();
  }
  return Result;
}
