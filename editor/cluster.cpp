// SPDX-License-Identifier: GPL-3.0-or-later
#include "cluster.h"

#include <algorithm>
#include <climits>

#include "qxerrors.h"
#include "qxstream.h"

namespace {

// Serves objects that are not (yet) part of a view.
TClusterHost& DetachedHost() {
  static TClusterHost Host;
  return Host;
}

// The colour pair of a cell type in a state; false for types that draw
// nothing with colours.
bool ChooseColors(const TClusterHost& H, uint8_t CellType, bool Tagged, TCellState State,
                  TColor& Text, TColor& Back) {
  const bool Current = State == cstSelected || State == cstFocused;
  switch (CellType) {
    case ctLabel:
    case ctMemoLabel:
    case ctButton:
    case ctSeparator:
      Text = H.LabelColor, Back = H.LabelBColor;
      return true;
    case ctOutput:
      Text = H.OutputColor, Back = H.OutputBColor;
      return true;
    case ctInsert:
      if (Current)
        Text = H.SelectColor, Back = H.SelectBColor;
      else
        Text = H.InsertColor, Back = H.InsertBColor;
      return true;
    default:
      break;
  }
  if (!IsSelectableType(CellType)) return false;
  if (Tagged)
    Text = H.TagedColor, Back = H.TagedBColor;
  else if (Current)
    Text = H.SelectColor, Back = H.SelectBColor;
  else
    Text = H.EditColor, Back = H.EditBColor;
  return true;
}

bool MatchesFilter(const TCell& Cell, int Filter) {
  switch (Filter) {
    case 0:
      return Cell.IsSelectable();
    case 1:
      return Cell.IsEditable();
    default:
      return false;
  }
}

}  // namespace

// ---- TClusterHost

bool TClusterHost::KeptHeight(uint64_t Key, int32_t& Height) const {
  if (KeptGeneration != MeasureGeneration) return false;
  for (const auto& [K, H] : KeptHeights)
    if (K == Key) {
      Height = H;
      return true;
    }
  return false;
}

void TClusterHost::KeepHeight(uint64_t Key, int32_t Height) {
  if (KeptGeneration != MeasureGeneration) {
    KeptHeights.clear();
    KeptGeneration = MeasureGeneration;
  }
  // A view has few kinds of cells; a host that keeps making new ones keeps
  // the first few.
  constexpr size_t Most = 64;
  if (KeptHeights.size() < Most) KeptHeights.emplace_back(Key, Height);
}

// ---- TRowList

