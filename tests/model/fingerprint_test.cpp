// SPDX-License-Identifier: GPL-3.0-or-later
// Every bit the calculation leaves behind, over a few hundred random projects
// in both display modes, calculated again and again, after edits, after
// copying lines and after reading the saved file, folded into fingerprints
// per project and per line and compared with those in fingerprints.txt. A
// change of the calculation or of the stored bytes shows as a different
// fingerprint, named by its project and its first line that differs.
//
// The fingerprints were taken from the calculation as it stood while the
// earlier ones still held: those were taken before the calculation was made
// faster, over projects drawn with the library's own mapping of random
// numbers. To take them anew after a change meant to alter results, run the
// test with VANTOR_FINGERPRINTS_OUT naming a file and replace
// fingerprints.txt by it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

  // What the calculation leaves in one line, without its children.
  void Line(const TVantNode& Line) {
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
  }

  // What the calculation leaves in the project itself.
  void ProjectFields(TProject& Project) {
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

// The lines of a tree, depth-first from its root.
void LinesOf(TVantNode& Node, std::vector<TVantNode*>& Lines) {
  Lines.push_back(&Node);
  for (int I = 0; I < Node.ChildCount(); ++I) LinesOf(*Node.ChildAt(I), Lines);
}

// Where a line stands: the names from the root down.
std::string PathOf(const TVantNode& Line) {
  std::string Path = "'" + Line.Name + "'";
  for (const TVantNode* Node = Line.Parent; Node; Node = Node->Parent)
    Path = "'" + Node->Name + "' / " + Path;
  return Path;
}

// The fingerprints of one project: of everything, of its saved image, and
// of each line (what the calculation left in it and its own stored fields).
struct TProjectPrint {
  uint64_t Results = 0;
  uint64_t Image = 0;
  std::vector<uint32_t> Lines;
};
using TPrints = std::map<std::pair<bool, unsigned>, TProjectPrint>;

const char* ModeName(bool CO2) {
  return CO2 ? "CO2" : "points";
}

std::string Hex(uint64_t Value, int Digits) {
  std::ostringstream Text;
  Text << std::hex << std::setw(Digits) << std::setfill('0') << Value;
  return Text.str();
}

// One row per project: mode, seed, results, image, then the lines.
TPrints ReadPrints(const std::string& File) {
  TPrints Prints;
  std::ifstream In(File);
  std::string Row;
  while (std::getline(In, Row)) {
    std::istringstream Fields(Row);
    std::string Mode;
    unsigned Seed = 0;
    TProjectPrint Print;
    Fields >> Mode >> Seed >> std::hex >> Print.Results >> Print.Image;
    for (uint32_t Line; Fields >> Line;) Print.Lines.push_back(Line);
    Prints[{Mode == "CO2", Seed}] = Print;
  }
  return Prints;
}

void WritePrints(const std::string& File, const TPrints& Prints) {
  std::ofstream Out(File);
  for (const auto& [Key, Print] : Prints) {
    Out << ModeName(Key.first) << ' ' << Key.second << ' ' << Hex(Print.Results, 16) << ' '
        << Hex(Print.Image, 16);
    for (uint32_t Line : Print.Lines) Out << ' ' << Hex(Line, 8);
    Out << '\n';
  }
}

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

}  // namespace

