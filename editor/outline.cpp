// SPDX-License-Identifier: GPL-3.0-or-later
#include "outline.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "editviewaccessible.h"

namespace {

constexpr QRgb Silver = qRgb(192, 192, 192);

bool IsCurrentState(TCellState State) {
  return State == cstSelected || State == cstFocused;
}

bool SameSuperCluster(int32_t A, int32_t B) {
  return (A & 0xFFFF) == (B & 0xFFFF);
}

// A copy whose silver pixels are transparent.
QImage MaskSilver(const QImage& Image) {
  QImage Result = Image.convertToFormat(QImage::Format_ARGB32);
  for (int Y = 0; Y < Result.height(); ++Y) {
    auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(Y));
    for (int X = 0; X < Result.width(); ++X)
      if ((Line[X] & 0x00FFFFFF) == (Silver & 0x00FFFFFF)) Line[X] = 0;
  }
  return Result;
}

QImage SilverImage(int Width, int Height) {
  QImage Image(Width, Height, QImage::Format_RGB32);
  Image.fill(Silver);
  return Image;
}

void FrameImage(QImage& Image, int Left, int Top, int Right, int Bottom, QRgb Color) {
  for (int X = Left; X <= Right; ++X) {
    Image.setPixel(X, Top, Color);
    Image.setPixel(X, Bottom, Color);
  }
  for (int Y = Top; Y <= Bottom; ++Y) {
    Image.setPixel(Left, Y, Color);
    Image.setPixel(Right, Y, Color);
  }
}

}  // namespace

QImage DefaultNodeIcon(bool Selected) {
  // A sheet with a folded corner and three lines of text.
  QImage Image = SilverImage(13, 13);
  const QRgb Paper = Selected ? qRgb(255, 255, 192) : qRgb(255, 255, 255);
  const QRgb Ink = Selected ? qRgb(0, 0, 128) : qRgb(64, 64, 64);
  for (int Y = 1; Y <= 11; ++Y)
    for (int X = 2; X <= 10; ++X) Image.setPixel(X, Y, Paper);
  FrameImage(Image, 2, 1, 10, 11, Ink);
  for (int I = 0; I < 3; ++I) {
    Image.setPixel(10 - I, 1 + I, Silver);
    Image.setPixel(7, 1 + I, Ink);
    Image.setPixel(7 + I, 3, Ink);
  }
  Image.setPixel(8, 2, Ink);
  for (int Y : {5, 7, 9})
    for (int X = 4; X <= 8; ++X) Image.setPixel(X, Y, Ink);
  return Image;
}

QImage DefaultBoxIcon(bool Expanded, bool Selected) {
  // A framed square with a minus (expanded: a click collapses) or a plus.
  QImage Image = SilverImage(9, 9);
  const QRgb Mark = Selected ? qRgb(0, 0, 128) : qRgb(0, 0, 0);
  for (int Y = 1; Y <= 7; ++Y)
    for (int X = 1; X <= 7; ++X) Image.setPixel(X, Y, qRgb(255, 255, 255));
  FrameImage(Image, 0, 0, 8, 8, Selected ? Mark : qRgb(128, 128, 128));
  for (int X = 2; X <= 6; ++X) Image.setPixel(X, 4, Mark);
  if (!Expanded)
    for (int Y = 2; Y <= 6; ++Y) Image.setPixel(4, Y, Mark);
  return Image;
}

TKelOutLine::TKelOutLine() {
  SetIcon(inNodeNormal, DefaultNodeIcon(false));
  SetIcon(inNodeSelected, DefaultNodeIcon(true));
  SetIcon(inExpNormal, DefaultBoxIcon(false, false));
  SetIcon(inExpSelected, DefaultBoxIcon(false, true));
  SetIcon(inColNormal, DefaultBoxIcon(true, false));
  SetIcon(inColSelected, DefaultBoxIcon(true, true));
}

TKelOutLine::~TKelOutLine() {
  // The view may outlive the outline: give it back the handlers it had.
  if (View) {
    SetAccessibleOutline(View, nullptr);
    View->OnInsertCluster = OnInsertCluster;
    View->OnDeleteCluster = OnDeleteCluster;
    View->OnInsertCmd = nullptr;
    View->OnCellDraw = SavedCellDraw;
    View->OnClickCell = SavedClickCell;
    View->OnAdjustEditRect = nullptr;
  }
  // The nodes refer to each other; none may report to an outline being
  // destroyed.
  for (TQxObject* Item : Nodes.List()) static_cast<TViewNode*>(Item)->SetOutline(nullptr);
}

