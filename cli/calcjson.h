// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

class TProject;

// The results of a calculated project as calc prints them: project, unit,
// method, totals with their texts and unknown markers, phase ranges,
// database references, one entry per line of the tree (depth-first) and the
// messages shown while opening and calculating (Windows-1252, as the model
// shows them). Members are in key order, two blanks of indent, doubles with
// all their digits, and a line break at the end.
//
// The document is written as it is made, line by line, so a project of a
// hundred thousand lines costs no more memory than a few of its lines.
void WriteCalcJson(std::ostream& Out, const TProject& Project,
                   const std::vector<std::string>& Messages);
