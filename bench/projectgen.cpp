// SPDX-License-Identifier: GPL-3.0-or-later
#include "projectgen.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "displaymode.h"
#include "project.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"

namespace {

// Children per part in the wide trees.
constexpr int Fanout = 10;
// Process lines at the bottom of every chain of the deep trees.
constexpr int LinesPerChain = 10;

// Fills a project with lines. The numbers come from a fixed seed, so every
// run calculates the same project.
class TGenerator {
 public:
  TGenerator(TProject& AProject, unsigned Seed) : Project(AProject), Random(Seed) {
    MaterialsRef = Project.FindOrAddDbRef("Bench materials", "Bench method", 1);
    EnergyRef = Project.FindOrAddDbRef("Bench energy and transport", "Bench method", 2);
  }

  int Lines = 0;

  TVantNode& AddPart(TVantNode& Parent, uint8_t Kind) {
    auto Part = std::make_unique<TVantNode>(0);
    Part->Kind = Kind;
    Part->Name = KindName(Kind) + " " + std::to_string(Lines + 1);
    Part->Amount = MakeFv(Whole(1, 3), 1);
    Part->UnitId = UnitP;
    Part->ProcessUnit = UnitP;
    return Add(Parent, std::move(Part));
  }

  // A material, energy or transport line in the production phase; an
  // energy or transport line in the use phase.
  void AddProcessLine(TVantNode& Parent, bool UsePhase) {
    const double Pick = Uniform(0, 1);
    if (UsePhase && Pick < 0.7)
      AddEnergy(Parent, 50, 2000);
    else if (UsePhase)
      AddTransport(Parent, 0.5, 20);
    else if (Pick < 0.6)
      AddMaterial(Parent);
    else if (Pick < 0.8)
      AddEnergy(Parent, 0.1, 20);
    else
      AddTransport(Parent, 0.01, 2);
  }

  // Below Parent, Budget lines: parts of Fanout children each, level by
  // level, until the rest fits under one part as process lines.
  void GrowBalanced(TVantNode& Parent, int Budget, bool UsePhase) {
    if (Budget < 2 * Fanout) {
      for (int I = 0; I < Budget; ++I) AddProcessLine(Parent, UsePhase);
      return;
    }
    const int Rest = Budget - Fanout;
    for (int I = 0; I < Fanout; ++I) {
      TVantNode& Part = AddPart(Parent, UsePhase ? nkUsePart : nkProductionPart);
      GrowBalanced(Part, Rest / Fanout + (I < Rest % Fanout ? 1 : 0), UsePhase);
    }
  }

  // Below the Product, Budget lines as chains of parts down to the deepest
  // part the editor allows, each with process lines at its bottom.
  void GrowDeep(int Budget) {
    const int PartsPerChain = DeepestPartDepth - ProductDepth;
    const int ChainCost = PartsPerChain + LinesPerChain;
    const int Chains = std::max(1, Budget / ChainCost);
    for (int C = 0; C < Chains; ++C) {
      TVantNode* Node = Project.ProductNode;
      for (int D = 0; D < PartsPerChain; ++D) Node = &AddPart(*Node, nkProductionPart);
      const int Extra = C == Chains - 1 ? Budget - Chains * ChainCost : 0;
      for (int I = 0; I < LinesPerChain + Extra; ++I) AddProcessLine(*Node, false);
    }
  }

 private:
  static constexpr int ProductDepth = 2;

  TProject& Project;
  int32_t MaterialsRef = 0;
  int32_t EnergyRef = 0;
  std::mt19937 Random;

  double Uniform(double Low, double High) {
    return std::uniform_real_distribution<double>(Low, High)(Random);
  }
  // Three significant digits, as a user types them.
  double Typed(double Low, double High) {
    const double X = Uniform(Low, High);
    const double Step = std::pow(10.0, std::floor(std::log10(X)) - 2);
    return std::round(X / Step) * Step;
  }
  double Whole(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); }

  TVantNode& Add(TVantNode& Parent, std::unique_ptr<TVantNode> Line) {
    TVantNode& Added = *Line;
    Parent.AddChild(std::move(Line));
    ++Lines;
    return Added;
  }

  std::unique_ptr<TVantNode> NewLine(uint8_t Kind, int32_t DbRefId, const char* Name) {
    auto Line = std::make_unique<TVantNode>(DbRefId);
    Line->Kind = Kind;
    Line->Name = std::string(Name) + " " + std::to_string(Lines + 1);
    return Line;
  }

