// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/stat.h>
#include <tuple>

#include "modelfixture.h"

TEST_F(ModelTest, MaterialProductionConvertsUnits) {
  TProject Project("me", 0);
  TVantNode& Part = AddPart(*Project.ProductNode, nkProductionPart, "Housing", 3);
  // 2 kg of a material whose value is given per gram.
  TVantNode& Steel = AddLine(Part, nkMaterial, "Steel", 2, UnitKg, 27, 0.5);
  Project.Calculate(false);
  EXPECT_EQ(Steel.Number, 3);
  EXPECT_DOUBLE_EQ(Steel.Production, 3000);
  EXPECT_DOUBLE_EQ(Project.ProductNode->Production, 3000);
  EXPECT_EQ(Steel.ResultUnit, UnitMPt);
  EXPECT_EQ(Project.DisplayUnit, UnitMPt);
}

TEST_F(ModelTest, DisposalFollowsSharesAndUnknownRoutesAreMarked) {
  TProject Project("me", 0);
  SetOwnShares(*Project.ProductNode, {0, 0, 5000, 0, 5000});
  TVantNode& Part = AddPart(*Project.ProductNode, nkProductionPart, "Housing", 1);
  TVantNode& Steel = AddLine(Part, nkMaterial, "Steel", 1, UnitKg, UnitKg, 1);
  SetRouteValues(Steel, {ZeroFv, ZeroFv, MakeFv(-10), UnknownFv, MakeFv(4)});
  Project.Calculate(false);

  EXPECT_DOUBLE_EQ(Steel.Disposal, -3);
  EXPECT_DOUBLE_EQ(Project.ProductNode->Disposal, -3);
  EXPECT_EQ(Steel.ShareOf(3), 5000) << "inherited shares are copied";
  // The unknown Incineration value counts although its share is 0.
  EXPECT_EQ(Steel.RouteStatus[4], 1);
  EXPECT_EQ(Steel.Status, 1);
  for (const TVantNode* Node : {&Part, Project.ProductNode, Project.Root.get()}) {
    EXPECT_EQ(Node->RouteStatus[4], 2);
    EXPECT_EQ(Node->Status, 2);
    EXPECT_EQ(Node->RouteStatus[3], 0);
  }
  EXPECT_EQ(Project.UseNode->Status, 0);
  EXPECT_DOUBLE_EQ(Project.PhaseRanges[rgDisposal].Min, -3);
  EXPECT_DOUBLE_EQ(Project.PhaseRanges[rgDisposal].Max, 0);
}

TEST_F(ModelTest, UnknownAndUnlistedValuesCountAsZero) {
  TProject Project("me", 0);
  TVantNode& Unknown = AddLine(*Project.ProductNode, nkEnergy, "Power", 1, 9, 9, 0);
  Unknown.ActiveGrid().SetMainValue(MainRowId, UnknownFv);
  TVantNode& Unlisted = AddLine(*Project.ProductNode, nkEnergy, "Odd", 1, 999, 9, 5);
  Project.Calculate(false);
  EXPECT_EQ(Unknown.Production, 0);
  EXPECT_EQ(Unknown.Status, 0) << "an unknown main value raises no marker";
  EXPECT_EQ(Unlisted.Production, 0);
}

