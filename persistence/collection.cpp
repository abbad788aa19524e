// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection.h"

#include <algorithm>
#include <unordered_set>

#include "qxerrors.h"
#include "qxstream.h"
#include "textutil.h"

TCollection::~TCollection() {
  Notify(laDestroy, -1, nullptr);
  if (Extras) Extras->Listeners.clear();
  if (OwnsItems)
    for (TQxObject* Item : Items) FreeObject(Item);
}

void TCollection::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

TQxObject* TCollection::At(int Index) const {
  CheckIndex(Index);
  return Items[static_cast<size_t>(Index)];
}

int TCollection::IndexOf(const TQxObject* Item) const {
  const auto It = std::find(Items.begin(), Items.end(), Item);
  return It == Items.end() ? -1 : static_cast<int>(It - Items.begin());
}

void TCollection::Insert(int Index, TQxObject* Item) {
  if (Index < 0 || Index > Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  Items.insert(Items.begin() + Index, Item);
  Item->SetTag(Tag);
  Notify(laInsert, Index, Item);
}

bool TCollection::Add(TQxObject* Item) {
  Insert(Count(), Item);
  return true;
}

void TCollection::Delete(int Index) {
  CheckIndex(Index);
  Items.erase(Items.begin() + Index);
  Notify(laDelete, Index, nullptr);
}

void TCollection::FreeAt(int Index) {
  CheckIndex(Index);
  FreeObject(Items[static_cast<size_t>(Index)]);
  Delete(Index);
}

void TCollection::Remove(const TQxObject* Item) {
  Delete(IndexOf(Item));
}

void TCollection::FreeItem(TQxObject* Item) {
  Remove(Item);
  FreeObject(Item);
}

void TCollection::Put(int Index, TQxObject* Item) {
  CheckIndex(Index);
  TQxObject* Old = Items[static_cast<size_t>(Index)];
  Items[static_cast<size_t>(Index)] = Item;
  Item->SetTag(Tag);
  if (OwnsItems && Old != Item) FreeObject(Old);
  Notify(laPut, Index, Item);
}

void TCollection::DeleteAll() {
  Items.clear();
  Notify(laDeleteAll, -1, nullptr);
}

void TCollection::FreeAll() {
  std::vector<TQxObject*> Old;
  Old.swap(Items);
  for (TQxObject* Item : Old) FreeObject(Item);
  Notify(laDeleteAll, -1, nullptr);
}

void TCollection::Clear() {
  if (OwnsItems)
    FreeAll();
  else
    DeleteAll();
}

bool TCollection::FindById(int32_t AId, int& Index, TQxObject*& Item) const {
  for (size_t I = 0; I < Items.size(); ++I) {
    if (Items[I]->Id == AId) {
      Index = static_cast<int>(I);
      Item = Items[I];
      return true;
    }
  }
  Index = -1;
  Item = nullptr;
  return false;
}

bool TCollection::HasId(int32_t AId) const {
  int Index;
  TQxObject* Item;
  return FindById(AId, Index, Item);
}

bool TCollection::FindByName(std::string_view Name, int& Index, TQxObject*& Item) const {
  for (size_t I = 0; I < Items.size(); ++I) {
    if (Items[I]->GetName() == Name) {
      Index = static_cast<int>(I);
      Item = Items[I];
      return true;
    }
  }
  Index = -1;
  Item = nullptr;
  return false;
}

TListEventObj* TCollection::AddListener() {
  auto& Listeners = Extra().Listeners;
  Listeners.push_back(std::make_unique<TListEventObj>());
  return Listeners.back().get();
}

void TCollection::RemoveListener(TListEventObj* Listener) {
  if (!Extras) return;
  auto& Listeners = Extras->Listeners;
  const auto It = std::find_if(Listeners.begin(), Listeners.end(),
                               [Listener](const auto& L) { return L.get() == Listener; });
  if (It != Listeners.end()) Listeners.erase(It);
}

void TCollection::Notify(int Action, int Index, TQxObject* Item) {
  if (!Extras) return;
  // A handler may attach or detach listeners; walk by position.
  for (size_t I = 0; I < Extras->Listeners.size(); ++I) {
    TListEventObj* Listener = Extras->Listeners[I].get();
    if (Listener->OnListEvent) Listener->OnListEvent(this, Action, Item, Index);
  }
}

void TCollection::SetTag(int32_t Value) {
  TQxObject::SetTag(Value);
  for (TQxObject* Item : Items) Item->SetTag(Value);
}

void TCollection::SetSelected(bool On) {
  TQxObject::SetSelected(On);
  for (TQxObject* Item : Items) Item->SetSelected(On);
}

void TCollection::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TCollection*>(&Source)) {
    OwnsItems = Other->OwnsItems;
    const bool StoredNotOwning = Other->Extras && Other->Extras->StoredNotOwning;
    if (StoredNotOwning || Extras) Extra().StoredNotOwning = StoredNotOwning;
    // Assigning a collection to itself appends copies of what it held before.
    const std::vector<TQxObject*> SourceItems = Other->Items;
    // A list that does not own its items shares them, except those it keeps
    // alive itself (read from a stream): they go with it, so the copy keeps
    // copies of its own.
    std::unordered_set<const TQxObject*> KeptAlive;
    if (Other->Extras)
      for (const auto& Item : Other->Extras->Adopted) KeptAlive.insert(Item.get());
    for (TQxObject* Item : SourceItems) {
      if (OwnsItems) {
        AppendItem(Item->Clone().release());
      } else if (KeptAlive.count(Item)) {
        Extra().Adopted.push_back(Item->Clone());
        AppendItem(Extra().Adopted.back().get());
      } else {
        AppendItem(Item);
      }
    }
  }
  TQxObject::Assign(Source);
}

