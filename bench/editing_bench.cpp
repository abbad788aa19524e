// SPDX-License-Identifier: GPL-3.0-or-later
// One keystroke of editing in a value cell of a 10,000-row page: open the
// editor, type a digit, close it (OnSetData), repaint, and free the closed
// editor as the event loop does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <string>
#include <vector>

#include "cellmanager.h"
#include "unitcell.h"

namespace {

constexpr int Rows = 10000;

class TBenchView : public TVantEditView {
 public:
  std::vector<TFvRec> Amounts = std::vector<TFvRec>(Rows, MakeFv(2.5, 2));

  TBenchView() {
    resize(800, 600);
    OnDrawData = [this](TEditView*, int32_t, int Cluster, int Cell, void* Data) {
      auto* Rec = static_cast<TDrawStringRec*>(Data);
      Rec->Text = Cell == 1 ? FormatFv(Amounts[static_cast<size_t>(Cluster)])
                            : "Line " + std::to_string(Cluster);
      return true;
    };
    OnGetData = [this](TEditView*, int32_t, int Cluster, int, void* Data) {
      static_cast<TEditFvData*>(Data)->Value = Amounts[static_cast<size_t>(Cluster)];
      return true;
    };
    OnSetData = [this](TEditView*, int32_t, int Cluster, int, void* Data) {
      Amounts[static_cast<size_t>(Cluster)] = *static_cast<TFvRec*>(Data);
      return true;
    };
    OnUpdateCells = [](TEditView*, int32_t, int, int, TUpdateType, int&, bool&,
                       TUpdateCellArray& Cells) {
      Cells[0] = 3;
      return true;
    };
    Clear();
    AddSuperCluster(1, true);
    for (int R = 0; R < Rows; ++R) {
      AddCluster(ckNormal, false);
      AddCell(200, ctStr, dkText, 0, false);
      AddCell(90, ctFv, dkRightText, 0, false);
      AddCell(90, ctUnit, dkText, 0, false);
      AddCell(90, ctOutput, dkRightText, 0, false);
    }
    EndBuild();
    show();
    SelectCell(true, 0, Rows / 2, 1);
  }
};

void Press(QWidget* Target, Qt::Key Key, const QString& Text = {}) {
  QKeyEvent Event(QEvent::KeyPress, Key, Qt::NoModifier, Text);
  QApplication::sendEvent(Target, &Event);
}

void BM_ValueCellKeystroke(benchmark::State& State) {
  TBenchView V;
  for (auto _ : State) {
    Press(&V, Qt::Key_F2);
    QWidget* Editor = V.CellManagerObj()->Editor;
    Press(Editor, Qt::Key_7, QStringLiteral("7"));
    Press(Editor, Qt::Key_Return, QStringLiteral("\r"));
    V.viewport()->repaint();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  if (!V.DataChanged()) State.SkipWithError("nothing was stored");
}
BENCHMARK(BM_ValueCellKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