// A result resting on a line whose main value is unknown in the shown
// indicator is marked up to the life cycle; the value still counts as 0,
// and an unknown value of the other indicator marks nothing.
TEST_F(ModelTest, UnknownMainValuesMarkTheResultsThatRestOnThem) {
  struct TCase {
    const char* Name;
    uint8_t Kind;
    bool UnderUse;
    bool Co2Unknown;  // the value left unknown is the CO2 one, else the points one
  };
  const TCase Cases[] = {
      {"material in production", nkMaterial, false, false},
      {"transport in production", nkTransport, false, false},
      {"energy in use", nkEnergy, true, false},
      {"services in use, CO2", nkServices, true, true},
  };
  for (bool ShowingCO2 : {false, true}) {
    ShowCO2 = ShowingCO2;
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (ShowingCO2 ? " shown in CO2" : " shown in points"));
      TProject Project("me", 0);
      TVantNode& Phase = C.UnderUse ? *Project.UseNode : *Project.ProductNode;
      TVantNode& Part = AddPart(Phase, C.UnderUse ? nkUsePart : nkProductionPart, "Part", 2);
      TVantNode& Known = AddLine(Phase, C.Kind, "Known", 1, UnitKg, UnitKg, 3);
      TVantNode& Line = AddLine(Part, C.Kind, "Line", 1, UnitKg, UnitKg, 0);
      (C.Co2Unknown ? *Line.CO2 : *Line.Points).SetMainValue(MainRowId, UnknownFv);
      (C.Co2Unknown ? *Line.Points : *Line.CO2).SetMainValue(MainRowId, MakeFv(5));
      Project.Calculate(false);
      const bool Shown = C.Co2Unknown == ShowingCO2;
      EXPECT_EQ(Line.MainStatus, Shown ? 1 : 0);
      EXPECT_EQ(Part.MainStatus, Shown ? 2 : 0);
      EXPECT_EQ(Phase.MainStatus, Shown ? 2 : 0);
      EXPECT_EQ(Project.Root->MainStatus, Shown ? 2 : 0);
      EXPECT_EQ(Known.MainStatus, 0);
      TVantNode& Other = C.UnderUse ? *Project.ProductNode : *Project.UseNode;
      EXPECT_EQ(Other.MainStatus, 0);
      EXPECT_EQ(Line.Production, Shown ? 0 : 10) << "the numbers stay as they were";
      EXPECT_EQ(Line.Status, Known.Status) << "the disposal markers are another matter";
    }
  }
  ShowCO2 = false;
}

TEST_F(ModelTest, PhaseTotalsRangesAndLifeCycle) {
  TProject Project("me", 0);
  SetOwnShares(*Project.ProductNode, {0, 0, 0, 0, 10000});
  TVantNode& Steel = AddLine(*Project.ProductNode, nkMaterial, "Steel", 2, UnitKg, UnitKg, 10);
  SetRouteValues(Steel, {ZeroFv, ZeroFv, ZeroFv, ZeroFv, MakeFv(1)});
  AddLine(*Project.ProductNode, nkProcessing, "Pressing", 1, UnitKg, UnitKg, -4);
  TVantNode& UsePart = AddPart(*Project.UseNode, nkUsePart, "Ten years", 10);
  AddLine(UsePart, nkEnergy, "Power", 3, 9, 9, 2);
  Project.Calculate(false);

  EXPECT_DOUBLE_EQ(Project.ProductNode->Production, 16);
  EXPECT_DOUBLE_EQ(Project.ProductNode->Disposal, 2);
  EXPECT_DOUBLE_EQ(Project.UseNode->Production, 60);
  EXPECT_DOUBLE_EQ(Project.Root->Result(0), 78);
  EXPECT_EQ(Project.Root->ResultText(0), "78");
  const TRange& Production = Project.PhaseRanges[rgProduction];
  EXPECT_DOUBLE_EQ(Production.Min, -4);
  EXPECT_DOUBLE_EQ(Production.Max, 20);
  EXPECT_DOUBLE_EQ(Project.PhaseRanges[rgUse].Max, 60);
  EXPECT_DOUBLE_EQ(Project.PhaseRanges[rgLifeCycle].Max, 78);
  EXPECT_DOUBLE_EQ(Project.PhaseRanges[rgLifeCycle].Min, -4);
}

TEST_F(ModelTest, AutoScalingPicksTheDisplayUnit) {
  struct TCase {
    bool Co2;
    double Value;
    int16_t Unit;
    double Shown;
  };
  const TCase Cases[] = {
      {false, 5000, 21, 5},      // mPt -> Pt
      {false, 5, UnitMPt, 5},    // stays
      {true, 0.002, 90, 2},      // kg CO2-eq -> g CO2-eq
      {true, 2500000, 93, 2.5},  // -> kton CO2-eq
  };
  for (const TCase& Case : Cases) {
    ShowCO2 = Case.Co2;
    TProject Project("me", 0);
    TVantNode& Line = AddLine(*Project.ProductNode, nkEnergy, "Power", 1, 9, 9, Case.Value);
    Project.Calculate(true);
    EXPECT_EQ(Project.DisplayUnit, Case.Unit) << Case.Value;
    EXPECT_NEAR(Project.Root->Result(0), Case.Shown, 1e-9 * Case.Shown);
    EXPECT_EQ(Line.ResultUnit, Case.Unit);
    EXPECT_NEAR(Project.PhaseRanges[rgLifeCycle].Max, Case.Shown, 1e-9 * Case.Shown);
    Project.Calculate(false);
    EXPECT_EQ(Project.DisplayUnit, Case.Co2 ? UnitKgCO2Eq : UnitMPt);
  }
}

