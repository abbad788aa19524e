// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The drawing helpers that the grid editor and the charts share, on Qt Gui
// alone: colours, rectangles, the canvas (a QPainter or none, a font, a
// palette, a text measurer) and the drawing functions that cells, the
// outline, the bar cells and the charts paint with.
//
// How to use it:
// - Make a TQxCanvas with a font; bind it to a QPainter (SetPainter) to draw,
//   leave it unbound to measure only (DrawTextIn answers heights, everything
//   else draws nothing), which is what layouts measure with.
// - Colours are TColor values (0x00BBGGRR, or 0x80000000 | system colour
//   index); ToQColor resolves them, system colours through the palette.
// - Tests and printing can give the canvas a TTextMeasurer of their own
//   (SetMeasurer) so that measured heights do not depend on fonts.

#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QPainter;

// A colour as stored in settings and handed between the view and its host:
// 0x00BBGGRR for an RGB colour, 0x80000000 | index for a system colour.
using TColor = uint32_t;

constexpr TColor RgbColor(int Red, int Green, int Blue) {
  return static_cast<TColor>((Red & 0xFF) | ((Green & 0xFF) << 8) | ((Blue & 0xFF) << 16));
}
constexpr TColor SystemColor(int Index) {
  return 0x80000000u | static_cast<TColor>(Index);
}
constexpr bool IsSystemColor(TColor Color) {
  return (Color & 0xFF000000u) == 0x80000000u;
}

constexpr TColor clBlack = RgbColor(0, 0, 0);
constexpr TColor clWhite = RgbColor(255, 255, 255);
constexpr TColor clGray = RgbColor(128, 128, 128);
constexpr TColor clNavy = RgbColor(0, 0, 128);
constexpr TColor clRed = RgbColor(255, 0, 0);
constexpr TColor clAqua = RgbColor(0, 255, 255);
// System colours by their index.
constexpr TColor clBackground = SystemColor(1);  // the desktop background
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clBtnHighlight = SystemColor(20);

// Resolves an RGB colour directly and a system colour through Palette.
QColor ToQColor(TColor Color, const QPalette& Palette);
// The same with the application's palette.
QColor ToQColor(TColor Color);

