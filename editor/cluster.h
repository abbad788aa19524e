// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The content model of the grid editor: super-clusters (blocks of rows),
// clusters (rows) and cells, with their layout, painting, measuring, hit
// testing, row searches and tagging. Plain code: it needs no widget, only a
// TClusterHost that supplies the view's settings, canvas, position and events.
//
// How the edit view uses it:
// - Derive the view from TClusterHost as well as TScrollView. The public
//   settings fields (ShowHidden, Compact, OverlapRows, the margins, the colour
//   pairs) are the view's properties; override Canvas() (the scroll view's
//   canvas), ScrollOffset() (HPos, VPos), CurrentPosition(), IsEditing(),
//   HasInputFocus(), ContentRect(), InvalidateRect() and the Do* events.
// - Build: new TSuperCluster(host, Id, Insertable), AddCluster(AsTemplate),
//   TCluster::AddCell(...); change kinds through the fields directly.
// - Layout: for each visible super-cluster LayoutClusters(Measure), then set
//   its Left/Top (content coordinates) as the view stacks them.
// - Paint: for each visible super-cluster whose client rectangle (ClientRect)
//   intersects the area, Paint(Area). Rows are found by a binary search over
//   the geometry of the last layout, so the cost follows what is visible.
// - Hit test with client coordinates; TagRange with content coordinates.
// Geometry is valid only after a layout since the last change of content,
// flags or modes.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clusterobjlist.h"
#include "collection.h"
#include "keyedvalues.h"
#include "qxobject.h"
#include "scrollview.h"

class TCell;
class TCluster;
class TSuperCluster;

// Cell types; the numbers are those the host passes and the clipboard keeps.
enum TCellType : uint8_t {
  ctNone = 0,
  ctBlank = 1,
  ctLabel = 2,
  ctMemoLabel = 3,
  ctOutput = 4,
  ctSelect = 5,
  ctInsert = 6,
  ctButton = 7,
  ctSpace = 8,
  ctGap = 9,
  ctSeparator = 10,
  ctPopUp = 11,
  ctStr = 12,
  ctFv = 13,
  ctPct = 14,
  ctInt = 15,
  ctDate = 16,
  ctMemo = 17,
  ctUnit = 18,
  ctEnumerated = 22,
  ctBoolean = 25,
  ctLastType = 25,
};

// How a cell's data is drawn.
enum TDataKind : uint8_t {
  dkText = 0,
  dkRightText = 1,
  dkStrings = 2,
  dkOwnerDraw = 3,
};

enum TClusterKind : uint8_t {
  ckNormal = 0,
  ckHeader = 1,    // drawn tightly in Compact mode
  ckDetached = 2,  // never shares its top grid line with the row above
};

enum TCellState : uint8_t {
  cstNormal = 0,
  cstSelected = 1,
  cstFocused = 2,
  cstEditing = 3,
};

// ViewFlags bits.
enum : uint16_t {
  vfChangesTree = 0x0001,  // a pop-up edit of this cell changes the tree structure
  vfNoFrame = 0x0002,
  vfSideLines = 0x0004,  // no frame; vertical grid lines at the left and right edges
  HiddenFlag = 0x0080,
};

// Cell-type predicates independent of visibility.
constexpr bool IsSelectableType(uint8_t T) {
  return T == ctSelect || T == ctInsert || T >= 11;
}
constexpr bool IsEditableType(uint8_t T) {
  return T >= 11;
}
// Types whose background is filled with their background colour.
constexpr bool IsFilledType(uint8_t T) {
  return T == ctOutput || IsSelectableType(T);
}
constexpr bool IsFrameableType(uint8_t T) {
  return T == ctOutput || IsSelectableType(T);
}

// The data record of OnDrawData for text cells: in, the colour the view would
// use; out, the text and the colour to use (the text is Windows-1252).
struct TDrawStringRec {
  std::string Text;
  TColor Color = clBlack;
};

// A position in the view: the objects of the current super-cluster and row
// and the current cell's index.
struct TCellAddress {
  const TSuperCluster* SuperCluster = nullptr;
  const TCluster* Cluster = nullptr;
  int Cell = -1;
};

// What the content model needs from the view that shows it. The defaults
// serve a host without a window: nothing is current, nothing is painted
// outside the drawing functions, and the events do what unassigned handlers
// do.
class TClusterHost {
 public:
  virtual ~TClusterHost() = default;

