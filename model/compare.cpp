// SPDX-License-Identifier: GPL-3.0-or-later
// Design variants against a baseline: phase totals, differences, and the
// lines that differ with the effect of each on the life-cycle total.
#include "compare.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>

#include "fileio.h"
#include "linkcache.h"
#include "project.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

const char* const MsgCannotReadVariant = "Cannot read project file %s:\r%s";
const char* const MsgDamagedVariant = "Project file %s is damaged:\r%s";
const char* const MsgDatabaseVariant = "File %s is a process database, not a project.";
const char* const MsgNotProjectVariant = "File %s is not a project file of this program.";

// The reason of a file error without the file's name, which the message
// gives already.
std::string FileErrorReason(const EFileError& Error) {
  if (Error.Problem().FileName.empty()) return Error.what();
  return FileReasonText(Error.Problem()) + ".";
}

// Which total of the life cycle a line's results go into: the life cycle
// line sums its phases; below Product a line counts with its production
// and its disposal; below Use with its use only.
enum class TRole : uint8_t { LifeCycle, Production, Use };

double StoredContribution(const TVantNode& Line, TRole Role) {
  switch (Role) {
    case TRole::LifeCycle:
      return Line.Result(0);
    case TRole::Production:
      return Line.Production + Line.Disposal;
    default:
      return Line.Production;
  }
}

double Contribution(const TNodeTotals& Totals, TRole Role) {
  switch (Role) {
    case TRole::LifeCycle:
      return Totals.Result0;
    case TRole::Production:
      return Totals.Production + Totals.Disposal;
    default:
      return Totals.Production;
  }
}

TShares RootShares() {
  TShares Shares;
  for (TShare& Slot : Shares) Slot = TShare{1, 0};
  return Shares;
}

// Names are mostly written alike on both sides.
bool SameLineName(const std::string& A, const std::string& B) {
  return A == B || SameName(A, B);
}

bool IsGroup(int Kind) {
  return Kind == nkLifeCycle || Kind == nkProduct || Kind == nkUse || Kind == nkProductionPart ||
         Kind == nkUsePart;
}
bool IsLeafLine(int Kind) {
  return IsProcessKind(Kind) || Kind == nkAdditionalLca;
}

// Amounts and values are the same when both are unknown or both hold the
// same number, however they are written. A file keeps a number in 6 bytes,
// so a project read from its file and the same project in memory hold
// numbers equal only at that precision.
bool SameValue(const TFvRec& A, const TFvRec& B) {
  const bool UnknownA = A.Precision == UnknownFv.Precision;
  const bool UnknownB = B.Precision == UnknownFv.Precision;
  if (UnknownA || UnknownB) return UnknownA == UnknownB;
  if (A.Value == B.Value) return true;
  if (!Real48Holds(A.Value) || !Real48Holds(B.Value)) return false;
  uint8_t StoredA[6], StoredB[6];
  DoubleToReal48(A.Value, StoredA);
  DoubleToReal48(B.Value, StoredB);
  return std::memcmp(StoredA, StoredB, sizeof StoredA) == 0;
}

bool SameShares(const TVantNode& A, const TVantNode& B) {
  for (int Route = 1; Route <= RouteCount; ++Route) {
    if (A.IsOwnShare(Route) != B.IsOwnShare(Route)) return false;
    if (A.IsOwnShare(Route) && A.ShareOf(Route) != B.ShareOf(Route)) return false;
  }
  return true;
}

// What the calculation reads of a process in the shown indicator.
bool SameActiveValues(const TVantNode& A, const TVantNode& B) {
  const TIndicatorPnts& GridA = A.ActiveGrid();
  const TIndicatorPnts& GridB = B.ActiveGrid();
  if (!SameValue(GridA.MainValue(MainRowId), GridB.MainValue(MainRowId))) return false;
  if (A.Kind != nkMaterial) return true;
  for (int Route = 1; Route <= RouteCount; ++Route)
    if (!SameValue(GridA.CellValue(MainRowId, Route), GridB.CellValue(MainRowId, Route)))
      return false;
  return true;
}

std::string DatabaseName(const TProject& Project, const TVantNode& Line) {
  TVantDBRef* Ref = nullptr;
  return Project.FindDbRef(Line.DbRefId, Ref) ? Ref->Name : std::string();
}

