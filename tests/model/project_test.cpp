// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "datetime.h"
#include "modelfixture.h"
#include "qxerrors.h"

namespace {

TBytes Slice(const TBytes& Image, size_t Offset, size_t Count) {
  if (Offset + Count > Image.size()) return {};
  return TBytes(Image.begin() + static_cast<std::ptrdiff_t>(Offset),
                Image.begin() + static_cast<std::ptrdiff_t>(Offset + Count));
}

TBytes SliceFrom(const TBytes& Image, size_t Offset) {
  return Offset > Image.size() ? TBytes{} : Slice(Image, Offset, Image.size() - Offset);
}

// The local date and time as a day count, from the system clock.
double LocalNow() {
  const std::time_t Seconds = std::time(nullptr);
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  return EncodeDate(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday) +
         (Local.tm_hour * 3600 + Local.tm_min * 60 + Local.tm_sec) / 86400.0;
}

TVantDBRef& RefOf(const TProject& Project, int Index) {
  return *dynamic_cast<TVantDBRef*>(Project.DbRefs().At(Index));
}

const TVantDBRef* AttachedRef(const TVantNode& Node) {
  TQxObject* Attr = nullptr;
  Node.FindAttr(atDbRef, Attr);
  return dynamic_cast<const TVantDBRef*>(Attr);
}

}  // namespace

class DatabaseTest : public ModelTest {
 protected:
  // A sub-category of the category at Position, added in name order.
  static TSc& AddSub(TVantDB& Db, int Position, const std::string& Name) {
    auto& Category = dynamic_cast<TCt&>(*Db.Categories->At(Position));
    return *Category.SubCategories().Add(std::make_unique<TSc>(0, lkNames, Name));
  }

  static TVantBase& AddProcess(TSc& Sub, uint8_t Kind, const std::string& Name, int16_t Unit,
                               double Points, double CO2) {
    auto Process = std::make_unique<TVantBase>();
    Process->Kind = Kind;
    Process->Name = Name;
    Process->UnitId = Unit;
    Process->Points->SetMainValue(MainRowId, MakeFv(Points));
    Process->CO2->SetMainValue(MainRowId, MakeFv(CO2));
    return *Sub.ItemList().Add(std::move(Process));
  }
};

TEST_F(DatabaseTest, NewDatabaseHasTheStandardCategories) {
  const double Before = LocalNow();
  TVantDB Db;
  const double After = LocalNow();

  struct TCase {
    uint8_t Code;
    const char* Name;
  };
  const TCase Cases[] = {
      {6, "Materials"},
      {7, "Energy"},
      {8, "Transport"},
      {9, "Processing"},
      {10, "Services&Infrastructure"},
  };
  ASSERT_EQ(Db.Categories->Count(), 5);
  for (int I = 0; I < 5; ++I) {
    const auto* Category = dynamic_cast<const TCt*>(Db.Categories->At(I));
    ASSERT_NE(Category, nullptr) << I;
    EXPECT_EQ(Category->GroupCode, Cases[I].Code) << I;
    EXPECT_EQ(Category->Name, Cases[I].Name) << I;
    EXPECT_EQ(Category->SubCategories().Count(), 0) << I;
  }
  EXPECT_EQ(Db.DbNumber, 0);
  EXPECT_EQ(Db.Method, "");
  EXPECT_TRUE(Db.Comment->Lines.empty());
  const double Second = 1.0 / 86400;
  EXPECT_GE(Db.Date, Before - Second);
  EXPECT_LE(Db.Date, After + Second);
}

