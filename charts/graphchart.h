// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chart itself, without a widget: the named values of a chart, their
// statistics, the axis scale, the layout of a bar or a pie chart inside a
// rectangle, the drawing on any canvas and the hit testing. The chart
// control (kelgraph.h) paints the screen with it, the printer gets the same
// drawing at its own resolution, and the clipboard pictures (bitmap and SVG)
// are drawn by it too.
//
// How a host uses it:
// - Fill: SetGridSize(series, items), SetItemName, SetValue; set ChartType,
//   AutoScale (or FixedMin/FixedMax), AxisUnitText, FooterText and ValueText.
// - ComputeStatistics after the values changed, then Layout(Canvas, Rect):
//   it measures with the canvas's font and text measurer (no painter needed)
//   and answers false when there is nothing that can be drawn (no items, or a
//   maximum beyond the largest scale); the layout is then empty.
// - Draw(Canvas, Colors) paints the last layout on the canvas's painter;
//   Colors says what the background and the ink are and whether the fills
//   are colours or hatch patterns.
// - ItemAt(Point) answers the item whose bar or slice holds the point.
// Geometry is in pixels of the device the layout was made for; lay out again
// before drawing on another device.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "dynamicarea.h"

// Chart types; the settings store the first two. Horizontal bars rank
// items: one bar per item from a vertical zero line, the names on the left,
// the values at the bars' ends, the value axis at the bottom.
enum : int { ctBar = 0, ctPie = 1, ctHorizontalBar = 2 };

// Names a series or an item, and keeps its statistics after each refresh.
class THeading : public TMainObject {
  QX_CLASS_NAME(THeading)
 public:
  THeading() = default;

  // Windows-1252, like every text of the core.
  std::string Name;
  double Total = 0;
  bool HasNegative = false;
  bool HasNonNegative = false;
  double NegativeSum = 0;
  double PositiveSum = 0;
  // The larger of |NegativeSum| and PositiveSum.
  double Extent = 0;
  double Minimum = 0;
  double Maximum = 0;
  // The larger of |Minimum| and Maximum.
  double MaxMagnitude = 0;
  // Where the name and, for an item, its two sums are drawn; empty when not
  // drawn.
  TRect LabelRect;
  TRect NegativeLabelRect;
  TRect PositiveLabelRect;

  void ResetStatistics();
  void AddValue(double Value);
  // Extent and MaxMagnitude from the sums and extremes.
  void FinishStatistics();

  std::string GetName() const override { return Name; }
  void SetName(const std::string& Text) override { Name = Text; }
};

// One cell of the chart: a value and where it was drawn.
class TGraphValue : public TMainObject {
  QX_CLASS_NAME(TGraphValue)
 public:
  TGraphValue() = default;

  double Value = 0;
  // A bar: its rectangle. A slice: the square of the pie, and the slice runs
  // from StartAngle to EndAngle (radians, counter-clockwise from 3 o'clock).
  TRect Rect;
  double StartAngle = 0;
  double EndAngle = 0;
  // False for a slice of zero angle and for a bar of value 0.
  bool Visible = false;
};

// The value axis of a bar chart: step values base × (k-th step of the
// pattern), with NegativeSteps below and PositiveSteps above the zero line.
struct TGraphScale {
  int Pattern = 0;  // 0: steps of 10, 1: 25, 2: 50, 3: 100
  double Base = 1;
  int NegativeSteps = 0;
  int PositiveSteps = 0;

  // The k-th step value of the pattern (k from 0), without the base.
  static double StepValue(int Pattern, int K);
  // The largest step value of a pattern: 100, 150, 250, 500.
  static double PatternTop(int Pattern);
  double Top() const { return Base * PatternTop(Pattern); }
  double NegativeEnd() const { return -Base * StepValue(Pattern, NegativeSteps); }
  double PositiveEnd() const { return Base * StepValue(Pattern, PositiveSteps); }
  // The axis value of step K below (negative K) or above the zero line.
  double AxisValue(int K) const;
};

// Finds the scale of an axis from Minimum (at most 0) to Maximum (at least
// 0); false when even the largest scale is too small.
bool FindScale(double Minimum, double Maximum, TGraphScale& Scale);

// What a drawing looks like on its device: the screen takes both colours
// from the palette, pictures and paper are black on white.
struct TGraphColors {
  TColor Background = clBtnFace;
  TColor Ink = clBtnText;
  // Black hatch patterns instead of colour fills.
  bool Monochrome = false;
};

// The ten fill colours of the items, by item index modulo 10.
extern const std::array<TColor, 10> GraphPalette;
// The hatch patterns of monochrome fills, by item index modulo 6.
extern const std::array<Qt::BrushStyle, 6> GraphHatches;

// An axis label of a bar chart, as laid out.
struct TAxisLabel {
  std::string Text;
  int32_t Y = 0;  // the tick
  TRect Box;
  bool Drawn = false;
};

// The leader line of a pie label: circle point, anchor, end near the text.
struct TLeaderLine {
  TPoint From;
  TPoint Anchor;
  TPoint To;
};

class TGraphChart {
 public:
  TGraphChart();
  ~TGraphChart();
  TGraphChart(const TGraphChart&) = delete;
  TGraphChart& operator=(const TGraphChart&) = delete;

  // ---- State
  int ChartType = ctBar;
  bool AutoScale = true;
  double FixedMin = 0;
  double FixedMax = 0;
  // Windows-1252 texts: the unit at the top of the value axis and after pie
  // values, the line under the chart, and an optional title line.
  std::string AxisUnitText;
  std::string FooterText;
  std::string TitleText;
  QFont TitleFont;
  // Turns a value into text; when empty, the general format with 3
  // significant digits.
  std::function<std::string(double)> ValueText;
  // Bar charts only: the values of an item are stacked into one bar (the
  // positive ones upwards from the zero line, the negative ones downwards),
  // filled by series, and the series are named in a legend right of the
  // plot. Off, the values of an item start at the zero line and are filled
  // by item.
  bool Stacked = false;

