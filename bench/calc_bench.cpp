// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation against its limit: in one run, the real Calculate and a
// walk of the same arithmetic over flat arrays, on the same generated
// projects, both in CPU time per line, and their ratio. The flat walk must
// give the very bits the real one gives, or the benchmark refuses to report.
// Also the heap a loaded line holds (allocations and bytes, counted by the
// replaced global operator new below) and the time to open a project file.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "displaymode.h"
#include "project.h"
#include "projectgen.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"

// Every allocation of the program, and the bytes it holds, as the allocator
// sizes them; the blocks in which lines are made count whole.
namespace {
std::atomic<int64_t> LiveAllocations{0};
std::atomic<int64_t> LiveBytes{0};

void* CountedNew(size_t Size, size_t Align = 0) {
  void* P = Align ? std::aligned_alloc(Align, (Size + Align - 1) / Align * Align)
                  : std::malloc(Size ? Size : 1);
  if (!P) throw std::bad_alloc();
  LiveAllocations.fetch_add(1, std::memory_order_relaxed);
  LiveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(P)), std::memory_order_relaxed);
  return P;
}
void CountedDelete(void* P) {
  if (!P) return;
  LiveAllocations.fetch_sub(1, std::memory_order_relaxed);
  LiveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(P)), std::memory_order_relaxed);
  std::free(P);
}
}  // namespace

void* operator new(size_t Size) {
  return CountedNew(Size);
}
void* operator new[](size_t Size) {
  return CountedNew(Size);
}
void operator delete(void* P) noexcept {
  CountedDelete(P);
}
void operator delete[](void* P) noexcept {
  CountedDelete(P);
}
void operator delete(void* P, size_t) noexcept {
  CountedDelete(P);
}
void operator delete[](void* P, size_t) noexcept {
  CountedDelete(P);
}
void* operator new(size_t Size, std::align_val_t Align) {
  return CountedNew(Size, static_cast<size_t>(Align));
}
void* operator new[](size_t Size, std::align_val_t Align) {
  return CountedNew(Size, static_cast<size_t>(Align));
}
void operator delete(void* P, std::align_val_t) noexcept {
  CountedDelete(P);
}
void operator delete[](void* P, std::align_val_t) noexcept {
  CountedDelete(P);
}
void operator delete(void* P, size_t, std::align_val_t) noexcept {
  CountedDelete(P);
}
void operator delete[](void* P, size_t, std::align_val_t) noexcept {
  CountedDelete(P);
}

