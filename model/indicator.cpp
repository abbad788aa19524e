#include "indicator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "qxstream.h"

void TVantPnt::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TVantPnt*>(&Source)) Value = Other->Value;
  TMainObject::Assign(Source);
}

void TVantPnt::Store(TQxStream& Stream) const {
  TMainObject::Store(Stream);
  WriteFv(Stream, Value);
}

void TVantPnt::Load(TQxStream& Stream) {
  TMainObject::Load(Stream);
  Value = ReadFv(Stream);
}

TIndicatorPnts::TIndicatorPnts() {
  // Made here rather than by the base: only now do NewCell and NewHeader
  // dispatch to this class.
  SetSize(1, 6);
  // A fresh grid claims nothing: its main value shows 0 and no route is known.
  SetMainValue(MainRowId, ZeroFv);
  for (int Col = 0; Col < ColCount(); ++Col) SetCellValue(MainRowId, Col, UnknownFv);
}

std::unique_ptr<TQxObject> TIndicatorPnts::NewCell() {
  return std::make_unique<TVantPnt>(0);
}

std::unique_ptr<TQxObject> TIndicatorPnts::NewHeader() {
  return std::make_unique<TVantPnt>(1);
}

void TIndicatorPnts::ShapeChanged() {
  MainHeader = nullptr;
  MainCells.fill(nullptr);
  MainCellCount = 0;
  const int Row = IndexOfHeaderId(MainRowId, false);
  if (Row < 0) return;
  TQxObject* Header;
  if (GetHeader(Row, false, Header)) MainHeader = dynamic_cast<TVantPnt*>(Header);
  if (!MainHeader) return;
  MainCellCount = std::min(ColCount(), IndexedCols);
  for (int Col = 0; Col < MainCellCount; ++Col)
    MainCells[static_cast<size_t>(Col)] = dynamic_cast<TVantPnt*>(Cell(Row, Col));
}

TVantPnt* TIndicatorPnts::RowHeader(int32_t RowId) const {
  if (RowId == MainRowId && MainHeader && MainHeader->Id == MainRowId) return MainHeader;
  TQxObject* Header;
  if (!GetHeader(IndexOfHeaderId(RowId, false), false, Header)) return nullptr;
  return dynamic_cast<TVantPnt*>(Header);
}

TVantPnt* TIndicatorPnts::RowCell(int32_t RowId, int Col) const {
  if (RowId == MainRowId && MainHeader && MainHeader->Id == MainRowId && Col >= 0 &&
      Col < MainCellCount)
    return MainCells[static_cast<size_t>(Col)];
  const int Row = IndexOfHeaderId(RowId, false);
  if (Row < 0) return nullptr;
  return dynamic_cast<TVantPnt*>(Cell(Row, Col));
}

TFvRec TIndicatorPnts::MainValue(int32_t RowId) const {
  const TVantPnt* Header = RowHeader(RowId);
  return Header ? Header->Value : UnknownFv;
}

bool TIndicatorPnts::SetMainValue(int32_t RowId, const TFvRec& Value) {
  TVantPnt* Header = RowHeader(RowId);
  if (!Header) return false;
  Header->Value = Value;
  return true;
}

bool TIndicatorPnts::SetMainNumber(int32_t RowId, double X) {
  TFvRec Value;
  ParseFvOrZero(ImpactText(X), Value);
  Value.Value = X;
  return SetMainValue(RowId, Value);
}

std::string TIndicatorPnts::MainText(int32_t RowId) const {
  return FvText(MainValue(RowId));
}

TFvRec TIndicatorPnts::CellValue(int32_t RowId, int Col) const {
  const TVantPnt* Cell = RowCell(RowId, Col);
  return Cell ? Cell->Value : UnknownFv;
}

bool TIndicatorPnts::SetCellValue(int32_t RowId, int Col, const TFvRec& Value) {
  TVantPnt* Cell = RowCell(RowId, Col);
  if (!Cell) return false;
  Cell->Value = Value;
  return true;
}

std::string ImpactText(double X) {
  if (std::isfinite(X) && std::fabs(X) >= 100) {
    // The default rounding mode rounds halves to even, and "%.0f" of a whole
    // number prints it as it is, however large.
    char Text[400];
    std::snprintf(Text, sizeof Text, "%.0f", std::nearbyint(X));
    return Text;
  }
  return FormatGeneral(X, 2);
}
