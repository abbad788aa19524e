// Switching the process lines of one database reference to the equally
// named processes of another database, all or nothing.
#include "project.h"
#include "textutil.h"
#include "unitmm.h"

namespace {

const char* const MsgProcessMissing =
    "Cannot find %s process '%s' in database '%s'. Processes will not be updated.";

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
      Comment = CloneAs(*Process->Comment);
      Remarks = CloneAs(*Process->Remarks);
    }
  }
  for (int I = 0; I < ChildCount(); ++I)
    if (!ChildAt(I)->UpdateNodeProcesses(RefId, NewDb, CheckOnly)) return false;
  return true;
}

bool TProject::UpdateProcesses(int32_t RefId, const TVantDB& NewDb) {
  TVantDBRef* Ref = nullptr;
  if (!FindDbRef(RefId, Ref)) return false;
  if (!Root->UpdateNodeProcesses(RefId, NewDb, true)) return false;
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
  return true;
}
