// SPDX-License-Identifier: GPL-3.0-or-later
#include "contributions.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>

#include "model/modelfixture.h"
#include "model/randomtree.h"
#include "projectgen.h"
#include "qxobject.h"

namespace {

std::string LowerCaseForTest(std::string Text) {
  for (char& C : Text)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  return Text;
}

const TContributionGrouping Groupings[] = {
    TContributionGrouping::Line, TContributionGrouping::Process, TContributionGrouping::Part,
    TContributionGrouping::Phase};

// The child indices from the root down to Line, to find the same line in a
// copy of the project.
std::vector<int> IndexPath(const TVantNode& Line) {
  std::vector<int> Path;
  for (const TVantNode* Node = &Line; Node->Parent; Node = Node->Parent) {
    const TVantNode& Parent = *Node->Parent;
    for (int I = 0; I < Parent.ChildCount(); ++I)
      if (Parent.ChildAt(I) == Node) Path.insert(Path.begin(), I);
  }
  return Path;
}

TVantNode& NodeAt(TProject& Project, const std::vector<int>& Path) {
  TVantNode* Node = Project.Root.get();
  for (int Index : Path) Node = Node->ChildAt(Index);
  return *Node;
}

std::unique_ptr<TProject> Copy(const TProject& Project) {
  return CloneAs<TProject>(Project);
}

// Shares of every route set on the line: 100 % to Route, 0 to the others.
void SendAllTo(TVantNode& Line, int Route) {
  for (int R = 1; R <= RouteCount; ++R) Line.SetShare(R, R == Route ? 10000 : 0);
}

// Generated projects of every shape: the benchmark's balanced and deep
// trees and random trees with unknown values, foreign units, lines of no
// kind and inherited shares.
struct TShapeCase {
  const char* Name;
  std::function<std::unique_ptr<TProject>()> Make;
};

std::vector<TShapeCase> Shapes() {
  std::vector<TShapeCase> Cases = {
      {"balanced", [] { return MakeProject(TShape::Balanced, 800, "Balanced"); }},
      {"deep", [] { return MakeProject(TShape::Deep, 600, "Deep"); }},
      {"one line", [] { return MakeProject(TShape::Balanced, 1, "One"); }},
  };
  for (unsigned Seed : {1u, 7u, 42u, 2024u, 99991u})
    Cases.push_back({"random", [Seed] { return TRandomTree(Seed).Make(); }});
  return Cases;
}

class ContributionsTest : public ModelTest {};

}  // namespace

// The contributions of every grouping add up to the life-cycle total the
// calculation shows; the difference is the rounding of the sums, measured
// here in units of the last place of the sum of the sizes.
TEST_F(ContributionsTest, ContributionsAddUpToTheTotal) {
  double WorstUlps = 0;
  for (bool Co2 : {false, true}) {
    ShowCO2 = Co2;
    for (const TShapeCase& Shape : Shapes()) {
      for (bool AutoScale : {false, true}) {
        auto Project = Shape.Make();
        Project->Calculate(AutoScale);
        for (TContributionGrouping By : Groupings) {
          SCOPED_TRACE(std::string(Shape.Name) + " by " + GroupingName(By) +
                       (Co2 ? " co2" : " points") + (AutoScale ? " scaled" : ""));
          const TContributionList List = Contributions(*Project, By);
          EXPECT_EQ(List.Total, Project->Root->Result(0));
          EXPECT_EQ(List.Unit, Project->DisplayUnitText());
          double Sum = 0, Sizes = 0;
          for (const TContribution& Item : List.Items) {
            Sum += Item.Impact;
            Sizes += std::fabs(Item.Impact);
          }
          if (std::isnan(List.Total)) {
            // An unknown amount has no number; it stays so in the sum.
            EXPECT_TRUE(std::isnan(Sum));
            continue;
          }
          const double Ulp = Sizes * DBL_EPSILON;
          const double Ulps = Ulp > 0 ? std::fabs(Sum - List.Total) / Ulp : 0;
          WorstUlps = std::max(WorstUlps, Ulps);
          EXPECT_LE(Ulps, 64) << Sum << " against " << List.Total;
          if (Sizes == 0) {
            EXPECT_EQ(Sum, List.Total);
          }
          // Ranked by size, and the cumulative share ends at the whole.
          for (size_t I = 1; I < List.Items.size(); ++I)
            EXPECT_GE(std::fabs(List.Items[I - 1].Impact), std::fabs(List.Items[I].Impact));
          if (List.HasShares && !List.Items.empty()) {
            EXPECT_NEAR(List.Items.back().CumulativeShare, 1.0, 64 * Ulp / std::fabs(List.Total));
          }
        }
      }
    }
  }
  std::cout << "[ measured ] contributions against the total: at most " << WorstUlps
            << " units in the last place of the sum of their sizes\n";
}

