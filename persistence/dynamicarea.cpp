// SPDX-License-Identifier: GPL-3.0-or-later
#include "dynamicarea.h"

#include <utility>

#include "qxerrors.h"
#include "qxstream.h"

TDynamicArea::TDynamicArea()
    : RowHeaders(std::make_unique<TCollection>()),
      ColHeaders(std::make_unique<TCollection>()),
      Rows(std::make_unique<TCollection>()) {}

std::unique_ptr<TQxObject> TDynamicArea::NewCell() {
  return OnNewCell ? OnNewCell() : std::make_unique<TQxObject>();
}

std::unique_ptr<TQxObject> TDynamicArea::NewHeader() {
  return OnNewHeader ? OnNewHeader() : std::make_unique<TQxObject>();
}

void TDynamicArea::SetPacked() {
  RowHeaders.reset();
  ColHeaders.reset();
  Rows.reset();
  Packed = true;
}

void TDynamicArea::UnpackInto(TCollection&, TCollection&, TCollection&) const {}

void TDynamicArea::Unpack() const {
  // Packing is a matter of memory, not of the table's value: reaching the
  // lists of a const table still makes them.
  auto& Self = const_cast<TDynamicArea&>(*this);
  auto NewRowHeaders = std::make_unique<TCollection>();
  auto NewColHeaders = std::make_unique<TCollection>();
  auto NewRows = std::make_unique<TCollection>();
  UnpackInto(*NewRowHeaders, *NewColHeaders, *NewRows);
  Self.RowHeaders = std::move(NewRowHeaders);
  Self.ColHeaders = std::move(NewColHeaders);
  Self.Rows = std::move(NewRows);
  Self.Packed = false;
  Self.ShapeChanged();
}

void TDynamicArea::SetSize(int ARowCount, int AColCount) {
  if (Packed || !RowHeaders) {
    RowHeaders = std::make_unique<TCollection>();
    ColHeaders = std::make_unique<TCollection>();
    Rows = std::make_unique<TCollection>();
    Packed = false;
  }
  RowHeaders->Clear();
  ColHeaders->Clear();
  Rows->Clear();
  RowHeaders->Reserve(ARowCount);
  ColHeaders->Reserve(AColCount);
  Rows->Reserve(ARowCount);
  for (int I = 0; I < ARowCount; ++I) RowHeaders->Add(NewHeader());
  for (int J = 0; J < AColCount; ++J) ColHeaders->Add(NewHeader());
  for (int I = 0; I < ARowCount; ++I) {
    auto Row = std::make_unique<TCollection>();
    Row->Reserve(AColCount);
    for (int J = 0; J < AColCount; ++J) Row->Add(NewCell());
    Rows->Add(std::move(Row));
  }
  ShapeChanged();
}

bool TDynamicArea::GetCell(int Row, int Col, TQxObject*& Cell, bool Transposed) const {
  if (Transposed) std::swap(Row, Col);
  Cell = nullptr;
  Lists();
  if (!IsValidRow(Row) || !IsValidCol(Col)) return false;
  Cell = static_cast<const TCollection*>(Rows->At(Row))->At(Col);
  return true;
}

TQxObject* TDynamicArea::Cell(int Row, int Col, bool Transposed) const {
  TQxObject* Result;
  GetCell(Row, Col, Result, Transposed);
  return Result;
}

bool TDynamicArea::GetHeader(int Index, bool IsColumn, TQxObject*& Header) const {
  Lists();
  const TCollection& Headers = IsColumn ? *ColHeaders : *RowHeaders;
  Header = (Index >= 0 && Index < Headers.Count()) ? Headers.At(Index) : nullptr;
  return Header != nullptr;
}

int TDynamicArea::IndexOfHeaderId(int32_t AId, bool IsColumn) const {
  Lists();
  int Index;
  TQxObject* Header;
  (IsColumn ? ColHeaders : RowHeaders)->FindById(AId, Index, Header);
  return Index;
}

void TDynamicArea::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TDynamicArea*>(&Source)) {
    Other->Lists();
    RowHeaders = CloneAs(*Other->RowHeaders);
    ColHeaders = CloneAs(*Other->ColHeaders);
    Rows = CloneAs(*Other->Rows);
    AreaFlag = Other->AreaFlag;
    Packed = false;
    ShapeChanged();
  }
  TMainObject::Assign(Source);
}

void TDynamicArea::Store(TQxStream& Stream) const {
  TMainObject::Store(Stream);
  StoreTable(Stream);
}

void TDynamicArea::StoreTable(TQxStream& Stream) const {
  Lists();
  Stream.WriteCollectionOrNil(RowHeaders.get());
  Stream.WriteCollectionOrNil(ColHeaders.get());
  Stream.WriteCollectionOrNil(Rows.get());
  Stream.WriteByte(AreaFlag);
}

void TDynamicArea::Load(TQxStream& Stream) {
  TMainObject::Load(Stream);
  LoadTable(Stream);
}

void TDynamicArea::LoadTable(TQxStream& Stream) {
  std::unique_ptr<TCollection> NewRowHeaders = Stream.ReadCollection();
  std::unique_ptr<TCollection> NewColHeaders = Stream.ReadCollection();
  std::unique_ptr<TCollection> NewRows = Stream.ReadCollection();
  AreaFlag = Stream.ReadByte();
  // Cells are reached by header counts; a table read from elsewhere must be
  // as rectangular as the ones SetSize makes.
  bool Rectangular = NewRows->Count() == NewRowHeaders->Count();
  for (int I = 0; Rectangular && I < NewRows->Count(); ++I) {
    const auto* Row = dynamic_cast<const TCollection*>(NewRows->At(I));
    Rectangular = Row && Row->Count() == NewColHeaders->Count();
  }
  if (!Rectangular) throw EQxStream("Reading a table whose rows do not match its headers");
  RowHeaders = std::move(NewRowHeaders);
  ColHeaders = std::move(NewColHeaders);
  Rows = std::move(NewRows);
  Packed = false;
  ShapeChanged();
}
