// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "filepath.h"
#include "modelfixture.h"
#include "objectblocks.h"
#include "qxerrors.h"

TEST(NodeTablesTest, NamesAndTheirBounds) {
  EXPECT_EQ(KindName(0), "");
  EXPECT_EQ(KindName(10), "Services&Infrastructure");
  EXPECT_EQ(KindName(11), "Additional LCA");
  EXPECT_EQ(PhaseName(4), "Disposal");
  EXPECT_EQ(RouteName(3), "Recycling");
  EXPECT_EQ(PathKindName(3), "SameDrive");
  for (auto Lookup : {&KindName, &PhaseName, &RouteName}) {
    try {
      Lookup(12);
      FAIL() << "expected EListError";
    } catch (const EListError& E) {
      EXPECT_STREQ(E.what(), "List out of index bound");
    }
    EXPECT_THROW(Lookup(-1), EListError);
  }
}

TEST(NodeTablesTest, PhasesAndParents) {
  struct TCase {
    uint8_t Kind;
    bool Production, Use, Disposal;
  };
  const TCase Cases[] = {
      {nkLifeCycle, true, true, true},       {nkProduct, true, false, true},
      {nkUse, false, true, false},           {nkMaterial, true, false, true},
      {nkEnergy, true, true, false},         {nkProcessing, true, false, false},
      {nkAdditionalLca, false, true, false}, {nkNone, false, false, false},
  };
  for (const TCase& Case : Cases) {
    TVantBase Base;
    Base.Kind = Case.Kind;
    EXPECT_EQ(Base.BelongsToPhase(phProduction), Case.Production) << int(Case.Kind);
    EXPECT_EQ(Base.BelongsToPhase(phUse), Case.Use) << int(Case.Kind);
    EXPECT_EQ(Base.BelongsToPhase(phDisposal), Case.Disposal) << int(Case.Kind);
    EXPECT_EQ(Base.BelongsToPhase(phLifeCycle), Case.Kind != nkNone);
  }

  auto Node = [](uint8_t Kind) {
    auto N = std::make_unique<TVantNode>(0);
    N->Kind = Kind;
    return N;
  };
  EXPECT_FALSE(Node(nkMaterial)->CanPasteInto(*Node(nkUsePart)));
  EXPECT_FALSE(Node(nkUsePart)->CanPasteInto(*Node(nkProductionPart)));
  EXPECT_TRUE(Node(nkEnergy)->CanPasteInto(*Node(nkProductionPart)));
  EXPECT_TRUE(Node(nkEnergy)->CanPasteInto(*Node(nkUse)));
  EXPECT_TRUE(Node(nkAdditionalLca)->CanPasteInto(*Node(nkUsePart)));
  EXPECT_FALSE(Node(nkProduct)->CanPasteInto(*Node(nkLifeCycle)));
  EXPECT_FALSE(Node(nkMaterial)->CanPasteInto(*Node(nkMaterial)));
}

TEST_F(ModelTest, NewLineTakesTheUnitOfTheDisplayMode) {
  EXPECT_EQ(TVantNode(0).UnitId, UnitMPt);
  ShowCO2 = true;
  TVantNode Line(3);
  EXPECT_EQ(Line.UnitId, UnitKgCO2Eq);
  EXPECT_EQ(Line.DbRefId, 3);
  EXPECT_EQ(Line.ProcessUnit, UnitKg);
  EXPECT_TRUE(IsUnknownFv(Line.ActiveGrid().CellValue(MainRowId, 3)));
  EXPECT_EQ(&Line.ActiveGrid(), Line.CO2.get());
}

