// SPDX-License-Identifier: GPL-3.0-or-later
// project export: a project file as the JSON description that project build reads.
#include <CLI/CLI.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cliutil.h"
#include "commands.h"
#include "project.h"
#include "projectexport.h"
#include "streamregistry.h"

namespace {

struct TExportJsonOptions {
  std::string FileName;
  std::string Output;
  std::vector<std::string> Databases;
};

int ExportJson(const TExportJsonOptions& Options) {
  TMessageLog Log;
  // The description is made from what the file stores: nothing is
  // calculated, so a missing linked life cycle does not stop it.
  std::unique_ptr<TProject> Project = OpenProjectFile(Options.FileName);
  if (!Project) return ExitBadFile;
  std::vector<TInputFile> Inputs{{Options.FileName, "the project"}};
  for (const std::string& Database : Options.Databases) {
    if (std::string Problem = InputFileProblem(Database); !Problem.empty())
      return FailUtf8(Problem);
    Inputs.push_back({Database, "a database"});
  }
  for (const std::string& Linked : LinkedFiles(*Project))
    Inputs.push_back({Linked, "a linked life cycle"});
  if (std::string Problem = OutputFileProblem(Options.Output, Inputs); !Problem.empty())
    return FailUtf8(Problem);

  TProjectExportOptions Export;
  Export.JsonFile = Options.Output;
  Export.Databases = Options.Databases;
  const std::string Text = ExportProjectJson(*Project, Export);
  const std::string Problem = ReplaceFile(Options.Output, [&](const std::string& TempName) {
    std::ofstream Out(TempName, std::ios::binary | std::ios::trunc);
    Out << Text;
    Out.close();
    return static_cast<bool>(Out);
  });
  if (!Problem.empty()) return FailUtf8(Problem);
  return ExitOk;
}

}  // namespace

void AddProjectExportCommand(CLI::App& Project, int& Result) {
  auto Options = std::make_shared<TExportJsonOptions>();
  auto* Export =
      Project.add_subcommand("export", "Write a project file as the JSON that project build reads");
  Export->add_option("PROJECT", Options->FileName, "Project file (.vpj)")->required();
  Export->add_option("-o,--output", Options->Output, "Description to write (.json)")->required();
  Export->add_option("--database", Options->Databases,
                     "Database file (.vpd) to name under \"databases\"; repeatable");
  Export->callback([Options, &Result] { Result = ExportJson(*Options); });
}
