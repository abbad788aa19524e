// SPDX-License-Identifier: GPL-3.0-or-later
// Projects written as JSON descriptions and built again: the same file, byte
// for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "clifixture.h"
#include "dbimport.h"
#include "displaymode.h"
#include "project.h"
#include "projectexport.h"
#include "projectjson.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct TProcessRow {
  const char* Category;
  const char* Name;
  const char* Unit;
  const char* Co2;
  // Route values of materials; empty ones stay unknown.
  const char* Recycling;
  const char* Landfill;
};

// Every process kind, names beyond ASCII, and materials whose disposal
// values are partly unknown.
const TProcessRow GhgRows[] = {
    {"Materials", "Steel, cans", "kg", "2.5", "-1", "0.01"},
    {"Materials", "Polypropylène (PP)", "kg", "1.9", "", "0.05"},
    {"Materials", "Glas, grün", "kg", "0.9", "-0.3", ""},
    {"Energy", "Electricity", "kWh", "0.25", "", ""},
    {"Energy", "Fernwärme", "kWh", "0.18", "", ""},
    {"Transport", "Truck", "tkm", "0.1", "", ""},
    {"Processing", "Pressen – Stahl", "kg", "0.7", "", ""},
    {"Services&Infrastructure", "Tap water", "m3", "0.34", "", ""},
};
const TProcessRow MoreRows[] = {
    {"Materials", "Æluminium » 99 %", "kg", "8.2", "-6", "0.02"},
    {"Transport", "Container ship", "tkm", "0.015", "", ""},
};

std::string Table(const TProcessRow* Rows, size_t Count) {
  std::string Text;
  for (const char* Column : ProcessCsvColumns)
    Text += std::string(Text.empty() ? "" : ",") + Column;
  Text += "\n";
  for (size_t I = 0; I < Count; ++I) {
    const TProcessRow& R = Rows[I];
    Text += std::string(R.Category) + ",Sub,\"" + R.Name + "\"," + R.Unit + "," + R.Co2 + ",,,," +
            R.Recycling + ",," + R.Landfill + ",,,,,,,\n";
  }
  return Text;
}

// The units a line of a process in Unit may be given in.
std::vector<std::string> UnitsOf(const std::string& Unit) {
  if (Unit == "kg") return {"kg", "g"};
  if (Unit == "kWh") return {"kWh", "MJ"};
  if (Unit == "tkm") return {"tkm", "kgkm"};
  return {"m3", "l"};
}

// Random descriptions of every kind of line, as a designer might write them.
class TDescriptionMaker {
 public:
  explicit TDescriptionMaker(unsigned Seed) : Random(Seed) {}

  json Make() {
    json D;
    D["name"] = Pick<std::string>(
        {"Kettle", "Wasserkocher für Küche", "Bouilloire à thé", "Ærø € set", "Lamp"});
    if (Chance(2)) D["author"] = Pick<std::string>({"Ana", "Zoë Ørsted", "J. Müller"});
    D["date"] = "20" + std::to_string(10 + Int(15)) + "-0" + std::to_string(1 + Int(9)) + "-1" +
                std::to_string(Int(10));
    D["description"] = json::array();
    for (int I = Int(3); I > 0; --I)
      D["description"].push_back(Pick<std::string>({"Line", "Süß", "« é »"}));
    D["databases"] = {"db/ghg.vpd", "db/more.vpd"};
    D["production"] = Items(true, 1);
    D["use"] = Items(false, 1);
    if (Chance(2)) D["disposal"] = Shares(false);
    return D;
  }

 private:
  int Int(int Below) { return std::uniform_int_distribution<int>(0, Below - 1)(Random); }
  bool Chance(int OneIn) { return Int(OneIn) == 0; }
  template <typename T>
  T Pick(std::initializer_list<T> Choices) {
    return *(Choices.begin() + Int(static_cast<int>(Choices.size())));
  }

  std::string Amount() {
    return Pick<std::string>({"1", "0.42", "2.50", "1e-3", "12", "0.0", "1234.5", "3.14159", "7E2",
                              "0.10", ".007", ".5E2"});
  }

  json Shares(bool MayInherit) {
    json Routes = json::object();
    for (const char* Route : {"Municipal", "Household", "Recycling", "Incineration", "Landfill"}) {
      if (Chance(3)) continue;
      if (MayInherit && Chance(3))
        Routes[Route] = "inherited";
      else if (Chance(2))
        Routes[Route] = Int(101);
      else
        Routes[Route] = std::to_string(Int(100)) + "." + std::to_string(Int(100));
    }
    return Routes;
  }

  json Items(bool Production, int Level) {
    json List = json::array();
    for (int I = Int(Level == 1 ? 6 : 4); I > 0; --I) List.push_back(Item(Production, Level));
    return List;
  }

