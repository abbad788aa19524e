// SPDX-License-Identifier: GPL-3.0-or-later
// calc and report with a linked life cycle that cannot be used: the results
// are printed with the total the project stored, the reason is named for
// each kind of failure, and the status says "calculated, with problems"
// unless the caller accepts it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "clifixture.h"
#include "cliutil.h"
#include "fvrec.h"
#include "project.h"
#include "streamregistry.h"
#include "vantnode.h"

namespace {

namespace fs = std::filesystem;

class LinksTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    std::ofstream(PathOf("table.csv"))
        << "category,subcategory,name,unit,co2_per_unit,mpt_per_unit,co2_municipal,"
           "co2_household,co2_recycling,co2_incineration,co2_landfill,mpt_municipal,"
           "mpt_household,mpt_recycling,mpt_incineration,mpt_landfill,source,comment\n"
        << "Energy,Electricity,Grid,kWh,0.5,2,,,,,,,,,,,,\n";
    std::ofstream(PathOf("linked.json"))
        << R"({"name": "Linked", "databases": ["db.vpd"], "use": [{"process": "Grid", "amount": "1"}]})";
    std::ofstream(PathOf("main.json")) << R"({"name": "Main", "databases": ["db.vpd"],
               "use": [{"process": "Grid", "amount": "2"}, {"life_cycle": "linked.vpj"}]})";
    ASSERT_EQ(Run("db build " + Quoted(PathOf("table.csv")) + " -o " + Quoted(PathOf("db.vpd")) +
                  " --name Db --method M --number 1")
                  .Exit,
              0);
    ASSERT_EQ(Run("project build " + Quoted(PathOf("linked.json")) + " -o " +
                  Quoted(PathOf("linked.vpj")))
                  .Exit,
              0);
    const TRun Main =
        Run("project build " + Quoted(PathOf("main.json")) + " -o " + Quoted(PathOf("main.vpj")));
    ASSERT_EQ(Main.Exit, 0) << Main.Err;
  }

  // A project whose only line gives a total beyond what a file stores.
  void WriteHugeProject(const std::string& File) {
    CreateObjectStream();
    TProject Huge("Ann", 46000);
    Huge.Root->Name = "Huge";
    Huge.FileName = File;
    auto Line = std::make_unique<TVantNode>(0);
    Line->Kind = nkEnergy;
    Line->Name = "Power";
    Line->Amount = MakeFv(1.7e38, 3);
    Line->UnitId = 9;  // kWh
    Line->ProcessUnit = 9;
    for (TIndicatorPnts* Grid : {Line->Points.get(), Line->CO2.get()})
      Grid->SetMainValue(MainRowId, MakeFv(10, 3));
    Huge.UseNode->AddChild(std::move(Line));
    Huge.SaveProject();
  }
};

TEST_F(LinksTest, EachUnusableLinkHasItsReasonAndStatus3) {
  const std::string Linked = PathOf("linked.vpj");
  const std::string Damaged = [&] {
    std::string Image = ReadAll(Linked);
    return Image.substr(0, Image.size() * 2 / 3);
  }();
  struct TCase {
    const char* Title;
    std::function<void()> Make;
    std::string Reason;
  };
  const TCase Cases[] = {
      {"missing", [&] { fs::remove(Linked); },
       "Cannot find project file " + Linked + " with additional life cycle"},
      {"damaged", [&] { std::ofstream(Linked, std::ios::binary | std::ios::trunc) << Damaged; },
       "Project file " + Linked + " with additional life cycle is damaged"},
      {"a folder",
       [&] {
         fs::remove(Linked);
         fs::create_directory(Linked);
       },
       "Cannot read project file " + Linked +
           " with additional life cycle when calculating life cycle 'Main':\nit is a folder"},
      {"a named pipe",
       [&] {
         fs::remove(Linked);
         ASSERT_EQ(::mkfifo(Linked.c_str(), 0600), 0);
       },
       "Cannot read project file " + Linked +
           " with additional life cycle when calculating life cycle 'Main':\nit is not a "
           "regular file"},
      {"a database",
       [&] { fs::copy_file(PathOf("db.vpd"), Linked, fs::copy_options::overwrite_existing); },
       "File " + Linked + " with additional life cycle is a process database, not a project"},
      {"another file", [&] { std::ofstream(Linked, std::ios::trunc) << "{\"name\": \"x\"}"; },
       "File " + Linked + " with additional life cycle is not a project file of this program"},
      {"a total too large to store", [&] { WriteHugeProject(Linked); },
       "The total of life cycle 'Huge' (" + Linked +
           ") is beyond what a project file can store; it is not taken over into life cycle "
           "'Main'."},
  };
  const std::string Main = Quoted(PathOf("main.vpj"));
  const std::string Commands[] = {"calc " + Main, "report " + Main};
  for (const std::string& Command : Commands) {
    const TRun Fine = Run(Command, 30);
    EXPECT_EQ(Fine.Exit, 0) << Command << ": " << Fine.Err;
    EXPECT_EQ(Fine.Err, "");
  }
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Title);
    fs::remove_all(Linked);
    fs::copy_file(PathOf("main.vpj"), PathOf("main-copy.vpj"),
                  fs::copy_options::overwrite_existing);
    ASSERT_EQ(Run("project build " + Quoted(PathOf("linked.json")) + " -o " + Quoted(Linked)).Exit,
              0);
    Case.Make();
    for (const std::string& Command : Commands) {
      SCOPED_TRACE(Command);
      const TRun Result = Run(Command, 30);
      EXPECT_EQ(Result.Exit, ExitProblems) << Result.Err;
      EXPECT_NE(Result.Err.find(Case.Reason), std::string::npos) << Result.Err;
      EXPECT_FALSE(Result.Out.empty()) << "the results are printed all the same";
      const TRun Allowed = Run(Command + " --allow-missing-links", 30);
      EXPECT_EQ(Allowed.Exit, ExitOk) << Allowed.Err;
      EXPECT_EQ(Allowed.Out, Result.Out);
    }
    // The project itself is only read.
    EXPECT_EQ(ReadAll(PathOf("main.vpj")), ReadAll(PathOf("main-copy.vpj")));
  }
}

}  // namespace
