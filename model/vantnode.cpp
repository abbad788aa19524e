// SPDX-License-Identifier: GPL-3.0-or-later
#include "vantnode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

#include "displaymode.h"
#include "fileio.h"
#include "filepath.h"
#include "objectblocks.h"
#include "project.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "textutil.h"
#include "unitmm.h"

namespace {

const char* const KindNames[] = {"",
                                 "Life cycle",
                                 "Product",
                                 "Use",
                                 "Production part",
                                 "Use part",
                                 "Material",
                                 "Energy",
                                 "Transport",
                                 "Processing",
                                 "Services&Infrastructure",
                                 "Additional LCA"};
const char* const PhaseNames[] = {"", "Life cycle", "Production", "Use", "Disposal"};
const char* const RouteNames[] = {"",          "Municipal",    "Household",
                                  "Recycling", "Incineration", "Landfill"};
const char* const PathKindNames[] = {"Absolute", "SubDir", "SameDir", "SameDrive"};

template <size_t N>
std::string NameFrom(const char* const (&Names)[N], int Index) {
  if (Index < 0 || Index >= static_cast<int>(N)) throw EListError("List out of index bound");
  return Names[Index];
}

// Kinds of each phase, as bit sets over kinds 0..15.
constexpr uint16_t KindBits(std::initializer_list<int> Kinds) {
  uint16_t Bits = 0;
  for (int K : Kinds) Bits = static_cast<uint16_t>(Bits | (1u << K));
  return Bits;
}
constexpr uint16_t PhaseKinds[] = {
    0,
    KindBits({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
    KindBits({1, 2, 4, 6, 7, 8, 9, 10}),
    KindBits({1, 3, 5, 7, 8, 10, 11}),
    KindBits({1, 2, 4, 6}),
};

bool ValidRoute(int Route) {
  return Route >= 0 && Route <= RouteCount;
}

}  // namespace

std::string KindName(int Kind) {
  return NameFrom(KindNames, Kind);
}
std::string PhaseName(int Phase) {
  return NameFrom(PhaseNames, Phase);
}
std::string RouteName(int Route) {
  return NameFrom(RouteNames, Route);
}
std::string PathKindName(int Kind) {
  return NameFrom(PathKindNames, Kind);
}

bool IsProcessKind(int Kind) {
  return Kind >= nkMaterial && Kind <= nkServices;
}

bool CanHoldChild(int ParentKind, int ChildKind) {
  switch (ParentKind) {
    case nkProduct:
    case nkProductionPart:
      return ChildKind == nkProductionPart || IsProcessKind(ChildKind);
    case nkUse:
    case nkUsePart:
      return ChildKind == nkUsePart || ChildKind == nkEnergy || ChildKind == nkTransport ||
             ChildKind == nkServices || ChildKind == nkAdditionalLca;
    default:
      return false;
  }
}

std::unique_ptr<TIndicatorPnts> NewIndicatorGrid() {
  auto Grid = std::make_unique<TIndicatorPnts>();
  Grid->SetMainValue(MainRowId, ZeroFv);
  for (int Col = 0; Col <= RouteCount; ++Col) Grid->SetCellValue(MainRowId, Col, UnknownFv);
  return Grid;
}

const TQxStrings& TOptionalText::Read() const {
  if (Text) return *Text;
  static const TQxStrings Empty;
  return Empty;
}

TVantBase::TVantBase() : Points(NewIndicatorGrid()), CO2(NewIndicatorGrid()) {}

TIndicatorPnts& TVantBase::ActiveGrid() const {
  return ShowCO2 ? *CO2 : *Points;
}

bool TVantBase::BelongsToPhase(int Phase) const {
  if (Phase < 0 || Phase > phDisposal || Kind > 15) return false;
  return (PhaseKinds[Phase] >> Kind) & 1;
}

void TVantBase::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TVantBase*>(&Source)) {
    Kind = Other->Kind;
    UnitId = Other->UnitId;
    RefValue = Other->RefValue;
    Points = CloneAs(*Other->Points);
    CO2 = CloneAs(*Other->CO2);
    Comment = Other->Comment ? CloneAs(*Other->Comment.get()) : nullptr;
    Remarks = Other->Remarks ? CloneAs(*Other->Remarks.get()) : nullptr;
  }
  TMainObject::Assign(Source);
}

