// SPDX-License-Identifier: GPL-3.0-or-later
// The life-cycle calculation: impacts per line and phase, ranges for bars,
// unknown markers, database use, the display unit, and additional life
// cycles taken over from other project files.
#include <array>
#include <cmath>
#include <cstring>

#include "displaymode.h"
#include "fileio.h"
#include "linkcache.h"
#include "objectblocks.h"
#include "project.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"

namespace {

// Whether a total calculated anew equals the one taken over before, at the
// precision a file keeps: a project read from its file holds the total in 6
// bytes, the calculation in 8, so an exact comparison would report every
// link of an opened project as changed.
bool SameAsStored(double Old, double New) {
  if (Old == New) return true;
  if (!Real48Holds(Old) || !Real48Holds(New)) return false;
  uint8_t A[6], B[6];
  DoubleToReal48(Old, A);
  DoubleToReal48(New, B);
  return std::memcmp(A, B, sizeof A) == 0;
}

const char* const MsgCannotFindLinked =
    "Cannot find project file %s with additional life cycle when calculating life cycle '%s'.";
const char* const MsgCannotReadLinked =
    "Cannot read project file %s with additional life cycle when calculating life cycle '%s':\r%s";
const char* const MsgDamagedLinked =
    "Project file %s with additional life cycle is damaged (calculating life cycle '%s'):\r%s";
const char* const MsgDatabaseLinked =
    "File %s with additional life cycle is a process database, not a project (calculating life "
    "cycle '%s').";
const char* const MsgNotProjectLinked =
    "File %s with additional life cycle is not a project file of this program (calculating life "
    "cycle '%s').";
const char* const MsgLinkedTooLarge =
    "The total of life cycle '%s' (%s) is beyond what a project file can store; it is not taken "
    "over into life cycle '%s'.";

// The reason of a file error without the file's name, which the message
// gives already.
std::string FileErrorReason(const EFileError& Error) {
  if (Error.Problem().FileName.empty()) return Error.what();
  return FileReasonText(Error.Problem()) + ".";
}
const char* const MsgCircular = "Circular reference to life cycle '%s' (%s) in life cycle '%s'.";

void ProcessMessages() {
  if (ProcessMessagesHook) ProcessMessagesHook();
}

TCheckObjStrList& CheckList() {
  CreateLifeCycleCheckList();
  return *LifeCycleCheckList;
}

// The factors of the units by number, for the walk: the same factor, and
// so the same bits, as the unit manager's conversions give.
constexpr int FactorLimit = 128;
const std::array<double, FactorLimit>& UnitFactors() {
  static const std::array<double, FactorLimit> Factors = [] {
    std::array<double, FactorLimit> Table{};
    for (int Id = 0; Id < FactorLimit; ++Id)
      Table[static_cast<size_t>(Id)] = UnitMM->UnitFactor(static_cast<int16_t>(Id));
    return Table;
  }();
  return Factors;
}

// Asks for the memory of a line the walk will reach soon: lines are visited
// in the order they were made, but too far apart in memory for the
// processor to guess the next one, so without this every line waits for
// its memory.
// Inlined from the start, as every function that asks for memory here: as a
// call of its own, such a function counts as doing nothing and is left out.
[[gnu::always_inline]] inline void Prefetch(const void* Data, size_t Size) {
#if defined(__GNUC__)
  const char* Bytes = static_cast<const char*>(Data);
  for (size_t Offset = 0; Offset < Size; Offset += 64) __builtin_prefetch(Bytes + Offset);
#else
  (void)Data;
  (void)Size;
#endif
}

// Writes Value into Field unless Field holds its bits already: a line whose
// results did not change since the last calculation is only read, so its
// memory need not be written back.
template <class T>
void Keep(T& Field, const T& Value) {
  if (std::memcmp(&Field, &Value, sizeof(T)) != 0) Field = Value;
}

bool IsPhaseGroup(int Kind) {
  return Kind == nkProduct || Kind == nkProductionPart;
}
bool IsUseGroup(int Kind) {
  return Kind == nkUse || Kind == nkUsePart;
}

}  // namespace

