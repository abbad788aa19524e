// SPDX-License-Identifier: GPL-3.0-or-later
// Linked life cycles: circular links are the same file met again, and a file
// met again is not read again, with the results and messages of reading
// every file anew.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "linkcache.h"
#include "modelfixture.h"

namespace fs = std::filesystem;

namespace {

struct TLinkSpec {
  std::string File;  // relative to the folder
  double Amount = 1;
};

struct TFileSpec {
  std::string Name;  // of the life cycle
  std::string Method;
  double Value = 0;  // mPt of its one energy line
  std::vector<TLinkSpec> Links;
};

// Everything a recalculation gives that a user sees.
struct TOutcome {
  bool Succeeded = false;
  int Count = 0;
  bool Mismatch = false;
  bool Changed = false;
  std::vector<std::string> Messages;
  std::vector<std::string> Lines;  // name and value text of each link line
  std::vector<double> Values;
  double Total = 0;

  bool operator==(const TOutcome&) const = default;
};

void PrintTo(const TOutcome& O, std::ostream* Out) {
  *Out << "{ok " << O.Succeeded << ", count " << O.Count << ", mismatch " << O.Mismatch
       << ", changed " << O.Changed << ", total " << O.Total << ", lines "
       << ::testing::PrintToString(O.Lines) << ", messages " << ::testing::PrintToString(O.Messages)
       << "}";
}

class LinkCacheTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    Dir = fs::temp_directory_path() /
          ("vantor-linkcache-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir / "sub");
  }
  void TearDown() override {
    fs::remove_all(Dir);
    ModelTest::TearDown();
  }

  std::string PathOf(const std::string& File) const { return (Dir / File).string(); }

  void Save(const std::string& File, const TFileSpec& Spec) {
    TProject Project("me", 0);
    Project.Root->Name = Spec.Name;
    Project.FileName = PathOf(File);
    const int32_t Ref = Project.FindOrAddDbRef("Db", Spec.Method, 1);
    AddLine(*Project.ProductNode, nkEnergy, "Power", 1, 9, 9, Spec.Value, Ref);
    for (const TLinkSpec& Link : Spec.Links) {
      TVantNode& Line =
          AddLine(*Project.UseNode, nkAdditionalLca, "", Link.Amount, UnitX, UnitX, 0);
      Line.SetLcaFile(Project.FileName, PathOf(Link.File));
    }
    Project.SaveProject();
  }

  // Opens the file anew and recalculates it, as the program does.
  TOutcome Run(const std::string& File, TLinkCache* Cache) {
    Messages.clear();
    std::unique_ptr<TQxObject> Root;
    EXPECT_TRUE(ObjectStream->LoadFromFile(PathOf(File), Root));
    auto* Project = dynamic_cast<TProject*>(Root.get());
    Project->FileName = PathOf(File);
    TOutcome O;
    O.Succeeded = Cache ? Project->RecalcAdditional(O.Count, O.Mismatch, O.Changed, *Cache)
                        : Project->RecalcAdditional(O.Count, O.Mismatch, O.Changed);
    O.Messages = Messages;
    for (int I = 0; I < Project->UseNode->ChildCount(); ++I) {
      const TVantNode& Line = *Project->UseNode->ChildAt(I);
      O.Lines.push_back(Line.Name + " " + Line.ActiveGrid().MainText(MainRowId));
      O.Values.push_back(Line.ActiveGrid().MainValue(MainRowId).Value);
    }
    Project->Calculate(false);
    O.Total = Project->Root->Result(0);
    return O;
  }

  TOutcome RunUncached(const std::string& File) {
    TLinkCache Uncached = TLinkCache::Uncached();
    return Run(File, &Uncached);
  }

  fs::path Dir;
};

}  // namespace

TEST_F(LinkCacheTest, SameNamedLifeCyclesInDifferentFilesAreNotCircular) {
  // New projects are all unnamed; others share a name by chance.
  Save("a.vpj", {"Filter", "M", 1, {{"b.vpj"}, {"sub/b.vpj"}}});
  Save("b.vpj", {"Filter", "M", 2, {}});
  Save("sub/b.vpj", {"Filter", "M", 4, {}});
  Save("B.vpj", {"Filter", "M", 8, {}});
  Save("u1.vpj", {"", "M", 16, {{"u2.vpj"}}});
  Save("u2.vpj", {"", "M", 32, {}});
  Save("top.vpj", {"Filter", "M", 0, {{"a.vpj"}, {"B.vpj"}, {"u1.vpj"}}});
  const TOutcome O = Run("top.vpj", nullptr);
  EXPECT_TRUE(O.Succeeded) << ::testing::PrintToString(O.Messages);
  EXPECT_EQ(O.Messages, std::vector<std::string>{});
  // B.vpj and b.vpj are two files here.
  EXPECT_EQ(O.Values, (std::vector<double>{7, 8, 48}));
  EXPECT_EQ(O.Count, 6);
}

