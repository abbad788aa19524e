// SPDX-License-Identifier: GPL-3.0-or-later
// The life-cycle calculation on generated projects: the calculation alone on
// wide and on deep trees of growing size, a project file opened, calculated
// and saved again, and the additional life cycles of a chain of linked
// project files, also with a cache kept across recalculations, and a graph of
// files each linking the next twice, where reading every appearance anew
// doubles the work with every file.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "dbimport.h"
#include "displaymode.h"
#include "linkcache.h"
#include "project.h"
#include "projectgen.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"

namespace {

namespace fs = std::filesystem;

// What a generated project must satisfy before its figures mean anything;
// empty when it does. Calculates the project.
std::string CheckProject(TProject& Project, TShape Shape, int Lines) {
  const int Counted = CountLines(*Project.Root) - 2;
  if (Counted != Lines)
    return "generated " + std::to_string(Counted) + " lines instead of " + std::to_string(Lines);
  const int Deepest = MaxDepth(*Project.Root);
  if (Shape == TShape::Deep ? Deepest != DeepestPartDepth + 1 : Deepest > DeepestPartDepth + 1)
    return "generated a tree " + std::to_string(Deepest) + " levels deep";
  Project.Calculate(true);
  const TVantNode* Offending = nullptr;
  if (!Project.ProductNode->CheckShares(Offending))
    return "disposal shares of '" + Offending->Name + "' do not add up to 100 %";
  if (Project.Root->Status != 0) return "a disposal value is unknown";
  if (!(Project.Root->Result(0) > 0)) return "the life cycle total is not positive";
  if (Project.DbRefs().Count() != 2) return "a database reference went unused";
  return {};
}

// The project of the last shape and size asked for, generated and checked
// once. Google Benchmark runs a benchmark function several times while it
// settles the iteration count; only one project is kept at a time, since the
// largest take a few hundred megabytes.
TProject* CachedProject(TShape Shape, int Lines, std::string& Error) {
  static std::unique_ptr<TProject> Project;
  static TShape CachedShape = TShape::Balanced;
  static int CachedLines = 0;
  static std::string CachedError;
  if (!Project || CachedShape != Shape || CachedLines != Lines) {
    Project.reset();
    Project = MakeProject(Shape, Lines, "Bench life cycle");
    CachedShape = Shape;
    CachedLines = Lines;
    CachedError = CheckProject(*Project, Shape, Lines);
  }
  Error = CachedError;
  return Project.get();
}

// The time per line as a counter. Google Benchmark multiplies an iteration
// invariant counter by the iteration count and divides a rate by the CPU time
// of all iterations, which makes Lines lines per second; kInvert turns that
// into seconds per line, which the console shows with its prefix ("190ns")
// and JSON output in seconds. The calculation runs on the calling thread
// alone, so CPU time and wall time agree.
void SetLineCounters(benchmark::State& State, int Lines) {
  State.counters["lines"] = Lines;
  State.counters["time/line"] = benchmark::Counter(
      Lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  State.SetComplexityN(Lines);
}

void CalculateShape(benchmark::State& State, TShape Shape) {
  InitModel();
  const int Lines = static_cast<int>(State.range(0));
  std::string Error;
  TProject* Project = CachedProject(Shape, Lines, Error);
  if (!Error.empty()) {
    State.SkipWithError(Error.c_str());
    return;
  }
  for (auto _ : State) {
    Project->Calculate(true);
    benchmark::DoNotOptimize(Project->Root->Production);
    benchmark::ClobberMemory();
  }
  SetLineCounters(State, Lines);
}

void BM_CalculateBalanced(benchmark::State& State) {
  CalculateShape(State, TShape::Balanced);
}

void BM_CalculateDeep(benchmark::State& State) {
  CalculateShape(State, TShape::Deep);
}

// A directory of its own below the system's temporary directory, removed
// with everything in it when the object goes.
class TTempDir {
 public:
  TTempDir() {
    std::random_device Entropy;
    const fs::path Base = fs::temp_directory_path();
    for (;;) {
      Path = Base / ("vantor-model-bench-" + std::to_string(Entropy()));
      if (fs::create_directory(Path)) break;
    }
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  ~TTempDir() {
    std::error_code Ignored;
    fs::remove_all(Path, Ignored);
  }

  std::string File(const std::string& Name) const { return (Path / Name).string(); }

 private:
  fs::path Path;
};

constexpr int FileLines = 10000;

void BM_LoadCalculateSave(benchmark::State& State) {
  InitModel();
  const TTempDir Dir;
  const std::string Source = Dir.File("source.vpj");
  const std::string Target = Dir.File("target.vpj");
  {
    std::unique_ptr<TProject> Project =
        MakeProject(TShape::Balanced, FileLines, "Bench life cycle");
    ObjectStream->SaveToFile(Project.get(), Source);
  }
  for (auto _ : State) {
    std::unique_ptr<TQxObject> Root;
    if (!ObjectStream->LoadFromFile(Source, Root)) {
      State.SkipWithError("the saved project cannot be read");
      break;
    }
    auto* Project = dynamic_cast<TProject*>(Root.get());
    if (!Project) {
      State.SkipWithError("the saved file holds no project");
      break;
    }
    Project->FileName = Source;
    Project->Calculate(true);
    if (State.range(0) != 0) ObjectStream->SaveToFile(Project, Target);
    // Closing the project is not part of the measurement.
    State.PauseTiming();
    Root.reset();
    State.ResumeTiming();
  }
  State.counters["lines"] = FileLines;
  State.counters["file MB"] = double(fs::file_size(Source)) / 1e6;
}

// A top project and LinkedProjects linked ones nested below it: projects 0
// to LinkedProjects - 1 each link the next one through an additional life
// cycle line under Use, and project LinkedProjects links none. Every project
// also has LinkedLines ordinary lines.
constexpr int LinkedProjects = 5;
constexpr int LinkedLines = 1000;

std::string ChainFile(const TTempDir& Dir, int Index) {
  return Dir.File("chain" + std::to_string(Index) + ".vpj");
}

// The additional life cycle line of a project, if it has one.
TVantNode* LinkLine(const TProject& Project) {
  for (int I = 0; I < Project.UseNode->ChildCount(); ++I)
    if (Project.UseNode->ChildAt(I)->Kind == nkAdditionalLca) return Project.UseNode->ChildAt(I);
  return nullptr;
}

// Writes the chain and answers the top project, whose file is saved too.
std::unique_ptr<TProject> MakeChain(const TTempDir& Dir) {
  std::unique_ptr<TProject> Top;
  for (int P = 0; P <= LinkedProjects; ++P) {
    std::unique_ptr<TProject> Project =
        MakeProject(TShape::Balanced, LinkedLines, "Bench life cycle " + std::to_string(P));
    Project->FileName = ChainFile(Dir, P);
    if (P < LinkedProjects) {
      auto Line = std::make_unique<TVantNode>(0);
      Line->Kind = nkAdditionalLca;
      Line->UnitId = UnitX;
      Line->ProcessUnit = UnitX;
      Line->Amount = OneFv;
      Line->SetLcaFile(Project->FileName, ChainFile(Dir, P + 1));
      Project->UseNode->AddChild(std::move(Line));
    }
    ObjectStream->SaveToFile(Project.get(), Project->FileName);
    if (P == 0) Top = std::move(Project);
  }
  return Top;
}

// The life cycle total of project 1 as the chain gives it, worked out from
// the saved files from the bottom up.
bool ExpectedChainTotal(const TTempDir& Dir, double& Total) {
  Total = 0;
  for (int P = LinkedProjects; P >= 1; --P) {
    std::unique_ptr<TQxObject> Root;
    if (!ObjectStream->LoadFromFile(ChainFile(Dir, P), Root)) return false;
    auto* Project = dynamic_cast<TProject*>(Root.get());
    if (!Project) return false;
    if (TVantNode* Line = LinkLine(*Project)) Line->ActiveGrid().SetMainNumber(MainRowId, Total);
    Project->Calculate(false);
    Total = Project->Root->Result(0);
  }
  return true;
}

std::string CheckChain(const TTempDir& Dir, TProject& Top) {
  int Count = 0;
  bool MethodMismatch = false, Changed = false;
  if (!Top.RecalcAdditional(Count, MethodMismatch, Changed))
    return "RecalcAdditional failed on the chain";
  if (Count != LinkedProjects)
    return "RecalcAdditional counted " + std::to_string(Count) + " additional life cycles";
  if (MethodMismatch || !Changed) return "RecalcAdditional reported the wrong changes";
  double Expected = 0;
  if (!ExpectedChainTotal(Dir, Expected)) return "a linked project cannot be read back";
  const TVantNode* Line = LinkLine(Top);
  const double Value = Line->ActiveGrid().MainValue(MainRowId).Value;
  if (!(Expected > 0) || std::fabs(Value - Expected) > 1e-12 * Expected)
    return "the top line took " + std::to_string(Value) + " instead of the linked total " +
           std::to_string(Expected);
  if (Line->Name != "Bench life cycle 1") return "the top line did not take the linked name";
  return {};
}

void BM_RecalcAdditionalChain(benchmark::State& State) {
  InitModel();
  const TTempDir Dir;
  std::unique_ptr<TProject> Top = MakeChain(Dir);
  const std::string Error = CheckChain(Dir, *Top);
  if (!Error.empty()) {
    State.SkipWithError(Error.c_str());
    return;
  }
  for (auto _ : State) {
    int Count = 0;
    bool MethodMismatch = false, Changed = false;
    benchmark::DoNotOptimize(Top->RecalcAdditional(Count, MethodMismatch, Changed));
    benchmark::DoNotOptimize(Count);
  }
  State.counters["linked projects"] = LinkedProjects;
  State.counters["lines"] = (LinkedProjects + 1) * LinkedLines;
}

// Argument 1: the main window's cache, kept across recalculations while no
// file changes.
void BM_RecalcAdditionalChainCached(benchmark::State& State) {
  InitModel();
  const TTempDir Dir;
  std::unique_ptr<TProject> Top = MakeChain(Dir);
  const std::string Error = CheckChain(Dir, *Top);
  if (!Error.empty()) {
    State.SkipWithError(Error.c_str());
    return;
  }
  TLinkCache Cache;
  for (auto _ : State) {
    int Count = 0;
    bool MethodMismatch = false, Changed = false;
    benchmark::DoNotOptimize(Top->RecalcAdditional(Count, MethodMismatch, Changed, Cache));
    benchmark::DoNotOptimize(Count);
  }
  State.counters["linked projects"] = LinkedProjects;
  State.counters["lines"] = (LinkedProjects + 1) * LinkedLines;
  State.counters["files read"] = Cache.FilesRead();
}

// Files 0 to 16, each with one line, each linking the next twice.
constexpr int DoublingFiles = 17;

std::unique_ptr<TProject> MakeDoublingGraph(const TTempDir& Dir) {
  std::unique_ptr<TProject> Top;
  for (int P = 0; P < DoublingFiles; ++P) {
    std::unique_ptr<TProject> Project =
        MakeProject(TShape::Balanced, 1, "Doubling " + std::to_string(P));
    Project->FileName = Dir.File("d" + std::to_string(P) + ".vpj");
    for (int Copy = 0; Copy < 2 && P + 1 < DoublingFiles; ++Copy) {
      auto Line = std::make_unique<TVantNode>(0);
      Line->Kind = nkAdditionalLca;
      Line->UnitId = UnitX;
      Line->ProcessUnit = UnitX;
      Line->Amount = OneFv;
      Line->SetLcaFile(Project->FileName, Dir.File("d" + std::to_string(P + 1) + ".vpj"));
      Project->UseNode->AddChild(std::move(Line));
    }
    ObjectStream->SaveToFile(Project.get(), Project->FileName);
    if (P == 0) Top = std::move(Project);
  }
  return Top;
}

// Argument 0: every appearance read anew (as without a cache); 1: one
// recalculation reading each file once; 2: a cache kept across
// recalculations.
void BM_RecalcAdditionalDoubling(benchmark::State& State) {
  InitModel();
  const TTempDir Dir;
  std::unique_ptr<TProject> Top = MakeDoublingGraph(Dir);
  TLinkCache Kept;
  int Reads = 0;
  for (auto _ : State) {
    int Count = 0;
    bool MethodMismatch = false, Changed = false;
    bool Succeeded = false;
    if (State.range(0) == 0) {
      TLinkCache Uncached = TLinkCache::Uncached();
      Succeeded = Top->RecalcAdditional(Count, MethodMismatch, Changed, Uncached);
      Reads = Uncached.FilesRead();
    } else if (State.range(0) == 1) {
      TLinkCache Fresh;
      Succeeded = Top->RecalcAdditional(Count, MethodMismatch, Changed, Fresh);
      Reads = Fresh.FilesRead();
    } else {
      Succeeded = Top->RecalcAdditional(Count, MethodMismatch, Changed, Kept);
      Reads = Kept.FilesRead();
    }
    if (!Succeeded || Count != (1 << DoublingFiles) - 2) {
      State.SkipWithError("the doubling graph did not calculate");
      return;
    }
  }
  State.counters["files"] = DoublingFiles;
  State.counters["files read"] = Reads;
}

// A process table of Rows rows read into a database: the time, and the heap
// the database takes per row while it is held (the table itself excluded).
void BM_ImportProcessCsv(benchmark::State& State) {
  InitModel();
  const int Rows = static_cast<int>(State.range(0));
  std::string Csv =
      "category,subcategory,name,unit,co2_per_unit,mpt_per_unit,co2_municipal,co2_household,"
      "co2_recycling,co2_incineration,co2_landfill,mpt_municipal,mpt_household,mpt_recycling,"
      "mpt_incineration,mpt_landfill,source,comment\n";
  for (int I = 0; I < Rows; ++I)
    Csv += "Materials,Metals " + std::to_string(I / 1000) + ",Steel " + std::to_string(I) +
           ",kg,1.5,120,0.1,0.2,-0.5,0.3,0.01,1,2,-5,3,0.1,Some source,A comment\n";
  double PerRow = 0;
  for (auto _ : State) {
    const size_t Before = mallinfo2().uordblks;
    TProcessImport Result = ImportProcessCsv(Csv, "Db", "Method", 1, 0);
    PerRow = double(mallinfo2().uordblks - Before) / Rows;
    if (Result.ProcessCount != Rows) {
      State.SkipWithError(Result.Reason.c_str());
      return;
    }
  }
  State.counters["rows"] = Rows;
  State.counters["heap bytes/row"] = PerRow;
  State.counters["table bytes/row"] = double(Csv.size()) / Rows;
}

}  // namespace

BENCHMARK(BM_CalculateBalanced)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_CalculateDeep)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
// Argument 0: open and calculate, as after opening a file; 1: and save.
BENCHMARK(BM_LoadCalculateSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcAdditionalChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcAdditionalChainCached)->Unit(benchmark::kMillisecond);
// Read anew, one run takes seconds: once is enough.
BENCHMARK(BM_RecalcAdditionalDoubling)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcAdditionalDoubling)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportProcessCsv)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
