// SPDX-License-Identifier: GPL-3.0-or-later
#include "editview.h"

#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyleHints>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "cellmanager.h"
#include "clusterobjlist.h"
#include "datetime.h"
#include "dialogservice.h"
#include "editviewaccessible.h"
#include "qxclipboard.h"

namespace {

// One resize is handled at a time for all views: updating the scroll bars can
// resize the viewport again.
bool HandlingResize = false;

bool SameId(int32_t A, int32_t B) {
  return (A & 0xFFFF) == (B & 0xFFFF);
}

}  // namespace

TEditView::TEditView(QWidget* Parent) : TScrollView(Parent) {
  MeasureGeneration = 1;
  SetColor(clBtnFace);
  resize(400, 200);
  setFocusPolicy(Qt::StrongFocus);
  InstallEditorAccessibility();
}

TEditView::~TEditView() = default;

TSuperCluster* TEditView::SuperClusterAt(int Index) const {
  if (Index < 0 || Index >= SuperClusters.Count()) return nullptr;
  return static_cast<TSuperCluster*>(SuperClusters.List()[static_cast<size_t>(Index)]);
}

bool TEditView::SuperClusterById(int32_t Id, int& Index, TSuperCluster*& SuperCluster) const {
  for (int I = 0; I < Count(); ++I) {
    TSuperCluster* SC = SuperClusterAt(I);
    if (SameId(SC->Id, Id)) {
      Index = I;
      SuperCluster = SC;
      return true;
    }
  }
  return false;
}

TCell* TEditView::CellAt(int SuperCluster, int Cluster, int Cell) const {
  const TSuperCluster* SC = SuperClusterAt(SuperCluster);
  const TCluster* Row = SC ? SC->ClusterAt(Cluster) : nullptr;
  return Row ? Row->CellAt(Cell) : nullptr;
}

TCell* TEditView::CellById(int32_t Id, int Cluster, int Cell) const {
  int Index = -1;
  TSuperCluster* SC = nullptr;
  if (!SuperClusterById(Id, Index, SC)) return nullptr;
  const TCluster* Row = SC->ClusterAt(Cluster);
  return Row ? Row->CellAt(Cell) : nullptr;
}

int32_t TEditView::CurrentId() const {
  return CurSuperCluster ? CurSuperCluster->Id : 0;
}

TCellAddress TEditView::CurrentPosition() const {
  return {CurSuperCluster, CurCluster, CurCell ? CurCellIndex : -1};
}

void TEditView::InvalidateRect(const TRect& R) {
  if (!R.IsEmpty()) viewport()->update(R.ToQRect());
}

// ---- Builder

void TEditView::Clear() {
  Building = true;
  PaintEnabled = false;
  EndEdit();
  SuperClusters.FreeAll();
  // Cells built anew may draw anew: nothing measured before is taken.
  ForgetMeasures();
  CurSuperClusterIndex = CurClusterIndex = CurCellIndex = -1;
  CurSuperCluster = nullptr;
  CurCluster = nullptr;
  CurCell = nullptr;
}

void TEditView::AddSuperCluster(int32_t Id, bool Insertable) {
  CurSuperCluster = SuperClusters.Add(std::make_unique<TSuperCluster>(this, Id, Insertable));
  CurCluster = nullptr;
  CurCell = nullptr;
}

void TEditView::AddCluster(uint8_t Kind, bool IsHeader) {
  if (!CurSuperCluster) return;
  CurCluster = CurSuperCluster->AddCluster(NextIsTemplate);
  NextIsTemplate = false;
  CurCluster->Kind = IsHeader ? static_cast<uint8_t>(ckHeader) : Kind;
  CurCell = nullptr;
}

void TEditView::AddCell(int32_t Width, uint8_t CellType, uint8_t DataKind, uint16_t Flags,
                        bool IsHeader) {
  if (!CurCluster) return;
  if (IsHeader) {
    if (CellType != ctNone) CellType = CellType == ctMemo ? ctMemoLabel : ctLabel;
    DataKind = dkText;
  }
  CurCell = CurCluster->AddCell(Width, CellType, DataKind, Flags);
}

void TEditView::EndBuild() {
  Relayout(true);
  CurSuperClusterIndex = CurClusterIndex = CurCellIndex = -1;
  CurSuperCluster = nullptr;
  CurCluster = nullptr;
  CurCell = nullptr;
  MoveHomeEnd(false);
  Building = false;
}

// ---- Modes

void TEditView::SetCompact(bool On) {
  if (Compact == On) return;
  Compact = On;
  Relayout(true);
  RedrawCurrent();
}

void TEditView::SetOverlapRows(bool On) {
  if (OverlapRows == On) return;
  OverlapRows = On;
  Relayout(true);
  RedrawCurrent();
}

void TEditView::SetShowHidden(bool On) {
  if (ShowHidden == On) return;
  ShowHidden = On;
  Relayout(true);
  if (!CurCell) return;
  if (!CurCell->IsVisible()) MoveVertical(0, false);
  if (!CurCell->IsVisible()) MoveVertical(0, true);
  ScrollCellIntoView();
}

// ---- Content changes

void TEditView::SetCellKind(int32_t Id, int Cluster, int Cell, uint8_t CellType, uint8_t DataKind,
                            uint16_t Flags) {
  TCell* C = CellById(Id, Cluster, Cell);
  if (!C) return;
  C->CellType = CellType;
  C->DataKind = DataKind;
  C->ViewFlags = Flags;
}

void TEditView::SetClusterFlags(int32_t Id, int Cluster, uint16_t Mask, bool Set) {
  int Index = -1;
  TSuperCluster* SC = nullptr;
  if (!SuperClusterById(Id, Index, SC)) return;
  TCluster* Row = SC->ClusterAt(Cluster);
  if (!Row) return;
  Row->ViewFlags = Set ? (Row->ViewFlags | Mask) : (Row->ViewFlags & ~Mask);
}

// ---- Position

void TEditView::SelectCellById(int32_t Id, int Cluster, int Cell) {
  int Index = -1;
  TSuperCluster* SC = nullptr;
  if (SuperClusterById(Id, Index, SC)) SelectCell(true, Index, Cluster, Cell);
}