void TVantBase::Store(TQxStream& Stream) const {
  TMainObject::Store(Stream);
  Stream.WriteByte(Kind);
  Stream.WriteStr(Name);
  Stream.WriteInt16(UnitId);
  WriteFv(Stream, RefValue);
  Stream.WriteObject(Points.get());
  Stream.WriteObject(CO2.get());
  Stream.WriteStringsOrNil(Comment.get());
  Stream.WriteStringsOrNil(Remarks.get());
}

void TVantBase::Load(TQxStream& Stream) {
  TMainObject::Load(Stream);
  Kind = Stream.ReadByte();
  Name = Stream.ReadStr();
  UnitId = Stream.ReadInt16();
  RefValue = ReadFv(Stream);
  std::unique_ptr<TIndicatorPnts> NewPoints = Stream.ReadObjectOf<TIndicatorPnts>();
  Points = NewPoints ? std::move(NewPoints) : NewIndicatorGrid();
  std::unique_ptr<TIndicatorPnts> NewCO2 = Stream.ReadObjectOf<TIndicatorPnts>();
  CO2 = NewCO2 ? std::move(NewCO2) : NewIndicatorGrid();
  // A missing text is made when it is first written.
  Comment = Stream.ReadObjectOf<TQxStrings>();
  Remarks = Stream.ReadObjectOf<TQxStrings>();
}

TVantNode::TVantNode() = default;

namespace {

#if VANTOR_LINE_BLOCKS
TLineBlocks& LineBlocks() {
  // Never destroyed: lines may still be freed while the program ends.
  static TLineBlocks* Blocks = new TLineBlocks;
  return *Blocks;
}
#endif

}  // namespace

void* TVantNode::operator new(size_t Size) {
#if VANTOR_LINE_BLOCKS
  if (Size == sizeof(TVantNode)) return LineBlocks().Take();
#endif
  return ::operator new(Size);
}

void TVantNode::operator delete(void* P, size_t Size) noexcept {
  if (!P) return;
#if VANTOR_LINE_BLOCKS
  if (Size == sizeof(TVantNode)) {
    LineBlocks().Give(P);
    return;
  }
#endif
  ::operator delete(P);
  (void)Size;
}

TVantNode::~TVantNode() {
  // The grids outlive this part of the line by a moment.
  ForgetGrids();
}

void TVantNode::ForgetGrids() {
  for (TIndicatorPnts* Grid : {Points.get(), CO2.get()})
    if (Grid && Grid->Watcher == this) Grid->Watcher = nullptr;
  RowFrom = 0;
}

void TVantNode::GridChanged(const TIndicatorPnts&) {
  // A grid being replaced is no longer this line's when it tells of its end,
  // so any change sends the next calculation back to the grid.
  RowFrom = 0;
}

const TVantNode::TActiveRow& TVantNode::ActiveRow() {
  const uint8_t From = ShowCO2 ? 2 : 1;
  if (RowFrom == From) return Row;
  TIndicatorPnts& Grid = ActiveGrid();
  const TFvRec Main = Grid.MainValue(MainRowId);
  Row.Main = Main.Value;
  RowUnknown = IsUnknownFv(Main) ? 1u : 0u;
  for (int Route = 1; Route <= RouteCount; ++Route) {
    const TFvRec Cell = Grid.CellValue(MainRowId, Route);
    Row.Routes[static_cast<size_t>(Route - 1)] = Cell.Value;
    if (IsUnknownFv(Cell)) RowUnknown = static_cast<uint8_t>(RowUnknown | (1u << Route));
  }
  // An unpacked grid hands out its objects, whose values may change behind
  // its back: such a grid is read every time.
  if (Grid.IsPacked()) {
    Grid.Watcher = this;
    RowFrom = From;
  } else {
    RowFrom = 0;
  }
  return Row;
}

TVantNode::TVantNode(int32_t ADbRefId) : TVantNode() {
  UnitId = ShowCO2 ? UnitKgCO2Eq : UnitMPt;
  DbRefId = ADbRefId;
}