TEST_F(ModelTest, TreeOperationsKeepParents) {
  TProject Project("me", 0);
  TVantNode& Part = AddPart(*Project.ProductNode, nkProductionPart, "Housing", 1);
  TVantNode& Steel = AddLine(Part, nkMaterial, "Steel", 2, UnitKg, UnitKg, 1);
  EXPECT_EQ(Steel.Parent, &Part);
  EXPECT_EQ(Steel.Depth(), 4);
  auto Glass = std::make_unique<TVantNode>(0);
  Glass->Name = "Glass";
  Part.InsertChild(0, std::move(Glass));
  EXPECT_EQ(Part.ChildAt(0)->Name, "Glass");
  EXPECT_EQ(Part.ChildAt(0)->Parent, &Part);
  EXPECT_EQ(Part.ChildAt(2), nullptr);
  EXPECT_EQ(Part.ChildAt(-1), nullptr);
  auto Copper = std::make_unique<TVantNode>(0);
  Copper->Name = "Copper";
  Part.ReplaceChild(1, std::move(Copper));
  EXPECT_EQ(Part.ChildAt(1)->Name, "Copper");
  EXPECT_EQ(Part.ChildAt(1)->Parent, &Part);
  Part.RemoveChild(Part.ChildAt(0));
  EXPECT_EQ(Part.ChildCount(), 1);

  auto Copy = CloneAs(Part);
  EXPECT_EQ(Copy->ChildAt(0)->Parent, Copy.get());
  EXPECT_EQ(Copy->Parent, nullptr);
  EXPECT_TRUE(Stream.IsEqual(&Part, Copy.get()));
}

TEST_F(ModelTest, NodeImageEndsWithItsOwnFields) {
  TVantNode Line(7);
  Line.Kind = nkMaterial;
  Line.Name = "Steel";
  Line.Amount = ZeroFv;
  Line.ProcessUnit = UnitKg;
  Line.SetShare(3, 5000);
  Line.SetShare(5, 5000);
  const TBytes Image = ImageOf(&Line);
  const TBytes Tail(Image.end() - 38, Image.end());
  EXPECT_EQ(Tail, Bytes({{0xFF, 0xFF},                          // no children
                         {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0},  // amount 0
                         {28, 0},                               // process unit kg
                         {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0x88, 0x13, 0, 0, 0, 1, 0x88, 0x13},
                         {7, 0, 0, 0}}));  // DbRefId
  auto Copy = RoundTripAs(Line);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->ChildCount(), 0);
  EXPECT_EQ(Copy->ShareOf(3), 5000);
  EXPECT_TRUE(Copy->IsOwnShare(5));
  EXPECT_FALSE(Copy->IsOwnShare(4));
}

TEST_F(ModelTest, NodeWithForeignChildIsRefused) {
  TVantNode Line(0);
  TQxStream Writer;
  RegisterStreamClasses(Writer);
  // A node image whose children list holds a plain object.
  TCollection Children;
  Children.Add(std::make_unique<TQxObject>());
  Writer.WriteRoot(&Line);
  TBytes Image = Writer.Image();
  const TBytes Nil{0xFF, 0xFF};
  Writer.WriteRoot(&Children);
  const TBytes ListImage(Writer.Image().begin() + 4, Writer.Image().end());
  const size_t At = Image.size() - 38;
  ASSERT_EQ(TBytes(Image.begin() + At, Image.begin() + At + 2), Nil);
  Image.erase(Image.begin() + At, Image.begin() + At + 2);
  Image.insert(Image.begin() + At, ListImage.begin(), ListImage.end());
  EXPECT_THROW(ReadImage(Image), EQxStream);
}

TEST_F(ModelTest, SharesMustAddUpToAHundredPercent) {
  struct TCase {
    int16_t Shares[5];
    bool Passes;
  };
  const TCase Cases[] = {
      {{0, 0, 0, 0, 0}, false},         {{2500, 2500, 2500, 2500, 0}, true},
      {{3333, 3333, 3333, 1, 0}, true}, {{3333, 3333, 3333, 0, 0}, false},
      {{0, 0, 0, 0, 10000}, true},
  };
  for (const TCase& Case : Cases) {
    TProject Project("me", 0);
    TVantNode& Product = *Project.ProductNode;
    for (int Route = 1; Route <= RouteCount; ++Route)
      Product.SetShare(Route, Case.Shares[Route - 1]);
    AddLine(Product, nkMaterial, "Steel", 1, UnitKg, UnitKg, 1);
    Project.Calculate(false);
    const TVantNode* Offending = nullptr;
    EXPECT_EQ(Product.CheckShares(Offending), Case.Passes);
    EXPECT_EQ(Offending, Case.Passes ? nullptr : &Product);
  }

  // An own share below stops the walk at that line.
  TProject Project("me", 0);
  for (int Route = 1; Route <= RouteCount; ++Route) Project.ProductNode->SetShare(Route, 2000);
  TVantNode& Steel = AddLine(*Project.ProductNode, nkMaterial, "Steel", 1, UnitKg, UnitKg, 1);
  Steel.SetShare(1, 0);
  Project.Calculate(false);
  const TVantNode* Offending = nullptr;
  EXPECT_FALSE(Project.ProductNode->CheckShares(Offending));
  EXPECT_EQ(Offending, &Steel);
}

