// SPDX-License-Identifier: GPL-3.0-or-later
// project build: a project file made from a JSON description.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cliutil.h"
#include "commands.h"
#include "displaymode.h"
#include "project.h"
#include "projectjson.h"
#include "qxerrors.h"
#include "streamregistry.h"

namespace {

int BuildProject(const TProjectJsonOptions& Options) {
  // Linked life cycles keep their total in the grid of the display mode;
  // CO2 equivalents are the settings' default.
  ShowCO2 = true;
  CreateObjectStream();
  // The build checks the files the description names as it opens them;
  // these it knows at once.
  std::vector<TInputFile> Inputs{{Options.JsonFile, "the project description"}};
  for (const std::string& Database : Options.Databases) Inputs.push_back({Database, "a database"});
  if (std::string Problem = OutputFileProblem(Options.OutputFile, Inputs); !Problem.empty())
    return FailUtf8(Problem);
  TProjectJsonBuild Build = BuildProjectFromJsonFile(Options);
  if (!Build.Project) return FailUtf8(Build.Error);
  for (const std::string& Warning : Build.Warnings) FailUtf8(Warning);
  try {
    Build.Project->SaveProject();
  } catch (const EQxError& E) {
    return FailUtf8(E.what());
  }
  return ExitOk;
}

}  // namespace

void AddProjectCommands(CLI::App& App, int& Result) {
  auto* Project = App.add_subcommand("project", "Project files");
  Project->require_subcommand(1);
  auto Options = std::make_shared<TProjectJsonOptions>();
  auto* Build = Project->add_subcommand("build", "Build a project file from a JSON description");
  Build->add_option("PROJECT", Options->JsonFile, "Project description (.json)")->required();
  Build->add_option("-o,--output", Options->OutputFile, "Project file to write (.vpj)")->required();
  Build->add_option("--database", Options->Databases,
                    "Database file (.vpd) replacing the entry of \"databases\" with the same "
                    "file name, or added after them; repeatable");
  Build->callback([Options, &Result] { Result = BuildProject(*Options); });
  AddProjectExportCommand(*Project, Result);
}