TEST_F(DatabaseTest, FindProcessLooksInTheCategoryOfTheKind) {
  TVantDB Db;
  TVantBase& Steel = AddProcess(AddSub(Db, 0, "Metals"), nkMaterial, "Steel", UnitKg, 1, 2);
  // Sub-categories are searched in list order, which is by name.
  TSc& Heat = AddSub(Db, 1, "Heat");
  TSc& Electricity = AddSub(Db, 1, "Electricity");
  AddProcess(Heat, nkEnergy, "Mix", UnitKg, 5, 6);
  TVantBase& ElectricMix = AddProcess(Electricity, nkEnergy, "Mix", UnitP, 3, 4);

  struct TCase {
    int Kind;
    const char* Name;
    const TVantBase* Expected;
  };
  const TCase Cases[] = {
      {nkMaterial, "Steel", &Steel},        {nkMaterial, "STEEL", &Steel},
      {nkEnergy, "Mix", &ElectricMix},      {nkEnergy, "mix", &ElectricMix},
      {nkEnergy, "Steel", nullptr},         {nkTransport, "Mix", nullptr},
      {nkMaterial, "Iron", nullptr},        {nkNone, "Steel", nullptr},
      {nkAdditionalLca, "Steel", nullptr},  {nkAdditionalLca, "Mix", nullptr},
      {nkProductionPart, "Steel", nullptr},
  };
  for (const TCase& Case : Cases) {
    TVantBase* Found = &Steel;
    EXPECT_EQ(Db.FindProcess(Case.Kind, Case.Name, Found), Case.Expected != nullptr)
        << Case.Kind << " " << Case.Name;
    if (Case.Expected) {
      EXPECT_EQ(Found, Case.Expected) << Case.Kind << " " << Case.Name;
    }
  }
}

TEST_F(DatabaseTest, StoredDatabaseReadsBackWhole) {
  TVantDB Db;
  Db.Name = "Ecoinvent";
  Db.Method = "ReCiPe";
  Db.DbNumber = 258;
  Db.Date = EncodeDate(2023, 11, 2) + 0.75;
  Db.Comment->Lines = {"Version 3", "second line"};
  TVantBase& Steel = AddProcess(AddSub(Db, 0, "Metals"), nkMaterial, "Steel", UnitKg, 1.5, 2.25);
  for (int Route = 1; Route <= RouteCount; ++Route)
    Steel.Points->SetCellValue(MainRowId, Route, MakeFv(Route * 0.1));
  Steel.Comment->Lines = {"hot rolled"};
  AddProcess(AddSub(Db, 2, "Road"), nkTransport, "Truck", UnitKg, 0.5, 0.75);

  const TBytes Image = ImageOf(&Db);
  std::unique_ptr<TVantDB> Copy = RoundTripAs(Db);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->Name, "Ecoinvent");
  EXPECT_EQ(Copy->Method, "ReCiPe");
  EXPECT_EQ(Copy->DbNumber, 258);
  EXPECT_EQ(Copy->Date, Db.Date);
  EXPECT_EQ(Copy->Comment->Lines, Db.Comment->Lines);
  EXPECT_EQ(Copy->FileName, "");
  EXPECT_EQ(ImageOf(CloneAs(Db).get()), Image);
  const std::pair<int, const char*> Processes[] = {{nkMaterial, "Steel"}, {nkTransport, "Truck"}};
  for (const auto& [Kind, Name] : Processes) {
    TVantBase *Original, *Read;
    ASSERT_TRUE(Db.FindProcess(Kind, Name, Original));
    ASSERT_TRUE(Copy->FindProcess(Kind, Name, Read)) << Name;
    EXPECT_EQ(ImageOf(Read), ImageOf(Original)) << Name;
  }

  // Name, method, number and date follow the base part; then two nil records
  // where texts once stood, and the comment.
  TMainObject Base;
  const size_t DateAt =
      ImageOf(&Base).size() + StrBytes("Ecoinvent").size() + StrBytes("ReCiPe").size() + 2;
  EXPECT_EQ(Slice(Image, DateAt - 2, 2), TBytes({0x02, 0x01}));
  EXPECT_EQ(Slice(Image, DateAt + 8, 6), TBytes({0xFF, 0xFF, 0xFF, 0xFF, 0x65, 0x00}));
}