TEST_F(ModelTest, UnusedReferencesGoAtTheNextCalculation) {
  TProject Project("me", 0);
  const int32_t Used = Project.FindOrAddDbRef("Base", "M", 1);
  const int32_t Unused = Project.FindOrAddDbRef("Other", "M", 2);
  AddLine(*Project.ProductNode, nkEnergy, "Power", 1, 9, 9, 1, Used);
  AddLine(*Project.ProductNode, nkEnergy, "Heat", 1, 9, 9, 1, Used);
  Project.Calculate(false);
  TVantDBRef* Ref = nullptr;
  ASSERT_TRUE(Project.FindDbRef(Used, Ref));
  EXPECT_EQ(Ref->UseCount, 2);
  EXPECT_FALSE(Project.FindDbRef(Unused, Ref));
  EXPECT_EQ(Project.DatabaseNames(), "Base");
}

class LinkedProjectTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    Dir = std::filesystem::temp_directory_path() /
          ("vantor-links-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(Dir);
    ModelTest::TearDown();
  }

  std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }

  // A project named Name whose life cycle totals Total mPt, saved as Name.vpj.
  std::unique_ptr<TProject> SaveProject(const std::string& Name, double Total) {
    auto Project = std::make_unique<TProject>("me", 0);
    Project->Root->Name = Name;
    AddLine(*Project->ProductNode, nkEnergy, "Power", 1, 9, 9, Total);
    Project->FileName = PathOf(Name + ".vpj");
    Project->SaveProject();
    return Project;
  }

  static TVantNode& AddLink(TProject& Project, const std::string& File, double Amount = 1) {
    TVantNode& Link = AddLine(*Project.UseNode, nkAdditionalLca, "", Amount, UnitX, UnitX, 0);
    Link.SetLcaFile(Project.FileName, File);
    return Link;
  }

  std::filesystem::path Dir;
};

TEST_F(LinkedProjectTest, ProjectWithoutLinksSucceeds) {
  TProject Project("me", 0);
  int Count = -1;
  bool Mismatch = true, Changed = true;
  EXPECT_TRUE(Project.RecalcAdditional(Count, Mismatch, Changed));
  EXPECT_EQ(Count, 0);
  EXPECT_FALSE(Mismatch);
  EXPECT_FALSE(Changed);
}

TEST_F(LinkedProjectTest, LinkedTotalsAreTakenOverThroughAChain) {
  auto Kettle = SaveProject("Kettle", 40);
  auto Heater = SaveProject("Heater", 2);
  AddLink(*Heater, Kettle->FileName);
  Heater->SaveProject();

  TProject House("me", 0);
  House.Root->Name = "House";
  House.FileName = PathOf("house.vpj");
  TVantNode& Link = AddLink(House, Heater->FileName, 3);
  EXPECT_EQ(Link.PathKind(), pkSameDir);

  int Count = 0;
  bool Mismatch = false, Changed = false;
  ASSERT_TRUE(House.RecalcAdditional(Count, Mismatch, Changed))
      << ::testing::PrintToString(Messages);
  EXPECT_EQ(Count, 2);
  EXPECT_TRUE(Changed);
  EXPECT_FALSE(Mismatch);
  EXPECT_EQ(Link.Name, "Heater");
  EXPECT_DOUBLE_EQ(Link.ActiveGrid().MainValue(MainRowId).Value, 42);
  EXPECT_EQ(Link.ActiveGrid().MainText(MainRowId), "42");
  House.Calculate(false);
  EXPECT_DOUBLE_EQ(House.UseNode->Production, 126);
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(LifeCycleCheckList->Count(), 1) << "only the project's own name stays listed";

  // Nothing changed since: a second run reports no change.
  ASSERT_TRUE(House.RecalcAdditional(Count, Mismatch, Changed));
  EXPECT_FALSE(Changed);
}

