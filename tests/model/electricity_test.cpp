// SPDX-License-Identifier: GPL-3.0-or-later
// Which lines draw electricity, and moving them all to a country's grid mix.
#include "electricity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dbimport.h"
#include "modelfixture.h"

namespace {

const std::string Header = "category,subcategory,name,unit,co2_per_unit,source,comment\n";

class ElectricityTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ShowCO2 = true;
    // A database like the sample factors: one delivered grid mix, heat and a
    // fuel in kWh, and a material.
    Sample = Build(Header +
                       "Energy,Electricity,\"Electricity, UK, delivered\",kWh,0.25,s,\n"
                       "Energy,Heat,\"Heat, district\",kWh,0.2,s,\n"
                       "Energy,Fuels,\"Natural gas (per kWh)\",kWh,0.21,s,\n"
                       "Energy,Fuels,\"Electricity, by the litre\",l,9,s,\n"
                       "Materials,Metals,Steel,kg,2,s,\n",
                   "Sample", "GWP", 1);
    Grid = Build(Header +
                     "Energy,\"Electricity (country grid mix)\",\"France\",kWh,0.04,s,\n"
                     "Energy,\"Electricity (country grid mix)\",\"Germany\",kWh,0.34,s,\n"
                     "Energy,\"electricity, other\",\"Poland (MJ)\",MJ,0.2,s,\n",
                 "Grid", "GWP", 3);
    Databases = {Sample.get(), Grid.get()};
  }

  static std::unique_ptr<TVantDB> Build(const std::string& Csv, const std::string& Name,
                                        const std::string& Method, int16_t Number) {
    TProcessImport Import = ImportProcessCsv(Csv, Name, Method, Number, 45000);
    EXPECT_TRUE(Import.Db) << Import.Line << ": " << Import.Reason;
    return std::move(Import.Db);
  }

  static const TVantBase& ProcessOf(const TVantDB& Db, const std::string& Name) {
    TVantBase* Process = nullptr;
    EXPECT_TRUE(Db.FindProcess(nkEnergy, Name, Process)) << Name;
    return *Process;
  }

  // A line that took Name of Db as the process browser gives it.
  TVantNode& Take(TVantNode& Parent, const TVantDB& Db, uint8_t Kind, const std::string& Name,
                  double Amount, int16_t Unit) {
    TVantBase* Process = nullptr;
    EXPECT_TRUE(Db.FindProcess(Kind, Name, Process)) << Name;
    auto Line = std::make_unique<TVantNode>(0);
    Line->Kind = Kind;
    Line->UnitId = Unit;
    TakeProcess(Project, *Line, Db, *Process);
    Line->Amount = MakeFv(Amount);
    TVantNode& Added = *Line;
    Parent.AddChild(std::move(Line));
    return Added;
  }

  std::unique_ptr<TVantDB> Sample, Grid;
  std::vector<const TVantDB*> Databases;
  TProject Project{"Author", 45000};
};

