// SPDX-License-Identifier: GPL-3.0-or-later
// The tests of the Qt layers run with a real application object on the
// offscreen platform, so they need no display.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
