// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qxobject.h"

class TCollection;

// Actions passed to a collection's listeners.
enum : int {
  laInsert = 0,
  laDelete = 1,
  laPut = 3,
  laDeleteAll = 5,
  laRefresh = 6,
  laDestroy = 7,
};

// A listener attached to a collection; list boxes follow collections through
// these.
class TListEventObj : public TQxObject {
  QX_CLASS_NAME(TListEventObj)
 public:
  using THandler = std::function<void(TCollection* Sender, int Action, TQxObject* Item, int Index)>;
  THandler OnListEvent;
};

// A notification kept to be replayed later.
class TListEventData : public TListEventObj {
  QX_CLASS_NAME(TListEventData)
 public:
  TListEventData() = default;
  TListEventData(TCollection* ASender, TQxObject* AItem, int AIndex, int AAction)
      : Sender(ASender), Item(AItem), Index(AIndex), Action(AAction) {}
  void Fire() const {
    if (OnListEvent) OnListEvent(Sender, Action, Item, Index);
  }

  TCollection* Sender = nullptr;
  TQxObject* Item = nullptr;
  int32_t Index = 0;
  int32_t Action = 0;
};

// An ordered list of objects that owns them unless told otherwise, tells its
// listeners of every change and stores itself in the object stream.
class TCollection : public TQxObject {
  QX_CLASS(TCollection, 102)
 public:
  TCollection() = default;
  ~TCollection() override;

  bool OwnsItems = true;

  int Count() const { return static_cast<int>(Items.size()); }
  TQxObject* At(int Index) const;
  int IndexOf(const TQxObject* Item) const;
  bool Contains(const TQxObject* Item) const { return IndexOf(Item) >= 0; }
  const std::vector<TQxObject*>& List() const { return Items; }
  // Room for Capacity items, for a list whose size is known beforehand.
  void Reserve(int Capacity) {
    if (Capacity > 0) Items.reserve(static_cast<size_t>(Capacity));
  }

  void Insert(int Index, TQxObject* Item);
  // Adds Item and answers whether it was taken. An owning collection takes the
  // item in any case: one that a sorted list refuses is freed.
  virtual bool Add(TQxObject* Item);
  template <class T>
  T* Add(std::unique_ptr<T> Item) {
    T* Raw = Item.release();
    return Add(static_cast<TQxObject*>(Raw)) ? Raw : nullptr;
  }
  // Takes the item out without freeing it.
  void Delete(int Index);
  void FreeAt(int Index);
  void Remove(const TQxObject* Item);
  void FreeItem(TQxObject* Item);
  // Replaces the item at Index; the old one is freed when the collection owns it.
  void Put(int Index, TQxObject* Item);
  void DeleteAll();
  void FreeAll();
  void Clear() override;

  bool FindById(int32_t AId, int& Index, TQxObject*& Item) const;
  virtual bool HasId(int32_t AId) const;
  // Exact, case-sensitive search by GetName, for lists not sorted by name.
  bool FindByName(std::string_view Name, int& Index, TQxObject*& Item) const;
  virtual bool IsSortedByName() const { return false; }

  TListEventObj* AddListener();
  void RemoveListener(TListEventObj* Listener);
  bool HasListeners() const { return Extras && !Extras->Listeners.empty(); }
  void Notify(int Action, int Index, TQxObject* Item);

  void SetTag(int32_t Value) override;
  void SetSelected(bool On) override;
  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
  // Moves the items and the stored fields of Other, a list of the same class,
  // into this empty list; Other is left empty.
  virtual void TakeOver(TCollection& Other);
  // Makes the list the owner of every item it holds, as a holder does whose
  // list must own its items whatever a file says: the items it adopted are
  // owned from now on. Only for a list whose items nothing else holds. The
  // flag as read is still what the list writes, so its image stays the same.
  void OwnItems();

 protected:
  // How a loaded or copied item enters the list.
  virtual void AppendItem(TQxObject* Item) { Add(Item); }
  void CheckIndex(int Index) const;
  // Frees an item that the list owned or adopted.
  void FreeObject(TQxObject* Item);

  std::vector<TQxObject*> Items;

 private:
  // Listeners, and items read into a list that does not own its items. Most
  // lists have neither, and a project or database holds many small lists,
  // so they are made on first use.
  struct TExtras {
    std::vector<std::unique_ptr<TListEventObj>> Listeners;
    std::vector<std::unique_ptr<TQxObject>> Adopted;
    // Read with the flag off and owning its items since OwnItems.
    bool StoredNotOwning = false;
  };
  TExtras& Extra() {
    if (!Extras) Extras = std::make_unique<TExtras>();
    return *Extras;
  }
  std::unique_ptr<TExtras> Extras;
};

// The key of a search in a sorted list: another item, or a plain name or Id.
struct TSearchKey {
  const TQxObject* Item = nullptr;
  std::string_view Name;
  int32_t Id = 0;
};