// The same process of the same database is one row over every line, part
// and phase that uses it; another database or another process is another
// row, and names are compared without case.
TEST_F(ContributionsTest, ProcessesAreSummedOverLinesPartsAndPhases) {
  TProject Project("me", 0);
  const int32_t Main = Project.FindOrAddDbRef("Materials", "M", 1);
  const int32_t Other = Project.FindOrAddDbRef("Other", "M", 2);
  SetOwnShares(*Project.ProductNode, {0, 0, 5000, 0, 5000});
  TVantNode& Housing = AddPart(*Project.ProductNode, nkProductionPart, "Housing", 1);
  TVantNode& Lid = AddPart(Housing, nkProductionPart, "Lid", 2);
  TVantNode* Pp[3] = {
      &AddLine(Housing, nkMaterial, "Polypropylene", 0.5, UnitKg, UnitKg, 2, Main),
      &AddLine(Lid, nkMaterial, "POLYPROPYLENE", 0.25, UnitKg, UnitKg, 2, Main),
      &AddLine(*Project.ProductNode, nkMaterial, "Polypropylene", 1, UnitKg, UnitKg, 2, Main)};
  for (TVantNode* Line : Pp)
    SetRouteValues(*Line, {MakeFv(1), MakeFv(1), MakeFv(-3), MakeFv(1), MakeFv(0.5)});
  TVantNode& Foreign =
      AddLine(*Project.ProductNode, nkMaterial, "Polypropylene", 1, UnitKg, UnitKg, 7, Other);
  SetRouteValues(Foreign, {ZeroFv, ZeroFv, ZeroFv, ZeroFv, ZeroFv});
  AddLine(*Project.ProductNode, nkEnergy, "Electricity", 2, UnitKg, UnitKg, 3, Other);
  AddLine(*Project.UseNode, nkEnergy, "electricity", 10, UnitKg, UnitKg, 3, Other);
  Project.Calculate(false);

  const TContributionList List = Contributions(Project, TContributionGrouping::Process);
  ASSERT_EQ(List.Items.size(), 3u);
  std::map<std::string, const TContribution*> Rows;
  for (const TContribution& Item : List.Items)
    Rows[std::to_string(Item.Line->DbRefId) + LowerCaseForTest(Item.Line->Name)] = &Item;
  const TContribution& PpRow = *Rows.at(std::to_string(Main) + "polypropylene");
  // Production 0.5·2 + 0.25·2·2 + 1·2 = 4; disposal per kg (−3 + 0.5)/2 =
  // −1.25 on 0.5 + 0.5 + 1 kg.
  EXPECT_DOUBLE_EQ(PpRow.Impact, 4 - 2.5);
  EXPECT_EQ(PpRow.Count, 6);
  EXPECT_EQ(PpRow.Phase, phLifeCycle);
  // Named as its first line in tree order, the lid's.
  EXPECT_EQ(ContributionName(List, PpRow), "POLYPROPYLENE");
  EXPECT_TRUE(ContributionPath(List, PpRow).empty());
  const TContribution& Power = *Rows.at(std::to_string(Other) + "electricity");
  EXPECT_DOUBLE_EQ(Power.Impact, 36);
  EXPECT_EQ(Power.Count, 2);
  EXPECT_EQ(Power.Phase, phLifeCycle);
  EXPECT_EQ(List.Items[0].Line, Power.Line);
  EXPECT_DOUBLE_EQ(Rows.at(std::to_string(Other) + "polypropylene")->Impact, 7);
  EXPECT_EQ(Rows.at(std::to_string(Other) + "polypropylene")->Phase, phLifeCycle);

  // On random trees: the rows of a process are the sum of its lines' rows.
  for (unsigned Seed : {3u, 17u, 123u}) {
    auto Random = TRandomTree(Seed).Make();
    Random->Calculate(false);
    const TContributionList Lines = Contributions(*Random, TContributionGrouping::Line);
    const TContributionList Processes = Contributions(*Random, TContributionGrouping::Process);
    std::map<std::string, std::pair<double, int>> Expected;
    for (const TContribution& Item : Lines.Items) {
      TVantDBRef* Ref = nullptr;
      const std::string Database =
          Item.Line->Kind == nkAdditionalLca
              ? "link"
              : (Random->FindDbRef(Item.Line->DbRefId, Ref) ? Ref->Name : "-");
      auto& [Sum, Count] = Expected[Database + "/" + LowerCaseForTest(Item.Line->Name)];
      Sum += Item.Impact;
      ++Count;
    }
    EXPECT_EQ(Processes.Items.size(), Expected.size());
    for (const TContribution& Row : Processes.Items) {
      TVantDBRef* Ref = nullptr;
      const std::string Database =
          Row.Line->Kind == nkAdditionalLca
              ? "link"
              : (Random->FindDbRef(Row.Line->DbRefId, Ref) ? Ref->Name : "-");
      const auto& [Sum, Count] = Expected.at(Database + "/" + LowerCaseForTest(Row.Line->Name));
      EXPECT_EQ(Row.Count, Count);
      if (!std::isnan(Sum)) {
        EXPECT_NEAR(Row.Impact, Sum, 1e-9 * (1 + std::fabs(Sum)));
      }
    }
  }
}