void TCollection::TakeOver(TCollection& Other) {
  Id = Other.Id;
  Flags = Other.Flags;
  Tag = Other.Tag;
  OwnsItems = Other.OwnsItems;
  Items.swap(Other.Items);
  if (Extras || Other.Extras) {
    Extra().Adopted.swap(Other.Extra().Adopted);
    std::swap(Extras->StoredNotOwning, Other.Extras->StoredNotOwning);
  }
}

void TCollection::OwnItems() {
  if (OwnsItems) return;
  if (Extras) {
    // Adopted items still in the list become its own; one taken out before
    // stays adopted and goes with the list as before.
    auto& Adopted = Extras->Adopted;
    const std::unordered_set<const TQxObject*> Held(Items.begin(), Items.end());
    for (auto& Item : Adopted)
      if (Held.count(Item.get())) static_cast<void>(Item.release());
    Adopted.erase(std::remove(Adopted.begin(), Adopted.end(), nullptr), Adopted.end());
  }
  Extra().StoredNotOwning = true;
  OwnsItems = true;
}

void TCollection::Store(TQxStream& Stream) const {
  TQxObject::Store(Stream);
  if (Items.size() > 65535)
    throw EQxStream("A list of " + std::to_string(Items.size()) +
                    " items is too long to be stored (at most 65535)");
  Stream.WriteBool(OwnsItems && !(Extras && Extras->StoredNotOwning));
  Stream.WriteUInt16(static_cast<uint16_t>(Items.size()));
  for (const TQxObject* Item : Items) Stream.WriteObject(Item);
}

void TCollection::Load(TQxStream& Stream) {
  TQxObject::Load(Stream);
  Clear();
  if (Extras) Extras->StoredNotOwning = false;
  OwnsItems = Stream.ReadBool();
  const uint16_t ItemCount = Stream.ReadUInt16();
  for (uint16_t I = 0; I < ItemCount; ++I) {
    std::unique_ptr<TQxObject> Item = Stream.ReadObject();
    // A list never holds nil; a stored nil item is dropped.
    if (!Item) continue;
    if (!OwnsItems) {
      // The list refers to items it does not own, but nothing else holds the
      // ones just read: the list keeps them alive until it goes.
      Extra().Adopted.push_back(std::move(Item));
      AppendItem(Extra().Adopted.back().get());
      continue;
    }
    AppendItem(Item.release());
  }
}

