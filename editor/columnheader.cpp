// SPDX-License-Identifier: GPL-3.0-or-later
#include "columnheader.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "cellmanager.h"
#include "editview.h"
#include "editviewaccessible.h"

namespace {

// How near an edge the mouse must be to take it.
constexpr int EdgeReach = 4;

}  // namespace

std::vector<int32_t> StretchColumnWidths(const std::vector<int32_t>& Natural, int Stretch,
                                         int32_t Room) {
  std::vector<int32_t> Widths = Natural;
  if (Stretch < 0 || Stretch >= static_cast<int>(Widths.size())) return Widths;
  int64_t Others = 0;
  for (size_t I = 0; I < Widths.size(); ++I)
    if (static_cast<int>(I) != Stretch) Others += Widths[I];
  const int64_t Free = Room - Others;
  int32_t& Width = Widths[static_cast<size_t>(Stretch)];
  if (Free > Width) Width = static_cast<int32_t>(Free);
  return Widths;
}

TColumnHeader::TColumnHeader(QWidget* Parent) : QWidget(Parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMouseTracking(true);
}

TColumnHeader::~TColumnHeader() {
  if (View) View->viewport()->removeEventFilter(this);
  if (View) SetAccessibleHeader(View, nullptr);
}

void TColumnHeader::SetEditView(TEditView* AView, int32_t Id) {
  if (View) View->viewport()->removeEventFilter(this);
  if (View) SetAccessibleHeader(View, nullptr);
  View = AView;
  ViewId = Id;
  SetAccessibleHeader(View, this);
  // A new width of the view gives the stretch column a new width.
  if (View) View->viewport()->installEventFilter(this);
}

void TColumnHeader::SetOffset(int32_t X) {
  if (X == OffsetValue) return;
  OffsetValue = X;
  update();
}

void TColumnHeader::SetCaption(int Column, const QString& Text) {
  if (Column < 0 || Column >= static_cast<int>(Columns.size())) return;
  if (Columns[Column].Caption == Text) return;
  Columns[Column].Caption = Text;
  update();
}

QString TColumnHeader::Caption(int Column) const {
  return Column >= 0 && Column < static_cast<int>(Columns.size()) ? Columns[Column].Caption
                                                                  : QString();
}

QString TColumnHeader::ShownCaption(int Column) const {
  return Caption(Column);
}

int32_t TColumnHeader::NaturalWidth(int Column, const QFontMetrics& Metrics) const {
  const TColumn& C = Columns[static_cast<size_t>(Column)];
  if (C.UserWidth > 0) return C.UserWidth;
  // The caption keeps 4 pixels from each edge (see paintEvent) and a few
  // more, so that it never touches its neighbour.
  return std::max(C.MinWidth, Metrics.horizontalAdvance(ShownCaption(Column)) + 12);
}

bool TColumnHeader::FitColumns() {
  if (Fitting) return false;
  Fitting = true;
  const QFontMetrics Metrics(View ? View->font() : font());
  std::vector<int32_t> Natural;
  for (int I = 0; I < static_cast<int>(Columns.size()); ++I)
    Natural.push_back(NaturalWidth(I, Metrics));
  std::vector<int32_t> Widths = Natural;
  int32_t Left = 0;
  if (View) {
    Left = View->EditViewLeftMargin;
    // Neighbouring cells share their border pixel, so a row of n cells is
    // n − 1 pixels narrower than their widths added up.
    const int32_t Room = View->viewport()->width() - View->EditViewLeftMargin -
                         View->EditViewRightMargin + static_cast<int32_t>(Widths.size()) - 1;
    Widths = StretchColumnWidths(Natural, StretchColumn, Room);
  }
  bool Changed = false;
  bool WidthsChanged = false;
  for (size_t I = 0; I < Columns.size(); ++I) {
    TColumn& C = Columns[I];
    WidthsChanged = WidthsChanged || Widths[I] != C.Width;
    Changed = Changed || Widths[I] != C.Width || Left != C.Left;
    C.Left = Left;
    C.Width = Widths[I];
    Left += C.Width;
  }
  if (Changed) update();
  int Index = 0;
  TSuperCluster* Block = nullptr;
  // The rows are clones of the block's template or were built with the
  // heading's widths: while neither the heading's widths nor the
  // template's differ, no row needs to be looked at. A large project
  // refits its columns at every recalculation.
  const auto TemplateFits = [&Widths](const TSuperCluster& B) {
    if (!B.Template) return false;
    const int Cells = std::min(B.Template->Count(), static_cast<int>(Widths.size()));
    for (int I = 0; I < Cells; ++I)
      if (B.Template->CellAt(I)->Width != Widths[static_cast<size_t>(I)]) return false;
    return true;
  };
  if (View && View->SuperClusterById(ViewId, Index, Block) &&
      (WidthsChanged || !TemplateFits(*Block)) && Block->SetColumnWidths(Widths)) {
    Changed = true;
    View->RelayoutAndRedraw();
    // An open editor moves with its cell.
    if (View->Editing() && View->CellManagerObj()) View->CellManagerObj()->PositionEditor();
    SetOffset(View->HPos());
  }
  Fitting = false;
  return Changed;
}

