#pragma once
// A lower folder that reaches up: the layer check refuses it.
#include "high.h"
