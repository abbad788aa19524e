// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "compare.h"
#include "linkcache.h"
#include "modelfixture.h"

namespace {

constexpr int16_t UnitG = 27;

}  // namespace

// A kettle-like baseline: a housing of polypropylene pressed into shape,
// disposal half recycled, half landfilled, and power in use.
class CompareTest : public ModelTest {
 protected:
  std::unique_ptr<TProject> MakeBase() {
    auto Project = std::make_unique<TProject>("me", 0);
    Project->Root->Name = "Kettle";
    const int32_t Db = Project->FindOrAddDbRef("Sample", "CO2 method", 1);
    SetOwnShares(*Project->ProductNode, {0, 0, 5000, 0, 5000});
    TVantNode& Housing = AddPart(*Project->ProductNode, nkProductionPart, "Housing", 1);
    TVantNode& PP = AddLine(Housing, nkMaterial, "PP", 0.5, UnitKg, UnitKg, 2, Db);
    SetRouteValues(PP, {ZeroFv, ZeroFv, MakeFv(-1), ZeroFv, MakeFv(0.1)});
    AddLine(Housing, nkProcessing, "Moulding", 0.5, UnitKg, UnitKg, 1.5, Db);
    AddLine(*Project->ProductNode, nkTransport, "Truck", 2, UnitKg, UnitKg, 0.25, Db);
    TVantNode& Years = AddPart(*Project->UseNode, nkUsePart, "Ten years", 10);
    AddLine(Years, nkEnergy, "Power", 3, 9, 9, 0.4, Db);
    AddLine(*Project->UseNode, nkAdditionalLca, "Filter", 2, UnitX, UnitX, 0.75);
    return Project;
  }

  static TVantNode& Line(TProject& Project, std::initializer_list<const char*> Path) {
    // From Product when the path starts with "", else from Use.
    TVantNode* Node = std::string(*Path.begin()).empty() ? Project.ProductNode : Project.UseNode;
    for (const char* Name : Path) {
      if (*Name == 0) continue;
      TVantNode* Next = nullptr;
      for (int I = 0; I < Node->ChildCount(); ++I)
        if (Node->ChildAt(I)->Name == Name) Next = Node->ChildAt(I);
      if (!Next) throw std::runtime_error(std::string("no line ") + Name);
      Node = Next;
    }
    return *Node;
  }

  // Baseline and variant calculated, and compared.
  TVariantComparison Compare(TProject& Base, TProject& Variant) {
    Base.Calculate(false);
    Variant.Calculate(false);
    return CompareProjects(Base, Variant);
  }
};

