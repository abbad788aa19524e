// SPDX-License-Identifier: GPL-3.0-or-later
// The chart renderer: statistics, the scale search, bar and pie layout with a
// fixed text measurer, and the pictures the control draws with real fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "editor/fixedmeasurer.h"
#include "graphchart.h"
#include "kelgraph.h"
#include "textutil.h"

namespace {

constexpr double Pi = std::numbers::pi;

// ---- Scale search

struct TScaleCase {
  const char* Name;
  double Minimum, Maximum;
  bool Found;
  int Pattern;
  double Base;
  int NegativeSteps, PositiveSteps;
  double NegativeEnd, PositiveEnd;
};

class ScaleSearch : public ::testing::TestWithParam<TScaleCase> {};

TEST_P(ScaleSearch, FindsPatternBaseAndSteps) {
  const TScaleCase& C = GetParam();
  TGraphScale Scale;
  ASSERT_EQ(FindScale(C.Minimum, C.Maximum, Scale), C.Found);
  if (!C.Found) return;
  EXPECT_EQ(Scale.Pattern, C.Pattern);
  EXPECT_DOUBLE_EQ(Scale.Base, C.Base);
  EXPECT_EQ(Scale.NegativeSteps, C.NegativeSteps);
  EXPECT_EQ(Scale.PositiveSteps, C.PositiveSteps);
  EXPECT_NEAR(Scale.NegativeEnd(), C.NegativeEnd, 1e-12 * std::fabs(C.NegativeEnd));
  EXPECT_NEAR(Scale.PositiveEnd(), C.PositiveEnd, 1e-12 * std::fabs(C.PositiveEnd));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Chart, ScaleSearch, ::testing::Values(
    //          name            min     max    found pat base   n-  n+  neg end  pos end
    TScaleCase{"UpToThree",     0,      3,     true, 3,  0.01,  0,  3,  0,       3},
    TScaleCase{"UpTo120",       0,      120,   true, 1,  1,     0,  5,  0,       125},
    TScaleCase{"Exactly100",    0,      100,   true, 0,  1,     0,  10, 0,       100},
    TScaleCase{"AllZero",       0,      0,     true, 0,  1,     0,  0,  0,       0},
    TScaleCase{"Kettle",        -0.29,  166,   true, 2,  1,     1,  4,  -50,     200},
    TScaleCase{"OnlyNegative",  -120,   0,     true, 1,  1,     5,  0,  -125,    0},
    TScaleCase{"Large",         0,      3.2e7, true, 3,  1e5,   0,  4,  0,       4e7},
    TScaleCase{"Tiny",          0,      2e-7,  true, 2,  1e-9,  0,  4,  0,       2e-7},
    TScaleCase{"BeyondLargest", 0,      1e25,  false, 0, 1,     0,  0,  0,       0}),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

// ---- Statistics

TEST(ChartStatistics, SumsExtentsAndAxisRangeOfSeriesAndItems) {
  TGraphChart Chart;
  Chart.SetGridSize(2, 3);
  const double Values[2][3] = {{-2, 3, 0}, {-1.5, 4, -1}};
  for (int R = 0; R < 2; ++R)
    for (int C = 0; C < 3; ++C) Chart.SetValue(R, C, Values[R][C]);
  Chart.ComputeStatistics();

  const THeading& S0 = Chart.Series(0);
  EXPECT_DOUBLE_EQ(S0.Total, 1);
  EXPECT_TRUE(S0.HasNegative);
  EXPECT_TRUE(S0.HasNonNegative);
  EXPECT_DOUBLE_EQ(S0.NegativeSum, -2);
  EXPECT_DOUBLE_EQ(S0.PositiveSum, 3);
  EXPECT_DOUBLE_EQ(S0.Extent, 3);
  EXPECT_DOUBLE_EQ(S0.Minimum, -2);
  EXPECT_DOUBLE_EQ(S0.Maximum, 3);
  EXPECT_DOUBLE_EQ(S0.MaxMagnitude, 3);

  // Item 0: both series negative; item 2: 0 counts as non-negative.
  const THeading& I0 = Chart.Item(0);
  EXPECT_TRUE(I0.HasNegative);
  EXPECT_FALSE(I0.HasNonNegative);
  EXPECT_DOUBLE_EQ(I0.NegativeSum, -3.5);
  EXPECT_DOUBLE_EQ(I0.Extent, 3.5);
  EXPECT_DOUBLE_EQ(I0.Maximum, 0);  // the extremes start at 0
  EXPECT_DOUBLE_EQ(I0.MaxMagnitude, 2);
  const THeading& I2 = Chart.Item(2);
  EXPECT_TRUE(I2.HasNegative);
  EXPECT_TRUE(I2.HasNonNegative);
  EXPECT_DOUBLE_EQ(I2.PositiveSum, 0);
  EXPECT_DOUBLE_EQ(I2.NegativeSum, -1);

  // The axis runs from the smallest item's negative sum to the largest
  // positive sum.
  EXPECT_DOUBLE_EQ(Chart.DataMinimum(), -3.5);
  EXPECT_DOUBLE_EQ(Chart.DataMaximum(), 7);

  // A refresh starts the statistics again.
  Chart.SetValue(1, 1, 0);
  Chart.ComputeStatistics();
  EXPECT_DOUBLE_EQ(Chart.DataMaximum(), 3);
}

// ---- Layout with fixed text metrics: lines 10 high, characters 6 wide

class ChartLayout : public ::testing::Test {
 protected:
  // The values are written with a point, whatever the locale of the run.
  void SetUp() override {
    Canvas.SetMeasurer(&Measurer);
    SetDecimalSeparator('.');
  }
  void TearDown() override { ResetDecimalSeparator(); }

  void Fill(const std::vector<double>& Values, int Type = ctBar) {
    Chart.ChartType = Type;
    Chart.AxisUnitText = "kg";
    Chart.SetGridSize(1, static_cast<int>(Values.size()));
    for (size_t I = 0; I < Values.size(); ++I) {
      Chart.SetItemName(static_cast<int>(I), "Item " + std::to_string(I));
      Chart.SetValue(0, static_cast<int>(I), Values[I]);
    }
    Chart.ComputeStatistics();
  }

  TFixedMeasurer Measurer;
  TQxCanvas Canvas;
  TGraphChart Chart;
};

TEST_F(ChartLayout, BarsStandWhereTheValuesPutThem) {
  Fill({0.5, 1, 3});
  ASSERT_TRUE(Chart.Layout(Canvas, {0, 0, 600, 400}));
  // Footer line 15 above the bottom; plot from 5 characters in ("kg" + 3),
  // 2 characters and 1 % short of the right, 2 % + half a line below the top,
  // 2 % + 2 lines above the footer line.
  EXPECT_EQ(Chart.FooterLineY(), 385);
  EXPECT_EQ(Chart.PlotRect(), (TRect{30, 13, 582, 357}));
  EXPECT_EQ(Chart.ValueTop(), 28);
  EXPECT_EQ(Chart.ValueBottom(), 357);  // no negative steps
  EXPECT_EQ(Chart.ZeroY(), 357);
  // Gap (551 + 199) / 200 = 3, bars (551 - 18) / 3 = 177 wide.
  const int32_t Lefts[] = {34, 217, 400};
  const int32_t Tops[] = {302, 247, 28};  // zero − round(329 × v / 3)
  for (int I = 0; I < 3; ++I) {
    const TGraphValue& V = Chart.Value(0, I);
    EXPECT_TRUE(V.Visible);
    EXPECT_EQ(V.Rect, (TRect{Lefts[I], Tops[I], Lefts[I] + 177, 357})) << I;
    // The sum sits a quarter line above the bar, the name below the plot.
    EXPECT_EQ(Chart.Item(I).PositiveLabelRect.Bottom, Tops[I] - 2);
    EXPECT_EQ(Chart.Item(I).LabelRect.Top, 362);
    EXPECT_TRUE(Chart.Item(I).NegativeLabelRect.IsEmpty());
  }
  // Axis 0 to 3 in steps of 1.
  std::vector<std::string> Texts;
  std::vector<int32_t> Ys;
  for (const TAxisLabel& L : Chart.AxisLabels()) {
    EXPECT_TRUE(L.Drawn);
    Texts.push_back(L.Text);
    Ys.push_back(L.Y);
  }
  EXPECT_EQ(Texts, (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_EQ(Ys, (std::vector<int32_t>{357, 248, 138, 28}));
}

TEST_F(ChartLayout, NegativeBarsHangBelowTheZeroLine) {
  Fill({-2, 3, 0});
  ASSERT_TRUE(Chart.Layout(Canvas, {0, 0, 600, 400}));
  EXPECT_EQ(Chart.Scale().NegativeSteps, 2);
  EXPECT_EQ(Chart.Scale().PositiveSteps, 3);
  EXPECT_EQ(Chart.ValueBottom(), Chart.PlotRect().Bottom - 15);
  const int32_t Zero = Chart.ZeroY();
  EXPECT_EQ(Zero, 28 + (Chart.ValueBottom() - 28) * 3 / 5);
  const TGraphValue& Negative = Chart.Value(0, 0);
  EXPECT_EQ(Negative.Rect.Top, Zero);
  // |v| × (bottom − zero + 1) / |negative end| + zero, with −2 at the end.
  EXPECT_EQ(Negative.Rect.Bottom, Chart.ValueBottom() + 1);
  EXPECT_EQ(Chart.Item(0).NegativeLabelRect.Top, Negative.Rect.Bottom + 2);
  EXPECT_TRUE(Chart.Item(0).PositiveLabelRect.IsEmpty());
  EXPECT_EQ(Chart.Value(0, 1).Rect.Bottom, Zero);
  // A value 0 draws no bar, but its sum "0" is written at the zero line.
  EXPECT_FALSE(Chart.Value(0, 2).Visible);
  EXPECT_EQ(Chart.Item(2).PositiveLabelRect.Bottom, Zero - 2);
  EXPECT_EQ(Chart.ItemAt({Negative.Rect.Left + 5, Negative.Rect.Bottom - 2}), 0);
  EXPECT_EQ(Chart.ItemAt({Negative.Rect.Left + 5, Zero - 5}), -1);
}

TEST_F(ChartLayout, AxisLabelsThatWouldOverlapAreLeftOut) {
  Fill({100});
  ASSERT_TRUE(Chart.Layout(Canvas, {0, 0, 600, 130}));
  ASSERT_EQ(Chart.Scale().PositiveSteps, 10);
  const std::vector<TAxisLabel>& Labels = Chart.AxisLabels();
  ASSERT_EQ(Labels.size(), 11u);
  EXPECT_TRUE(Labels[0].Drawn);
  int Skipped = 0;
  const TAxisLabel* Previous = &Labels[0];
  for (size_t I = 1; I < Labels.size(); ++I) {
    if (!Labels[I].Drawn) {
      ++Skipped;
      EXPECT_TRUE(Labels[I].Box.Intersects(Previous->Box)) << Labels[I].Text;
      continue;
    }
    EXPECT_FALSE(Labels[I].Box.Intersects(Previous->Box)) << Labels[I].Text;
    Previous = &Labels[I];
  }
  EXPECT_GT(Skipped, 0);
}

TEST_F(ChartLayout, FixedRangeReplacesTheDataRangeWhenAutoScaleIsOff) {
  Fill({0.5, 1, 3});
  Chart.AutoScale = false;
  Chart.FixedMin = -10;
  Chart.FixedMax = 120;
  ASSERT_TRUE(Chart.Layout(Canvas, {0, 0, 600, 400}));
  EXPECT_EQ(Chart.Scale().Pattern, 1);
  EXPECT_EQ(Chart.Scale().PositiveSteps, 5);
  EXPECT_EQ(Chart.Scale().NegativeSteps, 1);
  // 3 of 125 is a short bar.
  const TGraphValue& V = Chart.Value(0, 2);
  EXPECT_EQ(V.Rect.Top, Chart.ZeroY() - static_cast<int32_t>(std::lround(
                                            (Chart.ZeroY() - Chart.ValueTop()) * 3 / 125.0)));
}

TEST_F(ChartLayout, NoItemsOrAnUnreachableMaximumGiveNoChart) {
  Fill({});
  EXPECT_FALSE(Chart.Layout(Canvas, {0, 0, 600, 400}));
  // The axes and footer still have their place.
  EXPECT_FALSE(Chart.PlotRect().IsEmpty());
  Fill({1e25});
  EXPECT_FALSE(Chart.Layout(Canvas, {0, 0, 600, 400}));
}

TEST_F(ChartLayout, ManyBarsShareThePlotWithoutRunningPastIt) {
  Fill(std::vector<double>(1000, 1.0));
  ASSERT_TRUE(Chart.Layout(Canvas, {0, 0, 600, 400}));
  EXPECT_GE(Chart.Value(0, 0).Rect.Left, Chart.PlotRect().Left);
  EXPECT_LE(Chart.Value(0, 999).Rect.Right, Chart.PlotRect().Right + 1);
  // Slots of a pixel hold no names.
  EXPECT_TRUE(Chart.Item(500).LabelRect.IsEmpty());
}

TEST_F(ChartLayout, PieSlicesOfZeroAngleAreNotDrawn) {
  Fill({1, 0, 3}, ctPie);
  ASSERT_TRUE(Chart.Layout(Canvas, {0, 0, 600, 400}));
  EXPECT_TRUE(Chart.Value(0, 0).Visible);
  EXPECT_FALSE(Chart.Value(0, 1).Visible);
  EXPECT_TRUE(Chart.Value(0, 2).Visible);
  EXPECT_DOUBLE_EQ(Chart.Value(0, 0).EndAngle, Pi / 2);
  EXPECT_DOUBLE_EQ(Chart.Value(0, 2).StartAngle, Pi / 2);
  EXPECT_DOUBLE_EQ(Chart.Value(0, 2).EndAngle, 2 * Pi);
  const TRect& Pie = Chart.PieRect();
  EXPECT_EQ(Pie.Width(), Pie.Height());
  EXPECT_EQ(Pie.Width() % 2, 1);
  // A point in the first quarter (upper right) is item 0, the rest item 2.
  const int32_t Cx = Pie.Left + Pie.Width() / 2, Cy = Pie.Top + Pie.Height() / 2;
  EXPECT_EQ(Chart.ItemAt({Cx + 20, Cy - 20}), 0);
  EXPECT_EQ(Chart.ItemAt({Cx - 20, Cy + 20}), 2);
  EXPECT_EQ(Chart.ItemAt({Pie.Left - 5, Cy}), -1);
}

TEST_F(ChartLayout, PieOfOneItemIsAFullDiscWithOneLabel) {
  Fill({5}, ctPie);
  ASSERT_TRUE(Chart.Layout(Canvas, {0, 0, 600, 400}));
  EXPECT_TRUE(Chart.Value(0, 0).Visible);
  EXPECT_DOUBLE_EQ(Chart.Value(0, 0).EndAngle - Chart.Value(0, 0).StartAngle, 2 * Pi);
  EXPECT_FALSE(Chart.Item(0).LabelRect.IsEmpty());
  // Name, then value and unit together.
  EXPECT_EQ(Chart.ItemText(0), "Item 0\n5 kg");
}

// A credit has no share of the whole: the pie shares out the positive
// items and names each credit under the pie, above the footer.
TEST_F(ChartLayout, PieSharesOutThePositiveItemsAndNamesTheCredits) {
  struct TCase {
    std::vector<double> Values;
    std::vector<bool> Slices;
    const char* Credits;
  };
  const TCase Cases[] = {
      {{2, -1, 3}, {true, false, true}, "Item 1 credit -1 kg not shown"},
      {{-0.5, 4, -2},
       {false, true, false},
       "Item 0 credit -0.5 kg not shown; Item 2 credit -2 kg not shown"},
      {{-1}, {false}, "Item 0 credit -1 kg not shown"},
      {{1, 3}, {true, true}, ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Credits);
    Fill(C.Values, ctPie);
    ASSERT_TRUE(Chart.Layout(Canvas, {0, 0, 600, 400}));
    double Positive = 0;
    for (double V : C.Values) Positive += V > 0 ? V : 0;
    double Angle = 0;
    for (int I = 0; I < Chart.ItemCount(); ++I) {
      const TGraphValue& V = Chart.Value(0, I);
      EXPECT_EQ(V.Visible, C.Slices[static_cast<size_t>(I)]) << I;
      EXPECT_EQ(Chart.Item(I).LabelRect.IsEmpty(), !C.Slices[static_cast<size_t>(I)]) << I;
      EXPECT_DOUBLE_EQ(V.StartAngle, Angle) << I;
      if (C.Values[static_cast<size_t>(I)] > 0)
        Angle += C.Values[static_cast<size_t>(I)] / Positive * 2 * Pi;
      EXPECT_NEAR(V.EndAngle, Angle, 1e-12) << I;
    }
    EXPECT_EQ(Chart.PieHasNegative(), *C.Credits != 0);
    EXPECT_EQ(Chart.PieCreditText(), C.Credits);
    if (*C.Credits == 0) continue;
    const TRect& Box = Chart.PieMessageRect();
    EXPECT_GE(Box.Top, Chart.PieRect().Bottom);
    EXPECT_LE(Box.Bottom, Chart.FooterLineY());
  }
}

TEST_F(ChartLayout, LabelsOfSmallSlicesArePushedOnUntilTheyNoLongerOverlap) {
  Fill({100, 1, 1, 1, 1, 1, 1, 1, 1}, ctPie);
  ASSERT_TRUE(Chart.Layout(Canvas, {0, 0, 600, 400}));
  const TRect& Pie = Chart.PieRect();
  const double Cx = Pie.Left + Pie.Width() / 2.0, Cy = Pie.Top + Pie.Height() / 2.0;
  const TRect* Previous = nullptr;
  double PreviousAnchor = -1;
  int Pushed = 0;
  for (int I = 0; I < Chart.ItemCount(); ++I) {
    const TRect& Box = Chart.Item(I).LabelRect;
    if (Box.IsEmpty()) continue;
    const TLeaderLine& L = Chart.LeaderLines()[static_cast<size_t>(I)];
    double Anchor = std::atan2(Cy - L.Anchor.Y, L.Anchor.X - Cx);
    if (Anchor < 0) Anchor += 2 * Pi;
    // Labels pushed past 3 o'clock go on counting.
    if (Anchor < PreviousAnchor - Pi) Anchor += 2 * Pi;
    const TGraphValue& V = Chart.Value(0, I);
    if (Anchor > (V.StartAngle + V.EndAngle) / 2 + 0.001) ++Pushed;
    EXPECT_GE(Anchor, PreviousAnchor - 0.01) << I;
    if (Previous) {
      EXPECT_FALSE(Box.Intersects(*Previous)) << I;
    }
    Previous = &Box;
    PreviousAnchor = Anchor;
  }
  EXPECT_GT(Pushed, 2);
}

// ---- Pictures with real fonts

class ChartPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    Graph.resize(600, 400);
    Graph.show();
    Graph.SetGridSize(1, 3);
    const char* Names[] = {"Housing", "Lid", "Heating element"};
    const double Values[] = {2.06, 0.24, 1.14};
    for (int I = 0; I < 3; ++I) {
      Graph.SetItemName(I, Names[I]);
      Graph.SetValue(0, I, Values[I]);
    }
    Graph.SetAxisUnitText("kg CO2-eq");
    Graph.SetFooterText("Production:  Product  3.4 kg CO2-eq,  Method: Test");
    Graph.MarkReady();
  }

  static QColor Pixel(const QImage& Image, int32_t X, int32_t Y) { return Image.pixelColor(X, Y); }

  TKelGraph Graph;
};

TEST_F(ChartPicture, BarsHaveTheirColourAndHeight) {
  const QImage Image = Graph.Picture(false, QSize(600, 400));
  const TGraphChart& Chart = Graph.Chart();
  ASSERT_TRUE(Chart.LaidOut());
  const int32_t Zero = Chart.ZeroY(), Top = Chart.ValueTop();
  const double End = Chart.Scale().PositiveEnd();
  for (int I = 0; I < 3; ++I) {
    const TRect& R = Chart.Value(0, I).Rect;
    const int32_t X = (R.Left + R.Right) / 2;
    const QColor Fill = ToQColor(GraphPalette[static_cast<size_t>(I)]);
    // Count the fill colour up the bar's middle: its height follows the
    // value.
    int32_t Filled = 0;
    for (int32_t Y = Zero - 1; Y >= 0; --Y)
      if (Pixel(Image, X, Y) == Fill) ++Filled;
    const double Expected = (Zero - Top) * Chart.Value(0, I).Value / End;
    EXPECT_NEAR(Filled, Expected, 3) << I;
    // White right above the bar's top.
    EXPECT_EQ(Pixel(Image, X, R.Top - 3), QColor(Qt::white)) << I;
  }
  // The zero line is black across the plot.
  EXPECT_EQ(Pixel(Image, (Chart.PlotRect().Left + Chart.PlotRect().Right) / 2, Zero),
            QColor(Qt::black));
}

TEST_F(ChartPicture, MonochromeUsesBlackHatchesOnWhite) {
  const QImage Image = Graph.Picture(true, QSize(600, 400));
  const TRect& R = Graph.Chart().Value(0, 0).Rect;
  int Black = 0, White = 0, Other = 0;
  for (int32_t Y = R.Top + 3; Y < R.Bottom - 3; ++Y)
    for (int32_t X = R.Left + 3; X < R.Right - 3; ++X) {
      const QColor C = Pixel(Image, X, Y);
      if (C == QColor(Qt::black))
        ++Black;
      else if (C == QColor(Qt::white))
        ++White;
      else
        ++Other;
    }
  EXPECT_GT(Black, 0);
  EXPECT_GT(White, Black);
  EXPECT_EQ(Other, 0);
}

TEST_F(ChartPicture, PieSlicesLieAtTheirShareOfTheCircle) {
  Graph.SetChartType(ctPie);
  const QImage Image = Graph.Picture(false, QSize(600, 400));
  const TGraphChart& Chart = Graph.Chart();
  const TRect& Pie = Chart.PieRect();
  const double Cx = Pie.Left + Pie.Width() / 2.0, Cy = Pie.Top + Pie.Height() / 2.0;
  const double Total = 2.06 + 0.24 + 1.14;
  double Start = 0;
  const double Values[] = {2.06, 0.24, 1.14};
  for (int I = 0; I < 3; ++I) {
    const double Mid = (Start + Values[I] / 2) / Total * 2 * Pi;
    Start += Values[I];
    const int X = static_cast<int>(std::lround(Cx + Pie.Width() / 3.0 * std::cos(Mid)));
    const int Y = static_cast<int>(std::lround(Cy - Pie.Width() / 3.0 * std::sin(Mid)));
    EXPECT_EQ(Pixel(Image, X, Y), ToQColor(GraphPalette[static_cast<size_t>(I)])) << I;
  }
  // Outside the circle, beside it: white.
  EXPECT_EQ(Pixel(Image, Pie.Left - 3, static_cast<int>(Cy) + 40), QColor(Qt::white));
}

TEST_F(ChartPicture, SvgParsesAndHoldsTheTexts) {
  const QByteArray Svg = Graph.SvgPicture(false, QSize(600, 400));
  QSvgRenderer Renderer(Svg);
  EXPECT_TRUE(Renderer.isValid());
  QXmlStreamReader Xml(Svg);
  QString Text;
  while (!Xml.atEnd()) {
    if (Xml.readNext() == QXmlStreamReader::Characters) Text += Xml.text();
  }
  EXPECT_FALSE(Xml.hasError()) << Xml.errorString().toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("Production:  Product  3.4 kg CO2-eq,  Method: Test")))
      << Text.toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("Heating element")));
  EXPECT_TRUE(Text.contains(QStringLiteral("kg CO2-eq")));
}

