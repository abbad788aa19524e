// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TVantDB;

// The outcome of reading a process table. Either Db holds every process of
// the table, or Db is null and Line and Reason name the first row that
// cannot be used. Line counts physical lines from 1, so a quoted field that
// spans several lines advances it; Reason is UTF-8 and quotes the table.
struct TProcessImport {
  std::unique_ptr<TVantDB> Db;
  int Line = 0;
  std::string Reason;
  int ProcessCount = 0;
  // Processes whose main value was left empty and so stays unknown. An
  // unknown main value counts as 0 in the calculation without marking the
  // total, so callers tell the user how many there are.
  int UnknownPointsMain = 0;
  int UnknownCO2Main = 0;
};

// The columns of a process table, found by their header names in any order.
// mpt_per_unit and the ten disposal routes may be left out: most open data
// give a climate factor only, and a missing column reads as empty cells.
extern const char* const ProcessCsvColumns[18];

// How many values of one number column of the table a database leaves
// unknown: of every process for the main values, of the materials for the
// disposal routes (only materials are disposed of).
struct TUnknownCount {
  const char* Column;
  int Unknown;
  int Of;
};
// In the order of the table: co2_per_unit, mpt_per_unit, the five co2_
// routes, the five mpt_ routes.
std::vector<TUnknownCount> CountUnknownValues(const TVantDB& Db);

// Reads a UTF-8 process table (RFC 4180: fields with commas, quotes or line
// breaks are quoted, quotes inside doubled; CRLF or LF line ends) into a new
// database with the given name, method, number and date, which are
// Windows-1252 texts like everything the database holds.
//
// Each row is one process: its category picks the kind, its sub-category is
// created on first use, its unit is a unit name of the unit table, and its
// values keep the notation they were written in, with "." as the decimal
// separator whatever the locale. An empty value cell is the unknown value,
// and so is every cell of an optional column the header leaves out.
// The source and the comment become the lines of the process comment.
//
// What a database cannot hold is refused with the line and the column:
// values beyond about 1.7E38, names over 255 characters, source and comment
// over 32767, more than 65535 processes in a sub-category or sub-categories
// in a category. Names and sources hold no control characters, comments
// none but line breaks; messages show such characters as \xHH. A field of
// more than MaxCsvFieldBytes bytes is refused when it is met, and running
// out of memory ends the import with a message rather than the program.
TProcessImport ImportProcessCsv(std::string_view Csv, const std::string& Name,
                                const std::string& Method, int16_t DbNumber, double Date);
// The same for a file, read piece by piece so that only the database being
// built grows with the table. Throws EFileNotFound or EFileError (naming the
// file) when the file cannot be read, is no regular file or is larger than
// any database could become.
TProcessImport ImportProcessCsvFile(const std::string& FileName, const std::string& Name,
                                    const std::string& Method, int16_t DbNumber, double Date);

// Longest field of a table: a comment of 32767 characters, each up to three
// bytes in UTF-8, and room for quotes.
constexpr size_t MaxCsvFieldBytes = 128 * 1024;