void TCollection::FreeObject(TQxObject* Item) {
  if (Extras) {
    auto& Adopted = Extras->Adopted;
    const auto It = std::find_if(Adopted.begin(), Adopted.end(),
                                 [Item](const auto& A) { return A.get() == Item; });
    if (It != Adopted.end()) {
      Adopted.erase(It);
      return;
    }
  }
  delete Item;
}

int TSortedCollection::Compare(const TQxObject*, const TSearchKey&) const {
  return -1;
}

bool TSortedCollection::Search(const TSearchKey& Key, int& Index) const {
  int Lo = 0;
  int Hi = Count() - 1;
  bool Found = false;
  while (Lo <= Hi) {
    const int Mid = (Lo + Hi) / 2;
    const int C = Compare(Items[static_cast<size_t>(Mid)], Key);
    if (C < 0) {
      Lo = Mid + 1;
    } else {
      Hi = Mid - 1;
      if (C == 0) {
        Found = true;
        if (!Duplicates) Lo = Mid;
      }
    }
  }
  Index = Lo;
  return Found;
}

bool TSortedCollection::Add(TQxObject* Item) {
  int Index;
  if (Search(TSearchKey{Item, {}, 0}, Index) && !Duplicates) {
    if (OwnsItems) delete Item;
    return false;
  }
  Insert(Index, Item);
  return true;
}

void TSortedCollection::TakeOver(TCollection& Other) {
  if (auto* Sorted = dynamic_cast<TSortedCollection*>(&Other)) {
    Duplicates = Sorted->Duplicates;
    KeepsEqualKeys = Sorted->KeepsEqualKeys;
  }
  TCollection::TakeOver(Other);
}

void TSortedCollection::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TSortedCollection*>(&Source)) {
    Duplicates = Other->Duplicates;
    KeepsEqualKeys = Other->KeepsEqualKeys;
  }
  TCollection::Assign(Source);
  SortAppendedItems();
}

void TSortedCollection::Store(TQxStream& Stream) const {
  TCollection::Store(Stream);
  Stream.WriteBool(Duplicates);
  StoreOrderFields(Stream);
}

void TSortedCollection::Load(TQxStream& Stream) {
  TCollection::Load(Stream);
  Duplicates = Stream.ReadBool();
  LoadOrderFields(Stream);
  SortAppendedItems();
}

void TSortedCollection::SortAppendedItems() {
  // Lists we write are stored in order; a list from elsewhere, or the items
  // of another kind of list, may not be. Each item goes to its place by the
  // binary search, after the items equal to it, so equal keys keep their
  // order; without duplicates only the first of them stays. In-order input
  // only ever appends.
  std::vector<TQxObject*> Pending;
  Pending.swap(Items);
  Items.reserve(Pending.size());
  for (TQxObject* Item : Pending) {
    const TSearchKey Key{Item, {}, 0};
    int Index;
    if (Search(Key, Index)) {
      if (!Duplicates && !KeepsEqualKeys) {
        if (OwnsItems) FreeObject(Item);
        continue;
      }
      // Past the last equal item, by a second binary search.
      int Hi = Count() - 1;
      while (Index <= Hi) {
        const int Mid = (Index + Hi) / 2;
        if (Compare(Items[static_cast<size_t>(Mid)], Key) <= 0)
          Index = Mid + 1;
        else
          Hi = Mid - 1;
      }
    }
    Items.insert(Items.begin() + Index, Item);
  }
}

int TObjStrList::Compare(const TQxObject* Item, const TSearchKey& Key) const {
  if (Key.Item) return StrCompare(CompareMode, Item->GetName(), Key.Item->GetName());
  return StrCompare(CompareMode, Item->GetName(), Key.Name);
}

bool TObjStrList::FindName(std::string_view Name, TQxObject*& Item) const {
  int Index;
  const bool Found = Search(TSearchKey{nullptr, Name, 0}, Index);
  Item = Found ? Items[static_cast<size_t>(Index)] : nullptr;
  return Found;
}

bool TObjStrList::ContainsName(std::string_view Name) const {
  TQxObject* Item;
  return FindName(Name, Item);
}

void TObjStrList::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TObjStrList*>(&Source))
    CompareMode = Other->CompareMode;
  TSortedCollection::Assign(Source);
}

void TObjStrList::StoreOrderFields(TQxStream& Stream) const {
  Stream.WriteByte(CompareMode);
}

