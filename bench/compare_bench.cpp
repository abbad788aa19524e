// SPDX-License-Identifier: GPL-3.0-or-later
// Design variants compared: a generated project of 10,000 lines against
// three variants of it, each with 100 lines changed (amounts, processes,
// lines added and removed). Measured: the comparison alone (matching and the
// list of what differs with each change's effect), the same with every
// project calculated first, and the road of one Amount keystroke in the
// baseline (the baseline calculated again and compared with the three
// variants, which are not calculated again), also on a copy of the
// baseline as the Compare window makes it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "compare.h"
#include "project.h"
#include "projectgen.h"

namespace {

constexpr int Lines = 10000;
constexpr int Changed = 100;

// Process lines depth-first.
void CollectLeaves(TVantNode& Node, std::vector<TVantNode*>& Leaves) {
  if (Node.ChildCount() == 0 && IsProcessKind(Node.Kind)) Leaves.push_back(&Node);
  for (int I = 0; I < Node.ChildCount(); ++I) CollectLeaves(*Node.ChildAt(I), Leaves);
}

// A variant of the base: of Changed lines spread over the tree, most get
// another amount, some another process value, some go and some come.
std::unique_ptr<TProject> MakeVariant(const TProject& Base, int Seed) {
  std::unique_ptr<TProject> Variant = CloneAs(Base);
  std::vector<TVantNode*> Leaves;
  CollectLeaves(*Variant->Root, Leaves);
  const size_t Step = Leaves.size() / Changed;
  for (int I = 0; I < Changed; ++I) {
    TVantNode& Line =
        *Leaves[(static_cast<size_t>(I) * Step + static_cast<size_t>(Seed)) % Leaves.size()];
    switch (I % 10) {
      case 0: {
        auto Added = CloneAs(Line);
        Added->Name += " (added)";
        Line.Parent->AddChild(std::move(Added));
        break;
      }
      case 1:
        Line.Parent->RemoveChild(&Line);
        break;
      case 2:
        Line.ActiveGrid().SetMainNumber(MainRowId, Line.ActiveGrid().MainValue().Value * 1.5);
        break;
      default:
        Line.Amount.Value *= 1.25;
        break;
    }
  }
  return Variant;
}

struct TSet {
  std::unique_ptr<TProject> Base;
  std::vector<std::unique_ptr<TProject>> Variants;
};

TSet& Projects() {
  static TSet Set;
  if (!Set.Base) {
    InitModel(true);
    Set.Base = MakeProject(TShape::Balanced, Lines, "Base");
    for (int Seed = 0; Seed < 3; ++Seed) Set.Variants.push_back(MakeVariant(*Set.Base, Seed));
    Set.Base->Calculate(false);
    for (auto& Variant : Set.Variants) Variant->Calculate(false);
  }
  return Set;
}

void CompareThree(benchmark::State& State) {
  TSet& Set = Projects();
  size_t Changes = 0;
  for (auto _ : State) {
    Changes = 0;
    for (auto& Variant : Set.Variants) {
      TVariantComparison Result = CompareProjects(*Set.Base, *Variant);
      Changes += Result.Changes.size();
      benchmark::DoNotOptimize(Result);
    }
  }
  State.counters["changes"] = static_cast<double>(Changes);
}
BENCHMARK(CompareThree)->Unit(benchmark::kMillisecond);

void CalculateAndCompareThree(benchmark::State& State) {
  TSet& Set = Projects();
  for (auto _ : State) {
    Set.Base->Calculate(false);
    for (auto& Variant : Set.Variants) Variant->Calculate(false);
    for (auto& Variant : Set.Variants) {
      TVariantComparison Result = CompareProjects(*Set.Base, *Variant);
      benchmark::DoNotOptimize(Result);
    }
  }
}
BENCHMARK(CalculateAndCompareThree)->Unit(benchmark::kMillisecond);

void BaselineKeystroke(benchmark::State& State) {
  TSet& Set = Projects();
  std::vector<TVantNode*> Leaves;
  CollectLeaves(*Set.Base->Root, Leaves);
  TVantNode& Line = *Leaves[Leaves.size() / 2];
  const double Amount = Line.Amount.Value;
  int Key = 0;
  for (auto _ : State) {
    Line.Amount.Value = Amount * (1 + (++Key % 9) * 0.01);
    Set.Base->Calculate(false);
    for (auto& Variant : Set.Variants) {
      TVariantComparison Result = CompareProjects(*Set.Base, *Variant);
      benchmark::DoNotOptimize(Result);
    }
  }
  Line.Amount.Value = Amount;
  Set.Base->Calculate(false);
}
BENCHMARK(BaselineKeystroke)->Unit(benchmark::kMillisecond);

// As the Compare window does it when the open project is shown in a unit
// chosen by magnitude other than the base unit: a copy of it is calculated
// in the base unit. Shown in the base unit, the open project is compared as
// it is (BaselineKeystroke: the main window's calculation and the
// comparison).
void BaselineKeystrokeOnACopy(benchmark::State& State) {
  TSet& Set = Projects();
  for (auto _ : State) {
    std::unique_ptr<TProject> Copy = CloneAs(*Set.Base);
    Copy->Calculate(false);
    for (auto& Variant : Set.Variants) {
      TVariantComparison Result = CompareProjects(*Copy, *Variant);
      benchmark::DoNotOptimize(Result);
    }
  }
}
BENCHMARK(BaselineKeystrokeOnACopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
