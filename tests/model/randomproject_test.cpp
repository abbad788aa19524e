// Random projects of every kind of line survive saving, reading and
// calculating with identical results and identical bytes.
#include <gtest/gtest.h>

#include <random>

#include "modelfixture.h"

namespace {

class TRandomTree {
 public:
  explicit TRandomTree(unsigned Seed) : Random(Seed) {}

  std::unique_ptr<TProject> Make() {
    auto Project = std::make_unique<TProject>("Random", 46000);
    Project->Root->Name = "Random " + std::to_string(Random());
    Refs[0] = Project->FindOrAddDbRef("First", "Method", 1);
    Refs[1] = Project->FindOrAddDbRef("Second", "Method", 2);
    for (int Route = 1; Route <= RouteCount; ++Route)
      Project->ProductNode->SetShare(Route, static_cast<int16_t>(Pick(0, 10000)));
    Grow(*Project->ProductNode, 3);
    Grow(*Project->UseNode, 3);
    return Project;
  }

 private:
  std::mt19937 Random;
  int32_t Refs[2] = {};

  int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); }
  bool Chance(int Percent) { return Pick(1, 100) <= Percent; }

  // Multiples of 1/64 are kept exactly by the 6-byte reals of the files, so
  // the figures before and after saving can be compared for equality.
  TFvRec Value(bool MayBeUnknown) {
    if (MayBeUnknown && Chance(10)) return UnknownFv;
    return MakeFv(Pick(-6400, 64000) / 64.0, 6);
  }

  // Mostly a unit of the table, now and then one the table does not know.
  int16_t Unit() { return Chance(5) ? 999 : static_cast<int16_t>(Pick(1, 94)); }

  void Grow(TVantNode& Parent, int Depth) {
    const bool UsePhase = Parent.Kind == nkUse || Parent.Kind == nkUsePart;
    const int Children = Pick(0, Depth >= 10 ? 0 : 4);
    for (int I = 0; I < Children; ++I) {
      static const uint8_t ProductionKinds[] = {nkProductionPart, nkMaterial, nkEnergy, nkTransport,
                                                nkProcessing,     nkServices, nkNone};
      static const uint8_t UseKinds[] = {nkUsePart,  nkEnergy,        nkTransport,
                                         nkServices, nkAdditionalLca, nkNone};
      const uint8_t Kind = UsePhase ? UseKinds[Pick(0, 5)] : ProductionKinds[Pick(0, 6)];
      auto Line = std::make_unique<TVantNode>(Refs[Pick(0, 1)]);
      Line->Kind = Kind;
      Line->Name = "Line " + std::to_string(Random() % 1000);
      Line->Amount = Value(true);
      // Amount and process units of the same quantity or not, as a file may have.
      Line->UnitId = Unit();
      Line->ProcessUnit = Chance(50) ? Line->UnitId : Unit();
      for (TIndicatorPnts* Grid : {Line->Points.get(), Line->CO2.get()}) {
        Grid->SetMainValue(MainRowId, Value(true));
        for (int Route = 1; Route <= RouteCount; ++Route)
          Grid->SetCellValue(MainRowId, Route, Value(true));
      }
      for (int Route = 1; Route <= RouteCount; ++Route)
        if (Chance(20)) Line->SetShare(Route, static_cast<int16_t>(Pick(0, 10000)));
      TVantNode& Added = *Line;
      Parent.AddChild(std::move(Line));
      if (Kind == nkProductionPart || Kind == nkUsePart) Grow(Added, Depth + 1);
    }
  }
};

void ExpectSameResults(const TVantNode& A, const TVantNode& B) {
  SCOPED_TRACE(A.Name);
  EXPECT_EQ(A.Number, B.Number);
  EXPECT_EQ(A.Production, B.Production);
  EXPECT_EQ(A.Disposal, B.Disposal);
  EXPECT_EQ(A.Status, B.Status);
  EXPECT_EQ(A.RouteStatus, B.RouteStatus);
  EXPECT_EQ(A.ResultUnit, B.ResultUnit);
  for (int Route = 0; Route <= RouteCount; ++Route) EXPECT_EQ(A.ShareOf(Route), B.ShareOf(Route));
  ASSERT_EQ(A.ChildCount(), B.ChildCount());
  for (int I = 0; I < A.ChildCount(); ++I) ExpectSameResults(*A.ChildAt(I), *B.ChildAt(I));
}

int MaxDepthOf(const TVantNode& Node) {
  int Deepest = Node.Depth();
  for (int I = 0; I < Node.ChildCount(); ++I)
    Deepest = std::max(Deepest, MaxDepthOf(*Node.ChildAt(I)));
  return Deepest;
}

}  // namespace

TEST_F(ModelTest, RandomProjectsSurviveSaveLoadAndCalculate) {
  int DeepestSeen = 0;
  for (unsigned Seed = 1; Seed <= 40; ++Seed) {
    SCOPED_TRACE(Seed);
    ShowCO2 = Seed % 2 == 0;
    std::unique_ptr<TProject> Original = TRandomTree(Seed).Make();
    DeepestSeen = std::max(DeepestSeen, MaxDepthOf(*Original->Root));
    Original->Calculate(true);
    const TBytes Image = ImageOf(Original.get());

    std::unique_ptr<TQxObject> Root = ReadImage(Image);
    auto* Read = dynamic_cast<TProject*>(Root.get());
    ASSERT_NE(Read, nullptr);
    Read->Calculate(true);
    ExpectSameResults(*Original->Root, *Read->Root);
    EXPECT_EQ(Read->DisplayUnit, Original->DisplayUnit);
    EXPECT_EQ(Read->ScaleFactor, Original->ScaleFactor);
    for (size_t Phase = 0; Phase < Original->PhaseRanges.size(); ++Phase) {
      EXPECT_EQ(Read->PhaseRanges[Phase].Min, Original->PhaseRanges[Phase].Min);
      EXPECT_EQ(Read->PhaseRanges[Phase].Max, Original->PhaseRanges[Phase].Max);
    }
    EXPECT_EQ(Read->DatabaseNames(), Original->DatabaseNames());
    EXPECT_EQ(ImageOf(Read), Image) << "saved again to the identical bytes";
  }
  EXPECT_GE(DeepestSeen, 6) << "the generator reaches deep trees";
}
