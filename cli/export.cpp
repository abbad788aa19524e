// SPDX-License-Identifier: GPL-3.0-or-later
// export: a calculated project as CSV files, an XLSX workbook or an HTML page.
#include <CLI/CLI.hpp>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cliutil.h"
#include "commands.h"
#include "compare.h"
#include "csvexport.h"
#include "displaymode.h"
#include "exportanalysis.h"
#include "exportcontent.h"
#include "exportfiles.h"
#include "htmlexport.h"
#include "indicator.h"
#include "linkcache.h"
#include "project.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "version.h"

namespace {

namespace fs = std::filesystem;

struct TExportOptions {
  std::string FileName;
  std::string Format;
  std::string Output;
  std::string Table;
  std::vector<std::string> Databases;
  std::vector<std::string> Variants;
  bool Co2 = false;
  bool Points = false;
  bool AllowMissingLinks = false;
};

std::string WriteText(const std::string& Output, const std::string& Text) {
  return ReplaceFile(Output, [&](const std::string& TempName) {
    std::ofstream Out(TempName, std::ios::binary | std::ios::trunc);
    Out << Text;
    Out.close();
    return static_cast<bool>(Out);
  });
}

std::string TableNames(const TExportDocument& Document) {
  std::string Names;
  for (const TExportTable& Table : Document.Tables)
    Names += (Names.empty() ? "" : ", ") + Table.Name;
  return Names;
}

int Export(const TExportOptions& Options) {
  ShowCO2 = !Options.Points;
  TMessageLog Log;
  std::unique_ptr<TProject> Project = OpenProjectFile(Options.FileName);
  if (!Project) return ExitBadFile;

  std::vector<TInputFile> Inputs{{Options.FileName, "the project"}};
  for (const std::string& Linked : LinkedFiles(*Project))
    Inputs.push_back({Linked, "a linked life cycle"});
  TExportSources Sources;
  for (const std::string& File : Options.Databases) {
    std::unique_ptr<TVantDB> Db = OpenDatabaseFile(File);
    if (!Db) return ExitBadFile;
    Sources.Databases.push_back({File, Db->Name, Db->DbNumber, Db->Date});
    Inputs.push_back({File, "a database"});
  }
  // The variants are read and compared as `compare` does, the project as
  // their baseline; one that cannot be used refuses the export.
  std::vector<std::unique_ptr<TProject>> Compared;
  std::vector<TExportVariant> Variants;
  if (!Options.Variants.empty()) {
    TLinkCache Cache;
    std::vector<std::string> Files{Options.FileName};
    Files.insert(Files.end(), Options.Variants.begin(), Options.Variants.end());
    bool Usable = true;
    for (const std::string& File : Files) {
      std::string Problem;
      std::unique_ptr<TProject> Variant = ReadVariantFile(File, Problem);
      if (!Variant) {
        Fail(Problem);
        Usable = false;
        continue;
      }
      CalculateForComparison(*Variant, Cache);
      Compared.push_back(std::move(Variant));
      Variants.push_back({File, {}});
      Inputs.push_back({File, "a variant"});
    }
    if (!Usable) return ExitBadFile;
    // The amounts in "before" and "after" are written as compare --json
    // writes them, with a point whatever the user's locale.
    TDecimalSeparatorScope Point('.');
    for (size_t I = 0; I < Compared.size(); ++I)
      Variants[I].Result = CompareProjects(*Compared.front(), *Compared[I]);
  }
  // CSV without --table writes a folder of files, one per table.
  const bool Folder = Options.Format == "csv" && Options.Table.empty();
  if (Folder) {
    std::error_code Error;
    if (fs::exists(Options.Output, Error) && !fs::is_directory(Options.Output, Error))
      return FailUtf8("Cannot write " + Options.Output +
                      ": CSV without --table is written into a folder, and this is a file.");
  } else if (std::string Problem = OutputFileProblem(Options.Output, Inputs); !Problem.empty()) {
    return FailUtf8(Problem);
  }

  const bool Linked = CalculateAsOpened(*Project, false);
  Sources.ProjectFile = Options.FileName;
  Sources.ProgramName = ProgramName;
  Sources.ProgramVersion = ProgramVersion;
  Sources.ExportedAt = ExportTimeNow();
  TExportDocument Document = BuildExportDocument(*Project, Sources);
  // The contributions need no window and cost one pass over the lines.
  AddContributionsTable(Document, *Project);
  if (!Variants.empty())
    AddComparisonTables(Document, Variants, Utf8(UnitMM->UnitName(BaseIndicatorUnit())));
  if (!Options.Table.empty()) {
    const TExportTable* Table = Document.Find(Options.Table);
    if (!Table) {
      std::cerr << "--table: no table " << EscapeControls(Options.Table) << "; the tables are "
                << TableNames(Document) << '\n';
      return ExitUsage;
    }
    TExportTable Only = *Table;
    Document.Tables = {std::move(Only)};
  }

  std::string Problem;
  if (Folder) {
    std::error_code Error;
    fs::create_directories(Options.Output, Error);
    if (Error) return FailUtf8("Cannot make the folder " + Options.Output + ": " + Error.message());
    for (const TExportTable& Table : Document.Tables) {
      const std::string File = (fs::path(Options.Output) / (Table.Name + ".csv")).string();
      if (Problem = OutputFileProblem(File, Inputs); !Problem.empty()) break;
      if (Problem = WriteText(File, CsvTable(Table, Document.UnknownMarker)); !Problem.empty())
        break;
    }
  } else if (Options.Format == "csv") {
    Problem = WriteText(Options.Output, CsvTable(Document.Tables.front(), Document.UnknownMarker));
  } else if (Options.Format == "xlsx") {
    Problem = ReplaceFile(Options.Output, [&](const std::string& TempName) {
      return WriteXlsxFile(Document, TempName).empty();
    });
  } else {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int Argc = 1;
    char Name[] = "vantor-cli";
    char* Argv[] = {Name, nullptr};
    QGuiApplication App(Argc, Argv);
    const std::vector<THtmlFigure> Figures =
        Options.Table.empty() ? ExportFigures(*Project) : std::vector<THtmlFigure>();
    Problem = WriteText(Options.Output, HtmlDocument(Document, Figures));
  }
  if (!Problem.empty()) return FailUtf8(Problem);
  if (Linked || Options.AllowMissingLinks) return ExitOk;
  return ExitProblems;
}

}  // namespace

