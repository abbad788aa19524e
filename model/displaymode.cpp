#include "displaymode.h"

bool ShowCO2 = false;
