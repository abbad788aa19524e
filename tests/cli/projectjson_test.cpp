// SPDX-License-Identifier: GPL-3.0-or-later
// Projects built from JSON descriptions as the desktop program builds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "dbimport.h"
#include "displaymode.h"
#include "project.h"
#include "projectjson.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A process table row: the CO2 value per unit and, for materials, the
// recycling and landfill values; everything else is left unknown.
std::string Row(const std::string& Category, const std::string& Name, const std::string& Unit,
                const std::string& Co2, const std::string& Recycling = "",
                const std::string& Landfill = "") {
  return Category + ",Sub,\"" + Name + "\"," + Unit + "," + Co2 + ",,,," + Recycling + ",," +
         Landfill + ",,,,,,,\n";
}

std::string Table(const std::string& Rows) {
  std::string Header;
  for (const char* Column : ProcessCsvColumns)
    Header += std::string(Header.empty() ? "" : ",") + Column;
  return Header + "\n" + Rows;
}

const std::string GhgCsv =
    Table(Row("Materials", "Steel, cans", "kg", "2.5", "-1", "0.01") +
          Row("Energy", "Electricity", "kWh", "0.25") + Row("Transport", "Truck", "tkm", "0.1"));
const std::string FoodCsv = Table(Row("Services&Infrastructure", "Tap water", "m3", "0.34"));

class ProjectJsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowCO2 = true;
    // Amounts read back as the window shows them, with the separator of the
    // test's locale; the texts below are spelt with a point.
    SetDecimalSeparator('.');
    CreateObjectStream();
    CreateUnitMM();
    Dir = fs::temp_directory_path() /
          ("vantor-projectjson-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Dir);
    fs::create_directories(Dir / "db");
    SaveDatabase(GhgCsv, "GHG", "IPCC AR5 GWP100", 1, "ghg.vpd");
    SaveDatabase(FoodCsv, "Food", "EF 3.1", 2, "food.vpd");
  }
  void TearDown() override {
    ResetDecimalSeparator();
    fs::remove_all(Dir);
  }

  void SaveDatabase(const std::string& Csv, const char* Name, const char* Method, int16_t Number,
                    const char* File) {
    TProcessImport Import = ImportProcessCsv(Csv, Name, Method, Number, 45000);
    ASSERT_TRUE(Import.Db) << Import.Reason;
    ObjectStream->SaveToFile(Import.Db.get(), (Dir / "db" / File).string());
  }

  // Builds a description whose databases are both sample tables.
  TProjectJsonBuild Build(json Description, const std::string& Output = "out.vpj") {
    if (!Description.contains("name")) Description["name"] = "Test";
    if (!Description.contains("databases"))
      Description["databases"] = {"db/ghg.vpd", "db/food.vpd"};
    TProjectJsonOptions Options;
    Options.JsonFile = (Dir / "project.json").string();
    Options.OutputFile = (Dir / Output).string();
    Options.Databases = Extra;
    return BuildProjectFromJson(Description, Options);
  }

  fs::path Dir;
  std::vector<std::string> Extra;
};

// Parts nested Levels deep under the Product, the last holding Leaf.
json NestedParts(int Levels, const json& Leaf) {
  json Item = Leaf;
  for (int I = 0; I < Levels; ++I) Item = {{"part", "P" + std::to_string(I)}, {"items", {Item}}};
  return Item;
}

struct TErrorCase {
  const char* Title;
  json Description;
  const char* Error;
};

