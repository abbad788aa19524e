// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace {

double Luminance(const QColor& C) {
  auto Channel = [](double V) {
    return V <= 0.04045 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * Channel(C.redF()) + 0.7152 * Channel(C.greenF()) + 0.0722 * Channel(C.blueF());
}

}  // namespace

double ContrastRatio(const QColor& A, const QColor& B) {
  const double La = Luminance(A);
  const double Lb = Luminance(B);
  return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

QColor Readable(const QColor& Colour, const QColor& Back, double Ratio) {
  QColor C = Colour;
  const bool DarkBack = Luminance(Back) < 0.18;
  for (int Step = 0; Step < 20 && ContrastRatio(C, Back) < Ratio; ++Step) {
    // Towards white on a dark window, towards black on a light one, keeping
    // the hue.
    const QColor Target = DarkBack ? QColor(Qt::white) : QColor(Qt::black);
    C = QColor::fromRgbF(C.redF() + (Target.redF() - C.redF()) * 0.2f,
                         C.greenF() + (Target.greenF() - C.greenF()) * 0.2f,
                         C.blueF() + (Target.blueF() - C.blueF()) * 0.2f);
  }
  return C;
}

namespace {

constexpr int Size = 20;

// The colours of one drawing: lines and figures, the window behind.
struct TInk {
  QColor Line;
  QColor Back;
  QColor Colour(const QColor& C) const { return Readable(C, Back); }
};

void Page(QPainter& P, QRectF R, const TInk& Ink) {
  QPainterPath Path;
  Path.moveTo(R.left(), R.top());
  Path.lineTo(R.right() - 4, R.top());
  Path.lineTo(R.right(), R.top() + 4);
  Path.lineTo(R.right(), R.bottom());
  Path.lineTo(R.left(), R.bottom());
  Path.closeSubpath();
  P.setBrush(Qt::white);
  P.setPen(QPen(Ink.Line, 1));
  P.drawPath(Path);
}

void Plus(QPainter& P, const TInk& Ink) {
  P.setPen(QPen(Ink.Colour(QColor(0, 140, 0)), 2.5));
  P.drawLine(QPointF(15, 10.5), QPointF(15, 18.5));
  P.drawLine(QPointF(11, 14.5), QPointF(19, 14.5));
}

void Label(QPainter& P, const QString& Text, const QColor& Colour) {
  QFont F = P.font();
  F.setPixelSize(Text.size() > 2 ? 9 : 11);
  F.setBold(true);
  P.setFont(F);
  P.setPen(Colour);
  P.drawText(QRectF(0, 0, Size, Size), Qt::AlignCenter, Text);
}

// A curved arrow turning back to the left (Undo) or on to the right.
void TurnArrow(QPainter& P, bool Left, const TInk& Ink) {
  P.save();
  if (!Left) {
    P.translate(Size, 0);
    P.scale(-1, 1);
  }
  QPainterPath Curve;
  Curve.moveTo(6, 8);
  Curve.cubicTo(QPointF(11, 8), QPointF(16.5, 8), QPointF(16.5, 12.5));
  Curve.cubicTo(QPointF(16.5, 16), QPointF(13, 17), QPointF(10, 17));
  P.setBrush(Qt::NoBrush);
  const QColor Blue = Ink.Colour(QColor(40, 90, 170));
  P.setPen(QPen(Blue, 2.2, Qt::SolidLine, Qt::RoundCap));
  P.drawPath(Curve);
  const QPointF Head[] = {{2, 8}, {7.5, 3.5}, {7.5, 12.5}};
  P.setPen(Qt::NoPen);
  P.setBrush(Blue);
  P.drawPolygon(Head, 3);
  P.restore();
}

void Draw(QPainter& P, TToolIcon Which, const TInk& Ink) {
  const QColor& Dark = Ink.Line;
  switch (Which) {
    case TToolIcon::New:
      Page(P, QRectF(4.5, 2.5, 11, 15), Ink);
      break;
    case TToolIcon::Open:
      P.setPen(QPen(QColor(150, 110, 20), 1));
      P.setBrush(QColor(240, 200, 80));
      P.drawRect(QRectF(2.5, 5.5, 15, 11));
      P.setBrush(QColor(250, 220, 120));
      P.drawRect(QRectF(2.5, 3.5, 6, 2));
      break;
    case TToolIcon::Save:
      P.setPen(QPen(Dark, 1));
      P.setBrush(QColor(60, 90, 170));
      P.drawRect(QRectF(3.5, 3.5, 13, 13));
      P.setBrush(Qt::white);
      P.drawRect(QRectF(6.5, 3.5, 7, 5));
      P.setBrush(QColor(200, 200, 200));
      P.drawRect(QRectF(6.5, 11.5, 7, 5));
      break;
    case TToolIcon::Print:
      P.setPen(QPen(Dark, 1));
      Page(P, QRectF(6.5, 2.5, 7, 6), Ink);
      P.setBrush(QColor(170, 170, 170));
      P.drawRect(QRectF(2.5, 8.5, 15, 6));
      Page(P, QRectF(5.5, 12.5, 9, 5), Ink);
      break;
    case TToolIcon::Cut:
      P.setPen(QPen(Dark, 1.5));
      P.drawLine(QPointF(6, 3), QPointF(13, 13));
      P.drawLine(QPointF(14, 3), QPointF(7, 13));
      P.setBrush(Qt::NoBrush);
      P.drawEllipse(QPointF(6, 15), 2.5, 2.5);
      P.drawEllipse(QPointF(14, 15), 2.5, 2.5);
      break;
    case TToolIcon::Copy:
      Page(P, QRectF(2.5, 2.5, 9, 11), Ink);
      Page(P, QRectF(8.5, 6.5, 9, 11), Ink);
      break;
    case TToolIcon::Paste:
      P.setPen(QPen(QColor(120, 80, 30), 1));
      P.setBrush(QColor(200, 150, 80));
      P.drawRect(QRectF(3.5, 3.5, 11, 14));
      P.setBrush(QColor(120, 120, 120));
      P.drawRect(QRectF(6.5, 2.5, 5, 3));
      Page(P, QRectF(9.5, 8.5, 8, 10), Ink);
      break;
    case TToolIcon::More:
      // Two chevrons in the buttons' text colour: the style's own are a
      // fixed grey that a dark tool bar swallows.
      P.setPen(QPen(Dark, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      for (double X : {4.5, 10.5})
        P.drawPolyline(QPolygonF({QPointF(X, 5), QPointF(X + 5, 10), QPointF(X, 15)}));
      break;
    case TToolIcon::Delete:
      P.setPen(QPen(Ink.Colour(QColor(200, 30, 30)), 3, Qt::SolidLine, Qt::RoundCap));
      P.drawLine(QPointF(5, 5), QPointF(15, 15));
      P.drawLine(QPointF(15, 5), QPointF(5, 15));
      break;
    case TToolIcon::AddPart:
      P.setPen(QPen(Dark, 1));
      P.setBrush(QColor(100, 140, 210));
      P.drawRect(QRectF(1.5, 3.5, 11, 8));
      Plus(P, Ink);
      break;
    case TToolIcon::AddProcess: {
      P.setPen(QPen(Dark, 1));
      P.setBrush(QColor(150, 95, 40));
      const QPointF D[] = {{7, 1.5}, {12.5, 7}, {7, 12.5}, {1.5, 7}};
      P.drawPolygon(D, 4);
      Plus(P, Ink);
      break;
    }
    case TToolIcon::AddLifeCycle:
      P.setPen(QPen(Dark, 1));
      P.setBrush(QColor(46, 139, 87));
      P.drawEllipse(QRectF(1.5, 1.5, 11, 11));
      Plus(P, Ink);
      break;
    case TToolIcon::Bars:
      P.setPen(Qt::NoPen);
      P.setBrush(QColor(230, 0, 0));
      P.drawRect(QRectF(3, 4, 14, 3));
      P.drawRect(QRectF(3, 9, 8, 3));
      P.setBrush(QColor(235, 210, 0));
      P.drawRect(QRectF(3, 14, 11, 3));
      break;
    case TToolIcon::Values:
      Label(P, "123", Dark);
      break;
    case TToolIcon::Points:
      Label(P, "Pt", Ink.Colour(QColor(30, 90, 180)));
      break;
    case TToolIcon::CO2:
      Label(P, "CO2", Ink.Colour(QColor(46, 120, 70)));
      break;
    case TToolIcon::Undo:
    case TToolIcon::Redo:
      TurnArrow(P, Which == TToolIcon::Undo, Ink);
      break;
    case TToolIcon::Chart:
      P.setPen(QPen(Dark, 1));
      P.setBrush(QColor(60, 120, 200));
      P.drawPie(QRectF(2.5, 2.5, 15, 15), 90 * 16, 250 * 16);
      P.setBrush(QColor(230, 80, 40));
      P.drawPie(QRectF(3.5, 1.5, 15, 15), 90 * 16, -110 * 16);
      break;
    case TToolIcon::Contributions:
      // Bars from the largest down, as the ranked list draws them.
      P.setPen(QPen(Dark, 1));
      P.setBrush(Ink.Colour(QColor(60, 120, 200)));
      for (int I = 0; I < 4; ++I) P.drawRect(QRectF(2.5, 2.5 + I * 4, 15 - I * 3.5, 3));
      break;
  }
}

}  // namespace

QIcon ToolIcon(TToolIcon Which, const QPalette& Palette) {
  const TInk Ink{Palette.color(QPalette::Active, QPalette::ButtonText),
                 Palette.color(QPalette::Active, QPalette::Button)};
  QIcon Icon;
  for (int Scale : {1, 2}) {
    QPixmap Pixmap(Size * Scale, Size * Scale);
    Pixmap.setDevicePixelRatio(Scale);
    Pixmap.fill(Qt::transparent);
    QPainter P(&Pixmap);
    P.setRenderHint(QPainter::Antialiasing);
    Draw(P, Which, Ink);
    P.end();
    Icon.addPixmap(Pixmap);
  }
  return Icon;
}
