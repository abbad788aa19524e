// SPDX-License-Identifier: GPL-3.0-or-later
// Small projects whose every line result was worked out by hand from the
// rules of the calculation, so that a fault in the calculation itself (not
// only in saving and reading) shows. The arithmetic stands beside each value.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "modelfixture.h"

namespace {

// What one line must give.
struct TGolden {
  const char* Name;
  double Number;
  double Production;
  double Disposal;
  int Status;
  const char* Routes;  // RouteStatus of routes 1..5
};

class GoldenTest : public ModelTest {
 protected:
  // Every node of the tree by name.
  static void Collect(TVantNode& Node, std::map<std::string, TVantNode*>& Nodes) {
    Nodes[Node.Name] = &Node;
    for (int I = 0; I < Node.ChildCount(); ++I) Collect(*Node.ChildAt(I), Nodes);
  }

  static void ExpectClose(double Actual, double Expected, const std::string& What) {
    EXPECT_NEAR(Actual, Expected, 1e-12 * std::max(1.0, std::fabs(Expected))) << What;
  }

  void Check(TProject& Project, std::initializer_list<TGolden> Lines) {
    std::map<std::string, TVantNode*> Nodes;
    // The Use node carries the Product's name: only its lines are looked up.
    Collect(*Project.ProductNode, Nodes);
    for (int I = 0; I < Project.UseNode->ChildCount(); ++I)
      Collect(*Project.UseNode->ChildAt(I), Nodes);
    for (const TGolden& Line : Lines) {
      SCOPED_TRACE(Line.Name);
      ASSERT_TRUE(Nodes.count(Line.Name));
      const TVantNode& Node = *Nodes[Line.Name];
      ExpectClose(Node.Number, Line.Number, "number");
      ExpectClose(Node.Production, Line.Production, "production");
      ExpectClose(Node.Disposal, Line.Disposal, "disposal");
      EXPECT_EQ(Node.Status, Line.Status);
      std::string Routes;
      for (int Route = 1; Route <= RouteCount; ++Route)
        Routes += static_cast<char>('0' + Node.RouteStatus[static_cast<size_t>(Route)]);
      EXPECT_EQ(Routes, Line.Routes);
    }
  }

  static TVantNode& Material(TVantNode& Parent, const std::string& Name, double Amount,
                             int16_t Unit, int16_t ProcessUnit, double Main,
                             std::initializer_list<TFvRec> Routes) {
    TVantNode& Line = AddLine(Parent, nkMaterial, Name, Amount, Unit, ProcessUnit, Main);
    SetRouteValues(Line, Routes);
    return Line;
  }
};

const TFvRec U = UnknownFv;
TFvRec V(double X) {
  return MakeFv(X);
}

}  // namespace

