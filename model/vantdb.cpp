// SPDX-License-Identifier: GPL-3.0-or-later
#include "vantdb.h"

#include <chrono>

#include "datetime.h"
#include "fileio.h"
#include "qxstream.h"
#include "vantnode.h"

const char* const StandardCategories[5] = {"Materials", "Energy", "Transport", "Processing",
                                           "Services&Infrastructure"};

const char* const MsgFileTooOld =
    "Chosen %sfile '%s' \ris too old (incompatible with current program version).";
const char* const MsgCannotFindDatabase = "Cannot find database file %s.";
const char* const MsgCannotFindProject = "Cannot find project file %s.";

TCheckObjStrList* LifeCycleCheckList = nullptr;

void CreateLifeCycleCheckList() {
  if (!LifeCycleCheckList) {
    LifeCycleCheckList = new TCheckObjStrList();
    // It holds file paths, which differ by letter case where file names do.
    LifeCycleCheckList->CompareMode = FileNamesIgnoreCase() ? 0 : 1;
  }
}

void FreeLifeCycleCheckList() {
  delete LifeCycleCheckList;
  LifeCycleCheckList = nullptr;
}

namespace {

// The current local date and time as a day count.
double Now() {
  const auto Clock = std::chrono::system_clock::now();
  const std::time_t Seconds = std::chrono::system_clock::to_time_t(Clock);
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  return EncodeDate(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday) +
         (Local.tm_hour * 3600 + Local.tm_min * 60 + Local.tm_sec) / 86400.0;
}

}  // namespace

TVantDB::TVantDB()
    : Date(Now()),
      Comment(std::make_unique<TQxStrings>()),
      Categories(std::make_unique<TCtList>()) {
  for (int I = 0; I < 5; ++I)
    Categories->Add(std::make_unique<TCt>(nkMaterial + I, lkNames, StandardCategories[I]));
}

bool TVantDB::FindProcess(int Kind, const std::string& ProcessName, TVantBase*& Process) const {
  Process = nullptr;
  if (!IsProcessKind(Kind) || Kind - nkMaterial >= Categories->Count()) return false;
  const auto* Category = dynamic_cast<const TCt*>(Categories->At(Kind - nkMaterial));
  if (!Category) return false;
  TSc* Sc = nullptr;
  TQxObject* Item = nullptr;
  if (!Category->FindScItem(ProcessName, Sc, Item)) return false;
  Process = dynamic_cast<TVantBase*>(Item);
  return Process != nullptr;
}

void TVantDB::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TVantDB*>(&Source)) {
    Method = Other->Method;
    DbNumber = Other->DbNumber;
    Date = Other->Date;
    Comment = CloneAs(*Other->Comment);
    Categories = CloneAs(*Other->Categories);
  }
  TMainObject::Assign(Source);
}

void TVantDB::Store(TQxStream& Stream) const {
  TMainObject::Store(Stream);
  Stream.WriteStr(Name);
  Stream.WriteStr(Method);
  Stream.WriteInt16(DbNumber);
  Stream.WriteDouble(Date);
  // Two texts no longer used; their places are kept empty.
  Stream.WriteStringsOrNil(nullptr);
  Stream.WriteStringsOrNil(nullptr);
  Stream.WriteStringsOrNil(Comment.get());
  Stream.WriteObject(Categories.get());
}

void TVantDB::Load(TQxStream& Stream) {
  TMainObject::Load(Stream);
  Name = Stream.ReadStr();
  Method = Stream.ReadStr();
  DbNumber = Stream.ReadInt16();
  Date = Stream.ReadDouble();
  // Two places once held texts; whatever they hold now is read and dropped.
  Stream.ReadObject();
  Stream.ReadObject();
  Comment = Stream.ReadStrings();
  std::unique_ptr<TCtList> List = Stream.ReadObjectOf<TCtList>();
  Categories = List ? std::move(List) : std::make_unique<TCtList>();
}

TVantDBRef::TVantDBRef(int32_t AId, int16_t ADbNumber, const std::string& AMethod,
                       const std::string& AName)
    : TMainObjStr(AId, AName), Method(AMethod), DbNumber(ADbNumber) {}

std::string TVantDBRef::UseCountText() const {
  return std::to_string(UseCount) + (UseCount == 1 ? " process" : " processes");
}

void TVantDBRef::Assign(const TQxObject& Source) {
  if (const auto* Other = dynamic_cast<const TVantDBRef*>(&Source)) {
    Method = Other->Method;
    DbNumber = Other->DbNumber;
    UseCount = Other->UseCount;
  }
  TMainObjStr::Assign(Source);
}

void TVantDBRef::Store(TQxStream& Stream) const {
  TMainObjStr::Store(Stream);
  Stream.WriteStr(Method);
  Stream.WriteInt16(DbNumber);
}

void TVantDBRef::Load(TQxStream& Stream) {
  TMainObjStr::Load(Stream);
  Method = Stream.ReadStr();
  DbNumber = Stream.ReadInt16();
  UseCount = 0;
}
