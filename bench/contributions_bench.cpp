// SPDX-License-Identifier: GPL-3.0-or-later
// The contribution list (every grouping) and the end-of-life range on
// generated projects of 10,000 and 100,000 lines, calculated as the main
// window calculates them; the time is what a window spends after each
// recalculation.
#include <benchmark/benchmark.h>

#include <memory>

#include "contributions.h"
#include "project.h"
#include "projectgen.h"

namespace {

// One project at a time: the largest takes some hundred megabytes.
TProject& CachedProject(int Lines) {
  static std::unique_ptr<TProject> Project;
  static int CachedLines = 0;
  if (!Project || CachedLines != Lines) {
    Project.reset();
    InitModel(true);
    Project = MakeProject(TShape::Balanced, Lines, "Contributions");
    Project->Calculate(true);
    CachedLines = Lines;
  }
  return *Project;
}

void BM_Contributions(benchmark::State& State) {
  const auto By = static_cast<TContributionGrouping>(State.range(1));
  TProject& Project = CachedProject(static_cast<int>(State.range(0)));
  size_t Items = 0;
  for (auto _ : State) {
    TContributionList List = Contributions(Project, By);
    Items = List.Items.size();
    benchmark::DoNotOptimize(List);
  }
  State.counters["items"] = static_cast<double>(Items);
  State.SetLabel(GroupingName(By));
}

void BM_EndOfLifeRange(benchmark::State& State) {
  TProject& Project = CachedProject(static_cast<int>(State.range(0)));
  size_t Lines = 0;
  for (auto _ : State) {
    TEndOfLife Range = EndOfLifeRange(Project);
    Lines = Range.Lines.size();
    benchmark::DoNotOptimize(Range);
  }
  State.counters["materials"] = static_cast<double>(Lines);
}

}  // namespace

BENCHMARK(BM_Contributions)
    ->ArgsProduct({{10000, 100000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndOfLifeRange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
