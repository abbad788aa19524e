// SPDX-License-Identifier: GPL-3.0-or-later
// chart as a user runs it on the example kettle: pictures and paper, and
// the errors of a wrong line or an output that cannot be written.
#include <gtest/gtest.h>

#include <string>

#include "clifixture.h"

namespace {

std::string Kettle() {
  return Quoted(std::string(VANTOR_BINARY_DIR) + "/examples/kettle.vpj");
}

bool HasPdfToText() {
  return std::system("pdftotext -v >/dev/null 2>&1") == 0;
}

using ChartCommandTest = CliTest;

TEST_F(ChartCommandTest, WritesPngSvgAndPdf) {
  struct TCase {
    const char* File;
    const char* Args;
    std::string Magic;
  };
  const TCase Cases[] = {
      {"life-cycle.png", "", "\x89PNG"},
      {"housing.png", "--line Product/Housing --type pie --mono", "\x89PNG"},
      {"use.png", "--line Product --phase use", "\x89PNG"},
      {"product.svg", "--phase production", "<?xml"},
      {"disposal.pdf", "--phase disposal", "%PDF"},
  };
  for (const TCase& Case : Cases) {
    const TRun Result =
        Run("chart " + Kettle() + " " + Case.Args + " -o " + Quoted(PathOf(Case.File)));
    EXPECT_EQ(Result.Exit, 0) << Case.File << ": " << Result.Err;
    EXPECT_EQ(ReadAll(PathOf(Case.File)).substr(0, Case.Magic.size()), Case.Magic) << Case.File;
  }
  // The vector picture holds the texts of the chart.
  const std::string Svg = ReadAll(PathOf("product.svg"));
  for (const char* Text : {"Production:  Product  5.6 kg CO2-eq,  Method: IPCC AR5 GWP100",
                           "Housing", "Heating element", "kg CO2-eq"})
    EXPECT_NE(Svg.find(Text), std::string::npos) << Text;
}

TEST_F(ChartCommandTest, PdfHoldsCaptionNamesAndValues) {
  if (!HasPdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) reads the PDF";
  const TRun Result = Run("chart " + Kettle() + " --line 'Product/Boiling one litre' -o " +
                          Quoted(PathOf("boiling.pdf")));
  ASSERT_EQ(Result.Exit, 0) << Result.Err;
  ASSERT_EQ(std::system(
                ("pdftotext " + Quoted(PathOf("boiling.pdf")) + " " + Quoted(PathOf("boiling.txt")))
                    .c_str()),
            0);
  const std::string Text = ReadAll(PathOf("boiling.txt"));
  // The path found the Use node, which carries the Product's name: the chart
  // is that of the Use page.
  for (const char* Expected : {"Vantor 1.4", "Chart", "Use:", "Boiling one litre", "Electricity",
                               "Water supply", "148", "kg CO2-eq"})
    EXPECT_NE(Text.find(Expected), std::string::npos) << Expected << " in\n" << Text;
}

TEST_F(ChartCommandTest, ABadLineOrAnUnwritableOutputFails) {
  struct TCase {
    const char* Args;
    int Exit;
    const char* Message;
  };
  const std::string Png = Quoted(PathOf("chart.png"));
  const TCase Cases[] = {
      {"--line Product/Handle -o ", 1, "No line of the project has the path Product/Handle."},
      {"--line Nothing -o ", 1, "No line of the project has the path Nothing."},
      {"--line Product/Housing --phase use -o ", 1,
       "No line of the project has the path Product/Housing."},
      {"-o /nonexistent-folder/", 1, "Cannot write /nonexistent-folder/"},
  };
  for (const TCase& Case : Cases) {
    const std::string Output = std::string(Case.Args).ends_with("/") ? "chart.png" : Png;
    const TRun Result = Run("chart " + Kettle() + " " + Case.Args + Output);
    EXPECT_EQ(Result.Exit, Case.Exit) << Case.Args;
    EXPECT_NE(Result.Err.find(Case.Message), std::string::npos) << Case.Args << ": " << Result.Err;
  }
  for (const char* Pdf : {"/nonexistent-folder/chart.pdf", "/nonexistent-folder/chart.svg"}) {
    const TRun Result = Run("chart " + Kettle() + " -o " + Pdf);
    EXPECT_EQ(Result.Exit, 1) << Pdf;
    EXPECT_NE(Result.Err.find("/nonexistent-folder/chart."), std::string::npos) << Result.Err;
  }
  const TRun Wrong = Run("chart " + Kettle() + " -o " + Quoted(PathOf("chart.gif")));
  EXPECT_EQ(Wrong.Exit, 2);
}

}  // namespace
