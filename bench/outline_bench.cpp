// SPDX-License-Identifier: GPL-3.0-or-later
// The outline at the size of a large phase page: 10,000 rows. Filling it as
// a host does, expanding the whole tree and deleting a branch of 1,000 rows
// must grow with the rows, not with their square.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "outline.h"

namespace {

constexpr int Parts = 10;
constexpr int LeavesPerPart = 999;  // a part with its leaves is 1,000 rows

class TBenchOutline {
 public:
  TBenchOutline() {
    View.resize(800, 600);
    View.Clear();
    View.AddSuperCluster(1, true);
    View.NextIsTemplate = true;
    View.AddCluster(ckNormal, false);
    View.AddCell(200, ctStr, dkOwnerDraw, 0, false);
    View.AddCell(90, ctFv, dkRightText, 0, false);
    View.EndBuild();
    View.OnDrawData = [](TEditView*, int32_t, int Cluster, int, void* Data) {
      static_cast<TDrawStringRec*>(Data)->Text = std::to_string(Cluster);
      return true;
    };
    OutLine.SuperClusterId = 1;
    OutLine.SetEditView(&View);
    OutLine.OnGetNodeText = [](TKelOutLine*, int32_t, int Cluster, int, TViewNode*,
                               std::string& Text) {
      Text = "Line " + std::to_string(Cluster);
      return true;
    };
  }

  // The host's fill: the root, then each part and its leaves as last
  // children; 1 + 10 × 1,000 rows.
  void Fill() {
    OutLine.SetUpdating(true);
    OutLine.Clear();
    int Root = -1, Part = -1, Leaf = -1;
    OutLine.AddNode(-1, 2, &Model, Root);
    for (int P = 0; P < Parts; ++P) {
      OutLine.AddNode(Root, 2, &Model, Part);
      for (int L = 0; L < LeavesPerPart; ++L) OutLine.AddNode(Part, 2, &Model, Leaf);
    }
    OutLine.SetUpdating(false);
  }

  TQxObject Model;
  TEditView View;
  TKelOutLine OutLine;
};

void BM_FillOutline(benchmark::State& State) {
  TBenchOutline B;
  for (auto _ : State) {
    B.Fill();
    benchmark::DoNotOptimize(B.OutLine.Count());
  }
  State.counters["rows"] = B.OutLine.Count();
}
BENCHMARK(BM_FillOutline)->Unit(benchmark::kMillisecond);

void BM_ExpandWholeTree(benchmark::State& State) {
  TBenchOutline B;
  B.Fill();
  for (auto _ : State) {
    State.PauseTiming();
    B.OutLine.ExpandNode(0, 0, false, true);
    State.ResumeTiming();
    B.OutLine.ExpandNode(0, 0, true, true);
  }
}
BENCHMARK(BM_ExpandWholeTree)->Unit(benchmark::kMillisecond);

void BM_DeleteSubtreeOf1000Rows(benchmark::State& State) {
  TBenchOutline B;
  for (auto _ : State) {
    State.PauseTiming();
    B.Fill();
    State.ResumeTiming();
    // The first part, so that every removal moves the rows below it.
    B.OutLine.DeleteNode(1);
  }
}
BENCHMARK(BM_DeleteSubtreeOf1000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
