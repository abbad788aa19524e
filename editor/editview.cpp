#include "editview.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

namespace {

// One resize is handled at a time for all views: updating the scroll bars can
// resize the viewport again.
bool HandlingResize = false;

bool SameId(int32_t A, int32_t B) {
  return (A & 0xFFFF) == (B & 0xFFFF);
}

}  // namespace

TEditView::TEditView(QWidget* Parent) : TScrollView(Parent) {
  SetColor(clBtnFace);
  resize(400, 200);
  setFocusPolicy(Qt::StrongFocus);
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
  TScrollView::Canvas().SetFont(font());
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
//
// In-cell editors, row insertion and deletion and the clipboard come with the
// cell managers. Until then no cell type has an editor, so StartEdit and
// EndEdit find nothing to do.

bool TEditView::StartEdit() {
  return false;
}

bool TEditView::EndEdit() {
  return false;
}

bool TEditView::ToggleEdit() {
  return EditingValue ? EndEdit() : StartEdit();
}

bool TEditView::ClearCell() {
  if (ReadOnly() || !CurCell || !CurCell->IsEditable()) return false;
  return DoClearCellData(CurrentId(), CurClusterIndex, CurCellIndex);
}

bool TEditView::InsertCommand() {
  if (ReadOnly()) return false;
  if (!OnInsertCmd) return false;
  OnInsertCmd(this, CurrentId(), CurClusterIndex);
  return true;
}

void TEditView::RefreshAfterChange(TUpdateType UpdateType) {
  if (!CurCell) return;
  TUpdateCellArray Cells;
  Cells.fill(-1);
  int NextCell = CurCellIndex;
  bool SetEditMode = false;
  if (!OnUpdateCells) {
    RedrawCurrent();
    return;
  }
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
  RedrawCurrent();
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
}

// ---- Event dispatch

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
  return OnSetData ? OnSetData(this, Id, Cluster, Cell, Data) : false;
}

bool TEditView::DoAdjustEditRect(int32_t Id, int Cluster, int Cell, TRect& ARect) {
  return OnAdjustEditRect ? OnAdjustEditRect(this, Id, Cluster, Cell, ARect) : false;
}

bool TEditView::DoClearCellData(int32_t Id, int Cluster, int Cell) {
  return OnClearCellData ? OnClearCellData(this, Id, Cluster, Cell) : false;
}

bool TEditView::DoPopUpEditor(int32_t Id, int Cluster, int Cell) {
  if (ReadOnly()) return false;
  return OnPopUpEditor ? OnPopUpEditor(this, Id, Cluster, Cell) : false;
}

bool TEditView::DoInsertCluster(int32_t Id, int Cluster) {
  return OnInsertCluster ? OnInsertCluster(this, Id, Cluster) : false;
}

bool TEditView::DoClusterInserted(int32_t Id, int Cluster) {
  return OnClusterInserted ? OnClusterInserted(this, Id, Cluster) : false;
}

bool TEditView::DoDeleteCluster(int32_t Id, int Cluster) {
  return OnDeleteCluster ? OnDeleteCluster(this, Id, Cluster) : false;
}

bool TEditView::DoCanBeDeleted(int32_t Id, int Cluster) {
  return OnCanBeDeleted ? OnCanBeDeleted(this, Id, Cluster) : true;
}

bool TEditView::DoGetClusterObj(int32_t Id, int Cluster, TQxObject*& AObject) {
  return OnGetClusterObj ? OnGetClusterObj(this, Id, Cluster, AObject) : false;
}

bool TEditView::DoSetClusterObj(int32_t Id, int Cluster, TQxObject*& AObject) {
  return OnSetClusterObj ? OnSetClusterObj(this, Id, Cluster, AObject) : false;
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

bool TEditView::CreateCellManager(uint8_t, std::unique_ptr<TCellManager>&) {
  return false;
}

// ---- Keyboard

bool TEditView::event(QEvent* Event) {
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
  if (Event->modifiers() & Qt::AltModifier) {
    TScrollView::KeyDown(Event);
    return;
  }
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
  if (Handled)
    Event->accept();
  else
    TScrollView::KeyDown(Event);
}

// ---- Mouse

void TEditView::mousePressEvent(QMouseEvent* Event) {
  ClickedOnCell = false;
  TScrollView::mousePressEvent(Event);
  DragSelectingValue = false;
  Event->accept();
  if (DblClickPending) {
    DblClickPending = false;
    return;
  }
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
  DblClickPending = false;
  Event->accept();
}

void TEditView::mouseDoubleClickEvent(QMouseEvent* Event) {
  // The press that belongs to the double click has already arrived; it must
  // not leave a drag selection running.
  DragSelectingValue = false;
  DblClickPending = true;
  Event->accept();
  if (Event->button() == Qt::LeftButton && ClickedOnCell && !StartEdit()) InsertCommand();
}

// ---- Focus and resize

void TEditView::focusInEvent(QFocusEvent* Event) {
  TScrollView::focusInEvent(Event);
  RedrawCurrent();
}

void TEditView::focusOutEvent(QFocusEvent* Event) {
  TScrollView::focusOutEvent(Event);
  RedrawCurrent();
}

void TEditView::resizeEvent(QResizeEvent* Event) {
  TScrollView::resizeEvent(Event);
  if (HandlingResize) return;
  HandlingResize = true;
  UpdateScrollBars();
  ScrollCellIntoView();
  HandlingResize = false;
}