void TKelOutLine::SetIcon(TIconIndex Which, const QImage& Image) {
  Icons[Which] = Image.copy();
  MaskedIcons[Which] = MaskSilver(Image);
}

void TKelOutLine::SetEditView(TEditView* AView) {
  if (View || !AView) return;
  View = AView;
  SetAccessibleOutline(View, this);
  OnInsertCluster = View->OnInsertCluster;
  View->OnInsertCluster = [this](TEditView* Sender, int32_t Id, int Cluster) {
    if (SameSuperCluster(Id, SuperClusterId)) return true;
    return OnInsertCluster ? OnInsertCluster(Sender, Id, Cluster) : false;
  };
  OnDeleteCluster = View->OnDeleteCluster;
  View->OnDeleteCluster = [this](TEditView* Sender, int32_t Id, int Cluster) {
    if (SameSuperCluster(Id, SuperClusterId)) return true;
    return OnDeleteCluster ? OnDeleteCluster(Sender, Id, Cluster) : false;
  };
  // Rows of a tree are made by the tree commands, not by the view's insert
  // command.
  View->OnInsertCmd = [](TEditView*, int32_t, int) { return true; };
  SavedCellDraw = View->OnCellDraw;
  View->OnCellDraw = [this](TEditView* Sender, int32_t Id, int Cluster, int Cell,
                            TCellState CellState, const TRect& ARect, TColor BackColor,
                            TColor TextColor, uint16_t Format) {
    return DrawCellHandler(Sender, Id, Cluster, Cell, CellState, ARect, BackColor, TextColor,
                           Format);
  };
  SavedClickCell = View->OnClickCell;
  View->OnClickCell = [this](TEditView* Sender, int32_t Id, int Cluster, int Cell,
                             const TRect& ARect, int Xc, int Yc) {
    return ClickCellHandler(Sender, Id, Cluster, Cell, ARect, Xc, Yc);
  };
  View->OnAdjustEditRect = [this](TEditView* Sender, int32_t Id, int Cluster, int Cell,
                                  TRect& ARect) {
    return AdjustEditRectHandler(Sender, Id, Cluster, Cell, ARect);
  };
}

// ---- Tree and rows

bool TKelOutLine::GetNode(int Index, TViewNode*& Node) const {
  Node = NodeAt(Index);
  return Node != nullptr;
}

TViewNode* TKelOutLine::NodeAt(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return static_cast<TViewNode*>(Nodes.At(Index));
}

bool TKelOutLine::FindNode(const TQxObject* Data, int& Index, TViewNode*& Node) const {
  for (int I = 0; I < Count(); ++I)
    if (NodeAt(I)->Data == Data) {
      Index = I;
      Node = NodeAt(I);
      return true;
    }
  Index = -1;
  Node = nullptr;
  return false;
}

int TKelOutLine::RowAfter(const TViewNode* Node) const {
  // The last descendant's row, not a count of the subtree: a host fills the
  // tree by adding last children, and counting would make that quadratic.
  return Node->LastDescendant()->FlatIndex() + 1;
}

bool TKelOutLine::PlaceOf(int RefIndex, int Mode, TViewNode*& Parent, int& Position,
                          int& Index) const {
  TViewNode* Ref = NodeAt(RefIndex);
  Parent = nullptr;
  Position = 0;
  if (!Ref) {
    Index = 0;
    return true;
  }
  if (Mode == 2) {
    Parent = Ref;
    Position = Ref->ChildCount();
    Index = RowAfter(Ref);
    return true;
  }
  if ((Mode != 3 && Mode != 4) || !Ref->Parent) return false;
  Parent = Ref->Parent;
  Position = Ref->IndexInParent() + (Mode == 4 ? 1 : 0);
  Index = Position == 0 ? Parent->FlatIndex() + 1 : RowAfter(Parent->ChildAt(Position - 1));
  return true;
}

bool TKelOutLine::AddNode(int RefIndex, int Mode, TQxObject* Data, int& Index) {
  auto Node = std::make_unique<TViewNode>(Data);
  TViewNode* Parent = nullptr;
  int Position = 0, Row = 0;
  if (!PlaceOf(RefIndex, Mode, Parent, Position, Row)) return false;
  // An open editor stores through its row index, which the new row would
  // shift: it stores before the host hears of the new node.
  if (View) View->CloseEditor();
  Index = Row;
  if (!Parent)
    NodeTreeChanged(0, nullptr, Node.get(), leInserted);
  else
    Parent->InsertChild(Position, Node.get());
  InsertRow(Index, Node.release(), !UpdatingValue);
  return true;
}