  json Item(bool Production, int Level) {
    const int What = Int(10);
    if (What < 3 && Level < 5) {
      json Part = {{"part", Pick<std::string>({"Housing", "Deckel", "Pièce", "Part"})}};
      if (Chance(2)) Part["amount"] = Amount();
      if (Chance(4)) Part["unit"] = "p";
      if (Production && Chance(3)) Part["disposal"] = Shares(true);
      Part["items"] = Items(Production, Level + 1);
      return Part;
    }
    if (!Production && What == 3) {
      json Link = {{"life_cycle", Pick<std::string>({"filter.vpj", "sub/filter.vpj"})}};
      if (Chance(2)) Link["amount"] = Amount();
      return Link;
    }
    std::vector<const TProcessRow*> Rows;
    for (const TProcessRow& Row : GhgRows) Rows.push_back(&Row);
    for (const TProcessRow& Row : MoreRows) Rows.push_back(&Row);
    const TProcessRow* Row = nullptr;
    do {
      Row = Rows[static_cast<size_t>(Int(static_cast<int>(Rows.size())))];
    } while (!Production && (std::string(Row->Category) == "Materials" ||
                             std::string(Row->Category) == "Processing"));
    json Line = {{"process", Row->Name}, {"amount", Amount()}};
    if (Chance(2)) Line["category"] = Row->Category;
    if (Chance(2)) {
      const std::vector<std::string> Units = UnitsOf(Row->Unit);
      Line["unit"] = Units[static_cast<size_t>(Int(static_cast<int>(Units.size())))];
    }
    if (std::string(Row->Category) == "Materials" && Chance(3)) Line["disposal"] = Shares(true);
    return Line;
  }

  std::mt19937 Random;
};

class ProjectExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowCO2 = true;
    CreateObjectStream();
    CreateUnitMM();
    Dir = fs::temp_directory_path() / ("vantor-projectexport-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir / "db");
    fs::create_directories(Dir / "sub");
    SaveDatabase(Table(GhgRows, std::size(GhgRows)), "GHG Ü", "db/ghg.vpd");
    SaveDatabase(Table(MoreRows, std::size(MoreRows)), "More", "db/more.vpd");
    // The life cycles the descriptions link to, beside them and below.
    for (const char* File : {"filter.vpj", "sub/filter.vpj"}) {
      const TProjectJsonBuild Linked =
          Build({{"name", "Filtre à eau"},
                 {"databases", {"db/ghg.vpd"}},
                 {"production", {{{"process", "Glas, grün"}, {"amount", "0.1"}}}}},
                File);
      ASSERT_TRUE(Linked.Project) << Linked.Error;
      Linked.Project->SaveProject();
    }
  }
  void TearDown() override { fs::remove_all(Dir); }

  void SaveDatabase(const std::string& Csv, const char* Name, const char* File) {
    TProcessImport Import = ImportProcessCsv(Csv, Utf8ToCp1252(Name), "IPCC AR5 GWP100", 1, 45000);
    ASSERT_TRUE(Import.Db) << Import.Reason;
    ObjectStream->SaveToFile(Import.Db.get(), (Dir / File).string());
  }

  TProjectJsonBuild Build(const json& Description, const std::string& Output,
                          const std::string& JsonFile = "project.json") {
    TProjectJsonOptions Options;
    Options.JsonFile = (Dir / JsonFile).string();
    Options.OutputFile = (Dir / Output).string();
    return BuildProjectFromJson(Description, Options);
  }

  std::unique_ptr<TProject> Open(const std::string& File) {
    std::unique_ptr<TQxObject> Root;
    ObjectStream->LoadFromFile((Dir / File).string(), Root);
    std::unique_ptr<TProject> Project(dynamic_cast<TProject*>(Root.release()));
    if (Project) Project->FileName = (Dir / File).string();
    return Project;
  }

  std::string Export(const std::string& File, const std::string& JsonFile) {
    std::unique_ptr<TProject> Project = Open(File);
    if (!Project) return {};
    TProjectExportOptions Options;
    Options.JsonFile = (Dir / JsonFile).string();
    Options.Databases = {(Dir / "db/ghg.vpd").string(), (Dir / "db/more.vpd").string()};
    return ExportProjectJson(*Project, Options);
  }

  fs::path Dir;
};

TEST_F(ProjectExportTest, GeneratedProjectsBuildAgainByteForByte) {
  int Built = 0;
  for (unsigned Seed = 1; Seed <= 300; ++Seed) {
    SCOPED_TRACE("seed " + std::to_string(Seed));
    const json Description = TDescriptionMaker(Seed).Make();
    TProjectJsonBuild First = Build(Description, "first.vpj");
    // A description that goes beyond what a file holds is no project.
    if (!First.Project) continue;
    ++Built;
    First.Project->SaveProject();

    // Written from a folder of its own, so that every path is relative.
    const std::string Text = Export("first.vpj", "json/project.json");
    ASSERT_FALSE(Text.empty());
    TProjectJsonBuild Second = Build(json::parse(Text), "second.vpj", "json/project.json");
    ASSERT_TRUE(Second.Project) << Second.Error << "\n" << Text;
    Second.Project->SaveProject();
    ASSERT_EQ(ReadAll(Dir / "first.vpj"), ReadAll(Dir / "second.vpj")) << Text;
    // Exported again, the description is the same text.
    EXPECT_EQ(Export("second.vpj", "json/project.json"), Text);
  }
  EXPECT_GT(Built, 250);
}