TEST_F(ModelTest, CalculationFingerprintsStayTheSame) {
  const std::string File = std::string(VANTOR_SOURCE_DIR) + "/tests/model/fingerprints.txt";
  const TPrints Expected = ReadPrints(File);
  TPrints Taken;
  std::string FirstDifference;
  for (const bool CO2 : {false, true}) {
    for (unsigned Seed = 1; Seed <= 300; ++Seed) {
      ShowCO2 = CO2;
      std::unique_ptr<TProject> Project = TRandomTree(Seed * 7919).Make();
      ScaleMainValues(*Project->Root, std::pow(10.0, static_cast<int>(Seed % 11) - 5));
      // A reference no line uses, which the calculation drops.
      if (Seed % 4 == 0) Project->FindOrAddDbRef("Unused", "Method", 3);

      TFingerprint Results, Image;
      std::vector<TFingerprint> Lines;
      std::vector<TVantNode*> Names;
      // The tree keeps its shape through every step, the saved file's too.
      auto Record = [&](TProject& Calculated) {
        std::vector<TVantNode*> Now;
        LinesOf(*Calculated.Root, Now);
        if (Lines.empty()) Lines.resize(Now.size());
        ASSERT_EQ(Now.size(), Lines.size());
        for (size_t I = 0; I < Now.size(); ++I) {
          Lines[I].Line(*Now[I]);
          Results.Line(*Now[I]);
        }
        Results.ProjectFields(Calculated);
        Names = Now;
      };

      for (bool AutoScale : {true, true, false, true}) {
        Project->Calculate(AutoScale);
        Record(*Project);
      }
      // The other display mode and back, with the same objects.
      ShowCO2 = !CO2;
      Project->Calculate(true);
      Record(*Project);
      ShowCO2 = CO2;
      Project->Calculate(true);
      Record(*Project);

      int Counter = static_cast<int>(Seed);
      EditLines(*Project->Root, Counter);
      Project->Calculate(true);
      Record(*Project);

      // A line replaced by a copy of itself.
      if (Project->ProductNode->ChildCount() > 0) {
        auto Copy = std::make_unique<TVantNode>();
        Copy->Assign(*Project->ProductNode->ChildAt(0));
        Project->ProductNode->ReplaceChild(0, std::move(Copy));
        Project->Calculate(true);
        Record(*Project);
      }

      const TBytes Saved = ImageOf(Project.get());
      Image.Bytes(Saved.data(), Saved.size());
      std::unique_ptr<TQxObject> Root = ReadImage(Saved);
      auto* Read = dynamic_cast<TProject*>(Root.get());
      ASSERT_NE(Read, nullptr);
      Read->Calculate(true);
      Record(*Read);
      EXPECT_EQ(ImageOf(Read), Saved);
      // Each line's own stored fields, without its children.
      for (size_t I = 0; I < Names.size(); ++I) {
        TVantNode Own;
        Own.Assign(*Names[I]);
        while (Own.ChildCount() > 0) Own.RemoveChild(Own.ChildAt(0));
        const TBytes OwnImage = ImageOf(&Own);
        Lines[I].Bytes(OwnImage.data(), OwnImage.size());
      }

      TProjectPrint& Print = Taken[{CO2, Seed}];
      Print.Results = Results.Value;
      Print.Image = Image.Value;
      for (const TFingerprint& Line : Lines)
        Print.Lines.push_back(static_cast<uint32_t>(Line.Value ^ (Line.Value >> 32)));

      if (!FirstDifference.empty()) continue;
      const std::string Which =
          std::string("project of seed ") + std::to_string(Seed) + " (" + ModeName(CO2) + ")";
      const auto Known = Expected.find({CO2, Seed});
      if (Known == Expected.end()) {
        FirstDifference = Which + ": no fingerprint in " + File;
        continue;
      }
      const TProjectPrint& Old = Known->second;
      if (Old.Results == Print.Results && Old.Image == Print.Image && Old.Lines == Print.Lines)
        continue;
      const char* What = Old.Results != Print.Results ? "its results differ"
                         : Old.Image != Print.Image   ? "its saved image differs"
                                                      : "a line's fingerprint differs";
      if (Old.Lines.size() != Print.Lines.size()) {
        FirstDifference = Which + ": " + What + "; it has " + std::to_string(Print.Lines.size()) +
                          " lines, " + std::to_string(Old.Lines.size()) + " before";
        continue;
      }
      FirstDifference = Which + ": " + What + " in the project's own fields, in no line";
      // A line's results go into those of the lines above it: the line named
      // is the first that differs while none of its sub-lines does.
      const auto Differs = [&](size_t I) { return Old.Lines[I] != Print.Lines[I]; };
      size_t At = 0;
      while (At < Print.Lines.size() && !Differs(At)) ++At;
      if (At == Print.Lines.size()) continue;
      for (bool Deeper = true; Deeper;) {
        Deeper = false;
        for (size_t I = At + 1; I < Names.size() && Names[I]->Depth() > Names[At]->Depth(); ++I)
          if (Names[I]->Parent == Names[At] && Differs(I)) {
            At = I;
            Deeper = true;
            break;
          }
      }
      FirstDifference = Which + ": " + What + ", starting in line " + std::to_string(At) + " " +
                        PathOf(*Names[At]);
    }
  }
  if (const char* Out = std::getenv("VANTOR_FINGERPRINTS_OUT")) WritePrints(Out, Taken);
  EXPECT_EQ(FirstDifference, "");
}

#ifdef VANTOR_BINARY_DIR
// The databases and examples the build makes are written again to the very
// bytes they hold.
TEST_F(ModelTest, BuiltFilesAreWrittenAgainByteForByte) {
  const char* const Files[] = {"data/sample-ghg-factors.vpd", "data/sample-food-ef31.vpd",
                               "data/grid-electricity-by-country.vpd", "examples/water-filter.vpj",
                               "examples/kettle.vpj", "examples/kettle-steel.vpj"};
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
