// SPDX-License-Identifier: GPL-3.0-or-later
// Tree editing on the Production and Use pages: adding, deleting, cutting,
// copying and pasting lines, and choosing a line's process or linked file.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTabWidget>
#include <vector>

#include "databaseform.h"
#include "dialogservice.h"
#include "mainform.h"
#include "maintexts.h"
#include "outputmm.h"
#include "project.h"
#include "qttext.h"
#include "qxclipboard.h"
#include "report.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "version.h"

namespace {

const char* const MsgCannotInsertPart =
    QT_TRANSLATE_NOOP("TMainForm", "You cannot insert a part at this point.");
const char* const MsgMaxLevels = QT_TRANSLATE_NOOP(
    "TMainForm",
    "You cannot insert a part at this point. The tree can have a maximun of %d levels.");
const char* const MsgCannotInsertProcess =
    QT_TRANSLATE_NOOP("TMainForm", "You cannot insert a process at this point.");
const char* const MsgCannotInsertLca =
    QT_TRANSLATE_NOOP("TMainForm", "You cannot insert a additional life cycle at this point.");
const char* const MsgCannotDelete = QT_TRANSLATE_NOOP("TMainForm", "You cannot delete this item.");
const char* const MsgDeleteSubItems =
    QT_TRANSLATE_NOOP("TMainForm", "Delete '%s' and all its sub-items?");
const char* const MsgCannotPaste = QT_TRANSLATE_NOOP(
    "TMainForm", "You cannot insert the contents of the clipboard at this point.");
const char* const MsgPasteMethod = QT_TRANSLATE_NOOP(
    "TMainForm",
    "Cannot insert process(es) from clipboard. These process(es) contain indicator values that "
    "are calculated with a different method.");
const char* const MsgProcessMethod = QT_TRANSLATE_NOOP(
    "TMainForm",
    "Cannot insert process '%s'. This project contains indicator values that are calculated "
    "with a different method.");
const char* const MsgLcaMethod = QT_TRANSLATE_NOOP(
    "TMainForm",
    "Cannot insert life cycle '%s'. It contains indicator values that are calculated with a "
    "different method (%s).");
// The deepest level a part may be put on.
constexpr int MaxLevels = 10;

// Whether a pasted line may stand under Target with everything below it: no
// part deeper than the tree's levels, and no other line deeper than a
// process of the deepest part. A block on the clipboard may come from
// anywhere and be nested to any depth, so every line of it is looked at.
enum class TPasteFit { Fits, WrongPlace, TooDeep };

TPasteFit FitsUnder(const TVantNode& Line, const TVantNode& Target) {
  if (!Line.CanPasteInto(Target)) return TPasteFit::WrongPlace;
  struct TAt {
    const TVantNode* Node;
    int Depth;
  };
  std::vector<TAt> Open{{&Line, Target.Depth() + 1}};
  while (!Open.empty()) {
    const TAt At = Open.back();
    Open.pop_back();
    const bool Part = At.Node->Kind == nkProductionPart || At.Node->Kind == nkUsePart;
    if (At.Depth > (Part ? MaxLevels : MaxLevels + 1)) return TPasteFit::TooDeep;
    for (int I = 0; I < At.Node->ChildCount(); ++I)
      Open.push_back({At.Node->ChildAt(I), At.Depth + 1});
  }
  return TPasteFit::Fits;
}

void Error(const std::string& Text) {
  ShowMessage(TMsgType::Error, Text);
}

// The steps a command makes, gathered into one step of the history.
class TOneStep {
 public:
  TOneStep(TMainForm& AForm, const QString& Text) : Form(AForm) { Form.BeginStep(Text); }
  ~TOneStep() { Form.EndStep(); }
  TOneStep(const TOneStep&) = delete;
  TOneStep& operator=(const TOneStep&) = delete;

 private:
  TMainForm& Form;
};

}  // namespace