bool TKelOutLine::AddNodes(int RefIndex, int Mode, TQxObject* Data, const TChildrenOf& Children,
                           int& Index) {
  TViewNode* Parent = nullptr;
  int Position = 0, Row = 0;
  if (!PlaceOf(RefIndex, Mode, Parent, Position, Row)) return false;
  if (View) View->CloseEditor();
  Index = Row;
  // The subtree in depth-first order, linked among itself; it joins the
  // tree once its rows are there.
  std::vector<TQxObject*> Made;
  // Each node's position among its parent's children.
  std::vector<int> Positions{Position};
  std::vector<TQxObject*> Kids;
  {
    auto Top = std::make_unique<TViewNode>(Data);
    Top->Level = Parent ? Parent->Level + 1 : 1;
    Made.push_back(Top.release());
  }
  struct TOpen {
    TViewNode* Node;
    size_t Next;
    std::vector<TQxObject*> Kids;
  };
  std::vector<TOpen> Open;
  auto Enter = [&](TViewNode* Node) {
    Kids.clear();
    if (Children) Children(Node->Data, Kids);
    Open.push_back({Node, 0, Kids});
  };
  Enter(static_cast<TViewNode*>(Made.front()));
  while (!Open.empty()) {
    TOpen& At = Open.back();
    if (At.Next == At.Kids.size()) {
      Open.pop_back();
      continue;
    }
    Positions.push_back(static_cast<int>(At.Next));
    auto* Child = new TViewNode(At.Kids[At.Next++]);
    Made.push_back(Child);
    Child->Level = At.Node->Level + 1;
    Child->Parent = At.Node;
    At.Node->Children.Add(Child);
    Enter(Child);
  }
  auto* Top = static_cast<TViewNode*>(Made.front());
  const int Rows = static_cast<int>(Made.size());
  Nodes.InsertRange(Index, Made);
  if (Index <= NumberedRows) {
    for (int I = 0; I < Rows; ++I)
      static_cast<TViewNode*>(Made[static_cast<size_t>(I)])->RowHint = Index + I;
    NumberedRows = Index + Rows;
  }
  for (TQxObject* Item : Made) static_cast<TViewNode*>(Item)->SetOutline(this);
  if (Parent) {
    Parent->Children.Insert(Position, Top);
    Top->Parent = Parent;
  }
  if (View) View->InsertClusters(SuperClusterId, Index, Rows);
  for (size_t I = 0; I < Made.size(); ++I) {
    auto* Node = static_cast<TViewNode*>(Made[I]);
    NodeTreeChanged(Positions[I], Node->Parent, Node, leInserted);
  }
  // Under a collapsed node the whole subtree is closed and hidden, as it is
  // when its nodes come one by one.
  for (TQxObject* Item : Made) {
    auto* Node = static_cast<TViewNode*>(Item);
    if (!Node->Parent) continue;
    const bool Shown = Node->Parent->IsExpandedOrLeaf();
    Node->Expand(Shown);
    Node->SetVisible(Shown);
  }
  if (View && !UpdatingValue) View->Relayout(true);
  return true;
}

void TKelOutLine::InsertRow(int Index, TViewNode* Node, bool Select) {
  if (Index < 0 || Index > Count()) return;
  Nodes.Insert(Index, Node);
  if (Index <= NumberedRows) {
    Node->RowHint = Index;
    NumberedRows = Index + 1;
  }
  Node->SetOutline(this);
  const int Rows = Count();
  if (View) View->InsertCluster(SuperClusterId, Index, Select);
  // Inserting may open the new row's editor, whose host can take the row
  // away again (a new process line whose chosen process is refused): the
  // node is gone then.
  if (Count() != Rows || NodeAt(Index) != Node) return;
  if (TViewNode* Parent = Node->Parent) {
    const bool Open = Parent->IsExpandedOrLeaf();
    Node->Expand(Open);
    Node->SetVisible(Open);
  }
}

