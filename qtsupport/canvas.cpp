// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "qttext.h"

namespace {

// The desktop background has no palette role; it keeps the classic colour.
const QColor DesktopBackground(0, 128, 128);

QPalette::ColorRole RoleOfSystemColor(int Index, bool& Disabled) {
  Disabled = false;
  switch (Index) {
    case 5:
      return QPalette::Base;
    case 7:
    case 8:
      return QPalette::Text;
    case 2:
    case 13:
      return QPalette::Highlight;
    case 9:
    case 14:
      return QPalette::HighlightedText;
    case 16:
    case 12:
      return QPalette::Dark;
    case 17:
      Disabled = true;
      return QPalette::Text;
    case 18:
      return QPalette::ButtonText;
    case 20:
      return QPalette::Light;
    case 21:
    case 6:
      return QPalette::Shadow;
    case 22:
      return QPalette::Midlight;
    case 23:
      return QPalette::ToolTipText;
    case 24:
      return QPalette::ToolTipBase;
    case 26:
      return QPalette::Link;
    case 4:
      return QPalette::Window;
    default:
      return QPalette::Button;  // scroll bar, borders, button face
  }
}

int QtTextFlags(uint16_t Format) {
  int Flags = 0;
  if (Format & dtCenter)
    Flags |= Qt::AlignHCenter;
  else if (Format & dtRight)
    Flags |= Qt::AlignRight;
  else
    Flags |= Qt::AlignLeft;
  if (Format & dtVCenter)
    Flags |= Qt::AlignVCenter;
  else if (Format & dtBottom)
    Flags |= Qt::AlignBottom;
  else
    Flags |= Qt::AlignTop;
  if (Format & dtSingleLine)
    Flags |= Qt::TextSingleLine;
  else if (Format & dtWordBreak)
    Flags |= Qt::TextWordWrap;
  if (Format & dtExpandTabs) Flags |= Qt::TextExpandTabs;
  if (Format & dtNoClip) Flags |= Qt::TextDontClip;
  return Flags;
}

// Lines leave out their end point; axis-parallel ones are filled as
// rectangles so that their pixels are exact on every paint device.
void LineOnPainter(QPainter& P, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const QColor& C,
                   Qt::PenStyle Style) {
  if (Style == Qt::SolidLine && (X1 == X2 || Y1 == Y2)) {
    if (X1 == X2 && Y1 == Y2) return;
    TRect R;
    if (Y1 == Y2)
      R = X1 < X2 ? TRect{X1, Y1, X2, Y1 + 1} : TRect{X2 + 1, Y1, X1 + 1, Y1 + 1};
    else
      R = Y1 < Y2 ? TRect{X1, Y1, X1 + 1, Y2} : TRect{X1, Y2 + 1, X1 + 1, Y1 + 1};
    P.fillRect(R.ToQRect(), C);
    return;
  }
  P.save();
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setPen(QPen(C, 0, Style));
  P.drawLine(X1, Y1, X2, Y2);
  P.restore();
}

void Polyline(TQxCanvas& Canvas, std::initializer_list<TPoint> Points, TColor Color) {
  const TPoint* Prev = nullptr;
  for (const TPoint& P : Points) {
    if (Prev) DrawLine(Canvas, Prev->X, Prev->Y, P.X, P.Y, Color);
    Prev = &P;
  }
}

}  // namespace

QColor ToQColor(TColor Color, const QPalette& Palette) {
  if (IsSystemColor(Color)) {
    const int Index = static_cast<int>(Color & 0xFF);
    if (Index == 1) return DesktopBackground;
    bool Disabled = false;
    const QPalette::ColorRole Role = RoleOfSystemColor(Index, Disabled);
    return Palette.color(Disabled ? QPalette::Disabled : QPalette::Active, Role);
  }
  return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                static_cast<int>((Color >> 16) & 0xFF));
}

QColor ToQColor(TColor Color) {
  return ToQColor(Color, QGuiApplication::palette());
}

TTextMetrics TFontMeasurer::Metrics() const {
  return {FontMetrics.height(), FontMetrics.ascent(), FontMetrics.descent(),
          FontMetrics.averageCharWidth()};
}

int32_t TFontMeasurer::TextWidth(const QString& Text) const {
  return FontMetrics.horizontalAdvance(Text);
}

int32_t TFontMeasurer::TextHeight(const QString& Text, int32_t Width, uint16_t Format) const {
  if (Format & dtSingleLine) return FontMetrics.height();
  const QRect Box(0, 0, std::max(Width, 1), INT_MAX / 4);
  return FontMetrics.boundingRect(Box, QtTextFlags(Format), Text).height();
}

TQxCanvas::TQxCanvas(const QFont& AFont, QPainter* APainter)
    : Palette(QGuiApplication::palette()), CanvasFont(AFont) {
  SetPainter(APainter);
}

void TQxCanvas::SetPainter(QPainter* APainter) {
  PainterPtr = APainter;
  if (PainterPtr) PainterPtr->setFont(CanvasFont);
  UpdateFontMeasurer();
}

void TQxCanvas::SetFont(const QFont& AFont) {
  CanvasFont = AFont;
  if (PainterPtr) PainterPtr->setFont(CanvasFont);
  UpdateFontMeasurer();
}

void TQxCanvas::UpdateFontMeasurer() {
  // A printer measures at its own resolution.
  if (PainterPtr && PainterPtr->device())
    FontMeasurer.emplace(QFontMetrics(CanvasFont, PainterPtr->device()));
  else
    FontMeasurer.emplace(QFontMetrics(CanvasFont));
}

