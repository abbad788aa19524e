// SPDX-License-Identifier: GPL-3.0-or-later
#include "category.h"

#include "qxerrors.h"
#include "qxstream.h"

namespace {

template <class T>
T& ItemAs(const TCollection& List, int Index) {
  auto* Item = dynamic_cast<T*>(List.At(Index));
  if (!Item) throw EInvalidCast();
  return *Item;
}

}  // namespace

TSc::TSc() : Items(std::make_unique<TCollection>()) {}

TSc::TSc(int32_t AId, int Kind, const std::string& AName) : TSc() {
  Id = AId;
  SetName(AName);
  SetItemList(CreateList(Kind));
}

void TSc::SetItemList(std::unique_ptr<TCollection> List) {
  Items = List ? std::move(List) : std::make_unique<TCollection>();
}

bool TSc::FindItem(std::string_view AName, TQxObject*& Item) const {
  Item = nullptr;
  const auto* Names = dynamic_cast<const TObjStrList*>(Items.get());
  if (!Names) throw EInvalidCast();
  return Names->FindName(AName, Item);
}

void TSc::SetSelected(bool On) {
  TMainObject::SetSelected(On);
  Items->SetSelected(On);
}

void TSc::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TSc*>(&Source)) SetItemList(CloneAs(*Other->Items));
  TMainObject::Assign(Source);
}

void TSc::Store(TQxStream& Stream) const {
  TMainObject::Store(Stream);
  Stream.WriteObject(Items.get());
  Stream.WriteStr(Name);
}

void TSc::Load(TQxStream& Stream) {
  TMainObject::Load(Stream);
  SetItemList(Stream.ReadObjectOf<TCollection>());
  Name = Stream.ReadStr();
}

TCt::TCt() : Subs(CreateList(lkNames)) {}

TCt::TCt(int32_t AId, int Kind, const std::string& AName) : TCt() {
  Id = AId;
  SetName(AName);
  SetByteAttr(static_cast<uint8_t>(AId));
  SetSubCategories(CreateList(Kind));
}

void TCt::SetSubCategories(std::unique_ptr<TCollection> List) {
  Subs = List ? std::move(List) : CreateList(lkNames);
}

bool TCt::FindScItem(std::string_view AName, TSc*& Sc, TQxObject*& Item) const {
  for (int I = 0; I < Subs->Count(); ++I) {
    TSc& Candidate = ItemAs<TSc>(*Subs, I);
    if (Candidate.FindItem(AName, Item)) {
      Sc = &Candidate;
      return true;
    }
  }
  Sc = nullptr;
  Item = nullptr;
  return false;
}

bool TCt::FindScContaining(const TQxObject* Item, TSc*& Sc) const {
  for (int I = 0; I < Subs->Count(); ++I) {
    TSc& Candidate = ItemAs<TSc>(*Subs, I);
    if (Candidate.ItemList().Contains(Item)) {
      Sc = &Candidate;
      return true;
    }
  }
  Sc = nullptr;
  return false;
}

void TCt::SetSelected(bool On) {
  TMainObject::SetSelected(On);
  Subs->SetSelected(On);
}

void TCt::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TCt*>(&Source))
    SetSubCategories(CloneAs(*Other->Subs));
  TMainObject::Assign(Source);
}

void TCt::Store(TQxStream& Stream) const {
  TMainObject::Store(Stream);
  Stream.WriteByte(GroupCode);
  Stream.WriteObject(Subs.get());
  Stream.WriteStr(Name);
}

void TCt::Load(TQxStream& Stream) {
  TMainObject::Load(Stream);
  GroupCode = Stream.ReadByte();
  SetSubCategories(Stream.ReadObjectOf<TCollection>());
  Name = Stream.ReadStr();
}

bool TCtList::FindByGroup(uint8_t Code, TCt*& Ct) const {
  for (int I = 0; I < Count(); ++I) {
    TCt& Candidate = ItemAs<TCt>(*this, I);
    if (Candidate.GetByteAttr() == Code) {
      Ct = &Candidate;
      return true;
    }
  }
  Ct = nullptr;
  return false;
}

bool TCtList::FindCategoryOf(const TQxObject* Item, TCt*& Ct, TSc*& Sc) const {
  for (int I = 0; I < Count(); ++I) {
    TCt& Candidate = ItemAs<TCt>(*this, I);
    if (Candidate.FindScContaining(Item, Sc)) {
      Ct = &Candidate;
      return true;
    }
  }
  Ct = nullptr;
  Sc = nullptr;
  return false;
}
