// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdint>

QRect FitToScreens(int Left, int Top, int Width, int Height, const QList<QRect>& Areas) {
  // Stored values may be anything an int holds, so the sums are taken wide.
  const int64_t L = Left, T = Top;
  const int64_t W = std::max(Width, 1), H = std::max(Height, 1);
  const QRect Fallback(0, 0, 1024, 768);
  const QRect* Best = Areas.isEmpty() ? &Fallback : &Areas.front();
  int64_t Most = 0;
  for (const QRect& Area : Areas) {
    const int64_t Across =
        std::min<int64_t>(L + W, int64_t{Area.x()} + Area.width()) - std::max<int64_t>(L, Area.x());
    const int64_t Down = std::min<int64_t>(T + H, int64_t{Area.y()} + Area.height()) -
                         std::max<int64_t>(T, Area.y());
    if (Across > 0 && Down > 0 && Across * Down > Most) {
      Most = Across * Down;
      Best = &Area;
    }
  }
  const int64_t FitW = std::min<int64_t>(W, Best->width());
  const int64_t FitH = std::min<int64_t>(H, Best->height());
  const int64_t FitL = std::clamp<int64_t>(L, Best->x(), int64_t{Best->x()} + Best->width() - FitW);
  const int64_t FitT =
      std::clamp<int64_t>(T, Best->y(), int64_t{Best->y()} + Best->height() - FitH);
  return QRect(static_cast<int>(FitL), static_cast<int>(FitT), static_cast<int>(FitW),
               static_cast<int>(FitH));
}

void PlaceOnScreens(QWidget& Window, int Left, int Top, int Width, int Height) {
  QList<QRect> Areas;
  QScreen* Primary = QGuiApplication::primaryScreen();
  if (Primary) Areas.append(Primary->availableGeometry());
  for (QScreen* Screen : QGuiApplication::screens())
    if (Screen != Primary) Areas.append(Screen->availableGeometry());
  // The frame, as far as it is known yet, must fit as well.
  const QSize Frame = Window.frameGeometry().size() - Window.geometry().size();
  const auto ToInt = [](int64_t Value) {
    return static_cast<int>(std::clamp<int64_t>(Value, INT_MIN, INT_MAX));
  };
  const int64_t Wide = int64_t{std::max(Width, Window.minimumWidth())} + Frame.width();
  const int64_t High = int64_t{std::max(Height, Window.minimumHeight())} + Frame.height();
  const QRect Bounds = FitToScreens(Left, Top, ToInt(Wide), ToInt(High), Areas);
  Window.move(Bounds.topLeft());
  Window.resize(Bounds.size() - Frame);
}
