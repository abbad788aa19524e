// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scrollview.h"

// Text measured without fonts, so that geometry comes out the same on every
// machine: every line 10 pixels high, every character 6 wide.
class TFixedMeasurer : public TTextMeasurer {
 public:
  TTextMetrics Metrics() const override { return {10, 8, 2, 6}; }
  int32_t TextWidth(const QString& Text) const override {
    return 6 * static_cast<int32_t>(Text.size());
  }
  int32_t TextHeight(const QString& Text, int32_t, uint16_t Format) const override {
    if (Format & dtSingleLine) return 10;
    return 10 * static_cast<int32_t>(Text.count('\n') + 1);
  }
};
