// SPDX-License-Identifier: GPL-3.0-or-later
// calc of vantor-cli on generated projects: the project file opened and
// calculated as calc does, and the results written as JSON, which calc
// streams so that its time and memory stay a small part of opening the
// project.
//
// Peak memory is a property of the whole process, so measure it on the
// tool itself, for example:
//   /usr/bin/time -v vantor-cli calc PROJECT.vpj >/dev/null
// against a process that only opens and calculates the same file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <streambuf>
#include <string>
#include <system_error>

#include "calcjson.h"
#include "cliutil.h"
#include "displaymode.h"
#include "project.h"
#include "projectgen.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"

namespace {

namespace fs = std::filesystem;

// Counts what is written and keeps nothing, as a pipe to a fast reader.
class TCountingBuf : public std::streambuf {
 public:
  size_t Bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize Count) override {
    Bytes += static_cast<size_t>(Count);
    return Count;
  }
  int_type overflow(int_type C) override {
    ++Bytes;
    return traits_type::not_eof(C);
  }
};

// The project file of the last size asked for, written once, in a folder
// of its own that goes with the program.
class TProjectFile {
 public:
  static const std::string& For(int Lines) {
    static std::unique_ptr<TProjectFile> File;
    if (!File || File->Lines != Lines) {
      File.reset();
      File = std::make_unique<TProjectFile>(Lines);
    }
    return File->Name;
  }

  explicit TProjectFile(int ALines) : Lines(ALines) {
    std::random_device Entropy;
    for (;;) {
      Dir = fs::temp_directory_path() / ("vantor-cli-bench-" + std::to_string(Entropy()));
      if (fs::create_directory(Dir)) break;
    }
    Name = (Dir / "project.vpj").string();
    std::unique_ptr<TProject> Project = MakeProject(TShape::Balanced, Lines, "Bench life cycle");
    ObjectStream->SaveToFile(Project.get(), Name);
  }
  ~TProjectFile() {
    std::error_code Ignored;
    fs::remove_all(Dir, Ignored);
  }

 private:
  int Lines;
  fs::path Dir;
  std::string Name;
};

std::unique_ptr<TProject> OpenAndCalculate(const std::string& File) {
  std::unique_ptr<TProject> Project = OpenProjectFile(File);
  if (Project) CalculateAsOpened(*Project);
  return Project;
}

// What calc does before it writes: open the file, bring the linked life
// cycles up to date and calculate.
void BM_CalcOpenAndCalculate(benchmark::State& State) {
  InitModel(true);
  const int Lines = static_cast<int>(State.range(0));
  const std::string& File = TProjectFile::For(Lines);
  for (auto _ : State) {
    std::unique_ptr<TProject> Project = OpenAndCalculate(File);
    if (!Project) {
      State.SkipWithError("the generated project cannot be opened");
      break;
    }
    benchmark::DoNotOptimize(Project->Root->Production);
    State.PauseTiming();
    Project.reset();
    State.ResumeTiming();
  }
  State.counters["lines"] = Lines;
}

// The results written as JSON, as calc writes them to its output.
void BM_CalcWriteJson(benchmark::State& State) {
  InitModel(true);
  const int Lines = static_cast<int>(State.range(0));
  std::unique_ptr<TProject> Project = OpenAndCalculate(TProjectFile::For(Lines));
  if (!Project) {
    State.SkipWithError("the generated project cannot be opened");
    return;
  }
  TCountingBuf Sink;
  std::ostream Out(&Sink);
  for (auto _ : State) {
    Sink.Bytes = 0;
    WriteCalcJson(Out, *Project, {});
  }
  State.counters["lines"] = Lines;
  State.counters["MB"] = double(Sink.Bytes) / 1e6;
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) *
                          static_cast<int64_t>(Sink.Bytes));
}

}  // namespace

// By size, so that each project file is generated once.
BENCHMARK(BM_CalcOpenAndCalculate)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcWriteJson)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcOpenAndCalculate)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcWriteJson)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
