// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tables as CSV (RFC 4180): a header row of column names with their units,
// fields separated by commas, lines ending in CR LF, a field quoted when it
// holds a comma, a quote or a line break. Texts are UTF-8; numbers are
// written with a point and as the shortest text that reads back as the
// same double, whatever the locale; an unknown value is the unknown marker.

#include <string>

#include "exporttable.h"

std::string CsvTable(const TExportTable& Table, const std::string& UnknownMarker);

// One field of a CSV line: quoted when it holds a comma, a quote, a line
// break or begins or ends with a blank, its quotes doubled.
std::string CsvField(const std::string& Text);
