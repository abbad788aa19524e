// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Results prepared for spreadsheets and the web: a document of named
// tables, each with typed columns and rows of cells. The CSV, XLSX and HTML
// writers only lay tables out, so a new table (a comparison of projects, the
// contributions of lines) is one more TExportTable in the document and every
// format shows it.
//
// Texts are UTF-8. A number cell keeps the double the calculation made; the
// writers never round it.

#include <string>
#include <vector>

struct TExportCell {
  enum TKind { Empty, Number, Text, Unknown };
  TKind Kind = Empty;
  double Value = 0;
  std::string Str;

  static TExportCell Num(double X) { return {Number, X, {}}; }
  static TExportCell Txt(std::string S) { return {Text, 0, std::move(S)}; }
  // A value the calculation does not know; written as the unknown marker.
  static TExportCell Unknown_() { return {Unknown, 0, {}}; }
};

struct TExportColumn {
  // A short name without blanks, as a program reading the table uses it.
  std::string Name;
  // The unit of the column's numbers ("kg CO2-eq", "%"), empty for none.
  std::string Unit;
  // Whether the column holds numbers (right-aligned, summed by a reader).
  bool Numeric = false;
  // The name with the unit: "production [kg CO2-eq]".
  std::string Header() const { return Unit.empty() ? Name : Name + " [" + Unit + "]"; }
};

struct TExportTable {
  // A file or sheet name: lower case letters, digits and '-'.
  std::string Name;
  // What the table holds, as a heading.
  std::string Caption;
  std::vector<TExportColumn> Columns;
  std::vector<std::vector<TExportCell>> Rows;

  // Adds a row; its cells must match the columns.
  std::vector<TExportCell>& AddRow() { return Rows.emplace_back(); }
};

// Everything one export holds, in the order the formats show it.
struct TExportDocument {
  // The project's name, the document's title.
  std::string Title;
  // The unknown marker, which cells of the kind Unknown show.
  std::string UnknownMarker = "#";
  std::vector<TExportTable> Tables;

  const TExportTable* Find(const std::string& Name) const {
    for (const TExportTable& Table : Tables)
      if (Table.Name == Name) return &Table;
    return nullptr;
  }
};

// A number as the exports write it: the shortest text that reads back as
// the same double, with a point, whatever the locale ("0.1", "1e+40").
std::string ExportNumber(double X);
