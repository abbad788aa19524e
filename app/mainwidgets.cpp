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

QString TPhaseHeading::ShownCaption(int Column) const {
  return QCoreApplication::translate("TMainForm", Caption(Column).toUtf8().constData());
}
