// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chart control: a bar or pie chart of one row of named values, with an
// axis scaled to the data (or to a fixed range), value labels, a footer
// line, colour or monochrome fills, and copies of itself on the clipboard
// and on paper. All drawing, geometry and hit testing is TGraphChart's
// (graphchart.h); this widget lays it out for its client area, hands it the
// painter and shows the item under the mouse as a tool tip.
//
// How a host uses it:
// - Once: set ValueText (ImpactText in the program), then MarkReady. Before
//   MarkReady nothing is laid out, and changes are only stored.
// - For every new content: SetGridSize(1, items), SetItemName and SetValue
//   for each item, AxisUnitText, FooterText, AutoScale or FixedMin/FixedMax,
//   then Refresh (statistics, layout, repaint).
// - SetChartType switches between bar and pie and lays out again.
// - CopyPicture(Monochrome) puts the chart on the clipboard as a bitmap
//   (image/png) and as a vector picture (image/svg+xml), both at the
//   control's client size on white. Picture and SvgPicture give the same
//   pictures to a caller of their own (the command line tool).
// - Print(Output) prints the chart through the output module's printer
//   target, with PrintTitle and PrintHeading as the page header; answers
//   false when the print dialog was cancelled.
// Colours on the screen follow the widget's palette (button face and
// button text), so a dark palette shows a dark chart; pictures and paper
// are black on white.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>
#include <string>

#include "graphchart.h"
#include "scrollview.h"

class TOutputMM;

class TKelGraph : public TScrollView {
  Q_OBJECT
 public:
  explicit TKelGraph(QWidget* Parent = nullptr);
  ~TKelGraph() override;

  TGraphChart& Chart() { return Graph; }
  const TGraphChart& Chart() const { return Graph; }

  // ---- Content (stored in the chart; Refresh shows it)
  void SetGridSize(int SeriesCount, int ItemCount) { Graph.SetGridSize(SeriesCount, ItemCount); }
  void SetItemName(int Item, const std::string& Text) { Graph.SetItemName(Item, Text); }
  void SetValue(int Series, int Item, double Value) { Graph.SetValue(Series, Item, Value); }

  int ChartType() const { return Graph.ChartType; }
  // Lays out again when ready.
  void SetChartType(int Type);
  bool AutoScale() const { return Graph.AutoScale; }
  void SetAutoScale(bool On) { Graph.AutoScale = On; }
  void SetFixedRange(double Min, double Max) {
    Graph.FixedMin = Min;
    Graph.FixedMax = Max;
  }
  void SetAxisUnitText(const std::string& Text) { Graph.AxisUnitText = Text; }
  void SetFooterText(const std::string& Text) { Graph.FooterText = Text; }
  void SetValueText(std::function<std::string(double)> Callback) {
    Graph.ValueText = std::move(Callback);
  }
  // The job's title and heading on paper (Windows-1252).
  std::string PrintTitle;
  std::string PrintHeading;

  bool Ready() const { return IsReady; }
  void MarkReady();
  // Statistics, layout and repaint.
  void Refresh();

  // ---- Pictures, clipboard, paper
  // The chart drawn at Size (the client size when empty) on white.
  QImage Picture(bool Monochrome, QSize Size = QSize()) const;
  QByteArray SvgPicture(bool Monochrome, QSize Size = QSize()) const;
  void CopyPicture(bool Monochrome);
  // Prints through Output's printer target (Mode 2). False when the job
  // could not be started (the print dialog was cancelled).
  bool Print(TOutputMM& Output);

  // The item under a point of the client area; -1 for none.
  int ItemAt(QPoint Point) const { return Graph.ItemAt({Point.x(), Point.y()}); }
  QSize sizeHint() const override { return QSize(100, 100); }

 protected:
  void Paint(const TRect& Area) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool viewportEvent(QEvent* Event) override;

 private:
  void LayOutForScreen();

  mutable TGraphChart Graph;
  bool IsReady = false;
  bool LayingOut = false;
};
