// The life-cycle calculation: impacts per line and phase, ranges for bars,
// unknown markers, database use, the display unit, and additional life
// cycles taken over from other project files.
#include <cmath>

#include "displaymode.h"
#include "project.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"

namespace {

const char* const MsgCannotFindLinked =
    "Cannot find project file %s with additional life cycle when calculating life cycle '%s'.";
const char* const MsgCircular = "Circular reference to life cycle '%s' (%s) in life cycle '%s'.";

void ProcessMessages() {
  if (ProcessMessagesHook) ProcessMessagesHook();
}

TCheckObjStrList& CheckList() {
  CreateLifeCycleCheckList();
  return *LifeCycleCheckList;
}

// Production of a process or linked line: the amount in its quantity's
// reference unit, times the value per one process unit.
double ProcessImpact(const TVantNode& Node, double BaseAmount, double Multiplier) {
  const double Value = Node.ActiveGrid().MainValue(MainRowId).Value;
  return BaseAmount * Multiplier * UnitMM->FromBase(Node.ProcessUnit, Value);
}

bool IsPhaseGroup(int Kind) {
  return Kind == nkProduct || Kind == nkProductionPart;
}
bool IsUseGroup(int Kind) {
  return Kind == nkUse || Kind == nkUsePart;
}

// Walks a Use subtree for additional life cycle lines (depth-first, every
// child visited even after a failure).
bool WalkAdditional(TVantNode& Node, const std::string& BaseFile, TProject& Containing, int& Count,
                    bool& MethodMismatch, bool& Changed) {
  bool Succeeded = true;
  if (Node.Kind == nkAdditionalLca) {
    std::string Method;
    Succeeded =
        Node.CalcLinkedLifeCycle(BaseFile, Count, MethodMismatch, Changed, Method, Containing);
    ++Count;
  }
  if (!Succeeded) return false;
  for (int I = 0; I < Node.ChildCount(); ++I)
    if (!WalkAdditional(*Node.ChildAt(I), BaseFile, Containing, Count, MethodMismatch, Changed))
      Succeeded = false;
  return Succeeded;
}

}  // namespace

void TVantNode::CalculateNode(TProject& Project, const TShares& ParentShares,
                              std::array<uint8_t, 6>& OutStatus, TPhaseRanges& Ranges,
                              double& OutProduction, double& OutDisposal, double Multiplier) {
  ResultUnit = BaseIndicatorUnit();
  Number = Multiplier;
  std::array<uint8_t, 6> Reported{};
  Status = 0;
  for (size_t Route = 0; Route < Shares.size(); ++Route)
    if (Shares[Route].Own == 0) Shares[Route].Share = ParentShares[Route].Share;
  Project.CountDbUse(DbRefId);
  const double A = UnitMM->ToBase(UnitId, Amount.Value);

  switch (Kind) {
    case nkLifeCycle:
    case nkProduct:
    case nkUse:
    case nkProductionPart:
    case nkUsePart:
      Production = 0;
      Disposal = 0;
      for (int I = 0; I < ChildCount(); ++I) {
        std::array<uint8_t, 6> ChildStatus{};
        double P = 0, D = 0;
        ChildAt(I)->CalculateNode(Project, Shares, ChildStatus, Ranges, P, D, A * Multiplier);
        Production += P;
        Disposal += D;
        for (size_t Route = 0; Route < ChildStatus.size(); ++Route) {
          if (ChildStatus[Route] == 1 || ChildStatus[Route] == 2) {
            Reported[Route] = 2;
            Status = 2;
          }
        }
      }
      break;
    case nkMaterial: {
      Production = ProcessImpact(*this, A, Multiplier);
      const TIndicatorPnts& Grid = ActiveGrid();
      double PerUnit = 0;
      for (int Route = 1; Route <= RouteCount; ++Route) {
        const TFvRec Cell = Grid.CellValue(MainRowId, Route);
        if (IsUnknownFv(Cell)) {
          Reported[static_cast<size_t>(Route)] = 1;
          Status = 1;
        } else {
          PerUnit += Shares[static_cast<size_t>(Route)].Share * Cell.Value / 10000;
        }
      }
      // Disposal values are per reference unit of the amount's quantity.
      Disposal = A * Multiplier * PerUnit;
      break;
    }
    case nkEnergy:
    case nkTransport:
    case nkProcessing:
    case nkServices:
    case nkAdditionalLca:
      Production = ProcessImpact(*this, A, Multiplier);
      Disposal = 0;
      break;
    default:
      Production = 0;
      Disposal = 0;
      break;
  }

  RouteStatus = Reported;
  OutStatus = Reported;
  OutProduction = Production;
  OutDisposal = Disposal;

  const int ParentKind = Parent ? static_cast<int>(Parent->Kind) : static_cast<int>(nkNone);
  if (Kind == nkLifeCycle) {
    TRange& Life = Ranges[rgLifeCycle];
    Life.Widen(Result(0));
    for (int Phase : {rgProduction, rgUse, rgDisposal}) {
      Life.Widen(Ranges[static_cast<size_t>(Phase)].Max);
      Life.Widen(Ranges[static_cast<size_t>(Phase)].Min);
    }
  } else if (IsPhaseGroup(Kind) || (IsProcessKind(Kind) && IsPhaseGroup(ParentKind))) {
    Ranges[rgProduction].Widen(Production);
    Ranges[rgDisposal].Widen(Disposal);
  } else if (IsUseGroup(Kind) || Kind == nkAdditionalLca ||
             (IsProcessKind(Kind) && IsUseGroup(ParentKind))) {
    // Process lines under Use have bars in the Use view as well, so they
    // bound its range too.
    Ranges[rgUse].Widen(Production);
  }
}

