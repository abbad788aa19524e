// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>

// The toolbar's pictures, drawn in code from the palette of the style in use:
// lines and figures in its text colour, coloured parts made light or dark
// enough to stand out from its window colour.
enum class TToolIcon {
  New,
  Open,
  Save,
  Print,
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  Delete,
  AddPart,
  AddProcess,
  AddLifeCycle,
  Bars,
  Values,
  Points,
  CO2,
  Chart,
  Contributions,
  // The tool bar's button for the commands that do not fit.
  More,
};
QIcon ToolIcon(TToolIcon Which, const QPalette& Palette = QPalette());

// The contrast ratio of two colours, from 1 (the same) to 21 (black and
// white), by their relative luminance.
double ContrastRatio(const QColor& A, const QColor& B);
// Colour made lighter or darker until it has at least Ratio against Back.
QColor Readable(const QColor& Colour, const QColor& Back, double Ratio = 3.0);