// Points: shares set on the Product and inherited through a part, own shares
// on a line, unknown route values, unit conversions in amounts and process
// units, parts multiplying their children, lines under Use.
TEST_F(GoldenTest, PointsWithSharesRoutesUnknownsAndUnits) {
  TProject Project("me", 0);
  // Product shares: Recycling 60 %, Incineration 25 %, Landfill 15 %.
  SetOwnShares(*Project.ProductNode, {0, 0, 6000, 2500, 1500});
  TVantNode& Housing = AddPart(*Project.ProductNode, nkProductionPart, "Housing", 2);
  // 1.5 kg at 120 mPt/kg, inherited shares, route values -40 (Recycling),
  // 10 (Incineration), 2 (Landfill).
  Material(Housing, "Steel", 1.5, UnitKg, UnitKg, 120, {V(0), V(0), V(-40), V(10), V(2)});
  // 300 g of a process given per kg; all of it incinerated (own shares),
  // Municipal and Household values unknown.
  TVantNode& Abs = Material(Housing, "ABS", 300, 27, UnitKg, 400, {U, U, V(-100), V(30), V(5)});
  Abs.SetShare(3, 0);
  Abs.SetShare(4, 10000);
  Abs.SetShare(5, 0);
  // 2 kWh of a process given per MJ.
  AddLine(Housing, nkEnergy, "Electricity", 2, 9, 8, 20);
  // 200 kgkm of a process given per tkm.
  AddLine(*Project.ProductNode, nkTransport, "Truck", 200, 35, 36, 15);
  // 1.5 kg of a process given per gram.
  AddLine(*Project.ProductNode, nkProcessing, "Pressing", 1.5, UnitKg, 27, 0.01);
  // An amount in a unit the table does not know counts as 0.
  Material(*Project.ProductNode, "Mystery", 5, 999, UnitKg, 7, {V(1), V(1), V(1), V(1), V(1)});
  TVantNode& Years = AddPart(*Project.UseNode, nkUsePart, "Ten years", 10);
  // 0.1 kWh per use at 80 mPt/kWh.
  AddLine(Years, nkEnergy, "Boiling", 0.1, 9, 9, 80);
  AddLine(*Project.UseNode, nkServices, "Cleaning", 3, UnitX, UnitX, 1.5);

  Project.Calculate(true);
  Check(Project, {
                     // Number: the Product (1 p) passes 1, the part (2 p) passes 2.
                     {"Product", 1, 906, -45.6, 2, "22000"},
                     {"Housing", 1, 888, -45.6, 2, "22000"},
                     // 1.5 kg * 2 * 120 = 360; disposal per kg
                     // (6000 * -40 + 2500 * 10 + 1500 * 2) / 10000 = -21.2,
                     // times 1.5 * 2 = -63.6.
                     {"Steel", 2, 360, -63.6, 0, "00000"},
                     // 0.3 kg * 2 * 400 = 240; 10000 * 30 / 10000 = 30 per kg, * 0.6 = 18;
                     // unknown Municipal and Household mark their routes.
                     {"ABS", 2, 240, 18, 1, "11000"},
                     // 2 kWh = 7.2 MJ; 7.2 * 2 * 20 = 288.
                     {"Electricity", 2, 288, 0, 0, "00000"},
                     // 200 kgkm = 0.2 tkm; 0.2 * 15 = 3.
                     {"Truck", 1, 3, 0, 0, "00000"},
                     // 0.01 mPt/g = 10 mPt/kg; 1.5 * 10 = 15.
                     {"Pressing", 1, 15, 0, 0, "00000"},
                     {"Mystery", 1, 0, 0, 0, "00000"},
                     // Use: 10 * (0.1 kWh = 0.36 MJ) * (80 / 3.6 per MJ) = 80; 3 * 1.5 = 4.5.
                     {"Ten years", 1, 80, 0, 0, "00000"},
                     {"Boiling", 10, 80, 0, 0, "00000"},
                     {"Cleaning", 1, 4.5, 0, 0, "00000"},
                 });
  // The Use node is named like the Product; its results stand apart.
  ExpectClose(Project.UseNode->Production, 84.5, "use total");
  // 906 (production) + 84.5 (use) - 45.6 (disposal) = 944.9.
  ExpectClose(Project.Root->Result(0), 944.9, "life cycle");
  EXPECT_EQ(Project.Root->Status, 2);
  // The largest magnitude, 944.9 mPt, stays in mPt.
  EXPECT_EQ(Project.DisplayUnit, UnitMPt);
  ExpectClose(Project.PhaseRanges[rgDisposal].Min, -63.6, "disposal range");
  ExpectClose(Project.PhaseRanges[rgDisposal].Max, 18, "disposal range");
  ExpectClose(Project.PhaseRanges[rgLifeCycle].Max, 944.9, "life cycle range");
  ExpectClose(Project.PhaseRanges[rgLifeCycle].Min, -63.6, "life cycle range");
}

// CO2 equivalents: nested parts multiply, shares are inherited over two
// levels, and a small total is shown in a smaller unit.
TEST_F(GoldenTest, CarbonWithNestedPartsAndScaling) {
  ShowCO2 = true;
  TProject Project("me", 0);
  SetOwnShares(*Project.ProductNode, {0, 0, 10000, 0, 0});
  TVantNode& Body = AddPart(*Project.ProductNode, nkProductionPart, "Body", 3);
  TVantNode& Screws = AddPart(Body, nkProductionPart, "Screw set", 4);
  // 5 g at 0.002 kg CO2-eq per kg, Recycling -0.001 per kg.
  Material(Screws, "Brass", 5, 27, UnitKg, 0.002, {V(0), V(0), V(-0.001), V(0), V(0)});

  Project.Calculate(true);
  // Results in kg CO2-eq: 0.005 kg * 12 * 0.002 = 0.00012;
  // 0.005 * 12 * (10000 * -0.001 / 10000) = -0.00006. The largest magnitude,
  // 0.00012 kg, is 120 mg (120000 µg would pass 1000): every result is
  // multiplied by 1E6.
  EXPECT_EQ(Project.DisplayUnit, 89);
  ExpectClose(Project.ScaleFactor, 1E6, "scale");
  Check(Project, {
                     {"Body", 1, 120, -60, 0, "00000"},
                     {"Screw set", 3, 120, -60, 0, "00000"},
                     {"Brass", 12, 120, -60, 0, "00000"},
                 });
  ExpectClose(Project.Root->Result(0), 60, "life cycle");
  EXPECT_EQ(Project.ProductNode->ShareOf(3), 10000);
  EXPECT_EQ(Screws.ShareOf(3), 10000) << "inherited over two levels";
  EXPECT_EQ(Project.Root->ResultUnitText(), "mg CO2-eq");
}