TEST_F(DatabaseTest, WhateverThePlaceholdersHoldIsReadAndDropped) {
  TVantDB Db;
  Db.Name = "Db";
  Db.Comment->Lines = {"kept"};
  const TBytes Image = ImageOf(&Db);
  auto RecordOf = [this](const TQxObject* Obj) { return SliceFrom(ImageOf(Obj), 4); };
  TQxStrings Text;
  Text.Lines = {"old text"};
  TIdLongintObj Number(5, 7);
  TCollection List;
  List.Add(std::make_unique<TObjStrObj>(1, "item"));
  List.Add(std::make_unique<TQxStrings>());
  const TBytes Nil = {0xFF, 0xFF};
  struct TCase {
    const char* What;
    TBytes First, Second;
  };
  const TCase Cases[] = {
      {"texts", RecordOf(&Text), RecordOf(&Text)},
      {"a number and nil", RecordOf(&Number), Nil},
      {"nil and a list", Nil, RecordOf(&List)},
      {"a database", RecordOf(&Db), RecordOf(&Number)},
  };
  TMainObject Base;
  const size_t NilsAt = ImageOf(&Base).size() + StrBytes("Db").size() + StrBytes("").size() + 2 + 8;
  ASSERT_EQ(Slice(Image, NilsAt, 4), TBytes({0xFF, 0xFF, 0xFF, 0xFF}));
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    const TBytes Filled =
        Bytes({Slice(Image, 0, NilsAt), Case.First, Case.Second, SliceFrom(Image, NilsAt + 4)});
    std::unique_ptr<TQxObject> Read = ReadImage(Filled);
    auto* Copy = dynamic_cast<TVantDB*>(Read.get());
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Stream.Position(), Filled.size());
    EXPECT_EQ(Copy->Comment->Lines, std::vector<std::string>{"kept"});
    EXPECT_EQ(ImageOf(Copy), Image) << "written back as empty places";
  }
}

TEST(DbRefTest, UseCountTextIsSingularOnlyForOne) {
  const std::pair<int32_t, const char*> Cases[] = {
      {0, "0 processes"}, {1, "1 process"}, {2, "2 processes"}, {11, "11 processes"}};
  for (const auto& [Count, Text] : Cases) {
    TVantDBRef Ref(1, 0, "", "Db");
    Ref.UseCount = Count;
    EXPECT_EQ(Ref.UseCountText(), Text);
  }
}

class DbRefStreamTest : public ModelTest {};

TEST_F(DbRefStreamTest, StoresMethodAndNumberButNotTheUseCount) {
  TVantDBRef Ref(5, 258, "ReCiPe", "Ecoinvent");
  Ref.UseCount = 7;
  const TBytes Image = ImageOf(&Ref);
  EXPECT_EQ(Slice(Image, 0, 6), TBytes({0xB0, 0x36, 0x00, 0x00, 0xF0, 0x03}));
  TMainObjStr Named(5, "Ecoinvent");
  EXPECT_EQ(SliceFrom(Image, ImageOf(&Named).size()), Bytes({StrBytes("ReCiPe"), {0x02, 0x01}}));

  std::unique_ptr<TVantDBRef> Copy = RoundTripAs(Ref);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->Id, 5);
  EXPECT_EQ(Copy->Name, "Ecoinvent");
  EXPECT_EQ(Copy->Method, "ReCiPe");
  EXPECT_EQ(Copy->DbNumber, 258);
  EXPECT_EQ(Copy->UseCount, 0);

  // Loading over a counted reference also starts the count afresh.
  TVantDBRef Counted;
  Counted.UseCount = 3;
  Stream.SetImage(Image.data(), Image.size());
  Stream.Seek(6);
  Counted.Load(Stream);
  EXPECT_EQ(Counted.UseCount, 0);
  EXPECT_EQ(Counted.Method, "ReCiPe");
}

class ProjectTest : public ModelTest {
 protected:
  // A project with a little tree, two references and header texts.
  static std::unique_ptr<TProject> SampleProject() {
    auto Project = std::make_unique<TProject>("Ann Smith", EncodeDate(2024, 5, 17) + 0.5);
    Project->Root->Name = "Kettle";
    Project->Description->Lines = {"A kettle", "with its base"};
    const int32_t Eco = Project->FindOrAddDbRef("Ecoinvent", "ReCiPe", 3);
    const int32_t Agri = Project->FindOrAddDbRef("Agri", "ReCiPe", 4);
    TVantNode& Body = AddPart(*Project->ProductNode, nkProductionPart, "Body", 1);
    AddLine(Body, nkMaterial, "Steel", 0.8, UnitKg, UnitKg, 1.5, Eco);
    AddLine(Body, nkProcessing, "Pressing", 0.8, UnitKg, UnitKg, 0.25, Agri);
    AddLine(*Project->UseNode, nkEnergy, "Electricity", 100, UnitKg, UnitKg, 0.5, Eco);
    return Project;
  }
};