bool TColumnHeader::Stretched() const {
  if (StretchColumn < 0 || StretchColumn >= static_cast<int>(Columns.size())) return false;
  const QFontMetrics Metrics(View ? View->font() : font());
  return Columns[static_cast<size_t>(StretchColumn)].Width > NaturalWidth(StretchColumn, Metrics);
}

int TColumnHeader::EdgeAt(int X) const {
  int Found = -1;
  int Nearest = EdgeReach + 1;
  const bool Right = Stretched();
  for (int I = 0; I < static_cast<int>(Columns.size()); ++I) {
    // The last edge stands at the view's right edge while the columns fill it.
    if (Right && I + 1 == static_cast<int>(Columns.size())) continue;
    const TColumn& C = Columns[static_cast<size_t>(I)];
    const int Distance = std::abs(X - (C.Left + C.Width - OffsetValue));
    if (Distance < Nearest) {
      Nearest = Distance;
      Found = I;
    }
  }
  return Found;
}

void TColumnHeader::DragTarget(int Edge, int& Column, int& Sign) const {
  Column = Edge;
  Sign = 1;
  if (Stretched() && Edge >= StretchColumn && Edge + 1 < static_cast<int>(Columns.size())) {
    Column = Edge + 1;
    Sign = -1;
  }
}

int32_t TColumnHeader::NarrowestDrag() const {
  return std::max(12, 2 * fontMetrics().averageCharWidth());
}

std::vector<int32_t> TColumnHeader::UserWidths() const {
  std::vector<int32_t> Widths;
  for (const TColumn& C : Columns) Widths.push_back(C.UserWidth);
  return Widths;
}

void TColumnHeader::SetUserWidths(const std::vector<int32_t>& Widths) {
  for (size_t I = 0; I < Columns.size(); ++I)
    Columns[I].UserWidth = I < Widths.size() ? std::max(0, Widths[I]) : 0;
}

QSize TColumnHeader::sizeHint() const {
  return {400, fontMetrics().height() + 6};
}

void TColumnHeader::paintEvent(QPaintEvent*) {
  QPainter P(this);
  P.setPen(palette().color(QPalette::WindowText));
  for (const TColumn& C : Columns) {
    // The caption keeps a few pixels from the column's edges, as the cells'
    // texts do.
    const QRect R(C.Left - OffsetValue + 4, 0, C.Width - 8, height());
    const QString Caption = ShownCaption(static_cast<int>(&C - Columns.data()));
    P.drawText(R, Qt::AlignVCenter | (C.RightAligned ? Qt::AlignRight : Qt::AlignLeft),
               fontMetrics().elidedText(Caption, Qt::ElideRight, R.width()));
  }
}

void TColumnHeader::mousePressEvent(QMouseEvent* Event) {
  const int Edge = Event->button() == Qt::LeftButton ? EdgeAt(Event->position().toPoint().x()) : -1;
  if (Edge < 0) {
    QWidget::mousePressEvent(Event);
    return;
  }
  DragTarget(Edge, Drag.Column, Drag.Sign);
  Drag.StartX = Event->position().toPoint().x();
  Drag.StartWidth = Columns[static_cast<size_t>(Drag.Column)].Width;
}

void TColumnHeader::mouseMoveEvent(QMouseEvent* Event) {
  const int X = Event->position().toPoint().x();
  if (Drag.Column < 0 || !(Event->buttons() & Qt::LeftButton)) {
    Drag.Column = -1;
    if (EdgeAt(X) >= 0)
      setCursor(Qt::SplitHCursor);
    else
      unsetCursor();
    return;
  }
  Columns[static_cast<size_t>(Drag.Column)].UserWidth =
      std::max(NarrowestDrag(), Drag.StartWidth + Drag.Sign * (X - Drag.StartX));
  FitColumns();
}

void TColumnHeader::mouseReleaseEvent(QMouseEvent* Event) {
  if (Drag.Column < 0 || Event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(Event);
    return;
  }
  const bool Moved = Event->position().toPoint().x() != Drag.StartX;
  Drag.Column = -1;
  if (Moved && OnColumnsResized) OnColumnsResized();
}

void TColumnHeader::mouseDoubleClickEvent(QMouseEvent* Event) {
  const int Edge = Event->button() == Qt::LeftButton ? EdgeAt(Event->position().toPoint().x()) : -1;
  if (Edge < 0) {
    QWidget::mouseDoubleClickEvent(Event);
    return;
  }
  int Column = Edge, Sign = 1;
  DragTarget(Edge, Column, Sign);
  Drag.Column = -1;
  Columns[static_cast<size_t>(Column)].UserWidth = 0;
  FitColumns();
  if (OnColumnsResized) OnColumnsResized();
}

bool TColumnHeader::eventFilter(QObject* Watched, QEvent* Event) {
  if (View && Watched == View->viewport() && Event->type() == QEvent::Resize) FitColumns();
  return QWidget::eventFilter(Watched, Event);
}