namespace {

namespace fs = std::filesystem;

double ThreadSeconds() {
  timespec T;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// The project as flat arrays: one entry per node in depth-first order, the
// children of a node as a run of indexes, unit factors by unit number.
struct TFlatProject {
  std::vector<uint8_t> Kind, ParentKind;
  std::vector<int32_t> FirstChild, ChildCount, Children;
  std::vector<double> Amount, AmountFactor, ProcessFactor, Main;
  std::vector<std::array<double, RouteCount + 1>> Cells;
  std::vector<uint8_t> Unknown;  // bit Route set when that route's value is unknown
  std::vector<TShares> Shares;
  std::vector<int32_t> RefSlot;
  // Results.
  std::vector<double> Number, Production, Disposal;
  std::vector<uint8_t> Status;
  std::vector<std::array<uint8_t, 6>> RouteStatus;
  std::vector<int32_t> UseCount;
  TPhaseRanges Ranges{};
  int16_t Unit = 0;
  double Scale = 1;

  int Add(const TVantNode& Node, const TProject& Project) {
    const int Index = static_cast<int>(Kind.size());
    Kind.push_back(Node.Kind);
    ParentKind.push_back(Node.Parent ? Node.Parent->Kind : uint8_t(nkNone));
    Amount.push_back(Node.Amount.Value);
    AmountFactor.push_back(UnitMM->UnitFactor(Node.UnitId));
    ProcessFactor.push_back(UnitMM->UnitFactor(Node.ProcessUnit));
    const TIndicatorPnts& Grid = Node.ActiveGrid();
    Main.push_back(Grid.MainValue(MainRowId).Value);
    std::array<double, RouteCount + 1> Row{};
    uint8_t Mask = 0;
    for (int Route = 1; Route <= RouteCount; ++Route) {
      const TFvRec Cell = Grid.CellValue(MainRowId, Route);
      if (IsUnknownFv(Cell)) Mask |= uint8_t(1u << Route);
      Row[static_cast<size_t>(Route)] = Cell.Value;
    }
    Cells.push_back(Row);
    Unknown.push_back(Mask);
    TShares Own{};
    for (int Route = 0; Route <= RouteCount; ++Route)
      Own[static_cast<size_t>(Route)] =
          TShare{uint8_t(Node.IsOwnShare(Route) ? 1 : 0),
                 Node.IsOwnShare(Route) ? Node.ShareOf(Route) : int16_t(0)};
    Shares.push_back(Own);
    int32_t Slot = -1;
    const auto& Refs = Project.DbRefs().List();
    for (size_t I = 0; I < Refs.size(); ++I)
      if (Refs[I]->Id == Node.DbRefId) Slot = static_cast<int32_t>(I);
    RefSlot.push_back(Slot);
    FirstChild.push_back(0);
    ChildCount.push_back(Node.ChildCount());
    std::vector<int32_t> Mine;
    for (int I = 0; I < Node.ChildCount(); ++I) Mine.push_back(Add(*Node.ChildAt(I), Project));
    FirstChild[static_cast<size_t>(Index)] = static_cast<int32_t>(Children.size());
    Children.insert(Children.end(), Mine.begin(), Mine.end());
    return Index;
  }

  explicit TFlatProject(const TProject& Project) {
    Add(*Project.Root, Project);
    const size_t N = Kind.size();
    Number.resize(N);
    Production.resize(N);
    Disposal.resize(N);
    Status.resize(N);
    RouteStatus.resize(N);
    UseCount.resize(Project.DbRefs().Count());
  }

  static bool Group(int K) { return K >= nkLifeCycle && K <= nkUsePart; }
  static bool PhaseGroup(int K) { return K == nkProduct || K == nkProductionPart; }
  static bool UseGroup(int K) { return K == nkUse || K == nkUsePart; }

  void Node(size_t I, const TShares& ParentShares, std::array<uint8_t, 6>& OutStatus,
            double Multiplier) {
    TShares& S = Shares[I];
    for (size_t Route = 0; Route < S.size(); ++Route)
      if (S[Route].Own == 0) S[Route].Share = ParentShares[Route].Share;
    if (RefSlot[I] >= 0) ++UseCount[static_cast<size_t>(RefSlot[I])];
    Number[I] = Multiplier;
    const double A = AmountFactor[I] * Amount[I];
    const int K = Kind[I];
    std::array<uint8_t, 6> Reported{};
    uint8_t St = 0;
    double P = 0, D = 0;
    if (Group(K)) {
      const int32_t First = FirstChild[I];
      for (int32_t C = 0; C < ChildCount[I]; ++C) {
        std::array<uint8_t, 6> ChildStatus{};
        const size_t Child = static_cast<size_t>(Children[static_cast<size_t>(First + C)]);
        Node(Child, S, ChildStatus, A * Multiplier);
        P += Production[Child];
        D += Disposal[Child];
        for (size_t Route = 0; Route < 6; ++Route)
          if (ChildStatus[Route] == 1 || ChildStatus[Route] == 2) {
            Reported[Route] = 2;
            St = 2;
          }
      }
    } else if (K >= nkMaterial && K <= nkAdditionalLca) {
      const double F = ProcessFactor[I];
      P = A * Multiplier * (F != 0 ? Main[I] / F : 0);
      if (K == nkMaterial) {
        double PerUnit = 0;
        for (size_t Route = 1; Route <= RouteCount; ++Route) {
          if (Unknown[I] & (1u << Route)) {
            Reported[Route] = 1;
            St = 1;
          } else {
            PerUnit += S[Route].Share * Cells[I][Route] / 10000;
          }
        }
        D = A * Multiplier * PerUnit;
      }
    }
    Production[I] = P;
    Disposal[I] = D;
    Status[I] = St;
    RouteStatus[I] = Reported;
    OutStatus = Reported;
    const int PK = ParentKind[I];
    const bool Process = K >= nkMaterial && K <= nkAdditionalLca;
    if (K == nkLifeCycle) {
      TRange& Life = Ranges[rgLifeCycle];
      const size_t Product = static_cast<size_t>(Children[static_cast<size_t>(FirstChild[I])]);
      const size_t Use = static_cast<size_t>(Children[static_cast<size_t>(FirstChild[I]) + 1]);
      Life.Widen(Production[Use] + Production[Product] + Disposal[Product]);
      for (int Phase : {rgProduction, rgUse, rgDisposal}) {
        Life.Widen(Ranges[static_cast<size_t>(Phase)].Max);
        Life.Widen(Ranges[static_cast<size_t>(Phase)].Min);
      }
    } else if (PhaseGroup(K) || (Process && PhaseGroup(PK))) {
      Ranges[rgProduction].Widen(P);
      Ranges[rgDisposal].Widen(D);
    } else if (UseGroup(K) || K == nkAdditionalLca || (Process && UseGroup(PK))) {
      Ranges[rgUse].Widen(P);
    }
  }

  void Calculate() {
    std::fill(UseCount.begin(), UseCount.end(), 0);
    Ranges = TPhaseRanges{};
    TShares Root;
    for (TShare& Slot : Root) Slot = TShare{1, 0};
    std::array<uint8_t, 6> St{};
    Node(0, Root, St, 1.0);
    Unit = BaseIndicatorUnit();
    Scale = 1;
    const TRange& Life = Ranges[rgLifeCycle];
    const double Magnitude = std::fabs(Life.Min) > Life.Max ? std::fabs(Life.Min) : Life.Max;
    if (UnitMM->AutoScaleUnit(Unit, Scale, Magnitude)) {
      for (double& X : Production) X *= Scale;
      for (double& X : Disposal) X *= Scale;
      for (TRange& Range : Ranges) {
        Range.Min *= Scale;
        Range.Max *= Scale;
      }
    }
  }

  // Whether every bit agrees with the real calculation's.
  bool Same(const TProject& Project) const {
    size_t I = 0;
    bool Equal = true;
    auto Visit = [&](auto& Self, const TVantNode& N) -> void {
      const size_t J = I++;
      Equal = Equal && N.Production == Production[J] && N.Disposal == Disposal[J] &&
              N.Number == Number[J] && N.Status == Status[J] && N.RouteStatus == RouteStatus[J];
      for (int C = 0; C < N.ChildCount(); ++C) Self(Self, *N.ChildAt(C));
    };
    Visit(Visit, *Project.Root);
    for (size_t P = 0; P < Ranges.size(); ++P)
      Equal = Equal && Ranges[P].Min == Project.PhaseRanges[P].Min &&
              Ranges[P].Max == Project.PhaseRanges[P].Max;
    Equal = Equal && Unit == Project.DisplayUnit && Scale == Project.ScaleFactor;
    const auto& Refs = Project.DbRefs().List();
    for (size_t R = 0; R < Refs.size(); ++R)
      Equal = Equal && dynamic_cast<const TVantDBRef*>(Refs[R])->UseCount == UseCount[R];
    return Equal;
  }
};

// Argument 0: lines; argument 1: 0 balanced, 1 deep.
void BM_CalculateVsFlat(benchmark::State& State) {
  InitModel();
  const int Lines = static_cast<int>(State.range(0));
  const TShape Shape = State.range(1) ? TShape::Deep : TShape::Balanced;
  std::unique_ptr<TProject> Project = MakeProject(Shape, Lines, "Bench life cycle");
  Project->Calculate(true);
  TFlatProject Flat(*Project);
  Flat.Calculate();
  if (!Flat.Same(*Project)) {
    State.SkipWithError("the flat walk does not give the calculation's bits");
    return;
  }
  double Real = 0, Reference = 0;
  for (auto _ : State) {
    const double T0 = ThreadSeconds();
    Project->Calculate(true);
    benchmark::DoNotOptimize(Project->Root->Production);
    benchmark::ClobberMemory();
    const double T1 = ThreadSeconds();
    Flat.Calculate();
    benchmark::DoNotOptimize(Flat.Production[0]);
    benchmark::ClobberMemory();
    Reference += ThreadSeconds() - T1;
    Real += T1 - T0;
  }
  const double Runs = double(State.iterations());
  State.counters["lines"] = Lines;
  State.counters["calc ns/line"] = Real / Runs / Lines * 1e9;
  State.counters["flat ns/line"] = Reference / Runs / Lines * 1e9;
  State.counters["ratio"] = Real / Reference;
}

constexpr int FileLines = 10000;

std::string SavedProject() {
  static const std::string File = [] {
    const fs::path Path =
        fs::temp_directory_path() / ("vantor-calc-bench-" + std::to_string(::getpid()) + ".vpj");
    std::unique_ptr<TProject> Project =
        MakeProject(TShape::Balanced, FileLines, "Bench life cycle");
    ObjectStream->SaveToFile(Project.get(), Path.string());
    std::atexit([] {
      std::error_code Ignored;
      fs::remove(
          fs::temp_directory_path() / ("vantor-calc-bench-" + std::to_string(::getpid()) + ".vpj"),
          Ignored);
    });
    return Path.string();
  }();
  return File;
}

// Opening a project file of 10,000 lines, and what the open project holds
// on the heap per line, with what the program-wide stream keeps after
// reading it.
void BM_LoadProject(benchmark::State& State) {
  InitModel();
  const std::string File = SavedProject();
  int64_t Allocations = 0, Bytes = 0;
  for (auto _ : State) {
    // A stream that has read no file yet, so that what it keeps counts.
    State.PauseTiming();
    FreeObjectStream();
    CreateObjectStream();
    const int64_t A0 = LiveAllocations.load(), B0 = LiveBytes.load();
    State.ResumeTiming();
    std::unique_ptr<TQxObject> Root;
    if (!ObjectStream->LoadFromFile(File, Root)) {
      State.SkipWithError("the saved project cannot be read");
      break;
    }
    State.PauseTiming();
    Allocations = LiveAllocations.load() - A0;
    Bytes = LiveBytes.load() - B0;
    Root.reset();
    State.ResumeTiming();
  }
  State.counters["lines"] = FileLines;
  State.counters["allocs/line"] = double(Allocations) / FileLines;
  State.counters["bytes/line"] = double(Bytes) / FileLines;
  State.counters["time/line"] = benchmark::Counter(
      FileLines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_CalculateVsFlat)
    ->ArgNames({"lines", "deep"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