// A file keeps a total in 6 bytes: a project saved with the total of its
// link and opened again has not changed, though the total calculated anew
// holds more bits than the file kept.
TEST_F(LinkedProjectTest, ATotalComparesAtThePrecisionTheFileKeeps) {
  auto Filter = SaveProject("Filter", 0.1);
  TProject House("me", 0);
  House.Root->Name = "House";
  House.FileName = PathOf("house.vpj");
  AddLink(House, Filter->FileName, 3);
  int Count = 0;
  bool Mismatch = false, Changed = false;
  ASSERT_TRUE(House.RecalcAdditional(Count, Mismatch, Changed));
  EXPECT_TRUE(Changed);
  House.SaveProject();

  std::unique_ptr<TQxObject> Read;
  ASSERT_TRUE(ObjectStream->LoadFromFile(House.FileName, Read));
  auto& Opened = dynamic_cast<TProject&>(*Read);
  Opened.FileName = House.FileName;
  ASSERT_TRUE(Opened.RecalcAdditional(Count, Mismatch, Changed));
  EXPECT_FALSE(Changed);

  // A change the file can hold is still one.
  SaveProject("Filter", 0.1000001);
  ASSERT_TRUE(Opened.RecalcAdditional(Count, Mismatch, Changed));
  EXPECT_TRUE(Changed);
}

TEST_F(LinkedProjectTest, CircularAndMissingLinksFailWithTheirMessage) {
  auto Kettle = SaveProject("Kettle", 40);
  AddLink(*Kettle, Kettle->FileName);
  Kettle->SaveProject();

  int Count = 0;
  bool Mismatch = false, Changed = false;
  EXPECT_FALSE(Kettle->RecalcAdditional(Count, Mismatch, Changed));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], "Circular reference to life cycle 'Kettle' (" + Kettle->FileName +
                             ") in life cycle 'Kettle'.");

  Messages.clear();
  TProject House("me", 0);
  House.Root->Name = "House";
  House.FileName = PathOf("house.vpj");
  TVantNode& Missing = AddLink(House, PathOf("missing.vpj"));
  Missing.ActiveGrid().SetMainValue(MainRowId, MakeFv(7));
  TVantNode& Good = AddLink(House, SaveProject("Pot", 5)->FileName);
  EXPECT_FALSE(House.RecalcAdditional(Count, Mismatch, Changed));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], "Cannot find project file " + PathOf("missing.vpj") +
                             " with additional life cycle when calculating life cycle 'House'.");
  EXPECT_EQ(Missing.ActiveGrid().MainValue(MainRowId).Value, 7) << "the line keeps its value";
  EXPECT_EQ(Good.ActiveGrid().MainValue(MainRowId).Value, 5) << "the other lines go on";
}

TEST_F(LinkedProjectTest, FilesThatAreNoProjectAreNotUsed) {
  TVantDB Database;
  ObjectStream->SaveToFile(&Database, PathOf("processes.vpd"));
  std::ofstream(PathOf("garbage.vpj")) << "not a project";
  {
    const std::string Whole = PathOf("Whole.vpj");
    SaveProject("Whole", 3);
    std::filesystem::resize_file(Whole, std::filesystem::file_size(Whole) / 2);
    std::filesystem::rename(Whole, PathOf("damaged.vpj"));
  }

  TProject House("me", 0);
  House.Root->Name = "House";
  House.FileName = PathOf("house.vpj");
  AddLink(House, PathOf("processes.vpd"));
  AddLink(House, PathOf("garbage.vpj"));
  // Neither a folder nor a FIFO is read (one would not fit in memory, the
  // other would wait for a writer forever).
  std::filesystem::create_directory(PathOf("folder.vpj"));
  ASSERT_EQ(mkfifo(PathOf("fifo.vpj").c_str(), 0600), 0);
  AddLink(House, PathOf("folder.vpj"));
  AddLink(House, PathOf("fifo.vpj"));
  AddLink(House, PathOf("damaged.vpj"));
  AddLink(House, PathOf("missing.vpj"));
  TVantNode& Unnamed = AddLine(*House.UseNode, nkAdditionalLca, "", 1, UnitX, UnitX, 0);
  int Count = 0;
  bool Mismatch = false, Changed = false;
  EXPECT_FALSE(House.RecalcAdditional(Count, Mismatch, Changed));
  EXPECT_EQ(Count, 7);
  // Each with its own reason.
  const std::string Expected[] = {
      "File " + PathOf("processes.vpd") +
          " with additional life cycle is a process database, not a project (calculating life "
          "cycle 'House').",
      "File " + PathOf("garbage.vpj") +
          " with additional life cycle is not a project file of this program (calculating life "
          "cycle 'House').",
      "Cannot read project file " + PathOf("folder.vpj") +
          " with additional life cycle when calculating life cycle 'House':\rit is a folder, not "
          "a file.",
      "Cannot read project file " + PathOf("fifo.vpj") +
          " with additional life cycle when calculating life cycle 'House':\rit is not a regular "
          "file.",
      "Project file " + PathOf("damaged.vpj") +
          " with additional life cycle is damaged (calculating life cycle 'House'):\r",
      "Cannot find project file " + PathOf("missing.vpj") +
          " with additional life cycle when calculating life cycle 'House'.",
  };
  ASSERT_EQ(Messages.size(), std::size(Expected))
      << "a line without a file fails without a message";
  for (size_t I = 0; I < std::size(Expected); ++I)
    EXPECT_EQ(Messages[I].substr(0, Expected[I].size()), Expected[I]);
  EXPECT_GT(Messages[4].size(), Expected[4].size()) << "the stream's reason follows";
  EXPECT_EQ(Unnamed.Name, "");
}