std::string AmountWithUnit(const TVantNode& Line) {
  return Line.AmountText() + ' ' + Line.UnitText();
}

std::string ProcessText(const TProject& Project, const TVantNode& Line) {
  const std::string Database = DatabaseName(Project, Line);
  return Database.empty() ? Line.Name : Line.Name + " (" + Database + ')';
}

std::string LinkText(const TVantNode& Line, const std::string& File) {
  return File.empty() ? Line.Name : Line.Name + " (" + File + ')';
}

// The shares the line disposes of its material by, inherited ones included
// (after calculating): the routes with a share.
std::string SharesText(const TVantNode& Line) {
  std::string Text;
  for (int Route = 1; Route <= RouteCount; ++Route) {
    if (Line.ShareOf(Route) == 0) continue;
    if (!Text.empty()) Text += ", ";
    Text += RouteName(Route) + ' ' + FormatPercent(Line.ShareOf(Route), false, false) + " %";
  }
  return Text.empty() ? std::string("-") : Text;
}

std::string NameKey(const std::string& Name) {
  std::string Key = Name;
  for (char& C : Key)
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
  return Key;
}

class TComparer {
 public:
  TComparer(const TProject& ABase, const TProject& AVariant, std::vector<TLineChange>& AChanges)
      : Base(ABase), Variant(AVariant), Changes(AChanges) {}

  void Run() {
    std::vector<std::string> Path{"Life cycle"};
    CompareLines(*Base.Root, *Variant.Root, TRole::LifeCycle, Path);
  }

 private:
  const TProject& Base;
  const TProject& Variant;
  std::vector<TLineChange>& Changes;
  // Counts the database use of the lines calculated here, which nothing
  // reads; the compared projects stay as they are.
  TProject Scratch;
  const TResultScale Unscaled{false, BaseIndicatorUnit(), 1.0};

  // What the life-cycle total becomes when Line stands where Baseline
  // stands, less what it is.
  double EffectOf(const TVantNode& Baseline, TVantNode& Line, TRole Role) {
    const TShares ParentShares = Baseline.Parent ? Baseline.Parent->Shares : RootShares();
    std::array<uint8_t, 6> Status{};
    TPhaseRanges Ranges{};
    TNodeTotals Totals;
    Line.CalculateNode(Scratch, ParentShares, Status, Ranges, Totals, Baseline.Number, Unscaled);
    return Contribution(Totals, Role) - StoredContribution(Baseline, Role);
  }

  std::unique_ptr<TVantNode> CopyOf(const TVantNode& Line) { return CloneAs(Line); }

  void Add(const std::vector<std::string>& Path, TChangeKind Kind, std::string Before,
           std::string After, double Effect, const TVantNode& BaseLine) {
    TLineChange Change;
    Change.Path = Path;
    Change.Kind = Kind;
    Change.Before = std::move(Before);
    Change.After = std::move(After);
    Change.Effect = Effect;
    Change.BaseLine = &BaseLine;
    Changes.push_back(std::move(Change));
  }

  // The variant's process (or link) with the baseline's amount, unit and
  // shares.
  std::unique_ptr<TVantNode> WithOtherProcess(const TVantNode& B, const TVantNode& V) {
    std::unique_ptr<TVantNode> Line = CopyOf(V);
    Line->Amount = B.Amount;
    Line->UnitId = B.UnitId;
    Line->Shares = B.Shares;
    return Line;
  }

