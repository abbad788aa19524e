// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tables of an export that the analysis windows add: the ranked
// contributions of the lines and the comparison with design variants. They
// carry the numbers `vantor-cli contributions --json` and
// `vantor-cli compare --json` give, unrounded, in the export's unit.

#include <string>
#include <vector>

#include "compare.h"
#include "exporttable.h"

class TProject;

// One project of a comparison: its file (empty for a state kept in memory;
// the tables name it without its folder)
// and its comparison with the baseline. The baseline comes first, compared
// with itself.
struct TExportVariant {
  std::string FileName;
  TVariantComparison Result;
};

// Adds "contributions": the contribution list of the calculated Project by
// line, largest first, with shares as fractions of the life-cycle total.
// It goes before the databases and the provenance.
void AddContributionsTable(TExportDocument& Document, const TProject& Project);

// Adds "comparison" (the totals of each variant per phase, with their
// differences to the baseline) and "comparison-changes" (the lines that
// differ, with the change each makes in the life-cycle total). Unit is the
// unit of the results (UTF-8). They go before the databases and the
// provenance.
void AddComparisonTables(TExportDocument& Document, const std::vector<TExportVariant>& Variants,
                         const std::string& Unit);
