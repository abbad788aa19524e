// SPDX-License-Identifier: GPL-3.0-or-later
// dump shows a file's size and every object stored in it, each with its
// class, Id and fields, indented by nesting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clifixture.h"

namespace {

class DumpTest : public CliTest {};

TEST_F(DumpTest, ShowsTheSizeAndEveryObjectByNesting) {
  std::ofstream(PathOf("table.csv"))
      << "category,subcategory,name,unit,co2_per_unit,mpt_per_unit,co2_municipal,"
         "co2_household,co2_recycling,co2_incineration,co2_landfill,mpt_municipal,"
         "mpt_household,mpt_recycling,mpt_incineration,mpt_landfill,source,comment\n"
      << "Energy,Electricity,Grid,kWh,0.5,2,,,,,,,,,,,,\n";
  std::ofstream(PathOf("p.json")) << R"({"name": "Main", "databases": ["db.vpd"],
      "production": [{"part": "Box", "items": [{"process": "Grid", "amount": "2.5"}]}]})";
  ASSERT_EQ(Run("db build " + Quoted(PathOf("table.csv")) + " -o " + Quoted(PathOf("db.vpd")) +
                " --name Db --method M --number 4")
                .Exit,
            0);
  ASSERT_EQ(
      Run("project build " + Quoted(PathOf("p.json")) + " -o " + Quoted(PathOf("p.vpj"))).Exit, 0);

  struct TCase {
    std::string File;
    // Lines that follow one another in this order, not necessarily at once.
    std::vector<std::string> Lines;
  };
  const TCase Cases[] = {
      {"p.vpj",
       {"TProject Id=0",
        "  Root:",
        "    TVantNode Id=0 \"Main\"",
        "      children: 2",
        "        TVantNode Id=0 \"Product\"",
        "          Kind = 2",
        "          children: 1",
        "            TVantNode Id=0 \"Box\"",
        "              Kind = 4",
        "              children: 1",
        "                TVantNode Id=1 \"Grid\"",
        "                  Kind = 7",
        "                  Amount = 2.5",
        "                  DbRefId = 1",
        "                  CO2:",
        "                    TIndicatorPnts Id=0",
        "                      row headers: 1 items",
        "                        TVantPnt Id=1 = 0.5",
        "  RefCounter = 1",
        "  DbRefs:",
        "    TObjStrList Id=0",
        "      TVantDBRef Id=1 \"Db\"",
        "        Method = \"M\"",
        "        DbNumber = 4"}},
      {"db.vpd",
       {"TVantDB Id=0 \"Db\"", "  Method = \"M\"", "  DbNumber = 4", "  Categories:",
        "    TCtList Id=0", "      TCt Id=7 \"Energy\"", "          TSc Id=1 \"Electricity\"",
        "              TVantBase Id=1 \"Grid\"", "                Kind = 7",
        "                  TIndicatorPnts Id=0", "                      TVantPnt Id=1 = 2"}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.File);
    const TRun Result = Run("dump " + Quoted(PathOf(Case.File)));
    ASSERT_EQ(Result.Exit, 0) << Result.Err;
    std::istringstream Out(Result.Out);
    std::string Line;
    std::getline(Out, Line);
    EXPECT_EQ(Line, PathOf(Case.File) + ": " +
                        std::to_string(std::filesystem::file_size(PathOf(Case.File))) + " bytes");
    size_t Next = 0;
    while (Next < Case.Lines.size() && std::getline(Out, Line))
      if (Line == Case.Lines[Next]) ++Next;
    EXPECT_EQ(Next, Case.Lines.size())
        << "missing, after what came before: \""
        << Case.Lines[std::min(Next, Case.Lines.size() - 1)] << "\"\n"
        << Result.Out.substr(0, 6000);
  }
}

}  // namespace