  // ---- Data: one row per series, one column per item.
  void SetGridSize(int SeriesCount, int ItemCount);
  int SeriesCount() const { return Area->RowCount(); }
  int ItemCount() const { return Area->ColCount(); }
  THeading& Series(int Index) const;
  THeading& Item(int Index) const;
  TGraphValue& Value(int Series, int Item) const;
  void SetItemName(int Item, const std::string& Text);
  void SetValue(int Series, int Item, double Value);
  const TDynamicArea& Cells() const { return *Area; }
  std::string FormatValue(double Value) const;
  // An item's label in a pie: name, value text and unit.
  std::string PieLabel(int Item) const;

  // ---- Refresh
  // The statistics of every series and item, and the axis range of the data:
  // the smallest negative sum and the largest positive sum of the items.
  void ComputeStatistics();
  double DataMinimum() const { return DataMin; }
  double DataMaximum() const { return DataMax; }
  // Lays the chart out in Rect, measuring with Canvas; false (and an empty
  // layout) when no chart can be drawn there.
  bool Layout(TQxCanvas& Canvas, const TRect& Rect);
  bool LaidOut() const { return Valid; }
  // Draws the last layout. Without a valid layout only the frame of the
  // chart is drawn (the axes and footer of a bar chart).
  void Draw(TQxCanvas& Canvas, const TGraphColors& Colors) const;
  // The item whose bar or slice holds Point; -1 for none.
  int ItemAt(TPoint Point) const;

  // ---- The last layout, for drawing and for tests
  const TRect& Bounds() const { return LayoutRect; }
  const TGraphScale& Scale() const { return AxisScale; }
  bool HasScale() const { return ScaleFound; }
  const TRect& PlotRect() const { return Plot; }
  int32_t ValueTop() const { return ValueAreaTop; }
  int32_t ValueBottom() const { return ValueAreaBottom; }
  int32_t ZeroY() const { return ZeroLine; }
  int32_t FooterLineY() const { return FooterY; }
  const TRect& FooterRect() const { return FooterBox; }
  const TRect& UnitRect() const { return UnitBox; }
  const std::vector<TAxisLabel>& AxisLabels() const { return Labels; }
  // Pie: the square of the pie, and whether items with negative values (the
  // credits) were left out of it; they are named in the credit text under
  // the pie (lines separated by line feeds), in PieMessageRect.
  const TRect& PieRect() const { return Pie; }
  bool PieHasNegative() const { return PieNegative; }
  const TRect& PieMessageRect() const { return MessageBox; }
  const std::string& PieCreditText() const { return CreditLines; }
  // Pie labels by item; a label not drawn has an empty LabelRect.
  const std::vector<TLeaderLine>& LeaderLines() const { return Leaders; }
  // An item's label text as laid out: lines separated by line feeds.
  const std::string& ItemText(int Item) const;
  const std::string& FooterLineText() const { return FooterLines; }
  // A stacked chart's legend: the swatch of a series; its name is in the
  // series' LabelRect.
  const TRect& LegendSwatch(int Series) const;
  // The y of a value on the axis of the last bar layout.
  int32_t ValueY(double Value) const;

 private:
  void ClearLayout();
  bool LayoutBars(TQxCanvas& Canvas, const TRect& Rect, const TTextMetrics& M);
  bool LayoutPie(TQxCanvas& Canvas, const TRect& Rect, const TTextMetrics& M);
  bool LayoutHorizontalBars(TQxCanvas& Canvas, const TRect& Rect, const TTextMetrics& M);
  void DrawHorizontalBars(TQxCanvas& Canvas, const TGraphColors& Colors) const;
  void LayoutFooter(TQxCanvas& Canvas, const TRect& Rect, const TTextMetrics& M);
  void DrawBars(TQxCanvas& Canvas, const TGraphColors& Colors) const;
  void DrawPie(TQxCanvas& Canvas, const TGraphColors& Colors) const;
  void DrawFooter(TQxCanvas& Canvas, const TGraphColors& Colors) const;
  void FillShape(TQxCanvas& Canvas, int Item, const TGraphColors& Colors) const;

  std::unique_ptr<TDynamicArea> Area;
  double DataMin = 0;
  double DataMax = 0;

  bool Valid = false;
  bool ScaleFound = false;
  TRect LayoutRect;
  TRect TitleBox;
  TGraphScale AxisScale;
  TRect Plot;
  int32_t ValueAreaTop = 0;
  int32_t ValueAreaBottom = 0;
  int32_t ZeroLine = 0;
  int32_t FooterY = 0;
  TRect FooterBox;
  TRect UnitBox;
  std::vector<TAxisLabel> Labels;
  int32_t TickLength = 0;
  TRect Pie;
  bool PieNegative = false;
  bool PieEmpty = false;
  TRect MessageBox;
  std::string CreditLines;
  std::vector<TLeaderLine> Leaders;
  // The item labels as drawn: names under the bars (wrapped, elided), the
  // pie's name-value-unit labels (wrapped); and how each pie label aligns.
  std::vector<std::string> ItemTexts;
  std::vector<uint16_t> LabelFormats;
  // The sums of the bars as written; empty where left out.
  std::vector<std::string> PositiveTexts;
  std::vector<std::string> NegativeTexts;
  // The footer text as drawn: one line, or two when it is long.
  std::string FooterLines;
  std::vector<TRect> Swatches;
};