// Puts a new line into the current page's outline, as the last child of the
// current line (Mode 2) or as its next sibling (Mode 4), and makes it the
// current row. The tree takes the line over through OutLineUpdated; a new
// process line opens its chooser at once, and a choice cancelled or refused
// takes the line back again, so the answer is whether the line is still
// there.
bool TMainForm::InsertLine(std::unique_ptr<TVantNode> Line, int Mode) {
  const int Page = ActivePhase();
  TPhaseEditView* View = EditView(Page);
  TKelOutLine* Outline = OutLine(Page);
  const int Current = View->CurrentCluster();
  if (Mode == 2) Outline->ExpandNode(Current, 0, true, false);
  TVantNode* Raw = Line.release();
  int Row = -1;
  NewLine = Raw;
  NewLineRefused = false;
  const bool WasModified = ModifiedValue;
  const bool Added = Outline->AddNode(Current, Mode, Raw, Row);
  NewLine = nullptr;
  if (!Added) {
    delete Raw;
    return false;
  }
  // Raw may be gone by now: only its row is looked up.
  Row = RowOfNode(Page, Raw);
  if (Row < 0) return false;
  if (NewLineRefused) {
    // Its process or file was not taken: the line goes again, and with it
    // the step of the command, which gathered the line's coming and going.
    Outline->DeleteNode(Row);
    Gathered.clear();
    if (!WasModified) SetModified(false);
    RecalculateAndRefresh();
    UpdateCommands();
    return false;
  }
  if (View->CurrentCluster() != Row || View->CurrentId() != Page)
    View->SelectCellById(Page, Row, pcItem);
  View->ScrollCellIntoView();
  return true;
}

void TMainForm::Cut1Click() {
  if (!ProjectOpenValue) return;
  CommitEdit();
  const TVantNode* Node = CurrentNode();
  const TOneStep Step(*this, StepText("Cut line '%1'", Node ? Node->Name : std::string()));
  if (CopySelection()) DeleteLine(false);
}

bool TMainForm::CopySelection() {
  const int Page = ActivePhase();
  bool Copied = false;
  if (Page == pgLifeCycle) {
    // The Life cycle report as tab-separated text.
    StoreHeaderFields();
    OutputMM->CsvModule().TextSink = [](const std::string& Text) {
      QGuiApplication::clipboard()->setText(QtText(Text));
    };
    WriteReport(*OutputMM, *Project, omText, rpLifeCycle, ProgramTitle);
    OutputMM->CsvModule().TextSink = nullptr;
    Copied = true;
  } else if (TPhaseEditView* View = EditView(Page)) {
    TVantNode* Node = View->CurrentId() == Page ? NodeAt(Page, View->CurrentCluster()) : nullptr;
    if (Node && !View->Editing() && View->CurrentCell() == pcItem) {
      if (Page == pgDisposal) {
        std::vector<std::string> Lines;
        Node->TextLines(1, Lines);
        QxClipBoard->PutText(Lines);
      } else {
        std::unique_ptr<TVantNode> Copy(static_cast<TVantNode*>(Node->Clone().release()));
        Copy->AttachDbRefs(*Project);
        QxClipBoard->PutObject(Copy.get(), QxClipBoard->TreeFormat);
      }
      Copied = true;
    }
  }
  if (Copied) UpdateCommands();
  return Copied;
}

void TMainForm::Copy1Click() {
  if (!ProjectOpenValue) return;
  CommitEdit();
  if (CopySelection()) return;
  if (TPhaseEditView* View = EditView(ActivePhase())) {
    View->CopyToClipboard();
    UpdateCommands();
  }
}

void TMainForm::Paste1Click() {
  if (!ProjectOpenValue) return;
  const int Page = ActivePhase();
  TPhaseEditView* View = EditView(Page);
  if (!View) return;
  TVantNode* Target = CurrentNode();
  if (!Target || View->Editing() || View->CurrentCell() != pcItem) {
    if (View->PasteFromClipboard()) RecalculateAndRefresh();
    return;
  }
  CommitEdit();
  std::unique_ptr<TQxObject> Obj;
  if (!QxClipBoard->GetObject(QxClipBoard->TreeFormat, Obj) || !Obj) return;
  std::unique_ptr<TVantNode> Pasted(dynamic_cast<TVantNode*>(Obj.get()));
  if (!Pasted) return;
  Obj.release();
  switch (FitsUnder(*Pasted, *Target)) {
    case TPasteFit::Fits:
      break;
    case TPasteFit::WrongPlace:
      Error(MainText(MsgCannotPaste));
      return;
    case TPasteFit::TooDeep:
      Error(FormatMsg(MainText(MsgMaxLevels), int64_t{MaxLevels}));
      return;
  }
  std::string Method;
  Project->MethodName(Method);
  if (!Pasted->RefsMatchMethod(Method)) {
    Error(MainText(MsgPasteMethod));
    return;
  }
  // Pasted lines may bring the project references to other databases.
  const TRefsState RefsBefore = TRefsState::Of(*Project);
  Pasted->ResolveDbRefs(*Project);
  TVantNode& Line = *Pasted;
  Target->AddChild(std::move(Pasted));
  PushStep(InsertStep(StepTarget, Line, StepText("Paste line '%1'", Line.Name), &RefsBefore));
  Recalculate();
  TKelOutLine& Outline = *Pages[Page].Outline;
  const int TargetRow = View->CurrentCluster();
  Outline.ExpandNode(TargetRow, 0, true, false);
  // The Disposal page shows the pasted materials too; its view lays out
  // once at the end, and, as the paste recalculates anyway, raises no
  // change of data of its own.
  TKelOutLine& Disposal = *Pages[pgDisposal].Outline;
  const bool Mirrored = Page == pgProduction && Disposal.EditView();
  const bool DisposalWas = Disposal.Updating();
  if (Mirrored) Disposal.SetUpdating(true);
  FillOutline(Line, Outline, TargetRow);
  if (Mirrored) Disposal.SetUpdating(DisposalWas);
  const int Row = RowOfNode(Page, &Line);
  if (Row >= 0) {
    Outline.ExpandNode(Row, 0, true, true);
    View->SelectCellById(Page, Row, pcItem);
    int Last = Row;
    while (Last + 1 < Outline.Count() && NodeAt(Page, Last + 1) &&
           NodeAt(Page, Last + 1)->Depth() > Line.Depth())
      ++Last;
    View->ScrollRangeIntoView(Page, Row, Last, pcItem);
  }
  SetModified(true);
  RefreshViews();
}