void TEditView::SelectCell(bool RememberX, int SuperCluster, int Cluster, int Cell) {
  if (SuperCluster == CurSuperClusterIndex && Cluster == CurClusterIndex && Cell == CurCellIndex)
    return;
  GoTo(RememberX, SuperCluster, Cluster, Cell);
  if (OnSelectCell) OnSelectCell(this, CurrentId(), Cluster, Cell);
}

void TEditView::ResolvePosition(int SuperCluster, int Cluster, int Cell) {
  CurSuperClusterIndex = SuperCluster;
  CurClusterIndex = Cluster;
  CurCellIndex = Cell;
  CurSuperCluster = SuperClusterAt(SuperCluster);
  CurCluster = CurSuperCluster ? CurSuperCluster->ClusterAt(Cluster) : nullptr;
  CurCell = CurCluster ? CurCluster->CellAt(Cell) : nullptr;
}

void TEditView::GoTo(bool RememberX, int SuperCluster, int Cluster, int Cell) {
  EndEdit();
  ClearTags();
  DragSelectingValue = false;
  TCell* Old = CurCell;
  ResolvePosition(SuperCluster, Cluster, Cell);
  if (RememberX && CurCell) PreferredXValue = CurCell->Left;
  ScrollCellIntoView();
  if (Old) InvalidateRect(Old->CellRect());
  RedrawCurrent();
  NotifyHost();
}

// ---- Layout and scrolling

void TEditView::Layout(bool Measure) {
  TQxCanvas& C = TScrollView::Canvas();
  C.SetFont(font());
  if (Measure) {
    TMeasureSettings Now{font(),
                         &C.TextMeasurer(),
                         {CellTopMargin, CellBottomMargin, CellLeftMargin, CellRightMargin},
                         Compact,
                         ShowHidden};
    if (!(Now == MeasuredWith)) {
      ForgetMeasures();
      MeasuredWith = std::move(Now);
    }
  }
  ContentWidthValue = EditViewLeftMargin;
  ContentHeightValue = EditViewTopMargin;
  for (int I = 0; I < Count(); ++I) {
    TSuperCluster* SC = SuperClusterAt(I);
    if (!SC->IsVisible()) continue;
    if (Measure) SC->LayoutClusters(true);
    SC->Top = ContentHeightValue;
    ContentHeightValue += SC->Height;
    SC->Left = EditViewLeftMargin;
    ContentWidthValue = std::max(ContentWidthValue, EditViewLeftMargin + SC->Width);
  }
  ContentWidthValue += EditViewRightMargin;
  ContentHeightValue += EditViewBottomMargin;
}

void TEditView::Relayout(bool Measure) {
  Layout(Measure);
  UpdateScrollBars();
  PaintEnabled = true;
  viewport()->update();
}

void TEditView::RelayoutAndRedraw() {
  Relayout(true);
  RedrawCurrent();
}

void TEditView::UpdateScrollBars() {
  const int32_t CW = ClientWidth(), CH = ClientHeight();
  SetScrollParams(0, std::max(0, ContentWidthValue - CW), HPos(), 10, CW / 2, 0,
                  std::max(0, ContentHeightValue - CH), VPos(), 10, CH / 2, true);
}

TRect TEditView::ContentRect() const {
  const int32_t L = -HPos(), T = -VPos();
  return {L, T, L + ContentWidthValue, T + ContentHeightValue};
}

void TEditView::ScrollRectIntoView(TRect Rect, TPoint Origin) {
  const int32_t CW = ClientWidth(), CH = ClientHeight();
  Rect = Rect.Inflated(1);
  Origin.X -= 1;
  Origin.Y -= 1;
  const int32_t W = Rect.Width();
  int32_t H = Rect.Height();
  // The first cell of a row, or the first row, brings the margin before it
  // into view as well.
  if (HPos() > 0 && CurCluster && CurCluster->NoneSelectableBefore(CurCellIndex) &&
      CW + 1 >= Rect.Right) {
    Rect.Left -= Origin.X;
    Origin.X = 0;
  }
  if (VPos() > 0 && IsAtEdgeRow(true) && Origin.Y + H <= CH + 1) {
    Rect.Top -= Origin.Y;
    H += Origin.Y;
    Origin.Y = 0;
  }
  if (Rect.Left >= 0 && Rect.Top >= 0 && Rect.Right <= CW && Rect.Bottom <= CH) return;
  int32_t X = HPos(), Y = VPos();
  if (Rect.Left < 0 || Rect.Right > CW)
    X = Rect.Left > 0 && W <= CW ? Origin.X - (CW - W) : Origin.X;
  if (Rect.Top < 0 || Rect.Bottom > CH)
    Y = Rect.Top > 0 && H <= CH ? Origin.Y - (CH - H) : Origin.Y;
  SetScrollPositions(X, Y, true);
}

void TEditView::ScrollCellIntoView() {
  if (CurCell) ScrollRectIntoView(CurCell->CellRect(), CurCell->CellOrigin());
}

void TEditView::ScrollRangeIntoView(int32_t Id, int FromCluster, int ToCluster, int Cell) {
  const TCell* From = CellById(Id, FromCluster, Cell);
  const TCell* To = CellById(Id, ToCluster, Cell);
  if (!From || !To) return;
  const TRect A = From->CellRect(), B = To->CellRect();
  ScrollRectIntoView({A.Left, A.Top, B.Right, B.Bottom}, From->CellOrigin());
}

void TEditView::RedrawCurrent() {
  if (CurCell) InvalidateRect(CurCell->CellRect());
}

void TEditView::Paint(const TRect& Area) {
  if (!PaintEnabled) return;
  TScrollView::Paint(Area);
  for (int I = 0; I < Count(); ++I) {
    TSuperCluster* SC = SuperClusterAt(I);
    if (SC->IsVisible() && SC->ClientRect().Intersects(Area)) SC->Paint(Area);
  }
}

// ---- Searches

bool TEditView::FindSuperCluster(int Mode, int Step, int Start, int& SuperCluster, int& Cluster,
                                 int& Cell) const {
  if (Step == 0) return false;
  int S = Start + Step;
  int C = -1, K = -1;
  for (; S >= 0 && S < Count(); S += Step) {
    const TSuperCluster* SC = SuperClusterAt(S);
    if (SC->FindCluster(Mode, Step, PreferredXValue, Step > 0 ? -1 : SC->Count(), C, K)) break;
  }
  if (S < 0 || S >= Count()) return false;
  SuperCluster = S;
  Cluster = C;
  Cell = K;
  return true;
}