void TKelOutLine::DeleteNode(int Index) {
  TViewNode* Node = NodeAt(Index);
  if (!Node) return;
  // The host removes the subtree from its model before the rows go: an open
  // editor stores first, into the row it belongs to.
  if (View) View->CloseEditor();
  const int Rows = RowAfter(Node) - Index;
  const bool WasLocked = LockedValue;
  SetLocked(true);
  if (Node->Parent) Node->Parent->RemoveChild(Node);
  SetLocked(WasLocked);
  RemoveRows(Index, Rows, !LockedValue);
}

void TKelOutLine::RemoveRows(int Index, int Rows, bool Refresh) {
  if (Index < 0 || Rows <= 0 || Index + Rows > Count()) return;
  Nodes.FreeRange(Index, Rows);
  NumberedRows = std::min(NumberedRows, Index);
  if (View) View->DeleteClusters(SuperClusterId, Index, Rows, Refresh, Refresh);
}

void TKelOutLine::Clear() {
  const bool WasLocked = LockedValue;
  SetLocked(true);
  while (Count() > 0) DeleteNode(0);
  SetLocked(WasLocked);
  if (!UpdatingValue && View) View->EndBuild();
}

void TKelOutLine::ExpandNode(int Index, int Cell, bool Expand, bool Recursive) {
  TViewNode* Node = NodeAt(Index);
  if (!Node || !Node->HasChildren()) return;
  Node->SetExpanded(Expand, Recursive);
  if (View) {
    View->RelayoutAndRedraw();
    if (!Node->Expanded) KeepPositionShown(Node);
    if (Node->Expanded)
      View->ScrollRangeIntoView(SuperClusterId, Node->FlatIndex(), Node->LastChildRow(), Cell);
  }
  if (OnNodeExpanded) OnNodeExpanded(this, SuperClusterId, Index, Node);
}

void TKelOutLine::KeepPositionShown(TViewNode* Collapsed) {
  // With hidden rows not shown, a collapsed branch may have taken the
  // current row away: the position goes to the row of the collapsed node
  // (or of its nearest shown ancestor), as the tree shows it now.
  const TCell* Current = View->CurrentCellObj();
  if (!Current || Current->IsVisible() || !SameSuperCluster(View->CurrentId(), SuperClusterId))
    return;
  for (TViewNode* N = Collapsed; N; N = N->Parent) {
    const int Row = N->FlatIndex();
    const TCluster* Cluster = View->CurrentSuperClusterObj()->ClusterAt(Row);
    if (!Cluster || !Cluster->IsVisible()) continue;
    int Cell = View->CurrentCell();
    const TCell* Same = Cluster->CellAt(Cell);
    if ((!Same || !Same->IsSelectable()) && !Cluster->FindCell(2, 0, View->PreferredX(), Cell))
      continue;
    View->SelectCell(false, View->CurrentSuperCluster(), Row, Cell);
    return;
  }
}

void TKelOutLine::SetUpdating(bool On) {
  UpdatingValue = On;
  if (On) {
    SetLocked(true);
    return;
  }
  SetLocked(false);
  if (View) View->EndBuild();
}

void TKelOutLine::SetLocked(bool On) {
  LockedValue = On;
  if (View) View->Building = On;
}

// ---- TViewNodeOwner

int TKelOutLine::NodeRow(const TViewNode* Node) const {
  auto Valid = [&](int Row) { return Row >= 0 && Row < Count() && Nodes.At(Row) == Node; };
  if (Node->RowHint < NumberedRows && Valid(Node->RowHint)) return Node->RowHint;
  for (int I = NumberedRows; I < Count(); ++I) NodeAt(I)->RowHint = I;
  NumberedRows = Count();
  return Valid(Node->RowHint) ? Node->RowHint : -1;
}

void TKelOutLine::NodeVisibilityChanged(TViewNode* Node, bool Visible) {
  if (View) View->SetClusterFlags(SuperClusterId, Node->FlatIndex(), HiddenFlag, !Visible);
}

void TKelOutLine::NodeTreeChanged(int Index, TViewNode* Parent, TViewNode* Child, int ListEvent) {
  if (OnOutLineUpdated)
    OnOutLineUpdated(this, Index, Parent, Child, static_cast<TListEvent>(ListEvent));
}

// ---- Layout and drawing

bool TKelOutLine::IsOutlineCell(int32_t Id, int Cluster, int Cell) const {
  return View && SameSuperCluster(Id, SuperClusterId) && Cell == CellIdx && NodeAt(Cluster);
}

