// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "collection.h"
#include "objectblocks.h"
#include "qxstream.h"
#include "vantnode.h"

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

TIndicatorPnts::TIndicatorPnts() : TDynamicArea(TFill{}) {
  // The grid a table of one row and six columns with new objects would be:
  // headers of Id 1, cells of Id 0. A fresh grid claims nothing: its main
  // value shows 0 and no route is known.
  PackedMain = ZeroFv;
  PackedCells.fill(UnknownFv);
  SetPacked();
}

TIndicatorPnts::~TIndicatorPnts() {
  Changed();
}

namespace {

#if VANTOR_LINE_BLOCKS
using TGridBlocks = TObjectBlocks<sizeof(TIndicatorPnts), 0, 16>;
static_assert(alignof(TIndicatorPnts) <= 16);

TGridBlocks& GridBlocks() {
  // Never destroyed: grids may still be freed while the program ends.
  static TGridBlocks* Blocks = new TGridBlocks;
  return *Blocks;
}
#endif

}  // namespace

void* TIndicatorPnts::operator new(size_t Size) {
#if VANTOR_LINE_BLOCKS
  if (Size == sizeof(TIndicatorPnts)) return GridBlocks().Take();
#endif
  return ::operator new(Size);
}

void TIndicatorPnts::operator delete(void* P, size_t Size) noexcept {
  if (!P) return;
#if VANTOR_LINE_BLOCKS
  if (Size == sizeof(TIndicatorPnts)) {
    GridBlocks().Give(P);
    return;
  }
#endif
  ::operator delete(P);
  (void)Size;
}

void TIndicatorPnts::Changed() {
  if (Watcher) Watcher->GridChanged(*this);
}

std::unique_ptr<TQxObject> TIndicatorPnts::NewCell() {
  return std::make_unique<TVantPnt>(0);
}

std::unique_ptr<TQxObject> TIndicatorPnts::NewHeader() {
  return std::make_unique<TVantPnt>(1);
}

void TIndicatorPnts::ShapeChanged() {
  Changed();
  RowIndex.reset();
  if (IsPacked()) return;
  const int Row = IndexOfHeaderId(MainRowId, false);
  if (Row < 0) return;
  TQxObject* Header;
  TVantPnt* MainHeader = nullptr;
  if (GetHeader(Row, false, Header)) MainHeader = dynamic_cast<TVantPnt*>(Header);
  if (!MainHeader) return;
  RowIndex = std::make_unique<TMainIndex>();
  RowIndex->Header = MainHeader;
  RowIndex->CellCount = std::min(ColCount(), IndexedCols);
  for (int Col = 0; Col < RowIndex->CellCount; ++Col)
    RowIndex->Cells[static_cast<size_t>(Col)] = dynamic_cast<TVantPnt*>(Cell(Row, Col));
}

