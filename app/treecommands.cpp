// Tree editing on the Production and Use pages: adding, deleting, cutting,
// copying and pasting lines, and choosing a line's process or linked file.
// The structural commands come with the next piece of work; their menu
// entries, shortcuts and enabling rules are in place already.
#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>

#include "mainform.h"
#include "outputmm.h"
#include "project.h"
#include "qxclipboard.h"
#include "report.h"
#include "textutil.h"

void TMainForm::Cut1Click() {}

void TMainForm::Copy1Click() {
  if (!ProjectOpenValue) return;
  CommitEdit();
  const int Page = ActivePhase();
  if (Page == pgLifeCycle) {
    // The Life cycle report as tab-separated text.
    StoreHeaderFields();
    OutputMM->CsvModule().TextSink = [](const std::string& Text) {
      QGuiApplication::clipboard()->setText(QString::fromStdString(Cp1252ToUtf8(Text)));
    };
    WriteReport(*OutputMM, *Project, omText, rpLifeCycle, "Vantor 1.4");
    OutputMM->CsvModule().TextSink = nullptr;
    UpdateCommands();
    return;
  }
  if (TPhaseEditView* View = EditView(Page)) {
    View->CopyToClipboard();
    UpdateCommands();
  }
}

void TMainForm::Paste1Click() {}
void TMainForm::Deleteitem1Click() {}
void TMainForm::AddPart1Click() {}
void TMainForm::AddPcSpeedBtnClick() {}
void TMainForm::AddSubLCA1Click() {}

void TMainForm::Expandwholetree1Click() {
  TPhaseEditView* View = EditView(ActivePhase());
  TKelOutLine* Outline = OutLine(ActivePhase());
  if (!ProjectOpenValue || !View || Outline->Count() == 0) return;
  CommitEdit();
  Outline->ExpandNode(0, 0, true, true);
  View->ScrollRangeIntoView(ActivePhase(), 0, Outline->Count() - 1, 0);
}

bool TMainForm::ChooseProcess(int) {
  return false;
}

bool TMainForm::ChooseLifeCycleFile() {
  return false;
}