bool TKelOutLine::LayoutNodeCell(TOutputDevice OutputDevice, TQxCanvas& Canvas, const TRect& Rect,
                                 TCellState CellState, int32_t Id, int Cluster, int Cell,
                                 TNodeLayout& L) {
  if (!IsOutlineCell(Id, Cluster, Cell)) return false;
  TViewNode* Node = NodeAt(Cluster);
  const TTextMetrics Metrics = Canvas.TextMeasurer().Metrics();
  const int32_t C = Metrics.AveCharWidth, T = Metrics.Height;
  L.HalfChar = C / 2;
  L.Gap = (3 * C) / 4;
  L.TextGap = C / 2;

  const bool Current = IsCurrentState(CellState);
  L.Icon = QImage();
  if (OnGetIcon) OnGetIcon(this, OutputDevice, Id, Cluster, Cell, Node, CellState, L.Icon);
  if (L.Icon.isNull()) L.Icon = MaskedIcons[Current ? inNodeSelected : inNodeNormal];
  if (Node->IsExpandedOrLeaf())
    L.Box = MaskedIcons[Current ? inColSelected : inColNormal];
  else
    L.Box = MaskedIcons[Current ? inExpSelected : inExpNormal];

  if (OutputDevice == odScreen) {
    L.IconWidth = L.Icon.width();
    L.IconHeight = L.Icon.height();
  } else {
    // The icon follows the text size, and keeps its shape on a device whose
    // pixels are not square.
    L.IconHeight = (3 * T) / 4;
    double Aspect = 1.0;
    if (const QPainter* P = Canvas.Painter(); P && P->device() && P->device()->logicalDpiX() > 0)
      Aspect = static_cast<double>(P->device()->logicalDpiY()) / P->device()->logicalDpiX();
    L.IconWidth = static_cast<int32_t>(std::lrint(L.IconHeight * Aspect));
  }
  const int32_t BoxW = L.Box.width(), BoxH = L.Box.height();
  L.Indent = static_cast<int32_t>(std::lrint(BoxW / 2.0 + L.Gap + L.IconWidth / 2.0));

  L.MidY = (Rect.Top + Rect.Bottom) / 2;
  L.IconTop = Rect.Top + (Rect.Bottom - Rect.Top - L.IconHeight) / 2;
  L.IconBottom = L.IconTop + L.IconHeight;
  L.ExpTop = L.MidY - BoxH / 2;
  L.ExpBottom = L.ExpTop + BoxH;
  L.LineX = Rect.Left + View->CellLeftMargin + L.HalfChar + BoxW / 2 + Node->Level * L.Indent;
  L.ExpLeft = L.LineX - L.IconWidth / 2 - L.Gap - BoxW;
  L.ExpRight = L.ExpLeft + BoxW;
  L.IconLeft = L.ExpRight + L.Gap;
  L.IconRight = L.IconLeft + L.IconWidth;
  return true;
}

