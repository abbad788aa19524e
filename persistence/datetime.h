// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Dates are day counts held in a double, day 0 being 30 December 1899, so
// that stored dates mean the same day in files from any installation. The
// fraction of a day is the time of day, also before day 0 (-1.25 is
// 29 December 1899, 6 in the morning).

double EncodeDate(int Year, int Month, int Day);
// The calendar day of a day count; the time of day is ignored.
void DecodeDate(double Date, int& Year, int& Month, int& Day);
// Whether the numbers name a day of the Gregorian calendar (years 1 to 9999).
bool IsValidDate(int Year, int Month, int Day);
// Today in local time, without the time of day.
double Today();

// The short date format: d, dd, m, mm, yy and yyyy stand for the day, month
// and year, anything else is copied. By default the one of the system locale
// (LC_TIME), with the year in four digits.
std::string ShortDateFormat();
void SetShortDateFormat(const std::string& Format);
void ResetShortDateFormat();
// A day count as a short date text.
std::string FormatShortDate(double Date);