TEST_F(ModelTest, ShareTextsShowUnknownRoutes) {
  TVantNode Line(0);
  Line.SetShare(1, 1250);
  Line.RouteStatus = {0, 0, 1, 0, 0, 0};
  Line.SetShare(3, 5000);
  Line.RouteStatus[3] = 2;
  EXPECT_EQ(Line.ShareText(1), "12.5 %");
  EXPECT_EQ(Line.ShareText(2), "#");
  EXPECT_EQ(Line.ShareText(3), "50 %#");
  EXPECT_EQ(Line.ShareText(9), "");
}

TEST_F(ModelTest, TextLinesOfProductionAndDisposal) {
  TProject Project("me", 0);
  TVantNode& Part = AddPart(*Project.ProductNode, nkProductionPart, "Housing", 2);
  TVantNode& Steel = AddLine(Part, nkMaterial, "Steel", 1.5, UnitKg, UnitKg, 10);
  for (int Route = 1; Route <= RouteCount; ++Route)
    Steel.ActiveGrid().SetCellValue(MainRowId, Route, OneFv);
  AddLine(Part, nkEnergy, "Power", 3, 9, 9, 1);
  AddLine(*Project.ProductNode, nkTransport, "Truck", 1, 36, 36, 1);
  for (int Route = 1; Route <= RouteCount; ++Route) Project.ProductNode->SetShare(Route, 2000);
  Project.Calculate(false);

  std::vector<std::string> Disposal;
  Project.ProductNode->TextLines(1, Disposal);
  ASSERT_EQ(Disposal.size(), 3u);
  EXPECT_EQ(Disposal[0].substr(0, 8), "Product\t");
  EXPECT_EQ(Disposal[1].substr(0, 10), "  Housing\t");
  EXPECT_EQ(Disposal[2], "    Steel\t20 %\t20 %\t20 %\t20 %\t20 %\t3");

  std::vector<std::string> Production;
  EXPECT_FALSE(Project.ProductNode->GetTextLines(Production));
  ASSERT_EQ(Production.size(), 5u);
  EXPECT_EQ(Production[2], "    Steel\t1.5\tkg\t2\t30");
  EXPECT_EQ(Production[3], "    Power\t3\tkWh\t2\t6");
}

struct TPathCase {
  const char* ProjectFile;
  const char* File;
  uint8_t Kind;
  const char* Stored;
};

void PrintTo(const TPathCase& Case, std::ostream* Out) {
  *Out << Case.File;
}

class LcaFileTest : public ModelTest, public ::testing::WithParamInterface<TPathCase> {};

