// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <utility>
#include <vector>

#include "canvas.h"

namespace {

QImage WhiteImage(int W, int H) {
  QImage Image(W, H, QImage::Format_RGB32);
  Image.fill(Qt::white);
  return Image;
}

TEST(DrawBarTest, FillsTheRoundedShareFromTheLeft) {
  struct TCase {
    double Ratio;
    int Width;
    QColor Color;
  } Cases[] = {
      {0.5, 50, Qt::green},   {-0.5, 50, Qt::red},   {0, 0, Qt::green},  {1, 100, Qt::green},
      {0.125, 12, Qt::green}, {-0.135, 14, Qt::red}, {-2, 100, Qt::red},
  };
  for (const TCase& C : Cases) {
    QImage Image = WhiteImage(120, 20);
    QPainter P(&Image);
    TQxCanvas Canvas(QFont(), &P);
    DrawBar(Canvas, {10, 2, 110, 18}, 3, RgbColor(0, 0, 255), RgbColor(0, 255, 0),
            RgbColor(255, 0, 0), C.Ratio);
    P.end();
    EXPECT_EQ(Image.pixelColor(9, 10), QColor(Qt::white)) << C.Ratio;
    EXPECT_EQ(Image.pixelColor(10, 3), QColor(Qt::blue)) << C.Ratio;  // inset rows
    EXPECT_EQ(Image.pixelColor(10, 16), QColor(Qt::blue)) << C.Ratio;
    if (C.Width > 0) {
      EXPECT_EQ(Image.pixelColor(10, 5), C.Color) << C.Ratio;
      EXPECT_EQ(Image.pixelColor(10 + C.Width - 1, 14), C.Color) << C.Ratio;
    }
    if (C.Width < 100) {
      EXPECT_EQ(Image.pixelColor(10 + C.Width, 10), QColor(Qt::blue)) << C.Ratio;
    }
    EXPECT_EQ(Image.pixelColor(110, 10), QColor(Qt::white)) << C.Ratio;
  }
}

// Columns of the picture in which some pixel is not white.
std::vector<bool> InkedColumns(const QImage& Image) {
  std::vector<bool> Inked(static_cast<size_t>(Image.width()), false);
  for (int X = 0; X < Image.width(); ++X)
    for (int Y = 0; Y < Image.height(); ++Y)
      if (Image.pixelColor(X, Y) != QColor(Qt::white)) Inked[static_cast<size_t>(X)] = true;
  return Inked;
}

TEST(DrawTextInTest, AlignsTextAndPaintsItsBackgroundOnly) {
  struct TCase {
    uint16_t Format;
    bool LeftInked, MiddleInked, RightInked;
  } Cases[] = {
      {dtSingleLine, true, false, false},
      {dtSingleLine | dtCenter, false, true, false},
      {dtSingleLine | dtRight, false, false, true},
      {dtSingleLine | dtCalcRect, false, false, false},
  };
  for (const TCase& C : Cases) {
    QImage Image = WhiteImage(400, 40);
    QPainter P(&Image);
    TQxCanvas Canvas(QFont(), &P);
    const int32_t Height = DrawTextIn(Canvas, std::string_view("ab"), {0, 0, 400, 40}, C.Format,
                                      clBlack, RgbColor(255, 0, 0));
    P.end();
    EXPECT_EQ(Height, QFontMetrics(Canvas.Font(), &Image).height());
    const std::vector<bool> Inked = InkedColumns(Image);
    EXPECT_EQ(Inked[2], C.LeftInked) << C.Format;
    EXPECT_EQ(Inked[200], C.MiddleInked) << C.Format;
    EXPECT_EQ(Inked[397], C.RightInked) << C.Format;
    if (C.Format & dtCalcRect) continue;
    bool Red = false;
    for (int X = 0; X < 400; ++X)
      for (int Y = 0; Y < 40; ++Y) Red = Red || Image.pixelColor(X, Y) == QColor(Qt::red);
    EXPECT_TRUE(Red) << C.Format;
  }
}

// A single-line text wider than its rectangle shows its beginning and "…",
// whatever its alignment: a right-aligned number cut at the left edge would
// read as another number ("00012345" for 0.00012345).
TEST(DrawTextInTest, TooWideSingleLinesShowTheirBeginningAndAnEllipsis) {
  const QString Ellipsis = QStringLiteral("\u2026");
  struct TCase {
    QString Text;
    uint16_t Format;
    int Width;
    bool Elided;
  };
  const int Wide = QFontMetrics(QFont()).horizontalAdvance("1234567.89") + 4;
  const TCase Cases[] = {
      {"0.00012345", dtSingleLine | dtRight, 40, true},
      {"1234567.89", dtSingleLine | dtRight, 40, true},
      {"Electric kettle 1.7 l", dtSingleLine, 50, true},
      {"1234567.89", dtSingleLine | dtRight, Wide, false},
      {"1234567.89", dtSingleLine | dtRight, 3, true},
      {"1234567.89", dtSingleLine | dtRight | dtNoClip, 40, false},
      {"several words that wrap", dtWordBreak, 40, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text.toStdString() + " in " + std::to_string(C.Width));
    const TRect Rect{10, 5, 10 + C.Width, 30};
    QImage Image = WhiteImage(200, 40);
    QPainter P(&Image);
    TQxCanvas Canvas(QFont(), &P);
    std::vector<TElidedText> Log;
    Canvas.ElisionLog = &Log;
    DrawTextIn(Canvas, C.Text, Rect, C.Format, clBlack, clWhite);
    P.end();
    ASSERT_EQ(Log.size(), C.Elided ? 1u : 0u);
    if (!C.Elided) continue;
    const TElidedText& E = Log.front();
    EXPECT_EQ(E.Text, C.Text);
    EXPECT_EQ(E.Rect, Rect);
    ASSERT_TRUE(E.Shown.endsWith(Ellipsis)) << E.Shown.toStdString();
    EXPECT_TRUE(C.Text.startsWith(E.Shown.chopped(1))) << E.Shown.toStdString();
    // Too narrow even for the ellipsis, the cell shows the clipped ellipsis.
    const bool Fits = QFontMetrics(QFont(), &Image).horizontalAdvance(E.Shown) <= C.Width;
    EXPECT_TRUE(Fits || E.Shown == Ellipsis);
    if (!Fits) continue;
    // What is painted is exactly the shortened text.
    QImage Expected = WhiteImage(200, 40);
    QPainter Q(&Expected);
    TQxCanvas Plain(QFont(), &Q);
    DrawTextIn(Plain, E.Shown, Rect, C.Format | dtNoClip, clBlack, clWhite);
    Q.end();
    EXPECT_EQ(Image, Expected);
  }
}

TEST(DrawTextInTest, WordBreakAnswersTheHeightOfAllLines) {
  TQxCanvas Canvas;
  const QString Long = "several words that cannot fit into one narrow column";
  const int32_t One = DrawTextIn(Canvas, Long, {0, 0, 60, 20}, dtSingleLine | dtCalcRect, 0, 0);
  const int32_t Many = DrawTextIn(Canvas, Long, {0, 0, 60, 20}, dtWordBreak | dtCalcRect, 0, 0);
  EXPECT_GE(Many, 3 * One);
  EXPECT_EQ(DrawTextIn(Canvas, QString("a\nb"), {0, 0, 600, 20}, dtCalcRect, 0, 0), 2 * One);
}

TEST(DrawFunctionsTest, RaisedBoxAndGrooveLines) {
  QImage Image = WhiteImage(30, 30);
  Image.fill(Qt::black);
  QPainter P(&Image);
  TQxCanvas Canvas(QFont(), &P);
  Draw3DBox(Canvas, {0, 0, 20, 10}, RgbColor(0, 0, 255));
  Draw3DLine(Canvas, {0, 20, 20, 24});
  FrameRectColor(Canvas, {22, 0, 28, 5}, RgbColor(255, 0, 0));
  P.end();
  const QColor Grey(128, 128, 128), White(Qt::white), Black(Qt::black);
  struct TCase {
    int X, Y;
    QColor Color;
  } Pixels[] = {
      {5, 0, Grey},     {0, 5, Grey},     {5, 8, Grey},   {18, 5, Grey},    {5, 1, White},
      {1, 5, White},    {5, 9, White},    {19, 5, White}, {5, 5, Qt::blue}, {20, 5, Black},
      {5, 20, Grey},    {20, 20, Grey},   {1, 20, Black}, {5, 21, White},   {5, 22, Black},
      {22, 0, Qt::red}, {27, 4, Qt::red}, {28, 4, Black}, {24, 2, Black},
  };
  for (const TCase& C : Pixels) EXPECT_EQ(Image.pixelColor(C.X, C.Y), C.Color) << C.X << "," << C.Y;
}

TEST(ColorTest, KeepsRgbFormAndResolvesSystemColoursThroughThePalette) {
  EXPECT_EQ(RgbColor(0, 255, 255), 0x00FFFF00u);
  EXPECT_EQ(clBtnFace, 0x8000000Fu);
  EXPECT_EQ(ToQColor(RgbColor(1, 2, 3)), QColor(1, 2, 3));
  QPalette Palette;
  Palette.setColor(QPalette::Button, QColor(1, 1, 1));
  Palette.setColor(QPalette::ButtonText, QColor(2, 2, 2));
  Palette.setColor(QPalette::Base, QColor(3, 3, 3));
  Palette.setColor(QPalette::Highlight, QColor(4, 4, 4));
  Palette.setColor(QPalette::HighlightedText, QColor(5, 5, 5));
  Palette.setColor(QPalette::Text, QColor(6, 6, 6));
  Palette.setColor(QPalette::Disabled, QPalette::Text, QColor(7, 7, 7));
  struct TCase {
    TColor Color;
    QColor Expected;
  } Cases[] = {
      {clBtnFace, QColor(1, 1, 1)},       {clBtnText, QColor(2, 2, 2)},
      {clWindow, QColor(3, 3, 3)},        {clHighlight, QColor(4, 4, 4)},
      {clHighlightText, QColor(5, 5, 5)}, {clWindowText, QColor(6, 6, 6)},
      {clGrayText, QColor(7, 7, 7)},      {RgbColor(9, 8, 7), QColor(9, 8, 7)},
  };
  for (const TCase& C : Cases) EXPECT_EQ(ToQColor(C.Color, Palette), C.Expected) << C.Color;
}

}  // namespace
