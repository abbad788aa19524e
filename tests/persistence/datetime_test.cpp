// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "datetime.h"

TEST(DateTest, DayCountsMatchTheStoredMeaning) {
  struct TCase {
    int Year, Month, Day;
    double Count;
  };
  const TCase Cases[] = {
      {1899, 12, 30, 0},   {1899, 12, 31, 1},       {1900, 1, 1, 2},       {1900, 3, 1, 61},
      {1970, 1, 1, 25569}, {2000, 2, 29, 36585},    {2026, 12, 13, 46369}, {1800, 1, 1, -36522},
      {1, 1, 1, -693593},  {9999, 12, 31, 2958465},
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(EncodeDate(Case.Year, Case.Month, Case.Day), Case.Count) << Case.Year;
    int Y, M, D;
    // The time of day does not change the day, before day 0 too.
    DecodeDate(Case.Count + (Case.Count < 0 ? -0.75 : 0.75), Y, M, D);
    EXPECT_EQ(Y, Case.Year);
    EXPECT_EQ(M, Case.Month);
    EXPECT_EQ(D, Case.Day);
  }
  int Y, M, D;
  DecodeDate(1e300, Y, M, D);
  EXPECT_EQ(Y, 9999);
  DecodeDate(-1e300, Y, M, D);
  EXPECT_EQ(Y, 1);
}

TEST(DateTest, ValidDates) {
  EXPECT_TRUE(IsValidDate(2024, 2, 29));
  EXPECT_FALSE(IsValidDate(2023, 2, 29));
  EXPECT_FALSE(IsValidDate(1900, 2, 29));
  EXPECT_TRUE(IsValidDate(2000, 2, 29));
  EXPECT_FALSE(IsValidDate(2026, 13, 1));
  EXPECT_FALSE(IsValidDate(0, 1, 1));
  EXPECT_GT(Today(), EncodeDate(2020, 1, 1));
}

TEST(DateTest, ShortDateTexts) {
  struct TCase {
    const char* Format;
    const char* Text;
  };
  const TCase Cases[] = {{"dd.mm.yyyy", "05.03.2026"},       {"d/m/yy", "5/3/26"},
                         {"yyyy-mm-dd", "2026-03-05"},       {"m/d/yyyy", "3/5/2026"},
                         {"yyyy. mm. dd.", "2026. 03. 05."}, {"ddmmyyyy", "05032026"}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Format);
    SetShortDateFormat(Case.Format);
    EXPECT_EQ(FormatShortDate(EncodeDate(2026, 3, 5) + 0.5), Case.Text);
  }
  ResetShortDateFormat();
  const std::string System = ShortDateFormat();
  EXPECT_NE(System.find("dd"), std::string::npos) << System;
  EXPECT_NE(System.find("yy"), std::string::npos) << System;
  // The locale's form, with the year whole wherever a date is shown.
  EXPECT_NE(System.find("yyyy"), std::string::npos) << System;
  EXPECT_NE(FormatShortDate(EncodeDate(2026, 12, 13)).find("2026"), std::string::npos);
}