  void OwnChanges(const TVantNode& B, const TVantNode& V, TRole Role,
                  const std::vector<std::string>& Path) {
    if (IsLeafLine(B.Kind) || IsLeafLine(V.Kind)) {
      if (B.Kind == nkAdditionalLca && V.Kind == nkAdditionalLca) {
        const std::string FileB = B.LcaFilePath(Base.FileName);
        const std::string FileV = V.LcaFilePath(Variant.FileName);
        if (!SameFilePath(FileB, FileV) || !SameActiveValues(B, V) ||
            !SameLineName(B.Name, V.Name)) {
          std::unique_ptr<TVantNode> Line = WithOtherProcess(B, V);
          Add(Path, TChangeKind::Link, LinkText(B, FileB), LinkText(V, FileV),
              EffectOf(B, *Line, Role), B);
        }
      } else if (B.Kind != V.Kind || !SameLineName(B.Name, V.Name) ||
                 B.ProcessUnit != V.ProcessUnit ||
                 !SameName(DatabaseName(Base, B), DatabaseName(Variant, V)) ||
                 !SameActiveValues(B, V)) {
        std::unique_ptr<TVantNode> Line = WithOtherProcess(B, V);
        Add(Path, TChangeKind::Process, ProcessText(Base, B), ProcessText(Variant, V),
            EffectOf(B, *Line, Role), B);
      }
    }
    if (B.UnitId != V.UnitId) {
      // A unit comes with the amount written in it: 1 kg and 1000 g are one
      // change.
      std::unique_ptr<TVantNode> Line = CopyOf(B);
      Line->UnitId = V.UnitId;
      Line->Amount = V.Amount;
      Add(Path, TChangeKind::Unit, AmountWithUnit(B), AmountWithUnit(V), EffectOf(B, *Line, Role),
          B);
    } else if (!SameValue(B.Amount, V.Amount)) {
      std::unique_ptr<TVantNode> Line = CopyOf(B);
      Line->Amount = V.Amount;
      Add(Path, TChangeKind::Amount, AmountWithUnit(B), AmountWithUnit(V), EffectOf(B, *Line, Role),
          B);
    }
    if (!SameShares(B, V)) {
      std::unique_ptr<TVantNode> Line = CopyOf(B);
      for (int Route = 1; Route <= RouteCount; ++Route) {
        if (V.IsOwnShare(Route))
          Line->SetShare(Route, V.ShareOf(Route));
        else
          Line->InheritShare(Route);
      }
      Add(Path, TChangeKind::Shares, SharesText(B), SharesText(V), EffectOf(B, *Line, Role), B);
    }
  }

  void Removed(const TVantNode& B, TRole Role, std::vector<std::string>& Path) {
    Path.push_back(B.Name);
    Add(Path, TChangeKind::Removed, AmountWithUnit(B), std::string(), -StoredContribution(B, Role),
        B);
    Path.pop_back();
  }

  void Added(const TVantNode& Parent, const TVantNode& V, TRole Role,
             std::vector<std::string>& Path) {
    // Calculated as the baseline's parent would calculate it.
    std::unique_ptr<TVantNode> Line = CopyOf(V);
    std::array<uint8_t, 6> Status{};
    TPhaseRanges Ranges{};
    TNodeTotals Totals;
    const double Multiplier = UnitMM->ToBase(Parent.UnitId, Parent.Amount.Value) * Parent.Number;
    Line->CalculateNode(Scratch, Parent.Shares, Status, Ranges, Totals, Multiplier, Unscaled);
    Path.push_back(V.Name);
    Add(Path, TChangeKind::Added, std::string(), AmountWithUnit(V), Contribution(Totals, Role),
        Parent);
    Path.pop_back();
  }