// Text-drawing flags: the numbers are those stored with cells and handed to
// the host's cell-draw handlers.
enum : uint16_t {
  dtLeft = 0x0000,
  dtCenter = 0x0001,
  dtRight = 0x0002,
  dtVCenter = 0x0004,
  dtBottom = 0x0008,
  dtWordBreak = 0x0010,
  dtSingleLine = 0x0020,
  dtExpandTabs = 0x0040,
  dtNoClip = 0x0100,
  dtCalcRect = 0x0400,  // measure only: nothing is drawn
  dtNoPrefix = 0x0800,
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle whose right and bottom edges lie outside it: a point is inside
// when Left <= x < Right and Top <= y < Bottom.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
  bool Intersects(const TRect& R) const {
    return std::max(Left, R.Left) < std::min(Right, R.Right) &&
           std::max(Top, R.Top) < std::min(Bottom, R.Bottom);
  }
  TRect Offset(int32_t Dx, int32_t Dy) const {
    return {Left + Dx, Top + Dy, Right + Dx, Bottom + Dy};
  }
  TRect Inflated(int32_t D) const { return {Left - D, Top - D, Right + D, Bottom + D}; }
  QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
  static TRect FromQRect(const QRect& R) {
    return {R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// The text metrics of a font, as far as the views use them.
struct TTextMetrics {
  int32_t Height = 0;
  int32_t Ascent = 0;
  int32_t Descent = 0;
  int32_t AveCharWidth = 0;
};

// Measures texts for a canvas. The canvas uses the metrics of its font unless
// it is given another measurer (a fixed-width one in tests).
class TTextMeasurer {
 public:
  virtual ~TTextMeasurer() = default;
  virtual TTextMetrics Metrics() const = 0;
  virtual int32_t TextWidth(const QString& Text) const = 0;
  // The height of Text drawn into a box Width pixels wide with the
  // text-drawing flags Format.
  virtual int32_t TextHeight(const QString& Text, int32_t Width, uint16_t Format) const = 0;
};

class TFontMeasurer : public TTextMeasurer {
 public:
  explicit TFontMeasurer(const QFontMetrics& AMetrics) : FontMetrics(AMetrics) {}
  TTextMetrics Metrics() const override;
  int32_t TextWidth(const QString& Text) const override;
  int32_t TextHeight(const QString& Text, int32_t Width, uint16_t Format) const override;
  const QFontMetrics& QtMetrics() const { return FontMetrics; }

 private:
  QFontMetrics FontMetrics;
};

// A single-line text that did not fit its rectangle: the whole text, and
// what was shown of it (its beginning and "…").
struct TElidedText {
  TRect Rect;
  QString Text;
  QString Shown;
};

// What the drawing functions draw on: a QPainter (screen, picture, printer)
// or none, a font, a palette for the system colours and a text measurer.
// Without a painter the canvas only measures.
class TQxCanvas {
 public:
  explicit TQxCanvas(const QFont& AFont = QFont(), QPainter* APainter = nullptr);

  QPainter* Painter() const { return PainterPtr; }
  // Binds the canvas to a painter (nil unbinds it); the canvas font is given
  // to the painter.
  void SetPainter(QPainter* APainter);
  const QFont& Font() const { return CanvasFont; }
  void SetFont(const QFont& AFont);
  // Nil returns to the metrics of the canvas font. The measurer is not owned.
  void SetMeasurer(const TTextMeasurer* AMeasurer) { Measurer = AMeasurer; }
  const TTextMeasurer& TextMeasurer() const;
  QColor Resolve(TColor Color) const { return ToQColor(Color, Palette); }
  // The metrics of the font on the device drawn on: what decides whether a
  // text fits.
  const QFontMetrics& DrawingMetrics() const { return FontMeasurer->QtMetrics(); }

  QPalette Palette;
  // When set, every single-line text that DrawTextIn elides is noted here,
  // also without a painter (the view finds its tool tips this way).
  std::vector<TElidedText>* ElisionLog = nullptr;

 private:
  void UpdateFontMeasurer();

  QPainter* PainterPtr = nullptr;
  QFont CanvasFont;
  const TTextMeasurer* Measurer = nullptr;
  std::optional<TFontMeasurer> FontMeasurer;
};

// The drawing functions. Lines leave out their end point, so that polylines
// meet without drawing a corner twice and the coordinates match the
// rectangle convention.

// Draws Text (Windows-1252) in Rect with the flags Format (plus dtNoPrefix),
// its background filled with BackColor, and answers the height of the text.
// With dtCalcRect nothing is drawn. A single-line text wider than Rect is
// shown as its beginning and "…" (unless dtNoClip): cut at the edge, a
// right-aligned number would lose its leading digits and read as another
// number.
// Text as it fits into Width pixels on one line: whole, or its beginning and
// "…".
QString ElideText(const QFontMetrics& Metrics, const QString& Text, int32_t Width);
int32_t DrawTextIn(TQxCanvas& Canvas, std::string_view Text, const TRect& Rect, uint16_t Format,
                   TColor TextColor, TColor BackColor);
int32_t DrawTextIn(TQxCanvas& Canvas, const QString& Text, const TRect& Rect, uint16_t Format,
                   TColor TextColor, TColor BackColor);
void FillRectColor(TQxCanvas& Canvas, const TRect& Rect, TColor Color);
// The outline of Rect, one pixel wide, inside Rect.
void FrameRectColor(TQxCanvas& Canvas, const TRect& Rect, TColor Color);
void DrawLine(TQxCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
              TColor Color = clBlack, Qt::PenStyle Style = Qt::SolidLine);
// A raised box filled with Color.
void Draw3DBox(TQxCanvas& Canvas, const TRect& Rect, TColor Color);
// A groove along the top of Rect.
void Draw3DLine(TQxCanvas& Canvas, const TRect& Rect);
// Fills Rect with BackColor, then a bar from the left edge, Inset pixels
// shorter at top and bottom, round(|Ratio| × width) wide (halves to even, at
// most the whole width), in PositiveColor for Ratio >= 0 and NegativeColor
// otherwise.
void DrawBar(TQxCanvas& Canvas, const TRect& Rect, int32_t Inset, TColor BackColor,
             TColor PositiveColor, TColor NegativeColor, double Ratio);
// The dotted focus rectangle of the current cell.
void DrawFocusMark(TQxCanvas& Canvas, const TRect& Rect);