namespace {

std::unique_ptr<TVantPnt> MakePnt(int32_t Id, uint32_t Flags, const TFvRec& Value) {
  auto Pnt = std::make_unique<TVantPnt>(Id, Value);
  Pnt->Flags = Flags;
  return Pnt;
}

// A list as a new table has it: of its own class, no fields set, Count items.
const TCollection* PlainList(const TQxObject* Obj, int Count) {
  if (!Obj || typeid(*Obj) != typeid(TCollection)) return nullptr;
  const auto* List = static_cast<const TCollection*>(Obj);
  if (List->Id != 0 || List->Flags != 0 || List->Tag != 0 || !List->OwnsItems ||
      List->HasListeners() || List->Count() != Count)
    return nullptr;
  return List;
}

// A value object that holds nothing its record does not keep.
const TVantPnt* PlainPnt(const TQxObject* Obj) {
  if (!Obj || typeid(*Obj) != typeid(TVantPnt)) return nullptr;
  const auto* Pnt = static_cast<const TVantPnt*>(Obj);
  if (Pnt->Tag != 0 || Pnt->Owner || !Pnt->HasPlainAttributes()) return nullptr;
  return Pnt;
}

bool SameBits(const TFvRec& A, const TFvRec& B) {
  return std::memcmp(&A, &B, sizeof A) == 0;
}

// The records of a packed table, as the objects write them: a list head,
// then per value object its class, Id, flags, an empty attribute list and
// the 12-byte value.
constexpr size_t ListHeadSize = 2 + 4 + 4 + 1 + 2;
constexpr size_t AttrSize = 2 + 4 + 4 + 1 + 2 + 1;
constexpr size_t PntSize = 2 + 4 + 4 + AttrSize + 12;
constexpr size_t PackedSize = ListHeadSize + PntSize + ListHeadSize + RouteCountLimit * PntSize +
                              ListHeadSize + ListHeadSize + RouteCountLimit * PntSize + 1;
// Records below the grid's own: a cell's attribute list is four levels down.
constexpr int PackedNesting = 4;

bool StreamKnowsPackedClasses(const TQxStream& Stream) {
  return Stream.Nesting() + PackedNesting <= MaxObjectDepth &&
         Stream.IsClassId(TCollection::StaticClassId, TCollection::StaticClassName) &&
         Stream.IsClassId(TVantPnt::StaticClassId, TVantPnt::StaticClassName) &&
         Stream.IsClassId(TObjCodeList::StaticClassId, TObjCodeList::StaticClassName);
}

class TBytesIn {
 public:
  explicit TBytesIn(const uint8_t* Data) : P(Data) {}
  uint8_t Byte() { return *P++; }
  uint16_t Word() {
    const uint16_t X = static_cast<uint16_t>(P[0] | (P[1] << 8));
    P += 2;
    return X;
  }
  uint32_t Long() {
    const uint32_t X =
        uint32_t(P[0]) | (uint32_t(P[1]) << 8) | (uint32_t(P[2]) << 16) | (uint32_t(P[3]) << 24);
    P += 4;
    return X;
  }
  TFvRec Fv() {
    TFvRec V;
    V.Value = Real48ToDouble(P);
    P += 6;
    V.Precision = Byte();
    V.Digits = Byte();
    V.Format = Byte();
    V.ExpShift = static_cast<int8_t>(Byte());
    V.Extra = Word();
    return V;
  }
  bool ListHead(uint16_t Count) {
    return Word() == uint16_t(TCollection::StaticClassId) && Long() == 0 && Long() == 0 &&
           Byte() == 1 && Word() == Count;
  }
  bool Pnt(int32_t& Id, uint32_t& Flags, TFvRec& Value) {
    if (Word() != uint16_t(TVantPnt::StaticClassId)) return false;
    Id = static_cast<int32_t>(Long());
    Flags = Long();
    if (!(Word() == uint16_t(TObjCodeList::StaticClassId) && Long() == 0 && Long() == 0 &&
          Byte() == 1 && Word() == 0 && Byte() == 0))
      return false;
    Value = Fv();
    return true;
  }

 private:
  const uint8_t* P;
};

class TBytesOut {
 public:
  explicit TBytesOut(uint8_t* Data) : P(Data) {}
  void Byte(uint8_t X) { *P++ = X; }
  void Word(uint16_t X) { P = PutWord(P, X); }
  void Long(uint32_t X) { P = PutLong(P, X); }
  void Fv(const TFvRec& V) { P = PutFv(P, V); }
  void ListHead(uint16_t Count) {
    uint8_t* Q = P;
    Q = PutWord(Q, uint16_t(TCollection::StaticClassId));
    Q = PutLong(Q, 0);
    Q = PutLong(Q, 0);
    *Q++ = 1;
    P = PutWord(Q, Count);
  }
  void Pnt(int32_t Id, uint32_t Flags, const TFvRec& Value) {
    uint8_t* Q = P;
    Q = PutWord(Q, uint16_t(TVantPnt::StaticClassId));
    Q = PutLong(Q, static_cast<uint32_t>(Id));
    Q = PutLong(Q, Flags);
    Q = PutWord(Q, uint16_t(TObjCodeList::StaticClassId));
    Q = PutLong(Q, 0);
    Q = PutLong(Q, 0);
    *Q++ = 1;
    Q = PutWord(Q, 0);
    *Q++ = 0;
    P = PutFv(Q, Value);
  }

