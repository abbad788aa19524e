// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program-wide display mode: false shows points, true CO2 equivalents.
// The main window switches it; the model reads it to choose the active
// indicator grid, the unit of new lines and the base unit of the calculation.
extern bool ShowCO2;
