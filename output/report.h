// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "outputmm.h"

class TProject;
class TVantNode;

// Parts of the project report: the whole report or the part of one page.
enum : int { rpLifeCycle = 1, rpProduction = 2, rpUse = 3, rpDisposal = 4 };

// Writes the report of a calculated project to the target Mode of Output.
// Errors while writing abort the document and are shown as an error message;
// the answer tells whether the document was completed.
bool WriteReport(TOutputMM& Output, TProject& Project, int Mode, int Part,
                 const std::string& Title);

// One tree table: headings, then Node and its subtree, one row per line. With
// disposal columns the rows show the shares per route and the disposal score.
void WriteTreeTable(TOutputMM& Output, TVantNode& Node, int Phase, bool DisposalColumns);
void WriteTreeRows(TOutputMM& Output, TVantNode& Node, int Phase, bool DisposalColumns);
void WritePhaseTotal(TOutputMM& Output, int Phase, const std::string& Text);
