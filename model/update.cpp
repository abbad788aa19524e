// SPDX-License-Identifier: GPL-3.0-or-later
// Switching the process lines of one database reference to the equally
// named processes of another database, all or nothing.
#include "project.h"
#include "textutil.h"
#include "unitmm.h"

namespace {

const char* const MsgProcessMissing =
    "Cannot find %s process '%s' in database '%s'. Processes will not be updated.";
const char* const MsgProcessesMissing =
    "Cannot find %d processes in database '%s'. Processes will not be updated:";
const char* const MsgMissingProcess = "%s process '%s'";

struct TMissing {
  uint8_t Kind;
  std::string Name;
};

// Every process of the reference's lines that the new database lacks, each
// once, in the order of the tree; the count of the reference's lines.
void FindMissing(const TVantNode& Node, int32_t RefId, const TVantDB& NewDb,
                 std::vector<TMissing>& Missing, int& Lines) {
  if (IsProcessKind(Node.Kind) && Node.DbRefId == RefId) {
    ++Lines;
    TVantBase* Process = nullptr;
    if (!NewDb.FindProcess(Node.Kind, Node.Name, Process)) {
      bool Known = false;
      for (const TMissing& Entry : Missing)
        Known = Known || (Entry.Kind == Node.Kind && SameName(Entry.Name, Node.Name));
      if (!Known) Missing.push_back({Node.Kind, Node.Name});
    }
  }
  for (int I = 0; I < Node.ChildCount(); ++I)
    FindMissing(*Node.ChildAt(I), RefId, NewDb, Missing, Lines);
}

}  // namespace

bool TVantNode::UpdateNodeProcesses(int32_t RefId, const TVantDB& NewDb, bool CheckOnly) {
  if (IsProcessKind(Kind) && DbRefId == RefId) {
    TVantBase* Process = nullptr;
    if (!NewDb.FindProcess(Kind, Name, Process)) {
      if (CheckOnly)
        ShowMessage(TMsgType::Error,
                    FormatMsg(MsgProcessMissing, KindName(Kind), Name, NewDb.Name));
      return false;
    }
    if (!CheckOnly) {
      RefValue.Value = UnitMM->ConvertUnit(Process->RefValue.Value, Process->UnitId, UnitId);
      ProcessUnit = Process->UnitId;
      Points = CloneAs(*Process->Points);
      CO2 = CloneAs(*Process->CO2);
      Comment = Process->Comment ? CloneAs(*Process->Comment.get()) : nullptr;
      Remarks = Process->Remarks ? CloneAs(*Process->Remarks.get()) : nullptr;
    }
  }
  for (int I = 0; I < ChildCount(); ++I)
    if (!ChildAt(I)->UpdateNodeProcesses(RefId, NewDb, CheckOnly)) return false;
  return true;
}

bool TProject::UpdateProcesses(int32_t RefId, const TVantDB& NewDb) {
  int Updated = 0;
  return UpdateProcesses(RefId, NewDb, Updated);
}

bool TProject::UpdateProcesses(int32_t RefId, const TVantDB& NewDb, int& Updated) {
  Updated = 0;
  TVantDBRef* Ref = nullptr;
  if (!FindDbRef(RefId, Ref)) return false;
  // The user learns every process to add to the new database at once, not
  // one per attempt.
  std::vector<TMissing> Missing;
  int Lines = 0;
  FindMissing(*Root, RefId, NewDb, Missing, Lines);
  if (Missing.size() == 1) {
    ShowMessage(TMsgType::Error, FormatMsg(MsgProcessMissing, KindName(Missing[0].Kind),
                                           Missing[0].Name, NewDb.Name));
    return false;
  }
  if (!Missing.empty()) {
    std::string Text =
        FormatMsg(MsgProcessesMissing, {static_cast<int64_t>(Missing.size()), NewDb.Name});
    for (const TMissing& Entry : Missing)
      Text += "\r" + FormatMsg(MsgMissingProcess, KindName(Entry.Kind), Entry.Name);
    ShowMessage(TMsgType::Error, Text);
    return false;
  }
  Root->UpdateNodeProcesses(RefId, NewDb, false);
  // The reference list is sorted by name: take the reference out and put it
  // back at the place of its new name. Another reference of that name stays
  // beside it, since lines refer to both by Id.
  Refs->Remove(Ref);
  Ref->SetName(NewDb.Name);
  Ref->DbNumber = NewDb.DbNumber;
  Ref->Method = NewDb.Method;
  int Index;
  Refs->Search(TSearchKey{Ref, {}, 0}, Index);
  Refs->Insert(Index, Ref);
  Updated = Lines;
  return true;
}