TEST_F(ProjectTest, NewProjectReadsBackWithItsPhaseNodes) {
  TProject Project("Ann Smith", EncodeDate(2024, 5, 17) + 0.5);
  std::unique_ptr<TProject> Copy = RoundTripAs(Project);
  ASSERT_NE(Copy, nullptr);

  ASSERT_NE(Copy->ProductNode, nullptr);
  ASSERT_NE(Copy->UseNode, nullptr);
  EXPECT_EQ(Copy->ProductNode, Copy->Root->ChildAt(0));
  EXPECT_EQ(Copy->UseNode, Copy->Root->ChildAt(1));
  EXPECT_EQ(Copy->ProductNode->Parent, Copy->Root.get());
  EXPECT_EQ(Copy->UseNode->Parent, Copy->Root.get());
  EXPECT_EQ(Copy->Root->ChildCount(), 2);
  EXPECT_EQ(Copy->Root->Kind, nkLifeCycle);
  EXPECT_EQ(Copy->Root->Name, "");
  EXPECT_EQ(Copy->ProjectName(), "");
  EXPECT_EQ(Copy->ProductNode->Kind, nkProduct);
  EXPECT_EQ(Copy->ProductNode->Name, "Product");
  EXPECT_EQ(Copy->UseNode->Kind, nkUse);
  EXPECT_EQ(Copy->UseNode->Name, "Product");
  for (const TVantNode* Node : {Copy->Root.get(), Copy->ProductNode, Copy->UseNode}) {
    EXPECT_EQ(Node->AmountText(), "1") << Node->Name;
    EXPECT_EQ(Node->UnitId, UnitP) << Node->Name;
    EXPECT_EQ(Node->ProcessUnit, UnitP) << Node->Name;
    EXPECT_EQ(Node->DbRefId, 0) << Node->Name;
  }
  for (int Route = 0; Route <= RouteCount; ++Route) {
    EXPECT_TRUE(Copy->ProductNode->IsOwnShare(Route)) << Route;
    EXPECT_EQ(Copy->ProductNode->ShareOf(Route), 0) << Route;
    EXPECT_FALSE(Copy->UseNode->IsOwnShare(Route)) << Route;
  }
  EXPECT_EQ(Copy->RefCounter, 0);
  EXPECT_EQ(Copy->DbRefs().Count(), 0);
  EXPECT_EQ(Copy->AuthorText(), "Ann Smith");
  EXPECT_EQ(Copy->Author->Lines.size(), 1u);
  EXPECT_EQ(Copy->Date, Project.Date);
  EXPECT_EQ(Copy->FileName, "");
}

TEST_F(ProjectTest, ImageStartsWithTheVersionAndClassAndWritesTheDateAsDouble) {
  TProject Project("Ann", 45000.25);
  const TBytes Image = ImageOf(&Project);
  EXPECT_EQ(Slice(Image, 0, 6), TBytes({0xB0, 0x36, 0x00, 0x00, 0xEA, 0x03}));
  TMainObject Base;
  const size_t DateAt = ImageOf(&Base).size();
  EXPECT_EQ(Slice(Image, DateAt, 8), TBytes({0x00, 0x00, 0x00, 0x00, 0x08, 0xF9, 0xE5, 0x40}));
  // The author follows as a text record.
  EXPECT_EQ(Slice(Image, DateAt + 8, 2), TBytes({0x65, 0x00}));
}