// What stays the same for every line of one calculation.
class TCalcWalk {
 public:
  TCalcWalk(TProject& AProject, TPhaseRanges& ARanges, const TResultScale& AScale)
      : Project(AProject), Ranges(ARanges), Scale(AScale), Factors(UnitFactors()) {}

  TProject& Project;
  TPhaseRanges& Ranges;
  const TResultScale& Scale;
  const std::array<double, FactorLimit>& Factors;

  // Counts the use of a reference as the project's CountDbUse does; lines
  // side by side mostly name the same reference, so the last one is kept.
  void CountDbUse(int32_t Id) {
    if (!HasLastRef || Id != LastRefId) {
      LastRef = Project.CountedDbRef(Id);
      LastRefId = Id;
      HasLastRef = true;
    }
    if (LastRef) ++LastRef->UseCount;
  }

  double Factor(int16_t Unit) const {
    if (Unit >= 0 && Unit < FactorLimit) return Factors[static_cast<size_t>(Unit)];
    return UnitMM->UnitFactor(Unit);
  }
  // As the unit manager's ToBase and FromBase.
  double ToBase(int16_t Unit, double Value) const { return Factor(Unit) * Value; }
  double FromBase(int16_t Unit, double Value) const {
    const double F = Factor(Unit);
    return F != 0 ? Value / F : 0;
  }
  // Production of a process or linked line: the amount in its quantity's
  // reference unit, times the value per one process unit.
  double ProcessImpact(int16_t ProcessUnit, double Value, double BaseAmount,
                       double Multiplier) const {
    return BaseAmount * Multiplier * FromBase(ProcessUnit, Value);
  }

  // What the walk reads of a line: from the kind to the children it keeps.
  [[gnu::always_inline]] static void PrefetchLine(const TQxObject* Item) {
    const auto* Line = static_cast<const TVantNode*>(Item);
    const char* Hot = reinterpret_cast<const char*>(&Line->Kind);
    const char* End = reinterpret_cast<const char*>(&Line->Children);
    Prefetch(Hot, static_cast<size_t>(End - Hot));
  }

  // Asks for the memory of the line made a few lines after Line, where the
  // walk of a tree read or made in order goes soon: far ahead the line
  // itself; nearer, where it has come by now, the list of its children.
  // Only for a line made by new, which puts it in the blocks of lines.
  [[gnu::always_inline]] static void PrefetchFollowing(const TVantNode* Line) {
#if VANTOR_LINE_BLOCKS && defined(__GNUC__)
    constexpr size_t LineAhead = 12, ListAhead = 6;
    if (const void* Far = TLineBlocks::After(Line, LineAhead)) {
      // The three cache lines from the kind to the children.
      static_assert(sizeof(TVantNode) - LineHotOffset <= 3 * 64);
      const char* Hot = static_cast<const char*>(Far) + LineHotOffset;
      __builtin_prefetch(Hot);
      __builtin_prefetch(Hot + 64);
      __builtin_prefetch(Hot + 128);
    }
    if (const void* Near = TLineBlocks::After(Line, ListAhead)) {
      // A slot that held a line holds its fields still, if freed since; a
      // list pointer gone stale is only asked for, never read.
      const auto* Next = static_cast<const TVantNode*>(Near);
      if (Next->ChildItemCount > static_cast<int>(Next->FewChildren.size()))
        __builtin_prefetch(Next->ChildItems);
    }
#else
    (void)Line;
#endif
  }

 private:
  int32_t LastRefId = 0;
  bool HasLastRef = false;
  TVantDBRef* LastRef = nullptr;
};

void TVantNode::CalculateNode(TProject& Project, const TShares& ParentShares,
                              std::array<uint8_t, 6>& OutStatus, TPhaseRanges& Ranges,
                              TNodeTotals& Totals, double Multiplier, const TResultScale& Scale) {
  TCalcWalk Walk(Project, Ranges, Scale);
  CalcLine(Walk, ParentShares, Parent ? Parent->Kind : uint8_t(nkNone), OutStatus, Totals,
           Multiplier);
}

