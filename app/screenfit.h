// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows placed from stored bounds (the settings hold whatever was written
// last, or whatever a damaged file says) are kept on the screens.

#include <QList>
#include <QRect>

class QWidget;

// A window's stored bounds fitted to the screens, as a user expects after a
// monitor was unplugged or the settings were damaged: the window goes on the
// screen whose available area it overlaps most (the first area, the primary
// screen, when it overlaps none), no larger than that area and wholly inside
// it. Areas are the screens' available geometries, the primary first.
QRect FitToScreens(int Left, int Top, int Width, int Height, const QList<QRect>& Areas);
// A window placed from stored bounds, fitted to the screens of this system
// with its frame. Width and Height are the inside (at least the window's
// minimum); Left and Top place the frame as move takes them.
void PlaceOnScreens(QWidget& Window, int Left, int Top, int Width, int Height);