TEST_F(ProjectTest, FindOrAddDbRefKeepsOneReferencePerName) {
  TProject Project("Ann", 0);
  const int32_t Eco = Project.FindOrAddDbRef("Ecoinvent", "ReCiPe", 3);
  EXPECT_EQ(Eco, 1);
  EXPECT_EQ(Project.FindOrAddDbRef("Ecoinvent", "ReCiPe", 3), Eco);
  // A reference found by name is returned as it is.
  EXPECT_EQ(Project.FindOrAddDbRef("ECOINVENT", "IPCC 2007, 100 yr", 9), Eco);
  ASSERT_EQ(Project.DbRefs().Count(), 1);
  EXPECT_EQ(RefOf(Project, 0).Method, "ReCiPe");
  EXPECT_EQ(RefOf(Project, 0).DbNumber, 3);
  EXPECT_EQ(RefOf(Project, 0).Name, "Ecoinvent");

  // A project read from a file may have handed out more Ids than it keeps.
  Project.RefCounter = 10;
  EXPECT_EQ(Project.FindOrAddDbRef("Agri", "ReCiPe", 4), 11);
  EXPECT_EQ(Project.FindOrAddDbRef("Building", "ReCiPe", 5), 12);
  EXPECT_EQ(Project.FindOrAddDbRef("agri", "", 0), 11);
  EXPECT_EQ(Project.RefCounter, 12);
  ASSERT_EQ(Project.DbRefs().Count(), 3);
  EXPECT_EQ(Project.DatabaseNames(), "Agri, Building, Ecoinvent");
  EXPECT_EQ(RefOf(Project, 0).Id, 11);
  EXPECT_EQ(RefOf(Project, 2).Id, Eco);

  std::unique_ptr<TProject> Copy = RoundTripAs(Project);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->RefCounter, 12);
  EXPECT_EQ(Copy->DatabaseNames(), "Agri, Building, Ecoinvent");
  EXPECT_EQ(Copy->FindOrAddDbRef("BUILDING", "", 0), 12);
  EXPECT_EQ(Copy->FindOrAddDbRef("Cement", "", 0), 13);
}

struct TMethodCase {
  std::vector<std::pair<const char*, const char*>> Refs;  // name, method
  const char* Text;
  bool Same;
  const char* Names;
  const char* Compatible;
  const char* Incompatible;  // nullptr when every method fits
};

class ProjectMethodTest : public ModelTest, public ::testing::WithParamInterface<TMethodCase> {};