  static void SetMain(TVantNode& Line, double PointsPerUnit, double CO2PerUnit) {
    Line.Points->SetMainValue(MainRowId, MakeFv(PointsPerUnit, 3));
    Line.CO2->SetMainValue(MainRowId, MakeFv(CO2PerUnit, 3));
  }

  void AddMaterial(TVantNode& Parent) {
    auto Line = NewLine(nkMaterial, MaterialsRef, "Material");
    // Mostly kilograms, some grams; the process is per kilogram.
    if (Uniform(0, 1) < 0.7) {
      Line->Amount = MakeFv(Typed(0.01, 2), 3);
      Line->UnitId = UnitKg;
    } else {
      Line->Amount = MakeFv(Typed(5, 900), 3);
      Line->UnitId = 27;  // g
    }
    Line->ProcessUnit = UnitKg;
    SetMain(*Line, Typed(50, 900), Typed(0.5, 12));
    // Disposal per kilogram: municipal, household, recycling (a credit),
    // incineration, landfill.
    const double Cells[RouteCount] = {Typed(1, 6), Typed(1, 6), -Typed(5, 60), Typed(1, 9),
                                      Typed(0.5, 4)};
    for (int Route = 1; Route <= RouteCount; ++Route) {
      const TFvRec Value = MakeFv(Cells[Route - 1], 3);
      Line->Points->SetCellValue(MainRowId, Route, Value);
      Line->CO2->SetCellValue(MainRowId, Route, MakeFv(Value.Value / 100, 3));
    }
    Add(Parent, std::move(Line));
  }

  void AddEnergy(TVantNode& Parent, double Low, double High) {
    auto Line = NewLine(nkEnergy, EnergyRef, "Electricity");
    Line->Amount = MakeFv(Typed(Low, High), 3);
    Line->UnitId = 9;       // kWh
    Line->ProcessUnit = 8;  // MJ
    SetMain(*Line, Typed(10, 40), Typed(0.05, 0.2));
    Add(Parent, std::move(Line));
  }

  void AddTransport(TVantNode& Parent, double Low, double High) {
    auto Line = NewLine(nkTransport, EnergyRef, "Truck");
    Line->Amount = MakeFv(Typed(Low, High), 3);
    Line->UnitId = 36;  // tkm
    Line->ProcessUnit = 36;
    SetMain(*Line, Typed(5, 30), Typed(0.05, 0.15));
    Add(Parent, std::move(Line));
  }
};

}  // namespace

int CountLines(const TVantNode& Node) {
  int Count = Node.ChildCount();
  for (int I = 0; I < Node.ChildCount(); ++I) Count += CountLines(*Node.ChildAt(I));
  return Count;
}

int MaxDepth(const TVantNode& Node, int Depth) {
  int Deepest = Depth;
  for (int I = 0; I < Node.ChildCount(); ++I)
    Deepest = std::max(Deepest, MaxDepth(*Node.ChildAt(I), Depth + 1));
  return Deepest;
}

std::unique_ptr<TProject> MakeProject(TShape Shape, int Lines, const std::string& Name,
                                      unsigned Seed) {
  auto Project = std::make_unique<TProject>("Bench", 45000.0);
  Project->Root->Name = Name;
  // Production 10 %, household 10 %, recycling 40 %, incineration 30 %,
  // landfill 10 %; every line below inherits them.
  const int16_t Shares[RouteCount] = {1000, 1000, 4000, 3000, 1000};
  for (int Route = 1; Route <= RouteCount; ++Route)
    Project->ProductNode->SetShare(Route, Shares[Route - 1]);
  TGenerator Generator(*Project, Seed);
  if (Shape == TShape::Balanced) {
    const int UseLines = Lines / 20;
    Generator.GrowBalanced(*Project->ProductNode, Lines - UseLines, false);
    Generator.GrowBalanced(*Project->UseNode, UseLines, true);
  } else {
    Generator.GrowDeep(Lines);
  }
  return Project;
}

void InitModel(bool ShowCO2Equivalents) {
  static const bool Done = [] {
    CreateUnitMM();
    CreateObjectStream();
    CreateLifeCycleCheckList();
    SetDecimalSeparator('.');
    return true;
  }();
  (void)Done;
  ShowCO2 = ShowCO2Equivalents;
}
