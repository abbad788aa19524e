// SPDX-License-Identifier: GPL-3.0-or-later
// The "db" commands as a user runs them.
#include <gtest/gtest.h>

#include "clifixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class DbCommandTest : public CliTest {
 protected:
  // Builds a bundled table into a database and reads it back as JSON.
  json BuildAndRead(const std::string& Csv, const std::string& Name, const std::string& Method,
                    int Number) {
    const fs::path Db = Dir / "built.vpd";
    const TRun Build =
        Run("db build " + Quoted(std::string(VANTOR_SOURCE_DIR) + "/data/" + Csv) + " -o " +
            Quoted(Db.string()) + " --name " + Quoted(Name) + " --method " + Quoted(Method) +
            " --number " + std::to_string(Number) + " --date 2024-02-29");
    EXPECT_EQ(Build.Exit, 0) << Build.Err;
    const TRun Info = Run("db info --json " + Quoted(Db.string()));
    EXPECT_EQ(Info.Exit, 0) << Info.Err;
    return json::parse(Info.Out, nullptr, false);
  }
};

// The process of that name in a category and sub-category of db info --json.
json Process(const json& Db, const std::string& Category, const std::string& Sub,
             const std::string& Name) {
  for (const json& Ct : Db["categories"])
    if (Ct["name"] == Category)
      for (const json& Sc : Ct["subcategories"])
        if (Sc["name"] == Sub)
          for (const json& P : Sc["processes"])
            if (P["name"] == Name) return P;
  ADD_FAILURE() << "no process " << Category << " / " << Sub << " / " << Name;
  return json::object();
}

TEST_F(DbCommandTest, GhgTableRoundTrips) {
  const json Db = BuildAndRead("sample-ghg-factors.csv", "Sample GHG", "IPCC AR5 GWP100", 1);
  ASSERT_FALSE(Db.is_discarded());
  EXPECT_EQ(Db["name"], "Sample GHG");
  EXPECT_EQ(Db["method"], "IPCC AR5 GWP100");
  EXPECT_EQ(Db["number"], 1);
  EXPECT_EQ(Db["date"], "2024-02-29");
  EXPECT_EQ(Db["process_count"], 123);

  const json Steel = Process(Db, "Materials", "Metals", "Steel, cans");
  EXPECT_EQ(Steel["kind"], 6);
  EXPECT_EQ(Steel["unit"], "kg");
  EXPECT_EQ(Steel["co2"], "2.8639");
  EXPECT_EQ(Steel["points"], "#");
  EXPECT_EQ(Steel["co2_routes"]["Recycling"], "-1.03531");
  EXPECT_EQ(Steel["co2_routes"]["Landfill"], "0.00898311");
  EXPECT_EQ(Steel["co2_routes"]["Municipal"], "#");
  ASSERT_FALSE(Steel["comment"].empty());
  EXPECT_EQ(Steel["comment"][0].get<std::string>().rfind("Source: UK DESNZ", 0), 0u);

  const json Machining = Process(Db, "Processing", "Manufacturing services (US, spend-based)",
                                 "Machining (spend-based)");
  EXPECT_EQ(Machining["kind"], 9);
  EXPECT_EQ(Machining["unit"], "USD");
  EXPECT_EQ(Machining["co2"], "0.278");
}

TEST_F(DbCommandTest, FoodTableRoundTripsWithItsAccents) {
  const json Db = BuildAndRead("sample-food-ef31.csv", "Sample food", "EF 3.1", 2);
  ASSERT_FALSE(Db.is_discarded());
  EXPECT_EQ(Db["process_count"], 8);
  const json Water =
      Process(Db, "Services&Infrastructure", "Water", "Tap water, France (AGRIBALYSE)");
  EXPECT_EQ(Water["kind"], 10);
  EXPECT_EQ(Water["unit"], "m3");
  EXPECT_EQ(Water["points"], "0.104");
  EXPECT_EQ(Water["co2"], "0.342");
  const json Flour =
      Process(Db, "Materials", "Food & bio-based", "Wheat flour (type 55), as sold in France");
  EXPECT_EQ(Flour["points"], "0.102");
  ASSERT_FALSE(Flour["comment"].empty());
  EXPECT_NE(Flour["comment"][0].get<std::string>().find("Farine de bl\xC3\xA9 tendre"),
            std::string::npos);
}

