// SPDX-License-Identifier: GPL-3.0-or-later
#include "displaymode.h"

bool ShowCO2 = false;
