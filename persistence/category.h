// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "collection.h"
#include "keyedvalues.h"

// A sub-category: named, holding the items filed under it.
class TSc : public TMainObject {
  QX_CLASS(TSc, 119)
 public:
  TSc();
  // Kind is a CreateList kind; a kind that makes no list leaves an empty
  // plain collection.
  TSc(int32_t AId, int Kind, const std::string& AName);

  std::string Name;

  TCollection& ItemList() const { return *Items; }
  void SetItemList(std::unique_ptr<TCollection> List);
  // Binary search of a name list (kinds 2 to 5) by name.
  bool FindItem(std::string_view AName, TQxObject*& Item) const;

  std::string GetName() const override { return Name; }
  void SetName(const std::string& Text) override { Name = Text; }
  void SetSelected(bool On) override;
  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;

 private:
  std::unique_ptr<TCollection> Items;
};

// A category: a group code, a name and a list of sub-categories.
class TCt : public TMainObject {
  QX_CLASS(TCt, 120)
 public:
  TCt();
  TCt(int32_t AId, int Kind, const std::string& AName);

  std::string Name;
  uint8_t GroupCode = 0;

  TCollection& SubCategories() const { return *Subs; }
  void SetSubCategories(std::unique_ptr<TCollection> List);
  bool FindScItem(std::string_view AName, TSc*& Sc, TQxObject*& Item) const;
  bool FindScContaining(const TQxObject* Item, TSc*& Sc) const;

  std::string GetName() const override { return Name; }
  void SetName(const std::string& Text) override { Name = Text; }
  uint8_t GetByteAttr() const override { return GroupCode; }
  void SetByteAttr(uint8_t Value) override { GroupCode = Value; }
  void SetSelected(bool On) override;
  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;

 private:
  std::unique_ptr<TCollection> Subs;
};

// The list of categories.
class TCtList : public TCollection {
  QX_CLASS(TCtList, 121)
 public:
  bool FindByGroup(uint8_t Code, TCt*& Ct) const;
  bool FindCategoryOf(const TQxObject* Item, TCt*& Ct, TSc*& Sc) const;
};