void TVantNode::CalcLine(TCalcWalk& Walk, const TShares& ParentShares, uint8_t ParentKind,
                         std::array<uint8_t, 6>& OutStatus, TNodeTotals& Totals,
                         double Multiplier) {
  Keep(Number, Multiplier);
  std::array<uint8_t, 6> Reported{};
  uint8_t NodeStatus = 0;
  uint8_t NodeMain = 0;
  for (size_t Route = 0; Route < Shares.size(); ++Route)
    if (Shares[Route].Own == 0) Keep(Shares[Route].Share, ParentShares[Route].Share);
  Walk.CountDbUse(DbRefId);
  const double A = Walk.ToBase(UnitId, Amount.Value);

  double P = 0, D = 0;
  // Result(0) and Result(1) of the first two children, which a life cycle
  // line sums; taken before any scaling.
  TNodeTotals First, Second;
  switch (Kind) {
    case nkLifeCycle:
    case nkProduct:
    case nkUse:
    case nkProductionPart:
    case nkUsePart: {
      const int Count = ChildItemCount;
      TQxObject* const* Items = ChildItems;
      // Lines made in the order of the walk are asked for by
      // PrefetchFollowing; the children a few places ahead are asked for
      // here as well, for a tree whose lines were inserted since.
      constexpr int Ahead = 4;
      for (int I = 1; I < Count && I < Ahead; ++I) TCalcWalk::PrefetchLine(Items[I]);
      for (int I = 0; I < Count; ++I) {
        if (I + Ahead < Count) TCalcWalk::PrefetchLine(Items[I + Ahead]);
        std::array<uint8_t, 6> ChildStatus{};
        TNodeTotals Child;
        // Only nodes are ever among the children, each made on its own,
        // so in the blocks of lines (where the line the walk started from,
        // which may stand anywhere, need not be).
        auto* Line = static_cast<TVantNode*>(Items[I]);
        TCalcWalk::PrefetchFollowing(Line);
        Line->CalcLine(Walk, Shares, Kind, ChildStatus, Child, A * Multiplier);
        P += Child.Production;
        D += Child.Disposal;
        if (Line->MainStatus != 0) NodeMain = 2;
        if (I == 0) First = Child;
        if (I == 1) Second = Child;
        for (size_t Route = 0; Route < ChildStatus.size(); ++Route) {
          if (ChildStatus[Route] == 1 || ChildStatus[Route] == 2) {
            Reported[Route] = 2;
            NodeStatus = 2;
          }
        }
      }
      break;
    }
    case nkMaterial: {
      const TActiveRow& Values = RowFrom == (ShowCO2 ? 2 : 1) ? Row : ActiveRow();
      P = Walk.ProcessImpact(ProcessUnit, Values.Main, A, Multiplier);
      // An unknown main value counts as 0, and the result says so.
      if (RowUnknown & 1u) NodeMain = 1;
      double PerUnit = 0;
      for (size_t Route = 1; Route <= RouteCount; ++Route) {
        if (RowUnknown & (1u << Route)) {
          Reported[Route] = 1;
          NodeStatus = 1;
        } else {
          PerUnit += Shares[Route].Share * Values.Routes[Route - 1] / 10000;
        }
      }
      // Disposal values are per reference unit of the amount's quantity.
      D = A * Multiplier * PerUnit;
      break;
    }
    case nkEnergy:
    case nkTransport:
    case nkProcessing:
    case nkServices:
    case nkAdditionalLca: {
      const TActiveRow& Values = RowFrom == (ShowCO2 ? 2 : 1) ? Row : ActiveRow();
      P = Walk.ProcessImpact(ProcessUnit, Values.Main, A, Multiplier);
      if (RowUnknown & 1u) NodeMain = 1;
      break;
    }
    default:
      break;
  }

  // What Result gives, from the figures before scaling.
  Totals.Production = P;
  Totals.Disposal = D;
  if (Kind == nkLifeCycle) {
    const double Life = ChildItemCount == 2 ? Second.Result0 + First.Result0 + First.Result1 : 0.0;
    Totals.Result0 = Life;
    Totals.Result1 = Life;
  } else if (Kind >= nkProduct && Kind <= nkAdditionalLca) {
    Totals.Result0 = P;
    Totals.Result1 = D;
  }

  const TResultScale& Scale = Walk.Scale;
  Keep(Status, NodeStatus);
  Keep(MainStatus, NodeMain);
  Keep(RouteStatus, Reported);
  OutStatus = Reported;
  Keep(Production, Scale.Scaled ? P * Scale.Factor : P);
  Keep(Disposal, Scale.Scaled ? D * Scale.Factor : D);
  Keep(ResultUnit, Scale.Unit);

  TPhaseRanges& Ranges = Walk.Ranges;
  if (Kind == nkLifeCycle) {
    TRange& Life = Ranges[rgLifeCycle];
    Life.Widen(Totals.Result0);
    for (int Phase : {rgProduction, rgUse, rgDisposal}) {
      Life.Widen(Ranges[static_cast<size_t>(Phase)].Max);
      Life.Widen(Ranges[static_cast<size_t>(Phase)].Min);
    }
  } else if (IsPhaseGroup(Kind) || (IsProcessKind(Kind) && IsPhaseGroup(ParentKind))) {
    Ranges[rgProduction].Widen(P);
    Ranges[rgDisposal].Widen(D);
  } else if (IsUseGroup(Kind) || Kind == nkAdditionalLca ||
             (IsProcessKind(Kind) && IsUseGroup(ParentKind))) {
    // Process lines under Use have bars in the Use view as well, so they
    // bound its range too.
    Ranges[rgUse].Widen(P);
  }
}