TEST_P(ProjectMethodTest, MethodNameAndDatabaseNames) {
  const TMethodCase& Case = GetParam();
  TProject Project("Ann", 0);
  for (const auto& [Name, Method] : Case.Refs) Project.FindOrAddDbRef(Name, Method, 1);
  std::string Text = "unchanged";
  EXPECT_EQ(Project.MethodName(Text), Case.Same);
  EXPECT_EQ(Text, Case.Text);
  EXPECT_EQ(Project.DatabaseNames(), Case.Names);
  EXPECT_TRUE(Project.MethodCompatible(Case.Compatible));
  if (Case.Incompatible) {
    EXPECT_FALSE(Project.MethodCompatible(Case.Incompatible));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Refs, ProjectMethodTest, ::testing::Values(
    //           references                                      text      same   names      compatible            incompatible
    TMethodCase{{},                                              "",       true,  "-",       "ReCiPe",             nullptr},
    TMethodCase{{{"A", "ReCiPe"}, {"B", "recipe"}},              "ReCiPe", true,  "A, B",    "RECIPE",             "IPCC 2007, 100 yr"},
    TMethodCase{{{"B", "ReCiPe"}, {"A", "recipe"}},              "recipe", true,  "A, B",    "ReCiPe",             "Eco-indicator 99"},
    TMethodCase{{{"A", "ReCiPe"}, {"B", "IPCC 2007, 100 yr"}},   "-",      false, "A, B",    "-",                  "ReCiPe"},
    TMethodCase{{{"A", "ReCiPe"}, {"B", "ReCiPe"}, {"C", "X"}},  "-",      false, "A, B, C", "-",                  "X"},
    TMethodCase{{{"Only", ""}},                                  "",       true,  "Only",    "IPCC 2007, 100 yr",  nullptr}));
// clang-format on

TEST_F(ProjectTest, DbNumberAndUseOfReferences) {
  std::unique_ptr<TProject> Project = SampleProject();
  const int32_t Eco = Project->FindOrAddDbRef("Ecoinvent", "", 0);
  const int32_t Agri = Project->FindOrAddDbRef("Agri", "", 0);
  EXPECT_EQ(Project->DbNumberOf(Eco), 3);
  EXPECT_EQ(Project->DbNumberOf(Agri), 4);
  EXPECT_EQ(Project->DbNumberOf(0), 0);
  EXPECT_EQ(Project->DbNumberOf(99), 0);

  Project->CountDbUse(Eco);
  Project->CountDbUse(Eco);
  Project->CountDbUse(99);
  TVantDBRef* Ref = nullptr;
  ASSERT_TRUE(Project->FindDbRef(Eco, Ref));
  EXPECT_EQ(Ref->UseCount, 2);
  EXPECT_EQ(Ref->UseCountText(), "2 processes");
  ASSERT_TRUE(Project->FindDbRef(Agri, Ref));
  EXPECT_EQ(Ref->UseCount, 0);
  EXPECT_FALSE(Project->FindDbRef(99, Ref));
  EXPECT_EQ(Ref, nullptr);
}

TEST_F(ProjectTest, CopiesOwnTheirTree) {
  std::unique_ptr<TProject> Project = SampleProject();
  Project->FileName = "/data/kettle.vpj";
  const TBytes Image = ImageOf(Project.get());

  std::unique_ptr<TProject> Cloned = CloneAs(*Project);
  TProject Assigned("Bob", 1);
  Assigned.Assign(*Project);
  for (TProject* Copy : {Cloned.get(), &Assigned}) {
    EXPECT_EQ(ImageOf(Copy), Image);
    EXPECT_EQ(Copy->FileName, "/data/kettle.vpj");
    EXPECT_EQ(Copy->RefCounter, 2);
    EXPECT_NE(Copy->Root.get(), Project->Root.get());
    EXPECT_EQ(Copy->ProductNode, Copy->Root->ChildAt(0));
    EXPECT_EQ(Copy->UseNode, Copy->Root->ChildAt(1));
    EXPECT_EQ(Copy->ProductNode->Parent, Copy->Root.get());
    EXPECT_EQ(Copy->ProductNode->ChildAt(0)->Parent, Copy->ProductNode);
  }

  // Changing the copy leaves the original alone.
  Cloned->ProductNode->Name = "Teapot";
  Cloned->FindOrAddDbRef("Cement", "", 0);
  Cloned->Author->Lines[0] = "Bob";
  EXPECT_EQ(ImageOf(Project.get()), Image);
  Cloned.reset();
  EXPECT_EQ(Project->ProductNode->ChildAt(0)->Name, "Body");
}

TEST_F(ProjectTest, ImageWithoutBothPhaseNodesIsRefused) {
  enum { RemoveUse, RemoveBoth, RemoveRoot };
  for (int Damage : {RemoveUse, RemoveBoth, RemoveRoot}) {
    TProject Project("Ann", 0);
    if (Damage == RemoveRoot) {
      Project.Root.reset();
    } else {
      Project.Root->RemoveChild(Project.UseNode);
      if (Damage == RemoveBoth) Project.Root->RemoveChild(Project.ProductNode);
    }
    const TBytes Image = ImageOf(&Project);
    EXPECT_THROW(ReadImage(Image), EQxStream) << Damage;
  }
}

TEST_F(ProjectTest, SavedFileLoadsBackThroughTheProgramStream) {
  std::unique_ptr<TProject> Project = SampleProject();
  const std::filesystem::path Dir = std::filesystem::temp_directory_path() /
                                    ("vantor_project_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Dir);
  const std::string File = (Dir / "kettle.vpj").string();
  Project->FileName = File;
  Project->SaveProject();

  std::unique_ptr<TQxObject> Read;
  ASSERT_TRUE(ObjectStream->LoadFromFile(File, Read));
  auto* Loaded = dynamic_cast<TProject*>(Read.get());
  ASSERT_NE(Loaded, nullptr);
  EXPECT_EQ(ImageOf(Loaded), ImageOf(Project.get()));
  EXPECT_EQ(Loaded->ProductNode->ChildAt(0)->ChildAt(0)->Name, "Steel");

  // An image of another version is no project.
  TBytes Old = ImageOf(Project.get());
  Old[1] = 0x32;  // 13000
  {
    std::ofstream(File, std::ios::binary)
        .write(reinterpret_cast<const char*>(Old.data()), static_cast<std::streamsize>(Old.size()));
  }
  EXPECT_FALSE(ObjectStream->LoadFromFile(File, Read));
  EXPECT_FALSE(Read);
  std::filesystem::remove_all(Dir);
}

class ClipboardTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    Project = std::make_unique<TProject>("Ann", 0);
    Eco = Project->FindOrAddDbRef("Ecoinvent", "ReCiPe", 3);
    Agri = Project->FindOrAddDbRef("Agri", "recipe", 4);
  }

  // The project the lines are copied from.
  std::unique_ptr<TProject> Project;
  TProject& Source() { return *Project; }
  int32_t Eco = 0;
  int32_t Agri = 0;
};