void TRowList::InsertRange(int Index, const std::vector<TQxObject*>& Range) {
  if (Index < 0 || Index > Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  Items.insert(Items.begin() + Index, Range.begin(), Range.end());
  for (size_t I = 0; I < Range.size(); ++I) {
    Range[I]->SetTag(Tag);
    Notify(laInsert, Index + static_cast<int>(I), Range[I]);
  }
}

void TRowList::FreeRange(int Index, int Rows) {
  if (Rows <= 0) return;
  CheckIndex(Index);
  CheckIndex(Index + Rows - 1);
  const auto First = Items.begin() + Index;
  const std::vector<TQxObject*> Gone(First, First + Rows);
  Items.erase(First, First + Rows);
  for (TQxObject* Item : Gone) {
    FreeObject(Item);
    Notify(laDelete, Index, nullptr);
  }
}

// ---- TCell

TClusterHost& TCell::Host() const {
  return Cluster ? Cluster->Host() : DetachedHost();
}

bool TCell::IsShown() const {
  return (!Cluster || Cluster->IsShown()) && (Host().ShowHidden || !IsHidden());
}

bool TCell::IsVisible() const {
  return IsShown() && CellType != ctNone;
}

bool TCell::IsCompactRow() const {
  return Cluster && Cluster->Kind == ckHeader && Host().Compact;
}

bool TCell::IsFramed() const {
  return IsFrameableType(CellType) && !IsCompactRow() && !(ViewFlags & (vfNoFrame | vfSideLines));
}

int TCell::Index() const {
  if (!Cluster || Cluster->Count() == 0) return -1;
  const TCell* First = Cluster->CellData();
  return this >= First && this < First + Cluster->Count() ? static_cast<int>(this - First) : -1;
}

int32_t TCell::SuperClusterId() const {
  return Cluster && Cluster->SuperCluster ? Cluster->SuperCluster->Id : 0;
}

TPoint TCell::CellOrigin() const {
  const TPoint Row = Cluster ? Cluster->ClusterOrigin() : TPoint{};
  return {Row.X + Left, Row.Y + Top};
}

TRect TCell::CellRect() const {
  const TPoint O = CellOrigin();
  const TPoint Off = Host().ScrollOffset();
  return TRect{O.X, O.Y, O.X + Width, O.Y + Height}.Offset(-Off.X, -Off.Y);
}

TRect TCell::TextRect() const {
  return TextRectAt(Cluster ? Cluster->Index() : -1, Index());
}

TRect TCell::TextRectAt(int ClusterIndex, int CellIndex) const {
  TClusterHost& H = Host();
  TRect R = CellRect();
  if (DataKind == dkOwnerDraw && H.DoAdjustEditRect(SuperClusterId(), ClusterIndex, CellIndex, R))
    return R;
  if (!IsFramed() && !HasSideLines() && CellType != ctButton && CellType != ctSeparator)
    return R.Inflated(-1);
  R.Left += H.CellLeftMargin;
  R.Right -= H.CellRightMargin;
  R.Top += H.CellTopMargin;
  R.Bottom -= H.CellBottomMargin;
  return R;
}

TCellState TCell::CellState() const {
  return CellStateAt(Index());
}

TCellState TCell::CellStateAt(int CellIndex) const {
  if (!Cluster) return cstNormal;
  const TClusterHost& H = Host();
  const TCellAddress Cur = H.CurrentPosition();
  if (Cur.Cluster != Cluster || Cur.SuperCluster != Cluster->SuperCluster || Cur.Cell != CellIndex)
    return cstNormal;
  if (H.IsEditing()) return cstEditing;
  return H.HasInputFocus() ? cstFocused : cstSelected;
}

void TCell::DrawCell(bool Measure, int32_t& AHeight) {
  AHeight = DrawCellAt(Measure, Cluster ? Cluster->Index() : -1, Index());
}

int32_t TCell::DrawCellAt(bool Measure, int ClusterIndex, int CellIndex) {
  TClusterHost& H = Host();
  TQxCanvas* C = H.Canvas();
  int32_t Result = IsCompactRow() ? 2 : H.CellTopMargin + H.CellBottomMargin;
  const TCellState State = CellStateAt(CellIndex);
  TColor TextColor = clBlack, BackColor = clWhite;
  ChooseColors(H, CellType, Cluster && Cluster->IsTagged(), State, TextColor, BackColor);

  const TRect Rect = CellRect();
  TRect Fill = Rect;
  if (IsFramed())
    Fill = InnerRect();
  else if (HasSideLines())
    Fill = {Rect.Left + 1, Rect.Top, Rect.Right - 1, Rect.Bottom};

  if (!Measure && C) {
    if (IsFramed()) FrameRectColor(*C, Rect, clGray);
    if (HasSideLines()) {
      DrawLine(*C, Rect.Left, Rect.Top, Rect.Left, Rect.Bottom, H.GridColor);
      DrawLine(*C, Rect.Right - 1, Rect.Top, Rect.Right - 1, Rect.Bottom, H.GridColor);
    }
    if (IsFilledType(CellType))
      FillRectColor(*C, Fill, BackColor);
    else if (CellType == ctButton)
      Draw3DBox(*C, Fill, BackColor);
    else if (CellType == ctSeparator)
      Draw3DLine(*C, Fill);
  }

  uint16_t Format = Measure ? dtCalcRect : 0;
  const int32_t Id = SuperClusterId();
  if (CellType == ctGap || CellType == ctSeparator) {
    // nothing to write
  } else if (CellType == ctBlank || CellType == ctSpace) {
    if (C)
      Result += DrawTextIn(*C, std::string_view(" "), TextRectAt(ClusterIndex, CellIndex),
                           dtCalcRect | dtSingleLine, TextColor, BackColor);
  } else if (DataKind == dkText || DataKind == dkRightText) {
    if (CellType == ctButton) Format |= dtCenter;
    if (DataKind == dkRightText) Format |= dtRight;
    TDrawStringRec Rec{std::string(), TextColor};
    H.DoDrawData(Id, ClusterIndex, CellIndex, &Rec);
    TextColor = Rec.Color;
    if (C)
      Result += DrawTextIn(*C, std::string_view(Rec.Text.empty() ? " " : Rec.Text),
                           TextRectAt(ClusterIndex, CellIndex), Format | dtSingleLine, TextColor,
                           BackColor);
  } else if (DataKind == dkStrings) {
    TQxStrings* Strings = nullptr;
    H.DoDrawData(Id, ClusterIndex, CellIndex, &Strings);
    std::string Text;
    if (Strings)
      for (size_t I = 0; I < Strings->Lines.size(); ++I) {
        if (I) Text.push_back('\n');
        Text.append(Strings->Lines[I]);
      }
    // An absent or empty list is one blank line.
    const std::string_view Shown = Text.empty() ? std::string_view(" ") : std::string_view(Text);
    if (C)
      Result += DrawTextIn(*C, Shown, TextRectAt(ClusterIndex, CellIndex), Format | dtWordBreak,
                           TextColor, BackColor);
  } else if (DataKind == dkOwnerDraw) {
    Result += H.DoCellDraw(Id, ClusterIndex, CellIndex, State, Rect, BackColor, TextColor, Format);
  }

  if (!Measure && C && H.DrawFocusRect && IsSelectableType(CellType) && State == cstFocused)
    DrawFocusMark(*C, Fill);
  return Result;
}

void TCell::MeasureCell() {
  MeasureCellAt(Cluster ? Cluster->Index() : -1, Index());
}

bool TCell::IsSingleLineText() const {
  if (CellType == ctBlank || CellType == ctSpace) return true;
  return CellType != ctGap && CellType != ctSeparator &&
         (DataKind == dkText || DataKind == dkRightText);
}

uint64_t TCell::MeasureKey() const {
  const uint64_t RowKind = Cluster ? Cluster->Kind : 0;
  return static_cast<uint32_t>(Width) | uint64_t{ViewFlags} << 32 | uint64_t{CellType} << 48 |
         uint64_t{DataKind & 0x0Fu} << 56 | (RowKind & 0x0F) << 60;
}

bool TCell::HeightFollowsKey() const {
  return CellType == ctGap || CellType == ctSeparator || IsSingleLineText() ||
         (DataKind == dkOwnerDraw && Host().OwnerDrawnHeightsFixed);
}

void TCell::MeasureByKey(int ClusterIndex, int CellIndex, uint32_t Generation) {
  const bool ByKey = Generation != 0 && HeightFollowsKey();
  const uint64_t Key = ByKey ? MeasureKey() : 0;
  TClusterHost& H = Host();
  if (!ByKey || !H.KeptHeight(Key, Height)) {
    MeasureCellAt(ClusterIndex, CellIndex);
    // An owner-drawn cell no higher than its margins had nothing to draw yet.
    const int32_t Margins = IsCompactRow() ? 2 : H.CellTopMargin + H.CellBottomMargin;
    if (ByKey && (DataKind != dkOwnerDraw || Height > Margins)) H.KeepHeight(Key, Height);
  }
}

void TCell::MeasureCellAt(int ClusterIndex, int CellIndex) {
  // Measured here, maybe while hidden, the height is not one to keep.
  if (Cluster) Cluster->ForgetMeasure();
  if (CellType == ctGap) {
    Height = 12;
  } else if (CellType == ctSeparator) {
    Height = 4;
  } else if (!IsVisible()) {
    Height = 0;
  } else if (IsSingleLineText()) {
    // One line is as high whatever it says: the measure needs neither the
    // host's text nor the drawing, which makes laying out many rows cheap.
    static const QString Sample(QLatin1Char(' '));
    TClusterHost& H = Host();
    Height = IsCompactRow() ? 2 : H.CellTopMargin + H.CellBottomMargin;
    if (const TQxCanvas* C = H.Canvas())
      Height += C->TextMeasurer().TextHeight(Sample, TextRectAt(ClusterIndex, CellIndex).Width(),
                                             dtCalcRect | dtSingleLine | dtNoPrefix);
  } else {
    Height = DrawCellAt(true, ClusterIndex, CellIndex);
  }
}

TCell TCell::CopyFor(TCluster* NewRow) const {
  TCell Copy(NewRow);
  Copy.Left = Left;
  Copy.Width = Width;
  Copy.Height = Height;
  Copy.CellType = CellType;
  Copy.DataKind = DataKind;
  Copy.ViewFlags = ViewFlags;
  return Copy;
}

// ---- TCluster

TClusterHost& TCluster::Host() const {
  return SuperCluster ? SuperCluster->Host() : DetachedHost();
}

bool TCluster::IsShown() const {
  return (!SuperCluster || SuperCluster->IsShown()) && (Host().ShowHidden || !IsHidden());
}

TCell* TCluster::CellAt(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  // A row's cells are the row's to change, also through a constant row.
  return &Cells[static_cast<size_t>(Index)];
}

TCell* TCluster::AddCell(int32_t AWidth, uint8_t ACellType, uint8_t ADataKind,
                         uint16_t AViewFlags) {
  // Rows are built once, cell by cell: the block grows by one each time.
  if (CellCount == UINT16_MAX) return nullptr;
  auto Grown = std::make_unique<TCell[]>(CellCount + 1u);
  std::copy(Cells.get(), Cells.get() + CellCount, Grown.get());
  Cells = std::move(Grown);
  TCell& Cell = Cells[CellCount++];
  Cell.Cluster = this;
  Cell.Width = AWidth;
  Cell.CellType = ACellType;
  Cell.DataKind = ADataKind;
  Cell.ViewFlags = AViewFlags;
  return &Cell;
}

int TCluster::Index() const {
  return SuperCluster ? SuperCluster->Clusters.IndexOf(this) : -1;
}

TPoint TCluster::ClusterOrigin() const {
  if (!SuperCluster) return {Left, Top};
  return {SuperCluster->Left + Left, SuperCluster->Top + Top};
}

TRect TCluster::ClusterRect() const {
  const TPoint O = ClusterOrigin();
  const TPoint Off = Host().ScrollOffset();
  return TRect{O.X, O.Y, O.X + Width, O.Y + Height}.Offset(-Off.X, -Off.Y);
}

void TCluster::LayoutCells(bool Measure) {
  LayoutCellsAt(Measure, Index());
}

void TCluster::LayoutCellsAt(bool Measure, int ClusterIndex) {
  Width = 0;
  Height = 0;
  // What TCell::IsVisible asks, found once for the row: laying out many rows
  // spends its time here.
  const TClusterHost& H = Host();
  const bool Shown = IsShown();
  const bool ShowHidden = H.ShowHidden;
  const uint32_t Generation = H.MeasureGeneration;
  bool Remeasure = false;
  if (Measure && Shown) {
    uint64_t Keys = 0;
    for (const TCell* Cell = Cells.get(); Cell != Cells.get() + CellCount; ++Cell)
      Keys = (Keys << 7 | Keys >> 57) ^ Cell->MeasureKey() * 0x9E3779B97F4A7C15ULL;
    Remeasure = Generation == 0 || MeasuredGeneration != Generation || MeasuredKeys != Keys;
    MeasuredKeys = Keys;
  }
  for (size_t I = 0; I < CellCount; ++I) {
    TCell* Cell = &Cells[I];
    if (!Shown || Cell->CellType == ctNone || (!ShowHidden && Cell->IsHidden())) continue;
    // A cell of several lines follows its text, which may change at any time.
    if (Measure && (Remeasure || Cell->DataKind == dkStrings))
      Cell->MeasureByKey(ClusterIndex, static_cast<int>(I), Generation);
    // Neighbours share their border pixel, also with an invisible first cell.
    Cell->Left = I == 0 ? Width : Width - 1;
    Width = Cell->Left + Cell->Width;
    Height = std::max(Height, Cell->Top + Cell->Height);
  }
  if (Measure && Shown) MeasuredGeneration = Generation;
}

void TCluster::Paint(const TRect& Area, int ClusterIndex) {
  for (int I = 0; I < Count(); ++I) {
    TCell* Cell = CellAt(I);
    if (Cell->IsVisible() && Cell->CellRect().Intersects(Area))
      Cell->DrawCellAt(false, ClusterIndex, I);
  }
}

bool TCluster::HitTest(TPoint Point, int& CellIndex) const {
  if (!IsVisible() || !ClusterRect().Contains(Point)) return false;
  for (int I = 0; I < Count(); ++I) {
    const TCell* Cell = CellAt(I);
    if (Cell->IsVisible() && Cell->CellRect().Contains(Point)) {
      CellIndex = I;
      return true;
    }
  }
  return false;
}

bool TCluster::FindCell(int Mode, int Filter, int32_t X, int& CellIndex) const {
  const int N = Count();
  auto Matches = [&](int I) { return MatchesFilter(*CellAt(I), Filter); };
  switch (Mode) {
    case 0:
    case 2: {
      int First = 0;
      while (First < N && !Matches(First)) ++First;
      if (First >= N) return false;
      int Result = First;
      if (Mode == 2 && X >= 0) {
        for (int I = First; I < N; ++I) {
          const TCell* Cell = CellAt(I);
          if (Matches(I) && Cell->Left + Cell->Width - 1 > X) {
            Result = I;
            break;
          }
        }
      }
      CellIndex = Result;
      return true;
    }
    case 1:
      for (int I = N - 1; I >= 0; --I)
        if (Matches(I)) {
          CellIndex = I;
          return true;
        }
      return false;
    default:
      return false;
  }
}

bool TCluster::FindStep(int Step, int Start, int& CellIndex) const {
  if (Step == 0) return false;
  int I = Start + Step;
  while (I >= 0 && I < Count() && !CellAt(I)->IsSelectable()) I += Step;
  if (I < 0 || I >= Count()) return false;
  CellIndex = I;
  return true;
}

bool TCluster::HasEditableCell() const {
  for (int I = 0; I < Count(); ++I)
    if (CellAt(I)->IsEditable()) return true;
  return false;
}

bool TCluster::NoneSelectableBefore(int Index) const {
  for (int I = 0; I < std::min(Index, Count()); ++I)
    if (CellAt(I)->IsSelectable()) return false;
  return true;
}

void TCluster::SetTagged(bool On) {
  if (Tagged == On) return;
  Tagged = On;
  if (SuperCluster) SuperCluster->TaggedRows += On ? 1 : -1;
  TClusterHost& H = Host();
  const TRect Content = H.ContentRect();
  for (int I = 0; I < Count(); ++I) {
    const TRect R = CellAt(I)->CellRect();
    if (R.Intersects(Content)) H.InvalidateRect(R);
  }
}

std::unique_ptr<TCluster> TCluster::CloneCluster(TSuperCluster* NewOwner) const {
  auto Copy = std::make_unique<TCluster>(NewOwner);
  Copy->Left = Left;
  Copy->Top = Top;
  Copy->Width = Width;
  Copy->Height = Height;
  Copy->Kind = Kind;
  Copy->Cells = std::make_unique<TCell[]>(CellCount);
  Copy->CellCount = CellCount;
  for (size_t I = 0; I < CellCount; ++I) Copy->Cells[I] = Cells[I].CopyFor(Copy.get());
  return Copy;
}

// ---- TSuperCluster

TClusterHost& TSuperCluster::Host() const {
  return EditView ? *EditView : DetachedHost();
}

bool TSuperCluster::IsShown() const {
  return Host().ShowHidden || !IsHidden();
}

TCluster* TSuperCluster::ClusterAt(int Index) const {
  if (Index < 0 || Index >= Clusters.Count()) return nullptr;
  return static_cast<TCluster*>(Clusters.List()[static_cast<size_t>(Index)]);
}

TRect TSuperCluster::ClientRect() const {
  const TPoint Off = Host().ScrollOffset();
  return TRect{Left, Top, Left + Width, Top + Height}.Offset(-Off.X, -Off.Y);
}

TCluster* TSuperCluster::AddCluster(bool AsTemplate) {
  auto Row = std::make_unique<TCluster>(this);
  if (AsTemplate) {
    Template = std::move(Row);
    return Template.get();
  }
  return Clusters.Add(std::move(Row));
}

TCluster* TSuperCluster::InsertFromTemplate(int Index) {
  if (!Template || Index < 0 || Index > Count()) return nullptr;
  TCluster* Row = Template->CloneCluster(this).release();
  Clusters.Insert(Index, Row);
  // The row index of the last layout no longer matches the indices.
  SpansValid = false;
  return Row;
}

bool TSuperCluster::InsertFromTemplate(int Index, int Rows) {
  if (!Template || Index < 0 || Index > Count() || Rows < 0) return false;
  std::vector<TQxObject*> Made;
  Made.reserve(static_cast<size_t>(Rows));
  for (int I = 0; I < Rows; ++I) Made.push_back(Template->CloneCluster(this).release());
  Clusters.InsertRange(Index, Made);
  SpansValid = false;
  return true;
}

bool TSuperCluster::DeleteClustersAt(int Index, int Rows) {
  if (Index < 0 || Rows < 0 || Index + Rows > Count()) return false;
  ForgetTags(Index, Rows);
  Clusters.FreeRange(Index, Rows);
  SpansValid = false;
  return true;
}

bool TSuperCluster::DeleteClusterAt(int Index) {
  if (Index < 0 || Index >= Count()) return false;
  ForgetTags(Index, 1);
  Clusters.FreeAt(Index);
  SpansValid = false;
  return true;
}

bool TSuperCluster::SetColumnWidths(const std::vector<int32_t>& Widths) {
  bool Changed = false;
  auto Fit = [&](TCluster* Row) {
    const int Cells = std::min(Row->Count(), static_cast<int>(Widths.size()));
    for (int I = 0; I < Cells; ++I) {
      TCell* Cell = Row->CellAt(I);
      if (Cell->Width == Widths[static_cast<size_t>(I)]) continue;
      Cell->Width = Widths[static_cast<size_t>(I)];
      Changed = true;
    }
  };
  if (Template) Fit(Template.get());
  for (int Row = 0; Row < Count(); ++Row) Fit(ClusterAt(Row));
  if (Changed) SpansValid = false;
  return Changed;
}

void TSuperCluster::LayoutClusters(bool Measure) {
  const TClusterHost& H = Host();
  Width = 0;
  Height = H.SuperClusterTopMargin;
  Spans.clear();
  // One entry a shown row at most, without the slack of growing.
  Spans.reserve(static_cast<size_t>(Count()));
  for (int I = 0; I < Count(); ++I) {
    TCluster* Row = ClusterAt(I);
    if (!Row->IsVisible()) continue;
    if (Measure) Row->LayoutCellsAt(true, I);
    Row->Top = I > 0 && H.OverlapRows && Row->Kind != ckDetached ? Height - 1 : Height;
    Height = Row->Top + Row->Height;
    Row->Left = 0;
    Width = std::max(Width, Row->Left + Row->Width);
    if (Row->Height > 0) Spans.push_back({I, Row->Top, Row->Top + Row->Height, 0, 0});
  }
  Height += H.SuperClusterBottomMargin;
  int32_t MaxBottom = INT32_MIN;
  for (TRowSpan& S : Spans) S.MaxBottom = MaxBottom = std::max(MaxBottom, S.Bottom);
  int32_t MinTop = INT32_MAX;
  for (auto S = Spans.rbegin(); S != Spans.rend(); ++S)
    S->MinTopFrom = MinTop = std::min(MinTop, S->Top);
  SpansValid = true;
}

template <class F>
void TSuperCluster::ForRowsBetween(int32_t Y1, int32_t Y2, F&& Visit) const {
  if (!SpansValid) {
    for (int I = 0; I < Count(); ++I)
      if (Visit(I)) return;
    return;
  }
  auto S = std::partition_point(Spans.begin(), Spans.end(),
                                [Y1](const TRowSpan& R) { return R.MaxBottom <= Y1; });
  for (; S != Spans.end() && S->MinTopFrom < Y2; ++S)
    if (Visit(S->Cluster)) return;
}

void TSuperCluster::Paint(const TRect& Area) {
  const int32_t OriginY = ClientRect().Top;
  ForRowsBetween(Area.Top - OriginY, Area.Bottom - OriginY, [&](int I) {
    TCluster* Row = ClusterAt(I);
    if (Row && Row->IsVisible() && Row->ClusterRect().Intersects(Area)) Row->Paint(Area, I);
    return false;
  });
}

bool TSuperCluster::HitTest(TPoint Point, int& ClusterIndex, int& CellIndex) const {
  const int32_t Y = Point.Y - ClientRect().Top;
  bool Hit = false;
  ForRowsBetween(Y, Y + 1, [&](int I) {
    const TCluster* Row = ClusterAt(I);
    int Cell = -1;
    if (Row && Row->HitTest(Point, Cell)) {
      ClusterIndex = I;
      CellIndex = Cell;
      Hit = true;
    }
    return Hit;
  });
  return Hit;
}

bool TSuperCluster::FindCluster(int Mode, int Step, int32_t X, int Start, int& ClusterIndex,
                                int& CellIndex) const {
  if (Step == 0) return false;
  int Cell = -1;
  int I = Start + Step;
  while (I >= 0 && I < Count() && !ClusterAt(I)->FindCell(Mode, 0, X, Cell)) I += Step;
  if (I < 0 || I >= Count()) return false;
  ClusterIndex = I;
  CellIndex = Cell;
  return true;
}

bool TSuperCluster::TagRange(int32_t Y1, int32_t Y2) {
  if (Top + Height - 1 < Y1 || Top > Y2) return false;
  bool NewlyTagged = false;
  for (int I = 0; I < Count(); ++I) {
    TCluster* Row = ClusterAt(I);
    const int32_t RowTop = Top + Row->Top;
    if (RowTop + Row->Height - 1 >= Y1 && RowTop <= Y2) {
      if (!Row->IsTagged()) NewlyTagged = true;
      Row->SetTagged(true);
    }
  }
  return NewlyTagged;
}

void TSuperCluster::ForgetTags(int Index, int Rows) {
  for (int I = Index; TaggedRows > 0 && I < Index + Rows; ++I)
    if (ClusterAt(I)->IsTagged()) --TaggedRows;
}

void TSuperCluster::ClearTags() {
  for (int I = 0; TaggedRows > 0 && I < Count(); ++I) ClusterAt(I)->SetTagged(false);
}

bool TSuperCluster::AnyTagged() const {
  return TaggedRows > 0;
}