namespace {

bool SameScale(const TResultScale& A, const TResultScale& B) {
  return A.Scaled == B.Scaled && A.Unit == B.Unit &&
         std::memcmp(&A.Factor, &B.Factor, sizeof A.Factor) == 0;
}

}  // namespace

void TProject::Calculate(bool AutoScale) {
  RefIndex.clear();
  for (TQxObject* Item : Refs->List()) {
    bool Seen = false;
    for (const auto& Entry : RefIndex) Seen = Seen || Entry.first == Item->Id;
    if (!Seen) RefIndex.emplace_back(Item->Id, dynamic_cast<TVantDBRef*>(Item));
  }
  // The walk only counts; nothing in it changes the list.
  struct TIndexed {
    bool& Flag;
    ~TIndexed() { Flag = false; }
  } Indexed{RefIndexed};
  RefIndexed = true;
  TShares RootShares;
  for (TShare& Slot : RootShares) Slot = TShare{1, 0};
  const int16_t BaseUnit = BaseIndicatorUnit();
  const TResultScale Unscaled{false, BaseUnit, 1.0};
  auto Walk = [&](const TResultScale& Scale) {
    for (TQxObject* Item : Refs->List())
      if (auto* Ref = dynamic_cast<TVantDBRef*>(Item)) Ref->UseCount = 0;
    PhaseRanges = TPhaseRanges{};
    std::array<uint8_t, 6> Status{};
    TNodeTotals Totals;
    Root->CalculateNode(*this, RootShares, Status, PhaseRanges, Totals, 1.0, Scale);
  };
  // Results are scaled as the last calculation scaled them; the unit seldom
  // changes from one calculation to the next, and when it does the walk is
  // made again with the new one, so every result is scaled exactly once.
  const TResultScale Guess = AutoScale && LastScale.Scaled ? LastScale : Unscaled;
  Walk(Guess);
  DisplayUnit = BaseUnit;
  ScaleFactor = 1.0;
  TResultScale Chosen = Unscaled;
  if (AutoScale) {
    const TRange& Life = PhaseRanges[rgLifeCycle];
    const double Magnitude = std::fabs(Life.Min) > Life.Max ? std::fabs(Life.Min) : Life.Max;
    if (UnitMM->AutoScaleUnit(DisplayUnit, ScaleFactor, Magnitude))
      Chosen = TResultScale{true, DisplayUnit, ScaleFactor};
  }
  if (!SameScale(Chosen, Guess)) Walk(Chosen);
  if (Chosen.Scaled) {
    for (TRange& Range : PhaseRanges) {
      Range.Min *= ScaleFactor;
      Range.Max *= ScaleFactor;
    }
  }
  LastScale = Chosen;
  for (int I = 0; I < Refs->Count();) {
    const auto* Ref = dynamic_cast<const TVantDBRef*>(Refs->At(I));
    if (Ref && Ref->UseCount == 0)
      Refs->FreeAt(I);
    else
      ++I;
  }
}

