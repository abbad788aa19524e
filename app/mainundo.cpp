// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history of the open project: Undo and Redo, the one place where
// steps enter the history, and the views following the steps taken back or
// done again.
#include <QAction>
#include <QCoreApplication>
#include <QTabWidget>
#include <QUndoStack>

#include "evsetup.h"
#include "mainform.h"
#include "project.h"
#include "qttext.h"
#include "textutil.h"

namespace {

// Steps kept when the settings name no other number.
constexpr int DefaultUndoLimit = 100;

QString Tr(const char* Text) {
  return QCoreApplication::translate("TMainForm", Text);
}

}  // namespace

QString TMainForm::StepText(const char* Text, const std::string& Name) {
  QString Translated = Tr(Text);
  if (Translated.contains(QLatin1String("%1"))) Translated = Translated.arg(QtText(Name));
  LastStepText = Translated;
  LastStepSource = Text;
  LastStepName = Name;
  return Translated;
}

void TMainForm::RetranslateSteps() {
  for (int I = 0; I < HistoryStack->count(); ++I)
    if (auto* Step = dynamic_cast<TUndoStep*>(const_cast<QUndoCommand*>(HistoryStack->command(I))))
      if (Step->Source) Step->setText(StepText(Step->Source, Step->SourceName));
  UpdateUndoCommands();
}

void TMainForm::Undo1Click() {
  if (!ProjectOpenValue) return;
  // An edit still open in a cell or a header field is a step of its own,
  // made before the history moves.
  CommitEdit();
  StoreHeaderFields();
  if (HistoryStack->canUndo()) HistoryStack->undo();
}

void TMainForm::Redo1Click() {
  if (!ProjectOpenValue) return;
  CommitEdit();
  StoreHeaderFields();
  if (HistoryStack->canRedo()) HistoryStack->redo();
}

void TMainForm::PushStep(std::unique_ptr<TUndoStep> Step) {
  if (!Step || !Project) return;
  if (!Step->Source && Step->text() == LastStepText) {
    Step->Source = LastStepSource;
    Step->SourceName = LastStepName;
  }
  if (Gathering > 0) {
    Gathered.push_back(std::move(Step));
    return;
  }
  HistoryStack->push(Step.release());
}

void TMainForm::BeginStep(const QString& Text) {
  if (Gathering++ == 0) {
    Gathered.clear();
    GatheredText = Text;
    const bool Known = Text == LastStepText;
    GatheredSource = Known ? LastStepSource : nullptr;
    GatheredName = Known ? LastStepName : std::string();
  }
}

void TMainForm::EndStep() {
  if (Gathering == 0 || --Gathering > 0) return;
  std::vector<std::unique_ptr<TUndoStep>> Steps = std::move(Gathered);
  Gathered.clear();
  std::unique_ptr<TUndoStep> Step;
  if (Steps.size() == 1) {
    Step = std::move(Steps.front());
    Step->setText(GatheredText);
  } else {
    Step = GroupStep(StepTarget, GatheredText, std::move(Steps));
  }
  if (!Step) return;
  Step->Source = GatheredSource;
  Step->SourceName = GatheredName;
  PushStep(std::move(Step));
}

void TMainForm::ResetHistory() {
  StepTarget.Project = Project.get();
  StepTarget.Observer = this;
  Gathered.clear();
  Gathering = 0;
  HistoryStack->clear();
  // The limit can only change while the history is empty.
  const int Limit = EvSetup ? EvSetup->UndoLimit : DefaultUndoLimit;
  HistoryStack->setUndoLimit(Limit > 0 ? Limit : DefaultUndoLimit);
  UpdateUndoCommands();
}

void TMainForm::UpdateUndoCommands() {
  if (!Undo1) return;
  const bool Open = ProjectOpenValue && HistoryStack;
  // A header edit not stored yet is the step that Undo takes back, after
  // storing it; storing it ends what Redo could do again.
  const bool Pending = Open && HeaderEdited();
  const bool CanUndo = Open && (Pending || HistoryStack->canUndo());
  const bool CanRedo = Open && !Pending && HistoryStack->canRedo();
  Undo1->setEnabled(CanUndo);
  Redo1->setEnabled(CanRedo);
  // A line's name may hold "&", which a menu would take for a mnemonic.
  auto Shown = [](QString Text) { return Text.replace(QLatin1Char('&'), QLatin1String("&&")); };
  const QString UndoText = Pending ? Tr("Change project details") : HistoryStack->undoText();
  Undo1->setText(CanUndo ? Tr("U&ndo %1").arg(Shown(UndoText)) : Tr("U&ndo"));
  Redo1->setText(CanRedo ? Tr("&Redo %1").arg(Shown(HistoryStack->redoText())) : Tr("&Redo"));
}

// ---- The views follow the steps

int TMainForm::PageOfLine(const TVantNode& Line) const {
  for (const TVantNode* N = &Line; N; N = N->Parent) {
    if (Project && N == Project->ProductNode) return pgProduction;
    if (Project && N == Project->UseNode) return pgUse;
  }
  return pgLifeCycle;
}