TEST_F(ProjectExportTest, DescriptionIsStableAndReadable) {
  const json Description = {
      {"name", "Bouilloire"},
      {"date", "2025-09-01"},
      {"databases", {"db/ghg.vpd"}},
      {"production",
       {{{"part", "Corps"},
         {"disposal", {{"Recycling", 33.33}, {"Landfill", "inherited"}}},
         {"items", {{{"process", "Polypropylène (PP)"}, {"amount", "2.50"}, {"unit", "g"}}}}}}},
      {"use", {{{"life_cycle", "sub/filter.vpj"}, {"amount", "4"}}}}};
  TProjectJsonBuild Built = Build(Description, "p.vpj");
  ASSERT_TRUE(Built.Project) << Built.Error;
  Built.Project->SaveProject();
  const std::string Text = Export("p.vpj", "p.json");
  // One value a line, members in a fixed order, shares exactly as stored,
  // paths from the description's folder.
  EXPECT_NE(Text.find("  \"name\": \"Bouilloire\",\n  \"author\": \"\",\n  \"date\": "
                      "\"2025-09-01\",\n"),
            std::string::npos)
      << Text;
  EXPECT_NE(Text.find("\"Recycling\": \"33.33\",\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("\"Landfill\": \"inherited\"\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("\"amount\": \"2.50\",\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("\"life_cycle\": \"sub/filter.vpj\""), std::string::npos) << Text;
  EXPECT_NE(Text.find("\"process\": \"Polypropylène (PP)\""), std::string::npos) << Text;
  EXPECT_NE(Text.find("\"database\": \"GHG Ü\""), std::string::npos) << Text;
  EXPECT_NE(Text.find("\"db/ghg.vpd\""), std::string::npos) << Text;
  // Whatever the separator of the user's numbers.
  TDecimalSeparatorScope Comma(',');
  EXPECT_EQ(Export("p.vpj", "p.json"), Text);
}

class ProjectExportCliTest : public CliTest {
 protected:
  TRun BuildExample(const std::string& Json, const std::string& Output) {
    return Run("project build " + Quoted(PathOf(Json)) + " -o " + Quoted(PathOf(Output)) +
               " --database " + Quoted(Database));
  }
  const std::string Database = std::string(VANTOR_BINARY_DIR) + "/data/sample-ghg-factors.vpd";
};

TEST_F(ProjectExportCliTest, ExamplesBuildAgainByteForByte) {
  for (const std::string Name : {"water-filter", "kettle"}) {
    fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "examples" / (Name + ".json"),
                  Dir / (Name + ".json"));
    const TRun Built = BuildExample(Name + ".json", Name + ".vpj");
    ASSERT_EQ(Built.Exit, 0) << Built.Err;
  }
  for (const std::string Locale : {"C", "de_DE.UTF-8"}) {
    this->Locale = Locale;
    for (const std::string Name : {"water-filter", "kettle"}) {
      SCOPED_TRACE(Name + " " + Locale);
      const TRun Exported =
          Run("project export " + Quoted(PathOf(Name + ".vpj")) + " -o " +
              Quoted(PathOf(Name + "-export.json")) + " --database " + Quoted(Database));
      ASSERT_EQ(Exported.Exit, 0) << Exported.Err;
      const TRun Again = BuildExample(Name + "-export.json", Name + "-again.vpj");
      ASSERT_EQ(Again.Exit, 0) << Again.Err;
      EXPECT_EQ(ReadAll(Dir / (Name + ".vpj")), ReadAll(Dir / (Name + "-again.vpj")));
    }
  }
}

TEST_F(ProjectExportCliTest, OutputThatIsAnInputIsRefused) {
  fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "examples" / "water-filter.json",
                Dir / "water-filter.json");
  ASSERT_EQ(BuildExample("water-filter.json", "water-filter.vpj").Exit, 0);
  const std::string Before = ReadAll(Dir / "water-filter.vpj");
  const struct {
    const char* Output;
    const char* Named;
  } Cases[] = {{"water-filter.vpj", "the project"}, {"db.vpd", "a database"}};
  fs::copy_file(Database, Dir / "db.vpd");
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Output);
    const TRun Result =
        Run("project export " + Quoted(PathOf("water-filter.vpj")) + " -o " +
            Quoted(PathOf(Case.Output)) + " --database " + Quoted(PathOf("db.vpd")));
    EXPECT_EQ(Result.Exit, 1);
    EXPECT_NE(Result.Err.find(Case.Named), std::string::npos) << Result.Err;
  }
  EXPECT_EQ(ReadAll(Dir / "water-filter.vpj"), Before);
  const TRun Missing =
      Run("project export " + Quoted(PathOf("none.vpj")) + " -o " + Quoted(PathOf("x.json")));
  EXPECT_EQ(Missing.Exit, 1);
  EXPECT_FALSE(fs::exists(Dir / "x.json"));
}

}  // namespace
