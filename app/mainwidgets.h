#pragma once

// Small widgets of the main window: the bars of the totals panel and the
// column headings above the phase views.

#include <QColor>
#include <QFontMetrics>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

// One bar of the totals panel. The widget is the bar's whole track: a value
// as large as the scale fills it. Red for a value above 0, yellow otherwise;
// no bar when the scale is 0.
class TBarField : public QWidget {
 public:
  explicit TBarField(QWidget* Parent = nullptr);

  void SetBar(double AValue, double AScale);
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
};

// The headings above the columns of a phase view; they follow the view's
// sideways scrolling.
class TPhaseHeading : public QWidget {
 public:
  struct TColumn {
    QString Caption;
    int32_t Left = 0;
    int32_t Width = 0;
    bool RightAligned = false;
    // The narrowest the column may be, whatever its caption.
    int32_t MinWidth = 0;
  };

  explicit TPhaseHeading(QWidget* Parent = nullptr);

  std::vector<TColumn> Columns;
  // Content x of the view's left edge.
  void SetOffset(int32_t X);
  void SetCaption(int Column, const QString& Caption);
  QString Caption(int Column) const;
  // The caption in the language in use, as the heading shows it.
  QString ShownCaption(int Column) const;
  // Widens each column to its caption in the language in use (never below
  // MinWidth) and lays the columns out from Left; true when a width changed.
  bool FitColumns(const QFontMetrics& Metrics, int32_t Left);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  int32_t Offset = 0;
};