void TVantNode::Rescale(int16_t Unit, double Factor) {
  Production *= Factor;
  Disposal *= Factor;
  ResultUnit = Unit;
  for (int I = 0; I < ChildCount(); ++I) ChildAt(I)->Rescale(Unit, Factor);
}

void TProject::Calculate(bool AutoScale) {
  for (TQxObject* Item : Refs->List())
    if (auto* Ref = dynamic_cast<TVantDBRef*>(Item)) Ref->UseCount = 0;
  TShares RootShares;
  for (TShare& Slot : RootShares) Slot = TShare{1, 0};
  PhaseRanges = TPhaseRanges{};
  std::array<uint8_t, 6> Status{};
  double Production = 0, Disposal = 0;
  Root->CalculateNode(*this, RootShares, Status, PhaseRanges, Production, Disposal, 1.0);
  DisplayUnit = BaseIndicatorUnit();
  ScaleFactor = 1.0;
  if (AutoScale) {
    const TRange& Life = PhaseRanges[rgLifeCycle];
    const double Magnitude = std::fabs(Life.Min) > Life.Max ? std::fabs(Life.Min) : Life.Max;
    if (UnitMM->AutoScaleUnit(DisplayUnit, ScaleFactor, Magnitude)) {
      Root->Rescale(DisplayUnit, ScaleFactor);
      for (TRange& Range : PhaseRanges) {
        Range.Min *= ScaleFactor;
        Range.Max *= ScaleFactor;
      }
    }
  }
  for (int I = 0; I < Refs->Count();) {
    const auto* Ref = dynamic_cast<const TVantDBRef*>(Refs->At(I));
    if (Ref && Ref->UseCount == 0)
      Refs->FreeAt(I);
    else
      ++I;
  }
}

bool TProject::RecalcAdditional(int& Count, bool& MethodMismatch, bool& Changed) {
  TCheckObjStrList& Names = CheckList();
  Names.Clear();
  Names.Add(std::make_unique<TViewKey>(0, false, ProjectName(), 0, 0, 0, 0));
  Count = 0;
  MethodMismatch = false;
  Changed = false;
  return WalkAdditional(*UseNode, FileName, *this, Count, MethodMismatch, Changed);
}

bool TVantNode::CalcLinkedLifeCycle(const std::string& ProjectFile, int& Count,
                                    bool& MethodMismatch, bool& Changed, std::string& Method,
                                    TProject& Project) {
  const std::string Path = LcaFilePath(ProjectFile);
  if (Path.empty()) return false;

  auto CannotFind = [&] {
    ShowMessage(TMsgType::Error,
                FormatMsg(MsgCannotFindLinked, Utf8ToCp1252(Path), Project.ProjectName()));
    return false;
  };
  std::unique_ptr<TProject> Linked;
  try {
    if (!ObjectStream) CreateObjectStream();
    std::unique_ptr<TQxObject> Root;
    if (ObjectStream->LoadFromFile(Path, Root)) {
      // A database or any other file of this format is not a project.
      Linked.reset(dynamic_cast<TProject*>(Root.get()));
      if (Linked) Root.release();
    }
  } catch (const EQxError&) {
    // Missing, unreadable and damaged files are all reported alike.
  }
  if (!Linked) return CannotFind();
  Linked->FileName = Path;

  Linked->MethodName(Method);
  if (!Project.MethodCompatible(Method)) MethodMismatch = true;
  if (Name != Linked->ProjectName()) Changed = true;
  Name = Linked->ProjectName();

  TCheckObjStrList& Names = CheckList();
  if (Names.ContainsName(Name)) {
    ShowMessage(TMsgType::Error,
                FormatMsg(MsgCircular, Name, Utf8ToCp1252(Path), Project.ProjectName()));
    return false;
  }
  Names.Add(std::make_unique<TViewKey>(0, false, Name, 0, 0, 0, 0));
  ProcessMessages();
  bool LinkedChanged = false;
  const bool Succeeded =
      WalkAdditional(*Linked->UseNode, Path, *Linked, Count, MethodMismatch, LinkedChanged);
  if (Succeeded) {
    Linked->Calculate(false);
    const double Total = Linked->Root->Result(0);
    TIndicatorPnts& Grid = ActiveGrid();
    if (Grid.MainValue(MainRowId).Value != Total) Changed = true;
    Grid.SetMainNumber(MainRowId, Total);
  }
  TQxObject* Entry = nullptr;
  if (Names.FindName(Name, Entry)) Names.FreeItem(Entry);
  ProcessMessages();
  return Succeeded;
}
