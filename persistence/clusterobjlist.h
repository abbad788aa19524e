// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collection.h"
#include "qxobject.h"

// Rows of an edit view copied to the clipboard: per row the super-cluster's Id
// and the object the host bound to the row. It lives in the core because the
// program's stream must know its class to read a clipboard image back.
class TClusterObjList : public TQxObject {
  QX_CLASS(TClusterObjList, 2002)
 public:
  TCollection Items;

  int Count() const { return Items.Count(); }
  void Add(int32_t AId, std::unique_ptr<TQxObject> Obj);
  bool Get(int Index, int32_t& AId, TQxObject*& Obj) const;

  // The text lines of the rows' objects, in order: the plain text that goes
  // with copied rows.
  bool GetTextLines(std::vector<std::string>& Target) const override;

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
};