TEST_P(LcaFileTest, IsStoredRelativeAndResolvesBack) {
  const TPathCase& Case = GetParam();
  TVantNode Line(0);
  Line.Kind = nkAdditionalLca;
  Line.SetLcaFile(Case.ProjectFile, Case.File);
  EXPECT_EQ(Line.PathKind(), Case.Kind);
  EXPECT_EQ(Line.GetAttrStr(atLcaFile), Case.Stored);
  // Paths compare without regard to ASCII case, as the stored forms do.
  EXPECT_TRUE(SameName(Line.LcaFilePath(Case.ProjectFile), ToSystemSeparators(Case.File)));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LcaFileTest,
    ::testing::Values(TPathCase{"C:\\p\\a.vpj", "C:\\p\\sub\\b.vpj", pkSubDir, "sub\\b.vpj"},
                      TPathCase{"C:\\p\\a.vpj", "C:\\p\\b.vpj", pkSameDir, "b.vpj"},
                      TPathCase{"C:\\p\\a.vpj", "c:\\P\\b.vpj", pkSameDir, "b.vpj"},
                      TPathCase{"C:\\p\\a.vpj", "C:\\q\\b.vpj", pkSameDrive, "q\\b.vpj"},
                      TPathCase{"C:\\p\\a.vpj", "D:\\x\\b.vpj", pkAbsolute, "D:\\x\\b.vpj"},
                      TPathCase{"/p/a.vpj", "/p/sub/b.vpj", pkSubDir, "sub/b.vpj"},
                      TPathCase{"/p/a.vpj", "/p/b.vpj", pkSameDir, "b.vpj"},
                      TPathCase{"/p/a.vpj", "/q/b.vpj", pkSameDrive, "q/b.vpj"},
                      // Here folders differing in case are other folders.
                      TPathCase{"/p/a.vpj", "/P/b.vpj", pkSameDrive, "P/b.vpj"},
                      TPathCase{"/p/a.vpj", "/P/sub/b.vpj", pkSameDrive, "P/sub/b.vpj"},
                      TPathCase{"", "/q/b.vpj", pkAbsolute, "/q/b.vpj"}));

TEST_F(ModelTest, LcaFilesFromAnotherSystemResolveHere) {
  TVantNode Line(0);
  Line.SetAttrStr(atLcaFile, "q\\b.vpj");
  Line.SetPathKind(pkSameDrive);
  EXPECT_EQ(Line.LcaFilePath("/p/a.vpj"), "/q/b.vpj");
  Line.SetPathKind(pkSubDir);
  EXPECT_EQ(Line.LcaFilePath("/p/a.vpj"), "/p/q/b.vpj");
  Line.SetAttrStr(atLcaFile, "");
  EXPECT_EQ(Line.LcaFilePath("/p/a.vpj"), "");
}

// Lines live side by side in blocks of their own; made and freed in any
// order, each keeps what was put into it.
TEST_F(ModelTest, LinesMadeAndFreedInAnyOrderKeepTheirContents) {
  std::vector<std::unique_ptr<TVantNode>> Lines;
  auto Make = [&](int Count) {
    for (int I = 0; I < Count; ++I) {
      Lines.push_back(std::make_unique<TVantNode>(static_cast<int32_t>(Lines.size())));
      Lines.back()->Name = "Line " + std::to_string(Lines.size() - 1);
    }
  };
  auto Check = [&] {
    for (size_t I = 0; I < Lines.size(); ++I)
      if (Lines[I]) {
        ASSERT_EQ(Lines[I]->DbRefId, static_cast<int32_t>(I));
        ASSERT_EQ(Lines[I]->Name, "Line " + std::to_string(I));
      }
  };
  Make(1000);
  for (size_t I = 1; I < Lines.size(); I += 2) Lines[I].reset();
  Make(700);
  Check();
  for (size_t I = Lines.size(); I-- > 0;)
    if (I % 3 != 0) Lines[I].reset();
  Make(300);
  Check();
  std::unique_ptr<TQxObject> Copy = Lines.back()->Clone();
  Lines.clear();
  EXPECT_EQ(static_cast<TVantNode*>(Copy.get())->Name, "Line 1999");
}

namespace {

// A comment that tells when its line is freed.
class TTrackedComment : public TQxStrings {
 public:
  explicit TTrackedComment(bool* AFreed) : Freed(AFreed) {}
  ~TTrackedComment() override { *Freed = true; }

 private:
  bool* Freed;
};

void SetChildListsOwning(TVantNode& Node, bool Owning) {
  if (Node.ChildCount() == 0) return;
  const_cast<TCollection&>(Node.GetChildren()).OwnsItems = Owning;
  for (int I = 0; I < Node.ChildCount(); ++I) SetChildListsOwning(*Node.ChildAt(I), Owning);
}

}  // namespace

