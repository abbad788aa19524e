// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history's speed and weight: taking back and doing again a paste
// of 1,000 lines in a project of 10,000, on the project alone and in the
// main window (the pages, the totals and the current line included), and the
// memory that 100 amount edits leave in the history.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>
#include <chrono>
#include <memory>
#include <string>

#include "benchwindow.h"
#include "dialogservice.h"
#include "mainform.h"
#include "project.h"
#include "projectgen.h"
#include "qxclipboard.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "undocommands.h"

namespace {

constexpr int ProjectLines = 10000;
constexpr int PastedLines = 1000;
constexpr int AmountEdits = 100;

// A part holding the Production lines of a generated project, Lines of
// them, with its database references attached as a copy carries them.
std::unique_ptr<TVantNode> GeneratedPart(int Lines) {
  // One line in twenty goes under Use.
  std::unique_ptr<TProject> Source = MakeProject(TShape::Balanced, Lines * 20 / 19 + 1, "Pasted");
  auto Part = std::make_unique<TVantNode>(0);
  Part->Kind = nkProductionPart;
  Part->Name = "Pasted part";
  Part->Amount = OneFv;
  Part->UnitId = 1;
  while (Source->ProductNode->ChildCount() > 0)
    Part->AddChild(Source->ProductNode->DetachChild(Source->ProductNode->ChildAt(0)));
  Part->AttachDbRefs(*Source);
  return Part;
}

double Seconds(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Range 0: take the paste back; 1: do it again. The other half of each
// round runs untimed.
void BM_PasteStepOnProject(benchmark::State& State) {
  InitModel();
  const bool TimeRedo = State.range(0) == 1;
  std::unique_ptr<TProject> Project = MakeProject(TShape::Balanced, ProjectLines, "Undo bench");
  Project->Calculate(true);
  std::unique_ptr<TVantNode> Part = GeneratedPart(PastedLines);
  const int Lines = CountLines(*Part);
  TUndoTarget Target{Project.get(), nullptr};
  QUndoStack Stack;
  TVantNode& Pasted = *Part;
  Project->ProductNode->AddChild(std::move(Part));
  Stack.push(InsertStep(Target, Pasted, "Paste").release());
  for (auto _ : State) {
    auto Start = std::chrono::steady_clock::now();
    Stack.undo();
    Project->Calculate(true);
    const double Undo = Seconds(Start);
    Start = std::chrono::steady_clock::now();
    Stack.redo();
    Project->Calculate(true);
    State.SetIterationTime(TimeRedo ? Seconds(Start) : Undo);
  }
  State.counters["pasted"] = Lines;
  State.counters["lines"] = CountLines(*Project->Root);
}

// The generated project saved and opened in the window.
QString OpenGenerated(TBenchWindow& B) {
  std::unique_ptr<TProject> Project = MakeProject(TShape::Balanced, ProjectLines, "Undo bench");
  Project->FileName = B.File("undo.vpj");
  ObjectStream->SaveToFile(Project.get(), Project->FileName);
  const QString File = QFile::decodeName(QByteArray::fromStdString(Project->FileName));
  B.Window->OpenProjectFile(File);
  return File;
}

// Edit > Undo and Redo of the paste in the window: the step, the outlines of
// Production and Disposal, the calculation, the totals and the current line
// shown. Range as above.
void BM_PasteStepInWindow(benchmark::State& State) {
  const bool TimeRedo = State.range(0) == 1;
  TBenchWindow B;
  OpenGenerated(B);
  TMainForm& W = *B.Window;
  if (!W.ProjectOpen()) {
    State.SkipWithError("the project did not open");
    return;
  }
  std::unique_ptr<TVantNode> Part = GeneratedPart(PastedLines);
  QxClipBoard->PutObject(Part.get(), QxClipBoard->TreeFormat);
  W.SetActivePage(pgProduction);
  W.EditView(pgProduction)->SelectCellById(pgProduction, 0, pcItem);
  const int Before = W.OutLine(pgProduction)->Count();
  W.Paste1Click();
  const int Pasted = W.OutLine(pgProduction)->Count() - Before;
  if (Pasted < PastedLines) {
    for (const auto& M : B.Dialogs.Messages) fprintf(stderr, "%s\n", qPrintable(M.Text));
    State.SkipWithError("the paste did not arrive");
    return;
  }
  for (auto _ : State) {
    auto Start = std::chrono::steady_clock::now();
    W.Undo1Click();
    W.EditView(pgProduction)->viewport()->repaint();
    const double Undo = Seconds(Start);
    Start = std::chrono::steady_clock::now();
    W.Redo1Click();
    W.EditView(pgProduction)->viewport()->repaint();
    State.SetIterationTime(TimeRedo ? Seconds(Start) : Undo);
  }
  if (W.OutLine(pgProduction)->Count() != Before + Pasted)
    State.SkipWithError("undo and redo lost lines");
  State.counters["pasted"] = Pasted;
}

// The history after 100 amount edits on lines all over the project: the
// bytes its steps hold, and the heap it grew by.
void BM_AmountEditsMemory(benchmark::State& State) {
  InitModel();
  std::unique_ptr<TProject> Project = MakeProject(TShape::Balanced, ProjectLines, "Memory bench");
  std::vector<TVantNode*> Lines;
  struct TWalk {
    std::vector<TVantNode*>& Out;
    void Add(TVantNode& N) {
      if (N.ChildCount() == 0) Out.push_back(&N);
      for (int I = 0; I < N.ChildCount(); ++I) Add(*N.ChildAt(I));
    }
  } Walk{Lines};
  Walk.Add(*Project->Root);
  TUndoTarget Target{Project.get(), nullptr};
  size_t Held = 0;
  size_t Heap = 0;
  int Round = 0;
  for (auto _ : State) {
    ++Round;
    QUndoStack Stack;
    Stack.setUndoLimit(100);
    const size_t Start = mallinfo2().uordblks;
    for (int I = 0; I < AmountEdits; ++I) {
      TVantNode& Line = *Lines[static_cast<size_t>(I) * Lines.size() / AmountEdits];
      TLineRecorder Recorder(*Project);
      Recorder.Watch(Line);
      Line.Amount = MakeFv(Round * 1000 + I + 0.5);
      std::unique_ptr<TUndoStep> Step = Recorder.Finish(Target, "Change amount");
      if (!Step) {
        State.SkipWithError("an edit changed nothing");
        return;
      }
      Stack.push(Step.release());
    }
    Heap = mallinfo2().uordblks - Start;
    Held = HistoryBytes(Stack);
    benchmark::DoNotOptimize(Stack.count());
  }
  State.counters["history_bytes"] = static_cast<double>(Held);
  State.counters["heap_bytes"] = static_cast<double>(Heap);
  State.counters["edits"] = AmountEdits;
}

}  // namespace

BENCHMARK(BM_PasteStepOnProject)
    ->ArgName("redo")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteStepInWindow)
    ->ArgName("redo")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmountEditsMemory)->Iterations(3)->Unit(benchmark::kMillisecond);
