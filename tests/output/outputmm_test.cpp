// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outputfixture.h"
#include "vantnode.h"

namespace {

const std::string Header = "Vantor 1.4\tProject\t\t05.03.2024";

class OutputMMTest : public OutputFixture, public ::testing::Test {
 protected:
  void Begin() {
    Output.Mode = omText;
    Output.Title = "Vantor 1.4";
    Output.Subtitle = "Project";
    ASSERT_TRUE(Output.BeginOutput());
  }
  // The lines written after the header.
  std::vector<std::string> End() {
    EXPECT_TRUE(Output.EndOutput());
    std::vector<std::string> Lines = SunkLines();
    EXPECT_FALSE(Lines.empty());
    if (!Lines.empty()) {
      EXPECT_EQ(Lines.front(), Header);
      Lines.erase(Lines.begin());
    }
    return Lines;
  }
};

TEST_F(OutputMMTest, EmptyDocumentIsTheHeaderLine) {
  Begin();
  EXPECT_TRUE(Output.EndOutput());
  ASSERT_EQ(Sunk.size(), 1u);
  EXPECT_EQ(Sunk.front(), Header + "\r\n");
}

TEST_F(OutputMMTest, UnfixedDateIsToday) {
  Output.FixedDate = 0;
  Begin();
  Output.EndOutput();
  ASSERT_EQ(Sunk.size(), 1u);
  EXPECT_EQ(Sunk.front(), "Vantor 1.4\tProject\t\t" + FormatShortDate(Today()) + "\r\n");
}

TEST_F(OutputMMTest, FieldsAreJoinedByTabsAsTheyAre) {
  Begin();
  Output.AddField(" a \"b\" ");
  Output.AddField("");
  Output.AddLastField("x,y;z");
  Output.EndLine();
  Output.AddLastField("\xE9t\xE9");
  EXPECT_EQ(End(), (std::vector<std::string>{" a \"b\" \t\tx,y;z", "", "\xE9t\xE9"}));
}

TEST_F(OutputMMTest, AddLinesKeepsContinuationLinesUnderTheFirst) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Before;
    std::vector<std::string> Lines;
    std::vector<std::string> Expected;
  };
  const TCase Cases[] = {
      {"three lines",
       {"Description:"},
       {"one", "two", "three"},
       {"Description:\tone", "\ttwo", "\tthree"}},
      {"empty text ends the line", {"Description:"}, {}, {"Description:\t"}},
      {"empty text at the line start", {}, {}, {}},
      {"two columns in", {"a", "b"}, {"1", "2"}, {"a\tb\t1", "\t\t2"}},
      {"at the line start", {}, {"1", "2"}, {"1", "2"}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Sunk.clear();
    Begin();
    for (const std::string& Field : Case.Before) Output.AddField(Field);
    Output.AddLines(Case.Lines);
    EXPECT_EQ(Output.CurrentColumn(), 0);
    EXPECT_EQ(End(), Case.Expected);
  }
}

TEST_F(OutputMMTest, HeadingsAreWrittenUntilCleared) {
  Begin();
  Output.AddHeading("Production");
  Output.AddHeading("Amount");
  Output.WriteHeadings();
  Output.ClearHeadings();
  Output.WriteHeadings();
  Output.AddHeading("Use");
  Output.WriteHeadings();
  EXPECT_EQ(End(), (std::vector<std::string>{"Production\tAmount", "Use"}));
}

TEST_F(OutputMMTest, SetColumnsStartsANewLine) {
  Begin();
  Output.AddField("dropped");
  Output.SetColumns({{20, TColumnAlign::Left}}, 0, 1, {1000, TColumnAlign::Left});
  EXPECT_EQ(Output.CurrentColumn(), 0);
  Output.AddLastField("kept");
  EXPECT_EQ(End(), (std::vector<std::string>{"kept"}));
}

TEST_F(OutputMMTest, ObjectsTakeOneColumn) {
  TVantNode Node;
  Node.Name = "Housing";
  struct TCase {
    const char* Name;
    bool SetCallback;
    const char* Written;  // by the callback; none writes nothing
    const char* Expected;
  };
  const TCase Cases[] = {
      {"no callback writes the name", false, nullptr, "Housing\t1"},
      {"callback writes its text", true, "  Housing", "  Housing\t1"},
      {"callback writing nothing leaves the column empty", true, nullptr, "\t1"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Sunk.clear();
    std::vector<int> Modes;
    Output.OnOutputObject = nullptr;
    if (Case.SetCallback) {
      Output.OnOutputObject = [&](TOutputMM& Sender, const TOutputObject& Object, int Mode,
                                  const TOutputRect& Cell) {
        EXPECT_EQ(&Sender, &Output);
        EXPECT_EQ(Object.Node, &Node);
        EXPECT_EQ(Object.Phase, 3);
        EXPECT_TRUE(Cell.IsEmpty());
        Modes.push_back(Mode);
        if (Case.Written) Sender.AddField(Case.Written);
      };
    }
    Begin();
    Output.AddObject({&Node, 3});
    EXPECT_EQ(Output.CurrentColumn(), 1);
    Output.AddLastField("1");
    EXPECT_EQ(End(), (std::vector<std::string>{Case.Expected}));
    if (Case.SetCallback) {
      EXPECT_EQ(Modes, (std::vector<int>{omText}));
    }
  }
}

TEST_F(OutputMMTest, AbortedTextIsNotPutOut) {
  Begin();
  Output.AddLastField("half");
  Output.AbortOutput();
  EXPECT_TRUE(Sunk.empty());
  Begin();
  EXPECT_EQ(End(), std::vector<std::string>{});
}

TEST_F(OutputMMTest, PrinterWithoutTargetCannotBegin) {
  Output.Mode = omPrinter;
  EXPECT_FALSE(Output.BeginOutput());
  EXPECT_TRUE(Sunk.empty());
}

}  // namespace
