// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export as one self-contained HTML page: inline CSS, charts as inline
// SVG, no script and no reference to anything outside the file. It reads on
// a phone (tables scroll sideways on their own) and prints on A4 (tables
// break between rows, headers repeat). The page is also well-formed XML.

#include <string>
#include <vector>

#include "exporttable.h"

struct THtmlFigure {
  std::string Caption;
  // An SVG picture, UTF-8, with or without an XML declaration.
  std::string Svg;
  // Shown in the SVG's description, which screen readers and searches find:
  // the figure's values in words.
  std::string Description;
};

// Figures follow the table named After (after the first table when there
// is none of that name).
std::string HtmlDocument(const TExportDocument& Document, const std::vector<THtmlFigure>& Figures,
                         const std::string& After = "totals");

// Text made safe for HTML and XML content and attribute values.
std::string HtmlEscape(const std::string& Text);
