#include <gtest/gtest.h>

#include <QGuiApplication>

TEST(QtPlaceholder, ApplicationRuns) { EXPECT_NE(QGuiApplication::instance(), nullptr); }
