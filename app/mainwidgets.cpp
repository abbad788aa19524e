// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwidgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// A bar reads as its caption and the total it stands for ("Production:
// 12.3 kg CO2-eq"); its length tells a screen reader nothing.
class TBarFieldAccessible : public QAccessibleWidget {
 public:
  explicit TBarFieldAccessible(TBarField* Bar) : QAccessibleWidget(Bar, QAccessible::StaticText) {}
  QString text(QAccessible::Text T) const override {
    const auto* Bar = static_cast<const TBarField*>(widget());
    if (T == QAccessible::Value) return Bar->ValueText();
    if (T == QAccessible::Name) {
      const QString Name = Bar->accessibleName();
      if (Bar->ValueText().isEmpty()) return Name;
      return Name.isEmpty() ? Bar->ValueText() : Name + QLatin1Char(' ') + Bar->ValueText();
    }
    return QAccessibleWidget::text(T);
  }
};

QAccessibleInterface* BarFieldFactory(const QString&, QObject* Object) {
  if (auto* Bar = dynamic_cast<TBarField*>(Object)) return new TBarFieldAccessible(Bar);
  return nullptr;
}

}  // namespace

TBarField::TBarField(QWidget* Parent) : QWidget(Parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  static const bool Installed = [] {
    QAccessible::installFactory(BarFieldFactory);
    return true;
  }();
  (void)Installed;
}

void TBarField::SetValueText(const QString& Text) {
  if (Text == BarText) return;
  BarText = Text;
  QAccessibleEvent Changed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&Changed);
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
