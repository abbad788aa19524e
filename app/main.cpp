// The desktop program: vantor [PROJECT.vpj]. A project named on the command
// line is opened at the end of the start-up sequence instead of the question
// about the last used project.
//
// vantor --screenshots FOLDER PROJECT.vpj [STYLE] renders the four pages of the
// project into FOLDER (lifecycle.png, production.png, use.png,
// disposal.png, and the Contributions window: contributions.png,
// contributions-end-of-life.png) on the offscreen platform, with settings in a temporary
// folder, and exits.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "contributionsform.h"
#include "dialogservice.h"
#include "language.h"
#include "mainform.h"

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

}  // namespace

int main(int argc, char** argv) {
  const bool Grab = (argc == 4 || argc == 5) && std::strcmp(argv[1], "--screenshots") == 0;
  if (Grab) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Vantor 1.4"));
  const QStringList Arguments = QApplication::arguments();
  if (!Grab) {
    LoadSavedLanguage();
    TMainForm Window;
    if (Arguments.size() > 1) Window.OpenAtStartup = QFileInfo(Arguments.at(1)).absoluteFilePath();
    Window.show();
    return App.exec();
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