// The walk over additional life cycles, with the cache that spares files
// met before.
class TLinkWalk {
 public:
  using TCache = TLinkCache;

  // Walks a Use subtree for additional life cycle lines (depth-first, every
  // child visited even after a failure).
  static bool Walk(TVantNode& Node, const std::string& BaseFile, TProject& Containing, int& Count,
                   bool& MethodMismatch, bool& Changed, TCache& Cache) {
    bool Succeeded = true;
    if (Node.Kind == nkAdditionalLca) {
      std::string Method;
      Succeeded = Link(Node, BaseFile, Count, MethodMismatch, Changed, Method, Containing, Cache);
      ++Count;
    }
    if (!Succeeded) return false;
    for (int I = 0; I < Node.ChildCount(); ++I)
      if (!Walk(*Node.ChildAt(I), BaseFile, Containing, Count, MethodMismatch, Changed, Cache))
        Succeeded = false;
    return Succeeded;
  }

  static bool Link(TVantNode& Line, const std::string& ProjectFile, int& Count,
                   bool& MethodMismatch, bool& Changed, std::string& Method, TProject& Project,
                   TCache& Cache) {
    const std::string Path = Line.LcaFilePath(ProjectFile);
    if (Path.empty()) return false;

    TCache::TEntry Local;
    TCache::TEntry& Entry = Cache.Keeps ? Cache.Entries[{Path, ShowCO2}] : Local;
    std::unique_ptr<TProject> Linked;
    if (!Entry.HasHead || !Unchanged(Entry.Head.Path, Entry.Head.Dep)) {
      Entry = TCache::TEntry{};
      Entry.Head = ReadHead(Path, Linked, Cache);
      Entry.HasHead = true;
    }
    const TCache::THead Head = Entry.Head;
    NoteDep(Cache, Head.Path, Head.Dep);
    NoteChecked(Cache, Head.SelfKey);
    if (!Head.Readable) {
      Report(Cache, UnusableMessage(Head, Path, Project));
      return false;
    }

    Method = Head.Method;
    if (!Project.MethodCompatible(Method)) MethodMismatch = true;
    if (Line.Name != Head.Name) Changed = true;
    Line.Name = Head.Name;

    TCheckObjStrList& Chain = CheckList();
    if (Chain.ContainsName(Head.SelfKey)) {
      Report(Cache, FormatMsg(MsgCircular, Line.Name, Utf8ToCp1252(Path), Project.ProjectName()));
      return false;
    }

    ProcessMessages();
    TCache::TBody Body;
    if (Entry.HasBody && BodyUsable(Entry.Body, Chain)) {
      Body = Entry.Body;
    } else {
      if (!Linked) {
        // Known, but calculated where the files under way made a difference.
        TCache::THead Again = ReadHead(Path, Linked, Cache);
        if (!Again.Readable || Again.Dep.Identity != Head.Dep.Identity) {
          // Changed since its name was taken: as if met for the first time.
          Entry = TCache::TEntry{};
          return Link(Line, ProjectFile, Count, MethodMismatch, Changed, Method, Project, Cache);
        }
      }
      Body = Calculate(*Linked, Path, Head, Cache);
      Entry.Body = Body;
      Entry.HasBody = Cache.Keeps && BodyUsable(Body, Chain);
    }
    ProcessMessages();

    // Taken over alike whether calculated now or before.
    Count += Body.Count;
    if (Body.Mismatch) MethodMismatch = true;
    for (const std::string& Message : Body.Messages) Report(Cache, Message);
    for (const std::string& Key : Body.Checked) NoteChecked(Cache, Key);
    for (const auto& [DepPath, Dep] : Body.Deps) NoteDep(Cache, DepPath, Dep);
    if (Body.Succeeded && !Real48Holds(Body.Total)) {
      // Taken over, it would make every save of this project fail.
      Report(Cache,
             FormatMsg(MsgLinkedTooLarge, {Head.Name, Utf8ToCp1252(Path), Project.ProjectName()}));
      return false;
    }
    if (Body.Succeeded) {
      TIndicatorPnts& Grid = Line.ActiveGrid();
      if (!SameAsStored(Grid.MainValue(MainRowId).Value, Body.Total)) Changed = true;
      Grid.SetMainNumber(MainRowId, Body.Total);
    }
    return Body.Succeeded;
  }