TVantNode* TVantNode::ChildAt(int Index) const {
  if (Index < 0 || Index >= ChildCount()) return nullptr;
  // Only nodes get in: the child calls take nodes, and reading refuses any
  // other class among the children.
  return static_cast<TVantNode*>(Children->List()[static_cast<size_t>(Index)]);
}

const TCollection& TVantNode::GetChildren() const {
  static const TCollection NoChildren;
  return Children ? *Children : NoChildren;
}

TCollection& TVantNode::ChildList() {
  if (!Children) {
    Children = std::make_unique<TCollection>();
    ChildrenChanged();
  }
  return *Children;
}

void TVantNode::ChildrenChanged() {
  ChildItemCount = Children ? Children->Count() : 0;
  if (ChildItemCount == 0) {
    ChildItems = nullptr;
  } else if (ChildItemCount <= static_cast<int>(FewChildren.size())) {
    std::copy_n(Children->List().begin(), ChildItemCount, FewChildren.begin());
    ChildItems = FewChildren.data();
  } else {
    ChildItems = Children->List().data();
  }
}

void TVantNode::AddChild(std::unique_ptr<TVantNode> Child) {
  InsertChild(ChildCount(), std::move(Child));
}

void TVantNode::InsertChild(int Index, std::unique_ptr<TVantNode> Child) {
  Child->Parent = this;
  ChildList().Insert(Index, Child.get());
  Child.release();
  ChildrenChanged();
}

void TVantNode::RemoveChild(TVantNode* Child) {
  ChildList().FreeItem(Child);
  ChildrenChanged();
}

std::unique_ptr<TVantNode> TVantNode::DetachChild(TVantNode* Child) {
  ChildList().Remove(Child);
  ChildrenChanged();
  Child->Parent = nullptr;
  return std::unique_ptr<TVantNode>(Child);
}

void TVantNode::ReplaceChild(int Index, std::unique_ptr<TVantNode> Child) {
  Child->Parent = this;
  ChildList().Put(Index, Child.get());
  Child.release();
  ChildrenChanged();
}

int TVantNode::Depth() const {
  int Result = 1;
  for (const TVantNode* Node = Parent; Node; Node = Node->Parent) ++Result;
  return Result;
}

bool TVantNode::CanPasteInto(const TVantNode& Target) const {
  return Kind >= nkProductionPart && Kind <= nkAdditionalLca && Target.Kind >= nkProduct &&
         Target.Kind <= nkUsePart && CanHoldChild(Target.Kind, Kind);
}

double TVantNode::Result(int Which) const {
  if (Kind == nkLifeCycle) {
    if (ChildCount() != 2) return 0;
    const TVantNode* Product = ChildAt(0);
    return ChildAt(1)->Result(0) + Product->Result(0) + Product->Result(1);
  }
  if (Kind < nkProduct || Kind > nkAdditionalLca) return 0;
  return Which == 0 ? Production : (Which == 1 ? Disposal : 0);
}

std::string TVantNode::ResultText(int Which) const {
  return ImpactText(Result(Which));
}
std::string TVantNode::ProductionText() const {
  return ImpactText(Production);
}
std::string TVantNode::MarkedProductionText() const {
  return MainStatus != 0 ? ProductionText() + ' ' + UnknownChar() : ProductionText();
}
std::string TVantNode::DisposalText() const {
  return ImpactText(Disposal);
}
std::string TVantNode::AmountText() const {
  return FormatFv(Amount);
}
std::string TVantNode::UnitText() const {
  return UnitMM->UnitName(UnitId);
}
std::string TVantNode::NumberText() const {
  return FormatGeneral3(Number);
}
std::string TVantNode::ResultUnitText() const {
  return UnitMM->UnitName(ResultUnit);
}

std::string TVantNode::NameWithResult(const std::string& Prefix, int Which) const {
  return Prefix + "  " + ResultText(Which) + " " + ResultUnitText();
}

int16_t TVantNode::ShareOf(int Route) const {
  return ValidRoute(Route) ? Shares[static_cast<size_t>(Route)].Share : 0;
}

bool TVantNode::IsOwnShare(int Route) const {
  return ValidRoute(Route) && Shares[static_cast<size_t>(Route)].Own != 0;
}

