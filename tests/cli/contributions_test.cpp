// SPDX-License-Identifier: GPL-3.0-or-later
// contributions and end-of-life on the kettle, as a user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <locale>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "clifixture.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

bool Installed(const char* Name) {
  try {
    std::locale{Name};
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

class ContributionsCliTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    for (const char* Name : {"water-filter", "kettle"}) {
      fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "examples" / (std::string(Name) + ".json"),
                    Dir / (std::string(Name) + ".json"));
      const TRun Built =
          Run("project build " + Quoted(PathOf(std::string(Name) + ".json")) + " -o " +
              Quoted(PathOf(std::string(Name) + ".vpj")) + " --database " +
              Quoted(std::string(VANTOR_BINARY_DIR) + "/data/sample-ghg-factors.vpd"));
      ASSERT_EQ(Built.Exit, 0) << Built.Err;
    }
    Kettle = Quoted(PathOf("kettle.vpj"));
  }

  json RunJson(const std::string& Args) {
    const TRun Result = Run(Args);
    EXPECT_EQ(Result.Exit, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    return json::parse(Result.Out);
  }

  std::string Kettle;
};

}  // namespace

// Every grouping of the kettle: ranked by size, adding up to calc's
// life-cycle total, shares of that total; the first line is the use
// phase's electricity.
TEST_F(ContributionsCliTest, RanksTheKettleEveryWay) {
  const json Calc = RunJson("calc " + Kettle);
  const double Total = Calc["totals"]["life_cycle"];
  struct TCase {
    const char* By;
    size_t Items;
    const char* FirstName;
    size_t FirstPathSize;
  };
  const TCase Cases[] = {{"line", 32, "Electricity, UK grid mix, delivered (2025 factors)", 2},
                         {"process", 14, "Electricity, UK grid mix, delivered (2025 factors)", 0},
                         {"part", 14, "Boiling one litre", 1},
                         {"phase", 3, "Use", 0}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.By);
    const json List = RunJson("contributions " + Kettle + " --by " + Case.By + " --json");
    EXPECT_EQ(List["by"], Case.By);
    EXPECT_EQ(List["unit"], "kg CO2-eq");
    EXPECT_EQ(List["total"], Total);
    ASSERT_EQ(List["items"].size(), Case.Items);
    EXPECT_FALSE(List.contains("rest"));
    const json& First = List["items"][0];
    EXPECT_EQ(First["name"], Case.FirstName);
    EXPECT_EQ(First["path"].size(), Case.FirstPathSize);
    EXPECT_EQ(First["phase"], std::string(Case.By) == "process" ? "life-cycle" : "use");
    double Sum = 0, Previous = INFINITY;
    for (const json& Item : List["items"]) {
      const double Impact = Item["impact"];
      EXPECT_LE(std::fabs(Impact), Previous);
      Previous = std::fabs(Impact);
      Sum += Impact;
      EXPECT_NEAR(double(Item["share"]), Impact / Total, 1e-15);
    }
    EXPECT_NEAR(Sum, Total, 1e-12 * Total);
    EXPECT_NEAR(double(List["items"].back()["cumulative_share"]), 1, 1e-12);
  }
  const json Lines = RunJson("contributions " + Kettle + " --json");
  EXPECT_EQ(Lines["items"][0]["path"],
            json({"Boiling one litre", "Electricity, UK grid mix, delivered (2025 factors)"}));
  // The linked water filter is one line.
  EXPECT_EQ(Lines["items"][1]["name"], "Water filter cartridge");
  EXPECT_EQ(Lines["items"][1]["path"], json({"Water filter cartridge"}));
}

// The first N and the rest, which sums what is below them.
TEST_F(ContributionsCliTest, TopNAndTheRest) {
  const json All = RunJson("contributions " + Kettle + " --json");
  const json Top = RunJson("contributions " + Kettle + " --top 3 --json");
  ASSERT_EQ(Top["items"].size(), 3u);
  for (size_t I = 0; I < 3; ++I) EXPECT_EQ(Top["items"][I], All["items"][I]);
  double Rest = 0;
  bool Unknown = false;
  for (size_t I = 3; I < All["items"].size(); ++I) {
    Rest += double(All["items"][I]["impact"]);
    Unknown = Unknown || All["items"][I]["unknown"];
  }
  EXPECT_EQ(Top["rest"]["count"], All["items"].size() - 3);
  EXPECT_NEAR(double(Top["rest"]["impact"]), Rest, 1e-12);
  EXPECT_EQ(Top["rest"]["unknown"], Unknown);
  EXPECT_FALSE(RunJson("contributions " + Kettle + " --top 99 --json").contains("rest"));
  EXPECT_EQ(RunJson("contributions " + Kettle + " --top 0 --json")["items"].size(), 0u);
}

