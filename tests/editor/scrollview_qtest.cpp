// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <utility>
#include <vector>

#include "scrollview.h"

namespace {

class TRecordingView : public TScrollView {
 public:
  std::vector<std::pair<int, int>> Scrolls;

 protected:
  void ScrollContents(int32_t Dx, int32_t Dy) override {
    Scrolls.emplace_back(Dx, Dy);
    TScrollView::ScrollContents(Dx, Dy);
  }
};

class ScrollViewTest : public ::testing::Test {
 protected:
  ScrollViewTest() {
    View.resize(200, 100);
    View.SetScrollParams(0, 300, 0, 10, 100, 0, 1000, 0, 10, 40, true);
    View.Scrolls.clear();
  }
  TRecordingView View;
};

TEST_F(ScrollViewTest, ScrollRequestsMoveByStepsWithinTheRange) {
  struct TCase {
    TScrollBarKind Bar;
    TScrollCode Code;
    int Thumb;
    int HPos, VPos;
  } Steps[] = {
      {sbVertical, scLineDown, 0, 0, 10},      {sbVertical, scPageDown, 0, 0, 50},
      {sbVertical, scPageUp, 0, 0, 10},        {sbVertical, scLineUp, 0, 0, 0},
      {sbVertical, scLineUp, 0, 0, 0},         {sbVertical, scBottom, 0, 0, 1000},
      {sbVertical, scLineDown, 0, 0, 1000},    {sbVertical, scTop, 0, 0, 0},
      {sbHorizontal, scPosition, 250, 250, 0}, {sbHorizontal, scPageDown, 0, 300, 0},
      {sbHorizontal, scPosition, -5, 0, 0},    {sbHorizontal, scTrack, 120, 0, 0},
  };
  for (const TCase& C : Steps) {
    View.ScrollMessage(C.Bar, C.Code, C.Thumb);
    EXPECT_EQ(std::make_pair(View.HPos(), View.VPos()), std::make_pair(C.HPos, C.VPos)) << C.Code;
    EXPECT_FALSE(View.ScrollState(C.Bar).Changed);
  }
  EXPECT_EQ(View.verticalScrollBar()->value(), 0);
  EXPECT_EQ(View.verticalScrollBar()->maximum(), 1000);
}

TEST_F(ScrollViewTest, RangeBelowItsMinimumIsRaisedAndHoldsThePosition) {
  View.SetScrollParams(5, 2, 9, 1, 1, 0, 1000, 30, 10, 40, false);
  EXPECT_EQ(View.ScrollState(sbHorizontal).Max, 5);
  EXPECT_EQ(View.HPos(), 5);
  View.ScrollMessage(sbHorizontal, scLineDown);
  EXPECT_EQ(View.HPos(), 5);
}

TEST_F(ScrollViewTest, ContentsMoveOnceForSeveralChanges) {
  View.SetScrollPos(30, sbVertical);
  View.SetScrollPos(5000, sbVertical);  // clamped to 1000
  View.SetScrollPos(20, sbHorizontal);
  EXPECT_TRUE(View.Scrolls.empty());
  View.ApplyScroll();
  ASSERT_EQ(View.Scrolls.size(), 1u);
  EXPECT_EQ(View.Scrolls[0], std::make_pair(-20, -1000));

  View.SetScrollPos(1000, sbVertical);
  EXPECT_FALSE(View.ScrollState(sbVertical).Changed);
  View.SetScrollPos(0, sbVertical);
  View.SetScrollPos(1000, sbVertical);  // back where it was applied
  View.ApplyScroll();
  EXPECT_EQ(View.Scrolls.size(), 1u);
}

TEST_F(ScrollViewTest, ContentFollowsTheThumbOnlyWhenReleased) {
  QScrollBar* Bar = View.verticalScrollBar();
  Bar->setSliderDown(true);
  Bar->setSliderPosition(600);
  EXPECT_EQ(View.VPos(), 0);
  EXPECT_TRUE(View.Scrolls.empty());
  Bar->setSliderDown(false);
  EXPECT_EQ(View.VPos(), 600);
  ASSERT_EQ(View.Scrolls.size(), 1u);
  EXPECT_EQ(View.Scrolls[0], std::make_pair(0, -600));
}

TEST_F(ScrollViewTest, KeysScrollByLinePageAndToTheEnds) {
  struct TCase {
    Qt::Key Key;
    int HPos, VPos;
  } Keys[] = {
      {Qt::Key_PageDown, 0, 40}, {Qt::Key_Down, 0, 50}, {Qt::Key_End, 0, 1000},
      {Qt::Key_PageUp, 0, 960},  {Qt::Key_Up, 0, 950},  {Qt::Key_Right, 10, 950},
      {Qt::Key_Left, 0, 950},    {Qt::Key_Home, 0, 0},
  };
  for (const TCase& C : Keys) {
    QKeyEvent Press(QEvent::KeyPress, C.Key, Qt::NoModifier);
    QApplication::sendEvent(&View, &Press);
    EXPECT_EQ(std::make_pair(View.HPos(), View.VPos()), std::make_pair(C.HPos, C.VPos)) << C.Key;
  }
}

}  // namespace
