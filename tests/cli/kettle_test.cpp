// SPDX-License-Identifier: GPL-3.0-or-later
// The kettle example built from its description and reported as a user does.
#include <gtest/gtest.h>

#include <filesystem>
#include <locale>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "clifixture.h"
#include "datetime.h"

namespace {

namespace fs = std::filesystem;

class KettleTest : public CliTest {
 protected:
  // Copies a description of examples/ beside the projects, so that the kettle
  // finds the water filter where the examples build puts it.
  TRun BuildExample(const std::string& Name) {
    fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "examples" / (Name + ".json"),
                  Dir / (Name + ".json"), fs::copy_options::overwrite_existing);
    return Run("project build " + Quoted(PathOf(Name + ".json")) + " -o " +
               Quoted(PathOf(Name + ".vpj")) + " --database " +
               Quoted(std::string(VANTOR_BINARY_DIR) + "/data/sample-ghg-factors.vpd"));
  }
};

TEST_F(KettleTest, ReportShowsHeaderTotalsAndTables) {
  const TRun Filter = BuildExample("water-filter");
  ASSERT_EQ(Filter.Exit, 0) << Filter.Err;
  const TRun Kettle = BuildExample("kettle");
  ASSERT_EQ(Kettle.Exit, 0) << Kettle.Err;
  EXPECT_EQ(Kettle.Err, "");

  TRun Report = Run("report " + Quoted(PathOf("kettle.vpj")) + " --today 2026-01-01");
  ASSERT_EQ(Report.Exit, 0) << Report.Err;
  // The report's lines end in CR LF, as on the clipboard.
  std::erase(Report.Out, '\r');
  // The date in the locale's short form, the year whole: the tool runs
  // under the C locale here (other locales are the next test's).
  const std::string Header = "Vantor 1.4\tProject\t\t01/01/2026\n";
  const std::string Expected[] = {
      Header,
      "Name:\tElectric kettle 1.7 l\n",
      "Databases used:\tSample GHG factors (UK DESNZ 2025, US EPA v1.3) (19 processes)\n",
      "Method:\tIPCC AR5 GWP100\n",
      // Municipal and household disposal have no source: unknown.
      "Total impact per phase (in kg CO2-eq):\nLife cycle:\t166 #\nProduction:\t5.6\nUse:\t160\n"
      "Disposal:\t-0.29 #\n",
      "Production\tAmount\tUnit\tNumber\tImpact\n",
      "Use\tAmount\tUnit\tNumber\tImpact\n",
      "Disposal\tMunicipal\tHousehold\tRecycling\tIncineration\tLandfill\tImpact\n",
      "Water filter cartridge\t20\tx\t1\t11\n",
  };
  for (const std::string& Text : Expected)
    EXPECT_NE(Report.Out.find(Text), std::string::npos) << Text << "\nin:\n" << Report.Out;
}

// The kettle used in France: `project build` takes the grid mixes by
// country beside the GHG sample, both of one method, and the difference in
// the life-cycle total is exactly the electricity's: 0.6 kWh in Production
// and 0.11 kWh for each of the 5475 boils, at the French mix instead of the
// delivered UK factor.
TEST_F(KettleTest, KettleInFranceTakesTheFrenchGridMix) {
  ASSERT_EQ(BuildExample("water-filter").Exit, 0);
  ASSERT_EQ(BuildExample("kettle").Exit, 0);
  fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "examples" / "kettle-france.json",
                Dir / "kettle-france.json");
  const std::string Data = std::string(VANTOR_BINARY_DIR) + "/data/";
  const TRun Build = Run("project build " + Quoted(PathOf("kettle-france.json")) + " -o " +
                         Quoted(PathOf("kettle-france.vpj")) + " --database " +
                         Quoted(Data + "sample-ghg-factors.vpd") + " --database " +
                         Quoted(Data + "grid-electricity-by-country.vpd"));
  ASSERT_EQ(Build.Exit, 0) << Build.Err;

  auto Calc = [this](const std::string& Name) {
    const TRun Result = Run("calc " + Quoted(PathOf(Name)) + " --co2 --no-autoscale");
    EXPECT_EQ(Result.Exit, 0) << Result.Err;
    return nlohmann::json::parse(Result.Out);
  };
  const nlohmann::json Uk = Calc("kettle.vpj");
  const nlohmann::json France = Calc("kettle-france.vpj");
  const double Kwh = 0.6 + 5475 * 0.11;
  EXPECT_NEAR(
      Uk["totals"]["life_cycle"].get<double>() - France["totals"]["life_cycle"].get<double>(),
      (0.2454 - 0.04418) * Kwh, 1e-6);
  int Mixes = 0;
  for (const nlohmann::json& Line : France["lines"])
    if (Line["name"] == "Electricity, grid mix France 2024 (Ember)") ++Mixes;
  EXPECT_EQ(Mixes, 2);
  bool GridUsed = false;
  for (const nlohmann::json& Db : France["databases"])
    if (Db["name"] == "Grid electricity by country") GridUsed = Db["use_count"] == 2;
  EXPECT_TRUE(GridUsed) << France["databases"];
}