TEST_F(LinkedProjectTest, TotalBeyondWhatAFileStoresIsNotTakenOver) {
  // Fits a file as an amount, not as the total of a line that links to it.
  auto Huge = std::make_unique<TProject>("me", 0);
  Huge->Root->Name = "Huge";
  AddLine(*Huge->UseNode, nkEnergy, "Power", 1.7e38, 9, 9, 10);
  Huge->FileName = PathOf("huge.vpj");
  Huge->SaveProject();

  TProject House("me", 0);
  House.Root->Name = "House";
  House.FileName = PathOf("house.vpj");
  TVantNode& Link = AddLink(House, Huge->FileName);
  Link.ActiveGrid().SetMainValue(MainRowId, MakeFv(7));
  int Count = 0;
  bool Mismatch = false, Changed = false;
  EXPECT_FALSE(House.RecalcAdditional(Count, Mismatch, Changed));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], "The total of life cycle 'Huge' (" + Huge->FileName +
                             ") is beyond what a project file can store; it is not taken over "
                             "into life cycle 'House'.");
  EXPECT_EQ(Link.ActiveGrid().MainValue(MainRowId).Value, 7) << "the line keeps its value";
  House.Calculate(true);
  EXPECT_NO_THROW(House.SaveProject());

  // Also when chosen for the line alone.
  Messages.clear();
  std::string Method;
  EXPECT_FALSE(Link.CalcLinkedLifeCycle(House.FileName, Count, Mismatch, Changed, Method, House));
  EXPECT_EQ(Messages.size(), 1u);
  EXPECT_NO_THROW(House.SaveProject());
}

TEST_F(LinkedProjectTest, OtherMethodIsReported) {
  auto Kettle = std::make_unique<TProject>("me", 0);
  Kettle->Root->Name = "Kettle";
  const int32_t Ref = Kettle->FindOrAddDbRef("Other", "IPCC 2007, 100 yr", 1);
  AddLine(*Kettle->ProductNode, nkEnergy, "Power", 1, 9, 9, 40, Ref);
  Kettle->FileName = PathOf("kettle.vpj");
  Kettle->SaveProject();

  TProject House("me", 0);
  House.FindOrAddDbRef("Base", "ReCiPe", 1);
  House.FileName = PathOf("house.vpj");
  TVantNode& Link = AddLink(House, Kettle->FileName);
  int Count = 0;
  bool Mismatch = false, Changed = false;
  EXPECT_TRUE(House.RecalcAdditional(Count, Mismatch, Changed));
  EXPECT_TRUE(Mismatch);
  EXPECT_DOUBLE_EQ(Link.ActiveGrid().MainValue(MainRowId).Value, 40) << "still calculated";
}

namespace {

// A database with a few processes of the given kinds.
std::unique_ptr<TVantDB> MakeDatabase(
    const std::string& Name, const std::string& Method, int16_t Number,
    std::initializer_list<std::tuple<uint8_t, const char*, int16_t, double>> Processes) {
  auto Db = std::make_unique<TVantDB>();
  Db->Name = Name;
  Db->Method = Method;
  Db->DbNumber = Number;
  for (const auto& [Kind, ProcessName, Unit, Value] : Processes) {
    auto& Category = static_cast<TCt&>(*Db->Categories->At(Kind - nkMaterial));
    if (Category.SubCategories().Count() == 0)
      Category.SubCategories().Add(std::make_unique<TSc>(0, lkNames, "General"));
    auto Process = std::make_unique<TVantBase>();
    Process->Kind = Kind;
    Process->Name = ProcessName;
    Process->UnitId = Unit;
    Process->RefValue = MakeFv(1);
    Process->Points->SetMainValue(MainRowId, MakeFv(Value));
    Process->Comment->Lines = {std::string("from ") + Name};
    static_cast<TSc&>(*Category.SubCategories().At(0)).ItemList().Add(std::move(Process));
  }
  return Db;
}

}  // namespace

