// SPDX-License-Identifier: GPL-3.0-or-later
// Contributions to the life-cycle total and the range of the end of life,
// read from the results of the calculation; what-if figures come from the
// calculation of a line too, run on a copy of the line's inputs.
#include "contributions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "fvrec.h"
#include "project.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantnode.h"

namespace {

bool IsGroup(int Kind) {
  return Kind >= nkLifeCycle && Kind <= nkUsePart;
}

// Lines whose calculation gives a result of their own.
bool IsContributing(int Kind) {
  return Kind >= nkMaterial && Kind <= nkAdditionalLca;
}

// The life cycle sums its phases only when it holds exactly Product and Use.
bool HasPhases(const TProject& Project) {
  return Project.Root && Project.Root->Kind == nkLifeCycle && Project.Root->ChildCount() == 2 &&
         Project.ProductNode && Project.UseNode;
}

// Asks for the part of a line the walks read before they reach it (what the
// calculation reads and leaves there): lines lie too far apart in memory
// for the processor to guess the next one.
void PrefetchLine(const TQxObject* Item) {
#if defined(__GNUC__)
  const auto* Line = static_cast<const TVantNode*>(Item);
  const char* Hot = reinterpret_cast<const char*>(&Line->Kind);
  const char* End = reinterpret_cast<const char*>(Line + 1);
  for (; Hot < End; Hot += 64) __builtin_prefetch(Hot);
#else
  (void)Item;
#endif
}

template <class F>
void ForEachChild(const TVantNode& Node, F&& Visit) {
  const size_t Count = static_cast<size_t>(Node.ChildItemsCount());
  if (Count == 0) return;
  TQxObject* const* Items = Node.ChildItemsBegin();
  constexpr size_t Ahead = 4;
  for (size_t I = 0; I < Count && I < Ahead; ++I) PrefetchLine(Items[I]);
  for (size_t I = 0; I < Count; ++I) {
    if (I + Ahead < Count) PrefetchLine(Items[I + Ahead]);
    // Only nodes are ever among the children.
    Visit(*static_cast<const TVantNode*>(Items[I]));
  }
}

// One line's contribution in one phase.
struct TLineItem {
  const TVantNode* Line;
  int Phase;
  double Impact;
  bool Unknown;
};

// Every line's contributions in tree order: the Product's lines with their
// production and (materials) disposal, then the Use lines. Children of a
// line are not calculated, so they are not visited.
template <class F>
void WalkLines(const TVantNode& Node, int Phase, bool UnderProduct, F&& Visit) {
  if (IsGroup(Node.Kind)) {
    ForEachChild(Node,
                 [&](const TVantNode& Child) { WalkLines(Child, Phase, UnderProduct, Visit); });
    return;
  }
  if (!IsContributing(Node.Kind)) return;
  Visit(TLineItem{&Node, Phase, Node.Production, Node.MainStatus != 0});
  if (UnderProduct && Node.Kind == nkMaterial)
    Visit(TLineItem{&Node, phDisposal, Node.Disposal, Node.Status != 0});
}

template <class F>
void WalkProject(const TProject& Project, F&& Visit) {
  if (!HasPhases(Project)) return;
  WalkLines(*Project.ProductNode, phProduction, true, Visit);
  WalkLines(*Project.UseNode, phUse, false, Visit);
}

// The materials whose disposal counts: those of the Product's tree.
template <class F>
void WalkMaterials(const TVantNode& Node, F&& Visit) {
  if (IsGroup(Node.Kind)) {
    ForEachChild(Node, [&](const TVantNode& Child) { WalkMaterials(Child, Visit); });
  } else if (Node.Kind == nkMaterial) {
    Visit(Node);
  }
}

// The scaling the calculation applied to the results it kept.
TResultScale ScaleOf(const TProject& Project) {
  const int16_t Base = BaseIndicatorUnit();
  if (Project.DisplayUnit == Base && Project.ScaleFactor == 1.0)
    return TResultScale{false, Base, 1};
  return TResultScale{true, Project.DisplayUnit, Project.ScaleFactor};
}

// A material's disposal under other shares, by the calculation of a line
// that holds the material's amount, units and values of the shown
// indicator, standing where the material stands (its Number).
class TDisposalWhatIf {
 public:
  explicit TDisposalWhatIf(const TProject& Project) : Scale(ScaleOf(Project)), Copy(0) {
    Copy.Kind = nkMaterial;
  }