TEST_F(CompareTest, EachKindOfChangeGivesThatChangeAndItsEffect) {
  struct TCase {
    const char* Name;
    std::function<void(TProject&)> Change;
    TChangeKind Kind;
    std::vector<std::string> Path;
    std::string Before;
    std::string After;
  };
  const TCase Cases[] = {
      {"amount",
       [](TProject& P) {
         Line(P, {"", "Housing", "PP"}).Amount = MakeFv(0.75);
       },
       TChangeKind::Amount,
       {"Life cycle", "Production", "Housing", "PP"},
       "0.5 kg",
       "0.75 kg"},
      {"unit with its amount",
       [](TProject& P) {
         TVantNode& PP = Line(P, {"", "Housing", "PP"});
         PP.UnitId = UnitG;
         PP.Amount = MakeFv(600);
       },
       TChangeKind::Unit,
       {"Life cycle", "Production", "Housing", "PP"},
       "0.5 kg",
       "600 g"},
      {"another material in its place",
       [](TProject& P) {
         TVantNode& PP = Line(P, {"", "Housing", "PP"});
         PP.Name = "Steel";
         PP.ActiveGrid().SetMainValue(MainRowId, MakeFv(3));
       },
       TChangeKind::Process,
       {"Life cycle", "Production", "Housing", "PP"},
       "PP (Sample)",
       "Steel (Sample)"},
      {"the same process with other values",
       [](TProject& P) {
         Line(P, {"", "Truck"}).ActiveGrid().SetMainValue(MainRowId, MakeFv(0.5));
       },
       TChangeKind::Process,
       {"Life cycle", "Production", "Truck"},
       "Truck (Sample)",
       "Truck (Sample)"},
      {"disposal shares of a part",
       [](TProject& P) {
         SetOwnShares(Line(P, {"", "Housing"}), {0, 0, 10000, 0, 0});
       },
       TChangeKind::Shares,
       {"Life cycle", "Production", "Housing"},
       "Recycling 50 %, Landfill 50 %",
       "Recycling 100 %"},
      {"linked life cycle",
       [](TProject& P) { Line(P, {"Filter"}).ActiveGrid().SetMainValue(MainRowId, MakeFv(1.25)); },
       TChangeKind::Link,
       {"Life cycle", "Use", "Filter"},
       "Filter",
       "Filter"},
      {"line added",
       [](TProject& P) {
         AddLine(Line(P, {"", "Housing"}), nkMaterial, "Screws", 0.1, UnitKg, UnitKg, 4);
       },
       TChangeKind::Added,
       {"Life cycle", "Production", "Housing", "Screws"},
       "",
       "0.1 kg"},
      {"line removed",
       [](TProject& P) {
         TVantNode& Housing = Line(P, {"", "Housing"});
         Housing.RemoveChild(&Line(P, {"", "Housing", "Moulding"}));
       },
       TChangeKind::Removed,
       {"Life cycle", "Production", "Housing", "Moulding"},
       "0.5 kg",
       ""},
  };
  for (bool Co2 : {false, true}) {
    ShowCO2 = Co2;
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (Co2 ? " in CO2" : " in points"));
      std::unique_ptr<TProject> Base = MakeBase();
      std::unique_ptr<TProject> Variant = MakeBase();
      // Product's name is no part of a path.
      Variant->ProductNode->Name = "Another kettle";
      C.Change(*Variant);
      const TVariantComparison Result = Compare(*Base, *Variant);
      ASSERT_EQ(Result.Changes.size(), 1u);
      const TLineChange& Change = Result.Changes[0];
      EXPECT_EQ(ChangeKindName(Change.Kind), std::string(ChangeKindName(C.Kind)));
      EXPECT_EQ(Change.Path, C.Path);
      EXPECT_EQ(Change.Before, C.Before);
      EXPECT_EQ(Change.After, C.After);
      ASSERT_NE(Change.BaseLine, nullptr);
      EXPECT_NE(Result.Difference.LifeCycle, 0);
      // One change alone is the whole difference.
      EXPECT_NEAR(Change.Effect, Result.Difference.LifeCycle,
                  1e-12 * std::fabs(Result.Totals.LifeCycle));
      EXPECT_FALSE(Result.Interacting);
      EXPECT_EQ(Result.Totals.LifeCycle, Variant->Root->Result(0));
    }
  }
}

TEST_F(CompareTest, SameLinesInAnotherOrderOrCaseDoNotDiffer) {
  std::unique_ptr<TProject> Base = MakeBase();
  std::unique_ptr<TProject> Variant = MakeBase();
  TVantNode& Housing = Line(*Variant, {"", "Housing"});
  std::unique_ptr<TVantNode> PP = Housing.DetachChild(&Line(*Variant, {"", "Housing", "PP"}));
  Housing.AddChild(std::move(PP));
  Line(*Variant, {"", "Truck"}).Name = "TRUCK";
  // The same amount written otherwise is the same amount.
  ASSERT_TRUE(ParseFv("1.0E1", Line(*Variant, {"Ten years"}).Amount));
  const TVariantComparison Result = Compare(*Base, *Variant);
  EXPECT_TRUE(Result.Changes.empty());
  EXPECT_NEAR(Result.Difference.LifeCycle, 0, 1e-12);
}

