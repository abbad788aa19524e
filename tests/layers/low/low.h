// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A lower folder that reaches up: the layer check refuses it.
#include "high.h"