  void CompareLines(const TVantNode& B, const TVantNode& V, TRole Role,
                    std::vector<std::string>& Path) {
    OwnChanges(B, V, Role, Path);
    const int CountB = B.ChildCount();
    const int CountV = V.ChildCount();
    if (CountB == 0 && CountV == 0) return;

    auto ChildRole = [&](int Index) {
      if (Role != TRole::LifeCycle) return Role;
      return Index == 0 ? TRole::Production : TRole::Use;
    };
    auto Descend = [&](int IndexB, const TVantNode& ChildB, const TVantNode& ChildV) {
      if (Role == TRole::LifeCycle)
        Path.push_back(IndexB == 0 ? "Production" : "Use");
      else
        Path.push_back(ChildB.Name);
      CompareLines(ChildB, ChildV, ChildRole(IndexB), Path);
      Path.pop_back();
    };

    if (Role == TRole::LifeCycle) {
      // Product and Use match by their place, whatever they are named.
      for (int I = 0; I < std::min(CountB, CountV); ++I) Descend(I, *B.ChildAt(I), *V.ChildAt(I));
      return;
    }

    // Most parts are the same in both: the same names in the same order.
    bool Aligned = CountB == CountV;
    for (int I = 0; Aligned && I < CountB; ++I) {
      const TVantNode& ChildB = *B.ChildAt(I);
      const TVantNode& ChildV = *V.ChildAt(I);
      Aligned =
          SameLineName(ChildB.Name, ChildV.Name) && IsGroup(ChildB.Kind) == IsGroup(ChildV.Kind);
    }
    if (Aligned) {
      for (int I = 0; I < CountB; ++I) Descend(I, *B.ChildAt(I), *V.ChildAt(I));
      return;
    }

    // By name: the n-th line of a name matches the n-th of that name.
    std::unordered_map<std::string, std::deque<int>> ByName;
    for (int J = 0; J < CountV; ++J) ByName[NameKey(V.ChildAt(J)->Name)].push_back(J);
    std::vector<int> MatchOf(static_cast<size_t>(CountB), -1);
    std::vector<bool> Taken(static_cast<size_t>(CountV), false);
    for (int I = 0; I < CountB; ++I) {
      const TVantNode& ChildB = *B.ChildAt(I);
      auto Found = ByName.find(NameKey(ChildB.Name));
      if (Found == ByName.end() || Found->second.empty()) continue;
      const int J = Found->second.front();
      Found->second.pop_front();
      if (IsGroup(ChildB.Kind) != IsGroup(V.ChildAt(J)->Kind)) continue;
      MatchOf[static_cast<size_t>(I)] = J;
      Taken[static_cast<size_t>(J)] = true;
    }
    // Process lines left over on both sides pair in order, kind by kind.
    std::map<int, std::deque<int>> LeftByKind;
    for (int J = 0; J < CountV; ++J)
      if (!Taken[static_cast<size_t>(J)] && IsLeafLine(V.ChildAt(J)->Kind))
        LeftByKind[V.ChildAt(J)->Kind].push_back(J);
    for (int I = 0; I < CountB; ++I) {
      if (MatchOf[static_cast<size_t>(I)] >= 0) continue;
      const TVantNode& ChildB = *B.ChildAt(I);
      if (!IsLeafLine(ChildB.Kind)) continue;
      auto Left = LeftByKind.find(ChildB.Kind);
      if (Left == LeftByKind.end() || Left->second.empty()) continue;
      const int J = Left->second.front();
      Left->second.pop_front();
      MatchOf[static_cast<size_t>(I)] = J;
      Taken[static_cast<size_t>(J)] = true;
    }
    for (int I = 0; I < CountB; ++I) {
      const int J = MatchOf[static_cast<size_t>(I)];
      if (J >= 0)
        Descend(I, *B.ChildAt(I), *V.ChildAt(J));
      else
        Removed(*B.ChildAt(I), Role, Path);
    }
    for (int J = 0; J < CountV; ++J)
      if (!Taken[static_cast<size_t>(J)]) Added(B, *V.ChildAt(J), Role, Path);
  }
};

}  // namespace

const char* ChangeKindName(TChangeKind Kind) {
  switch (Kind) {
    case TChangeKind::Amount:
      return "amount";
    case TChangeKind::Unit:
      return "unit";
    case TChangeKind::Process:
      return "process";
    case TChangeKind::Shares:
      return "shares";
    case TChangeKind::Link:
      return "link";
    case TChangeKind::Added:
      return "added";
    case TChangeKind::Removed:
      return "removed";
  }
  return "";
}

std::unique_ptr<TProject> ReadVariantFile(const std::string& FileName, std::string& Problem) {
  Problem.clear();
  const std::string Shown = Utf8ToCp1252(FileName);
  std::unique_ptr<TQxObject> Root;
  try {
    if (!ObjectStream) CreateObjectStream();
    if (!ObjectStream->LoadFromFile(FileName, Root)) {
      Problem = FormatMsg(MsgFileTooOld, "project", Shown);
      return nullptr;
    }
  } catch (const EFileNotFound&) {
    Problem = FormatMsg(MsgCannotFindProject, Shown);
    return nullptr;
  } catch (const EFileError& E) {
    Problem = FormatMsg(MsgCannotReadVariant, Shown, FileErrorReason(E));
    return nullptr;
  } catch (const EQxError& E) {
    Problem = FormatMsg(MsgDamagedVariant, Shown, std::string(E.what()));
    return nullptr;
  }
  auto* Project = dynamic_cast<TProject*>(Root.get());
  if (!Project || !Project->Root || !Project->ProductNode || !Project->UseNode) {
    Problem = FormatMsg(
        dynamic_cast<const TVantDB*>(Root.get()) ? MsgDatabaseVariant : MsgNotProjectVariant,
        Shown);
    return nullptr;
  }
  Root.release();
  std::unique_ptr<TProject> Result(Project);
  Result->FileName = FileName;
  return Result;
}