  void Take(const TVantNode& Material) {
    Copy.UnitId = Material.UnitId;
    Copy.Amount = Material.Amount;
    Copy.ProcessUnit = Material.ProcessUnit;
    const TIndicatorPnts& From = Material.ActiveGrid();
    TIndicatorPnts& To = Copy.ActiveGrid();
    To.SetMainValue(MainRowId, From.MainValue(MainRowId));
    for (int Route = 1; Route <= RouteCount; ++Route)
      To.SetCellValue(MainRowId, Route, From.CellValue(MainRowId, Route));
    Multiplier = Material.Number;
  }

  // The disposal result with Shares (routes 1..5, hundredths of a percent);
  // Known says whether the route's value is known.
  double Disposal(const std::array<int16_t, 6>& Shares) {
    for (int Route = 0; Route <= RouteCount; ++Route)
      Copy.Shares[static_cast<size_t>(Route)] = TShare{1, Shares[static_cast<size_t>(Route)]};
    TShares Parent{};
    std::array<uint8_t, 6> Status{};
    TPhaseRanges Ranges{};
    TNodeTotals Totals;
    Copy.CalculateNode(Scratch, Parent, Status, Ranges, Totals, Multiplier, Scale);
    return Copy.Disposal;
  }
  bool Known(int Route) const { return Copy.RouteStatus[static_cast<size_t>(Route)] != 1; }