TEST_F(ProjectJsonTest, MistakesAreReportedWithTheirPlace) {
  const json Steel = {{"process", "Steel, cans"}, {"amount", "1"}};
  const TErrorCase Cases[] = {
      {"missing process",
       {{"production",
         {{{"part", "Body"}, {"items", {Steel, {{"process", "Steel"}, {"amount", "1"}}}}}}}},
       "production[0].items[1]: cannot find process 'Steel'"},
      {"method of another database",
       {{"production", {Steel, {{"process", "Tap water"}, {"amount", "1"}}}}},
       "production[1]: Cannot insert process 'Tap water'. This project contains indicator values "
       "that are calculated with a different method."},
      {"unit of another quantity",
       {{"production", {{{"process", "Steel, cans"}, {"amount", "1"}, {"unit", "kWh"}}}}},
       "production[0].unit: wrong unit 'kWh' for process 'Steel, cans' (its unit is kg)"},
      {"unknown unit",
       {{"production", {{{"process", "Steel, cans"}, {"amount", "1"}, {"unit", "kilo"}}}}},
       "production[0].unit: unknown unit 'kilo'"},
      {"material under Use",
       {{"use", {{{"process", "Steel, cans"}, {"category", "Materials"}, {"amount", "1"}}}}},
       "use[0]: a line of kind 'Material' cannot stand under 'Product' (Use)"},
      {"material under Use found without a category",
       {{"use", {{{"part", "Care"}, {"items", {Steel}}}}}},
       "use[0].items[0]: a line of kind 'Material' cannot stand under 'Care' (Use part)"},
      {"life cycle under Product",
       {{"production", {{{"life_cycle", "other.vpj"}}}}},
       "production[0]: a line of kind 'Additional LCA' cannot stand under 'Product' (Product)"},
      {"part below the tenth level",
       {{"production", {NestedParts(9, Steel)}}},
       "production[0].items[0].items[0].items[0].items[0].items[0].items[0].items[0].items[0]: "
       "You cannot insert a part at this point. The tree can have a maximun of 10 levels."},
      {"amount that is not a number",
       {{"production", {{{"process", "Steel, cans"}, {"amount", "2,5 kg"}}}}},
       "production[0].amount: '2,5 kg' is not a number"},
      {"process line without amount",
       {{"production", {{{"process", "Steel, cans"}}}}},
       "production[0]: amount is missing"},
      {"misspelt member",
       {{"production", {{{"process", "Steel, cans"}, {"ammount", "1"}}}}},
       "production[0].ammount: unknown member"},
      {"unknown route",
       {{"disposal", {{"Compost", 100}}}},
       "disposal.Compost: unknown disposal route"},
      {"share above 100 %",
       {{"disposal", {{"Recycling", 120}}}},
       "disposal.Recycling: Value is higher than 100. Value will be rounded to 100."},
      {"shares on an energy line",
       {{"production",
         {{{"process", "Electricity"}, {"amount", "1"}, {"disposal", {{"Landfill", 100}}}}}}},
       "production[0].disposal: disposal shares apply to the Product, production parts and "
       "materials only"},
      {"database not given",
       {{"production", {{{"process", "Truck"}, {"database", "Other"}, {"amount", "1"}}}}},
       "production[0].database: no database 'Other' is given"},
      {"missing database file",
       {{"databases", {"db/none.vpd"}}},
       "databases[0]: Cannot find database file "},
      {"missing linked project",
       {{"use", {{{"life_cycle", "none.vpj"}}}}},
       "use[0].life_cycle: Cannot find project file "},
      {"empty name", {{"name", ""}}, "name: You must enter the name."},
      {"bad date",
       {{"date", "2025-02-30"}},
       "date: '2025-02-30' is not a date of the form YYYY-MM-DD"},
  };
  for (const TErrorCase& Case : Cases) {
    SCOPED_TRACE(Case.Title);
    const TProjectJsonBuild Result = Build(Case.Description);
    EXPECT_FALSE(Result.Project);
    EXPECT_EQ(Result.Error.substr(0, std::string(Case.Error).size()), Case.Error) << Result.Error;
  }
}

// Names of n characters, each two bytes in UTF-8 and one in the file.
std::string Accented(size_t Count) {
  std::string Text;
  for (size_t I = 0; I < Count; ++I) Text += "\xC3\xA9";
  return Text;
}