TEST_F(CompareTest, ChangesThatActOnEachOtherAreSaidToInteract) {
  struct TCase {
    const char* Name;
    std::function<void(TProject&)> Change;
    bool Interacting;
  };
  const TCase Cases[] = {
      {"a part and a line below it",
       [](TProject& P) {
         Line(P, {"", "Housing"}).Amount = MakeFv(2);
         Line(P, {"", "Housing", "PP"}).Amount = MakeFv(1);
       },
       true},
      {"a line in production and one in use",
       [](TProject& P) {
         Line(P, {"", "Housing", "PP"}).Amount = MakeFv(1);
         Line(P, {"Ten years", "Power"}).Amount = MakeFv(5);
         Line(P, {"", "Housing"}).RemoveChild(&Line(P, {"", "Housing", "Moulding"}));
       },
       false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<TProject> Base = MakeBase();
    std::unique_ptr<TProject> Variant = MakeBase();
    C.Change(*Variant);
    const TVariantComparison Result = Compare(*Base, *Variant);
    ASSERT_GE(Result.Changes.size(), 2u);
    EXPECT_EQ(Result.Interacting, C.Interacting);
    if (!C.Interacting) {
      EXPECT_NEAR(Result.EffectSum, Result.Difference.LifeCycle, 1e-12);
    } else {
      EXPECT_GT(std::fabs(Result.EffectSum - Result.Difference.LifeCycle), 1e-6);
    }
    for (size_t I = 1; I < Result.Changes.size(); ++I)
      EXPECT_GE(std::fabs(Result.Changes[I - 1].Effect), std::fabs(Result.Changes[I].Effect))
          << "largest first";
  }
}

TEST_F(CompareTest, AnotherMethodIsShownButNotCompared) {
  std::unique_ptr<TProject> Base = MakeBase();
  std::unique_ptr<TProject> Variant = MakeBase();
  for (TQxObject* Item : Variant->DbRefs().List())
    static_cast<TVantDBRef*>(Item)->Method = "Points method";
  Line(*Variant, {"", "Truck"}).Amount = MakeFv(3);
  const TVariantComparison Result = Compare(*Base, *Variant);
  EXPECT_FALSE(Result.SameMethod);
  EXPECT_EQ(Result.Method, "Points method");
  EXPECT_EQ(Result.Totals.LifeCycle, Variant->Root->Result(0));
  EXPECT_EQ(Result.Difference.LifeCycle, 0);
  EXPECT_TRUE(Result.Changes.empty());
}

TEST_F(CompareTest, TotalsRestingOnUnknownValuesAreMarked) {
  std::unique_ptr<TProject> Base = MakeBase();
  std::unique_ptr<TProject> Variant = MakeBase();
  SetRouteValues(Line(*Variant, {"", "Housing", "PP"}),
                 {ZeroFv, ZeroFv, UnknownFv, ZeroFv, MakeFv(0.1)});
  Line(*Variant, {"Ten years", "Power"}).ActiveGrid().SetMainValue(MainRowId, UnknownFv);
  const TVariantComparison Result = Compare(*Base, *Variant);
  const TPhaseUnknown BaseUnknown = PhaseUnknownOf(*Base);
  EXPECT_FALSE(BaseUnknown.LifeCycle || BaseUnknown.Production || BaseUnknown.Use ||
               BaseUnknown.Disposal);
  EXPECT_FALSE(Result.Unknown.Production);
  EXPECT_TRUE(Result.Unknown.Disposal);
  EXPECT_TRUE(Result.Unknown.Use);
  EXPECT_TRUE(Result.Unknown.LifeCycle);
  // The unknown values count as 0, and both lines are changes of process.
  ASSERT_EQ(Result.Changes.size(), 2u);
  EXPECT_EQ(Result.Changes[0].Kind, TChangeKind::Process);
  EXPECT_EQ(Result.Changes[1].Kind, TChangeKind::Process);
  EXPECT_NEAR(Result.EffectSum, Result.Difference.LifeCycle, 1e-12);
}

TEST_F(CompareTest, PercentNeedsABaseOtherThanZero) {
  double Percent = 0;
  EXPECT_TRUE(DifferencePercent(-4, 1, Percent));
  EXPECT_EQ(Percent, 25);
  EXPECT_FALSE(DifferencePercent(0, 1, Percent));
}

class CompareFileTest : public CompareTest {
 protected:
  void SetUp() override {
    CompareTest::SetUp();
    Dir = std::filesystem::temp_directory_path() /
          ("vantor-compare-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(Dir);
    CompareTest::TearDown();
  }
  std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }
  std::filesystem::path Dir;
};

TEST_F(CompareFileTest, VariantFilesThatCannotBeUsedAreRefusedWithTheirReason) {
  std::unique_ptr<TProject> Saved = MakeBase();
  Saved->FileName = PathOf("good.vpj");
  Saved->SaveProject();
  std::filesystem::copy_file(PathOf("good.vpj"), PathOf("damaged.vpj"));
  std::filesystem::resize_file(PathOf("damaged.vpj"),
                               std::filesystem::file_size(PathOf("good.vpj")) / 2);
  TVantDB Db;
  ObjectStream->SaveToFile(&Db, PathOf("sample.vpd"));
  std::ofstream(PathOf("notes.txt")) << "no project";
  std::filesystem::create_directories(PathOf("folder.vpj"));

  struct TCase {
    const char* File;
    std::string Starts;
  };
  const TCase Cases[] = {
      {"good.vpj", ""},
      {"missing.vpj", "Cannot find project file " + PathOf("missing.vpj") + "."},
      {"damaged.vpj", "Project file " + PathOf("damaged.vpj") + " is damaged:\r"},
      {"sample.vpd", "File " + PathOf("sample.vpd") + " is a process database, not a project."},
      {"notes.txt", "Chosen project"},
      {"folder.vpj", "Cannot read project file " + PathOf("folder.vpj") + ":\r"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File);
    std::string Problem;
    std::unique_ptr<TProject> Read = ReadVariantFile(PathOf(C.File), Problem);
    EXPECT_EQ(Read == nullptr, !C.Starts.empty());
    EXPECT_EQ(Problem.substr(0, C.Starts.size()), C.Starts) << Problem;
    if (Read) {
      EXPECT_EQ(Read->FileName, PathOf(C.File));
    }
  }
}

// A variant read from its file, then deleted or damaged: reading it again
// answers why, and the variant read before still compares.
TEST_F(CompareFileTest, AVariantFileGoneOrDamagedLaterIsReportedOnTheNextRead) {
  std::unique_ptr<TProject> Base = MakeBase();
  std::unique_ptr<TProject> Saved = MakeBase();
  Line(*Saved, {"", "Truck"}).Amount = MakeFv(4);
  Saved->FileName = PathOf("variant.vpj");
  Saved->SaveProject();
  std::string Problem;
  std::unique_ptr<TProject> Variant = ReadVariantFile(Saved->FileName, Problem);
  ASSERT_NE(Variant, nullptr);
  TLinkCache Cache;
  CalculateForComparison(*Variant, Cache);
  Base->Calculate(false);
  const TVariantComparison Result = CompareProjects(*Base, *Variant);
  ASSERT_EQ(Result.Changes.size(), 1u);
  EXPECT_EQ(Result.Changes[0].Kind, TChangeKind::Amount);

  std::ofstream(Saved->FileName, std::ios::trunc) << "VPJ";
  EXPECT_EQ(ReadVariantFile(Saved->FileName, Problem), nullptr);
  EXPECT_FALSE(Problem.empty());
  std::filesystem::remove(Saved->FileName);
  EXPECT_EQ(ReadVariantFile(Saved->FileName, Problem), nullptr);
  EXPECT_EQ(Problem, "Cannot find project file " + Saved->FileName + ".");
  EXPECT_EQ(CompareProjects(*Base, *Variant).Changes.size(), 1u);
}

// A project saved under another name keeps its linked life cycles only
// where their stored form still names the same file from the new folder.
TEST_F(CompareTest, LinksThatWouldNameAnotherFileFromTheNewFolderAreFound) {
  struct TCase {
    const char* Link;
    const char* NewFile;
    bool Lost;
  };
  const TCase Cases[] = {
      {"/work/a/filter.vpj", "/work/a/copy.vpj", false},      // same folder, kept by name
      {"/work/a/filter.vpj", "/work/b/copy.vpj", true},       // the name alone, elsewhere
      {"/work/a/sub/filter.vpj", "/work/a/copy.vpj", false},  // below the project
      {"/work/a/sub/filter.vpj", "/work/copy.vpj", true},
      {"/other/filter.vpj", "/work/b/copy.vpj", false},  // from the root
  };
  for (const TCase& C : Cases) {
    auto Project = MakeBase();
    Project->FileName = "/work/a/kettle.vpj";
    TVantNode& Filter = Line(*Project, {"Filter"});
    Filter.SetLcaFile(Project->FileName, C.Link);
    const std::vector<const TVantNode*> Lost = LinksLostBySaving(*Project, C.NewFile);
    EXPECT_EQ(Lost.size(), C.Lost ? 1u : 0u) << C.Link << " -> " << C.NewFile;
    if (C.Lost && !Lost.empty()) {
      EXPECT_EQ(Lost[0], &Filter);
    }
  }
}