  bool ShowHidden = true;
  bool Compact = false;
  bool OverlapRows = false;
  bool DrawFocusRect = true;
  int32_t SuperClusterTopMargin = 1;
  int32_t SuperClusterBottomMargin = 1;
  int32_t CellTopMargin = 2;
  int32_t CellBottomMargin = 2;
  int32_t CellLeftMargin = 2;
  int32_t CellRightMargin = 2;
  TColor GridColor = clBlack;
  TColor EditColor = clBtnText, EditBColor = clWindow;
  TColor SelectColor = clHighlightText, SelectBColor = clHighlight;
  TColor TagedColor = clBtnText, TagedBColor = RgbColor(0, 255, 255);
  TColor OutputColor = clBtnText, OutputBColor = clBtnFace;
  TColor LabelColor = clBtnText, LabelBColor = clBtnFace;
  TColor InsertColor = clBtnText, InsertBColor = clBtnFace;
  // Laying out rows, a cell keeps the height measured last while this stays
  // the same and so do its kind, flags and width and its row's kind; a cell
  // of several lines (dkStrings) is measured every time. 0 keeps nothing. The
  // edit view starts it at 1 and moves it on when the font, the margins, a
  // mode or the language change.
  uint32_t MeasureGeneration = 0;
  // Makes every cell be measured again at the next layout.
  void ForgetMeasures() {
    if (MeasureGeneration != 0 && ++MeasureGeneration == 0) MeasureGeneration = 1;
  }
  // Whether an owner-drawn cell is as high as any other of the same kind,
  // flags and width whatever its row shows: then, as for one line of text, a
  // new row takes the height measured for such a cell before instead of
  // being measured (a view of many rows lays out in the time of a few).
  bool OwnerDrawnHeightsFixed = false;
  // The heights measured in this generation for cells whose height follows
  // their measure key alone.
  bool KeptHeight(uint64_t Key, int32_t& Height) const;
  void KeepHeight(uint64_t Key, int32_t Height);

  // The canvas cells draw and measure on; nil measures every text as empty.
  virtual TQxCanvas* Canvas() { return nullptr; }
  // The scroll offsets: client coordinates are content coordinates minus these.
  virtual TPoint ScrollOffset() const { return {}; }
  virtual TCellAddress CurrentPosition() const { return {}; }
  virtual bool IsEditing() const { return false; }
  virtual bool HasInputFocus() const { return false; }
  // The laid-out content in client coordinates.
  virtual TRect ContentRect() const { return {}; }
  // Asks for a client rectangle to be repainted.
  virtual void InvalidateRect(const TRect&) {}

  // Data is a TDrawStringRec* for text cells and a TQxStrings** (starting as
  // nil; the handler keeps owning the list) for dkStrings cells.
  virtual bool DoDrawData(int32_t, int, int, void*) { return false; }
  // Draws an owner-drawn cell, or with dtCalcRect in Format only measures it,
  // and answers the height it needs. The measure is kept as described at
  // MeasureGeneration: a host whose owner-drawn heights follow its data calls
  // ForgetMeasures after the data changed.
  virtual int32_t DoCellDraw(int32_t, int, int, TCellState, const TRect&, TColor, TColor,
                             uint16_t) {
    return 0;
  }
  virtual bool DoAdjustEditRect(int32_t, int, int, TRect&) { return false; }

 private:
  std::vector<std::pair<uint64_t, int32_t>> KeptHeights;
  uint32_t KeptGeneration = 0;
};

// The rows of a super-cluster or an outline: a subtree's rows are
// contiguous, and a run of them goes in or out with one move of the rows
// behind, so that large trees stay linear. Listeners hear of each item as
// Insert and FreeAt tell them.
class TRowList : public TCollection {
 public:
  void InsertRange(int Index, const std::vector<TQxObject*>& Range);
  void FreeRange(int Index, int Rows);
};

// The geometry and flags shared by the three levels. Never stored.
class TBaseObject : public TQxObject {
  QX_CLASS_NAME(TBaseObject)
 public:
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint16_t ViewFlags = 0;

  bool IsHidden() const { return (ViewFlags & HiddenFlag) != 0; }
  virtual bool IsShown() const { return true; }
  virtual bool IsVisible() const { return IsShown(); }
};