// The sample GHG database has no single scores: in points every process
// line of the kettle rests on an unknown value and says so, as does every
// total above it; the numbers stay 0.
TEST_F(KettleTest, PointsOfADatabaseWithoutSingleScoresAreMarkedUnknown) {
  ASSERT_EQ(BuildExample("water-filter").Exit, 0);
  ASSERT_EQ(BuildExample("kettle").Exit, 0);
  const TRun Calc = Run("calc " + Quoted(PathOf("kettle.vpj")) + " --points");
  ASSERT_EQ(Calc.Exit, 0) << Calc.Err;
  const nlohmann::json Doc = nlohmann::json::parse(Calc.Out);
  for (const char* Phase : {"life_cycle", "production", "use"})
    EXPECT_TRUE(Doc["unknown"][Phase].get<bool>()) << Phase;
  int Processes = 0;
  for (const nlohmann::json& Line : Doc["lines"]) {
    const int Kind = Line["kind"].get<int>();
    EXPECT_EQ(Line["production"].get<double>(), 0) << Line["name"];
    if (Kind <= 3) {
      EXPECT_EQ(Line["production_status"], 2) << Line["name"];
    }
    // Material to services; a linked life cycle brings its own total.
    if (Kind < 6 || Kind > 10) continue;
    EXPECT_EQ(Line["production_status"], 1) << Line["name"];
    ++Processes;
  }
  EXPECT_GT(Processes, 10);
  // In CO2 equivalents every value is known.
  const nlohmann::json Co2 = nlohmann::json::parse(Run("calc " + Quoted(PathOf("kettle.vpj"))).Out);
  EXPECT_FALSE(Co2["unknown"]["production"].get<bool>());
  for (const nlohmann::json& Line : Co2["lines"]) EXPECT_EQ(Line["production_status"], 0);

  TRun Report = Run("report " + Quoted(PathOf("kettle.vpj")) + " --points");
  ASSERT_EQ(Report.Exit, 0) << Report.Err;
  std::erase(Report.Out, '\r');
  for (const char* Text : {"Life cycle:\t0 #\n", "Production:\t0 #\n", "Use:\t0 #\n",
                           "Disposal:\t0 #\n", "\tkg\t1\t0 #\n"})
    EXPECT_NE(Report.Out.find(Text), std::string::npos) << Text << "\nin:\n" << Report.Out;
}

bool HasLocale(const char* Name) {
  try {
    std::locale{Name};
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

// A user's locale decides how the report, calc's texts and a chart's caption
// write numbers and dates; the description is read, and calc's numbers are
// written, the same way in every locale.
TEST_F(KettleTest, WritesNumbersAndDatesAsTheLocaleDoes) {
  struct TCase {
    const char* Locale;
    std::string Date;
    std::string Production;
    std::string Disposal;
  };
  const TCase Cases[] = {{"C", "01/01/2026", "5.6", "-0.29 #"},
                         {"de_DE.UTF-8", "01.01.2026", "5,6", "-0,29 #"}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Locale);
    if (!HasLocale(Case.Locale))
      GTEST_SKIP() << Case.Locale << " is not installed (./test.sh generates it)";
    Locale = Case.Locale;
    ASSERT_EQ(BuildExample("water-filter").Exit, 0);
    const TRun Kettle = BuildExample("kettle");
    ASSERT_EQ(Kettle.Exit, 0) << Kettle.Err;

    TRun Report = Run("report " + Quoted(PathOf("kettle.vpj")) + " --today 2026-01-01");
    ASSERT_EQ(Report.Exit, 0) << Report.Err;
    std::erase(Report.Out, '\r');
    for (const std::string& Text :
         {"Vantor 1.4\tProject\t\t" + Case.Date + "\n", "Production:\t" + Case.Production + "\n",
          "Disposal:\t" + Case.Disposal + "\n"})
      EXPECT_NE(Report.Out.find(Text), std::string::npos) << Text << "\nin:\n" << Report.Out;

    const TRun Calc = Run("calc " + Quoted(PathOf("kettle.vpj")));
    ASSERT_EQ(Calc.Exit, 0) << Calc.Err;
    const auto Json = nlohmann::json::parse(Calc.Out, nullptr, false);
    ASSERT_FALSE(Json.is_discarded()) << Calc.Out;
    EXPECT_NEAR(Json["totals"]["production"].get<double>(), 5.6, 0.05);
    EXPECT_EQ(Json["totals_text"]["production"], Case.Production);

    const TRun Chart = Run("chart " + Quoted(PathOf("kettle.vpj")) + " --phase production -o " +
                           Quoted(PathOf("production.svg")));
    ASSERT_EQ(Chart.Exit, 0) << Chart.Err;
    const std::string Caption = "Product  " + Case.Production + " kg CO2-eq";
    EXPECT_NE(ReadAll(PathOf("production.svg")).find(Caption), std::string::npos) << Caption;
  }
}

TEST_F(KettleTest, BrokenDescriptionWritesNothing) {
  fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "examples" / "kettle.json", Dir / "kettle.json");
  // Without the water filter project beside it the link cannot be made.
  const TRun Build =
      Run("project build " + Quoted(PathOf("kettle.json")) + " -o " + Quoted(PathOf("kettle.vpj")) +
          " --database " + Quoted(std::string(VANTOR_BINARY_DIR) + "/data/sample-ghg-factors.vpd"));
  EXPECT_EQ(Build.Exit, 1);
  EXPECT_EQ(Build.Err.rfind("use[1].life_cycle: Cannot find project file ", 0), 0u) << Build.Err;
  EXPECT_FALSE(fs::exists(Dir / "kettle.vpj"));

  EXPECT_EQ(Run("project build " + Quoted(PathOf("kettle.json"))).Exit, 2);
}

}  // namespace
