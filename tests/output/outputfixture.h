// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datetime.h"
#include "outputmm.h"

// An output module whose text goes to a list instead of the clipboard, with
// a fixed date in a fixed short date format.
class OutputFixture {
 protected:
  OutputFixture() {
    SetShortDateFormat("dd.mm.yyyy");
    Output.FixedDate = EncodeDate(2024, 3, 5);
    Output.CsvModule().TextSink = [this](const std::string& Text) { Sunk.push_back(Text); };
  }
  ~OutputFixture() { ResetShortDateFormat(); }

  // The lines of the one text put out, each of which must have ended in CR LF.
  std::vector<std::string> SunkLines() {
    std::vector<std::string> Lines;
    EXPECT_EQ(Sunk.size(), 1u);
    if (Sunk.size() != 1) return Lines;
    const std::string& Text = Sunk.front();
    size_t Start = 0;
    while (Start < Text.size()) {
      const size_t End = Text.find("\r\n", Start);
      EXPECT_NE(End, std::string::npos) << "unterminated last line";
      if (End == std::string::npos) break;
      Lines.push_back(Text.substr(Start, End - Start));
      Start = End + 2;
    }
    return Lines;
  }

  TOutputMM Output;
  std::vector<std::string> Sunk;
};