// A cell lives inside its row: a row keeps its cells in one block, so that a
// row of many cells costs two allocations and a large view stays small. A
// pointer to a cell holds while its row has all its cells (rows are built
// before they are shown). Never stored.
class TCell {
 public:
  TCell() = default;
  explicit TCell(TCluster* ACluster) : Cluster(ACluster) {}

  TCluster* Cluster = nullptr;
  // A cell stands at the top of its row.
  static constexpr int32_t Top = 0;
  int32_t Left = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint16_t ViewFlags = 0;
  uint8_t CellType = ctNone;
  uint8_t DataKind = dkText;

  bool IsHidden() const { return (ViewFlags & HiddenFlag) != 0; }
  bool IsShown() const;
  bool IsVisible() const;
  bool IsSelectable() const { return IsSelectableType(CellType) && IsVisible(); }
  bool IsEditable() const { return IsEditableType(CellType) && IsVisible(); }
  bool IsCompactRow() const;
  bool IsFramed() const;
  bool HasSideLines() const { return (ViewFlags & vfSideLines) != 0; }
  // Shows one line of text (or a blank), whose height no text changes.
  bool IsSingleLineText() const;

  // The cell's position in its row.
  int Index() const;
  TClusterHost& Host() const;

  // Content coordinates of the top-left corner.
  TPoint CellOrigin() const;
  // Client coordinates.
  TRect CellRect() const;
  TRect InnerRect() const { return CellRect().Inflated(-1); }
  // Where text is drawn and an in-cell editor placed.
  TRect TextRect() const;
  TCellState CellState() const;

  // Paints the cell, or with Measure only measures it; Height receives the
  // height it needs.
  void DrawCell(bool Measure, int32_t& Height);
  // Sets Height from the font and the data (fixed for gaps and separators).
  // A cell that shows one line of text is measured without asking the host
  // for its text.
  void MeasureCell();
  // The copy a new row gets: the same kind, flags and geometry, measured
  // anew.
  TCell CopyFor(TCluster* NewRow) const;

  // The same with the cell's address known, as rows call them.
  int32_t DrawCellAt(bool Measure, int ClusterIndex, int CellIndex);
  void MeasureCellAt(int ClusterIndex, int CellIndex);
  // MeasureCellAt, or the height kept for a cell of the same key in this
  // generation (Generation is the host's, read once per row) where the
  // height follows the key alone.
  void MeasureByKey(int ClusterIndex, int CellIndex, uint32_t Generation);
  // What the measured height depends on besides the host's settings.
  uint64_t MeasureKey() const;

 private:
  // The height depends on the measure key and the host's settings alone.
  bool HeightFollowsKey() const;

  TRect TextRectAt(int ClusterIndex, int CellIndex) const;
  TCellState CellStateAt(int CellIndex) const;
  int32_t SuperClusterId() const;
};

class TCluster : public TBaseObject {
  QX_CLASS_NAME(TCluster)
 public:
  TCluster() = default;
  explicit TCluster(TSuperCluster* ASuperCluster) : SuperCluster(ASuperCluster) {}

  // First, where it fits beside the flags of the base.
  uint8_t Kind = ckNormal;
  TSuperCluster* SuperCluster = nullptr;

  bool IsShown() const override;

  int Count() const { return CellCount; }
  // The row's cells, one block of exactly their number.
  TCell* CellData() const { return Cells.get(); }
  // Nil outside 0..Count − 1.
  TCell* CellAt(int Index) const;
  TCell* AddCell(int32_t AWidth, uint8_t ACellType, uint8_t ADataKind = dkText,
                 uint16_t AViewFlags = 0);
  // The row's position in its super-cluster.
  int Index() const;
  TClusterHost& Host() const;
  // Content coordinates of the top-left corner.
  TPoint ClusterOrigin() const;
  // Client coordinates.
  TRect ClusterRect() const;

