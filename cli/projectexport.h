// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A project file written as the JSON description that `project build`
// reads (docs/project-json.md), so that building the description again
// writes the same file, given the same databases and linked life cycles.
// Members come in a fixed order and every value stands on a line of its
// own, so that a text diff of two versions shows what changed.

#include <string>
#include <vector>

class TProject;

struct TProjectExportOptions {
  // Where the description will be written: "databases" and "life_cycle"
  // paths are made relative to its folder.
  std::string JsonFile;
  // Database files to name under "databases"; without them the build needs
  // --database.
  std::vector<std::string> Databases;
};

// Project must have been read from its file (FileName set) and calculated,
// so that inherited disposal shares are in place. The text is UTF-8 and
// ends with a line break.
std::string ExportProjectJson(const TProject& Project, const TProjectExportOptions& Options);
