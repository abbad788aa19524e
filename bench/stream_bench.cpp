// SPDX-License-Identifier: GPL-3.0-or-later
// Writes and reads a stream image of one million small objects, each a value
// with unknown in a keyed object, held in a collection of collections, in
// memory and as a file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "collection.h"
#include "fvrec.h"
#include "qxstream.h"
#include "streamregistry.h"

namespace {

// A small indicator-like object: the root fields and one stored value.
class TBenchPoint : public TQxObject {
  QX_CLASS(TBenchPoint, 3000)
 public:
  TFvRec Value = ZeroFv;
  void Store(TQxStream& Stream) const override {
    TQxObject::Store(Stream);
    WriteFv(Stream, Value);
  }
  void Load(TQxStream& Stream) override {
    TQxObject::Load(Stream);
    Value = ReadFv(Stream);
  }
};

constexpr int Groups = 1000;
constexpr int PerGroup = 1000;

std::unique_ptr<TCollection> MakeTree() {
  auto Root = std::make_unique<TCollection>();
  for (int G = 0; G < Groups; ++G) {
    auto Group = std::make_unique<TCollection>();
    for (int I = 0; I < PerGroup; ++I) {
      auto Point = std::make_unique<TBenchPoint>();
      Point->Id = I;
      Point->Value = MakeFv(I * 0.25 + G, 6);
      Group->Add(std::move(Point));
    }
    Root->Add(std::move(Group));
  }
  return Root;
}

TQxStream& BenchStream() {
  static TQxStream* Stream = [] {
    auto* S = new TQxStream();
    RegisterStreamClasses(*S);
    S->RegisterClass<TBenchPoint>();
    return S;
  }();
  return *Stream;
}

void SetCounters(benchmark::State& State, size_t Bytes) {
  const double Objects = double(Groups) * PerGroup + Groups + 1;
  State.counters["objects/s"] =
      benchmark::Counter(Objects * double(State.iterations()), benchmark::Counter::kIsRate);
  State.counters["MB/s"] = benchmark::Counter(double(Bytes) * double(State.iterations()) / 1e6,
                                              benchmark::Counter::kIsRate);
  State.counters["image MB"] = double(Bytes) / 1e6;
}

void BM_WriteMillionObjects(benchmark::State& State) {
  TQxStream& Stream = BenchStream();
  const std::unique_ptr<TCollection> Tree = MakeTree();
  size_t Bytes = 0;
  for (auto _ : State) Bytes = Stream.WriteRoot(Tree.get());
  SetCounters(State, Bytes);
}

void BM_ReadMillionObjects(benchmark::State& State) {
  TQxStream& Stream = BenchStream();
  const size_t Bytes = Stream.WriteRoot(MakeTree().get());
  for (auto _ : State) {
    std::unique_ptr<TQxObject> Root = Stream.ReadRoot();
    benchmark::DoNotOptimize(Root.get());
  }
  SetCounters(State, Bytes);
}

// The same image as a file: saved (written through the window into a
// temporary file, synced and renamed) and opened (read through the window).
std::string BenchFile() {
  return (std::filesystem::temp_directory_path() /
          ("vantor-stream-bench-" + std::to_string(::getpid()) + ".img"))
      .string();
}

void BM_SaveMillionObjects(benchmark::State& State) {
  TQxStream& Stream = BenchStream();
  const std::unique_ptr<TCollection> Tree = MakeTree();
  const std::string File = BenchFile();
  for (auto _ : State) Stream.SaveToFile(Tree.get(), File);
  SetCounters(State, std::filesystem::file_size(File));
  std::filesystem::remove(File);
}

void BM_OpenMillionObjects(benchmark::State& State) {
  TQxStream& Stream = BenchStream();
  const std::string File = BenchFile();
  Stream.SaveToFile(MakeTree().get(), File);
  for (auto _ : State) {
    std::unique_ptr<TQxObject> Root;
    Stream.LoadFromFile(File, Root);
    benchmark::DoNotOptimize(Root.get());
  }
  SetCounters(State, std::filesystem::file_size(File));
  std::filesystem::remove(File);
}

}  // namespace

BENCHMARK(BM_SaveMillionObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMillionObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMillionObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMillionObjects)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
