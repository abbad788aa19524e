// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyedvalues.h"

void TIdObjectObj::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TIdObjectObj*>(&Source))
    SetObject(CloneOrNil(Other->Obj.get()));
  TQxObject::Assign(Source);
}

void TIdObjectObj::Store(TQxStream& Stream) const {
  TQxObject::Store(Stream);
  Stream.WriteObject(Obj.get());
}

void TIdObjectObj::Load(TQxStream& Stream) {
  TQxObject::Load(Stream);
  SetObject(Stream.ReadObject());
}

void TIdStringsObj::SetObject(std::unique_ptr<TQxStrings> NewObject) {
  Strings = NewObject ? std::move(NewObject) : std::make_unique<TQxStrings>();
}

void TIdStringsObj::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TIdStringsObj*>(&Source))
    SetObject(CloneAs(*Other->Strings));
  TQxObject::Assign(Source);
}

void TIdStringsObj::Store(TQxStream& Stream) const {
  TQxObject::Store(Stream);
  Stream.WriteObject(Strings.get());
}

void TIdStringsObj::Load(TQxStream& Stream) {
  TQxObject::Load(Stream);
  SetObject(Stream.ReadObjectOf<TQxStrings>());
}

void TIdCollectionObj::SetObject(std::unique_ptr<TCollection> NewObject) {
  Collection = NewObject ? std::move(NewObject) : std::make_unique<TCollection>();
}

void TIdCollectionObj::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TIdCollectionObj*>(&Source))
    SetObject(CloneAs(*Other->Collection));
  TQxObject::Assign(Source);
}

void TIdCollectionObj::Store(TQxStream& Stream) const {
  TQxObject::Store(Stream);
  Stream.WriteObject(Collection.get());
}

void TIdCollectionObj::Load(TQxStream& Stream) {
  TQxObject::Load(Stream);
  SetObject(Stream.ReadObjectOf<TCollection>());
}

void TOwnerObject::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TOwnerObject*>(&Source)) Owner = Other->Owner;
  TQxObject::Assign(Source);
}

namespace {

// The list every object without attributes writes and reads.
const TObjCodeList& EmptyAttributes() {
  static const TObjCodeList Empty;
  return Empty;
}

// An empty list that writes the same bytes as the empty list of a new
// object, so nothing is lost by not keeping it.
bool IsPlainEmpty(const TObjCodeList& List) {
  return List.Count() == 0 && List.Id == 0 && List.Flags == 0 && List.OwnsItems &&
         !List.Duplicates && !List.HasListeners();
}

}  // namespace

TObjCodeList& TMainObject::GetAttributes() {
  if (!Attributes) Attributes = std::make_unique<TObjCodeList>();
  return *Attributes;
}

const TObjCodeList& TMainObject::GetAttributes() const {
  return Attributes ? *Attributes : EmptyAttributes();
}

bool TMainObject::FindAttr(int32_t AId, TQxObject*& Attr) const {
  int Index;
  const TObjCodeList& List = GetAttributes();
  const bool Found = List.SearchId(AId, Index);
  Attr = Found ? List.At(Index) : nullptr;
  return Found;
}

std::string TMainObject::GetAttrStr(int32_t AId) const {
  TQxObject* Attr;
  if (!FindAttr(AId, Attr)) return {};
  const auto* Text = dynamic_cast<const TIdStrObj*>(Attr);
  return Text ? Text->Value : std::string();
}

bool TMainObject::SetAttr(std::unique_ptr<TQxObject> Attr) {
  if (!Attr) return false;
  TObjCodeList& List = GetAttributes();
  int Index;
  const bool Replaced = List.SearchId(Attr->Id, Index);
  if (Replaced) List.FreeAt(Index);
  List.Add(std::move(Attr));
  return Replaced;
}

bool TMainObject::SetAttrStr(int32_t AId, const std::string& Text) {
  if (Text.empty()) return RemoveAttr(AId);
  return SetAttr(std::make_unique<TIdStrObj>(AId, Text));
}

bool TMainObject::RemoveAttr(int32_t AId) {
  int Index;
  if (!Attributes || !Attributes->SearchId(AId, Index)) return false;
  Attributes->FreeAt(Index);
  return true;
}

bool TMainObject::HasPlainAttributes() const {
  return !Attributes || IsPlainEmpty(*Attributes);
}

void TMainObject::SetAttributes(std::unique_ptr<TObjCodeList> List) {
  if (List && IsPlainEmpty(*List)) List.reset();
  Attributes = std::move(List);
}

void TMainObject::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TMainObject*>(&Source))
    SetAttributes(Other->Attributes ? CloneAs(*Other->Attributes) : nullptr);
  TOwnerObject::Assign(Source);
}

void TMainObject::Store(TQxStream& Stream) const {
  TOwnerObject::Store(Stream);
  Stream.WriteObject(&GetAttributes());
}

void TMainObject::Load(TQxStream& Stream) {
  TOwnerObject::Load(Stream);
  // The empty list of almost every object is read without making one; the
  // rare list with attributes then moves to one of its own.
  TObjCodeList Read;
  if (Stream.ReadObjectInto(Read)) {
    std::unique_ptr<TObjCodeList> List;
    if (!IsPlainEmpty(Read)) {
      List = std::make_unique<TObjCodeList>();
      List->TakeOver(Read);
    }
    Attributes = std::move(List);
    return;
  }
  SetAttributes(Stream.ReadObjectOf<TObjCodeList>());
}

void TMainObjStr::Store(TQxStream& Stream) const {
  TMainObject::Store(Stream);
  Stream.WriteStr(Name);
}

void TMainObjStr::Load(TQxStream& Stream) {
  TMainObject::Load(Stream);
  Name = Stream.ReadStr();
}