// A file decides nothing about who owns a line's children: with the flag of
// every child list stored off, a line added, deleted and put back by undo,
// and a loaded line deleted, are freed exactly once, by whoever holds them.
// The file is written back as it was read.
TEST_F(ModelTest, LinesOwnTheirChildrenWhateverTheFileSays) {
  std::vector<std::pair<std::string, TBytes>> Sources;
  {
    TProject Made("Ownership", 46000);
    TVantNode& Part = AddPart(*Made.ProductNode, nkProductionPart, "Base", 1);
    AddLine(Part, nkMaterial, "Steel", 0.4, UnitKg, UnitKg, 2);
    AddLine(Part, nkEnergy, "Power", 3, UnitKg, UnitKg, 1);
    AddLine(*Made.UseNode, nkEnergy, "Heating", 90, UnitKg, UnitKg, 1);
    Sources.emplace_back("a project made here", ImageOf(&Made));
  }
  // The example kettle where the build makes it; a build of the core alone
  // (such as the one with the sanitizers) is told where one is by
  // VANTOR_KETTLE.
  std::string Kettle;
#ifdef VANTOR_BINARY_DIR
  Kettle = std::string(VANTOR_BINARY_DIR) + "/examples/kettle.vpj";
#endif
  if (const char* Given = std::getenv("VANTOR_KETTLE")) Kettle = Given;
  if (!Kettle.empty()) {
    std::ifstream In(Kettle, std::ios::binary);
    ASSERT_TRUE(In) << Kettle;
    Sources.emplace_back("the kettle", TBytes((std::istreambuf_iterator<char>(In)),
                                              std::istreambuf_iterator<char>()));
  }
  for (const auto& [Name, Original] : Sources) {
    SCOPED_TRACE(Name);
    TBytes Patched;
    {
      std::unique_ptr<TQxObject> Root = ReadImage(Original);
      auto* Project = dynamic_cast<TProject*>(Root.get());
      ASSERT_NE(Project, nullptr);
      SetChildListsOwning(*Project->Root, false);
      Patched = ImageOf(Project);
      SetChildListsOwning(*Project->Root, true);
    }
    ASSERT_NE(Patched, Original);

    std::unique_ptr<TQxObject> Root = ReadImage(Patched);
    std::unique_ptr<TProject> Project(dynamic_cast<TProject*>(Root.release()));
    ASSERT_NE(Project, nullptr);
    EXPECT_EQ(ImageOf(Project.get()), Patched);
    EXPECT_EQ(ImageOf(Project->Clone().get()), Patched);

    TVantNode* Part = Project->ProductNode;
    while (Part->ChildCount() > 0 && Part->ChildAt(0)->ChildCount() > 0) Part = Part->ChildAt(0);
    ASSERT_GT(Part->ChildCount(), 0);

    // Added, deleted (the step keeps it out of the tree) and put back by undo.
    bool AddedFreed = false;
    auto New = std::make_unique<TVantNode>();
    New->Kind = nkMaterial;
    New->Comment = std::make_unique<TTrackedComment>(&AddedFreed);
    TVantNode* Added = New.get();
    Part->InsertChild(Part->ChildCount(), std::move(New));
    std::unique_ptr<TVantNode> Out = Part->DetachChild(Added);
    Part->InsertChild(Part->ChildCount(), std::move(Out));

    // A line of the file deleted and kept by the step.
    bool LoadedFreed = false;
    TVantNode* Loaded = Part->ChildAt(0);
    Loaded->Comment = std::make_unique<TTrackedComment>(&LoadedFreed);
    std::unique_ptr<TVantNode> Kept = Part->DetachChild(Loaded);

    Project.reset();
    EXPECT_TRUE(AddedFreed) << "the added line went with its project";
    if (LoadedFreed) {
      static_cast<void>(Kept.release());
      FAIL() << "the project freed a line it had handed out";
    }
    Kept.reset();
    EXPECT_TRUE(LoadedFreed);
  }
}

// A line's comment and remarks are made only when written to: a line read
// without them holds none, reads them as empty, and writes and copies the
// same bytes as a line whose texts were made empty or filled.
struct TLineTextCase {
  const char* Name;
  void (*Fill)(TVantNode& Line);
  bool Made;
};

const TLineTextCase LineTextCases[] = {
    {"none", [](TVantNode&) {}, false},
    {"made empty",
     [](TVantNode& Line) {
       Line.Comment = std::make_unique<TQxStrings>();
       Line.Remarks->Clear();
     },
     false},
    {"filled",
     [](TVantNode& Line) {
       Line.Comment->SetText("first\r\nsecond");
       Line.Remarks->Lines.push_back("remark");
     },
     true},
};