 private:
  // Each field is put through a local pointer, so that the bytes are stored
  // one after the other without the position being stored and read back
  // between them.
  static uint8_t* PutWord(uint8_t* Q, uint16_t X) {
    Q[0] = static_cast<uint8_t>(X);
    Q[1] = static_cast<uint8_t>(X >> 8);
    return Q + 2;
  }
  static uint8_t* PutLong(uint8_t* Q, uint32_t X) {
    Q[0] = static_cast<uint8_t>(X);
    Q[1] = static_cast<uint8_t>(X >> 8);
    Q[2] = static_cast<uint8_t>(X >> 16);
    Q[3] = static_cast<uint8_t>(X >> 24);
    return Q + 4;
  }
  static uint8_t* PutFv(uint8_t* Q, const TFvRec& V) {
    DoubleToReal48(V.Value, Q);
    Q[6] = V.Precision;
    Q[7] = V.Digits;
    Q[8] = V.Format;
    Q[9] = static_cast<uint8_t>(V.ExpShift);
    return PutWord(Q + 10, V.Extra);
  }

  uint8_t* P;
};

}  // namespace

bool TIndicatorPnts::TPacked::TakeColHeader(int Col, const TPntRec& Rec) {
  if (Col == 0) {
    ColHeader = Rec;
    return true;
  }
  return Rec.Id == ColHeader.Id && Rec.Flags == ColHeader.Flags &&
         SameBits(Rec.Value, ColHeader.Value);
}

bool TIndicatorPnts::TPacked::TakeCell(int Col, const TPntRec& Rec) {
  if (Col == 0) {
    CellId = Rec.Id;
    CellFlags = Rec.Flags;
  } else if (Rec.Id != CellId || Rec.Flags != CellFlags) {
    return false;
  }
  Cells[static_cast<size_t>(Col)] = Rec.Value;
  return true;
}

TIndicatorPnts::TPacked TIndicatorPnts::PackedTable() const {
  const TPackedIds Ids = PackedIds ? *PackedIds : TPackedIds();
  TPacked Table;
  Table.Header = TPntRec{Ids.HeaderId, Ids.HeaderFlags, PackedMain};
  Table.ColHeader = Ids.ColHeader;
  Table.CellId = Ids.CellId;
  Table.CellFlags = Ids.CellFlags;
  Table.Cells = PackedCells;
  return Table;
}

void TIndicatorPnts::KeepPacked(const TPacked& Table) {
  PackedMain = Table.Header.Value;
  PackedCells = Table.Cells;
  TPackedIds Ids;
  Ids.HeaderId = Table.Header.Id;
  Ids.HeaderFlags = Table.Header.Flags;
  Ids.ColHeader = Table.ColHeader;
  Ids.CellId = Table.CellId;
  Ids.CellFlags = Table.CellFlags;
  const TPackedIds Usual;
  const bool IsUsual = Ids.HeaderId == Usual.HeaderId && Ids.HeaderFlags == Usual.HeaderFlags &&
                       Ids.ColHeader.Id == Usual.ColHeader.Id &&
                       Ids.ColHeader.Flags == Usual.ColHeader.Flags &&
                       SameBits(Ids.ColHeader.Value, Usual.ColHeader.Value) &&
                       Ids.CellId == Usual.CellId && Ids.CellFlags == Usual.CellFlags;
  PackedIds = IsUsual ? nullptr : std::make_unique<TPackedIds>(Ids);
}

