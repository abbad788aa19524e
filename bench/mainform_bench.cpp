// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's speed as the user meets it: opening a large project into
// the window, and one keystroke that changes an amount, up to the repainted
// view and totals, in a project whose Use phase links five life cycles.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "benchwindow.h"
#include "cellmanager.h"
#include "dialogservice.h"
#include "fvrec.h"
#include "mainform.h"
#include "project.h"
#include "projectgen.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "unitmm.h"

namespace {

constexpr int ProjectLines = 10000;
constexpr int LinkedProjects = 5;
constexpr int LinkedLines = 1000;

std::string WriteProject(TBenchWindow& B, const std::string& Name, int Lines, int Links) {
  std::unique_ptr<TProject> Project = MakeProject(TShape::Balanced, Lines, Name);
  Project->FileName = B.File(Name + ".vpj");
  for (int L = 1; L <= Links; ++L) {
    const std::string Linked = WriteProject(B, Name + " link " + std::to_string(L), LinkedLines, 0);
    auto Line = std::make_unique<TVantNode>(0);
    Line->Kind = nkAdditionalLca;
    Line->UnitId = UnitX;
    Line->ProcessUnit = UnitX;
    Line->Amount = OneFv;
    Line->SetLcaFile(Project->FileName, Linked);
    Project->UseNode->AddChild(std::move(Line));
  }
  ObjectStream->SaveToFile(Project.get(), Project->FileName);
  return Project->FileName;
}

// Read, recalculation of the linked life cycles, calculation, the three
// outlines built and the first paint of the Production page.
void BM_OpenIntoWindow(benchmark::State& State) {
  TBenchWindow B;
  const QString File =
      QFile::decodeName(QByteArray::fromStdString(WriteProject(B, "Open bench", ProjectLines, 0)));
  TMainForm& W = *B.Window;
  for (auto _ : State) {
    W.OpenProjectFile(File);
    W.SetActivePage(pgProduction);
    W.EditView(pgProduction)->viewport()->repaint();
    State.PauseTiming();
    if (!W.ProjectOpen()) {
      State.SkipWithError("the project did not open");
      break;
    }
    W.SetModified(false);
    W.CloseProjectFile();
    State.ResumeTiming();
  }
  State.counters["lines"] = ProjectLines;
}

// F2 on an Amount cell, one digit typed and Enter: the value is stored, the
// linked life cycles brought up to date, the tree calculated, the totals
// refilled and the view repainted.
void BM_KeystrokeAmount(benchmark::State& State) {
  const int Links = static_cast<int>(State.range(0));
  TBenchWindow B;
  const QString File = QFile::decodeName(
      QByteArray::fromStdString(WriteProject(B, "Keystroke bench", ProjectLines, Links)));
  TMainForm& W = *B.Window;
  W.OpenProjectFile(File);
  if (!W.ProjectOpen()) {
    State.SkipWithError("the project did not open");
    return;
  }
  W.SetActivePage(pgProduction);
  TPhaseEditView& View = *W.EditView(pgProduction);
  View.setFocus();
  View.SelectCellById(pgProduction, 1, pcAmount);
  // One digit on the Amount cell: F2, the digit, Enter.
  auto Keystroke = [&View](int Digit) {
    QTest::keyClick(&View, Qt::Key_F2);
    QWidget* Editor = View.CellManagerObj() ? View.CellManagerObj()->Editor : nullptr;
    if (!Editor) return false;
    QTest::keyClick(Editor, static_cast<Qt::Key>(Qt::Key_0 + Digit));
    QTest::keyClick(Editor, Qt::Key_Return);
    return true;
  };
  const double Before = W.CurrentProject()->Root->Result(0);
  if (!Keystroke(9) || W.CurrentProject()->Root->Result(0) == Before) {
    State.SkipWithError("typing an amount did not move the totals");
    return;
  }
  int Digit = 1;
  for (auto _ : State) {
    if (!Keystroke(Digit)) {
      State.SkipWithError("the Amount cell did not open its editor");
      break;
    }
    View.viewport()->repaint();
    W.NumberField(0)->repaint();
    Digit = Digit % 9 + 1;
  }
  State.counters["lines"] = ProjectLines + Links * LinkedLines;
}

// One step of resizing the window on the Production page of a 10,000-line
// project: the Item column takes the new width in every row, the view is
// laid out and painted.
void BM_ResizeWindow(benchmark::State& State) {
  TBenchWindow B;
  const QString File = QFile::decodeName(
      QByteArray::fromStdString(WriteProject(B, "Resize bench", ProjectLines, 0)));
  TMainForm& W = *B.Window;
  W.OpenProjectFile(File);
  W.SetActivePage(pgProduction);
  int Step = 0;
  for (auto _ : State) {
    W.resize(1000 + 20 * (++Step % 2), 700);
    QApplication::processEvents();
    W.EditView(pgProduction)->viewport()->repaint();
  }
  W.SetModified(false);
  State.counters["lines"] = ProjectLines;
}

}  // namespace

BENCHMARK(BM_ResizeWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenIntoWindow)->Unit(benchmark::kMillisecond);
// Argument: the number of linked life cycles under Use (0 shows what the
// window itself costs).
BENCHMARK(BM_KeystrokeAmount)->Arg(0)->Arg(LinkedProjects)->Unit(benchmark::kMillisecond);