 private:
  // The line's database use is counted here, not in the project.
  TProject Scratch;
  TResultScale Scale;
  TVantNode Copy;
  double Multiplier = 0;
};

// A key whose ascending order is the order of sizes, largest first; a
// figure that is no number comes after every number.
uint64_t RankKey(double X) {
  if (std::isnan(X)) return UINT64_MAX;
  const double Size = std::fabs(X);
  uint64_t Bits;
  std::memcpy(&Bits, &Size, sizeof Bits);
  // The bits of a non-negative double grow with its value, up to infinity.
  return 0x7FF0000000000000u - Bits;
}

// Items by RankKey, equal keys in their order: a radix sort, so that the
// ranking grows with the number of items, not faster.
template <class T, class F>
void RankBySize(std::vector<T>& Items, F&& Size) {
  struct TKeyed {
    uint64_t Key;
    uint32_t Index;
  };
  const size_t Count = Items.size();
  if (Count < 2) return;
  std::vector<TKeyed> Keys(Count), Spare(Count);
  constexpr int Bits = 11, Passes = (64 + Bits - 1) / Bits;
  constexpr size_t Buckets = size_t{1} << Bits;
  std::vector<uint32_t> Histogram(Buckets * Passes);
  for (size_t I = 0; I < Count; ++I) {
    Keys[I] = TKeyed{RankKey(Size(Items[I])), static_cast<uint32_t>(I)};
    for (int Pass = 0; Pass < Passes; ++Pass)
      ++Histogram[Pass * Buckets + ((Keys[I].Key >> (Pass * Bits)) & (Buckets - 1))];
  }
  for (int Pass = 0; Pass < Passes; ++Pass) {
    uint32_t* Counts = &Histogram[Pass * Buckets];
    // A digit that all keys share orders nothing.
    if (Counts[(Keys[0].Key >> (Pass * Bits)) & (Buckets - 1)] == Count) continue;
    uint32_t Start = 0;
    for (size_t B = 0; B < Buckets; ++B) {
      const uint32_t Here = Counts[B];
      Counts[B] = Start;
      Start += Here;
    }
    for (const TKeyed& Item : Keys)
      Spare[Counts[(Item.Key >> (Pass * Bits)) & (Buckets - 1)]++] = Item;
    Keys.swap(Spare);
  }
  std::vector<T> Ranked;
  Ranked.reserve(Count);
  for (const TKeyed& Item : Keys) Ranked.push_back(std::move(Items[Item.Index]));
  Items.swap(Ranked);
}

void Rank(TContributionList& List) {
  RankBySize(List.Items, [](const TContribution& Item) { return Item.Impact; });
  double Cumulative = 0;
  for (TContribution& Item : List.Items) {
    Item.Share = List.HasShares ? Item.Impact / List.Total : 0;
    Cumulative += Item.Share;
    Item.CumulativeShare = Cumulative;
  }
}

void ByLine(const TProject& Project, TContributionList& List) {
  WalkProject(Project, [&](const TLineItem& Line) {
    List.Items.push_back(
        TContribution{Line.Line, Line.Phase, 0, Line.Impact, 0, 0, Line.Unknown, 1});
  });
}

// The same process of the same database: names compared as everywhere,
// without ASCII case; linked life cycles by the name they carry. The keys
// look at the lines' own names, which stay put while the list is made.
struct TProcessKey {
  // The database reference (its Id, 0 for none); -1 for a linked life cycle.
  int64_t Database;
  std::string_view Name;
  bool operator==(const TProcessKey& Other) const {
    return Database == Other.Database && SameName(Name, Other.Name);
  }
};

struct TProcessHash {
  size_t operator()(const TProcessKey& Key) const {
    uint64_t Hash = 1469598103934665603u ^ static_cast<uint64_t>(Key.Database);
    for (char C : Key.Name) {
      const char Lower = C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
      Hash = (Hash ^ static_cast<unsigned char>(Lower)) * 1099511628211u;
    }
    return static_cast<size_t>(Hash);
  }
};

void ByProcess(const TProject& Project, TContributionList& List) {
  // Lines keep the Id of their reference; an Id the project does not list
  // is no database.
  std::vector<std::pair<int32_t, int64_t>> Databases;
  auto DatabaseOf = [&](int32_t Id) {
    for (const auto& Known : Databases)
      if (Known.first == Id) return Known.second;
    TVantDBRef* Ref = nullptr;
    const int64_t Database = Project.FindDbRef(Id, Ref) ? Id : 0;
    Databases.emplace_back(Id, Database);
    return Database;
  };
  std::unordered_map<TProcessKey, size_t, TProcessHash> Index;
  WalkProject(Project, [&](const TLineItem& Line) {
    const TProcessKey Key{Line.Line->Kind == nkAdditionalLca ? -1 : DatabaseOf(Line.Line->DbRefId),
                          Line.Line->Name};
    auto [At, Added] = Index.try_emplace(Key, List.Items.size());
    if (Added) {
      List.Items.push_back(
          TContribution{Line.Line, Line.Phase, 0, Line.Impact, 0, 0, Line.Unknown, 1});
      return;
    }
    TContribution& Item = List.Items[At->second];
    Item.Impact += Line.Impact;
    Item.Unknown = Item.Unknown || Line.Unknown;
    ++Item.Count;
    if (Item.Phase != Line.Phase) Item.Phase = phLifeCycle;
  });
}

// The top-level entries of production and use with their own results, and
// the disposal split by route.
void ByPart(const TProject& Project, TContributionList& List) {
  if (!HasPhases(Project)) return;
  std::array<TContribution, 6> Routes{};
  for (int Route = 1; Route <= RouteCount; ++Route)
    Routes[static_cast<size_t>(Route)] =
        TContribution{Project.ProductNode, phDisposal, Route, 0, 0, 0, false, 0};
  TDisposalWhatIf WhatIf(Project);
  auto SplitByRoute = [&](const TVantNode& Material) {
    WhatIf.Take(Material);
    for (int Route = 1; Route <= RouteCount; ++Route) {
      TContribution& Item = Routes[static_cast<size_t>(Route)];
      if (Material.RouteStatus[static_cast<size_t>(Route)] == 1) Item.Unknown = true;
      const int16_t Share = Material.ShareOf(Route);
      if (Share == 0) continue;
      std::array<int16_t, 6> Only{};
      Only[static_cast<size_t>(Route)] = Share;
      Item.Impact += WhatIf.Disposal(Only);
      ++Item.Count;
    }
  };
  for (const auto& [Phase, Node] :
       {std::pair{phProduction, Project.ProductNode}, std::pair{phUse, Project.UseNode}}) {
    ForEachChild(*Node, [&, Phase = Phase](const TVantNode& Part) {
      int Lines = 0;
      WalkLines(Part, Phase, Phase == phProduction, [&](const TLineItem& Line) {
        if (Line.Phase == phDisposal)
          SplitByRoute(*Line.Line);
        else
          ++Lines;
      });
      List.Items.push_back(
          TContribution{&Part, Phase, 0, Part.Result(0), 0, 0, Part.MainStatus != 0, Lines});
    });
  }
  for (int Route = 1; Route <= RouteCount; ++Route)
    List.Items.push_back(Routes[static_cast<size_t>(Route)]);
}

void ByPhase(const TProject& Project, TContributionList& List) {
  if (!HasPhases(Project)) return;
  const TVantNode& Product = *Project.ProductNode;
  const TVantNode& Use = *Project.UseNode;
  std::array<int, 5> Lines{};
  WalkProject(Project, [&](const TLineItem& Line) { ++Lines[static_cast<size_t>(Line.Phase)]; });
  List.Items.push_back(TContribution{&Product, phProduction, 0, Product.Result(0), 0, 0,
                                     Product.MainStatus != 0, Lines[phProduction]});
  List.Items.push_back(
      TContribution{&Use, phUse, 0, Use.Result(0), 0, 0, Use.MainStatus != 0, Lines[phUse]});
  List.Items.push_back(TContribution{&Product, phDisposal, 0, Product.Result(1), 0, 0,
                                     Product.Status != 0, Lines[phDisposal]});
}

}  // namespace

