// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export's formats that need more than standard C++: the XLSX workbook
// (through libxlsxwriter) and the charts of the HTML page (through the
// chart renderer, which needs a QApplication).

#include <string>
#include <vector>

#include "exporttable.h"
#include "htmlexport.h"

class TProject;

// One sheet per table: a frozen header row of column names with their
// units, numbers as numbers, texts as texts, unknown values as the unknown
// marker. Written whatever the locale's decimal separator. Empty on success,
// otherwise the reason.
std::string WriteXlsxFile(const TExportDocument& Document, const std::string& FileName);

// The charts of the page: the life cycle by phase and the production by its
// lines, as the chart window draws them, each described by the totals it
// shows. Project must have been calculated; a QApplication must exist.
std::vector<THtmlFigure> ExportFigures(TProject& Project);
