// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dynamicarea.h"
#include "fvrec.h"
#include "keyedvalues.h"

class TVantNode;

// One indicator value, which may be unknown.
class TVantPnt : public TMainObject {
  QX_CLASS(TVantPnt, 1006)
 public:
  TVantPnt() = default;
  explicit TVantPnt(int32_t AId, const TFvRec& AValue = TFvRec()) : Value(AValue) { Id = AId; }

  TFvRec Value;

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
};

// The header Id of the one row the model uses; its header holds the main
// value and its cells 1..5 the values per disposal route.
constexpr int32_t MainRowId = 1;
// Columns of the main row: the main value's column 0 and routes 1 to 5.
constexpr int RouteCountLimit = 6;

// The indicator values of a process or a line in one unit system: a main
// value and a value per disposal route. Every header and cell is a TVantPnt.
//
// Almost every grid has the shape a new one has: one row, six columns, plain
// value objects whose six column headers are alike. Such a grid is held
// packed, in a few numbers of its own, and reads and writes the very bytes
// of its objects; anything that reaches the table's objects unpacks it.
//
// Files may carry grids of another shape or with other objects in them, so
// readers of a missing row, column or foreign cell get the unknown value and
// writers to one change nothing and answer false.
class TIndicatorPnts : public TDynamicArea {
  QX_CLASS(TIndicatorPnts, 1007)
 public:
  TIndicatorPnts();
  ~TIndicatorPnts() override;
  // Grids are made in blocks of their own, as lines are (see vantnode.cpp).
  static void* operator new(size_t Size);
  static void operator delete(void* P, size_t Size) noexcept;
  static TIndicatorPnts* NewToFill() { return new TIndicatorPnts(TFill{}); }

  std::unique_ptr<TQxObject> NewCell() override;
  std::unique_ptr<TQxObject> NewHeader() override;

  TFvRec MainValue(int32_t RowId = MainRowId) const;
  bool SetMainValue(int32_t RowId, const TFvRec& Value);
  // Keeps X exactly but gives it the notation of its ImpactText, so the grid
  // shows the number as computed totals are shown.
  bool SetMainNumber(int32_t RowId, double X);
  std::string MainText(int32_t RowId = MainRowId) const;
  TFvRec CellValue(int32_t RowId, int Col) const;
  bool SetCellValue(int32_t RowId, int Col, const TFvRec& Value);
  using TDynamicArea::IsPacked;

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;

 protected:
  void ShapeChanged() override;
  void UnpackInto(TCollection& ARowHeaders, TCollection& AColHeaders,
                  TCollection& ARows) const override;

 private:
  explicit TIndicatorPnts(TFill Fill) : TDynamicArea(Fill) {}
  // The line that keeps a copy of this grid's main row; told of every change
  // of a value, of the shape and of the grid's end, so that its copy is never
  // trusted past a change.
  friend class TVantNode;
  TVantNode* Watcher = nullptr;
  void Changed();

  TVantPnt* RowHeader(int32_t RowId) const;
  TVantPnt* RowCell(int32_t RowId, int Col) const;
  // Packs the table when it has the usual shape; false when it has not.
  bool TryPack();
  // Reads or writes the table of a packed grid at once, when the stream
  // holds (or takes) the records of the usual shape; false otherwise, with
  // nothing read.
  bool LoadPacked(TQxStream& Stream);
  bool StorePacked(TQxStream& Stream) const;

  // What a value object holds that its file record keeps.
  struct TPntRec {
    int32_t Id = 0;
    uint32_t Flags = 0;
    TFvRec Value;
  };
  // The table of a packed grid.
  struct TPacked {
    TPntRec Header;
    // The six column headers are alike.
    TPntRec ColHeader;
    // Id and flags are alike for the six cells.
    int32_t CellId = 0;
    uint32_t CellFlags = 0;
    std::array<TFvRec, RouteCountLimit> Cells;
    // Take the record of column Col, the first one setting what the others
    // must repeat; false when one differs from the first.
    bool TakeColHeader(int Col, const TPntRec& Rec);
    bool TakeCell(int Col, const TPntRec& Rec);
  };
  // A packed grid keeps its values, and the Ids and flags of its records
  // only where they are not those of a new grid, which almost none has.
  struct TPackedIds {
    int32_t HeaderId = MainRowId;
    uint32_t HeaderFlags = 0;
    TPntRec ColHeader{1, 0, TFvRec()};
    int32_t CellId = 0;
    uint32_t CellFlags = 0;
  };
  TFvRec PackedMain;
  std::array<TFvRec, RouteCountLimit> PackedCells;
  std::unique_ptr<TPackedIds> PackedIds;
  int32_t PackedHeaderId() const { return PackedIds ? PackedIds->HeaderId : MainRowId; }
  TPacked PackedTable() const;
  void KeepPacked(const TPacked& Table);

  // The objects of the main row of an unpacked grid, found again whenever
  // the grid's shape changes, so that the calculation reads its values
  // without searching. The objects are read, not copied, so a value changed
  // through any path is seen at once; a header whose Id no longer matches
  // sends readers back to the search.
  static constexpr int IndexedCols = RouteCountLimit;
  struct TMainIndex {
    TVantPnt* Header = nullptr;
    std::array<TVantPnt*, IndexedCols> Cells{};
    int CellCount = 0;
  };
  std::unique_ptr<TMainIndex> RowIndex;
};

// The text of a computed score or total: whole numbers from 100 upward in
// magnitude, two significant digits below.
std::string ImpactText(double X);