void TMainForm::Deleteitem1Click() {
  if (!ProjectOpenValue) return;
  CommitEdit();
  DeleteLine(true);
}

void TMainForm::DeleteLine(bool Confirm) {
  TVantNode* Node = CurrentNode();
  if (!Node) return;
  if (Node->Kind == nkLifeCycle || Node->Kind == nkProduct || Node->Kind == nkUse) {
    Error(MainText(MsgCannotDelete));
    return;
  }
  if (Node->Kind > nkAdditionalLca) return;
  if (Confirm && Node->ChildCount() > 0 &&
      ShowMessage(TMsgType::Confirmation, FormatMsg(MainText(MsgDeleteSubItems), Node->Name),
                  TMsgButtons::YesNo) != TMsgResult::Yes)
    return;
  const int Page = ActivePhase();
  TPhaseEditView* View = EditView(Page);
  Pages[Page].Outline->DeleteNode(View->CurrentCluster());
  SetModified(true);
  RecalculateAndRefresh();
  UpdateCommands();
}

void TMainForm::AddPart1Click() {
  if (!ProjectOpenValue) return;
  TVantNode* Node = CurrentNode();
  if (!Node) return;
  CommitEdit();
  const int K = Node->Kind;
  if (K != nkProduct && K != nkUse && K != nkProductionPart && K != nkUsePart) {
    Error(MainText(MsgCannotInsertPart));
    return;
  }
  if (Node->Depth() > MaxLevels - 1) {
    Error(FormatMsg(MainText(MsgMaxLevels), int64_t{MaxLevels}));
    return;
  }
  auto Line = std::make_unique<TVantNode>(0);
  Line->Kind = (K == nkProduct || K == nkProductionPart) ? nkProductionPart : nkUsePart;
  Line->SetName(KindName(Line->Kind));
  Line->Amount = OneFv;
  Line->UnitId = 1;
  const TOneStep Step(*this, StepText("Add part"));
  if (!InsertLine(std::move(Line), 2)) return;
  SetModified(true);
  RecalculateAndRefresh();
}

void TMainForm::AddPcSpeedBtnClick() {
  if (!ProjectOpenValue) return;
  TVantNode* Node = CurrentNode();
  if (!Node) return;
  CommitEdit();
  if (Node->Kind == nkLifeCycle || Node->Kind > nkAdditionalLca) {
    Error(MainText(MsgCannotInsertProcess));
    return;
  }
  auto Line = std::make_unique<TVantNode>(0);
  Line->Kind = nkNone;
  Line->UnitId = 28;
  Line->ProcessUnit = 28;
  Line->Amount = ZeroFv;
  const int K = Node->Kind;
  const bool Container = K == nkProduct || K == nkUse || K == nkProductionPart || K == nkUsePart;
  // The new line, its process chosen at once, is one step.
  const TOneStep Step(*this, StepText("Add process"));
  if (!InsertLine(std::move(Line), Container ? 2 : 4)) return;
  SetModified(true);
  UpdateCommands();
}

void TMainForm::AddSubLCA1Click() {
  if (!ProjectOpenValue || ActivePhase() != pgUse) return;
  TVantNode* Node = CurrentNode();
  if (!Node) return;
  CommitEdit();
  const int K = Node->Kind;
  int Mode = 0;
  if (K == nkUse || K == nkUsePart)
    Mode = 2;
  else if (K >= nkMaterial && K <= nkAdditionalLca)
    Mode = 4;
  if (Mode == 0) {
    Error(MainText(MsgCannotInsertLca));
    return;
  }
  auto Line = std::make_unique<TVantNode>(0);
  Line->Kind = nkAdditionalLca;
  Line->UnitId = 42;
  Line->ProcessUnit = 42;
  const TOneStep Step(*this, StepText("Add additional life cycle"));
  if (!InsertLine(std::move(Line), Mode)) return;
  SetModified(true);
  UpdateCommands();
}

