// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A project described in JSON, built as the desktop program would build it
// line by line: processes chosen from databases, parts, additional life
// cycles and disposal shares. The format is described in
// docs/project-json.md.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class TProject;

struct TProjectJsonOptions {
  // The description's own file: "databases" and "life_cycle" paths are
  // relative to its folder.
  std::string JsonFile;
  // Where the project will be written. Linked life cycles are stored
  // relative to it, so it must be known before the lines are made.
  std::string OutputFile;
  // Databases given on the command line: each replaces the entry of
  // "databases" with the same file name, or is added after them.
  std::vector<std::string> Databases;
};

// Either Project (calculated, FileName set to the output file) or Error,
// which names the place in the description ("production[1].items[0]: ...").
// Texts are UTF-8.
struct TProjectJsonBuild {
  std::unique_ptr<TProject> Project;
  std::string Error;
  // Problems that do not stop the build, such as disposal shares that do
  // not add up to 100 %.
  std::vector<std::string> Warnings;
};

TProjectJsonBuild BuildProjectFromJson(const nlohmann::json& Description,
                                       const TProjectJsonOptions& Options);
// Reads and parses Options.JsonFile first; a file that cannot be read or
// parsed is an Error as well.
TProjectJsonBuild BuildProjectFromJsonFile(const TProjectJsonOptions& Options);