TEST_F(ModelTest, UpdateSwitchesTheLinesOfOneReference) {
  TProject Project("me", 0);
  const int32_t Old = Project.FindOrAddDbRef("Alpha", "M", 1);
  const int32_t Kept = Project.FindOrAddDbRef("Beta", "M", 2);
  TVantNode& Steel = AddLine(*Project.ProductNode, nkMaterial, "Steel", 2, UnitKg, UnitKg, 1, Old);
  TVantNode& Power = AddLine(*Project.ProductNode, nkEnergy, "Power", 1, 9, 9, 1, Kept);
  auto NewDb =
      MakeDatabase("Zeta", "M2", 7, {{nkMaterial, "steel", 27, 0.002}, {nkEnergy, "Power", 9, 99}});

  ASSERT_TRUE(Project.UpdateProcesses(Old, *NewDb));
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(Steel.ProcessUnit, 27);
  EXPECT_EQ(Steel.UnitId, UnitKg) << "the amount and its unit stay";
  EXPECT_EQ(Steel.Name, "Steel");
  EXPECT_EQ(Steel.Comment->GetFirstLine(), "from Zeta");
  EXPECT_DOUBLE_EQ(Steel.RefValue.Value, 0.001) << "1 g expressed in kg";
  EXPECT_EQ(Power.Points->MainValue(MainRowId).Value, 1) << "the other reference is untouched";

  TVantDBRef* Ref = nullptr;
  ASSERT_TRUE(Project.FindDbRef(Old, Ref));
  EXPECT_EQ(Ref->Name, "Zeta");
  EXPECT_EQ(Ref->Method, "M2");
  EXPECT_EQ(Ref->DbNumber, 7);
  EXPECT_EQ(Project.DatabaseNames(), "Beta, Zeta") << "the list stays sorted by name";
  EXPECT_EQ(Project.FindOrAddDbRef("zeta", "", 0), Old);

  Project.Calculate(false);
  EXPECT_DOUBLE_EQ(Steel.Production, 2 * 0.002 / 0.001);
}

TEST_F(ModelTest, UpdateIsAllOrNothing) {
  TProject Project("me", 0);
  const int32_t Old = Project.FindOrAddDbRef("Alpha", "M", 1);
  TVantNode& Steel = AddLine(*Project.ProductNode, nkMaterial, "Steel", 2, UnitKg, UnitKg, 1, Old);
  AddLine(*Project.ProductNode, nkEnergy, "Power", 1, 9, 9, 1, Old);
  AddLine(*Project.ProductNode, nkTransport, "Truck", 1, 36, 36, 1, Old);
  AddLine(*Project.ProductNode, nkTransport, "TRUCK", 2, 36, 36, 1, Old);
  // Power exists only as a material: a process of another kind counts as missing.
  auto NewDb =
      MakeDatabase("Zeta", "M2", 7, {{nkMaterial, "Steel", 27, 5}, {nkMaterial, "Power", 9, 1}});
  const TBytes Before = ImageOf(&Project);

  // Every missing process is named at once, each once.
  EXPECT_FALSE(Project.UpdateProcesses(Old, *NewDb));
  EXPECT_EQ(Messages, std::vector<std::string>{
                          "Cannot find 2 processes in database 'Zeta'. Processes will not be "
                          "updated:\rEnergy process 'Power'\rTransport process 'Truck'"});
  EXPECT_EQ(ImageOf(&Project), Before);
  EXPECT_EQ(Steel.ProcessUnit, UnitKg);
  EXPECT_FALSE(Project.UpdateProcesses(12345, *NewDb)) << "an unknown reference";
  EXPECT_EQ(Messages.size(), 1u);

  // One missing process keeps the message of one.
  Messages.clear();
  auto Fewer =
      MakeDatabase("Zeta", "M2", 7, {{nkMaterial, "Steel", 27, 5}, {nkTransport, "Truck", 36, 1}});
  EXPECT_FALSE(Project.UpdateProcesses(Old, *Fewer));
  EXPECT_EQ(Messages, std::vector<std::string>{"Cannot find Energy process 'Power' in database "
                                               "'Zeta'. Processes will not be updated."});
  // With every process there, the count of the lines switched.
  auto All = MakeDatabase(
      "Zeta", "M2", 7,
      {{nkMaterial, "Steel", 27, 5}, {nkTransport, "Truck", 36, 1}, {nkEnergy, "Power", 9, 1}});
  int Updated = 0;
  EXPECT_TRUE(Project.UpdateProcesses(Old, *All, Updated));
  EXPECT_EQ(Updated, 4);
}