// Every material of the kettle: the routes with a known value, the best and
// the worst of them, and the product's disposal now, at best and at worst.
TEST_F(ContributionsCliTest, EndOfLifeOfTheKettle) {
  const json Calc = RunJson("calc " + Kettle);
  const json Range = RunJson("end-of-life " + Kettle + " --json");
  EXPECT_EQ(Range["unit"], "kg CO2-eq");
  EXPECT_EQ(Range["disposal"]["now"], Calc["totals"]["disposal"]);
  ASSERT_EQ(Range["lines"].size(), 12u);
  double BestShift = 0, WorstShift = 0, Previous = INFINITY;
  for (const json& Line : Range["lines"]) {
    SCOPED_TRACE(Line["path"].dump());
    const json& Routes = Line["routes"];
    // Municipal and household waste have no factors in the sample database.
    EXPECT_FALSE(Routes.contains("municipal"));
    EXPECT_FALSE(Routes.contains("household"));
    ASSERT_TRUE(Routes.contains(Line["best_route"]));
    ASSERT_TRUE(Routes.contains(Line["worst_route"]));
    const double Now = Line["now"], Best = Routes[Line["best_route"]],
                 Worst = Routes[Line["worst_route"]];
    for (const auto& [Route, Value] : Routes.items()) {
      EXPECT_LE(Best, double(Value));
      EXPECT_GE(Worst, double(Value));
    }
    const double Change = std::max(std::fabs(Best - Now), std::fabs(Worst - Now));
    EXPECT_LE(Change, Previous);
    Previous = Change;
    BestShift += Best - Now;
    WorstShift += Worst - Now;
  }
  EXPECT_EQ(Range["lines"][0]["path"], json({"Housing", "PP (incl. forming)"}));
  const double Now = Range["disposal"]["now"];
  EXPECT_NEAR(double(Range["disposal"]["best"]), Now + BestShift, 1e-12);
  EXPECT_NEAR(double(Range["disposal"]["worst"]), Now + WorstShift, 1e-12);
}

// JSON and CSV write their numbers alike in every locale; the text writes
// them as the locale does.
TEST_F(ContributionsCliTest, NumbersInEveryLocale) {
  struct TCase {
    const char* Command;
    const char* Options;
    const char* Text;
  };
  const TCase Commands[] = {{"contributions", " --by phase", "96.8 %"},
                            {"end-of-life", "", "At best:\t-1.4\n"}};
  for (const TCase& Command : Commands) {
    SCOPED_TRACE(Command.Command);
    std::string Json, Csv;
    for (const char* Name : {"C", "de_DE.UTF-8"}) {
      SCOPED_TRACE(Name);
      if (!Installed(Name)) GTEST_SKIP() << Name << " is not installed (./test.sh generates it)";
      Locale = Name;
      const std::string Args = std::string(Command.Command) + " " + Kettle + Command.Options;
      const TRun AsJson = Run(Args + " --json"), AsCsv = Run(Args + " --csv"), AsText = Run(Args);
      ASSERT_EQ(AsJson.Exit, 0) << AsJson.Err;
      ASSERT_EQ(AsCsv.Exit, 0) << AsCsv.Err;
      ASSERT_EQ(AsText.Exit, 0) << AsText.Err;
      if (Json.empty()) {
        Json = AsJson.Out;
        Csv = AsCsv.Out;
        EXPECT_NE(AsText.Out.find(Command.Text), std::string::npos) << AsText.Out;
      } else {
        EXPECT_EQ(AsJson.Out, Json);
        EXPECT_EQ(AsCsv.Out, Csv);
        std::string German = Command.Text;
        std::replace(German.begin(), German.end(), '.', ',');
        EXPECT_NE(AsText.Out.find(German), std::string::npos) << AsText.Out;
      }
    }
  }
}

// A CSV file of the kettle's parts, quoted where a name holds a comma.
TEST_F(ContributionsCliTest, CsvRows) {
  TRun Csv = Run("contributions " + Kettle + " --by part --top 2 --csv");
  ASSERT_EQ(Csv.Exit, 0) << Csv.Err;
  std::erase(Csv.Out, '\r');
  EXPECT_EQ(Csv.Out.substr(0, Csv.Out.find('\n') + 1),
            "rank,phase,path,name,impact,share,cumulative_share,unknown\n");
  EXPECT_NE(Csv.Out.find("\n1,use,Boiling one litre,Boiling one litre,"), std::string::npos);
  EXPECT_NE(Csv.Out.find("\nrest,life-cycle,,12 more,"), std::string::npos) << Csv.Out;
  EXPECT_NE(Csv.Out.find("\ntotal,life-cycle,,,"), std::string::npos);
  TRun Eol = Run("end-of-life " + Kettle + " --csv");
  ASSERT_EQ(Eol.Exit, 0) << Eol.Err;
  EXPECT_NE(Eol.Out.find("\n\"Heating element / Steel, cans\","), std::string::npos) << Eol.Out;
}

// Wrong usage and files that cannot be used.
TEST_F(ContributionsCliTest, RefusesWrongUsageAndMissingFiles) {
  struct TCase {
    std::string Args;
    int Exit;
  };
  const TCase Cases[] = {{"contributions " + Kettle + " --by route", 2},
                         {"contributions " + Kettle + " --top -1", 2},
                         {"contributions " + Kettle + " --json --csv", 2},
                         {"contributions " + Kettle + " --co2 --points", 2},
                         {"end-of-life " + Kettle + " --json --csv", 2},
                         {"contributions " + Quoted(PathOf("none.vpj")), 1},
                         {"end-of-life " + Quoted(PathOf("none.vpj")), 1},
                         {"end-of-life " + Quoted(Dir.string()), 1}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Args);
    const TRun Result = Run(Case.Args);
    EXPECT_EQ(Result.Exit, Case.Exit);
    EXPECT_NE(Result.Err, "");
  }
}
