// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "collection.h"
#include "keyedvalues.h"

// How a table makes a cell or header, as its owner sets it: a callable, or
// none. Most tables never get one, so it takes the room of a pointer.
class TMakerHook {
 public:
  using TMaker = std::function<std::unique_ptr<TQxObject>()>;

  TMakerHook() = default;
  template <class F>
  TMakerHook& operator=(F&& Maker) {
    TMaker Made(std::forward<F>(Maker));
    Fn = Made ? std::make_unique<TMaker>(std::move(Made)) : nullptr;
    return *this;
  }
  explicit operator bool() const { return Fn != nullptr; }
  std::unique_ptr<TQxObject> operator()() const { return (*Fn)(); }

 private:
  std::unique_ptr<TMaker> Fn;
};

// A two-dimensional table of objects with a header object for every row and
// every column. Only SetSize makes rows and cells, so the table is always
// rectangular.
class TDynamicArea : public TMainObject {
  QX_CLASS(TDynamicArea, 2001)
 public:
  TDynamicArea();
  static TDynamicArea* NewToFill() { return new TDynamicArea(TFill{}); }

  // How cells and headers are made when no subclass decides; not stored.
  TMakerHook OnNewCell;
  TMakerHook OnNewHeader;
  uint8_t AreaFlag = 0;

  virtual std::unique_ptr<TQxObject> NewCell();
  virtual std::unique_ptr<TQxObject> NewHeader();

  void SetSize(int ARowCount, int AColCount);
  int RowCount() const { return Lists().RowHeaders->Count(); }
  int ColCount() const { return Lists().ColHeaders->Count(); }
  bool IsValidRow(int I) const { return I >= 0 && I < RowCount(); }
  bool IsValidCol(int J) const { return J >= 0 && J < ColCount(); }

  // Transposed exchanges Row and Col first, so a reader can walk the table by
  // columns with the same calls.
  bool GetCell(int Row, int Col, TQxObject*& Cell, bool Transposed = false) const;
  TQxObject* Cell(int Row, int Col, bool Transposed = false) const;
  bool GetHeader(int Index, bool IsColumn, TQxObject*& Header) const;
  int IndexOfHeaderId(int32_t AId, bool IsColumn) const;

  const TCollection& GetRowHeaders() const { return *Lists().RowHeaders; }
  const TCollection& GetColHeaders() const { return *Lists().ColHeaders; }

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;

 protected:
  explicit TDynamicArea(TFill) {}
  // Called whenever the rows, columns or their objects are replaced
  // (SetSize, Load, Assign, unpacking), so that a subclass can keep its own
  // index of them current.
  virtual void ShapeChanged() {}

  // A subclass may hold a table of a shape it knows in a packed form of its
  // own, without the lists and their objects. The lists are made from that
  // form (UnpackInto) the first time anything reaches them, and the table
  // stays unpacked from then on, since callers may keep the objects.
  bool IsPacked() const { return Packed; }
  // Drops the lists: the subclass holds the table from now on.
  void SetPacked();
  virtual void UnpackInto(TCollection& ARowHeaders, TCollection& AColHeaders,
                          TCollection& ARows) const;
  const TCollection& GetRows() const { return *Lists().Rows; }
  // Reads what Load reads after the object's own fields.
  void LoadTable(TQxStream& Stream);
  // Writes what Store writes after the object's own fields.
  void StoreTable(TQxStream& Stream) const;

 private:
  const TDynamicArea& Lists() const {
    if (Packed) Unpack();
    return *this;
  }
  void Unpack() const;

  // Next to AreaFlag, so that the two share a word.
  bool Packed = false;
  std::unique_ptr<TCollection> RowHeaders;
  std::unique_ptr<TCollection> ColHeaders;
  std::unique_ptr<TCollection> Rows;
};
