// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "textutil.h"

TEST(TextUtilTest, StrCompare) {
  struct TCase {
    int Mode;
    const char* A;
    const char* B;
    int Expected;
  };
  const TCase Cases[] = {
      {0, "abc", "ABD", -1}, {1, "abc", "ABC", 1}, {0, "ab", "abc", -1},   {1, "ab", "abc", -1},
      {0, "abc", "abc", 0},  {1, "abc", "abc", 0}, {0, "abc", "ABC", 0},   {0, "", "", 0},
      {0, "", "a", -1},      {1, "\xE9", "z", 1},  {0, "\xE9", "\xC9", 1}, {0, "[", "a", 1},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(StrCompare(Case.Mode, Case.A, Case.B), Case.Expected)
        << Case.Mode << " " << Case.A << " " << Case.B;
  EXPECT_TRUE(SameName("Steel", "STEEL"));
  EXPECT_FALSE(SameName("Steel", "Steel "));
}

TEST(TextUtilTest, FormatMsg) {
  struct TCase {
    const char* Template;
    std::vector<TMsgArg> Args;
    const char* Expected;
  };
  const TCase Cases[] = {
      {"Cannot find project file %s.", {std::string("x.vpj")}, "Cannot find project file x.vpj."},
      {"%s and %s", {std::string("a"), std::string("b")}, "a and b"},
      {"%1:s before %0:s", {std::string("a"), std::string("b")}, "b before a"},
      {"%d lines", {int64_t{-12}}, "-12 lines"},
      {"100%% sure %s", {std::string("a"), std::string("b")}, "100 sure b"},
      {"%x%s", {std::string("a"), std::string("b")}, "b"},
      {"%s %s", {std::string("only")}, "only "},
      {"empty [%s]", {std::string()}, "empty []"},
      {"ends with %", {}, "ends with "},
      {"%S%D", {std::string("a"), int64_t{5}}, "a5"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(FormatMsg(Case.Template, Case.Args), Case.Expected) << Case.Template;
  EXPECT_EQ(FormatMsg("Cannot find project file %s.", "x.vpj"), "Cannot find project file x.vpj.");
}

TEST(TextUtilTest, SmallHelpers) {
  std::string Text = "abc";
  CapitalizeFirst(Text);
  EXPECT_EQ(Text, "Abc");
  Text = "\xE9t\xE9";
  CapitalizeFirst(Text);
  EXPECT_EQ(Text, "\xE9t\xE9");
  Text = "";
  CapitalizeFirst(Text);
  EXPECT_EQ(Text, "");

  Text = "50 % of 50 %";
  EXPECT_TRUE(RemoveFirst(" %", Text));
  EXPECT_EQ(Text, "50 of 50 %");
  EXPECT_FALSE(RemoveFirst("x", Text));

  EXPECT_EQ(CompareInt(1, 2), -1);
  EXPECT_EQ(CompareInt(2, 2), 0);
  EXPECT_EQ(MaxOf(-3, 2), 2);
}

TEST(TextUtilTest, ResourceTexts) {
  EXPECT_EQ(LoadResText(987654), "");
  SetResText(987654, "process database");
  EXPECT_EQ(LoadResText(987654), "process database");
  EXPECT_EQ(LoadResTextCap(987654), "Process database");
  SetResText(987655, std::string(300, 'x'));
  EXPECT_EQ(LoadResText(987655).size(), 254u);
}

TEST(TextUtilTest, MessageSinkIsReplaceable) {
  std::vector<std::string> Shown;
  TMessageSink Old = SetMessageSink([&](TMsgType, const std::string& Text, TMsgButtons) {
    Shown.push_back(Text);
    return TMsgResult::No;
  });
  EXPECT_EQ(ShowMessage(TMsgType::Confirmation, "Sure?", TMsgButtons::YesNo), TMsgResult::No);
  SetMessageSink(Old);
  EXPECT_EQ(Shown, std::vector<std::string>{"Sure?"});
}

TEST(TextUtilTest, Cp1252AndUtf8) {
  struct TCase {
    const char* Cp1252;
    const char* Utf8;
  };
  const TCase Cases[] = {
      {"abc", "abc"},
      {"\xB5g", "\xC2\xB5g"},            // micro sign
      {"\x80 5", "\xE2\x82\xAC 5"},      // euro sign
      {"CO\xB2-eq", "CO\xC2\xB2-eq"},    // superscript two
      {"\x9F\xFF", "\xC5\xB8\xC3\xBF"},  // Y diaeresis, y diaeresis
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(Cp1252ToUtf8(Case.Cp1252), Case.Utf8);
    EXPECT_EQ(Utf8ToCp1252(Case.Utf8), Case.Cp1252);
  }
  std::string AllBytes;
  for (int C = 1; C < 256; ++C) AllBytes += static_cast<char>(C);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(AllBytes)), AllBytes);
  // Characters outside the code page and broken sequences become "?".
  EXPECT_EQ(Utf8ToCp1252("\xE2\x86\x92 \xF0\x9F\x98\x80 \xC3"), "? ? ?");
}