  void LayoutCells(bool Measure);
  void LayoutCellsAt(bool Measure, int ClusterIndex);
  // Paints the visible cells that intersect Area (client coordinates).
  void Paint(const TRect& Area, int ClusterIndex);
  // The first visible cell containing Point (client coordinates).
  bool HitTest(TPoint Point, int& CellIndex) const;
  // Mode 0: first cell matching Filter (0 selectable, 1 editable); mode 1:
  // last; mode 2: the first one whose right edge lies beyond X, else the
  // first.
  bool FindCell(int Mode, int Filter, int32_t X, int& CellIndex) const;
  // The next selectable cell from Start in steps of Step.
  bool FindStep(int Step, int Start, int& CellIndex) const;
  bool HasEditableCell() const;
  bool NoneSelectableBefore(int Index) const;
  bool IsTagged() const { return Tagged; }
  void SetTagged(bool On);
  std::unique_ptr<TCluster> CloneCluster(TSuperCluster* NewOwner) const;
  // A cell was measured outside a layout: the next layout measures the row.
  void ForgetMeasure() { MeasuredGeneration = 0; }

 private:
  std::unique_ptr<TCell[]> Cells;
  bool Tagged = false;
  uint16_t CellCount = 0;
  // The row's heights hold while the host's generation and the measure keys
  // of its cells (mixed into one) stay those of the last layout.
  uint32_t MeasuredGeneration = 0;
  uint64_t MeasuredKeys = 0;
};

class TSuperCluster : public TBaseObject {
  QX_CLASS_NAME(TSuperCluster)
 public:
  TSuperCluster() = default;
  TSuperCluster(TClusterHost* AEditView, int32_t AId, bool AInsertable)
      : EditView(AEditView), Insertable(AInsertable) {
    Id = AId;
  }

  TClusterHost* EditView = nullptr;
  TRowList Clusters;
  bool Insertable = false;
  std::unique_ptr<TCluster> Template;

  bool IsShown() const override;

  int Count() const { return Clusters.Count(); }
  // Nil outside 0..Count − 1.
  TCluster* ClusterAt(int Index) const;
  TClusterHost& Host() const;
  // Client coordinates.
  TRect ClientRect() const;

  // Appends a row, or makes the template row.
  TCluster* AddCluster(bool AsTemplate);
  // A clone of the template at Index (Count appends); nil without a template
  // or outside 0..Count.
  TCluster* InsertFromTemplate(int Index);
  // Rows clones of the template from Index on, with one move of the rows
  // behind; false (and nothing inserted) without a template or outside
  // 0..Count.
  bool InsertFromTemplate(int Index, int Rows);
  bool DeleteClusterAt(int Index);
  // Frees the rows Index..Index + Rows − 1 with one move of the rows behind.
  bool DeleteClustersAt(int Index, int Rows);
  // Gives cell I of the template and of every row the width Widths[I]
  // (cells beyond the list keep theirs); answers whether a width changed.
  // The geometry holds again after the next layout.
  bool SetColumnWidths(const std::vector<int32_t>& Widths);

  void LayoutClusters(bool Measure);
  // Paints the visible rows that intersect Area (client coordinates).
  void Paint(const TRect& Area);
  bool HitTest(TPoint Point, int& ClusterIndex, int& CellIndex) const;
  bool FindCluster(int Mode, int Step, int32_t X, int Start, int& ClusterIndex,
                   int& CellIndex) const;
  // Tags the rows between the content y coordinates Y1 and Y2; answers
  // whether a row became tagged.
  bool TagRange(int32_t Y1, int32_t Y2);
  void ClearTags();
  bool AnyTagged() const;

  // The visible rows of the last layout, in order, with bounds for a binary
  // search: MaxBottom is the largest bottom up to this row, MinTopFrom the
  // smallest top from this row on (rows may overlap by a pixel).
  struct TRowSpan {
    int Cluster;
    int32_t Top, Bottom, MaxBottom, MinTopFrom;
  };
  const std::vector<TRowSpan>& RowSpans() const { return Spans; }
  bool RowSpansValid() const { return SpansValid; }

 private:
  // Calls Visit(cluster index) for the rows that may intersect the rows
  // Y1..Y2 − 1 relative to the super-cluster, in order, until it answers true.
  template <class F>
  void ForRowsBetween(int32_t Y1, int32_t Y2, F&& Visit) const;

  friend class TCluster;
  // The tagged rows among Clusters, so that clearing the tags of a large
  // view that has none costs nothing.
  int TaggedRows = 0;
  void ForgetTags(int Index, int Rows);
  std::vector<TRowSpan> Spans;
  bool SpansValid = false;
};