TEST_F(ProjectJsonTest, WhatAProjectFileCannotHoldIsRefusedWithItsPlace) {
  const json Steel = {{"process", "Steel, cans"}, {"amount", "1"}};
  auto SteelOf = [](const char* Amount) {
    return json{{"process", "Steel, cans"}, {"amount", Amount}};
  };
  json Lines = json::array();
  for (int I = 0; I < 65536; ++I) Lines.push_back(Steel);
  const TErrorCase Cases[] = {
      {"amount above the largest stored real",
       {{"production", {Steel, {{"part", "Box"}, {"items", {SteelOf("1e39")}}}}}},
       "production[1].items[0].amount: '1e39' is beyond what a project file can store"},
      {"negative amount below it",
       {{"production", {SteelOf("-2E38")}}},
       "production[0].amount: '-2E38' is beyond what a project file can store"},
      {"part amount",
       {{"production", {{{"part", "Box"}, {"amount", "1e300"}}}}},
       "production[0].amount: '1e300' is beyond"},
      {"project name",
       {{"name", std::string(256, 'n')}},
       "name: 256 characters, more than the 255 a project file holds"},
      {"part name",
       {{"production", {{{"part", Accented(256)}}}}},
       "production[0].part: 256 characters, more than the 255"},
      {"author", {{"author", std::string(40000, 'a')}}, "author: 40000 characters"},
      {"description line",
       {{"description", {"short", std::string(32768, 'd')}}},
       "description[1]: 32768 characters, more than the 32767"},
      {"description in all",
       {{"description", {std::string(20000, 'd'), std::string(12766, 'd')}}},
       "description: 32770 characters in all, more than the 32767"},
      {"list of lines",
       {{"production", Lines}},
       "production: 65536 items, more than the 65535 a list holds"},
      // A project linking to one of these could never be saved.
      {"impact of a line",
       {{"production", {Steel, {{"part", "Box"}, {"items", {Steel, SteelOf("1.7e38")}}}}}},
       "production[1].items[1]: the impact of 'Steel, cans' in kg CO2-eq is beyond what a "
       "project file can store (about 1.7e38), so no project could link to this one"},
      {"impact of a part",
       {{"production", {{{"part", "Box"}, {"items", {SteelOf("6e37"), SteelOf("6e37")}}}}}},
       "production[0]: the impact of 'Box' in kg CO2-eq is beyond"},
      {"sum of lines",
       {{"production",
         {{{"part", "Box"}, {"items", {SteelOf("6e37")}}},
          {{"part", "Lid"}, {"items", {SteelOf("6e37")}}}}}},
       "production: the impact of 'Product' in kg CO2-eq is beyond"},
  };
  for (const TErrorCase& Case : Cases) {
    SCOPED_TRACE(Case.Title);
    const TProjectJsonBuild Result = Build(Case.Description);
    EXPECT_FALSE(Result.Project);
    EXPECT_EQ(Result.Error.substr(0, std::string(Case.Error).size()), Case.Error) << Result.Error;
  }

  // Right at the limits everything is taken, and the file stores it.
  json Limits = {{"name", Accented(255)},
                 {"description", {std::string(32765, 'd')}},
                 {"production",
                  {{{"part", std::string(255, 'p')},
                    {"items", {{{"process", "Electricity"}, {"amount", "1.7e38"}}}}}}}};
  const TProjectJsonBuild Result = Build(Limits);
  ASSERT_TRUE(Result.Project) << Result.Error;
  EXPECT_NO_THROW(Result.Project->SaveProject());
}

