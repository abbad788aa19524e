// Every bit the calculation leaves behind, over a few hundred random projects
// in both display modes, calculated again and again, after edits, after
// copying lines and after reading the saved file, folded into fingerprints
// taken from the calculation as it stood before it was made faster. A change
// of the calculation or of the stored bytes shows as a different fingerprint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "modelfixture.h"
#include "randomtree.h"

namespace {

class TFingerprint {
 public:
  uint64_t Value = 1469598103934665603ULL;

  void Bytes(const void* Data, size_t Size) {
    const auto* P = static_cast<const unsigned char*>(Data);
    for (size_t I = 0; I < Size; ++I) {
      Value ^= P[I];
      Value *= 1099511628211ULL;
    }
  }
  template <class T>
  void Add(const T& X) {
    Bytes(&X, sizeof X);
  }
  void Add(double X) {
    uint64_t Bits;
    std::memcpy(&Bits, &X, sizeof Bits);
    Add(Bits);
  }

  void Node(const TVantNode& Line) {
    Add(Line.Kind);
    Add(Line.Number);
    Add(Line.Production);
    Add(Line.Disposal);
    Add(Line.Result(0));
    Add(Line.Result(1));
    Add(Line.Status);
    for (uint8_t Route : Line.RouteStatus) Add(Route);
    Add(Line.ResultUnit);
    for (int Route = 0; Route <= RouteCount; ++Route) {
      Add(Line.ShareOf(Route));
      Add(Line.IsOwnShare(Route));
    }
    Add(Line.ChildCount());
    for (int I = 0; I < Line.ChildCount(); ++I) Node(*Line.ChildAt(I));
  }

  void Project(TProject& Project) {
    Node(*Project.Root);
    Add(Project.DisplayUnit);
    Add(Project.ScaleFactor);
    for (const TRange& Range : Project.PhaseRanges) {
      Add(Range.Min);
      Add(Range.Max);
    }
    Add(Project.DbRefs().Count());
    for (const TQxObject* Item : Project.DbRefs().List()) {
      const auto* Ref = dynamic_cast<const TVantDBRef*>(Item);
      Add(Ref ? Ref->Id : -1);
      Add(Ref ? Ref->UseCount : -1);
    }
  }
};

// Main values scaled by a power of ten, so that the display unit changes
// upwards, downwards or not at all.
void ScaleMainValues(TVantNode& Node, double Factor) {
  for (TIndicatorPnts* Grid : {Node.Points.get(), Node.CO2.get()}) {
    const TFvRec Main = Grid->MainValue(MainRowId);
    if (!IsUnknownFv(Main)) Grid->SetMainValue(MainRowId, MakeFv(Main.Value * Factor, 6));
  }
  for (int I = 0; I < Node.ChildCount(); ++I) ScaleMainValues(*Node.ChildAt(I), Factor);
}

// Edits every third line of the active grid through the grid's setters.
void EditLines(TVantNode& Node, int& Counter) {
  for (int I = 0; I < Node.ChildCount(); ++I) {
    TVantNode& Line = *Node.ChildAt(I);
    if (++Counter % 3 == 0) {
      TIndicatorPnts& Grid = Line.ActiveGrid();
      Grid.SetMainValue(MainRowId, MakeFv(Counter / 8.0, 3));
      Grid.SetCellValue(MainRowId, 1 + Counter % RouteCount,
                        Counter % 2 ? UnknownFv : MakeFv(-Counter / 4.0, 3));
      if (Counter % 4 == 0) Grid.SetMainNumber(MainRowId, Counter * 1.5);
    }
    EditLines(Line, Counter);
  }
}

struct TExpected {
  bool CO2;
  uint64_t Results;
  uint64_t Images;
};

}  // namespace

TEST_F(ModelTest, CalculationFingerprintsStayTheSame) {
  // Taken from the calculation and the stream before they were made faster.
  const TExpected Expected[] = {
      {false, 0xf9997f2a2ad2e430ULL, 0x5ca547eb476b6aa0ULL},
      {true, 0x1a22b16c959e9cdbULL, 0x433edb2ed937f654ULL},
  };
  for (const TExpected& Mode : Expected) {
    SCOPED_TRACE(Mode.CO2 ? "CO2" : "points");
    TFingerprint Results, Images;
    for (unsigned Seed = 1; Seed <= 300; ++Seed) {
      ShowCO2 = Mode.CO2;
      std::unique_ptr<TProject> Project = TRandomTree(Seed * 7919).Make();
      ScaleMainValues(*Project->Root, std::pow(10.0, static_cast<int>(Seed % 11) - 5));
      // A reference no line uses, which the calculation drops.
      if (Seed % 4 == 0) Project->FindOrAddDbRef("Unused", "Method", 3);

      for (bool AutoScale : {true, true, false, true}) {
        Project->Calculate(AutoScale);
        Results.Project(*Project);
      }
      // The other display mode and back, with the same objects.
      ShowCO2 = !Mode.CO2;
      Project->Calculate(true);
      Results.Project(*Project);
      ShowCO2 = Mode.CO2;
      Project->Calculate(true);
      Results.Project(*Project);

      int Counter = static_cast<int>(Seed);
      EditLines(*Project->Root, Counter);
      Project->Calculate(true);
      Results.Project(*Project);

      // A line replaced by a copy of itself.
      if (Project->ProductNode->ChildCount() > 0) {
        auto Copy = std::make_unique<TVantNode>();
        Copy->Assign(*Project->ProductNode->ChildAt(0));
        Project->ProductNode->ReplaceChild(0, std::move(Copy));
        Project->Calculate(true);
        Results.Project(*Project);
      }

      const TBytes Image = ImageOf(Project.get());
      Images.Bytes(Image.data(), Image.size());
      std::unique_ptr<TQxObject> Root = ReadImage(Image);
      auto* Read = dynamic_cast<TProject*>(Root.get());
      ASSERT_NE(Read, nullptr);
      Read->Calculate(true);
      Results.Project(*Read);
      EXPECT_EQ(ImageOf(Read), Image);
    }
    EXPECT_EQ(Results.Value, Mode.Results) << std::hex << Results.Value;
    EXPECT_EQ(Images.Value, Mode.Images) << std::hex << Images.Value;
  }
}

#ifdef VANTOR_BINARY_DIR
// The databases and examples the build makes are written again to the very
// bytes they hold.
TEST_F(ModelTest, BuiltFilesAreWrittenAgainByteForByte) {
  const char* const Files[] = {"data/sample-ghg-factors.vpd", "data/sample-food-ef31.vpd",
                               "examples/water-filter.vpj", "examples/kettle.vpj"};
  for (const char* Name : Files) {
    SCOPED_TRACE(Name);
    std::ifstream In(std::string(VANTOR_BINARY_DIR) + "/" + Name, std::ios::binary);
    ASSERT_TRUE(In) << "built with the program";
    const TBytes Built((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    std::unique_ptr<TQxObject> Root = ReadImage(Built);
    ASSERT_NE(Root, nullptr);
    if (auto* Project = dynamic_cast<TProject*>(Root.get())) Project->Calculate(true);
    EXPECT_EQ(ImageOf(Root.get()), Built);
  }
}
#endif