TEST_F(ModelTest, ReferencesRenamedToAnExistingNameSurviveCopiesAndFiles) {
  TProject Project("me", 0);
  const int32_t Old = Project.FindOrAddDbRef("Alpha", "M", 1);
  const int32_t Kept = Project.FindOrAddDbRef("Zeta", "M", 2);
  TVantNode& Steel = AddLine(*Project.ProductNode, nkMaterial, "Steel", 2, UnitKg, UnitKg, 1, Old);
  AddLine(*Project.ProductNode, nkEnergy, "Power", 1, 9, 9, 1, Kept);
  // The new edition of Alpha carries the name the other reference has.
  auto NewDb = MakeDatabase("zeta", "M", 7, {{nkMaterial, "Steel", UnitKg, 3}});
  ASSERT_TRUE(Project.UpdateProcesses(Old, *NewDb));
  ASSERT_EQ(Project.DbRefs().Count(), 2);
  const TBytes Image = ImageOf(&Project);

  std::unique_ptr<TProject> Cloned = CloneAs(Project);
  std::unique_ptr<TProject> Read = RoundTripAs(Project);
  ASSERT_NE(Read, nullptr);
  std::unique_ptr<TProject> ReadTwice = RoundTripAs(*CloneAs(*Read));
  for (TProject* Copy : {Cloned.get(), Read.get(), ReadTwice.get()}) {
    ASSERT_EQ(Copy->DbRefs().Count(), 2);
    TVantDBRef* Ref = nullptr;
    ASSERT_TRUE(Copy->FindDbRef(Old, Ref));
    EXPECT_EQ(Ref->DbNumber, 7);
    ASSERT_TRUE(Copy->FindDbRef(Kept, Ref));
    EXPECT_EQ(Ref->DbNumber, 2);
    EXPECT_EQ(ImageOf(Copy), Image);
    Copy->Calculate(false);
    EXPECT_EQ(Copy->DbRefs().Count(), 2) << "both references are in use";
  }

  // A second update on the copy, as the program makes it, still finds the
  // reference and its lines.
  auto Newer = MakeDatabase("Omega", "M", 8, {{nkMaterial, "Steel", UnitKg, 5}});
  ASSERT_TRUE(Cloned->UpdateProcesses(Old, *Newer));
  EXPECT_EQ(Cloned->DatabaseNames(), "Omega, Zeta");
  EXPECT_EQ(Steel.Points->MainValue(MainRowId).Value, 3) << "the original stays";
}

