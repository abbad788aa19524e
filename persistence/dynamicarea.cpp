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

void TDynamicArea::SetSize(int ARowCount, int AColCount) {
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
  const TCollection& Headers = IsColumn ? *ColHeaders : *RowHeaders;
  Header = (Index >= 0 && Index < Headers.Count()) ? Headers.At(Index) : nullptr;
  return Header != nullptr;
}

int TDynamicArea::IndexOfHeaderId(int32_t AId, bool IsColumn) const {
  int Index;
  TQxObject* Header;
  (IsColumn ? ColHeaders : RowHeaders)->FindById(AId, Index, Header);
  return Index;
}

void TDynamicArea::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TDynamicArea*>(&Source)) {
    RowHeaders = CloneAs(*Other->RowHeaders);
    ColHeaders = CloneAs(*Other->ColHeaders);
    Rows = CloneAs(*Other->Rows);
    AreaFlag = Other->AreaFlag;
    ShapeChanged();
  }
  TMainObject::Assign(Source);
}

void TDynamicArea::Store(TQxStream& Stream) const {
  TMainObject::Store(Stream);
  Stream.WriteCollectionOrNil(RowHeaders.get());
  Stream.WriteCollectionOrNil(ColHeaders.get());
  Stream.WriteCollectionOrNil(Rows.get());
  Stream.WriteByte(AreaFlag);
}

void TDynamicArea::Load(TQxStream& Stream) {
  TMainObject::Load(Stream);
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
  ShapeChanged();
}