void TObjStrList::LoadOrderFields(TQxStream& Stream) {
  // Only the two modes exist; anything else compares case-sensitively.
  CompareMode = Stream.ReadByte();
}

int TObjCodeList::Compare(const TQxObject* Item, const TSearchKey& Key) const {
  return CompareInt(Item->Id, Key.Item ? Key.Item->Id : Key.Id);
}

bool TObjCodeList::SearchId(int32_t AId, int& Index) const {
  return Search(TSearchKey{nullptr, {}, AId}, Index);
}

bool TObjCodeList::HasId(int32_t AId) const {
  int Index;
  return SearchId(AId, Index);
}

TObjStrObj::TObjStrObj(int32_t AId, const std::string& AName) : TQxObject(AId) {
  SetName(AName);
}

void TObjStrObj::Store(TQxStream& Stream) const {
  TQxObject::Store(Stream);
  Stream.WriteStr(Name);
}

void TObjStrObj::Load(TQxStream& Stream) {
  TQxObject::Load(Stream);
  Name = Stream.ReadStr();
}

TViewKey::TViewKey(int32_t AIntAttr, bool ASelected, const std::string& AName, uint8_t AExtraByte,
                   int32_t AId, int16_t AWordAttr, uint8_t AByteAttr)
    : TObjStrObj(AId, AName) {
  SetIntAttr(AIntAttr);
  SetByteAttr(AByteAttr);
  SetWordAttr(AWordAttr);
  ExtraByte = AExtraByte;
  SetSelected(ASelected);
}

void TViewKey::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TViewKey*>(&Source)) ExtraByte = Other->ExtraByte;
  TObjStrObj::Assign(Source);
}

void TObjCodeObj::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TObjCodeObj*>(&Source)) Value = Other->Value;
  TQxObject::Assign(Source);
}

void TObjCodeObj::Store(TQxStream& Stream) const {
  TQxObject::Store(Stream);
  Stream.WriteInt32(Value);
}

void TObjCodeObj::Load(TQxStream& Stream) {
  TQxObject::Load(Stream);
  Value = Stream.ReadInt32();
}

std::string TQxStrings::GetPlainText() const {
  std::string Text;
  for (size_t I = 0; I < Lines.size(); ++I) {
    if (I > 0) Text += "\r\n";
    Text += Lines[I];
  }
  return Text;
}

std::string TQxStrings::GetText() const {
  std::string Text;
  for (const std::string& Line : Lines) {
    Text += Line;
    Text += "\r\n";
  }
  return Text;
}

void TQxStrings::SetText(std::string_view Text) {
  Lines.clear();
  size_t Start = 0;
  size_t I = 0;
  while (I < Text.size()) {
    const char C = Text[I];
    if (C != '\r' && C != '\n') {
      ++I;
      continue;
    }
    Lines.emplace_back(Text.substr(Start, I - Start));
    if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
    Start = ++I;
  }
  if (Start < Text.size()) Lines.emplace_back(Text.substr(Start));
}

bool TQxStrings::GetTextLines(std::vector<std::string>& Target) const {
  Target = Lines;
  return true;
}

void TQxStrings::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TQxStrings*>(&Source)) Lines = Other->Lines;
  TQxObject::Assign(Source);
}

void TQxStrings::Store(TQxStream& Stream) const {
  TQxObject::Store(Stream);
  Stream.WriteTextBlock(GetText());
}

void TQxStrings::Load(TQxStream& Stream) {
  TQxObject::Load(Stream);
  SetText(Stream.ReadTextBlock());
}

std::unique_ptr<TCollection> CreateList(int Kind) {
  if (Kind == lkCollection) return std::make_unique<TCollection>();
  if (Kind < lkNames || Kind > lkNamesCaseSensitiveDuplicates) return nullptr;
  auto List = std::make_unique<TObjStrList>();
  List->CompareMode = (Kind == lkNamesCaseSensitive || Kind == lkNamesCaseSensitiveDuplicates)
                          ? cmCaseSensitive
                          : cmIgnoreCase;
  List->Duplicates = Kind >= lkNamesDuplicates;
  return List;
}