TEST_F(DbCommandTest, BundledDatabasesAreBuiltWithOneMethodEach) {
  const struct {
    const char* File;
    int Number;
    const char* Method;
    int Processes;
  } Cases[] = {{"sample-ghg-factors.vpd", 1, "IPCC AR5 GWP100", 123},
               {"sample-food-ef31.vpd", 2, "EF 3.1", 8},
               {"grid-electricity-by-country.vpd", 3, "IPCC AR5 GWP100", 31}};
  for (const auto& Case : Cases) {
    const TRun Info =
        Run("db info --json " + Quoted(std::string(VANTOR_BINARY_DIR) + "/data/" + Case.File));
    ASSERT_EQ(Info.Exit, 0) << Case.File << ": " << Info.Err;
    const json Db = json::parse(Info.Out);
    EXPECT_EQ(Db["number"], Case.Number) << Case.File;
    EXPECT_EQ(Db["method"], Case.Method) << Case.File;
    EXPECT_EQ(Db["process_count"], Case.Processes) << Case.File;
    EXPECT_EQ(Db["date"], "2025-09-01") << Case.File;
  }
}

// The grid mixes are share-alike: the database carries its licence and
// attribution, and every process says what its factor covers. Built again
// from its table as the build does, it comes out byte for byte the same.
TEST_F(DbCommandTest, GridElectricityCarriesItsLicenceAndBuildsTheSameBytes) {
  const std::string Bundled =
      std::string(VANTOR_BINARY_DIR) + "/data/grid-electricity-by-country.vpd";
  const TRun Info = Run("db info --json " + Quoted(Bundled));
  ASSERT_EQ(Info.Exit, 0) << Info.Err;
  const json Db = json::parse(Info.Out);
  EXPECT_EQ(Db["name"], "Grid electricity by country");
  std::string Comment;
  for (const json& Line : Db["comment"]) Comment += Line.get<std::string>() + "\n";
  for (const char* Part :
       {"Contains data from Ember", "CC BY-SA 4.0",
        "https://creativecommons.org/licenses/by-sa/4.0/", "generation only",
        "without transmission and distribution losses", "LICENSE-grid-electricity.txt"})
    EXPECT_NE(Comment.find(Part), std::string::npos) << Part << " in\n" << Comment;
  int Mixes = 0;
  for (const json& Sc : Db["categories"][1]["subcategories"])
    for (const json& Process : Sc["processes"]) {
      ++Mixes;
      std::string Text;
      for (const json& Line : Process["comment"]) Text += Line.get<std::string>() + "\n";
      for (const char* Part : {"Source: Ember", "generation only",
                               "without transmission and distribution losses", "CC BY-SA 4.0"})
        EXPECT_NE(Text.find(Part), std::string::npos) << Process["name"] << ": " << Part;
      const std::string Name = Process["name"];
      const std::string Year = Name.substr(Name.size() - std::string("2024 (Ember)").size(), 4);
      EXPECT_NE(Text.find("generation in " + Year + " (Ember)"), std::string::npos) << Name;
      EXPECT_EQ(Process["unit"], "kWh") << Name;
      EXPECT_EQ(Process["points"], "#") << Name;
    }
  EXPECT_EQ(Mixes, 31);
  const json Uk = Process(Db, "Energy", "Electricity (country grid mix, Ember)",
                          "Electricity, grid mix United Kingdom 2024 (Ember)");
  EXPECT_EQ(Uk["co2"], "0.21579");

  // The same table, name, method, number, date and comment make the same file.
  std::string Args;
  for (const json& Line : Db["comment"]) Args += " --comment " + Quoted(Line.get<std::string>());
  const fs::path Again = Dir / "grid.vpd";
  const TRun Build =
      Run("db build " +
          Quoted(std::string(VANTOR_SOURCE_DIR) + "/data/electricity-mixes-cc-by-sa.csv") + " -o " +
          Quoted(Again.string()) + " --name " + Quoted("Grid electricity by country") +
          " --method " + Quoted("IPCC AR5 GWP100") + " --number 3 --date 2025-09-01" + Args);
  ASSERT_EQ(Build.Exit, 0) << Build.Err;
  auto Bytes = [](const fs::path& File) {
    std::ifstream In(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  };
  const std::string Built = Bytes(Bundled);
  EXPECT_FALSE(Built.empty());
  EXPECT_TRUE(Bytes(Again) == Built) << "the rebuilt database differs from the bundled one";
}

TEST_F(DbCommandTest, TextInfoListsProcessesUnderTheirSubCategory) {
  const fs::path Csv = Dir / "small.csv";
  std::ofstream(Csv) << "category,subcategory,name,unit,co2_per_unit,mpt_per_unit,co2_municipal,"
                        "co2_household,co2_recycling,co2_incineration,co2_landfill,mpt_municipal,"
                        "mpt_household,mpt_recycling,mpt_incineration,mpt_landfill,source,comment\n"
                        "Energy,Electricity,Grid,kWh,0.50,,,,,,,,,,,,,\n";
  const fs::path Db = Dir / "small.vpd";
  ASSERT_EQ(Run("db build " + Quoted(Csv.string()) + " -o " + Quoted(Db.string()) +
                " --name Small --method M --number 5")
                .Exit,
            0);
  const TRun Info = Run("db info " + Quoted(Db.string()));
  EXPECT_EQ(Info.Exit, 0);
  EXPECT_NE(Info.Out.find("Energy (kind 7)\n  Electricity\n    Grid: kind 7, unit kWh, # mPt, "
                          "0.50 kg CO2-eq\n"),
            std::string::npos)
      << Info.Out;
  EXPECT_NE(Info.Out.find("Number: 5\n"), std::string::npos);
}

// A table of climate factors only builds, and db info counts per column
// the values it left unknown, as text and as JSON.
TEST_F(DbCommandTest, Co2OnlyTableBuildsAndInfoCountsUnknownValues) {
  const fs::path Csv = Dir / "co2.csv";
  std::ofstream(Csv) << "category,subcategory,name,unit,co2_per_unit,source,comment\n"
                        "Energy,Electricity,Grid A,kWh,0.25,Open data,\n"
                        "Energy,Electricity,Grid B,kWh,,Open data,\n"
                        "Materials,Metals,Steel,kg,2.0,Open data,\n";
  const fs::path Db = Dir / "co2.vpd";
  const TRun Build = Run("db build " + Quoted(Csv.string()) + " -o " + Quoted(Db.string()) +
                         " --name Co2 --method M --number 9");
  ASSERT_EQ(Build.Exit, 0) << Build.Err;
  EXPECT_NE(Build.Out.find("3 processes; main value unknown (counts as 0 in calculations): 3 in "
                           "mPt, 1 in kg CO2-eq"),
            std::string::npos)
      << Build.Out;

  const TRun Text = Run("db info " + Quoted(Db.string()));
  ASSERT_EQ(Text.Exit, 0) << Text.Err;
  for (const char* Line : {"Unknown values:\n  co2_per_unit: 1 of 3 processes\n"
                           "  mpt_per_unit: 3 of 3 processes\n  co2_municipal: 1 of 1 materials\n",
                           "  mpt_landfill: 1 of 1 materials\n"})
    EXPECT_NE(Text.Out.find(Line), std::string::npos) << Text.Out;

  const TRun Info = Run("db info --json " + Quoted(Db.string()));
  ASSERT_EQ(Info.Exit, 0) << Info.Err;
  const json Read = json::parse(Info.Out);
  EXPECT_EQ(Read["unknown_values"]["co2_per_unit"], json({{"unknown", 1}, {"of", 3}}));
  EXPECT_EQ(Read["unknown_values"]["mpt_per_unit"], json({{"unknown", 3}, {"of", 3}}));
  EXPECT_EQ(Read["unknown_values"]["co2_recycling"], json({{"unknown", 1}, {"of", 1}}));
  EXPECT_EQ(Read["unknown_values"].size(), 12u);
  EXPECT_EQ(Process(Read, "Energy", "Electricity", "Grid B")["co2"], "#");
  EXPECT_EQ(Process(Read, "Materials", "Metals", "Steel")["co2_routes"]["Landfill"], "#");
}

TEST_F(DbCommandTest, HeaderWithoutAClimateFactorIsRefusedNamingTheColumn) {
  const fs::path Csv = Dir / "points.csv";
  std::ofstream(Csv) << "category,subcategory,name,unit,mpt_per_unit,source,comment\n"
                        "Energy,Electricity,Grid,kWh,0.25,,\n";
  const fs::path Db = Dir / "points.vpd";
  const TRun Build = Run("db build " + Quoted(Csv.string()) + " -o " + Quoted(Db.string()) +
                         " --name P --method M --number 9");
  EXPECT_EQ(Build.Exit, 1);
  EXPECT_NE(Build.Err.find(Csv.string() + ":1: missing column 'co2_per_unit'"), std::string::npos)
      << Build.Err;
  EXPECT_FALSE(fs::exists(Db));
}

TEST_F(DbCommandTest, BadRowNamesItsLineAndWritesNothing) {
  const fs::path Csv = Dir / "bad.csv";
  std::ofstream(Csv) << "category,subcategory,name,unit,co2_per_unit,mpt_per_unit,co2_municipal,"
                        "co2_household,co2_recycling,co2_incineration,co2_landfill,mpt_municipal,"
                        "mpt_household,mpt_recycling,mpt_incineration,mpt_landfill,source,comment\n"
                        "Energy,Electricity,Grid,kWh,0.5,,,,,,,,,,,,,\"two\nlines\"\n"
                        "Energy,Electricity,Coal,furlong,1,,,,,,,,,,,,,\n";
  const fs::path Db = Dir / "bad.vpd";
  const TRun Build = Run("db build " + Quoted(Csv.string()) + " -o " + Quoted(Db.string()) +
                         " --name Bad --method M --number 1");
  EXPECT_EQ(Build.Exit, 1);
  EXPECT_NE(Build.Err.find(Csv.string() + ":4: unknown unit 'furlong'"), std::string::npos)
      << Build.Err;
  EXPECT_FALSE(fs::exists(Db));
  EXPECT_FALSE(fs::exists(Dir / "bad.vpd.tmp~"));
}

TEST_F(DbCommandTest, FilesThatCannotBeUsedExitWithOne) {
  const fs::path NotDb = Dir / "not.vpd";
  std::ofstream(NotDb) << "not a database";
  const std::string Missing = Quoted((Dir / "missing.csv").string());
  const std::string Cases[] = {
      "db info " + Quoted((Dir / "missing.vpd").string()),
      "db info " + Quoted(NotDb.string()),
      "db build " + Missing + " -o " + Quoted((Dir / "x.vpd").string()) +
          " --name N --method M --number 1",
  };
  for (const std::string& Args : Cases) {
    const TRun Result = Run(Args);
    EXPECT_EQ(Result.Exit, 1) << Args;
    EXPECT_FALSE(Result.Err.empty()) << Args;
  }
  EXPECT_FALSE(fs::exists(Dir / "x.vpd"));
}

TEST_F(DbCommandTest, WrongUsageExitsWithTwo) {
  const std::string Csv = Quoted(std::string(VANTOR_SOURCE_DIR) + "/data/sample-food-ef31.csv");
  const std::string Out = " -o " + Quoted((Dir / "u.vpd").string());
  const std::string Cases[] = {
      "db",
      "db info",
      "db frobnicate",
      "db info a.vpd b.vpd",
      "db build " + Csv + Out + " --method M --number 1",
      "db build " + Csv + " --name N --method M --number 1",
      "db build " + Csv + Out + " --name N --method M --number 40000",
      "db build " + Csv + Out + " --name N --method M --number one",
      "db build " + Csv + Out + " --name N --method M --number 1 --date 2025-02-30",
      "db build " + Csv + Out + " --name N --method M --number 1 --date 1.9.2025",
      "db build " + Csv + Out + " --name " + std::string(256, 'n') + " --method M --number 1",
  };
  for (const std::string& Args : Cases) EXPECT_EQ(Run(Args).Exit, 2) << Args;
  EXPECT_FALSE(fs::exists(Dir / "u.vpd"));
}

}  // namespace