TEST_F(ChartPicture, CopyPutsBitmapAndVectorPictureOnTheClipboard) {
  Graph.CopyPicture(false);
  const QMimeData* Data = QApplication::clipboard()->mimeData();
  ASSERT_NE(Data, nullptr);
  QImage Png;
  ASSERT_TRUE(Png.loadFromData(Data->data(QStringLiteral("image/png")), "PNG"));
  EXPECT_EQ(Png.size(), Graph.viewport()->size());
  EXPECT_TRUE(Data->data(QStringLiteral("image/svg+xml")).contains("<svg"));
}

TEST_F(ChartPicture, ScreenFollowsTheWidgetPalette) {
  QPalette Dark = Graph.palette();
  Dark.setColor(QPalette::Button, QColor(30, 30, 30));
  Dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  Graph.setPalette(Dark);
  const QImage Image = Graph.grab().toImage();
  const TGraphChart& Chart = Graph.Chart();
  // Background and axis in the palette's colours.
  EXPECT_EQ(Pixel(Image, 2, 2), QColor(30, 30, 30));
  EXPECT_EQ(Pixel(Image, Chart.PlotRect().Left, (Chart.PlotRect().Top + Chart.ZeroY()) / 2),
            QColor(230, 230, 230));
}

}  // namespace

// A stacked chart: the parts of each bar follow each other from the zero
// line, positive ones upwards and negative ones downwards, filled by series,
// and the legend names each series beside its swatch.
TEST(StackedChart, PartsFollowEachOtherAndTheLegendNamesTheSeries) {
  TKelGraph Graph;
  Graph.resize(600, 400);
  Graph.show();
  Graph.Chart().Stacked = true;
  const char* Series[] = {"Production", "Use", "Disposal"};
  // Per bar: production, use, disposal; a negative use and disposal hang
  // below the axis in their order.
  const double Values[][3] = {{3, 2, -1}, {1, -0.5, -1.5}, {0, 4, 0}};
  Graph.SetGridSize(3, 3);
  for (int R = 0; R < 3; ++R) Graph.Chart().Series(R).Name = Series[R];
  for (int I = 0; I < 3; ++I) {
    Graph.SetItemName(I, "Variant " + std::to_string(I));
    for (int R = 0; R < 3; ++R) Graph.SetValue(R, I, Values[I][R]);
  }
  Graph.SetAxisUnitText("kg");
  Graph.MarkReady();
  const QImage Image = Graph.Picture(false, QSize(600, 400));
  const TGraphChart& Chart = Graph.Chart();
  ASSERT_TRUE(Chart.LaidOut());
  EXPECT_EQ(Chart.DataMaximum(), 5);
  EXPECT_EQ(Chart.DataMinimum(), -2);
  const int32_t Zero = Chart.ZeroY();
  for (int I = 0; I < 3; ++I) {
    double Up = 0, Down = 0;
    for (int R = 0; R < 3; ++R) {
      const double V = Values[I][R];
      const TGraphValue& Part = Chart.Value(R, I);
      EXPECT_EQ(Part.Visible, V != 0) << I << R;
      if (V > 0) {
        EXPECT_EQ(Part.Rect.Bottom, Chart.ValueY(Up)) << I << R;
        EXPECT_EQ(Part.Rect.Top, Chart.ValueY(Up + V)) << I << R;
        EXPECT_LT(Part.Rect.Top, Zero);
        Up += V;
      } else if (V < 0) {
        EXPECT_EQ(Part.Rect.Top, Chart.ValueY(Down)) << I << R;
        EXPECT_EQ(Part.Rect.Bottom, Chart.ValueY(Down + V)) << I << R;
        EXPECT_GE(Part.Rect.Top, Zero);
        Down += V;
      }
      if (!Part.Visible || Part.Rect.Height() < 6) continue;
      // Filled with the colour of its series, whatever its bar.
      const TRect& B = Part.Rect;
      EXPECT_EQ(Image.pixelColor((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2),
                ToQColor(GraphPalette[static_cast<size_t>(R)]))
          << I << R;
    }
    // The sums above and below the bar are those of its stack.
    EXPECT_EQ(Chart.Item(I).PositiveSum, Up);
    EXPECT_EQ(Chart.Item(I).NegativeSum, Down);
  }
  // The legend lies right of the plot, one line per series from the top.
  for (int R = 0; R < 3; ++R) {
    const TRect& Swatch = Chart.LegendSwatch(R);
    const TRect& Name = Chart.Series(R).LabelRect;
    ASSERT_FALSE(Swatch.IsEmpty()) << R;
    EXPECT_GT(Swatch.Left, Chart.PlotRect().Right);
    EXPECT_LT(Name.Right, 600);
    EXPECT_GT(Name.Left, Swatch.Right);
    if (R > 0) {
      EXPECT_GE(Swatch.Top, Chart.LegendSwatch(R - 1).Bottom);
    }
    EXPECT_EQ(Image.pixelColor((Swatch.Left + Swatch.Right) / 2, (Swatch.Top + Swatch.Bottom) / 2),
              ToQColor(GraphPalette[static_cast<size_t>(R)]))
        << R;
  }
  EXPECT_TRUE(Chart.LegendSwatch(3).IsEmpty());
  // The SVG names the series too.
  const QByteArray Svg = Graph.SvgPicture(false, QSize(600, 400));
  for (const char* Name : Series) EXPECT_TRUE(Svg.contains(Name)) << Name;
  if (const QByteArray Dir = qgetenv("VANTOR_GRAB_DIR"); !Dir.isEmpty())
    Image.save(QString::fromLocal8Bit(Dir) + "/stacked-chart.png");
}

// Horizontal bars, as the ranked contributions show them: one row per item
// from the top, each bar from the zero line to its value, a credit to the
// left of it, names in the left margin, values at the bars' ends.
TEST_F(ChartLayout, HorizontalBarsRankTheItemsFromTheTop) {
  Fill({3, 1, -1, 0}, ctHorizontalBar);
  ASSERT_TRUE(Chart.Layout(Canvas, {0, 0, 600, 400}));
  const TRect& Plot = Chart.PlotRect();
  const int32_t Zero = Chart.ZeroY();
  ASSERT_GT(Zero, Plot.Left);
  ASSERT_LT(Zero, Plot.Right);
  int32_t Top = Plot.Top - 1;
  for (int I = 0; I < 4; ++I) {
    SCOPED_TRACE(I);
    const TGraphValue& V = Chart.Value(0, I);
    EXPECT_GT(V.Rect.Top, Top);
    Top = V.Rect.Bottom;
    EXPECT_LE(V.Rect.Bottom, Plot.Bottom);
    EXPECT_GE(V.Rect.Left, Plot.Left);
    EXPECT_LE(V.Rect.Right, Plot.Right);
    EXPECT_LE(Chart.Item(I).LabelRect.Right, Plot.Left);
    EXPECT_EQ(Chart.ItemText(I), "Item " + std::to_string(I));
    if (V.Visible) {
      EXPECT_EQ(Chart.ItemAt({(V.Rect.Left + V.Rect.Right) / 2, V.Rect.Top + 1}), I);
    }
  }
  // Widths in proportion to the values.
  const TGraphValue& Three = Chart.Value(0, 0);
  const TGraphValue& One = Chart.Value(0, 1);
  EXPECT_EQ(Three.Rect.Left, Zero);
  EXPECT_NEAR(Three.Rect.Width(), 3 * One.Rect.Width(), 2);
  EXPECT_EQ(Chart.Value(0, 2).Rect.Right, Zero);
  EXPECT_FALSE(Chart.Value(0, 3).Visible);
  // The axis along the bottom, labels from the left and drawn apart.
  int32_t Right = -1;
  for (const TAxisLabel& L : Chart.AxisLabels()) {
    if (!L.Drawn) continue;
    EXPECT_GT(L.Box.Left, Right);
    Right = L.Box.Right;
    EXPECT_GE(L.Box.Top, Plot.Bottom);
  }
  EXPECT_GE(Chart.UnitRect().Left, Right);
}