  // The chain of files whose calculation is under way starts with the
  // project's own file.
  static void StartChain(const TProject& Project) {
    TCheckObjStrList& Chain = CheckList();
    Chain.Clear();
    if (!Project.FileName.empty())
      Chain.Add(std::make_unique<TViewKey>(0, false, PathKey(ResolvedPath(Project.FileName)), 0, 0,
                                           0, 0));
  }

 private:
  static std::string UnusableMessage(const TCache::THead& Head, const std::string& Path,
                                     const TProject& Project) {
    const std::string File = Utf8ToCp1252(Path);
    const std::string Name = Project.ProjectName();
    switch (Head.Problem) {
      case TCache::lpUnreadable:
        return FormatMsg(MsgCannotReadLinked, {File, Name, Head.Reason});
      case TCache::lpDamaged:
        return FormatMsg(MsgDamagedLinked, {File, Name, Head.Reason});
      case TCache::lpDatabase:
        return FormatMsg(MsgDatabaseLinked, File, Name);
      case TCache::lpNotProject:
        return FormatMsg(MsgNotProjectLinked, File, Name);
      default:
        return FormatMsg(MsgCannotFindLinked, File, Name);
    }
  }

  static std::string PathKey(const std::string& Resolved) {
    if (!FileNamesIgnoreCase()) return Resolved;
    std::string Key = Resolved;
    for (char& C : Key)
      if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return Key;
  }

  static bool Unchanged(const std::string& Path, const TCache::TDep& Dep) {
    TFileIdentity Now;
    const bool Exists = CurrentFileIdentity(Path, Now);
    return Exists == Dep.Exists && (!Exists || Now == Dep.Identity);
  }

  // Whether a calculation rests only on unchanged files and checked none of
  // the files under way now (which would have made it circular).
  static bool BodyUsable(const TCache::TBody& Body, const TCheckObjStrList& Chain) {
    for (const TQxObject* Item : Chain.List())
      if (Body.Checked.count(Item->GetName())) return false;
    for (const auto& [Path, Dep] : Body.Deps)
      if (!Unchanged(Path, Dep)) return false;
    return true;
  }

  static TCache::THead ReadHead(const std::string& Path, std::unique_ptr<TProject>& Linked,
                                TCache& Cache) {
    TCache::THead Head;
    Head.Path = Path;
    Linked.reset();
    try {
      if (!ObjectStream) CreateObjectStream();
      std::unique_ptr<TQxObject> Root;
      const bool Read = ObjectStream->LoadFromFile(Path, Root, &Head.Dep.Identity);
      ++Cache.Reads;
      Head.Dep.Exists = true;
      Head.Problem = TCache::lpNotProject;
      if (Read) {
        // A database or any other file of this format is not a project.
        Linked.reset(dynamic_cast<TProject*>(Root.get()));
        if (Linked) Root.release();
        if (dynamic_cast<const TVantDB*>(Root.get())) Head.Problem = TCache::lpDatabase;
      }
    } catch (const EFileNotFound&) {
      // What cannot be opened stays absent for the cache.
      Head.Problem = TCache::lpMissing;
    } catch (const EFileError& E) {
      Head.Problem = TCache::lpUnreadable;
      Head.Reason = FileErrorReason(E);
    } catch (const EQxError& E) {
      ++Cache.Reads;
      Head.Dep.Exists = CurrentFileIdentity(Path, Head.Dep.Identity);
      Head.Problem = TCache::lpDamaged;
      Head.Reason = E.what();
    }
    Head.SelfKey = PathKey(Head.Dep.Exists ? Head.Dep.Identity.Path : ResolvedPath(Path));
    if (!Linked) return Head;
    Linked->FileName = Path;
    Head.Readable = true;
    Head.Problem = TCache::lpNone;
    Head.Name = Linked->ProjectName();
    Linked->MethodName(Head.Method);
    return Head;
  }