TEST_F(ClipboardTest, AttachPutsTheReferenceOnProcessLines) {
  TVantNode& Body = AddPart(*Source().ProductNode, nkProductionPart, "Body", 1);
  TVantNode& Steel = AddLine(Body, nkMaterial, "Steel", 1, UnitKg, UnitKg, 1, Eco);
  TVantNode& Lid = AddPart(Body, nkProductionPart, "Lid", 1);
  TVantNode& Pressing = AddLine(Lid, nkProcessing, "Pressing", 1, UnitKg, UnitKg, 1, Agri);
  TVantNode& Unknown = AddLine(Lid, nkTransport, "Truck", 1, UnitKg, UnitKg, 1, 77);
  TVantNode& Unchosen = AddLine(Body, nkNone, "", 0, UnitKg, UnitKg, 0, Eco);
  TVantNode& Outside = AddLine(*Source().ProductNode, nkEnergy, "Power", 1, UnitKg, UnitKg, 1, Eco);

  Body.AttachDbRefs(Source());

  struct TCase {
    const TVantNode* Line;
    const char* Name;  // nullptr: no attribute
    const char* Method;
    int16_t DbNumber;
  };
  const TCase Cases[] = {
      {&Steel, "Ecoinvent", "ReCiPe", 3},
      {&Pressing, "Agri", "recipe", 4},
      {&Unknown, nullptr, "", 0},
      {&Unchosen, nullptr, "", 0},
      {&Outside, nullptr, "", 0},
      {&Body, nullptr, "", 0},
      {&Lid, nullptr, "", 0},
  };
  for (const TCase& Case : Cases) {
    const TVantDBRef* Ref = AttachedRef(*Case.Line);
    if (!Case.Name) {
      EXPECT_EQ(Ref, nullptr) << Case.Line->Name;
      continue;
    }
    ASSERT_NE(Ref, nullptr) << Case.Line->Name;
    EXPECT_EQ(Ref->Id, atDbRef);
    EXPECT_EQ(Ref->Name, Case.Name);
    EXPECT_EQ(Ref->Method, Case.Method);
    EXPECT_EQ(Ref->DbNumber, Case.DbNumber);
  }
  EXPECT_EQ(Steel.DbRefId, Eco);
  EXPECT_EQ(Pressing.DbRefId, Agri);
  EXPECT_EQ(Source().DbRefs().Count(), 2);
}

TEST_F(ClipboardTest, RefsMatchMethodNeedsEveryProcessLineAttached) {
  TVantNode& Known = AddPart(*Source().ProductNode, nkProductionPart, "Known", 1);
  AddLine(Known, nkMaterial, "Steel", 1, UnitKg, UnitKg, 1, Eco);
  AddLine(AddPart(Known, nkProductionPart, "Inner", 1), nkEnergy, "Power", 1, UnitKg, UnitKg, 1,
          Agri);
  TVantNode& Mixed = AddPart(*Source().ProductNode, nkProductionPart, "Mixed", 1);
  AddLine(Mixed, nkMaterial, "Steel", 1, UnitKg, UnitKg, 1, Eco);
  AddLine(Mixed, nkProcessing, "Pressing", 1, UnitKg, UnitKg, 1, 0);
  TVantNode& Empty = AddPart(*Source().ProductNode, nkProductionPart, "Empty", 1);
  AddPart(Empty, nkProductionPart, "Inner", 1);
  Source().Root->AttachDbRefs(Source());

  struct TCase {
    const TVantNode* Subtree;
    const char* Method;
    bool Expected;
  };
  const TCase Cases[] = {
      {&Known, "", true},     {&Known, "RECIPE", true},  {&Known, "IPCC 2007, 100 yr", false},
      {&Mixed, "", false},    {&Mixed, "ReCiPe", false}, {&Empty, "", true},
      {&Empty, "IPCC", true},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Subtree->RefsMatchMethod(Case.Method), Case.Expected)
        << Case.Subtree->Name << " " << Case.Method;
}