void TIndicatorPnts::UnpackInto(TCollection& ARowHeaders, TCollection& AColHeaders,
                                TCollection& ARows) const {
  const TPacked Pack = PackedTable();
  ARowHeaders.Add(MakePnt(Pack.Header.Id, Pack.Header.Flags, Pack.Header.Value));
  for (int Col = 0; Col < RouteCountLimit; ++Col)
    AColHeaders.Add(MakePnt(Pack.ColHeader.Id, Pack.ColHeader.Flags, Pack.ColHeader.Value));
  auto Row = std::make_unique<TCollection>();
  for (const TFvRec& Value : Pack.Cells) Row->Add(MakePnt(Pack.CellId, Pack.CellFlags, Value));
  ARows.Add(std::move(Row));
}

bool TIndicatorPnts::TryPack() {
  if (IsPacked()) return true;
  const TCollection* RowList = PlainList(&GetRowHeaders(), 1);
  const TCollection* ColList = PlainList(&GetColHeaders(), RouteCountLimit);
  const TCollection* RowsList = PlainList(&GetRows(), 1);
  if (!RowList || !ColList || !RowsList || !PlainList(RowsList->At(0), RouteCountLimit))
    return false;
  TPacked New;
  const TVantPnt* Header = PlainPnt(RowList->At(0));
  if (!Header) return false;
  New.Header = TPntRec{Header->Id, Header->Flags, Header->Value};
  for (int Col = 0; Col < RouteCountLimit; ++Col) {
    const TVantPnt* ColHeader = PlainPnt(ColList->At(Col));
    if (!ColHeader || !New.TakeColHeader(Col, {ColHeader->Id, ColHeader->Flags, ColHeader->Value}))
      return false;
  }
  for (int Col = 0; Col < RouteCountLimit; ++Col) {
    const TVantPnt* CellPnt = PlainPnt(Cell(0, Col));
    if (!CellPnt || !New.TakeCell(Col, {CellPnt->Id, CellPnt->Flags, CellPnt->Value})) return false;
  }
  KeepPacked(New);
  SetPacked();
  ShapeChanged();
  return true;
}

bool TIndicatorPnts::LoadPacked(TQxStream& Stream) {
  if (!StreamKnowsPackedClasses(Stream)) return false;
  const uint8_t* Bytes = Stream.Peek(PackedSize);
  if (!Bytes) return false;
  TBytesIn In(Bytes);
  TPacked New;
  if (!In.ListHead(1) || !In.Pnt(New.Header.Id, New.Header.Flags, New.Header.Value) ||
      !In.ListHead(RouteCountLimit))
    return false;
  for (int Col = 0; Col < RouteCountLimit; ++Col) {
    TPntRec Rec;
    if (!In.Pnt(Rec.Id, Rec.Flags, Rec.Value) || !New.TakeColHeader(Col, Rec)) return false;
  }
  if (!In.ListHead(1) || !In.ListHead(RouteCountLimit)) return false;
  for (int Col = 0; Col < RouteCountLimit; ++Col) {
    TPntRec Rec;
    if (!In.Pnt(Rec.Id, Rec.Flags, Rec.Value) || !New.TakeCell(Col, Rec)) return false;
  }
  AreaFlag = In.Byte();
  Stream.Skip(PackedSize);
  KeepPacked(New);
  SetPacked();
  ShapeChanged();
  return true;
}

bool TIndicatorPnts::StorePacked(TQxStream& Stream) const {
  if (!IsPacked() || !StreamKnowsPackedClasses(Stream)) return false;
  const TPacked Pack = PackedTable();
  uint8_t Bytes[PackedSize];
  TBytesOut Out(Bytes);
  Out.ListHead(1);
  Out.Pnt(Pack.Header.Id, Pack.Header.Flags, Pack.Header.Value);
  Out.ListHead(RouteCountLimit);
  for (int Col = 0; Col < RouteCountLimit; ++Col)
    Out.Pnt(Pack.ColHeader.Id, Pack.ColHeader.Flags, Pack.ColHeader.Value);
  Out.ListHead(1);
  Out.ListHead(RouteCountLimit);
  for (const TFvRec& Value : Pack.Cells) Out.Pnt(Pack.CellId, Pack.CellFlags, Value);
  Out.Byte(AreaFlag);
  Stream.Write(Bytes, sizeof Bytes);
  return true;
}