bool TKelOutLine::DrawNodeCell(TOutputDevice OutputDevice, TQxCanvas& Canvas, int32_t& Height,
                               uint16_t Format, TColor TextColor, TColor BackColor,
                               const TRect& Rect, TCellState CellState, int32_t Id, int Cluster,
                               int Cell) {
  Height = 0;
  const bool Measure = (Format & dtCalcRect) != 0;
  if (Measure) {
    // The row is as high as one line of a sample with an ascender and a
    // descender, whatever the row says and wherever its icon stands: no
    // layout is needed, which keeps laying out many rows cheap.
    if (!IsOutlineCell(Id, Cluster, Cell)) return false;
    static const QString Sample = QStringLiteral("Tja");
    const int32_t Width = Rect.Width() - View->CellLeftMargin - View->CellRightMargin;
    Height = Canvas.TextMeasurer().TextHeight(
        Sample, Width, static_cast<uint16_t>(Format | dtSingleLine | dtNoPrefix));
    return true;
  }
  TNodeLayout L;
  if (!LayoutNodeCell(OutputDevice, Canvas, Rect, CellState, Id, Cluster, Cell, L)) return false;
  TViewNode* Node = NodeAt(Cluster);
  QPainter* Painter = Canvas.Painter();
  if (Painter) {
    const TColor Pen = OutputDevice == odPrinter ? clBlack : LineColor;
    const bool Screen = OutputDevice == odScreen;
    const bool Boxed = Screen && Node->HasChildren();
    const int32_t ParentX = L.LineX - L.Indent;
    auto VLine = [&](int32_t X, int32_t Y1, int32_t Y2) { DrawLine(Canvas, X, Y1, X, Y2, Pen); };

    // The lines of the ancestors whose branches go on below this row.
    constexpr int MaxLevel = 10;
    std::array<bool, MaxLevel + 1> Marked{};
    const TViewNode* N = Node;
    for (const TViewNode* P = N->Parent; P; N = P, P = P->Parent)
      if (P->Level < Node->Level && !N->IsLastChild() && P->Level >= 1 && P->Level <= MaxLevel)
        Marked[static_cast<size_t>(P->Level)] = true;
    for (int Level = 1; Level < Node->Level && Level <= MaxLevel; ++Level)
      if (Marked[static_cast<size_t>(Level)])
        VLine(L.LineX - (Node->Level - Level) * L.Indent, Rect.Top, Rect.Bottom);

    if (Boxed) Painter->drawImage(QPoint(L.ExpLeft, L.ExpTop), L.Box);
    const QImage Icon = L.Icon.hasAlphaChannel() ? L.Icon : MaskSilver(L.Icon);
    if (Screen)
      Painter->drawImage(QPoint(L.IconLeft, L.IconTop), Icon);
    else
      Painter->drawImage(L.IconRect().ToQRect(), Icon);

    if (Boxed) {
      DrawLine(Canvas, L.ExpRight, L.MidY, L.IconLeft, L.MidY, Pen);
      if (Node->Parent) {
        VLine(ParentX, Rect.Top, L.ExpTop);
        if (!Node->IsLastChild()) VLine(ParentX, L.ExpBottom, Rect.Bottom);
      }
    } else if (Node->Parent) {
      DrawLine(Canvas, ParentX, L.MidY, L.IconLeft, L.MidY, Pen);
      VLine(ParentX, Rect.Top, Node->IsLastChild() ? L.MidY : Rect.Bottom);
    }
    if (Boxed && Node->Expanded) VLine(L.LineX, L.IconBottom, Rect.Bottom);
  }

  std::string Text;
  if (OnGetNodeText) OnGetNodeText(this, Id, Cluster, Cell, Node, Text);
  const TRect TextRect{L.IconRight + L.TextGap, Rect.Top + View->CellTopMargin,
                       Rect.Right - View->CellRightMargin, Rect.Bottom - View->CellBottomMargin};
  Height = DrawTextIn(Canvas, std::string_view(Text), TextRect,
                      static_cast<uint16_t>(Format | dtSingleLine), TextColor, BackColor);
  return true;
}

int32_t TKelOutLine::DrawCellHandler(TEditView* Sender, int32_t Id, int Cluster, int Cell,
                                     TCellState CellState, const TRect& ARect, TColor BackColor,
                                     TColor TextColor, uint16_t Format) {
  int32_t Height = 0;
  if (DrawNodeCell(odScreen, *View->Canvas(), Height, Format, TextColor, BackColor, ARect,
                   CellState, Id, Cluster, Cell))
    return Height;
  return SavedCellDraw ? SavedCellDraw(Sender, Id, Cluster, Cell, CellState, ARect, BackColor,
                                       TextColor, Format)
                       : 0;
}

bool TKelOutLine::ClickCellHandler(TEditView* Sender, int32_t Id, int Cluster, int Cell,
                                   const TRect& ARect, int Xc, int Yc) {
  TNodeLayout L;
  if (!LayoutNodeCell(odScreen, *View->Canvas(), ARect, cstNormal, Id, Cluster, Cell, L))
    return SavedClickCell ? SavedClickCell(Sender, Id, Cluster, Cell, ARect, Xc, Yc) : false;
  if (L.BoxRect().Contains({Xc, Yc})) {
    const bool Open = NodeAt(Cluster)->IsExpandedOrLeaf();
    // A collapsed node opens one level; an open one closes with its subtree.
    ExpandNode(Cluster, Cell, !Open, Open);
  }
  return false;
}

bool TKelOutLine::AdjustEditRectHandler(TEditView*, int32_t Id, int Cluster, int Cell,
                                        TRect& ARect) {
  TNodeLayout L;
  if (!LayoutNodeCell(odScreen, *View->Canvas(), ARect, cstNormal, Id, Cluster, Cell, L))
    return false;
  // An editor on the tree column covers only the text, over the cell's full
  // height.
  ARect.Left = L.IconRight + L.TextGap - 1;
  return true;
}
