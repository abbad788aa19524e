// SPDX-License-Identifier: GPL-3.0-or-later
#include "datetime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <utility>

namespace {

// Day 0 of the count, as days since 1 January 1970.
constexpr long long EpochOffset = -25569;

// Days since 1 January 1970 of a Gregorian date (valid for any year).
long long DaysFromCivil(long long Y, unsigned M, unsigned D) {
  Y -= M <= 2;
  const long long Era = (Y >= 0 ? Y : Y - 399) / 400;
  const unsigned YearOfEra = static_cast<unsigned>(Y - Era * 400);
  const unsigned DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const unsigned DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
  return Era * 146097 + static_cast<long long>(DayOfEra) - 719468;
}

void CivilFromDays(long long Z, int& Year, int& Month, int& Day) {
  Z += 719468;
  const long long Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const unsigned DayOfEra = static_cast<unsigned>(Z - Era * 146097);
  const unsigned YearOfEra =
      (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
  const unsigned DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
  const unsigned MonthIndex = (5 * DayOfYear + 2) / 153;
  Day = static_cast<int>(DayOfYear - (153 * MonthIndex + 2) / 5 + 1);
  Month = static_cast<int>(MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9);
  Year = static_cast<int>(static_cast<long long>(YearOfEra) + Era * 400 + (Month <= 2));
}

bool IsLeapYear(int Year) {
  return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

}  // namespace

bool IsValidDate(int Year, int Month, int Day) {
  static const int DaysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1) return false;
  return Day <= DaysIn[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
}

double EncodeDate(int Year, int Month, int Day) {
  return static_cast<double>(
      DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) - EpochOffset);
}

void DecodeDate(double Date, int& Year, int& Month, int& Day) {
  // Day counts outside the years 1 to 9999 (a damaged file) are clamped.
  const double Lowest = EncodeDate(1, 1, 1);
  const double Highest = EncodeDate(9999, 12, 31);
  // Before day 0 the day is still the whole part, and the fraction the
  // time of that day.
  double Days = std::isfinite(Date) ? std::trunc(Date) : 0;
  if (Days < Lowest) Days = Lowest;
  if (Days > Highest) Days = Highest;
  CivilFromDays(static_cast<long long>(Days) + EpochOffset, Year, Month, Day);
}

double Today() {
  const std::time_t Now = std::time(nullptr);
  std::tm Local{};
  localtime_r(&Now, &Local);
  return EncodeDate(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday);
}

namespace {

// The locale's date form, learnt from how it writes a day whose numbers
// cannot be mistaken for each other.
std::string SystemShortDateFormat() {
  std::string Text;
  try {
    std::tm Sample{};
    Sample.tm_year = 2033 - 1900;
    Sample.tm_mon = 10;
    Sample.tm_mday = 22;
    std::ostringstream Out;
    Out.imbue(std::locale(""));
    Out << std::put_time(&Sample, "%x");
    Text = Out.str();
  } catch (const std::exception&) {
    return "yyyy-mm-dd";
  }
  for (const auto& [From, To] : {std::pair<const char*, const char*>{"2033", "yyyy"},
                                 {"22", "dd"},
                                 {"11", "mm"},
                                 {"33", "yy"}}) {
    const size_t At = Text.find(From);
    if (At != std::string::npos) Text.replace(At, std::string(From).size(), To);
  }
  const bool Complete = Text.find("dd") != std::string::npos &&
                        Text.find("mm") != std::string::npos &&
                        Text.find("yy") != std::string::npos;
  if (!Complete) return "yyyy-mm-dd";
  // Years are written whole: "26" could be any century, and a project
  // outlives the one it was made in.
  if (Text.find("yyyy") == std::string::npos) Text.replace(Text.find("yy"), 2, "yyyy");
  return Text;
}

std::string& ShortDateSetting() {
  static std::string Format = SystemShortDateFormat();
  return Format;
}

std::string TwoDigits(int N) {
  return std::string(1, static_cast<char>('0' + N / 10 % 10)) + static_cast<char>('0' + N % 10);
}

}  // namespace

std::string ShortDateFormat() {
  return ShortDateSetting();
}
void SetShortDateFormat(const std::string& Format) {
  ShortDateSetting() = Format;
}
void ResetShortDateFormat() {
  ShortDateSetting() = SystemShortDateFormat();
}

std::string FormatShortDate(double Date) {
  int Year, Month, Day;
  DecodeDate(Date, Year, Month, Day);
  const std::string& Format = ShortDateSetting();
  std::string Text;
  size_t I = 0;
  auto Run = [&](char C) {
    size_t N = 0;
    while (I + N < Format.size() && (Format[I + N] | 0x20) == C) ++N;
    return N;
  };
  while (I < Format.size()) {
    const char C = static_cast<char>(Format[I] | 0x20);
    if (C == 'd' || C == 'm') {
      const size_t N = Run(C);
      const int Value = C == 'd' ? Day : Month;
      Text += N >= 2 ? TwoDigits(Value) : std::to_string(Value);
      I += N;
    } else if (C == 'y') {
      const size_t N = Run(C);
      Text += N >= 3 ? std::to_string(Year) : TwoDigits(Year % 100);
      I += N;
    } else {
      Text += Format[I++];
    }
  }
  return Text;
}