bool TEditView::FindFirstOrLast(int Mode, int& SuperCluster, int& Cluster, int& Cell) const {
  return Mode == 0 ? FindSuperCluster(0, 1, -1, SuperCluster, Cluster, Cell)
                   : FindSuperCluster(1, -1, Count(), SuperCluster, Cluster, Cell);
}

bool TEditView::IsAtEdgeRow(bool First) const {
  int S = -1, C = -1, K = -1;
  return FindFirstOrLast(First ? 0 : 1, S, C, K) && S == CurSuperClusterIndex &&
         C == CurClusterIndex;
}

bool TEditView::FindNextRow(int Mode, int Step, int& SuperCluster, int& Cluster, int& Cell) const {
  const TSuperCluster* SC = SuperClusterAt(SuperCluster);
  int C = -1, K = -1;
  if (SC && SC->FindCluster(Mode, Step, PreferredXValue, Cluster, C, K)) {
    Cluster = C;
    Cell = K;
    return true;
  }
  return FindSuperCluster(Mode, Step, SuperCluster, SuperCluster, Cluster, Cell);
}

// ---- Moves

bool TEditView::MoveHorizontal(bool Right) {
  int K = -1;
  if (!CurCell || !CurCluster->FindStep(Right ? 1 : -1, CurCellIndex, K)) return false;
  SelectCell(true, CurSuperClusterIndex, CurClusterIndex, K);
  return true;
}

bool TEditView::MoveTab(bool Forward) {
  if (!CurCell) return false;
  const int Step = Forward ? 1 : -1, Mode = Forward ? 0 : 1;
  int S = CurSuperClusterIndex, C = CurClusterIndex, K = -1;
  if (!CurCluster->FindStep(Step, CurCellIndex, K) &&
      !CurSuperCluster->FindCluster(Mode, Step, PreferredXValue, CurClusterIndex, C, K) &&
      !FindSuperCluster(Mode, Step, CurSuperClusterIndex, S, C, K))
    return false;
  SelectCell(true, S, C, K);
  return true;
}

bool TEditView::MoveVertical(int Mode, bool Down) {
  if (!CurCell) return false;
  int S = CurSuperClusterIndex, C = CurClusterIndex, K = -1;
  if (!FindNextRow(Mode, Down ? 1 : -1, S, C, K)) return false;
  SelectCell(false, S, C, K);
  return true;
}

bool TEditView::MovePage(bool Down) {
  if (!CurCell) return false;
  const int Step = Down ? 1 : -1;
  const int32_t Page = ClientHeight();
  const int32_t From = CurCell->CellOrigin().Y;
  int S = CurSuperClusterIndex, C = CurClusterIndex, K = -1;
  if (!FindNextRow(2, Step, S, C, K)) return false;
  for (;;) {
    int PS = S, PC = C, PK = K;
    if (!FindNextRow(2, Step, PS, PC, PK)) break;
    const int32_t Y = CellAt(PS, PC, PK)->CellOrigin().Y;
    if (Down ? Y >= From + Page : Y <= From - Page) break;
    S = PS, C = PC, K = PK;
  }
  SelectCell(false, S, C, K);
  return true;
}

bool TEditView::MoveHomeEnd(bool Last) {
  int S = -1, C = -1, K = -1;
  if (!FindFirstOrLast(Last ? 1 : 0, S, C, K)) return false;
  SelectCell(true, S, C, K);
  return true;
}

// ---- Tagging

void TEditView::TagRange(int32_t Y1, int32_t Y2) {
  if (Y1 > Y2) std::swap(Y1, Y2);
  bool Tagged = false;
  for (int I = 0; I < Count(); ++I)
    if (SuperClusterAt(I)->TagRange(Y1, Y2)) Tagged = true;
  if (Tagged) NotifyHost();
}

void TEditView::ClearTags() {
  for (int I = 0; I < Count(); ++I) SuperClusterAt(I)->ClearTags();
}

void TEditView::TagAt(int32_t ClientY) {
  TagRange(DragStartY, VPos() + ClientY);
}

// ---- Editing and change marks

bool TEditView::StartEdit() {
  if (ReadOnly()) return false;
  CellManager.reset();
  if (!CurCell || !CurCell->IsEditable()) return false;
  if (CurCell->CellType == ctPopUp) {
    if (DoPopUpEditor(CurrentId(), CurClusterIndex, CurCellIndex)) {
      if (CurCell->ViewFlags & vfChangesTree) SetTreeChanged(true);
      RefreshAfterChange(utSetData);
    }
    return true;
  }
  std::unique_ptr<TCellManager> Manager;
  if (!CreateCellManager(CurCell->CellType, Manager) || !Manager) return true;
  EditingValue = true;
  Manager->View = this;
  Manager->Cell = CurCell;
  Manager->CreateEditor();
  CellManager = std::move(Manager);
  if (QWidget* Editor = CellManager->Editor) {
    Editor->setParent(viewport());
    ConfigureEditor(Editor);
  }
  RedrawCurrent();
  CellManager->ShowEditor();
  CellManager->LoadEditor();
  NotifyHost();
  return true;
}

void TEditView::ConfigureEditor(QWidget* Editor) {
  auto* Edit = qobject_cast<QLineEdit*>(Editor);
  auto* Combo = qobject_cast<QComboBox*>(Editor);
  if (Edit || Combo) {
    QPalette P = Editor->palette();
    P.setColor(QPalette::Base, ToQColor(EditorBColor, palette()));
    P.setColor(QPalette::Window, ToQColor(EditorBColor, palette()));
    P.setColor(QPalette::Text, ToQColor(EditorColor, palette()));
    P.setColor(QPalette::WindowText, ToQColor(EditorColor, palette()));
    P.setColor(QPalette::ButtonText, ToQColor(EditorColor, palette()));
    Editor->setPalette(P);
    Editor->setFont(font());
  }
  if (Edit) Edit->setFrame(false);
  if (Combo) Combo->setFrame(false);
  // The editors pass Tab on to the view, which moves to the next cell.
  if (auto* E = dynamic_cast<TQxEdit*>(Editor)) E->WantTab = true;
  if (auto* C = dynamic_cast<TQxCombobox*>(Editor)) C->WantTab = true;
  NameCellEditor(this, Editor);
}

