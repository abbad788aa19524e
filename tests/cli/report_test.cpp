// SPDX-License-Identifier: GPL-3.0-or-later
// report and calc as a user runs them, checked against the model's own
// figures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "clifixture.h"
#include "displaymode.h"
#include "project.h"
#include "projectgen.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"

namespace {

using nlohmann::json;

class ReportCommandTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    CreateObjectStream();
    SetDecimalSeparator('.');
  }
  void TearDown() override {
    ResetDecimalSeparator();
    ShowCO2 = false;
    CliTest::TearDown();
  }

  std::string Save(TProject& Project, const std::string& Name) {
    Project.FileName = PathOf(Name);
    Project.SaveProject();
    return Project.FileName;
  }
};

// Every figure of calc must be the model's own, to the last bit.
void ExpectLines(const json& Lines, size_t& At, const TVantNode& Node, int Depth) {
  ASSERT_LT(At, Lines.size());
  const json& Line = Lines[At++];
  EXPECT_EQ(Line["depth"], Depth);
  EXPECT_EQ(Line["kind"], Node.Kind);
  EXPECT_EQ(Line["name"], Cp1252ToUtf8(Node.Name));
  EXPECT_EQ(Line["number"].get<double>(), Node.Number);
  EXPECT_EQ(Line["production"].get<double>(), Node.Production) << Node.Name;
  EXPECT_EQ(Line["disposal"].get<double>(), Node.Disposal) << Node.Name;
  EXPECT_EQ(Line["production_text"], Node.ProductionText());
  EXPECT_EQ(Line["status"], Node.Status);
  for (int Route = 1; Route <= RouteCount; ++Route) {
    EXPECT_EQ(Line["shares"][static_cast<size_t>(Route - 1)], Node.ShareOf(Route));
    EXPECT_EQ(Line["route_status"][static_cast<size_t>(Route - 1)],
              Node.RouteStatus[static_cast<size_t>(Route)]);
  }
  for (int I = 0; I < Node.ChildCount(); ++I) ExpectLines(Lines, At, *Node.ChildAt(I), Depth + 1);
}

TEST_F(ReportCommandTest, CalcGivesTheModelsOwnFigures) {
  struct TCase {
    TShape Shape;
    int Lines;
    unsigned Seed;
    bool Points;
    bool AutoScale;
  };
  const TCase Cases[] = {{TShape::Balanced, 300, 1, true, true},
                         {TShape::Balanced, 120, 2, false, true},
                         {TShape::Deep, 200, 3, false, false},
                         {TShape::Deep, 60, 4, true, false}};
  for (const TCase& Case : Cases) {
    std::unique_ptr<TProject> Made = MakeProject(Case.Shape, Case.Lines, "Random", Case.Seed);
    const std::string File = Save(*Made, "random.vpj");
    std::string Args = "calc " + Quoted(File) + (Case.Points ? " --points" : " --co2");
    if (!Case.AutoScale) Args += " --no-autoscale";
    const TRun Calc = Run(Args);
    ASSERT_EQ(Calc.Exit, 0) << Calc.Err;
    const json Result = json::parse(Calc.Out);

    ShowCO2 = !Case.Points;
    std::unique_ptr<TQxObject> Root;
    ASSERT_TRUE(ObjectStream->LoadFromFile(File, Root));
    auto& Project = static_cast<TProject&>(*Root);
    Project.Calculate(Case.AutoScale);

    EXPECT_EQ(Result["project"], "Random");
    EXPECT_EQ(Result["display_unit"], Cp1252ToUtf8(Project.DisplayUnitText()));
    EXPECT_EQ(Result["scale_factor"].get<double>(), Project.ScaleFactor);
    EXPECT_EQ(Result["totals"]["life_cycle"].get<double>(), Project.Root->Result(0));
    EXPECT_EQ(Result["totals"]["disposal"].get<double>(), Project.ProductNode->Disposal);
    EXPECT_EQ(Result["ranges"]["production"][0].get<double>(),
              Project.PhaseRanges[rgProduction].Min);
    EXPECT_EQ(Result["databases"].size(), static_cast<size_t>(Project.DbRefs().Count()));
    size_t At = 0;
    ExpectLines(Result["lines"], At, *Project.Root, 0);
    EXPECT_EQ(At, Result["lines"].size());
    EXPECT_EQ(Result["lines"].size(), static_cast<size_t>(Case.Lines + 3));
  }
}