void TMainForm::LinesRemoving(TVantNode& Line) {
  const int Page = PageOfLine(Line);
  TKelOutLine* Outline = OutLine(Page);
  const int Row = RowOfNode(Page, &Line);
  if (!Outline || Row < 0) return;
  // The chart lets go of lines that are about to be freed; the step's end
  // shows it the current line again.
  ShowChartNode(nullptr, phNone);
  // The outline removes the rows and, through OutLineUpdated, the Disposal
  // rows; while it updates, it leaves the tree to the step. The Disposal view
  // lays out once at the end and, as the step recalculates anyway, raises no
  // change of data of its own.
  TKelOutLine& Disposal = *Pages[pgDisposal].Outline;
  TEditView* DisposalView = Disposal.Locked() ? nullptr : Disposal.EditView();
  const int DisposalRows = Disposal.Count();
  if (DisposalView) Disposal.SetLocked(true);
  const bool Was = Outline->Updating();
  Outline->SetUpdating(true);
  Outline->DeleteNode(Row);
  BuildingOutlines = true;
  Outline->SetUpdating(Was);
  BuildingOutlines = false;
  if (!DisposalView) return;
  Disposal.SetLocked(false);
  if (Disposal.Count() == DisposalRows) return;
  // What removing the rows unlocked would have done: a position near the
  // old one.
  DisposalView->Relayout(true);
  DisposalView->Revalidate();
}

void TMainForm::LinesInserted(TVantNode& Line) {
  const int Page = PageOfLine(Line);
  TKelOutLine* Outline = OutLine(Page);
  if (!Outline || !Line.Parent) return;
  const int ParentRow = RowOfNode(Page, Line.Parent);
  if (ParentRow < 0) return;
  // Both outlines lay out once at the end, not once per line.
  TKelOutLine& Disposal = *Pages[pgDisposal].Outline;
  const bool Was = Outline->Updating();
  const bool DisposalWas = Disposal.Updating();
  Outline->SetUpdating(true);
  if (Disposal.EditView()) Disposal.SetUpdating(true);
  // The line goes back to its place among its siblings: before the next
  // one, or as the last.
  const TCollection& Siblings = Line.Parent->GetChildren();
  const int NextRow = RowOfNode(Page, Line.Parent->ChildAt(Siblings.IndexOf(&Line) + 1));
  if (NextRow >= 0)
    AddLines(*Outline, NextRow, 3, Line);
  else
    AddLines(*Outline, ParentRow, 2, Line);
  // Laying out, the views only measure their rows.
  BuildingOutlines = true;
  Outline->SetUpdating(Was);
  if (Disposal.EditView()) Disposal.SetUpdating(DisposalWas);
  BuildingOutlines = false;
}

void TMainForm::LineChanging(TVantNode& Line) {
  HadDisposalRow = RowOfNode(pgDisposal, &Line) >= 0;
}

void TMainForm::LineChanged(TVantNode& Line) {
  // A chosen process may have made a material of the line, or taken that
  // back: the Disposal page shows the materials of the Production tree.
  const bool Shown = PageOfLine(Line) == pgProduction && Line.BelongsToPhase(phDisposal);
  if (Shown != HadDisposalRow) MirrorDisposalNode(Line, Shown ? leInserted : leRemoved);
}

void TMainForm::HeaderChanged() {
  ShowHeaderFields();
}

void TMainForm::ShowLine(int Page, const TVantNode& Line) {
  TPhaseEditView* View = EditView(Page);
  TKelOutLine* Outline = OutLine(Page);
  if (!View || !Outline) return;
  const int Row = RowOfNode(Page, &Line);
  if (Row < 0) return;
  // The parents first, from the top, so that the line's row is shown.
  std::vector<const TVantNode*> Parents;
  for (const TVantNode* N = Line.Parent; N; N = N->Parent) Parents.push_back(N);
  for (auto It = Parents.rbegin(); It != Parents.rend(); ++It) {
    const int ParentRow = RowOfNode(Page, *It);
    const TViewNode* Node = Outline->NodeAt(ParentRow);
    if (Node && !Node->Expanded) Outline->ExpandNode(ParentRow, 0, true, false);
  }
  const int Cell = View->CurrentId() == Page ? View->CurrentCell() : 0;
  View->SelectCellById(Page, Row, Cell);
  if (View->CurrentCluster() != Row) View->SelectCellById(Page, Row, 0);
  View->ScrollCellIntoView();
}

void TMainForm::StepDone(TVantNode* Line) {
  Recalculate();
  if (Line && Line != Project->Root.get()) {
    // A share edited on the Disposal page is taken back there.
    int Page = PageOfLine(*Line);
    if (ActivePhase() == pgDisposal && RowOfNode(pgDisposal, Line) >= 0) Page = pgDisposal;
    SetActivePage(Page);
    ShowLine(Page, *Line);
  } else {
    SetActivePage(pgLifeCycle);
  }
  CheckDisposalPercentages(false);
  RefreshViews();
  UpdateCommands();
}