bool CalculateForComparison(TProject& Project, TLinkCache& Cache) {
  int Count = 0;
  bool MethodMismatch = false, Changed = false;
  const bool Linked = Project.RecalcAdditional(Count, MethodMismatch, Changed, Cache);
  Project.Calculate(false);
  return Linked;
}

TPhaseTotals PhaseTotalsOf(const TProject& Project) {
  TPhaseTotals Totals;
  Totals.Production = Project.ProductNode->Production;
  Totals.Use = Project.UseNode->Production;
  Totals.Disposal = Project.ProductNode->Disposal;
  Totals.LifeCycle = Project.Root->Result(0);
  return Totals;
}

TPhaseUnknown PhaseUnknownOf(const TProject& Project) {
  TPhaseUnknown Unknown;
  Unknown.Production = Project.ProductNode->MainStatus != 0;
  Unknown.Use = Project.UseNode->MainStatus != 0;
  Unknown.Disposal = Project.ProductNode->Status != 0;
  Unknown.LifeCycle = Project.Root->Status != 0 || Project.Root->MainStatus != 0;
  return Unknown;
}

bool DifferencePercent(double Base, double Difference, double& Percent) {
  if (Base == 0) return false;
  Percent = Difference / std::fabs(Base) * 100;
  return true;
}

TVariantComparison CompareProjects(const TProject& Base, const TProject& Variant) {
  TVariantComparison Result;
  Result.ProjectName = Variant.ProjectName();
  std::string BaseMethod;
  Base.MethodName(BaseMethod);
  const bool Single = Variant.MethodName(Result.Method);
  Result.Totals = PhaseTotalsOf(Variant);
  Result.Unknown = PhaseUnknownOf(Variant);
  // Projects without processes have no method and go with any.
  Result.SameMethod = BaseMethod != "-" && (Result.Method.empty() || BaseMethod.empty() ||
                                            (Single && SameName(BaseMethod, Result.Method)));
  if (!Result.SameMethod) return Result;

  const TPhaseTotals BaseTotals = PhaseTotalsOf(Base);
  Result.Difference.Production = Result.Totals.Production - BaseTotals.Production;
  Result.Difference.Use = Result.Totals.Use - BaseTotals.Use;
  Result.Difference.Disposal = Result.Totals.Disposal - BaseTotals.Disposal;
  Result.Difference.LifeCycle = Result.Totals.LifeCycle - BaseTotals.LifeCycle;

  TComparer(Base, Variant, Result.Changes).Run();
  std::stable_sort(Result.Changes.begin(), Result.Changes.end(),
                   [](const TLineChange& A, const TLineChange& B) {
                     return std::fabs(A.Effect) > std::fabs(B.Effect);
                   });
  double Size = std::max(std::fabs(BaseTotals.LifeCycle), std::fabs(Result.Totals.LifeCycle));
  for (const TLineChange& Change : Result.Changes) {
    Result.EffectSum += Change.Effect;
    Size = std::max(Size, std::fabs(Change.Effect));
  }
  // Sums made in another order differ in their last digits; what is beyond
  // that is the changes acting on each other.
  Result.Interacting =
      std::fabs(Result.EffectSum - Result.Difference.LifeCycle) > Size * 1e-9 + 1e-300;
  return Result;
}

std::vector<const TVantNode*> LinksLostBySaving(const TProject& Project,
                                                const std::string& NewFile) {
  std::vector<const TVantNode*> Lost;
  std::deque<const TVantNode*> Open{Project.Root.get()};
  while (!Open.empty()) {
    const TVantNode* Node = Open.front();
    Open.pop_front();
    for (int I = 0; I < Node->ChildCount(); ++I) Open.push_back(Node->ChildAt(I));
    if (Node->GetAttrStr(atLcaFile).empty()) continue;
    if (!SameFilePath(Node->LcaFilePath(Project.FileName), Node->LcaFilePath(NewFile)))
      Lost.push_back(Node);
  }
  return Lost;
}
