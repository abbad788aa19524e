// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "category.h"
#include "collection.h"
#include "keyedvalues.h"

class TVantBase;

// A process database: named processes filed in five categories, each
// process a TVantBase with its reference unit and indicator grids.
class TVantDB : public TMainObject {
  QX_CLASS(TVantDB, 1003)
 public:
  TVantDB();

  // The path the database was read from; not stored.
  std::string FileName;
  std::string Name;
  std::string Method;
  int16_t DbNumber = 0;
  double Date = 0;
  std::unique_ptr<TQxStrings> Comment;
  std::unique_ptr<TCtList> Categories;

  // The process of a process kind (6..10) by name, from the category at
  // position Kind - 6; the first sub-category holding the name wins.
  bool FindProcess(int Kind, const std::string& ProcessName, TVantBase*& Process) const;

  std::string GetName() const override { return Name; }
  void SetName(const std::string& Text) override { Name = Text; }
  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
};

// The five categories of every database, in this order, with the process
// kinds as group codes.
extern const char* const StandardCategories[5];

// A project's reference to a database: its name, method and number. The Id
// is what the project's lines keep in DbRefId.
class TVantDBRef : public TMainObjStr {
  QX_CLASS(TVantDBRef, 1008)
 public:
  TVantDBRef() = default;
  TVantDBRef(int32_t AId, int16_t ADbNumber, const std::string& AMethod, const std::string& AName);

  std::string Method;
  int16_t DbNumber = 0;
  // Process lines that used the reference in the last calculation; not stored.
  int32_t UseCount = 0;

  std::string UseCountText() const;

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
};

// A name list with nothing of its own: the names of the life cycles being
// calculated.
class TCheckObjStrList : public TObjStrList {
  QX_CLASS_NAME(TCheckObjStrList)
};

// The files of the life cycles whose calculation is under way (resolved
// paths), so that circular links between project files are found.
extern TCheckObjStrList* LifeCycleCheckList;
void CreateLifeCycleCheckList();
void FreeLifeCycleCheckList();

// Messages of files that cannot be used.
extern const char* const MsgFileTooOld;
extern const char* const MsgCannotFindDatabase;
extern const char* const MsgCannotFindProject;