void TIndicatorPnts::Assign(const TQxObject& Source) {
  const auto* Other = dynamic_cast<const TIndicatorPnts*>(&Source);
  if (Other && Other->IsPacked()) {
    PackedMain = Other->PackedMain;
    PackedCells = Other->PackedCells;
    PackedIds = Other->PackedIds ? std::make_unique<TPackedIds>(*Other->PackedIds) : nullptr;
    AreaFlag = Other->AreaFlag;
    SetPacked();
    ShapeChanged();
    TMainObject::Assign(Source);
    return;
  }
  TDynamicArea::Assign(Source);
  if (dynamic_cast<const TDynamicArea*>(&Source)) TryPack();
}

void TIndicatorPnts::Store(TQxStream& Stream) const {
  TMainObject::Store(Stream);
  if (StorePacked(Stream)) return;
  if (IsPacked()) {
    // A stream that lacks a class of the records, or is nested too deep,
    // fails as the objects themselves would make it fail.
    TCollection RowList, ColList, RowsList;
    UnpackInto(RowList, ColList, RowsList);
    Stream.WriteCollectionOrNil(&RowList);
    Stream.WriteCollectionOrNil(&ColList);
    Stream.WriteCollectionOrNil(&RowsList);
    Stream.WriteByte(AreaFlag);
    return;
  }
  StoreTable(Stream);
}

void TIndicatorPnts::Load(TQxStream& Stream) {
  TMainObject::Load(Stream);
  if (LoadPacked(Stream)) return;
  LoadTable(Stream);
  TryPack();
}

TVantPnt* TIndicatorPnts::RowHeader(int32_t RowId) const {
  if (RowId == MainRowId && RowIndex && RowIndex->Header->Id == MainRowId) return RowIndex->Header;
  TQxObject* Header;
  if (!GetHeader(IndexOfHeaderId(RowId, false), false, Header)) return nullptr;
  return dynamic_cast<TVantPnt*>(Header);
}

TVantPnt* TIndicatorPnts::RowCell(int32_t RowId, int Col) const {
  if (RowId == MainRowId && RowIndex && RowIndex->Header->Id == MainRowId && Col >= 0 &&
      Col < RowIndex->CellCount)
    return RowIndex->Cells[static_cast<size_t>(Col)];
  const int Row = IndexOfHeaderId(RowId, false);
  if (Row < 0) return nullptr;
  return dynamic_cast<TVantPnt*>(Cell(Row, Col));
}

TFvRec TIndicatorPnts::MainValue(int32_t RowId) const {
  if (IsPacked()) return RowId == PackedHeaderId() ? PackedMain : UnknownFv;
  const TVantPnt* Header = RowHeader(RowId);
  return Header ? Header->Value : UnknownFv;
}

bool TIndicatorPnts::SetMainValue(int32_t RowId, const TFvRec& Value) {
  if (IsPacked()) {
    if (RowId != PackedHeaderId()) return false;
    PackedMain = Value;
    Changed();
    return true;
  }
  TVantPnt* Header = RowHeader(RowId);
  if (!Header) return false;
  Header->Value = Value;
  Changed();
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
  if (IsPacked())
    return RowId == PackedHeaderId() && Col >= 0 && Col < RouteCountLimit
               ? PackedCells[static_cast<size_t>(Col)]
               : UnknownFv;
  const TVantPnt* Cell = RowCell(RowId, Col);
  return Cell ? Cell->Value : UnknownFv;
}

bool TIndicatorPnts::SetCellValue(int32_t RowId, int Col, const TFvRec& Value) {
  if (IsPacked()) {
    if (RowId != PackedHeaderId() || Col < 0 || Col >= RouteCountLimit) return false;
    PackedCells[static_cast<size_t>(Col)] = Value;
    Changed();
    return true;
  }
  TVantPnt* Cell = RowCell(RowId, Col);
  if (!Cell) return false;
  Cell->Value = Value;
  Changed();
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
