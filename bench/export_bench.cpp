// SPDX-License-Identifier: GPL-3.0-or-later
// export of a 10,000-line project: the tables made from the calculated
// project (with the SHA-256 of its file), then written as CSV, as an XLSX
// workbook and as the HTML page with its two charts; and project export's
// JSON description. Each benchmark times the whole export of one format, as
// the command does it after opening and calculating the project.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "csvexport.h"
#include "exportcontent.h"
#include "exportfiles.h"
#include "htmlexport.h"
#include "project.h"
#include "projectexport.h"
#include "projectgen.h"
#include "qxstream.h"
#include "streamregistry.h"

namespace {

namespace fs = std::filesystem;

// The project saved once, so that its checksum reads a real file.
struct TFixture {
  TFixture() {
    InitModel(true);
    Project = MakeProject(TShape::Balanced, 10000, "Export bench");
    Project->FileName = (Dir() / "export-bench.vpj").string();
    Project->SaveProject();
    Project->Calculate(false);
  }
  static fs::path Dir() { return fs::temp_directory_path(); }
  TExportDocument Document() const {
    TExportSources Sources;
    Sources.ProjectFile = Project->FileName;
    Sources.ProgramName = "Vantor";
    Sources.ProgramVersion = "bench";
    Sources.ExportedAt = ExportTimeNow();
    return BuildExportDocument(*Project, Sources);
  }
  std::unique_ptr<TProject> Project;
};

TFixture& Fixture() {
  static TFixture Made;
  return Made;
}

void BM_Tables(benchmark::State& State) {
  TFixture& F = Fixture();
  for (auto _ : State) benchmark::DoNotOptimize(F.Document());
  State.counters["lines"] = static_cast<double>(F.Document().Find("lines")->Rows.size());
}
BENCHMARK(BM_Tables)->Unit(benchmark::kMillisecond);

// The provenance's checksum of the project file alone, part of every export.
void BM_ProjectSha256(benchmark::State& State) {
  TFixture& F = Fixture();
  for (auto _ : State) benchmark::DoNotOptimize(FileSha256(F.Project->FileName));
  State.counters["bytes"] = static_cast<double>(fs::file_size(F.Project->FileName));
}
BENCHMARK(BM_ProjectSha256)->Unit(benchmark::kMillisecond);

void BM_Csv(benchmark::State& State) {
  TFixture& F = Fixture();
  size_t Bytes = 0;
  for (auto _ : State) {
    const TExportDocument Doc = F.Document();
    Bytes = 0;
    for (const TExportTable& Table : Doc.Tables) Bytes += CsvTable(Table, "#").size();
  }
  State.counters["bytes"] = static_cast<double>(Bytes);
}
BENCHMARK(BM_Csv)->Unit(benchmark::kMillisecond);

void BM_Xlsx(benchmark::State& State) {
  TFixture& F = Fixture();
  const std::string File =
      (TFixture::Dir() / ("export-bench-" + std::to_string(::getpid()) + ".xlsx")).string();
  for (auto _ : State) {
    const std::string Problem = WriteXlsxFile(F.Document(), File);
    if (!Problem.empty()) State.SkipWithError(Problem.c_str());
  }
  State.counters["bytes"] = static_cast<double>(fs::file_size(File));
  fs::remove(File);
}
BENCHMARK(BM_Xlsx)->Unit(benchmark::kMillisecond);

void BM_Html(benchmark::State& State) {
  TFixture& F = Fixture();
  size_t Bytes = 0;
  for (auto _ : State) Bytes = HtmlDocument(F.Document(), ExportFigures(*F.Project)).size();
  State.counters["bytes"] = static_cast<double>(Bytes);
}
BENCHMARK(BM_Html)->Unit(benchmark::kMillisecond);

void BM_ProjectJson(benchmark::State& State) {
  TFixture& F = Fixture();
  TProjectExportOptions Options;
  Options.JsonFile = (TFixture::Dir() / "export-bench.json").string();
  size_t Bytes = 0;
  for (auto _ : State) Bytes = ExportProjectJson(*F.Project, Options).size();
  State.counters["bytes"] = static_cast<double>(Bytes);
}
BENCHMARK(BM_ProjectJson)->Unit(benchmark::kMillisecond);

}  // namespace
