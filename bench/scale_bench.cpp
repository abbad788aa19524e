// SPDX-License-Identifier: GPL-3.0-or-later
// How the main window grows with the project: balanced projects of 10,000
// and 100,000 lines (and 1,000,000 with VANTOR_BENCH_MILLION=1) opened in
// the real window on the offscreen platform, and every operation a user
// meets on them timed on its own: open, close, a keystroke on an Amount,
// delete, paste, undo and redo of a part holding a tenth of the lines,
// expanding and collapsing the whole tree, and save. Each reports the time
// per operation and the peak resident memory of the process so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "benchwindow.h"
#include "cellmanager.h"
#include "mainform.h"
#include "outline.h"
#include "project.h"
#include "projectgen.h"
#include "qxclipboard.h"
#include "qxstream.h"

namespace {

// The machine that runs the benchmarks is shared: the program's own
// processor time is what a user on an idle machine waits for (everything
// runs on one thread), and it does not count the time others take.
struct TClock {
  using time_point = double;
  static double now() {
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
  }
};

double Seconds(double Start) {
  return TClock::now() - Start;
}

double PeakResidentMB() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return static_cast<double>(Usage.ru_maxrss) / 1024.0;
}

double ResidentMB() {
  std::ifstream Statm("/proc/self/statm");
  long Size = 0, Resident = 0;
  Statm >> Size >> Resident;
  return static_cast<double>(Resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// One window with one generated project file per size; the benchmarks of a
// size run one after another on it, and the next size replaces it.
struct TScaleWorld {
  int Lines = 0;
  TBenchWindow B;
  QString File;
  double FileMB = 0;

  explicit TScaleWorld(int ALines) : Lines(ALines) {
    std::unique_ptr<TProject> Project = MakeProject(TShape::Balanced, Lines, "Scale bench");
    Project->FileName = B.File("scale.vpj");
    ObjectStream->SaveToFile(Project.get(), Project->FileName);
    File = QFile::decodeName(QByteArray::fromStdString(Project->FileName));
    FileMB = static_cast<double>(QFile(File).size()) / 1048576.0;
  }
  TMainForm& W() { return *B.Window; }

  bool EnsureOpen() {
    if (!W().ProjectOpen()) W().OpenProjectFile(File);
    W().SetActivePage(pgProduction);
    return W().ProjectOpen();
  }
  void EnsureClosed() {
    W().SetModified(false);
    W().CloseProjectFile();
  }
  void Repaint() { W().EditView(pgProduction)->viewport()->repaint(); }
  // The row of the Product's first part: a tenth of the Production lines.
  void SelectPart() { W().EditView(pgProduction)->SelectCellById(pgProduction, 1, pcItem); }
  int Rows() { return W().OutLine(pgProduction)->Count(); }
};

std::unique_ptr<TScaleWorld> CurrentWorld;

TScaleWorld& World(int Lines) {
  if (!CurrentWorld || CurrentWorld->Lines != Lines) {
    CurrentWorld.reset();
    CurrentWorld = std::make_unique<TScaleWorld>(Lines);
  }
  return *CurrentWorld;
}

// Runs Round for each iteration; it answers the seconds of the timed part,
// or a negative number with Error set when the window did not do its part.
using TRound = std::function<double(TScaleWorld&, std::string& Error)>;

void RunScale(benchmark::State& State, const TRound& Round) {
  TScaleWorld& S = World(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    std::string Error;
    const double Time = Round(S, Error);
    if (Time < 0) {
      State.SkipWithError(Error.c_str());
      break;
    }
    State.SetIterationTime(Time);
  }
  State.counters["peak_rss_MB"] = PeakResidentMB();
  State.counters["rss_MB"] = ResidentMB();
  State.counters["file_MB"] = S.FileMB;
}

double Open(TScaleWorld& S, std::string& Error) {
  S.EnsureClosed();
  const auto Start = TClock::now();
  S.W().OpenProjectFile(S.File);
  S.W().SetActivePage(pgProduction);
  S.Repaint();
  const double Time = Seconds(Start);
  if (!S.W().ProjectOpen()) Error = "the project did not open";
  return Error.empty() ? Time : -1;
}

double Close(TScaleWorld& S, std::string& Error) {
  if (!S.EnsureOpen()) Error = "the project did not open";
  S.W().SetModified(false);
  const auto Start = TClock::now();
  S.W().CloseProjectFile();
  const double Time = Seconds(Start);
  if (S.W().ProjectOpen()) Error = "the project did not close";
  return Error.empty() ? Time : -1;
}

// F2 on the Amount of the first part, one digit and Enter: stored,
// recalculated, the totals refilled and the view repainted.
double Keystroke(TScaleWorld& S, std::string& Error) {
  if (!S.EnsureOpen()) Error = "the project did not open";
  TPhaseEditView& View = *S.W().EditView(pgProduction);
  View.setFocus();
  View.SelectCellById(pgProduction, 1, pcAmount);
  // A digit other than the amount there, so that the value changes.
  const TVantNode* Part = S.W().NodeAt(pgProduction, 1);
  if (!Part) {
    Error = "the project has no part";
    return -1;
  }
  const int Digit = static_cast<int>(Part->Amount.Value) % 9 + 1;
  const double Before = S.W().CurrentProject()->Root->Result(0);
  const auto Start = TClock::now();
  QTest::keyClick(&View, Qt::Key_F2);
  QWidget* Editor = View.CellManagerObj() ? View.CellManagerObj()->Editor : nullptr;
  if (!Editor) {
    Error = "the Amount cell did not open its editor";
    return -1;
  }
  QTest::keyClick(Editor, static_cast<Qt::Key>(Qt::Key_0 + Digit));
  QTest::keyClick(Editor, Qt::Key_Return);
  S.Repaint();
  S.W().NumberField(0)->repaint();
  const double Time = Seconds(Start);
  if (Part->Amount.Value != Digit || S.W().CurrentProject()->Root->Result(0) == Before)
    Error = "the amount was not stored and calculated";
  return Error.empty() ? Time : -1;
}

// Delete of the first part, taken back and done again: What says which of
// the three is timed. The project is as before at the end.
enum class TPhaseOp { Do, Undo, Redo };

double DeletePart(TScaleWorld& S, std::string& Error, TPhaseOp What) {
  if (!S.EnsureOpen()) Error = "the project did not open";
  const int Rows = S.Rows();
  S.SelectPart();
  auto Start = TClock::now();
  S.W().Deleteitem1Click();
  S.Repaint();
  double Time = Seconds(Start);
  const int Deleted = Rows - S.Rows();
  if (Deleted < S.Lines / 20) {
    Error = "the part was not deleted";
    return -1;
  }
  Start = TClock::now();
  S.W().Undo1Click();
  S.Repaint();
  if (What == TPhaseOp::Undo) Time = Seconds(Start);
  if (S.Rows() != Rows) Error = "undo did not bring the part back";
  if (What == TPhaseOp::Redo) {
    Start = TClock::now();
    S.W().Redo1Click();
    S.Repaint();
    Time = Seconds(Start);
    if (S.Rows() != Rows - Deleted) Error = "redo did not delete the part again";
    S.W().Undo1Click();
  }
  return Error.empty() ? Time : -1;
}

// The first part copied once, pasted under the Product (as its last part),
// taken back and done again, timed as above.
double PastePart(TScaleWorld& S, std::string& Error, TPhaseOp What) {
  if (!S.EnsureOpen()) Error = "the project did not open";
  static TScaleWorld* Copied = nullptr;
  if (Copied != &S) {
    S.SelectPart();
    S.W().Copy1Click();
    Copied = &S;
  }
  const int Rows = S.Rows();
  S.W().EditView(pgProduction)->SelectCellById(pgProduction, 0, pcItem);
  auto Start = TClock::now();
  S.W().Paste1Click();
  S.Repaint();
  double Time = Seconds(Start);
  const int Pasted = S.Rows() - Rows;
  if (Pasted < S.Lines / 20) {
    Error = "the part was not pasted";
    return -1;
  }
  if (What != TPhaseOp::Do) {
    Start = TClock::now();
    S.W().Undo1Click();
    S.Repaint();
    if (What == TPhaseOp::Undo) Time = Seconds(Start);
    if (S.Rows() != Rows) Error = "undo did not take the paste back";
  }
  if (What == TPhaseOp::Redo) {
    Start = TClock::now();
    S.W().Redo1Click();
    S.Repaint();
    Time = Seconds(Start);
    if (S.Rows() != Rows + Pasted) Error = "redo did not paste again";
  }
  if (What != TPhaseOp::Undo) S.W().Undo1Click();
  return Error.empty() ? Time : -1;
}

// Expand Whole Tree after the tree was collapsed from the Product, and the
// collapse itself (a click on the Product's box closes its whole subtree).
double ExpandAll(TScaleWorld& S, std::string& Error, bool Expand) {
  if (!S.EnsureOpen()) Error = "the project did not open";
  TKelOutLine& Outline = *S.W().OutLine(pgProduction);
  S.W().EditView(pgProduction)->SelectCellById(pgProduction, 0, pcItem);
  if (Expand)
    Outline.ExpandNode(0, 0, false, true);
  else
    S.W().Expandwholetree1Click();
  const auto Start = TClock::now();
  if (Expand)
    S.W().Expandwholetree1Click();
  else
    Outline.ExpandNode(0, 0, false, true);
  S.Repaint();
  const double Time = Seconds(Start);
  if (Outline.NodeAt(0)->Expanded != Expand) Error = "the tree did not follow";
  if (!Expand) S.W().Expandwholetree1Click();
  return Error.empty() ? Time : -1;
}

double Save(TScaleWorld& S, std::string& Error) {
  if (!S.EnsureOpen()) Error = "the project did not open";
  S.W().SetModified(true);
  const auto Start = TClock::now();
  S.W().Save1Click();
  const double Time = Seconds(Start);
  if (S.W().Modified()) Error = "the project was not saved";
  return Error.empty() ? Time : -1;
}

struct TOperation {
  const char* Name;
  TRound Round;
};

// In the order they run for each size: each leaves the project as it found
// it, open and unchanged in its lines.
const TOperation Operations[] = {
    {"open", Open},
    {"close", Close},
    {"keystroke", Keystroke},
    {"delete", [](TScaleWorld& S, std::string& E) { return DeletePart(S, E, TPhaseOp::Do); }},
    {"delete_undo",
     [](TScaleWorld& S, std::string& E) { return DeletePart(S, E, TPhaseOp::Undo); }},
    {"delete_redo",
     [](TScaleWorld& S, std::string& E) { return DeletePart(S, E, TPhaseOp::Redo); }},
    {"paste", [](TScaleWorld& S, std::string& E) { return PastePart(S, E, TPhaseOp::Do); }},
    {"paste_undo", [](TScaleWorld& S, std::string& E) { return PastePart(S, E, TPhaseOp::Undo); }},
    {"paste_redo", [](TScaleWorld& S, std::string& E) { return PastePart(S, E, TPhaseOp::Redo); }},
    {"expand_all", [](TScaleWorld& S, std::string& E) { return ExpandAll(S, E, true); }},
    {"collapse_all", [](TScaleWorld& S, std::string& E) { return ExpandAll(S, E, false); }},
    {"save", Save},
};

// Few rounds: a round at a million lines takes seconds, and ./test.sh runs
// the sizes up to 100,000 on every run.
int Rounds(int Lines) {
  return Lines <= 10000 ? 3 : 1;
}

}  // namespace

// The application object of the offscreen platform, as for the other
// benchmarks of the window; the last window goes before it does.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  std::vector<int> Sizes{10000, 100000};
  if (const char* Million = std::getenv("VANTOR_BENCH_MILLION"); Million && *Million == '1')
    Sizes.push_back(1000000);
  for (const int Lines : Sizes)
    for (const TOperation& Op : Operations)
      benchmark::RegisterBenchmark((std::string("BM_Scale/") + Op.Name).c_str(),
                                   [&Op](benchmark::State& State) { RunScale(State, Op.Round); })
          ->ArgName("lines")
          ->Arg(Lines)
          ->Iterations(Rounds(Lines))
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CurrentWorld.reset();
  return 0;
}