// A collection kept in the order of Compare, with a binary search and a rule
// for equal keys.
class TSortedCollection : public TCollection {
  QX_CLASS(TSortedCollection, 103)
 public:
  bool Duplicates = false;
  // Keeps items with equal keys that come in by reading or copying, in their
  // order, while the list still stores Duplicates false and refuses them in
  // Add: a project's database references keep equal names after a process
  // update, since lines refer to them by Id. Not stored; copied with the list.
  bool KeepsEqualKeys = false;

  // Negative when Item sorts before Key, 0 when equal, positive after.
  virtual int Compare(const TQxObject* Item, const TSearchKey& Key) const;
  // Binary search: the position of the (first) match, or the insertion point.
  bool Search(const TSearchKey& Key, int& Index) const;
  bool Add(TQxObject* Item) override;
  using TCollection::Add;
  void TakeOver(TCollection& Other) override;

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;

 protected:
  // The stored flags come after the items, so loaded items are put in order
  // only once every flag is known; copied items are put in order at once, so
  // that items with equal keys keep their order.
  void AppendItem(TQxObject* Item) override {
    Item->SetTag(Tag);
    Items.push_back(Item);
  }
  virtual void StoreOrderFields(TQxStream&) const {}
  virtual void LoadOrderFields(TQxStream&) {}
  void SortAppendedItems();
};

// A list sorted by item name, case-insensitive (mode 0) or case-sensitive (1).
class TObjStrList : public TSortedCollection {
  QX_CLASS(TObjStrList, 104)
 public:
  uint8_t CompareMode = 0;

  int Compare(const TQxObject* Item, const TSearchKey& Key) const override;
  bool IsSortedByName() const override { return true; }
  bool FindName(std::string_view Name, TQxObject*& Item) const;
  bool ContainsName(std::string_view Name) const;

  void Assign(const TQxObject& Source) override;

 protected:
  void StoreOrderFields(TQxStream& Stream) const override;
  void LoadOrderFields(TQxStream& Stream) override;
};

// A list sorted by item Id.
class TObjCodeList : public TSortedCollection {
  QX_CLASS(TObjCodeList, 159)
 public:
  int Compare(const TQxObject* Item, const TSearchKey& Key) const override;
  bool SearchId(int32_t AId, int& Index) const;
  bool HasId(int32_t AId) const override;
};

// The collections of the view-key scheme, which nothing here fills.
class TViewKeys : public TCollection {
  QX_CLASS_NAME(TViewKeys)
};
class TUsedKeys : public TCollection {
  QX_CLASS_NAME(TUsedKeys)
};

// A named item.
class TObjStrObj : public TQxObject {
  QX_CLASS(TObjStrObj, 161)
 public:
  TObjStrObj() = default;
  TObjStrObj(int32_t AId, const std::string& AName);

  std::string Name;

  std::string GetName() const override { return Name; }
  void SetName(const std::string& Text) override { Name = Text; }
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
};

// A named item with a few attributes; in a stream it is a TObjStrObj.
class TViewKey : public TObjStrObj {
  QX_CLASS_NAME(TViewKey)
 public:
  TViewKey() = default;
  TViewKey(int32_t AIntAttr, bool ASelected, const std::string& AName, uint8_t AExtraByte,
           int32_t AId, int16_t AWordAttr, uint8_t AByteAttr);

  int32_t IntAttr = 0;
  uint8_t ByteAttr = 0;
  int16_t WordAttr = 0;
  uint8_t ExtraByte = 0;

  int32_t GetIntAttr() const override { return IntAttr; }
  void SetIntAttr(int32_t Value) override { IntAttr = Value; }
  uint8_t GetByteAttr() const override { return ByteAttr; }
  void SetByteAttr(uint8_t Value) override { ByteAttr = Value; }
  int16_t GetWordAttr() const override { return WordAttr; }
  void SetWordAttr(int16_t Value) override { WordAttr = Value; }
  void Assign(const TQxObject& Source) override;
};

// A code with an integer value.
class TObjCodeObj : public TQxObject {
  QX_CLASS(TObjCodeObj, 105)
 public:
  TObjCodeObj() = default;
  TObjCodeObj(int32_t AId, int32_t AValue) : TQxObject(AId), Value(AValue) {}

  int32_t Value = 0;

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
};

// A persistent multi-line text, stored as one scrambled text block.
class TQxStrings : public TQxObject {
  QX_CLASS(TQxStrings, 101)
 public:
  std::vector<std::string> Lines;

  std::string GetFirstLine() const { return Lines.empty() ? std::string() : Lines.front(); }
  // The lines joined with CR LF, without a break after the last one.
  std::string GetPlainText() const;
  // Every line followed by CR LF.
  std::string GetText() const;
  // Splits at CR LF, CR or LF.
  void SetText(std::string_view Text);

  void Clear() override { Lines.clear(); }
  bool GetTextLines(std::vector<std::string>& Target) const override;
  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
};

// Kinds of name list made by CreateList.
enum : int {
  lkNone = 0,
  lkCollection = 1,
  lkNames = 2,
  lkNamesCaseSensitive = 3,
  lkNamesDuplicates = 4,
  lkNamesCaseSensitiveDuplicates = 5,
};
// A list of the given kind; nil for kind 0 and for kinds above 5.
std::unique_ptr<TCollection> CreateList(int Kind);