TEST_F(ProjectJsonTest, ControlCharactersInNamesAreRefused) {
  const std::string Controls[] = {"\t", "\n", std::string(1, '\0'), "\x1B", "\x01", "\x7F", "\r"};
  for (const std::string& Control : Controls) {
    const std::string Name = "Bad" + Control + "name";
    const struct {
      json Description;
      const char* Where;
    } Cases[] = {
        {{{"name", Name}}, "name: "},
        {{{"author", Name}}, "author: "},
        {{{"description", {"fine", Name}}}, "description[1]: "},
        {{{"production", {{{"part", "Box"}, {"items", {{{"part", Name}}}}}}}},
         "production[0].items[0].part: "},
    };
    for (const auto& Case : Cases) {
      SCOPED_TRACE(Case.Where + std::to_string(static_cast<unsigned char>(Control[0])));
      const TProjectJsonBuild Result = Build(Case.Description);
      EXPECT_FALSE(Result.Project);
      EXPECT_EQ(Result.Error, Case.Where + std::string("control characters such as tabs and line "
                                                       "breaks are not allowed"));
    }
  }
}

TEST_F(ProjectJsonTest, LinkThatTheFileCannotHoldIsRefused) {
  // A linked project whose path from the main project's folder is longer
  // than a stored string, and one in a folder whose name Windows-1252 lacks.
  const std::string Long =
      std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(20, 'c');
  const std::string Foreign = "\xE6\xB0\xB4";  // a CJK character
  struct TCase {
    std::string Folder;
    const char* Error;
  };
  const TCase Cases[] = {
      {Long, "is stored as its path from the project's folder, which is longer than the 255"},
      {Foreign, "is stored as its path from the project's folder, which holds characters"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Error);
    fs::create_directories(Dir / Case.Folder);
    const TProjectJsonBuild Linked =
        Build({{"name", "Filter"}, {"production", {{{"process", "Steel, cans"}, {"amount", "1"}}}}},
              Case.Folder + "/filter.vpj");
    ASSERT_TRUE(Linked.Project) << Linked.Error;
    Linked.Project->SaveProject();
    const TProjectJsonBuild Result =
        Build({{"use", {{{"life_cycle", Case.Folder + "/filter.vpj"}}}}});
    EXPECT_FALSE(Result.Project);
    EXPECT_EQ(Result.Error.rfind("use[0].life_cycle: the link to ", 0), 0u) << Result.Error;
    EXPECT_NE(Result.Error.find(Case.Error), std::string::npos) << Result.Error;
  }
}

TEST_F(ProjectJsonTest, ShareWarningNamesTheOffendingLine) {
  const TProjectJsonBuild Result =
      Build({{"production",
              {{{"part", "Box"},
                {"items", {{{"process", "Steel, cans"}, {"amount", "1"}}}},
                {"disposal", {{"Recycling", "60"}, {"Landfill", "30"}}}}}},
             {"disposal", {{"Recycling", 50}, {"Landfill", 50}}}});
  ASSERT_TRUE(Result.Project) << Result.Error;
  ASSERT_EQ(Result.Warnings.size(), 1u);
  EXPECT_EQ(Result.Warnings[0], "The disposal percentages of 'Box' do not add up to 100%.");
}