class LineTextTest : public ModelTest, public ::testing::WithParamInterface<TLineTextCase> {};

TEST_P(LineTextTest, TextsAreMadeWhenWritten) {
  TVantNode Line(3);
  Line.Name = "Steel";
  GetParam().Fill(Line);
  const TBytes Image = ImageOf(&Line);
  std::unique_ptr<TQxObject> Root = ReadImage(Image);
  auto* Read = dynamic_cast<TVantNode*>(Root.get());
  ASSERT_NE(Read, nullptr);
  EXPECT_EQ(Read->Comment.get() != nullptr, GetParam().Made);
  EXPECT_EQ(Read->Remarks.get() != nullptr, GetParam().Made);
  const TVantNode& Shown = *Read;
  EXPECT_EQ(Shown.Comment->GetPlainText(), Line.Comment->GetPlainText());
  EXPECT_EQ(Shown.Remarks->GetPlainText(), Line.Remarks->GetPlainText());
  EXPECT_EQ(Read->Comment.get() != nullptr, GetParam().Made) << "reading made nothing";
  EXPECT_EQ(ImageOf(Read), Image);
  std::unique_ptr<TQxObject> Copy = Read->Clone();
  EXPECT_EQ(static_cast<TVantNode*>(Copy.get())->Comment.get() != nullptr, GetParam().Made);
  EXPECT_EQ(ImageOf(Copy.get()), Image);
  Read->Comment->Lines.push_back("added");
  EXPECT_EQ(Read->Comment->GetFirstLine(), GetParam().Made ? "first" : "added");
  EXPECT_NE(ImageOf(Read), Image);
}

INSTANTIATE_TEST_SUITE_P(Table, LineTextTest, ::testing::ValuesIn(LineTextCases),
                         [](const auto& Info) {
                           std::string Name = Info.param.Name;
                           for (char& C : Name)
                             if (C == ' ') C = '_';
                           return Name;
                         });

// The walk asks for the slot some places after a line's; that slot is found
// across blocks in the order they were made, and a block freed meanwhile is
// left out of that order, never reached.
TEST(ObjectBlocksTest, SlotsAfterFollowTheBlocksAsMade) {
  struct TItem {
    char Bytes[200];
  };
  using TPool = TObjectBlocks<sizeof(TItem), 8, 64>;
  TPool Pool;
  std::vector<void*> Slots;
  for (int I = 0; I < 300; ++I) Slots.push_back(Pool.Take());
  auto BlockOf = [](const void* Slot) {
    return reinterpret_cast<uintptr_t>(Slot) & ~uintptr_t(TPool::BlockBytes - 1);
  };
  // Where the blocks change.
  std::vector<size_t> Firsts{0};
  for (size_t I = 1; I < Slots.size(); ++I)
    if (BlockOf(Slots[I]) != BlockOf(Slots[I - 1])) Firsts.push_back(I);
  ASSERT_GE(Firsts.size(), 4u);
  for (size_t I = 0; I < Slots.size(); ++I) {
    EXPECT_EQ((reinterpret_cast<uintptr_t>(Slots[I]) + 8) % 64, 0u) << I;
    for (size_t Distance : {1, 5, 12})
      EXPECT_EQ(TPool::After(Slots[I], Distance),
                I + Distance < Slots.size() ? Slots[I + Distance] : nullptr)
          << I << "+" << Distance;
  }
  // The second block freed: from the first, the walk goes on in the third.
  for (size_t I = Firsts[1]; I < Firsts[2]; ++I) Pool.Give(Slots[I]);
  EXPECT_EQ(TPool::After(Slots[Firsts[1] - 1], 1), Slots[Firsts[2]]);
  EXPECT_EQ(TPool::After(Slots[Firsts[1] - 1], 3), Slots[Firsts[2] + 2]);
  for (size_t I = 0; I < Slots.size(); ++I)
    if (I < Firsts[1] || I >= Firsts[2]) Pool.Give(Slots[I]);
}
