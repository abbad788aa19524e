// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QList>
#include <QRect>
#include <limits>

#include "screenfit.h"

namespace {

// Stored bounds fitted to two screens side by side, the primary first.
TEST(FitToScreensTest, BoundsLandWhollyOnOneScreen) {
  const QList<QRect> Areas{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
  struct TCase {
    const char* Name;
    QRect Stored;  // as left, top, width, height
    QRect Fitted;
  };
  const int Big = std::numeric_limits<int>::max(), Small = std::numeric_limits<int>::min();
  const TCase Cases[] = {
      {"on the primary screen", {100, 50, 800, 600}, {100, 50, 800, 600}},
      {"on the second screen", {2000, 100, 800, 600}, {2000, 100, 800, 600}},
      {"larger than any screen", {0, 0, 30000, 30000}, {0, 0, 1920, 1040}},
      {"mostly on the second", {1800, 100, 800, 600}, {1920, 100, 800, 600}},
      {"beyond the right edge", {5000, 200, 600, 400}, {1320, 200, 600, 400}},
      {"above and left", {-900, -700, 600, 400}, {0, 0, 600, 400}},
      {"hanging off the bottom", {100, 900, 600, 400}, {100, 640, 600, 400}},
      {"taller than the second", {2000, 0, 800, 2000}, {2000, 0, 800, 1024}},
      {"no size", {100, 100, 0, -5}, {100, 100, 1, 1}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(FitToScreens(C.Stored.x(), C.Stored.y(), C.Stored.width(), C.Stored.height(), Areas),
              C.Fitted);
  }
  // The ends of an int, which QRect cannot hold as bounds.
  struct TEnds {
    int Left, Top, Width, Height;
  } Ends[] = {{Small, Small, Big, Big}, {Big, Big, Big, Big}, {Big, Small, Small, Big}};
  for (const TEnds& E : Ends) {
    const QRect Fitted = FitToScreens(E.Left, E.Top, E.Width, E.Height, Areas);
    EXPECT_TRUE(Areas[0].contains(Fitted) || Areas[1].contains(Fitted))
        << Fitted.x() << "," << Fitted.y() << " " << Fitted.width() << "x" << Fitted.height();
  }
}

}  // namespace