// Linked life cycles: totals of other project files taken over through a
// chain, times the amounts of the lines.
TEST_F(GoldenTest, LinkedTotals) {
  const auto Dir =
      std::filesystem::temp_directory_path() / ("vantor-golden-" + std::to_string(getpid()));
  std::filesystem::create_directories(Dir);
  auto PathOf = [&Dir](const char* Name) { return (Dir / Name).string(); };
  auto Link = [](TProject& Project, const std::string& File, double Amount) -> TVantNode& {
    TVantNode& Line = AddLine(*Project.UseNode, nkAdditionalLca, "", Amount, UnitX, UnitX, 0);
    Line.SetLcaFile(Project.FileName, File);
    return Line;
  };

  // Filter: 2 kg at 10 mPt/kg, all to landfill at 3 mPt/kg, Municipal
  // unknown: 20 + 6 = 26. Its unknown route does not travel with its total.
  TProject Filter("me", 0);
  Filter.Root->Name = "Filter";
  Filter.FileName = PathOf("filter.vpj");
  SetOwnShares(*Filter.ProductNode, {0, 0, 0, 0, 10000});
  Material(*Filter.ProductNode, "Carbon", 2, UnitKg, UnitKg, 10, {U, V(0), V(0), V(0), V(3)});
  Filter.SaveProject();
  // Jug: 1 MJ at 50, and four filters: 50 + 4 * 26 = 154.
  TProject Jug("me", 0);
  Jug.Root->Name = "Jug";
  Jug.FileName = PathOf("jug.vpj");
  AddLine(*Jug.ProductNode, nkEnergy, "Moulding", 1, 8, 8, 50);
  Link(Jug, Filter.FileName, 4);
  Jug.SaveProject();

  TProject Kitchen("me", 0);
  Kitchen.Root->Name = "Kitchen";
  Kitchen.FileName = PathOf("kitchen.vpj");
  AddLine(*Kitchen.ProductNode, nkEnergy, "Assembly", 10, 8, 8, 1);
  TVantNode& Jugs = Link(Kitchen, Jug.FileName, 2);
  TVantNode& Spare = Link(Kitchen, Filter.FileName, 0.5);
  int Count = 0;
  bool Mismatch = false, Changed = false;
  ASSERT_TRUE(Kitchen.RecalcAdditional(Count, Mismatch, Changed))
      << ::testing::PrintToString(Messages);
  EXPECT_EQ(Count, 3) << "two lines here, one in the jug";
  Kitchen.Calculate(true);
  std::filesystem::remove_all(Dir);

  EXPECT_EQ(Jugs.Name, "Jug");
  EXPECT_EQ(Spare.Name, "Filter");
  ExpectClose(Jugs.ActiveGrid().MainValue(MainRowId).Value, 154, "jug total");
  EXPECT_EQ(Jugs.ActiveGrid().MainText(MainRowId), "154");
  ExpectClose(Spare.ActiveGrid().MainValue(MainRowId).Value, 26, "filter total");
  Check(Kitchen, {
                     // 2 * 154 = 308; 0.5 * 26 = 13.
                     {"Jug", 1, 308, 0, 0, "00000"},
                     {"Filter", 1, 13, 0, 0, "00000"},
                     {"Assembly", 1, 10, 0, 0, "00000"},
                 });
  // 10 + 308 + 13 = 331, and no unknown marker comes with the linked totals.
  ExpectClose(Kitchen.Root->Result(0), 331, "life cycle");
  EXPECT_EQ(Kitchen.Root->Status, 0);
}