void TVantNode::SetShare(int Route, int16_t Value) {
  if (ValidRoute(Route)) Shares[static_cast<size_t>(Route)] = TShare{1, Value};
}

void TVantNode::InheritShare(int Route) {
  if (ValidRoute(Route)) Shares[static_cast<size_t>(Route)] = TShare{0, 0};
}

std::string TVantNode::ShareText(int Route) const {
  if (!ValidRoute(Route)) return {};
  const std::string Unknown(1, UnknownChar());
  switch (RouteStatus[static_cast<size_t>(Route)]) {
    case 1:
      return Unknown;
    case 2:
      return FormatPercent(ShareOf(Route), false, true) + Unknown;
    default:
      return FormatPercent(ShareOf(Route), false, true);
  }
}

bool TVantNode::CheckShares(const TVantNode*& Offending) const {
  int Sum = 0;
  for (int Route = 1; Route <= RouteCount; ++Route) Sum += ShareOf(Route);
  if (Sum != 10000) {
    Offending = this;
    return false;
  }
  for (int I = 0; I < ChildCount(); ++I)
    if (!ChildAt(I)->CheckShares(Offending)) return false;
  Offending = nullptr;
  return true;
}

void TVantNode::SetPathKind(uint8_t Kind) {
  if (PathKind() != Kind) SetFlagBits(Kind & 3u, 3, 0);
}

void TVantNode::SetLcaFile(const std::string& ProjectFileName, const std::string& FileName) {
  // File names are the system's (UTF-8); the stored form is a text of the
  // file like any other.
  const std::string ProjectFile = Utf8ToCp1252(ProjectFileName);
  const std::string File = Utf8ToCp1252(FileName);
  const std::string ProjectDir = ExtractFilePath(ProjectFile);
  const std::string FileDir = ExtractFilePath(File);
  uint8_t Kind;
  std::string Stored;
  if (!SameName(ExtractFileDrive(FileDir), ExtractFileDrive(ProjectDir))) {
    Kind = pkAbsolute;
    Stored = File;
  } else if (SameFilePath(FileDir, ProjectDir)) {
    // Folders differ by letter case exactly where the file system tells
    // names apart by it.
    Kind = pkSameDir;
    Stored = ExtractFileName(File);
  } else if (SameFilePath(FileDir.substr(0, ProjectDir.size()), ProjectDir)) {
    Kind = pkSubDir;
    Stored = File.substr(ProjectDir.size()).substr(0, MaxStoredString);
  } else {
    Kind = pkSameDrive;
    Stored = File.substr(ExtractFileDrive(File).size()).substr(0, MaxStoredString);
  }
  SetPathKind(Kind);
  SetAttrStr(atLcaFile, Stored);
}

std::string TVantNode::LcaFilePath(const std::string& ProjectFileName) const {
  const std::string Stored = GetAttrStr(atLcaFile);
  if (Stored.empty()) return {};
  const std::string ProjectFile = Utf8ToCp1252(ProjectFileName);
  std::string Path;
  switch (PathKind()) {
    case pkSubDir:
    case pkSameDir:
      Path = ExtractFilePath(ProjectFile) + Stored;
      break;
    case pkSameDrive:
      Path = ExtractFileDrive(ProjectFile) + Stored;
      break;
    default:
      Path = Stored;
      break;
  }
  return Cp1252ToUtf8(ToSystemSeparators(Path));
}

void TVantNode::AttachDbRefs(const TProject& Project) {
  if (IsProcessKind(Kind)) {
    TVantDBRef* Ref = nullptr;
    if (Project.FindDbRef(DbRefId, Ref))
      SetAttr(std::make_unique<TVantDBRef>(atDbRef, Ref->DbNumber, Ref->Method, Ref->Name));
  }
  for (int I = 0; I < ChildCount(); ++I) ChildAt(I)->AttachDbRefs(Project);
}

bool TVantNode::RefsMatchMethod(const std::string& Method) const {
  if (IsProcessKind(Kind)) {
    TQxObject* Attr = nullptr;
    FindAttr(atDbRef, Attr);
    const auto* Ref = dynamic_cast<const TVantDBRef*>(Attr);
    if (!Ref) return false;
    if (!Method.empty() && !SameName(Ref->Method, Method)) return false;
  }
  for (int I = 0; I < ChildCount(); ++I)
    if (!ChildAt(I)->RefsMatchMethod(Method)) return false;
  return true;
}

