// SPDX-License-Identifier: GPL-3.0-or-later
// Random projects of every kind of line survive saving, reading and
// calculating with identical results and identical bytes.
#include <gtest/gtest.h>

#include "modelfixture.h"
#include "randomtree.h"

namespace {

void ExpectSameResults(const TVantNode& A, const TVantNode& B) {
  SCOPED_TRACE(A.Name);
  EXPECT_EQ(A.Number, B.Number);
  EXPECT_EQ(A.Production, B.Production);
  EXPECT_EQ(A.Disposal, B.Disposal);
  EXPECT_EQ(A.Status, B.Status);
  EXPECT_EQ(A.MainStatus, B.MainStatus);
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