TEST_F(LinkCacheTest, TheSameFileMetAgainIsCircularHoweverItIsNamed) {
  fs::create_symlink(Dir / "a.vpj", Dir / "alias.vpj");
  Save("a.vpj", {"A", "M", 1, {{"b.vpj"}}});
  // b links back to a through a link and through a path with "..".
  Save("b.vpj", {"B", "M", 2, {{"alias.vpj"}, {"sub/../a.vpj"}}});
  Save("self.vpj", {"Self", "M", 1, {{"self.vpj"}}});
  const TOutcome O = Run("a.vpj", nullptr);
  EXPECT_FALSE(O.Succeeded);
  EXPECT_EQ(O.Messages,
            (std::vector<std::string>{"Circular reference to life cycle 'A' (" +
                                          PathOf("alias.vpj") + ") in life cycle 'B'.",
                                      "Circular reference to life cycle 'A' (" +
                                          PathOf("sub/../a.vpj") + ") in life cycle 'B'."}));
  EXPECT_EQ(Run("self.vpj", nullptr).Messages,
            std::vector<std::string>{"Circular reference to life cycle 'Self' (" +
                                     PathOf("self.vpj") + ") in life cycle 'Self'."});
  EXPECT_EQ(LifeCycleCheckList->Count(), 1) << "only the project's own file stays listed";
}

TEST_F(LinkCacheTest, AFileMetAgainIsReadOnce) {
  // Each file links the next twice: read anew, file k is read 2^k times.
  constexpr int Files = 6;
  for (int K = 0; K < Files; ++K) {
    TFileSpec Spec{"F" + std::to_string(K), "M", double(K + 1), {}};
    if (K + 1 < Files)
      Spec.Links = {{"f" + std::to_string(K + 1) + ".vpj"},
                    {"f" + std::to_string(K + 1) + ".vpj", 2}};
    Save("f" + std::to_string(K) + ".vpj", Spec);
  }
  TLinkCache Uncached = TLinkCache::Uncached();
  const TOutcome Expected = Run("f0.vpj", &Uncached);
  EXPECT_EQ(Uncached.FilesRead(), 2 + 4 + 8 + 16 + 32);
  TLinkCache Cache;
  EXPECT_EQ(Run("f0.vpj", &Cache), Expected);
  EXPECT_EQ(Cache.FilesRead(), Files - 1);
  EXPECT_EQ(Run("f0.vpj", &Cache), Expected);
  EXPECT_EQ(Cache.FilesRead(), Files - 1) << "nothing changed: nothing read again";
  EXPECT_EQ(Run("f0.vpj", nullptr), Expected);
  // Totals: F5 = 6; F(k) = (k + 1) + 3 * F(k + 1).
  double Total = 6;
  for (int K = 4; K >= 1; --K) Total = (K + 1) + 3 * Total;
  EXPECT_DOUBLE_EQ(Expected.Values[0], Total);
  EXPECT_EQ(Expected.Count, 2 + 4 + 8 + 16 + 32);
}