void TVantNode::ResolveDbRefs(TProject& Project) {
  if (IsProcessKind(Kind)) {
    TQxObject* Attr = nullptr;
    FindAttr(atDbRef, Attr);
    if (const auto* Ref = dynamic_cast<const TVantDBRef*>(Attr)) {
      DbRefId = Project.FindOrAddDbRef(Ref->Name, Ref->Method, Ref->DbNumber);
      RemoveAttr(atDbRef);
    } else {
      DbRefId = 0;
    }
  }
  for (int I = 0; I < ChildCount(); ++I) ChildAt(I)->ResolveDbRefs(Project);
}

void TVantNode::TextLines(int Mode, std::vector<std::string>& Lines, int Level) const {
  if (Mode == 1 && !BelongsToPhase(phDisposal)) return;
  std::string Line(static_cast<size_t>(Level) * 2, ' ');
  Line += Name;
  Line += '\t';
  if (Mode == 0) {
    Line += AmountText() + '\t' + UnitText() + '\t' + NumberText() + '\t' + ProductionText();
  } else {
    for (int Route = 1; Route <= RouteCount; ++Route) Line += ShareText(Route) + '\t';
    Line += DisposalText();
  }
  Lines.push_back(std::move(Line));
  for (int I = 0; I < ChildCount(); ++I) ChildAt(I)->TextLines(Mode, Lines, Level + 1);
}

bool TVantNode::GetTextLines(std::vector<std::string>& Lines) const {
  TextLines(0, Lines);
  return false;
}

void TVantNode::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TVantNode*>(&Source)) {
    Amount = Other->Amount;
    ProcessUnit = Other->ProcessUnit;
    Shares = Other->Shares;
    RouteStatus = Other->RouteStatus;
    Number = Other->Number;
    Production = Other->Production;
    Disposal = Other->Disposal;
    Status = Other->Status;
    MainStatus = Other->MainStatus;
    ResultUnit = Other->ResultUnit;
    DbRefId = Other->DbRefId;
    // The list is copied whole, with its own stored fields, so that the copy
    // writes the same bytes.
    Children = Other->Children ? CloneAs(*Other->Children) : nullptr;
    AdoptChildren();
  }
  TVantBase::Assign(Source);
}

void TVantNode::Store(TQxStream& Stream) const {
  TVantBase::Store(Stream);
  Stream.WriteCollectionOrNil(Children.get());
  StoreLineFields(Stream);
}

void TVantNode::StoreLineFields(TQxStream& Stream) const {
  WriteFv(Stream, Amount);
  Stream.WriteInt16(ProcessUnit);
  for (const TShare& Slot : Shares) {
    Stream.WriteByte(Slot.Own);
    Stream.WriteInt16(Slot.Share);
  }
  Stream.WriteInt32(DbRefId);
}

void TVantNode::Load(TQxStream& Stream) {
  TVantBase::Load(Stream);
  Children = Stream.ReadObjectOf<TCollection>();
  LoadLineFields(Stream);
  AdoptChildren();
}

void TVantNode::LoadLineFields(TQxStream& Stream) {
  Amount = ReadFv(Stream);
  ProcessUnit = Stream.ReadInt16();
  for (TShare& Slot : Shares) {
    Slot.Own = Stream.ReadByte();
    Slot.Share = Stream.ReadInt16();
  }
  DbRefId = Stream.ReadInt32();
}

void TVantNode::AdoptChildren() {
  // The tree is walked through its children everywhere; a child of another
  // class in a damaged file is refused here rather than met later.
  ChildrenChanged();
  if (!Children) return;
  // A line owns its children, whatever the stored flag of the list says:
  // the tree's calls hand them in and out as owned.
  Children->OwnItems();
  for (TQxObject* Item : Children->List()) {
    auto* Child = dynamic_cast<TVantNode*>(Item);
    if (!Child)
      throw EQxStream("Reading unexpected class Id (" + std::to_string(Item->ClassId()) + ")");
    Child->Parent = this;
  }
}