// Credits are ranked by their size and keep their sign; unknown values
// mark the rows that rest on them; the rest below the first N sums what
// is left.
TEST_F(ContributionsTest, CreditsUnknownsAndTheRest) {
  TProject Project("me", 0);
  SetOwnShares(*Project.ProductNode, {0, 0, 10000, 0, 0});
  TVantNode& Steel = AddLine(*Project.ProductNode, nkMaterial, "Steel", 1, UnitKg, UnitKg, 2);
  SetRouteValues(Steel, {ZeroFv, ZeroFv, MakeFv(-5), ZeroFv, UnknownFv});
  AddLine(*Project.ProductNode, nkEnergy, "Heat", 1, UnitKg, UnitKg, 3);
  TVantNode& Mystery = AddLine(*Project.UseNode, nkEnergy, "Mystery", 1, UnitKg, UnitKg, 0);
  Mystery.ActiveGrid().SetMainValue(MainRowId, UnknownFv);
  AddLine(*Project.UseNode, nkServices, "Repair", 1, UnitKg, UnitKg, 1);
  Project.Calculate(false);

  const TContributionList List = Contributions(Project, TContributionGrouping::Line);
  EXPECT_DOUBLE_EQ(List.Total, 2 - 5 + 3 + 0 + 1);
  ASSERT_EQ(List.Items.size(), 5u);
  struct TRow {
    const char* Name;
    int Phase;
    double Impact;
    bool Unknown;
  };
  const TRow Expected[] = {{"Steel", phDisposal, -5, true},
                           {"Heat", phProduction, 3, false},
                           {"Steel", phProduction, 2, false},
                           {"Repair", phUse, 1, false},
                           {"Mystery", phUse, 0, true}};
  double Cumulative = 0;
  for (size_t I = 0; I < std::size(Expected); ++I) {
    SCOPED_TRACE(I);
    const TContribution& Item = List.Items[I];
    EXPECT_EQ(ContributionName(List, Item), Expected[I].Name);
    EXPECT_EQ(Item.Phase, Expected[I].Phase);
    EXPECT_DOUBLE_EQ(Item.Impact, Expected[I].Impact);
    EXPECT_EQ(Item.Unknown, Expected[I].Unknown);
    EXPECT_DOUBLE_EQ(Item.Share, Expected[I].Impact / 1);
    Cumulative += Item.Share;
    EXPECT_DOUBLE_EQ(Item.CumulativeShare, Cumulative);
  }
  EXPECT_TRUE(List.TotalUnknown);

  const TContribution Rest = RestOf(List, 2);
  EXPECT_DOUBLE_EQ(Rest.Impact, 3);
  EXPECT_EQ(Rest.Count, 3);
  EXPECT_TRUE(Rest.Unknown);
  EXPECT_EQ(Rest.Phase, phLifeCycle);
  EXPECT_EQ(RestOf(List, 5).Count, 0);
  EXPECT_EQ(RestOf(List, 9).Impact, 0);
  EXPECT_EQ(RestOf(List, 3).Phase, phUse);

  // By part: the top-level entries and the disposal routes.
  const TContributionList Parts = Contributions(Project, TContributionGrouping::Part);
  ASSERT_EQ(Parts.Items.size(), 4u + RouteCount);
  EXPECT_EQ(ContributionName(Parts, Parts.Items[0]), "Recycling");
  EXPECT_DOUBLE_EQ(Parts.Items[0].Impact, -5);
  EXPECT_FALSE(Parts.Items[0].Unknown);
  for (const TContribution& Item : Parts.Items) {
    if (Item.Route != 0) {
      EXPECT_EQ(Item.Unknown, Item.Route == 5);
    }
  }
}

