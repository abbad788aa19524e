// Where the main window meets the process browser, the database dialogs and
// the chart window. Until those windows are part of the program, these
// operations do the least that keeps the main window whole: the databases of
// the settings are read, and the chart window is remembered as hidden.
#include <QFile>

#include "evsetup.h"
#include "mainform.h"
#include "project.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "vantdb.h"

void TMainForm::OpenSettingsDatabases() {
  // Each database that opens joins OpenDatabases (and the process browser);
  // one that does not is skipped.
  for (const QString& Path : EvSetup->DatabasePaths()) {
    try {
      const std::string FileName = QFile::encodeName(Path).toStdString();
      std::unique_ptr<TQxObject> Root;
      if (!ObjectStream->LoadFromFile(FileName, Root)) continue;
      auto* Db = dynamic_cast<TVantDB*>(Root.get());
      if (!Db) continue;
      Root.release();
      Db->FileName = FileName;
      if (!Databases->Add(Db)) delete Db;
    } catch (const EQxError&) {
    }
  }
}

void TMainForm::Databases1Click() {
  // The database list dialog.
}

void TMainForm::UpdateProject1Click() {
  // The update-processes dialog.
}

bool TMainForm::BrowseProcess(int, TVantNode&) {
  // The process browser.
  return false;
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