TEST_F(ReportCommandTest, ReportOfANewProject) {
  TProject Project("Ann", 46000);
  Project.Root->Name = "Kettle";
  const std::string File = Save(Project, "new.vpj");
  const TRun Report = Run("report " + Quoted(File) + " --today 2026-03-05 --points");
  ASSERT_EQ(Report.Exit, 0) << Report.Err;
  std::istringstream Lines(Report.Out);
  std::string Header, Name;
  std::getline(Lines, Header);
  std::getline(Lines, Name);
  EXPECT_EQ(Header.substr(0, 20), "Vantor 1.4\tProject\t\t");
  EXPECT_NE(Header.find("26"), std::string::npos) << "the fixed date: " << Header;
  EXPECT_EQ(Name, "Name:\tKettle\r");
  EXPECT_NE(Report.Out.find("Total impact per phase (in mPt):"), std::string::npos);
  EXPECT_NE(Report.Out.find("Production\tAmount\tUnit\tNumber\tImpact"), std::string::npos);
  EXPECT_NE(
      Report.Out.find("Disposal\tMunicipal\tHousehold\tRecycling\tIncineration\tLandfill\tImpact"),
      std::string::npos);

  const TRun Disposal = Run("report " + Quoted(File) + " --part disposal --today 2026-03-05");
  ASSERT_EQ(Disposal.Exit, 0);
  EXPECT_EQ(Disposal.Out.find("Production\tAmount"), std::string::npos);
  EXPECT_NE(Disposal.Out.find("Disposal\tMunicipal"), std::string::npos);
}

TEST_F(ReportCommandTest, FilesThatCannotBeUsed) {
  TVantDB Database;
  ObjectStream->SaveToFile(&Database, PathOf("processes.vpd"));
  std::ofstream(PathOf("old.vpj"), std::ios::binary) << std::string("\x01\x02\x03\x04\x05\x06", 6);
  struct TCase {
    std::string Args;
    int Exit;
    std::string Message;
  };
  const TCase Cases[] = {
      {"report " + Quoted(PathOf("x.vpj")), 1, "Cannot find project file " + PathOf("x.vpj") + "."},
      {"calc " + Quoted(PathOf("x.vpj")), 1, "Cannot find project file " + PathOf("x.vpj") + "."},
      {"report " + Quoted(PathOf("old.vpj")), 1,
       "Chosen projectfile '" + PathOf("old.vpj") +
           "' \nis too old (incompatible with current program version)."},
      {"calc " + Quoted(PathOf("processes.vpd")), 1, "Chosen projectfile '"},
      {"report", 2, ""},
      {"report " + Quoted(PathOf("x.vpj")) + " --part all", 2, ""},
      {"report " + Quoted(PathOf("x.vpj")) + " --today 2026-02-30", 2, ""},
      {"calc " + Quoted(PathOf("x.vpj")) + " --co2 --points", 2, ""},
  };
  for (const TCase& Case : Cases) {
    const TRun Result = Run(Case.Args);
    EXPECT_EQ(Result.Exit, Case.Exit) << Case.Args << "\n" << Result.Err;
    EXPECT_NE(Result.Err.find(Case.Message), std::string::npos) << Case.Args << "\n" << Result.Err;
    EXPECT_TRUE(Result.Out.empty()) << Case.Args;
  }
}

}  // namespace
