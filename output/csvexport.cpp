// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvexport.h"

std::string CsvField(const std::string& Text) {
  // Blanks at either end are quoted too, so that no reader trims them away.
  const bool Quote = Text.find_first_of(",\"\r\n") != std::string::npos ||
                     (!Text.empty() && (Text.front() == ' ' || Text.back() == ' '));
  if (!Quote) return Text;
  std::string Quoted = "\"";
  for (char C : Text) {
    if (C == '"') Quoted += '"';
    Quoted += C;
  }
  return Quoted + '"';
}

std::string CsvTable(const TExportTable& Table, const std::string& UnknownMarker) {
  std::string Csv;
  Csv.reserve(64 * (Table.Rows.size() + 1) * (Table.Columns.size() + 1));
  for (size_t C = 0; C < Table.Columns.size(); ++C) {
    if (C > 0) Csv += ',';
    Csv += CsvField(Table.Columns[C].Header());
  }
  Csv += "\r\n";
  for (const auto& Row : Table.Rows) {
    for (size_t C = 0; C < Row.size(); ++C) {
      if (C > 0) Csv += ',';
      const TExportCell& Cell = Row[C];
      switch (Cell.Kind) {
        case TExportCell::Number:
          Csv += ExportNumber(Cell.Value);
          break;
        case TExportCell::Text:
          Csv += CsvField(Cell.Str);
          break;
        case TExportCell::Unknown:
          Csv += CsvField(UnknownMarker);
          break;
        case TExportCell::Empty:
          break;
      }
    }
    Csv += "\r\n";
  }
  return Csv;
}