// The kettle's shape: electricity in Production and, per boil, in Use; heat,
// a fuel in kWh and a material beside them.
TEST_F(ElectricityTest, MovesEveryElectricityLineOfProductionAndUseAndBack) {
  TVantNode& Made =
      Take(*Project.ProductNode, *Sample, nkEnergy, "Electricity, UK, delivered", 0.6, 9);
  Take(*Project.ProductNode, *Sample, nkMaterial, "Steel", 1, UnitKg);
  TVantNode& Boil = AddPart(*Project.UseNode, nkUsePart, "Boiling", 1000);
  TVantNode& Used = Take(Boil, *Sample, nkEnergy, "Electricity, UK, delivered", 0.11, 9);
  // An amount in MJ keeps its unit: the mixes are per kWh.
  TVantNode& InMJ = Take(*Project.UseNode, *Sample, nkEnergy, "Electricity, UK, delivered", 3.6, 8);
  Take(*Project.UseNode, *Sample, nkEnergy, "Heat, district", 10, 9);
  Take(*Project.UseNode, *Sample, nkEnergy, "Natural gas (per kWh)", 10, 9);
  Take(*Project.UseNode, *Sample, nkEnergy, "Electricity, by the litre", 1, 40);
  Project.Calculate(false);
  const double Others = 2 + 0.2 * 10 + 0.21 * 10 + 9 * 1;
  EXPECT_NEAR(Project.Root->Result(0), 0.25 * (0.6 + 110 + 1) + Others, 1e-9);

  const std::vector<TVantNode*> Lines = ElectricityLines(Project, Databases);
  EXPECT_EQ(Lines, (std::vector<TVantNode*>{&Made, &Used, &InMJ}));

  int Moved = 0;
  ASSERT_TRUE(MoveElectricity(Project, Lines, *Grid, ProcessOf(*Grid, "France"), Moved));
  EXPECT_EQ(Moved, 3);
  EXPECT_TRUE(Messages.empty());
  for (const TVantNode* Line : Lines) {
    EXPECT_EQ(Line->Name, "France");
    EXPECT_EQ(Line->ProcessUnit, 9);
    TVantDBRef* Ref = nullptr;
    ASSERT_TRUE(Project.FindDbRef(Line->DbRefId, Ref));
    EXPECT_EQ(Ref->Name, "Grid");
    EXPECT_EQ(Ref->DbNumber, 3);
  }
  EXPECT_EQ(FvText(Used.Amount), "0.11");
  EXPECT_EQ(InMJ.UnitId, 8);
  Project.Calculate(false);
  EXPECT_NEAR(Project.Root->Result(0), 0.04 * (0.6 + 110 + 1) + Others, 1e-9);

  // Moved lines are electricity lines of the grid database: they move on.
  const std::vector<TVantNode*> Again = ElectricityLines(Project, Databases);
  EXPECT_EQ(Again, Lines);
  ASSERT_TRUE(MoveElectricity(Project, Again, *Grid, ProcessOf(*Grid, "Germany"), Moved));
  Project.Calculate(false);
  EXPECT_NEAR(Project.Root->Result(0), 0.34 * (0.6 + 110 + 1) + Others, 1e-9);

  // And back to where they came from.
  ASSERT_TRUE(MoveElectricity(Project, Again, *Sample,
                              ProcessOf(*Sample, "Electricity, UK, delivered"), Moved));
  Project.Calculate(false);
  EXPECT_NEAR(Project.Root->Result(0), 0.25 * (0.6 + 110 + 1) + Others, 1e-9);
}

TEST_F(ElectricityTest, OnlyProcessesFiledAsElectricityInAnEnergyUnitAreMixes) {
  std::vector<std::string> Names;
  for (const TVantDB* Db : Databases)
    for (const TVantBase* Process : ElectricityProcesses(*Db)) Names.push_back(Process->Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"Electricity, UK, delivered", "France", "Germany",
                                             "Poland (MJ)"}));
  // A line whose database is not open is not recognised.
  Take(*Project.UseNode, *Sample, nkEnergy, "Electricity, UK, delivered", 1, 9);
  EXPECT_TRUE(ElectricityLines(Project, {Grid.get()}).empty());
  EXPECT_EQ(ElectricityLines(Project, Databases).size(), 1u);
}

// A project keeps to one method: a grid mix of another method is refused
// with a message that names both, and nothing changes.
TEST_F(ElectricityTest, AMixOfAnotherMethodIsRefused) {
  const std::unique_ptr<TVantDB> Other =
      Build(Header + "Energy,Electricity,Norway,kWh,0.03,s,\n", "Other", "EF 3.1", 4);
  TVantNode& Line = Take(*Project.UseNode, *Sample, nkEnergy, "Electricity, UK, delivered", 1, 9);
  const int RefsBefore = Project.DbRefs().Count();
  int Moved = -1;
  EXPECT_FALSE(MoveElectricity(Project, {&Line}, *Other, ProcessOf(*Other, "Norway"), Moved));
  EXPECT_EQ(Moved, 0);
  EXPECT_EQ(Line.Name, "Electricity, UK, delivered");
  EXPECT_EQ(Project.DbRefs().Count(), RefsBefore);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0],
            "Cannot move the electricity to 'Norway'. This project contains indicator values that "
            "are calculated with a different method ('GWP', the database 'Other' uses 'EF 3.1').");
}

}  // namespace