void TMainForm::Expandwholetree1Click() {
  TPhaseEditView* View = EditView(ActivePhase());
  TKelOutLine* Outline = OutLine(ActivePhase());
  if (!ProjectOpenValue || !View || Outline->Count() == 0) return;
  CommitEdit();
  Outline->ExpandNode(0, 0, true, true);
  View->ScrollRangeIntoView(ActivePhase(), 0, Outline->Count() - 1, 0);
}

bool TMainForm::ChooseProcess(int Phase) {
  TVantNode* Line = CurrentNode();
  if (!Line || !Project) return false;
  const bool WasMaterial = Line->Kind == nkMaterial;
  TVantBase* Process = nullptr;
  TVantDB* Database = nullptr;
  if (!BrowseProcess(Phase, *Line, Process, Database)) {
    // A new line whose browser was cancelled goes again.
    if (Line == NewLine) NewLineRefused = true;
    return false;
  }
  if (!Project->MethodCompatible(Database->Method)) {
    Error(FormatMsg(MainText(MsgProcessMethod), Process->Name));
    if (Line == NewLine)
      NewLineRefused = true;
    else if (Line->Name.empty())
      DeleteLine(false);
    return false;
  }
  TLineRecorder Recorder(*Project);
  Recorder.Watch(*Line);
  Line->DbRefId = Project->FindOrAddDbRef(Database->Name, Database->Method, Database->DbNumber);
  const int16_t OldUnit = Line->UnitId;
  const int32_t DbRefId = Line->DbRefId;
  Line->TVantBase::Assign(*Process);
  Line->DbRefId = DbRefId;
  Line->ProcessUnit = Process->UnitId;
  if (UnitMM->SameQuantity(OldUnit, Line->UnitId))
    Line->UnitId = OldUnit;
  else
    Line->Amount = ZeroFv;
  if (Phase == phProduction && WasMaterial != (Line->Kind == nkMaterial))
    MirrorDisposalNode(*Line, Line->Kind == nkMaterial ? leInserted : leRemoved);
  PushStep(Recorder.Finish(StepTarget, StepText("Choose process '%1'", Line->Name)));
  SetModified(true);
  RecalculateAndRefresh();
  return true;
}

bool TMainForm::ChooseLifeCycleFile() {
  TVantNode* Line = CurrentNode();
  if (!Line || !Project || Line->Kind != nkAdditionalLca) return false;
  const std::string ProjectFile = Project->FileName;
  const std::string OldPath = Line->LcaFilePath(ProjectFile);
  QString Start;
  if (OldPath.empty())
    Start =
        QDir(QFileInfo(QFile::decodeName(ProjectFile.c_str())).absolutePath()).filePath("*.VPJ");
  else
    Start = QFile::decodeName(OldPath.c_str());
  const QString Chosen = DialogService().OpenFileName(
      this, QCoreApplication::translate("TMainForm", "Open Additional Life Cycle"), Start,
      QCoreApplication::translate("TMainForm", ProjectFilter));
  if (Chosen.isEmpty()) {
    // A new line whose file dialog was cancelled goes again.
    if (Line == NewLine) NewLineRefused = true;
    return false;
  }
  TLineRecorder Recorder(*Project);
  Recorder.Watch(*Line);
  Line->SetLcaFile(ProjectFile, QFile::encodeName(Chosen).toStdString());
  ResetLifeCycleCheckList(*Project);
  int Count = 0;
  bool MethodMismatch = false, Changed = false;
  std::string Method;
  bool Ok = false;
  try {
    Ok = Line->CalcLinkedLifeCycle(ProjectFile, Count, MethodMismatch, Changed, Method, *Project,
                                   LinkCache);
  } catch (const std::exception& E) {
    Error(E.what());
    Ok = false;
  }
  if (Ok && !MethodMismatch && Project->MethodCompatible(Method)) {
    PushStep(Recorder.Finish(StepTarget, StepText("Link life cycle '%1'", Line->Name)));
    SetModified(true);
    RecalculateAndRefresh();
    return true;
  }
  if (Ok) Error(FormatMsg(MainText(MsgLcaMethod), Line->Name, Method));
  // The line goes back to what it was, its values from the file included.
  Recorder.Revert(*Project);
  if (Line == NewLine)
    NewLineRefused = true;
  else if (Line->Name.empty())
    DeleteLine(false);
  return false;
}