TEST_F(ProjectJsonTest, BuildsLinesAsTheProgramMakesThem) {
  // The linked project, built first, in a folder below the main project.
  fs::create_directories(Dir / "sub");
  const TProjectJsonBuild Linked =
      Build({{"name", "Filter"},
             {"production", {{{"process", "Steel, cans"}, {"amount", "0.1"}}}},
             {"disposal", {{"Landfill", 100}}}},
            "sub/filter.vpj");
  ASSERT_TRUE(Linked.Project) << Linked.Error;
  Linked.Project->SaveProject();

  // The description names a database that only the command line supplies.
  Extra = {(Dir / "db" / "ghg.vpd").string()};
  const TProjectJsonBuild Result = Build(
      {{"databases", {"elsewhere/ghg.vpd"}},
       {"author", "Ana"},
       {"description", {"One line", "Two lines"}},
       {"production",
        {{{"part", "Body"},
          {"amount", "2"},
          {"items",
           {{{"process", "Steel, cans"}, {"amount", "250"}, {"unit", "g"}},
            {{"process", "Truck"}, {"category", "Transport"}, {"amount", "1.50"}}}}}}},
       {"use",
        {{{"process", "Electricity"}, {"amount", "3.6"}, {"unit", "MJ"}},
         {{"life_cycle", "sub/filter.vpj"}, {"amount", "4"}}}},
       {"disposal", {{"Recycling", "33.33"}, {"Incineration", 33.33}, {"Landfill", "33.34 %"}}}});
  ASSERT_TRUE(Result.Project) << Result.Error;
  EXPECT_TRUE(Result.Warnings.empty());
  const TProject& P = *Result.Project;
  EXPECT_EQ(P.ProjectName(), "Test");
  EXPECT_EQ(P.AuthorText(), "Ana");
  EXPECT_EQ(P.Description->Lines, (std::vector<std::string>{"One line", "Two lines"}));

  ASSERT_EQ(P.DbRefs().Count(), 1);
  const auto& Ref = static_cast<const TVantDBRef&>(*P.DbRefs().At(0));
  EXPECT_EQ(Ref.Name, "GHG");
  EXPECT_EQ(Ref.Method, "IPCC AR5 GWP100");
  EXPECT_EQ(Ref.DbNumber, 1);
  EXPECT_EQ(Ref.UseCount, 3);

  const TVantNode& Body = *P.ProductNode->ChildAt(0);
  EXPECT_EQ(Body.Kind, nkProductionPart);
  EXPECT_EQ(Body.AmountText(), "2");
  EXPECT_EQ(Body.UnitId, UnitP);

  struct TLineCase {
    const TVantNode* Line;
    uint8_t Kind;
    const char* Name;
    const char* Amount;
    const char* Unit;
    const char* ProcessUnit;
  };
  const TLineCase Lines[] = {
      {Body.ChildAt(0), nkMaterial, "Steel, cans", "250", "g", "kg"},
      {Body.ChildAt(1), nkTransport, "Truck", "1.50", "tkm", "tkm"},
      {P.UseNode->ChildAt(0), nkEnergy, "Electricity", "3.6", "MJ", "kWh"},
  };
  for (const TLineCase& Case : Lines) {
    SCOPED_TRACE(Case.Name);
    ASSERT_NE(Case.Line, nullptr);
    EXPECT_EQ(Case.Line->Kind, Case.Kind);
    EXPECT_EQ(Case.Line->Name, Case.Name);
    EXPECT_EQ(Case.Line->AmountText(), Case.Amount);
    EXPECT_EQ(Case.Line->UnitText(), Case.Unit);
    EXPECT_EQ(UnitMM->UnitName(Case.Line->ProcessUnit), Case.ProcessUnit);
    EXPECT_EQ(Case.Line->DbRefId, Ref.Id);
  }
  // 2 bodies of 250 g steel at 2.5, 2 x 1.5 tkm at 0.1, 1 kWh at 0.25, and 4 filters
  // of 0.1 kg steel with its landfill.
  EXPECT_NEAR(P.ProductNode->Production + P.UseNode->Production,
              1.25 + 0.3 + 0.25 + 4 * (0.25 + 0.001), 1e-9 * 1000)
      << "display unit " << P.DisplayUnitText();

  const TVantNode& Filter = *P.UseNode->ChildAt(1);
  EXPECT_EQ(Filter.Kind, nkAdditionalLca);
  EXPECT_EQ(Filter.Name, "Filter");
  EXPECT_EQ(Filter.UnitId, UnitX);
  EXPECT_EQ(Filter.ProcessUnit, UnitX);
  EXPECT_EQ(Filter.PathKind(), pkSubDir);
  EXPECT_EQ(Filter.GetAttrStr(atLcaFile), "sub/filter.vpj");

  const int16_t Expected[] = {0, 0, 3333, 3333, 3334};
  for (int Route = 1; Route <= RouteCount; ++Route) {
    EXPECT_TRUE(P.ProductNode->IsOwnShare(Route));
    EXPECT_EQ(P.ProductNode->ShareOf(Route), Expected[Route - 1]) << RouteName(Route);
  }
}

}  // namespace
