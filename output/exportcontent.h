// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The content of an export of a calculated project: the summary, the
// totals, every line of every phase, the databases and the provenance.

#include <string>
#include <vector>

#include "exporttable.h"

class TProject;

// A database file the program has open: the project names its databases
// only by name, method and number, so their dates and file checksums come
// from these.
struct TExportDatabase {
  std::string FileName;
  std::string Name;  // Windows-1252, as the database stores it
  int DbNumber = 0;
  double Date = 0;
};

struct TExportSources {
  // The project's own file, named and checksummed in the provenance.
  std::string ProjectFile;
  // Whether the project holds changes its file does not: its checksum then
  // stands for the file, not for the results.
  bool ProjectModified = false;
  std::vector<TExportDatabase> Databases;
  // The program that writes the export ("Vantor", "1.4.0").
  std::string ProgramName;
  std::string ProgramVersion;
  // When the export is made, as it is written: ISO 8601 with the offset.
  std::string ExportedAt;
};

// The tables, named "summary", "totals", "lines", "databases" and
// "provenance". The project must have been calculated: its results are
// taken as they are, in its display unit.
TExportDocument BuildExportDocument(const TProject& Project, const TExportSources& Sources);

// The local time now, as TExportSources wants it: "2026-12-13T18:05:00+01:00".
std::string ExportTimeNow();

// The SHA-256 of a file in lower-case hex; empty when it cannot be read.
std::string FileSha256(const std::string& FileName);
// The SHA-256 of bytes in lower-case hex.
std::string Sha256Hex(const std::string& Bytes);
