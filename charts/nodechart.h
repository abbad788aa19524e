// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chart of a line of the project as the chart window shows it, without a
// widget: filled from the line, drawn into pictures (bitmap and SVG, black on
// white) and onto the pages of the page target. The chart window
// (graphform.h), the command line tool's chart and the export's web page
// all chart through it.

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QSize>

#include <string>

#include "graphchart.h"
#include "vantnode.h"

class QPainter;
class TOutputMM;

// The line whose chart shows Node: process lines and additional life cycles
// chart their parent.
TVantNode* ChartedLine(TVantNode* Node);

// Fills Chart with the lines below Node on Phase (phLifeCycle ..
// phDisposal), their names marked when a value rests on an unknown one, the
// axis unit, the footer (phase, line, Method in Windows-1252) and the scale:
// with AutoScale the unit is chosen for the largest value, otherwise the
// axis is LifeCycleRange. Nil empties the chart. The statistics are
// computed; the caller lays it out.
void FillNodeChart(TGraphChart& Chart, const TVantNode* Node, int Phase, const std::string& Method,
                   const TRange& LifeCycleRange, bool AutoScale);

// Pictures and paper: black on white, hatch patterns when Monochrome.
TGraphColors PaperColors(bool Monochrome);

// Lays Chart out on Painter's device in Rect with Font and draws it there on
// Colors' background; Palette resolves the system colours.
void DrawChartOn(TGraphChart& Chart, QPainter& Painter, const QFont& Font, const QPalette& Palette,
                 const QRect& Rect, const TGraphColors& Colors);
// The chart drawn at Size on white.
QImage ChartPicture(TGraphChart& Chart, const QFont& Font, const QPalette& Palette, bool Monochrome,
                    QSize Size);
QByteArray ChartSvgPicture(TGraphChart& Chart, const QFont& Font, const QPalette& Palette,
                           bool Monochrome, QSize Size);
// Writes Chart through Output's page target (Mode 2), with Title and Heading
// as the page header. False when Output has no page target or the job could
// not be started (the print dialog was cancelled).
bool PrintChart(TGraphChart& Chart, TOutputMM& Output, const std::string& Title,
                const std::string& Heading);
