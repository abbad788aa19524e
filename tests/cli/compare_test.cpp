// SPDX-License-Identifier: GPL-3.0-or-later
// compare: the kettle against variants of it, as a user runs it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>

#include "clifixture.h"

namespace {

namespace fs = std::filesystem;

bool Installed(const char* Name) {
  try {
    std::locale{Name};
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

bool SameBits(double A, double B) {
  return std::memcmp(&A, &B, sizeof A) == 0;
}

class CompareCliTest : public CliTest {
 protected:
  TRun Build(const std::string& Name, const std::string& Database = "sample-ghg-factors.vpd") {
    return Run("project build " + Quoted(PathOf(Name + ".json")) + " -o " +
               Quoted(PathOf(Name + ".vpj")) + " --database " +
               Quoted(std::string(VANTOR_BINARY_DIR) + "/data/" + Database));
  }
  // The kettle, its water filter and the kettle with a steel housing, as
  // examples/ describes them.
  void BuildKettles() {
    for (const char* Name : {"water-filter", "kettle", "kettle-steel"}) {
      fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "examples" / (std::string(Name) + ".json"),
                    Dir / (std::string(Name) + ".json"), fs::copy_options::overwrite_existing);
      const TRun Built = Build(Name);
      ASSERT_EQ(Built.Exit, 0) << Built.Err;
    }
  }
  nlohmann::json JsonOf(const TRun& R) {
    auto Json = nlohmann::json::parse(R.Out, nullptr, false);
    EXPECT_FALSE(Json.is_discarded()) << R.Out;
    return Json;
  }
};

// The totals are calc's, to the last bit, in both display modes, and the
// steel housing shows as the lines of the housing that differ.
TEST_F(CompareCliTest, TotalsAreCalcsAndTheHousingDiffers) {
  ASSERT_NO_FATAL_FAILURE(BuildKettles());
  for (const char* Mode : {"--co2", "--points"}) {
    SCOPED_TRACE(Mode);
    const TRun Compared = Run("compare " + Quoted(PathOf("kettle.vpj")) + ' ' +
                              Quoted(PathOf("kettle-steel.vpj")) + " --json " + Mode);
    ASSERT_EQ(Compared.Exit, 0) << Compared.Err;
    const nlohmann::json Json = JsonOf(Compared);
    EXPECT_EQ(Json["unit"], std::strcmp(Mode, "--co2") == 0 ? "kg CO2-eq" : "mPt");
    ASSERT_EQ(Json["variants"].size(), 2u);
    int Index = 0;
    for (const char* File : {"kettle.vpj", "kettle-steel.vpj"}) {
      SCOPED_TRACE(File);
      const nlohmann::json& Variant = Json["variants"][Index++];
      EXPECT_EQ(Variant["file"], PathOf(File));
      for (const char* Calc : {"calc --no-autoscale ", "calc "}) {
        const TRun Calculated = Run(Calc + Quoted(PathOf(File)) + ' ' + Mode);
        ASSERT_EQ(Calculated.Exit, 0) << Calculated.Err;
        const nlohmann::json Expected = JsonOf(Calculated);
        // calc scales its results to a unit chosen by magnitude; compare
        // keeps the unit of every variant the same.
        if (Expected["display_unit"] != Json["unit"]) continue;
        for (const char* Phase : {"production", "use", "disposal", "life_cycle"}) {
          EXPECT_TRUE(SameBits(Variant["totals"][Phase].get<double>(),
                               Expected["totals"][Phase].get<double>()))
              << Phase << ": " << Variant["totals"][Phase] << " against "
              << Expected["totals"][Phase];
          EXPECT_EQ(Variant["unknown"][Phase], Expected["unknown"][Phase]) << Phase;
        }
        EXPECT_EQ(Variant["method"], Expected["method"]);
        EXPECT_EQ(Variant["name"], Expected["project"]);
      }
    }
    const nlohmann::json& Steel = Json["variants"][1];
    EXPECT_EQ(Steel["difference"]["use"], 0.0);
    EXPECT_EQ(Steel["difference"]["life_cycle"].get<double>(),
              Steel["totals"]["life_cycle"].get<double>() -
                  Json["variants"][0]["totals"]["life_cycle"].get<double>());
    std::set<std::string> Kinds;
    double Sum = 0;
    for (const nlohmann::json& Change : Steel["differences"]) {
      EXPECT_EQ(Change["path"][0], "Life cycle");
      EXPECT_EQ(Change["path"][1], "Production");
      EXPECT_EQ(Change["path"][2], "Housing");
      Kinds.insert(Change["change"].get<std::string>());
      Sum += Change["effect"].get<double>();
    }
    EXPECT_EQ(Kinds, (std::set<std::string>{"amount", "process"}));
    EXPECT_DOUBLE_EQ(Steel["effect_sum"].get<double>(), Sum);
    // The material was replaced and its amount changed: the two act on
    // each other, and the list says so (the sample database has no points).
    if (std::strcmp(Mode, "--co2") == 0) {
      EXPECT_TRUE(Steel["interacting"].get<bool>());
    }
  }
}

// Numbers in JSON and CSV are the same in every locale; the text table
// writes them as the user's locale does.
TEST_F(CompareCliTest, JsonAndCsvAreTheSameInEveryLocale) {
  ASSERT_NO_FATAL_FAILURE(BuildKettles());
  const std::string Files = Quoted(PathOf("kettle.vpj")) + ' ' + Quoted(PathOf("kettle-steel.vpj"));
  const TRun Json = Run("compare " + Files + " --json");
  const TRun Csv = Run("compare " + Files + " --csv");
  ASSERT_EQ(Json.Exit, 0) << Json.Err;
  ASSERT_EQ(Csv.Exit, 0) << Csv.Err;
  EXPECT_EQ(Csv.Out.rfind("file,name,method,phase,total,unit,unknown,difference,"
                          "difference_percent\n",
                          0),
            0u);
  EXPECT_NE(Csv.Out.find("\"Electric kettle 1.7 l, steel housing\",IPCC AR5 GWP100,production,"),
            std::string::npos)
      << Csv.Out;
  EXPECT_NE(Csv.Out.find("\n\nfile,path,change,before,after,effect\n"), std::string::npos);
  if (!Installed("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  Locale = "de_DE.UTF-8";
  EXPECT_EQ(Run("compare " + Files + " --json").Out, Json.Out);
  EXPECT_EQ(Run("compare " + Files + " --csv").Out, Csv.Out);
  const TRun Text = Run("compare " + Files);
  EXPECT_NE(Text.Out.find("Electric kettle 1.7 l\t5,6\t160\t-0,29 #\t166 #\n"), std::string::npos)
      << Text.Out;
}

// A variant that cannot be used is refused with its reason; the others are
// still compared. Without a baseline nothing is.
TEST_F(CompareCliTest, UnusableVariantsAreRefusedAndTheOthersCompared) {
  ASSERT_NO_FATAL_FAILURE(BuildKettles());
  fs::copy_file(PathOf("kettle.vpj"), PathOf("damaged.vpj"));
  fs::resize_file(PathOf("damaged.vpj"), fs::file_size(PathOf("kettle.vpj")) / 2);
  fs::create_directories(PathOf("folder.vpj"));
  struct TCase {
    const char* File;
    const char* Reason;
  };
  const TCase Cases[] = {
      {"missing.vpj", "Cannot find project file "},
      {"damaged.vpj", " is damaged:"},
      {"folder.vpj", "Cannot read project file "},
      {"sample-ghg-factors.vpd", " is a process database, not a project."},
  };
  fs::copy_file(std::string(VANTOR_BINARY_DIR) + "/data/sample-ghg-factors.vpd",
                PathOf("sample-ghg-factors.vpd"));
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File);
    const TRun Compared =
        Run("compare " + Quoted(PathOf("kettle.vpj")) + ' ' + Quoted(PathOf(C.File)) + ' ' +
            Quoted(PathOf("kettle-steel.vpj")) + " --json");
    EXPECT_EQ(Compared.Exit, 1);
    EXPECT_NE(Compared.Err.find(PathOf(C.File)), std::string::npos) << Compared.Err;
    EXPECT_NE(Compared.Err.find(C.Reason), std::string::npos) << Compared.Err;
    const nlohmann::json Json = JsonOf(Compared);
    ASSERT_EQ(Json["variants"].size(), 3u);
    EXPECT_NE(Json["variants"][1]["problem"].get<std::string>().find(C.Reason), std::string::npos);
    EXPECT_FALSE(Json["variants"][1].contains("totals"));
    EXPECT_TRUE(Json["variants"][2]["difference"].is_object());

    const TRun NoBase = Run("compare " + Quoted(PathOf(C.File)) + ' ' +
                            Quoted(PathOf("kettle-steel.vpj")) + " --json");
    EXPECT_EQ(NoBase.Exit, 1);
    EXPECT_EQ(NoBase.Out, "");
  }
  const TRun Alone = Run("compare " + Quoted(PathOf("kettle.vpj")));
  EXPECT_EQ(Alone.Exit, 2);
}

// A variant calculated with another method is shown, not compared.
TEST_F(CompareCliTest, AnotherMethodIsNotCompared) {
  ASSERT_NO_FATAL_FAILURE(BuildKettles());
  std::ofstream(PathOf("breakfast.json")) << R"({"name": "Breakfast", "production": [
    {"process": "Wheat flour (type 55), as sold in France", "amount": "0.2"}]})";
  const TRun Built = Build("breakfast", "sample-food-ef31.vpd");
  ASSERT_EQ(Built.Exit, 0) << Built.Err;
  const TRun Compared = Run("compare " + Quoted(PathOf("kettle.vpj")) + ' ' +
                            Quoted(PathOf("breakfast.vpj")) + " --json");
  ASSERT_EQ(Compared.Exit, 0) << Compared.Err;
  const nlohmann::json Variant = JsonOf(Compared)["variants"][1];
  EXPECT_EQ(Variant["method"], "EF 3.1");
  EXPECT_TRUE(Variant["difference"].is_null());
  EXPECT_TRUE(Variant["difference_percent"].is_null());
  EXPECT_TRUE(Variant["differences"].empty());
  EXPECT_GT(Variant["totals"]["production"].get<double>(), 0);
}

}  // namespace
