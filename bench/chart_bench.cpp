// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window charting a part of 1,000 lines, as bars and as a pie: the
// rebuild of the chart data (copy and comparison of the node, items, scale)
// and one paint of the chart control must fit in a frame of 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "displaymode.h"
#include "graphform.h"
#include "project.h"
#include "streamregistry.h"

namespace {

constexpr int Lines = 1000;

std::unique_ptr<TProject> PartOfManyLines() {
  CreateObjectStream();
  ShowCO2 = true;
  auto Project = std::make_unique<TProject>("Bench", 0);
  for (int I = 0; I < Lines; ++I) {
    auto Line = std::make_unique<TVantNode>(0);
    Line->Kind = nkMaterial;
    Line->Name = "Material line " + std::to_string(I);
    Line->UnitId = Line->ProcessUnit = 28;
    Line->Amount = MakeFv(0.1 + (I % 13) * 0.05);
    Line->ActiveGrid().SetMainNumber(1, 0.5 + (I % 29) * 0.3);
    Project->ProductNode->AddChild(std::move(Line));
  }
  Project->Calculate(true);
  return Project;
}

void ChartRebuildAndPaint(benchmark::State& State, int Type) {
  std::unique_ptr<TProject> Project = PartOfManyLines();
  TGraphForm Form;
  Form.SetChartType(Type);
  Form.show();
  Form.resize(800, 530);
  QApplication::processEvents();
  QImage Image(Form.Graph->viewport()->size(), QImage::Format_RGB32);
  const TRange Range = Project->PhaseRanges[rgLifeCycle];
  for (auto _ : State) {
    Form.ShowNode(nullptr, phNone, "", {});
    Form.ShowNode(Project->ProductNode, phProduction, "Bench method", Range);
    Form.Graph->viewport()->render(&Image);
    benchmark::DoNotOptimize(Image.constBits());
  }
  State.counters["items"] = Form.Graph->Chart().ItemCount();
}

void BM_ChartBar1000(benchmark::State& State) {
  ChartRebuildAndPaint(State, ctBar);
}
void BM_ChartPie1000(benchmark::State& State) {
  ChartRebuildAndPaint(State, ctPie);
}
BENCHMARK(BM_ChartBar1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPie1000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The parts of the above: the layout alone, and the paint alone.
void ChartPart(benchmark::State& State, int Type, bool Paint) {
  std::unique_ptr<TProject> Project = PartOfManyLines();
  TGraphForm Form;
  Form.SetChartType(Type);
  Form.show();
  Form.resize(800, 530);
  QApplication::processEvents();
  Form.ShowNode(Project->ProductNode, phProduction, "Bench method",
                Project->PhaseRanges[rgLifeCycle]);
  QImage Image(Form.Graph->viewport()->size(), QImage::Format_RGB32);
  TQxCanvas Canvas(Form.Graph->font());
  const TRect Rect{0, 0, Image.width(), Image.height()};
  for (auto _ : State) {
    if (Paint)
      Form.Graph->viewport()->render(&Image);
    else
      Form.Graph->Chart().Layout(Canvas, Rect);
    benchmark::DoNotOptimize(Image.constBits());
  }
}

void BM_ChartPieLayout1000(benchmark::State& State) {
  ChartPart(State, ctPie, false);
}
void BM_ChartPiePaint1000(benchmark::State& State) {
  ChartPart(State, ctPie, true);
}
BENCHMARK(BM_ChartPieLayout1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPiePaint1000)->Unit(benchmark::kMillisecond);

}  // namespace