// A line calculates from its own copy of its grid's main row; whatever way
// the grid changes, the next calculation must see it, as a fresh copy of the
// project calculated from scratch does.
TEST_F(ModelTest, CalculationFollowsEveryChangeOfALinesGrid) {
  TProject Project("me", 0);
  SetOwnShares(*Project.ProductNode, {2000, 2000, 2000, 2000, 2000});
  TVantNode& Part = AddPart(*Project.ProductNode, nkProductionPart, "Housing", 2);
  TVantNode& Steel = AddLine(Part, nkMaterial, "Steel", 3, UnitKg, UnitKg, 1.5);
  SetRouteValues(Steel, {MakeFv(1), MakeFv(2), MakeFv(3), MakeFv(4), MakeFv(5)});
  Steel.CO2->SetMainValue(MainRowId, MakeFv(7));

  const struct {
    const char* Name;
    std::function<void()> Change;
  } Changes[] = {
      {"main value", [&] { Steel.ActiveGrid().SetMainValue(MainRowId, MakeFv(2.25)); }},
      {"main number", [&] { Steel.ActiveGrid().SetMainNumber(MainRowId, 0.125); }},
      {"route value", [&] { Steel.ActiveGrid().SetCellValue(MainRowId, 2, MakeFv(-8)); }},
      {"route unknown", [&] { Steel.ActiveGrid().SetCellValue(MainRowId, 3, UnknownFv); }},
      {"grid assigned",
       [&] {
         TIndicatorPnts Other;
         Other.SetMainValue(MainRowId, MakeFv(9));
         Steel.ActiveGrid().Assign(Other);
       }},
      {"grid read",
       [&] {
         TIndicatorPnts Other;
         Other.SetCellValue(MainRowId, 1, MakeFv(0.5));
         const TBytes Image = ImageOf(&Other);
         TQxStream In;
         RegisterStreamClasses(In);
         In.SetImage(Image.data(), Image.size());
         In.Seek(4);
         ASSERT_TRUE(In.ReadObjectInto(Steel.ActiveGrid()));
       }},
      {"grid replaced", [&] { Steel.Points = NewIndicatorGrid(); }},
      {"object of an unpacked grid",
       [&] {
         Steel.ActiveGrid().SetMainValue(MainRowId, MakeFv(4));
         TQxObject* Header = nullptr;
         ASSERT_TRUE(Steel.ActiveGrid().GetHeader(0, false, Header));
         static_cast<TVantPnt*>(Header)->Value = MakeFv(6);
       }},
      {"display mode", [&] { ShowCO2 = true; }},
      {"display mode back", [&] { ShowCO2 = false; }},
      {"line copied into",
       [&] {
         TVantNode Other(0);
         Other.Assign(Steel);
         Other.ActiveGrid().SetMainValue(MainRowId, MakeFv(3));
         Steel.Assign(Other);
       }},
  };
  Project.Calculate(true);
  for (const auto& Step : Changes) {
    SCOPED_TRACE(Step.Name);
    Step.Change();
    Project.Calculate(true);
    auto Fresh = std::unique_ptr<TProject>(static_cast<TProject*>(Project.Clone().release()));
    Fresh->Calculate(true);
    const TVantNode& Copy = *Fresh->ProductNode->ChildAt(0)->ChildAt(0);
    EXPECT_EQ(Steel.Production, Copy.Production);
    EXPECT_EQ(Steel.Disposal, Copy.Disposal);
    EXPECT_EQ(Steel.Status, Copy.Status);
    EXPECT_EQ(Project.ProductNode->Production, Fresh->ProductNode->Production);
  }
  ShowCO2 = false;
}

// The calculation walks a line's children from places the line keeps apart
// from its list (in the line itself for one or two children); every edit of
// the tree must reach them.
TEST_F(ModelTest, CalculationFollowsEveryEditOfTheTree) {
  TProject Project("me", 0);
  TVantNode& Part = AddPart(*Project.ProductNode, nkProductionPart, "Housing", 2);
  for (int I = 1; I <= 3; ++I) AddLine(Part, nkEnergy, "Power", I, 9, 9, 0.25 * I);
  auto NewLine = [](double Value) {
    auto Line = std::make_unique<TVantNode>(0);
    Line->Kind = nkEnergy;
    Line->UnitId = Line->ProcessUnit = 9;
    Line->Amount = OneFv;
    Line->ActiveGrid().SetMainValue(MainRowId, MakeFv(Value));
    return Line;
  };
  const struct {
    const char* Name;
    std::function<void()> Edit;
  } Edits[] = {
      {"removed", [&] { Part.RemoveChild(Part.ChildAt(1)); }},
      {"removed down to one", [&] { Part.RemoveChild(Part.ChildAt(0)); }},
      {"detached to none", [&] { Project.UseNode->AddChild(Part.DetachChild(Part.ChildAt(0))); }},
      {"inserted", [&] { Part.InsertChild(0, NewLine(4)); }},
      {"inserted up to three",
       [&] {
         Part.AddChild(NewLine(8));
         Part.InsertChild(1, NewLine(16));
       }},
      {"replaced", [&] { Part.ReplaceChild(2, NewLine(32)); }},
      {"copied into",
       [&] {
         TVantNode Other(0);
         Other.Assign(*Project.ProductNode);
         Other.ChildAt(0)->RemoveChild(Other.ChildAt(0)->ChildAt(0));
         Project.ProductNode->Assign(Other);
       }},
  };
  Project.Calculate(true);
  for (const auto& Step : Edits) {
    SCOPED_TRACE(Step.Name);
    Step.Edit();
    Project.Calculate(true);
    auto Fresh = std::unique_ptr<TProject>(static_cast<TProject*>(Project.Clone().release()));
    Fresh->Calculate(true);
    EXPECT_EQ(Project.ProductNode->Production, Fresh->ProductNode->Production);
    EXPECT_EQ(Project.UseNode->Production, Fresh->UseNode->Production);
    EXPECT_EQ(Project.Root->Result(0), Fresh->Root->Result(0));
  }
  EXPECT_NE(Project.ProductNode->Production, 0);
}