bool TEditView::EndEdit() {
  if (!CellManager) return false;
  // The manager stays installed while it stores, so that the host may ask the
  // view about the editor; it is freed even when storing throws.
  bool Modified = false;
  try {
    Modified = CellManager->StoreEditor();
  } catch (...) {
    CellManager.reset();
    EditingValue = false;
    NotifyHost();
    throw;
  }
  std::unique_ptr<TCellManager> Closing = std::move(CellManager);
  Closing.reset();
  EditingValue = false;
  if (Modified) {
    RemeasureCurrent();
    RefreshAfterChange(utSetData);
  } else {
    RedrawCurrent();
  }
  NotifyHost();
  return true;
}

bool TEditView::CancelEdit() {
  if (!CellManager) return false;
  CellManager.reset();
  EditingValue = false;
  RedrawCurrent();
  NotifyHost();
  return true;
}

bool TEditView::StartTyping(QKeyEvent* Event) {
  if (EditingValue || !CurCell || !CurCell->IsEditable() || CurCell->CellType == ctPopUp)
    return false;
  if (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString Text = Event->text();
  if (Text.isEmpty() || !Text.at(0).isPrint()) return false;
  if (!StartEdit() || !CellManager || !CellManager->Editor) return false;
  // The editor selects its value when it opens; the character replaces it.
  QKeyEvent Typed(QEvent::KeyPress, Event->key(), Event->modifiers(), Text);
  QCoreApplication::sendEvent(CellManager->Editor, &Typed);
  return true;
}

void TEditView::CloseEditor() {
  // Storing may make the host open the next cell's editor (OnUpdateCells);
  // that one is unchanged and closes without storing.
  for (int Round = 0; Round < 2 && EditingValue; ++Round) EndEdit();
}

bool TEditView::ToggleEdit() {
  return EditingValue ? EndEdit() : StartEdit();
}

void TEditView::ReshowEditor() {
  if (CellManager) CellManager->ShowEditor();
}

bool TEditView::ClearCell() {
  if (ReadOnly() || !CurCell || !CurCell->IsEditable()) return false;
  return DoClearCellData(CurrentId(), CurClusterIndex, CurCellIndex);
}

bool TEditView::InsertCommand() {
  if (ReadOnly()) return false;
  if (OnInsertCmd) {
    OnInsertCmd(this, CurrentId(), CurClusterIndex);
    return true;
  }
  return InsertCluster(CurrentId(), CurClusterIndex, true);
}

void TEditView::RefreshAfterChange(TUpdateType UpdateType) {
  if (!CurCell) return;
  TUpdateCellArray Cells;
  Cells.fill(-1);
  int NextCell = CurCellIndex;
  bool SetEditMode = false;
  if (!OnUpdateCells) return;
  DoUpdateCells(CurrentId(), CurClusterIndex, CurCellIndex, UpdateType, NextCell, SetEditMode,
                Cells);
  // The host names the cells of the row whose shown values follow the change.
  for (int K : Cells)
    if (K >= 0 && K != NextCell)
      if (const TCell* Cell = CurCluster->CellAt(K)) InvalidateRect(Cell->CellRect());
  if (NextCell == CurCellIndex) {
    RedrawCurrent();
    return;
  }
  SelectCell(true, CurSuperClusterIndex, CurClusterIndex, NextCell);
  if (SetEditMode) StartEdit();
}

void TEditView::RemeasureCurrent() {
  if (CurCell && CurCell->DataKind == dkStrings) {
    const int32_t Old = CurCell->Height;
    CurCell->MeasureCell();
    if (CurCell->Height != Old) {
      CurCluster->LayoutCellsAt(true, CurClusterIndex);
      CurSuperCluster->LayoutClusters(false);
      Layout(false);
      UpdateScrollBars();
      viewport()->update();
      ScrollCellIntoView();
    }
  }
  RedrawCurrent();
}

// ---- Rows

bool TEditView::InsertCluster(int32_t Id, int Cluster, bool Select) {
  int S = -1;
  TSuperCluster* SC = nullptr;
  if (ReadOnly() || !SuperClusterById(Id, S, SC) || !SC->Insertable) return false;
  CloseEditor();
  if (!DoInsertCluster(SC->Id, Cluster)) return true;
  if (!SC->InsertFromTemplate(Cluster)) return true;
  DoClusterInserted(SC->Id, Cluster);
  if (!Select) return true;
  Relayout(true);
  GoTo(true, S, Cluster, CurCellIndex);
  int K = -1;
  if (CurCluster && CurCluster->FindCell(0, EditAfterInsert ? 1 : 0, 0, K))
    GoTo(true, S, Cluster, K);
  if (EditAfterInsert) StartEdit();
  return true;
}

bool TEditView::DeleteCluster(int32_t Id, int Cluster, bool ResetCurrent, bool DoRelayout) {
  return DeleteClusters(Id, Cluster, 1, ResetCurrent, DoRelayout);
}

bool TEditView::DeleteClusters(int32_t Id, int First, int Rows, bool ResetCurrent,
                               bool DoRelayout) {
  int S = -1;
  TSuperCluster* SC = nullptr;
  if (ReadOnly() || !SuperClusterById(Id, S, SC) || !SC->Insertable) return false;
  if (Rows <= 0 || First < 0 || First + Rows > SC->Count()) return false;
  // An open editor stores into the row it was opened on while that row is
  // still there: once the host has removed it, the editor's address would
  // name the row that moves up into its place.
  CloseEditor();
  // The host hears of the change of data once for all the rows.
  const bool WasBuilding = Building;
  Building = true;
  bool Allowed = true;
  for (int I = First; Allowed && I < First + Rows; ++I)
    Allowed = DoCanBeDeleted(SC->Id, I) && DoDeleteCluster(SC->Id, I);
  Building = WasBuilding;
  if (!Allowed) return false;
  if (!Building) DoDataChanged();
  bool WasCurrent = false;
  for (int I = First; !WasCurrent && CurCluster && I < First + Rows; ++I)
    WasCurrent = CurCluster == SC->ClusterAt(I);
  SC->DeleteClustersAt(First, Rows);
  if (ResetCurrent || WasCurrent) {
    CurCluster = nullptr;
    CurCell = nullptr;
  }
  for (int I = 0; I < Rows; ++I) SetTreeChanged(true);
  if (DoRelayout) Relayout(true);
  if (ResetCurrent) Revalidate();
  return true;
}

bool TEditView::InsertClusters(int32_t Id, int First, int Rows) {
  int S = -1;
  TSuperCluster* SC = nullptr;
  if (ReadOnly() || !SuperClusterById(Id, S, SC) || !SC->Insertable) return false;
  if (Rows <= 0 || First < 0 || First > SC->Count()) return false;
  CloseEditor();
  const bool WasBuilding = Building;
  Building = true;
  bool Allowed = true;
  for (int I = First; Allowed && I < First + Rows; ++I) Allowed = DoInsertCluster(SC->Id, I);
  Building = WasBuilding;
  if (!Allowed || !SC->InsertFromTemplate(First, Rows)) return false;
  for (int I = First; I < First + Rows; ++I) DoClusterInserted(SC->Id, I);
  if (!Building) DoDataChanged();
  return true;
}

void TEditView::Revalidate() {
  if (!SuperClusterAt(CurSuperClusterIndex)) return;
  const TCell* Cell = CellAt(CurSuperClusterIndex, CurClusterIndex, CurCellIndex);
  if (Cell && Cell->IsSelectable()) {
    GoTo(true, CurSuperClusterIndex, CurClusterIndex, CurCellIndex);
    return;
  }
  const TCluster* Row = SuperClusterAt(CurSuperClusterIndex)->ClusterAt(CurClusterIndex);
  int K = -1;
  if (Row && Row->IsVisible() && Row->HasEditableCell() && Row->FindCell(0, 0, 0, K)) {
    GoTo(true, CurSuperClusterIndex, CurClusterIndex, K);
    return;
  }
  // MoveVertical starts from a resolved position: from the row above the
  // removed one, or from the row that took its place. Like MoveVertical it
  // announces the new row, so the host stops following the removed one.
  ResolvePosition(CurSuperClusterIndex, CurClusterIndex, CurCellIndex);
  int S = CurSuperClusterIndex, C = CurClusterIndex, Found = -1;
  if (FindNextRow(0, -1, S, C, Found) ||
      (S = CurSuperClusterIndex, C = CurClusterIndex - 1, FindNextRow(0, 1, S, C, Found)))
    SelectCell(false, S, C, Found);
}

// ---- Clipboard

namespace {

bool HasPlainText() {
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  return Data && Data->hasText();
}

}  // namespace

void TEditView::CopyToClipboard() {
  if (!QxClipBoard) return;
  TQxClipBoard& Clip = *QxClipBoard;
  if (EditingValue) {
    if (CellManager) CellManager->CopyFromEditor();
    return;
  }
  bool AnyTagged = false;
  for (int S = 0; S < Count(); ++S) AnyTagged = AnyTagged || SuperClusterAt(S)->AnyTagged();
  if (AnyTagged) {
    TClusterObjList List;
    for (int S = 0; S < Count(); ++S) {
      const TSuperCluster* SC = SuperClusterAt(S);
      for (int C = 0; C < SC->Count(); ++C) {
        if (!SC->ClusterAt(C)->IsTagged()) continue;
        TQxObject* Obj = nullptr;
        if (DoGetClusterObj(SC->Id, C, Obj)) List.Add(SC->Id, std::unique_ptr<TQxObject>(Obj));
      }
    }
    if (List.Count() > 0) Clip.PutObject(&List, Clip.ClustersFormat);
    ClearTags();
    viewport()->update();
    NotifyHost();
    return;
  }
  if (!CurCell) return;
  const int32_t Id = CurrentId();
  switch (CurCell->CellType) {
    case ctMemo: {
      TEditMemoData Data;
      DoGetData(Id, CurClusterIndex, CurCellIndex, &Data);
      if (Data.Strings) Clip.PutObject(Data.Strings, Clip.MemoFormat);
      break;
    }
    case ctStr: {
      TEditStrData Data;
      DoGetData(Id, CurClusterIndex, CurCellIndex, &Data);
      Clip.PutText({Data.Text});
      break;
    }
    case ctFv: {
      TEditFvData Data;
      DoGetData(Id, CurClusterIndex, CurCellIndex, &Data);
      if (Data.Value.Precision != 0)
        Clip.PutData(&Data.Value, sizeof Data.Value, Clip.ValueFormat, FormatFv(Data.Value));
      break;
    }
    case ctPct: {
      TEditPctData Data;
      DoGetData(Id, CurClusterIndex, CurCellIndex, &Data);
      const int16_t P = static_cast<int16_t>(Data.Pct);
      Clip.PutData(&P, sizeof P, Clip.PercentFormat, FormatPercent(P, false, false));
      break;
    }
    case ctDate: {
      TEditDateData Data;
      DoGetData(Id, CurClusterIndex, CurCellIndex, &Data);
      Clip.PutData(&Data.Date, sizeof Data.Date, Clip.DateFormat, FormatShortDate(Data.Date));
      break;
    }
    default:
      break;
  }
}

bool TEditView::PasteFromClipboard() {
  if (ReadOnly() || !QxClipBoard) return false;
  TQxClipBoard& Clip = *QxClipBoard;
  if (EditingValue) {
    if (CellManager) CellManager->PasteIntoEditor();
    return true;
  }
  std::unique_ptr<TQxObject> Obj;
  if (Clip.GetObject(Clip.ClustersFormat, Obj)) {
    if (auto* List = dynamic_cast<TClusterObjList*>(Obj.get())) {
      InsertClusterObjects(*List);
      return true;
    }
  }
  if (!CurCell) return false;
  switch (CurCell->CellType) {
    case ctMemo: {
      std::unique_ptr<TQxObject> Memo;
      std::unique_ptr<TQxStrings> Lines;
      if (Clip.GetObject(Clip.MemoFormat, Memo) && dynamic_cast<TQxStrings*>(Memo.get()))
        Lines.reset(static_cast<TQxStrings*>(Memo.release()));
      else if (!Clip.GetStrings(Lines) || !Lines)
        return false;
      TQxStrings* Data = Lines.get();
      SetCurrentData(&Data);
      return true;
    }
    case ctStr: {
      TEditStrData Data;
      DoGetData(CurrentId(), CurClusterIndex, CurCellIndex, &Data);
      std::string Text;
      if (!Clip.GetText(Text)) return false;
      if (Data.MaxLength > 0 && Text.size() > static_cast<size_t>(Data.MaxLength))
        Text.resize(static_cast<size_t>(Data.MaxLength));
      Data.Text = Text;
      Data.MaxLength = 0;
      SetCurrentData(&Data);
      return true;
    }
    case ctFv: {
      TFvRec V;
      if (!Clip.GetData(&V, sizeof V, Clip.ValueFormat) && !Clip.GetFloat(V)) return false;
      SetCurrentData(&V);
      return true;
    }
    case ctPct: {
      int16_t P = 0;
      if (!Clip.GetData(&P, sizeof P, Clip.PercentFormat) && !Clip.GetPercentage(P)) return false;
      uint16_t Value = static_cast<uint16_t>(P);
      SetCurrentData(&Value);
      return true;
    }
    case ctDate: {
      double Date = 0;
      if (!Clip.GetData(&Date, sizeof Date, Clip.DateFormat)) return false;
      SetCurrentData(&Date);
      return true;
    }
    default:
      return false;
  }
}

void TEditView::SetCurrentData(void* Data) {
  DoSetData(CurrentId(), CurClusterIndex, CurCellIndex, Data);
  RemeasureCurrent();
}

void TEditView::InsertClusterObjects(const TClusterObjList& List) {
  int Position = CurClusterIndex;
  int FirstS = -1, FirstC = -1;
  for (int I = 0; I < List.Count(); ++I) {
    int32_t Id = 0;
    TQxObject* Obj = nullptr;
    int S = -1;
    TSuperCluster* SC = nullptr;
    if (!List.Get(I, Id, Obj) || !SuperClusterById(Id, S, SC) || !SC->Insertable) continue;
    int Index = SC->Count() - 1;
    if (S == CurSuperClusterIndex) Index = Position++;
    if (!SC->InsertFromTemplate(Index)) continue;
    if (DoSetClusterObj(SC->Id, Index, Obj)) {
      SetTreeChanged(true);
      if (FirstS < 0) FirstS = S, FirstC = Index;
    }
  }
  if (FirstS < 0) return;
  Relayout(true);
  GoTo(true, FirstS, FirstC, 0);
}

bool TEditView::CanCopy() {
  if (EditingValue) return CellManager && CellManager->CanCopyFromEditor();
  for (int S = 0; S < Count(); ++S)
    if (SuperClusterAt(S)->AnyTagged()) return true;
  if (!CurCell) return false;
  const uint8_t T = CurCell->CellType;
  return T == ctStr || T == ctFv || T == ctPct || T == ctDate || T == ctMemo;
}

bool TEditView::CanPaste() {
  if (ReadOnly() || !QxClipBoard) return false;
  if (EditingValue) return CellManager && CellManager->CanPasteIntoEditor();
  const TQxClipBoard& Clip = *QxClipBoard;
  if (Clip.HasFormat(Clip.ClustersFormat)) return true;
  if (!CurCell) return false;
  switch (CurCell->CellType) {
    case ctMemo:
      return Clip.HasFormat(Clip.MemoFormat) || HasPlainText();
    case ctStr:
      return HasPlainText();
    case ctFv:
      return Clip.HasFormat(Clip.ValueFormat) || HasPlainText();
    case ctPct:
      return Clip.HasFormat(Clip.PercentFormat) || HasPlainText();
    case ctDate:
      return Clip.HasFormat(Clip.DateFormat);
    default:
      return false;
  }
}

void TEditView::SetDataChanged(bool On) {
  if (On != DataChangedValue) {
    DataChangedValue = On;
    NotifyHost();
  }
  if (On && !Building) DoDataChanged();
}

void TEditView::SetTreeChanged(bool On) {
  TreeChangedValue = On;
  if (TreeChangedValue && OnTreeChanged) OnTreeChanged(this);
}

void TEditView::NotifyHost() {
  if (UpdateCommands) UpdateCommands();
  EditViewAccessibleChanged(this);
}

// ---- Event dispatch

bool TEditView::MarkChanged(bool Changed) {
  if (Changed) SetDataChanged(true);
  return Changed;
}

bool TEditView::DoDrawData(int32_t Id, int Cluster, int Cell, void* Data) {
  return OnDrawData ? OnDrawData(this, Id, Cluster, Cell, Data) : false;
}

int32_t TEditView::DoCellDraw(int32_t Id, int Cluster, int Cell, TCellState CellState,
                              const TRect& ARect, TColor BackColor, TColor TextColor,
                              uint16_t Format) {
  return OnCellDraw
             ? OnCellDraw(this, Id, Cluster, Cell, CellState, ARect, BackColor, TextColor, Format)
             : 0;
}

bool TEditView::DoGetData(int32_t Id, int Cluster, int Cell, void* Data) {
  return OnGetData ? OnGetData(this, Id, Cluster, Cell, Data) : false;
}

bool TEditView::DoSetData(int32_t Id, int Cluster, int Cell, void* Data) {
  return MarkChanged(!ReadOnly() && OnSetData && OnSetData(this, Id, Cluster, Cell, Data));
}

bool TEditView::DoAdjustEditRect(int32_t Id, int Cluster, int Cell, TRect& ARect) {
  return OnAdjustEditRect ? OnAdjustEditRect(this, Id, Cluster, Cell, ARect) : false;
}

bool TEditView::DoClearCellData(int32_t Id, int Cluster, int Cell) {
  return MarkChanged(!ReadOnly() && OnClearCellData && OnClearCellData(this, Id, Cluster, Cell));
}

bool TEditView::DoPopUpEditor(int32_t Id, int Cluster, int Cell) {
  return MarkChanged(!ReadOnly() && OnPopUpEditor && OnPopUpEditor(this, Id, Cluster, Cell));
}

bool TEditView::DoInsertCluster(int32_t Id, int Cluster) {
  return MarkChanged(!ReadOnly() && OnInsertCluster && OnInsertCluster(this, Id, Cluster));
}

bool TEditView::DoClusterInserted(int32_t Id, int Cluster) {
  return OnClusterInserted ? OnClusterInserted(this, Id, Cluster) : false;
}

bool TEditView::DoDeleteCluster(int32_t Id, int Cluster) {
  return MarkChanged(!ReadOnly() && OnDeleteCluster && OnDeleteCluster(this, Id, Cluster));
}

bool TEditView::DoCanBeDeleted(int32_t Id, int Cluster) {
  if (ReadOnly()) return false;
  return OnCanBeDeleted ? OnCanBeDeleted(this, Id, Cluster) : true;
}

bool TEditView::DoGetClusterObj(int32_t Id, int Cluster, TQxObject*& AObject) {
  return OnGetClusterObj ? OnGetClusterObj(this, Id, Cluster, AObject) : false;
}

bool TEditView::DoSetClusterObj(int32_t Id, int Cluster, TQxObject*& AObject) {
  return MarkChanged(!ReadOnly() && OnSetClusterObj && OnSetClusterObj(this, Id, Cluster, AObject));
}

bool TEditView::DoUpdateCells(int32_t Id, int Cluster, int Cell, TUpdateType UpdateType,
                              int& NextCell, bool& SetEditMode, TUpdateCellArray& UpdateCells) {
  return OnUpdateCells ? OnUpdateCells(this, Id, Cluster, Cell, UpdateType, NextCell, SetEditMode,
                                       UpdateCells)
                       : false;
}

bool TEditView::DoClickCell(int32_t Id, int Cluster, int Cell, const TRect& ARect, int Xc, int Yc) {
  return OnClickCell ? OnClickCell(this, Id, Cluster, Cell, ARect, Xc, Yc) : false;
}

void TEditView::DoDataChanged() {
  if (OnDataChanged) OnDataChanged(this);
}

bool TEditView::CreateCellManager(uint8_t CellType, std::unique_ptr<TCellManager>& Manager) {
  switch (CellType) {
    case ctStr:
      Manager = std::make_unique<TStrCellManager>();
      break;
    case ctFv:
      Manager = std::make_unique<TFvCellManager>();
      break;
    case ctPct:
      Manager = std::make_unique<TPctCellManager>();
      break;
    case ctInt:
      Manager = std::make_unique<TIntCellManager>();
      break;
    case ctDate:
      Manager = std::make_unique<TDateCellManager>();
      break;
    case ctMemo:
      Manager = std::make_unique<TMemoCellManager>();
      break;
    case ctEnumerated:
      Manager = std::make_unique<TEnumeratedCellManager>();
      break;
    case ctBoolean:
      Manager = std::make_unique<TBooleanCellManager>();
      break;
    default:
      return false;
  }
  return true;
}

// ---- Tool tips

QString TEditView::ElidedTextAt(TPoint P) {
  for (int S = 0; S < Count(); ++S) {
    TSuperCluster* SC = SuperClusterAt(S);
    int C = -1, K = -1;
    if (!SC->IsVisible() || !SC->HitTest(P, C, K)) continue;
    // The cell draws itself once more without a painter, noting what it
    // would cut; owner-drawn cells draw their texts the same way.
    TQxCanvas& Canvas = TScrollView::Canvas();
    if (Canvas.Painter()) return {};
    Canvas.SetFont(font());
    std::vector<TElidedText> Elided;
    Canvas.ElisionLog = &Elided;
    SC->ClusterAt(C)->CellAt(K)->DrawCellAt(false, C, K);
    Canvas.ElisionLog = nullptr;
    for (const TElidedText& E : Elided)
      if (E.Rect.Contains(P)) return E.Text;
    return {};
  }
  return {};
}

bool TEditView::viewportEvent(QEvent* Event) {
  // The mouse and the painting reach the host's events from here.
  bool Done = true;
  Guarded(this, [&] { Done = HandleViewportEvent(Event); });
  return Done;
}

bool TEditView::HandleViewportEvent(QEvent* Event) {
  if (Event->type() == QEvent::ToolTip) {
    const auto* Help = static_cast<QHelpEvent*>(Event);
    const QString Text = ElidedTextAt({Help->pos().x(), Help->pos().y()});
    if (Text.isEmpty()) {
      QToolTip::hideText();
      Event->ignore();
    } else {
      // A name is shown as the text it is, never as markup.
      QToolTip::showText(Help->globalPos(),
                         Qt::mightBeRichText(Text)
                             ? QStringLiteral("<p style='white-space:pre'>") +
                                   Text.toHtmlEscaped() + QStringLiteral("</p>")
                             : Text,
                         viewport());
    }
    return true;
  }
  return TScrollView::viewportEvent(Event);
}

// ---- Keyboard

bool TEditView::event(QEvent* Event) {
  // The keys and the focus reach the host's events from here.
  bool Done = true;
  Guarded(this, [&] { Done = HandleEvent(Event); });
  return Done;
}

bool TEditView::HandleEvent(QEvent* Event) {
  // A host may measure owner-drawn cells by texts of the language.
  if (Event->type() == QEvent::LanguageChange) ForgetMeasures();
  // Tab would move the focus before the view sees it; the view takes it for
  // itself when it wants it, and always while an editor is open.
  if (Event->type() == QEvent::KeyPress) {
    auto* Key = static_cast<QKeyEvent*>(Event);
    if ((Key->key() == Qt::Key_Tab || Key->key() == Qt::Key_Backtab) &&
        !(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        (WandTab || EditingValue)) {
      keyPressEvent(Key);
      return true;
    }
  }
  return TScrollView::event(Event);
}

void TEditView::KeyDown(QKeyEvent* Event) {
  // Ctrl+Tab and Ctrl+Shift+Tab go to the pages the view stands on, so that
  // the keyboard changes pages from inside a view too.
  const int Key = Event->key();
  if ((Event->modifiers() & Qt::ControlModifier) &&
      (Key == Qt::Key_Tab || Key == Qt::Key_Backtab)) {
    Event->ignore();
    return;
  }
  if (!(Event->modifiers() & Qt::AltModifier) && HandleKey(Event))
    Event->accept();
  else if (StartTyping(Event))
    Event->accept();
  else
    TScrollView::KeyDown(Event);
}

bool TEditView::EditorKey(QKeyEvent* Event, bool Character) {
  if (Event->modifiers() & Qt::AltModifier) return false;
  // Of the characters only Enter means something to the view.
  if (Character && Event->key() != Qt::Key_Return && Event->key() != Qt::Key_Enter) return false;
  return HandleKey(Event);
}

bool TEditView::HandleKey(QKeyEvent* Event) {
  bool Handled = false;
  switch (Event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (WandTab || EditingValue)
        Handled = MoveTab(Event->key() == Qt::Key_Tab && !(Event->modifiers() & Qt::ShiftModifier));
      break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      Handled = MovePage(Event->key() == Qt::Key_PageDown);
      break;
    case Qt::Key_Home:
    case Qt::Key_End:
      Handled = MoveHomeEnd(Event->key() == Qt::Key_End);
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
      Handled = MoveHorizontal(Event->key() == Qt::Key_Right);
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
      Handled = MoveVertical(2, Event->key() == Qt::Key_Down);
      break;
    case Qt::Key_Delete:
      if (CurCell && ClearCell()) {
        RemeasureCurrent();
        RefreshAfterChange(utClearData);
      }
      Handled = true;
      break;
    case Qt::Key_Escape:
      Handled = CancelEdit();
      break;
    case Qt::Key_F2:
      ToggleEdit();
      Handled = true;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (CurCell) {
        if (CurCell->CellType == ctInsert)
          InsertCommand();
        else
          ToggleEdit();
      }
      Handled = true;
      break;
    default:
      break;
  }
  return Handled;
}

// ---- Mouse

bool TEditView::IsSecondPress(const QMouseEvent* Event) const {
  // Qt's own rule for a double click: the same button pressed again within
  // the interval, not farther away than the distance.
  if (!LastPress.Valid || Event->button() != LastPress.Button) return false;
  const QStyleHints* Hints = QGuiApplication::styleHints();
  if (Event->timestamp() < LastPress.Time ||
      Event->timestamp() - LastPress.Time >=
          static_cast<quint64>(Hints->mouseDoubleClickInterval()))
    return false;
  const QPointF Moved = Event->globalPosition() - LastPress.Global;
  const double Distance = Hints->mouseDoubleClickDistance();
  return std::abs(Moved.x()) <= Distance && std::abs(Moved.y()) <= Distance;
}

void TEditView::mousePressEvent(QMouseEvent* Event) {
  TScrollView::mousePressEvent(Event);
  Event->accept();
  // Qt delivers the second press of a double click as a press of its own,
  // followed by the double-click event; it is not a click. What the first
  // press did (the cell it selected) stays for the double click.
  if (IsSecondPress(Event)) {
    LastPress.Valid = false;
    SecondPressIgnored = true;
    DragSelectingValue = false;
    return;
  }
  LastPress = {Event->timestamp(), Event->globalPosition(), Event->button(), true};
  SecondPressIgnored = false;
  PressPending = true;
  HandlePress(Event);
}

void TEditView::HandlePress(QMouseEvent* Event) {
  ClickedOnCell = false;
  DragSelectingValue = false;
  const TPoint P{static_cast<int32_t>(Event->position().x()),
                 static_cast<int32_t>(Event->position().y())};
  if (Event->button() == Qt::RightButton) {
    if (OnRightClick) {
      const QPoint G = viewport()->mapToGlobal(QPoint(P.X, P.Y));
      OnRightClick(this, G.x(), G.y());
    }
    return;
  }
  if (Event->button() != Qt::LeftButton) return;
  if (!TRect{0, 0, ClientWidth(), ClientHeight()}.Contains(P)) return;
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  for (int S = 0; S < Count(); ++S) {
    TSuperCluster* SC = SuperClusterAt(S);
    int C = -1, K = -1;
    if (!SC->IsVisible() || !SC->HitTest(P, C, K)) continue;
    const TCell* Cell = SC->ClusterAt(C)->CellAt(K);
    if (Cell->IsSelectable()) {
      ClickedOnCell = true;
      SelectCell(true, S, C, K);
    }
    DoClickCell(SC->Id, C, K, Cell->CellRect(), P.X, P.Y);
    return;
  }
  const TRect Content = ContentRect();
  const TRect Gutter{Content.Left, Content.Top, Content.Left + EditViewLeftMargin, Content.Bottom};
  if (Gutter.Contains(P)) {
    DragSelectingValue = true;
    DragStartY = VPos() + P.Y;
    TagAt(P.Y);
  }
}

void TEditView::mouseMoveEvent(QMouseEvent* Event) {
  TScrollView::mouseMoveEvent(Event);
  const TPoint P{static_cast<int32_t>(Event->position().x()),
                 static_cast<int32_t>(Event->position().y())};
  if ((Event->buttons() & Qt::LeftButton) && DragSelectingValue &&
      TRect{0, 0, ClientWidth(), ClientHeight()}.Contains(P))
    TagAt(P.Y);
}

void TEditView::mouseReleaseEvent(QMouseEvent* Event) {
  TScrollView::mouseReleaseEvent(Event);
  DragSelectingValue = false;
  PressPending = false;
  Event->accept();
}

void TEditView::mouseDoubleClickEvent(QMouseEvent* Event) {
  Event->accept();
  // A double click that comes without its press (a synthesized one) does
  // what its press would have done first, as the double-click message of a
  // platform that sends no second press does.
  if (!SecondPressIgnored && !PressPending) HandlePress(Event);
  SecondPressIgnored = false;
  LastPress.Valid = false;
  DragSelectingValue = false;
  if (Event->button() == Qt::LeftButton && ClickedOnCell && !StartEdit()) InsertCommand();
}

// ---- Focus and resize

void TEditView::focusInEvent(QFocusEvent* Event) {
  TScrollView::focusInEvent(Event);
  RedrawCurrent();
  ReshowEditor();
}

void TEditView::focusOutEvent(QFocusEvent* Event) {
  TScrollView::focusOutEvent(Event);
  RedrawCurrent();
  ReshowEditor();
}

void TEditView::resizeEvent(QResizeEvent* Event) {
  TScrollView::resizeEvent(Event);
  if (HandlingResize) return;
  HandlingResize = true;
  UpdateScrollBars();
  ScrollCellIntoView();
  HandlingResize = false;
}