void AddExportCommand(CLI::App& App, int& Result) {
  auto Options = std::make_shared<TExportOptions>();
  auto* Command = App.add_subcommand(
      "export", "Write a project's results with their provenance as CSV, XLSX or HTML");
  Command->add_option("PROJECT", Options->FileName, "Project file (.vpj)")->required();
  Command->add_option("--format", Options->Format, "csv, xlsx or html")
      ->required()
      ->check(CLI::IsMember({"csv", "xlsx", "html"}));
  Command
      ->add_option("-o,--output", Options->Output,
                   "File to write; for CSV without --table a folder with one file per table")
      ->required();
  Command->add_option("--table", Options->Table,
                      "Only this table: summary, totals, lines, contributions, comparison, "
                      "comparison-changes, databases or provenance");
  Command->add_option("--compare", Options->Variants,
                      "Design variants (.vpj) compared with the project, in the tables "
                      "comparison and comparison-changes");
  Command->add_option("--database", Options->Databases,
                      "Database file (.vpd) whose date and checksum the provenance names; "
                      "repeatable");
  AddUnitFlags(*Command, Options->Co2, Options->Points);
  Command->add_flag("--allow-missing-links", Options->AllowMissingLinks,
                    "Exit with status 0 when a linked life cycle keeps its stored total because "
                    "its file cannot be used (else 3)");
  Command->callback([Options, &Result] { Result = Export(*Options); });
}