TEST_F(ClipboardTest, ResolvePointsPastedLinesAtTheTargetsReferences) {
  TVantNode& Body = AddPart(*Source().ProductNode, nkProductionPart, "Body", 1);
  AddLine(Body, nkMaterial, "Steel", 1, UnitKg, UnitKg, 1, Eco);
  AddLine(Body, nkProcessing, "Pressing", 1, UnitKg, UnitKg, 1, Agri);
  AddLine(Body, nkTransport, "Truck", 1, UnitKg, UnitKg, 1, 77);
  Body.AttachDbRefs(Source());

  // The clipboard carries the subtree as a stream image.
  std::unique_ptr<TVantNode> Pasted = RoundTripAs(*CloneAs(Body));
  ASSERT_NE(Pasted, nullptr);

  TProject Target("Bob", 0);
  Target.FindOrAddDbRef("Other", "ReCiPe", 8);
  const int32_t TargetAgri = Target.FindOrAddDbRef("AGRI", "ReCiPe", 4);
  Pasted->ResolveDbRefs(Target);

  struct TCase {
    const char* Line;
    const char* RefName;  // nullptr: no reference
    int16_t DbNumber;
  };
  const TCase Cases[] = {
      {"Steel", "Ecoinvent", 3},
      {"Pressing", "AGRI", 4},
      {"Truck", nullptr, 0},
  };
  for (int I = 0; I < 3; ++I) {
    const TVantNode& Line = *Pasted->ChildAt(I);
    const TCase& Case = Cases[I];
    ASSERT_EQ(Line.Name, Case.Line);
    EXPECT_EQ(AttachedRef(Line), nullptr) << Case.Line;
    EXPECT_EQ(Line.GetAttributes().Count(), 0) << Case.Line;
    if (!Case.RefName) {
      EXPECT_EQ(Line.DbRefId, 0) << Case.Line;
      continue;
    }
    TVantDBRef* Ref = nullptr;
    ASSERT_TRUE(Target.FindDbRef(Line.DbRefId, Ref)) << Case.Line;
    EXPECT_EQ(Ref->Name, Case.RefName);
    EXPECT_EQ(Ref->DbNumber, Case.DbNumber);
  }
  EXPECT_EQ(Pasted->ChildAt(1)->DbRefId, TargetAgri);
  EXPECT_EQ(Pasted->ChildAt(0)->DbRefId, 3);
  EXPECT_EQ(Target.RefCounter, 3);
  EXPECT_EQ(Target.DatabaseNames(), "AGRI, Ecoinvent, Other");
  TVantDBRef* Added = nullptr;
  ASSERT_TRUE(Target.FindDbRef(3, Added));
  EXPECT_EQ(Added->Method, "ReCiPe");

  // The source lines keep their own references.
  EXPECT_EQ(Body.ChildAt(0)->DbRefId, Eco);
  EXPECT_EQ(Body.ChildAt(2)->DbRefId, 77);
}

TEST_F(ClipboardTest, ResolveWithoutAttributeClearsTheReference) {
  TVantNode& Body = AddPart(*Source().ProductNode, nkProductionPart, "Body", 1);
  TVantNode& Steel = AddLine(Body, nkMaterial, "Steel", 1, UnitKg, UnitKg, 1, Eco);
  TVantNode& Part = AddPart(Body, nkProductionPart, "Lid", 1);
  Part.DbRefId = 5;

  TProject Target("Bob", 0);
  Body.ResolveDbRefs(Target);
  EXPECT_EQ(Steel.DbRefId, 0);
  EXPECT_EQ(Part.DbRefId, 5);
  EXPECT_EQ(Target.DbRefs().Count(), 0);
  EXPECT_EQ(Target.RefCounter, 0);
}