const TTextMeasurer& TQxCanvas::TextMeasurer() const {
  return Measurer ? *Measurer : *FontMeasurer;
}

QString ElideText(const QFontMetrics& Metrics, const QString& Text, int32_t Width) {
  if (Metrics.horizontalAdvance(Text) <= Width) return Text;
  const QString Elided = Metrics.elidedText(Text, Qt::ElideRight, std::max(0, Width));
  // Even too narrow for the ellipsis, the cell shows that something is cut
  // rather than nothing.
  return Elided.isEmpty() ? QStringLiteral("\u2026") : Elided;
}

int32_t DrawTextIn(TQxCanvas& Canvas, std::string_view Text, const TRect& Rect, uint16_t Format,
                   TColor TextColor, TColor BackColor) {
  return DrawTextIn(Canvas, QtText(Text), Rect, Format, TextColor, BackColor);
}

int32_t DrawTextIn(TQxCanvas& Canvas, const QString& Text, const TRect& Rect, uint16_t Format,
                   TColor TextColor, TColor BackColor) {
  Format |= dtNoPrefix;
  const int32_t Height = Canvas.TextMeasurer().TextHeight(Text, Rect.Width(), Format);
  QPainter* P = Canvas.Painter();
  if ((Format & dtCalcRect) || Rect.IsEmpty()) return Height;
  QString Shown = Text;
  if ((Format & dtSingleLine) && !(Format & dtNoClip)) {
    Shown = ElideText(Canvas.DrawingMetrics(), Text, Rect.Width());
    if (Shown != Text && Canvas.ElisionLog) Canvas.ElisionLog->push_back({Rect, Text, Shown});
  }
  if (!P) return Height;
  P->save();
  P->setFont(Canvas.Font());
  P->setPen(Canvas.Resolve(TextColor));
  P->setBackgroundMode(Qt::OpaqueMode);
  P->setBackground(Canvas.Resolve(BackColor));
  P->drawText(Rect.ToQRect(), QtTextFlags(Format), Shown);
  P->restore();
  return Height;
}

void FillRectColor(TQxCanvas& Canvas, const TRect& Rect, TColor Color) {
  if (QPainter* P = Canvas.Painter(); P && !Rect.IsEmpty())
    P->fillRect(Rect.ToQRect(), Canvas.Resolve(Color));
}

void FrameRectColor(TQxCanvas& Canvas, const TRect& Rect, TColor Color) {
  if (Rect.IsEmpty()) return;
  const auto [L, T, R, B] = Rect;
  FillRectColor(Canvas, {L, T, R, T + 1}, Color);
  FillRectColor(Canvas, {L, B - 1, R, B}, Color);
  FillRectColor(Canvas, {L, T, L + 1, B}, Color);
  FillRectColor(Canvas, {R - 1, T, R, B}, Color);
}

void DrawLine(TQxCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TColor Color,
              Qt::PenStyle Style) {
  if (QPainter* P = Canvas.Painter())
    LineOnPainter(*P, X1, Y1, X2, Y2, Canvas.Resolve(Color), Style);
}

void Draw3DBox(TQxCanvas& Canvas, const TRect& Rect, TColor Color) {
  const int32_t L = Rect.Left, T = Rect.Top, R = Rect.Right - 1, B = Rect.Bottom - 1;
  Polyline(Canvas, {{R - 2, T + 1}, {L + 1, T + 1}, {L + 1, B - 1}}, clWhite);
  Polyline(Canvas, {{L, B}, {R, B}, {R, T - 1}}, clWhite);
  Polyline(Canvas, {{R - 1, T}, {L, T}, {L, B - 1}, {R - 1, B - 1}, {R - 1, T}}, clGray);
  FillRectColor(Canvas, {L + 2, T + 2, R - 1, B - 1}, Color);
}

void Draw3DLine(TQxCanvas& Canvas, const TRect& Rect) {
  DrawLine(Canvas, Rect.Right, Rect.Top, Rect.Left + 1, Rect.Top, clGray);
  DrawLine(Canvas, Rect.Right, Rect.Top + 1, Rect.Left + 1, Rect.Top + 1, clWhite);
}

void DrawBar(TQxCanvas& Canvas, const TRect& Rect, int32_t Inset, TColor BackColor,
             TColor PositiveColor, TColor NegativeColor, double Ratio) {
  FillRectColor(Canvas, Rect, BackColor);
  TRect Bar{Rect.Left, Rect.Top + Inset, Rect.Right, Rect.Bottom - Inset};
  // The default rounding mode takes halves to the even neighbour.
  auto Width = static_cast<int32_t>(std::lrint(std::fabs(Ratio) * Bar.Width()));
  if (Width <= 0) return;
  // A share above the whole stays within its cell.
  Width = std::min(Width, Bar.Width());
  Bar.Right = Bar.Left + Width;
  FillRectColor(Canvas, Bar, Ratio >= 0 ? PositiveColor : NegativeColor);
}

void DrawFocusMark(TQxCanvas& Canvas, const TRect& Rect) {
  QPainter* P = Canvas.Painter();
  if (!P || Rect.Width() < 2 || Rect.Height() < 2) return;
  P->save();
  P->setRenderHint(QPainter::Antialiasing, false);
  // The focused cell stands on the highlight: its text colour reads there.
  P->setPen(QPen(Canvas.Resolve(clHighlightText), 0, Qt::DotLine));
  P->setBrush(Qt::NoBrush);
  P->drawRect(QRect(Rect.Left, Rect.Top, Rect.Width() - 1, Rect.Height() - 1));
  P->restore();
}