std::string PhaseKey(int Phase) {
  switch (Phase) {
    case phLifeCycle:
      return "life-cycle";
    case phProduction:
      return "production";
    case phUse:
      return "use";
    case phDisposal:
      return "disposal";
    default:
      return "";
  }
}

const char* GroupingName(TContributionGrouping By) {
  switch (By) {
    case TContributionGrouping::Process:
      return "process";
    case TContributionGrouping::Part:
      return "part";
    case TContributionGrouping::Phase:
      return "phase";
    case TContributionGrouping::Line:
      break;
  }
  return "line";
}

bool ParseGrouping(const std::string& Text, TContributionGrouping& By) {
  for (TContributionGrouping Each : {TContributionGrouping::Line, TContributionGrouping::Process,
                                     TContributionGrouping::Part, TContributionGrouping::Phase}) {
    if (Text == GroupingName(Each)) {
      By = Each;
      return true;
    }
  }
  return false;
}

TContributionList Contributions(const TProject& Project, TContributionGrouping By) {
  TContributionList List;
  List.By = By;
  List.Unit = Project.DisplayUnitText();
  List.Total = Project.Root ? Project.Root->Result(0) : 0;
  List.TotalUnknown = Project.Root && (Project.Root->Status != 0 || Project.Root->MainStatus != 0);
  List.HasShares = List.Total != 0 && std::isfinite(List.Total);
  switch (By) {
    case TContributionGrouping::Line:
      ByLine(Project, List);
      break;
    case TContributionGrouping::Process:
      ByProcess(Project, List);
      break;
    case TContributionGrouping::Part:
      ByPart(Project, List);
      break;
    case TContributionGrouping::Phase:
      ByPhase(Project, List);
      break;
  }
  Rank(List);
  return List;
}

