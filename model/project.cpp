// SPDX-License-Identifier: GPL-3.0-or-later
#include "project.h"

#include "datetime.h"
#include "displaymode.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"

int16_t BaseIndicatorUnit() {
  return ShowCO2 ? UnitKgCO2Eq : UnitMPt;
}

void (*ProcessMessagesHook)() = nullptr;

namespace {

std::unique_ptr<TVantNode> NewPhaseNode(uint8_t Kind, const std::string& Name) {
  auto Node = std::make_unique<TVantNode>(0);
  Node->Kind = Kind;
  Node->Name = Name;
  Node->Amount = OneFv;
  Node->UnitId = UnitP;
  Node->ProcessUnit = UnitP;
  return Node;
}

// The database references: sorted by name, but a process update may give a
// reference the name another one has, and lines refer to both by Id, so
// reading and copying keep both.
std::unique_ptr<TObjStrList> NewRefList() {
  auto List = std::make_unique<TObjStrList>();
  List->KeepsEqualKeys = true;
  return List;
}

}  // namespace

TProject::TProject()
    : Author(std::make_unique<TQxStrings>()),
      Description(std::make_unique<TQxStrings>()),
      Root(std::make_unique<TVantNode>()),
      DisplayUnit(BaseIndicatorUnit()),
      Refs(NewRefList()) {}

TProject::TProject(const std::string& AAuthor, double ADate) : TProject() {
  Date = ADate;
  Author->Lines.push_back(AAuthor);
  Root = NewPhaseNode(nkLifeCycle, "");
  auto Product = NewPhaseNode(nkProduct, KindName(nkProduct));
  for (int Route = 0; Route <= RouteCount; ++Route) Product->SetShare(Route, 0);
  auto Use = NewPhaseNode(nkUse, Product->Name);
  Root->AddChild(std::move(Product));
  Root->AddChild(std::move(Use));
  LinkPhaseNodes();
}

void TProject::LinkPhaseNodes() {
  ProductNode = Root->ChildAt(0);
  UseNode = Root->ChildAt(1);
}

std::string TProject::DateText() const {
  return FormatShortDate(Date);
}

std::string TProject::DisplayUnitText() const {
  return UnitMM->UnitName(DisplayUnit);
}

bool TProject::FindDbRef(int32_t AId, TVantDBRef*& Ref) const {
  int Index;
  TQxObject* Item;
  Ref = Refs->FindById(AId, Index, Item) ? dynamic_cast<TVantDBRef*>(Item) : nullptr;
  return Ref != nullptr;
}

int16_t TProject::DbNumberOf(int32_t AId) const {
  TVantDBRef* Ref;
  return FindDbRef(AId, Ref) ? Ref->DbNumber : 0;
}

void TProject::CountDbUse(int32_t AId) {
  if (TVantDBRef* Ref = CountedDbRef(AId)) ++Ref->UseCount;
}

TVantDBRef* TProject::CountedDbRef(int32_t AId) const {
  if (RefIndexed) {
    for (const auto& [Id, Ref] : RefIndex)
      if (Id == AId) return Ref;
    return nullptr;
  }
  TVantDBRef* Ref;
  return FindDbRef(AId, Ref) ? Ref : nullptr;
}

int32_t TProject::FindOrAddDbRef(const std::string& Name, const std::string& Method,
                                 int16_t DbNumber) {
  int Index;
  if (Refs->Search(TSearchKey{nullptr, Name, 0}, Index)) return Refs->At(Index)->Id;
  auto Ref = std::make_unique<TVantDBRef>(NextRefId(), DbNumber, Method, Name);
  const int32_t NewId = Ref->Id;
  Refs->Insert(Index, Ref.release());
  return NewId;
}

bool TProject::MethodName(std::string& Text) const {
  if (Refs->Count() == 0) {
    Text.clear();
    return true;
  }
  const std::string& First = static_cast<const TVantDBRef*>(Refs->At(0))->Method;
  for (int I = 1; I < Refs->Count(); ++I) {
    if (!SameName(static_cast<const TVantDBRef*>(Refs->At(I))->Method, First)) {
      Text.assign(1, '-');
      return false;
    }
  }
  Text = First;
  return true;
}

bool TProject::MethodCompatible(const std::string& Method) const {
  std::string Text;
  MethodName(Text);
  return Text.empty() || SameName(Text, Method);
}

std::string TProject::DatabaseNames() const {
  if (Refs->Count() == 0) return "-";
  std::string Names;
  for (int I = 0; I < Refs->Count(); ++I) {
    if (I > 0) Names += ", ";
    Names += Refs->At(I)->GetName();
  }
  return Names;
}

void TProject::SaveProject() {
  if (!ObjectStream) CreateObjectStream();
  ObjectStream->SaveToFile(this, FileName);
}

void TProject::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TProject*>(&Source)) {
    FileName = Other->FileName;
    Date = Other->Date;
    Author = CloneAs(*Other->Author);
    Description = CloneAs(*Other->Description);
    Root = CloneAs(*Other->Root);
    Refs = CloneAs(*Other->Refs);
    RefCounter = Other->RefCounter;
    LinkPhaseNodes();
  }
  TMainObject::Assign(Source);
}

void TProject::Store(TQxStream& Stream) const {
  TMainObject::Store(Stream);
  Stream.WriteDouble(Date);
  Stream.WriteStringsOrNil(Author.get());
  Stream.WriteStringsOrNil(Description.get());
  Stream.WriteObject(Root.get());
  Stream.WriteInt32(RefCounter);
  Stream.WriteObject(Refs.get());
}

void TProject::Load(TQxStream& Stream) {
  TMainObject::Load(Stream);
  Date = Stream.ReadDouble();
  Author = Stream.ReadStrings();
  Description = Stream.ReadStrings();
  std::unique_ptr<TVantNode> NewRoot = Stream.ReadObjectOf<TVantNode>();
  // Everything works on the life cycle with its two phase nodes; a file
  // without them is not a project this program can open.
  if (!NewRoot || NewRoot->ChildCount() < 2)
    throw EQxStream("Reading a project without its Product and Use nodes");
  Root = std::move(NewRoot);
  RefCounter = Stream.ReadInt32();
  std::unique_ptr<TObjStrList> NewRefs = NewRefList();
  if (!Stream.ReadObjectInto(*NewRefs)) {
    // Nil, or a record of another class, which is refused.
    NewRefs = Stream.ReadObjectOf<TObjStrList>();
    if (!NewRefs) NewRefs = NewRefList();
    NewRefs->KeepsEqualKeys = true;
  }
  Refs = std::move(NewRefs);
  for (const TQxObject* Ref : Refs->List())
    if (!dynamic_cast<const TVantDBRef*>(Ref))
      throw EQxStream("Reading unexpected class Id (" + std::to_string(Ref->ClassId()) + ")");
  LinkPhaseNodes();
}