  // Calculates a linked project with its own links, collecting what happens
  // below it.
  static TCache::TBody Calculate(TProject& Linked, const std::string& Path,
                                 const TCache::THead& Head, TCache& Cache) {
    TCheckObjStrList& Chain = CheckList();
    Chain.Add(std::make_unique<TViewKey>(0, false, Head.SelfKey, 0, 0, 0, 0));
    Cache.Frames.emplace_back();
    TCache::TBody Body;
    bool LinkedChanged = false;
    try {
      Body.Succeeded =
          Walk(*Linked.UseNode, Path, Linked, Body.Count, Body.Mismatch, LinkedChanged, Cache);
      if (Body.Succeeded) {
        Linked.Calculate(false);
        Body.Total = Linked.Root->Result(0);
      }
    } catch (...) {
      Cache.Frames.pop_back();
      RemoveFromChain(Head.SelfKey);
      throw;
    }
    TCache::TFrame Frame = std::move(Cache.Frames.back());
    Cache.Frames.pop_back();
    RemoveFromChain(Head.SelfKey);
    Body.Messages = std::move(Frame.Messages);
    Body.Checked = std::move(Frame.Checked);
    Body.Checked.insert(Head.SelfKey);
    Body.Deps = std::move(Frame.Deps);
    Body.Deps[Head.Path] = Head.Dep;
    return Body;
  }

  static void RemoveFromChain(const std::string& Key) {
    TCheckObjStrList& Chain = CheckList();
    TQxObject* Entry = nullptr;
    if (Chain.FindName(Key, Entry)) Chain.FreeItem(Entry);
  }

  // Messages of a calculation under way wait for it to end, so that a
  // calculation taken from the cache gives them in the same place.
  static void Report(TCache& Cache, const std::string& Message) {
    if (Cache.Frames.empty())
      ShowMessage(TMsgType::Error, Message);
    else
      Cache.Frames.back().Messages.push_back(Message);
  }
  static void NoteChecked(TCache& Cache, const std::string& Key) {
    if (!Cache.Frames.empty()) Cache.Frames.back().Checked.insert(Key);
  }
  static void NoteDep(TCache& Cache, const std::string& Path, const TCache::TDep& Dep) {
    if (!Cache.Frames.empty()) Cache.Frames.back().Deps.emplace(Path, Dep);
  }
};

bool TProject::RecalcAdditional(int& Count, bool& MethodMismatch, bool& Changed) {
  TLinkCache Cache;
  return RecalcAdditional(Count, MethodMismatch, Changed, Cache);
}

bool TProject::RecalcAdditional(int& Count, bool& MethodMismatch, bool& Changed,
                                TLinkCache& Cache) {
  TLinkWalk::StartChain(*this);
  Count = 0;
  MethodMismatch = false;
  Changed = false;
  return TLinkWalk::Walk(*UseNode, FileName, *this, Count, MethodMismatch, Changed, Cache);
}

void ResetLifeCycleCheckList(const TProject& Project) {
  TLinkWalk::StartChain(Project);
}

bool TVantNode::CalcLinkedLifeCycle(const std::string& ProjectFile, int& Count,
                                    bool& MethodMismatch, bool& Changed, std::string& Method,
                                    TProject& Project) {
  TLinkCache Cache;
  return CalcLinkedLifeCycle(ProjectFile, Count, MethodMismatch, Changed, Method, Project, Cache);
}

bool TVantNode::CalcLinkedLifeCycle(const std::string& ProjectFile, int& Count,
                                    bool& MethodMismatch, bool& Changed, std::string& Method,
                                    TProject& Project, TLinkCache& Cache) {
  return TLinkWalk::Link(*this, ProjectFile, Count, MethodMismatch, Changed, Method, Project,
                         Cache);
}
