// SPDX-License-Identifier: GPL-3.0-or-later
#include "clusterobjlist.h"

#include "keyedvalues.h"
#include "qxstream.h"

void TClusterObjList::Add(int32_t AId, std::unique_ptr<TQxObject> Obj) {
  Items.Add(std::make_unique<TIdObjectObj>(AId, std::move(Obj)));
}

bool TClusterObjList::Get(int Index, int32_t& AId, TQxObject*& Obj) const {
  if (Index < 0 || Index >= Items.Count()) return false;
  const auto* Item = dynamic_cast<const TIdObjectObj*>(Items.At(Index));
  if (!Item) return false;
  AId = Item->Id;
  Obj = Item->Obj.get();
  return true;
}

void TClusterObjList::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TClusterObjList*>(&Source)) {
    Items.Clear();
    Items.Assign(Other->Items);
  }
  TQxObject::Assign(Source);
}

void TClusterObjList::Store(TQxStream& Stream) const {
  TQxObject::Store(Stream);
  Stream.WriteObject(&Items);
}

void TClusterObjList::Load(TQxStream& Stream) {
  TQxObject::Load(Stream);
  Items.FreeAll();
  if (Stream.ReadObjectInto(Items)) return;
  // A stored nil (or a list of a derived class) takes the general road; the
  // items read move over, with whatever the list kept alive for them.
  if (std::unique_ptr<TCollection> Read = Stream.ReadObjectOf<TCollection>())
    Items.TCollection::TakeOver(*Read);
}

bool TClusterObjList::GetTextLines(std::vector<std::string>& Target) const {
  Target.clear();
  for (int I = 0; I < Items.Count(); ++I) {
    int32_t AId = 0;
    TQxObject* Obj = nullptr;
    std::vector<std::string> Row;
    if (Get(I, AId, Obj) && Obj && Obj->GetTextLines(Row))
      Target.insert(Target.end(), Row.begin(), Row.end());
  }
  return !Target.empty();
}