// A project without lines, and phases without lines, give rows of 0 and no
// shares rather than a division by zero.
TEST_F(ContributionsTest, EmptyPhases) {
  TProject Project("me", 0);
  Project.Calculate(true);
  for (TContributionGrouping By : Groupings) {
    const TContributionList List = Contributions(Project, By);
    EXPECT_EQ(List.Total, 0);
    EXPECT_FALSE(List.HasShares);
    for (const TContribution& Item : List.Items) {
      EXPECT_EQ(Item.Impact, 0);
      EXPECT_EQ(Item.Share, 0);
      EXPECT_EQ(Item.CumulativeShare, 0);
    }
  }
  EXPECT_TRUE(Contributions(Project, TContributionGrouping::Line).Items.empty());
  const TContributionList Phases = Contributions(Project, TContributionGrouping::Phase);
  ASSERT_EQ(Phases.Items.size(), 3u);
  EXPECT_EQ(ContributionName(Phases, Phases.Items[2]), "Disposal");

  AddLine(*Project.UseNode, nkEnergy, "Power", 2, UnitKg, UnitKg, 4);
  Project.Calculate(false);
  const TContributionList UseOnly = Contributions(Project, TContributionGrouping::Phase);
  EXPECT_EQ(ContributionName(UseOnly, UseOnly.Items[0]), "Use");
  EXPECT_EQ(UseOnly.Items[0].Share, 1);
  EXPECT_EQ(UseOnly.Items[1].Impact, 0);
  EXPECT_EQ(UseOnly.Items[2].Impact, 0);
  EXPECT_TRUE(EndOfLifeRange(Project).Lines.empty());
}

