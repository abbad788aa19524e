// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window meets the process browser, the database dialogs and
// the chart window.
#include <QCoreApplication>
#include <QLineEdit>

#include "databasedlgs.h"
#include "databaseform.h"
#include "qttext.h"
#include "startupdbs.h"
#include "textutil.h"

#include "compareform.h"
#include "contributionsform.h"
#include "dialogservice.h"
#include "evsetup.h"
#include "graphform.h"
#include "mainform.h"
#include "project.h"
#include "vantdb.h"

void TMainForm::CreateLinkedWindows() {
  Browser = std::make_unique<TDatabaseForm>(this);
  SelectDlg = std::make_unique<TSelectDatabaseDlg>(Browser.get(), this);
  DatabasesDlg = std::make_unique<TDatabasesDlg>(Browser.get(), this);
  UpdateDlg = std::make_unique<TUpdateDatabaseDlg>(SelectDlg.get(), this);
  // Made after the settings object, whose chart bounds it sets as defaults.
  GraphForm = std::make_unique<TGraphForm>(this);
  GraphForm->OnRefreshChart = [this] { RefreshChart(); };
  CompareForm = std::make_unique<TCompareForm>(this);
  CompareForm->OpenProject = [this]() -> const TProject* {
    return ProjectOpenValue ? Project.get() : nullptr;
  };
  CompareForm->OnGoToLine = [this](const std::vector<int>& Place) {
    if (!Project || !ProjectOpenValue) return;
    TVantNode* Line = Project->Root.get();
    for (int Index : Place)
      if (Line) Line = Line->ChildAt(Index);
    if (!Line || Line == Project->Root.get()) return;
    const int Page = PageOfLine(*Line);
    SetActivePage(Page);
    ShowLine(Page, *Line);
    raise();
    activateWindow();
  };
  ContributionsForm = std::make_unique<TContributionsForm>(this);
  ContributionsForm->OnGoToLine = [this](const TVantNode* Line, int Phase) {
    Guarded(this, [&] { GoToContributionLine(Line, Phase); });
  };
}

void TMainForm::FreeLinkedWindows() {
  CompareForm.reset();
  ContributionsForm.reset();
  GraphForm.reset();
  UpdateDlg.reset();
  DatabasesDlg.reset();
  SelectDlg.reset();
  Browser.reset();
}

void TMainForm::OpenSettingsDatabases() {
  ::OpenSettingsDatabases(*Databases, Browser.get(), *EvSetup, SampleDatabaseFolders(), this);
}

void TMainForm::Databases1Click() {
  DatabasesDlg->ShowDatabaseList(*Databases);
}

void TMainForm::UpdateProject1Click() {
  if (!ProjectOpenValue || !Project) return;
  CommitEdit();
  StoreHeaderFields();
  std::unique_ptr<TProject> Copy(static_cast<TProject*>(Project->Clone().release()));
  if (!UpdateDlg->ShowUpdateProcesses(Copy.get(), *Databases)) return;
  // The copy replaces the project without the save question; the file name
  // and the new-project flag stay.
  const bool WasNew = NewProjectValue;
  const bool WasModified = ModifiedValue;
  SetProjectOpen(false);
  const std::unique_ptr<TProject> Old = std::move(Project);
  Project = std::move(Copy);
  NewProjectValue = WasNew;
  int Count = 0;
  bool MethodMismatch = false, Changed = false;
  Project->RecalcAdditional(Count, MethodMismatch, Changed, LinkCache);
  Recalculate();
  // A new history begins with the update as its one step: the lines it
  // changed, before and after.
  SetProjectOpen(true);
  PushStep(UpdateStep(StepTarget, *Old, *Project, StepText("Update processes")));
  if (WasModified) History().resetClean();
  SetModified(true);
  if (MethodMismatch) ShowMethodMismatch();
}

bool TMainForm::BrowseProcess(int Phase, TVantNode& Line, TVantBase*& Process, TVantDB*& Database) {
  Process = nullptr;
  Database = nullptr;
  const int16_t DbNumber = Project ? Project->DbNumberOf(Line.DbRefId) : 0;
  // Processes of another method than the project's are shown, but refused.
  std::string Method;
  if (Project) Project->MethodName(Method);
  Browser->SetProjectMethod(Method);
  if (!Browser->BrowseProcess(Phase, DbNumber, Line.Kind, Process, Line.Name, ShowCO2()) ||
      !Process)
    return false;
  Database = Browser->DatabaseOf(Process);
  return Database != nullptr;
}

void TMainForm::RestoreChartWindow() {
  // The window places itself, within the screen, each time it is shown.
  GraphForm->RestoreSettings(*EvSetup);
}

void TMainForm::Compare1Click() {
  CompareForm->show();
  CompareForm->raise();
}

void TMainForm::Graph1Click() {
  GraphForm->show();
  GraphForm->raise();
  QCoreApplication::processEvents();
  RefreshChart();
}

bool TMainForm::ChartVisible() const {
  return GraphForm && GraphForm->isVisible();
}

void TMainForm::ShowChartNode(TVantNode* Node, int Phase) {
  if (!GraphForm) return;
  if (!Node || !Project) {
    GraphForm->ShowNode(nullptr, phNone, std::string(), TRange{});
    return;
  }
  GraphForm->ShowNode(Node, Phase, CoreStr(edMethodName->text()),
                      Project->PhaseRanges[rgLifeCycle]);
}

void TMainForm::UpdateChartLock() {
  if (GraphForm) GraphForm->UpdateLock(ProjectOpenValue);
}

void TMainForm::SaveChartSettings() {
  GraphForm->StoreSettings(*EvSetup);
}

void TMainForm::Contributions1Click() {
  ContributionsForm->show();
  ContributionsForm->raise();
  ContributionsForm->ShowProject(ProjectOpenValue ? Project.get() : nullptr);
}

namespace {

// Whether Line is Node or below it; Line is compared, never read.
bool HoldsLine(const TVantNode& Node, const TVantNode* Line) {
  if (&Node == Line) return true;
  for (int I = 0; I < Node.ChildCount(); ++I)
    if (HoldsLine(*Node.ChildAt(I), Line)) return true;
  return false;
}

}  // namespace

void TMainForm::GoToContributionLine(const TVantNode* Line, int Phase) {
  if (!ProjectOpenValue || !Project || !Line || Phase < phProduction || Phase > phDisposal) return;
  if (!HoldsLine(*Project->Root, Line)) return;
  const int Page = Phase - 1;
  SetActivePage(Page);
  ShowLine(Page, *Line);
  activateWindow();
  raise();
}