TContribution RestOf(const TContributionList& List, size_t First) {
  TContribution Rest;
  bool FirstItem = true;
  for (size_t I = First; I < List.Items.size(); ++I) {
    const TContribution& Item = List.Items[I];
    Rest.Impact += Item.Impact;
    Rest.Unknown = Rest.Unknown || Item.Unknown;
    Rest.Count += 1;
    Rest.Phase = FirstItem || Rest.Phase == Item.Phase ? Item.Phase : phLifeCycle;
    FirstItem = false;
  }
  Rest.Share = List.HasShares ? Rest.Impact / List.Total : 0;
  Rest.CumulativeShare = List.Items.empty() ? 0 : List.Items.back().CumulativeShare;
  return Rest;
}

std::string ShareText(double Share) {
  return FormatFixed(Share * 100, 15, 1) + " %";
}

std::vector<std::string> LinePath(const TVantNode& Line) {
  std::vector<std::string> Path;
  for (const TVantNode* Node = &Line; Node && Node->Parent && Node->Parent->Parent;
       Node = Node->Parent)
    Path.push_back(Node->Name);
  std::reverse(Path.begin(), Path.end());
  return Path;
}

std::string ContributionName(const TContributionList& List, const TContribution& Item) {
  if (Item.Route != 0) return RouteName(Item.Route);
  if (List.By == TContributionGrouping::Phase) return PhaseName(Item.Phase);
  return Item.Line ? Item.Line->Name : std::string();
}

std::vector<std::string> ContributionPath(const TContributionList& List,
                                          const TContribution& Item) {
  if (!Item.Line) return {};
  switch (List.By) {
    case TContributionGrouping::Line:
      return LinePath(*Item.Line);
    case TContributionGrouping::Part:
      if (Item.Route == 0) return {Item.Line->Name};
      break;
    default:
      break;
  }
  return {};
}

double TEndOfLifeLine::Change() const {
  const double Gain = std::fabs(Best - Now);
  const double Loss = std::fabs(Worst - Now);
  return Gain > Loss ? Gain : Loss;
}

TEndOfLife EndOfLifeRange(const TProject& Project) {
  TEndOfLife Result;
  Result.Unit = Project.DisplayUnitText();
  if (!HasPhases(Project)) return Result;
  const TVantNode& Product = *Project.ProductNode;
  Result.Now = Product.Disposal;
  Result.Unknown = Product.Status != 0;
  double BestShift = 0, WorstShift = 0;
  TDisposalWhatIf WhatIf(Project);
  WalkMaterials(Product, [&](const TVantNode& Material) {
    TEndOfLifeLine Line;
    Line.Line = &Material;
    Line.Now = Material.Disposal;
    Line.NowUnknown = Material.Status != 0;
    Line.Best = Line.Worst = Line.Now;
    WhatIf.Take(Material);
    for (int Route = 1; Route <= RouteCount; ++Route) {
      std::array<int16_t, 6> All{};
      All[static_cast<size_t>(Route)] = 10000;
      const double Value = WhatIf.Disposal(All);
      if (!WhatIf.Known(Route)) continue;
      Line.Routes[static_cast<size_t>(Route)] = Value;
      if (Line.BestRoute == 0 || Value < Line.Best) {
        Line.Best = Value;
        Line.BestRoute = Route;
      }
      if (Line.WorstRoute == 0 || Value > Line.Worst) {
        Line.Worst = Value;
        Line.WorstRoute = Route;
      }
    }
    BestShift += Line.Best - Line.Now;
    WorstShift += Line.Worst - Line.Now;
    Result.Lines.push_back(std::move(Line));
  });
  Result.Best = Result.Now + BestShift;
  Result.Worst = Result.Now + WorstShift;
  RankBySize(Result.Lines, [](const TEndOfLifeLine& Line) { return Line.Change(); });
  return Result;
}
