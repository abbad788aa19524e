// SPDX-License-Identifier: GPL-3.0-or-later
// The edit view at the size of a large phase page: 10,000 rows of 6 cells.
// Layout measures every cell; painting and moving must cost what is visible.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <string>

#include "editview.h"

namespace {

constexpr int Rows = 10000;

// The view answers texts as a phase page does, from a small table.
class TBenchView : public TEditView {
 public:
  TBenchView() {
    resize(800, 600);
    OnDrawData = [](TEditView*, int32_t, int Cluster, int Cell, void* Data) {
      static_cast<TDrawStringRec*>(Data)->Text =
          Cell == 0 ? "Line " + std::to_string(Cluster) : std::to_string(Cluster * 7 + Cell);
      return true;
    };
    Clear();
    AddSuperCluster(1, true);
    AddCluster(ckNormal, true);
    for (int K = 0; K < 6; ++K) AddCell(K == 0 ? 200 : 90, ctStr, dkText, 0, true);
    for (int R = 0; R < Rows; ++R) {
      AddCluster(ckNormal, false);
      AddCell(200, ctStr, dkText, vfSideLines, false);
      AddCell(90, ctFv, dkRightText, 0, false);
      AddCell(90, ctUnit, dkText, 0, false);
      AddCell(90, ctOutput, dkRightText, 0, false);
      AddCell(90, ctPct, dkRightText, 0, false);
      AddCell(90, ctOutput, dkRightText, 0, false);
    }
    EndBuild();
  }
  void PaintInto(QImage& Image) {
    QPainter P(&Image);
    Canvas()->SetPainter(&P);
    Paint({0, 0, ClientWidth(), ClientHeight()});
    Canvas()->SetPainter(nullptr);
  }
  using TEditView::KeyDown;
};

TBenchView& View() {
  static TBenchView V;
  return V;
}

void BM_LayoutWithMeasuring(benchmark::State& State) {
  TBenchView& V = View();
  for (auto _ : State) V.Layout(true);
  State.counters["rows"] = Rows;
}
BENCHMARK(BM_LayoutWithMeasuring)->Unit(benchmark::kMillisecond);

void PaintScreen(benchmark::State& State, int32_t Offset) {
  TBenchView& V = View();
  V.SetScrollPositions(0, Offset, true);
  QImage Image(V.ClientWidth(), V.ClientHeight(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) V.PaintInto(Image);
}

void BM_PaintScreenTop(benchmark::State& State) {
  PaintScreen(State, 0);
}
BENCHMARK(BM_PaintScreenTop)->Unit(benchmark::kMicrosecond);

void BM_PaintScreenMiddle(benchmark::State& State) {
  PaintScreen(State, View().ContentHeight() / 2);
}
BENCHMARK(BM_PaintScreenMiddle)->Unit(benchmark::kMicrosecond);

void BM_ThousandDownKeys(benchmark::State& State) {
  TBenchView& V = View();
  for (auto _ : State) {
    State.PauseTiming();
    V.MoveHomeEnd(false);
    State.ResumeTiming();
    for (int I = 0; I < 1000; ++I) {
      QKeyEvent Key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      V.KeyDown(&Key);
    }
  }
  State.counters["per_key_us"] = benchmark::Counter(
      1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThousandDownKeys)->Unit(benchmark::kMillisecond);

}  // namespace
