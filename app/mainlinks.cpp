// Where the main window meets the process browser, the database dialogs and
// the chart window. Until the chart window is part of the program, its
// operations do nothing and the chart is remembered as hidden.
#include "databasedlgs.h"
#include "databaseform.h"
#include "startupdbs.h"

#include "evsetup.h"
#include "mainform.h"
#include "project.h"
#include "vantdb.h"

void TMainForm::CreateLinkedWindows() {
  Browser = std::make_unique<TDatabaseForm>(this);
  SelectDlg = std::make_unique<TSelectDatabaseDlg>(Browser.get(), this);
  DatabasesDlg = std::make_unique<TDatabasesDlg>(Browser.get(), this);
  UpdateDlg = std::make_unique<TUpdateDatabaseDlg>(SelectDlg.get(), this);
}

void TMainForm::FreeLinkedWindows() {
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
  SetProjectOpen(false);
  Project = std::move(Copy);
  NewProjectValue = WasNew;
  int Count = 0;
  bool MethodMismatch = false, Changed = false;
  Project->RecalcAdditional(Count, MethodMismatch, Changed);
  Recalculate();
  SetProjectOpen(true);
  SetModified(true);
  if (MethodMismatch) ShowMethodMismatch();
}

bool TMainForm::BrowseProcess(int Phase, TVantNode& Line, TVantBase*& Process, TVantDB*& Database) {
  Process = nullptr;
  Database = nullptr;
  const int16_t DbNumber = Project ? Project->DbNumberOf(Line.DbRefId) : 0;
  if (!Browser->BrowseProcess(Phase, DbNumber, Line.Kind, Process, Line.Name, ShowCO2()) ||
      !Process)
    return false;
  Database = Browser->DatabaseOf(Process);
  return Database != nullptr;
}

void TMainForm::RestoreChartWindow() {
  // The chart window: stay-on-top flag, then chart type.
}

void TMainForm::Graph1Click() {
  // Shows the chart window.
}

bool TMainForm::ChartVisible() const {
  return false;
}

void TMainForm::ShowChartNode(TVantNode*, int) {
  // TGraphForm::ShowNode with the method field's text and the life-cycle
  // range.
}

void TMainForm::UpdateChartLock() {
  // TGraphForm::UpdateLock.
}

void TMainForm::SaveChartSettings() {
  // Visibility, bounds, stay-on-top flag and chart type of the chart window;
  // until it exists the settings keep what they read.
}