class LinkedContributionsTest : public ContributionsTest {
 protected:
  void SetUp() override {
    ContributionsTest::SetUp();
    Dir = std::filesystem::temp_directory_path() / ("vantor-contrib-" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(Dir);
    ContributionsTest::TearDown();
  }
  std::filesystem::path Dir;
};

// A linked life cycle is one line with the whole total of its project,
// however many lines that project has.
TEST_F(LinkedContributionsTest, LinkedLifeCycleIsOneLine) {
  auto Filter = MakeProject(TShape::Balanced, 300, "Filter");
  Filter->FileName = (Dir / "filter.vpj").string();
  Filter->SaveProject();
  Filter->Calculate(false);

  TProject Kettle("me", 0);
  Kettle.Root->Name = "Kettle";
  Kettle.FileName = (Dir / "kettle.vpj").string();
  AddLine(*Kettle.ProductNode, nkEnergy, "Power", 1, UnitKg, UnitKg, 5);
  TVantNode& Link = AddLine(*Kettle.UseNode, nkAdditionalLca, "", 3, UnitX, UnitX, 0);
  Link.SetLcaFile(Kettle.FileName, Filter->FileName);
  int Count = 0;
  bool Mismatch = false, Changed = false;
  ASSERT_TRUE(Kettle.RecalcAdditional(Count, Mismatch, Changed));
  Kettle.Calculate(false);

  for (TContributionGrouping By : {TContributionGrouping::Line, TContributionGrouping::Process}) {
    const TContributionList List = Contributions(Kettle, By);
    ASSERT_EQ(List.Items.size(), 2u);
    const TContribution& Linked = List.Items[0].Line == &Link ? List.Items[0] : List.Items[1];
    EXPECT_EQ(Linked.Line, &Link);
    EXPECT_EQ(Linked.Count, 1);
    EXPECT_EQ(Linked.Phase, phUse);
    // The total read back from the file, which keeps it in 6 bytes.
    EXPECT_EQ(Linked.Impact, 3 * Link.ActiveGrid().MainValue().Value);
    EXPECT_NEAR(Linked.Impact, 3 * Filter->Root->Result(0), 1e-9 * Linked.Impact);
    EXPECT_EQ(ContributionName(List, Linked), "Filter");
  }
}

// The end-of-life range against the project calculated again with the
// shares changed: every route of every material at 100 %, and every
// material at its best and at its worst route at once.
TEST_F(ContributionsTest, EndOfLifeRangeMatchesRecalculation) {
  for (bool Co2 : {false, true}) {
    ShowCO2 = Co2;
    for (const TShapeCase& Shape : Shapes()) {
      SCOPED_TRACE(std::string(Shape.Name) + (Co2 ? " co2" : " points"));
      auto Project = Shape.Make();
      Project->Calculate(false);
      const TEndOfLife Range = EndOfLifeRange(*Project);
      EXPECT_EQ(Range.Now, Project->ProductNode->Disposal);
      EXPECT_EQ(Range.Unknown, Project->ProductNode->Status != 0);

      auto AtBest = Copy(*Project), AtWorst = Copy(*Project);
      size_t Checked = 0;
      for (size_t I = 1; I < Range.Lines.size(); ++I)
        EXPECT_GE(Range.Lines[I - 1].Change(), Range.Lines[I].Change());
      for (const TEndOfLifeLine& Line : Range.Lines) {
        ASSERT_EQ(Line.Line->Kind, nkMaterial);
        EXPECT_EQ(Line.Now, Line.Line->Disposal);
        const std::vector<int> Path = IndexPath(*Line.Line);
        // Every route of the first materials; the sums below use them all.
        if (Checked++ < 40) {
          for (int Route = 1; Route <= RouteCount; ++Route) {
            SCOPED_TRACE(Route);
            auto Changed = Copy(*Project);
            TVantNode& Same = NodeAt(*Changed, Path);
            SendAllTo(Same, Route);
            Changed->Calculate(false);
            const bool Known = Same.RouteStatus[static_cast<size_t>(Route)] != 1;
            ASSERT_EQ(Line.Routes[static_cast<size_t>(Route)].has_value(), Known);
            if (!Known) continue;
            const double Value = *Line.Routes[static_cast<size_t>(Route)];
            if (std::isnan(Same.Disposal)) {
              EXPECT_TRUE(std::isnan(Value));
              continue;
            }
            EXPECT_EQ(Value, Same.Disposal);
            EXPECT_LE(Line.Best, Value);
            EXPECT_GE(Line.Worst, Value);
          }
        }
        if (Line.BestRoute != 0) {
          EXPECT_EQ(Line.Best, *Line.Routes[static_cast<size_t>(Line.BestRoute)]);
          EXPECT_EQ(Line.Worst, *Line.Routes[static_cast<size_t>(Line.WorstRoute)]);
          SendAllTo(NodeAt(*AtBest, Path), Line.BestRoute);
          SendAllTo(NodeAt(*AtWorst, Path), Line.WorstRoute);
        } else {
          EXPECT_EQ(Line.Best, Line.Now);
          EXPECT_EQ(Line.Worst, Line.Now);
        }
      }
      AtBest->Calculate(false);
      AtWorst->Calculate(false);
      if (std::isnan(Range.Now)) continue;
      double Sizes = 0;
      for (const TEndOfLifeLine& Line : Range.Lines)
        Sizes += std::fabs(Line.Now) + std::fabs(Line.Best) + std::fabs(Line.Worst);
      const double Tolerance = 64 * DBL_EPSILON * (Sizes + std::fabs(Range.Now));
      EXPECT_NEAR(Range.Best, AtBest->ProductNode->Disposal, Tolerance);
      EXPECT_NEAR(Range.Worst, AtWorst->ProductNode->Disposal, Tolerance);
      EXPECT_LE(Range.Best, Range.Now + Tolerance);
      EXPECT_GE(Range.Worst, Range.Now - Tolerance);
    }
  }
}

// The range of a scaled project is in the unit the project shows.
TEST_F(ContributionsTest, EndOfLifeRangeInTheDisplayUnit) {
  auto Project = MakeProject(TShape::Balanced, 2000, "Large");
  Project->Calculate(true);
  ASSERT_NE(Project->DisplayUnit, BaseIndicatorUnit());
  const TEndOfLife Range = EndOfLifeRange(*Project);
  EXPECT_EQ(Range.Unit, Project->DisplayUnitText());
  auto Unscaled = Copy(*Project);
  Unscaled->Calculate(false);
  const TEndOfLife Base = EndOfLifeRange(*Unscaled);
  ASSERT_EQ(Base.Lines.size(), Range.Lines.size());
  EXPECT_NEAR(Range.Best, Base.Best * Project->ScaleFactor,
              1e-12 * std::fabs(Base.Best * Project->ScaleFactor));
  EXPECT_EQ(Range.Lines[0].Line->Name, Base.Lines[0].Line->Name);
}
