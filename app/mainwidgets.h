// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small widgets of the main window: the bars of the totals panel and the
// column headings above the phase views.

#include <QColor>
#include <QFontMetrics>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "columnheader.h"

// One bar of the totals panel. The widget is the bar's whole track: a value
// as large as the scale fills it. Red for a value above 0, yellow otherwise;
// no bar when the scale is 0.
class TBarField : public QWidget {
 public:
  explicit TBarField(QWidget* Parent = nullptr);

  void SetBar(double AValue, double AScale);
  // The total the bar stands for, as the numbers beside it show it; what a
  // screen reader reads of the bar.
  void SetValueText(const QString& Text);
  const QString& ValueText() const { return BarText; }
  double Value() const { return BarValue; }
  double Scale() const { return BarScale; }
  // The bar's length in pixels for the current width (halves to even).
  int Length() const;
  QColor BarColor() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  double BarValue = 0;
  double BarScale = 0;
  QString BarText;
};

// The headings above the columns of a phase view, in the language in use;
// they follow the view's sideways scrolling and the user resizes the columns
// by their edges.
class TPhaseHeading : public TColumnHeader {
 public:
  using TColumnHeader::TColumnHeader;

  // The captions are kept in English; the language in use shows its words.
  QString ShownCaption(int Column) const override;
};
