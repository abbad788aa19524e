#include "mainwidgets.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

TBarField::TBarField(QWidget* Parent) : QWidget(Parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TBarField::SetBar(double AValue, double AScale) {
  if (AValue == BarValue && AScale == BarScale) return;
  BarValue = AValue;
  BarScale = AScale;
  update();
}

int TBarField::Length() const {
  if (!(BarScale > 0)) return 0;
  const double Full = width();
  const double L = std::nearbyint(std::fabs(BarValue) * Full / BarScale);
  return static_cast<int>(std::min(L, Full));
}

QColor TBarField::BarColor() const {
  return BarValue > 0 ? QColor(255, 0, 0) : QColor(255, 255, 0);
}

QSize TBarField::sizeHint() const {
  return {200, 14};
}

void TBarField::paintEvent(QPaintEvent*) {
  const int L = Length();
  if (L <= 0) return;
  QPainter P(this);
  const int H = std::min(height(), 14);
  const QRect Bar(0, (height() - H) / 2, L, H);
  P.fillRect(Bar, BarColor());
  P.setPen(QColor(192, 192, 192));
  P.drawRect(Bar.adjusted(0, 0, -1, -1));
}

TPhaseHeading::TPhaseHeading(QWidget* Parent) : QWidget(Parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TPhaseHeading::SetOffset(int32_t X) {
  if (X == Offset) return;
  Offset = X;
  update();
}

void TPhaseHeading::SetCaption(int Column, const QString& Text) {
  if (Column < 0 || Column >= static_cast<int>(Columns.size())) return;
  if (Columns[Column].Caption == Text) return;
  Columns[Column].Caption = Text;
  update();
}

QString TPhaseHeading::Caption(int Column) const {
  return Column >= 0 && Column < static_cast<int>(Columns.size()) ? Columns[Column].Caption
                                                                  : QString();
}

QString TPhaseHeading::ShownCaption(int Column) const {
  // The captions are kept in English; the language in use shows its words.
  return QCoreApplication::translate("TMainForm", Caption(Column).toUtf8().constData());
}

bool TPhaseHeading::FitColumns(const QFontMetrics& Metrics, int32_t Left) {
  bool Changed = false;
  for (int I = 0; I < static_cast<int>(Columns.size()); ++I) {
    TColumn& C = Columns[I];
    // The caption keeps 4 pixels from each edge (see paintEvent) and a few
    // more, so that it never touches its neighbour.
    const int32_t Width = std::max(C.MinWidth, Metrics.horizontalAdvance(ShownCaption(I)) + 12);
    Changed = Changed || Width != C.Width;
    C.Left = Left;
    C.Width = Width;
    Left += Width;
  }
  if (Changed) update();
  return Changed;
}

QSize TPhaseHeading::sizeHint() const {
  return {400, fontMetrics().height() + 6};
}

void TPhaseHeading::paintEvent(QPaintEvent*) {
  QPainter P(this);
  P.setPen(palette().color(QPalette::WindowText));
  for (const TColumn& C : Columns) {
    // The caption keeps a few pixels from the column's edges, as the cells'
    // texts do.
    const QRect R(C.Left - Offset + 4, 0, C.Width - 8, height());
    const QString Caption = ShownCaption(static_cast<int>(&C - Columns.data()));
    P.drawText(R, Qt::AlignVCenter | (C.RightAligned ? Qt::AlignRight : Qt::AlignLeft),
               fontMetrics().elidedText(Caption, Qt::ElideRight, R.width()));
  }
}