TEST_F(LinkCacheTest, ChangedFilesDeepInTheChainAreReadAgain) {
  Save("top.vpj", {"Top", "M", 0, {{"a.vpj"}, {"a.vpj"}}});
  Save("a.vpj", {"A", "M", 1, {{"b.vpj"}}});
  Save("b.vpj", {"B", "M", 2, {{"c.vpj"}}});
  Save("c.vpj", {"C", "M", 4, {}});
  TLinkCache Cache;
  EXPECT_EQ(Run("top.vpj", &Cache), RunUncached("top.vpj"));
  const int Reads = Cache.FilesRead();
  EXPECT_EQ(Reads, 3);

  struct TChange {
    const char* What;
    std::function<void()> Apply;
    int ReadAgain;  // files read again by the cached run
  };
  const TChange Changes[] = {
      {"nothing", [] {}, 0},
      {"c rewritten alike",
       [&] {
         Save("c.vpj", {"C", "M", 4, {}});
       },
       3},
      {"c with another value",
       [&] {
         Save("c.vpj", {"C", "M", 40, {}});
       },
       3},
      {"c replaced by another file",
       [&] {
         Save("sub/c.vpj", {"C2", "Other", 400, {}});
         fs::rename(Dir / "sub/c.vpj", Dir / "c.vpj");
       },
       3},
      {"c removed", [&] { fs::remove(Dir / "c.vpj"); }, 2},
      {"c back",
       [&] {
         Save("c.vpj", {"C", "M", 4, {}});
       },
       3},
      {"b made circular",
       [&] {
         Save("b.vpj", {"B", "M", 2, {{"a.vpj"}, {"c.vpj"}}});
       },
       2},
      {"c a link to a folder",
       [&] {
         fs::remove(Dir / "c.vpj");
         fs::create_directory(Dir / "c.vpj");
       },
       2},
  };
  int Total = Reads;
  for (const TChange& Change : Changes) {
    SCOPED_TRACE(Change.What);
    Change.Apply();
    const TOutcome Expected = RunUncached("top.vpj");
    EXPECT_EQ(Run("top.vpj", &Cache), Expected);
    Total += Change.ReadAgain;
    EXPECT_EQ(Cache.FilesRead(), Total);
  }
}

TEST_F(LinkCacheTest, DisplayModesAreCachedApart) {
  Save("top.vpj", {"Top", "M", 0, {{"a.vpj"}}});
  Save("a.vpj", {"A", "M", 3, {}});
  TLinkCache Cache;
  EXPECT_EQ(Run("top.vpj", &Cache).Values, std::vector<double>{3});
  ShowCO2 = true;
  EXPECT_EQ(Run("top.vpj", &Cache).Values, std::vector<double>{0}) << "no CO2 value was given";
}

// Random link graphs: shared sub-files, links back up the chain, missing
// files, same-named and unnamed life cycles, other methods. The cached walk
// gives what reading every file anew gives, also after files change.
TEST_F(LinkCacheTest, RandomGraphsGiveTheResultsOfTheUncachedWalk) {
  const char* const Names[] = {"", "", "Pot", "pot", "Lid"};
  const char* const Methods[] = {"M", "m", "Other"};
  for (unsigned Seed = 1; Seed <= 40; ++Seed) {
    SCOPED_TRACE("seed " + std::to_string(Seed));
    std::mt19937 Random(Seed);
    auto Pick = [&Random](int Lo, int Hi) {
      return std::uniform_int_distribution<int>(Lo, Hi)(Random);
    };
    const int Files = Pick(3, 7);
    auto Generate = [&](int I) {
      TFileSpec Spec{Names[Pick(0, 4)], Methods[Pick(0, 5) / 4], double(Pick(1, 9)), {}};
      const int Links = Pick(0, 3);
      for (int L = 0; L < Links; ++L) {
        const int Kind = Pick(0, 9);
        std::string Target;
        if (Kind == 0)
          Target = "missing" + std::to_string(Pick(0, 1)) + ".vpj";
        else if (Kind == 1)
          Target = "f" + std::to_string(Pick(0, I)) + ".vpj";  // back up, maybe circular
        else if (I + 1 < Files)
          Target = "f" + std::to_string(Pick(I + 1, Files - 1)) + ".vpj";
        else
          continue;
        Spec.Links.push_back({Target, double(Pick(1, 3))});
      }
      Save("f" + std::to_string(I) + ".vpj", Spec);
    };
    for (int I = 0; I < Files; ++I) Generate(I);

    TLinkCache Kept;
    for (int Round = 0; Round < 4; ++Round) {
      SCOPED_TRACE("round " + std::to_string(Round));
      const TOutcome Expected = RunUncached("f0.vpj");
      TLinkCache Fresh;
      EXPECT_EQ(Run("f0.vpj", &Fresh), Expected);
      EXPECT_EQ(Run("f0.vpj", &Kept), Expected);
      EXPECT_EQ(Run("f0.vpj", &Kept), Expected);
      // Something changes below the top file.
      const int Victim = Pick(1, Files - 1);
      switch (Pick(0, 2)) {
        case 0:
          Generate(Victim);
          break;
        case 1:
          fs::remove(PathOf("f" + std::to_string(Victim) + ".vpj"));
          break;
        default:
          Save("missing" + std::to_string(Pick(0, 1)) + ".vpj", {"Found", "M", 5, {}});
          break;
      }
    }
    for (const auto& Entry : fs::directory_iterator(Dir))
      if (Entry.is_regular_file()) fs::remove(Entry.path());
  }
}
