// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Random projects of every kind of line: parts, every process kind, lines of
// no kind, unknown values, units the table does not know, own and inherited
// disposal shares. The same seed gives the same project.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "project.h"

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

  // Low to High from the generator's next number. The standard fixes the
  // generator's numbers but leaves the mapping of uniform_int_distribution
  // to each library, so the mapping is our own: the same projects with any
  // standard library.
  int Pick(int Low, int High) {
    const uint64_t Range = static_cast<uint64_t>(static_cast<int64_t>(High) - Low) + 1;
    return Low + static_cast<int>((static_cast<uint64_t>(Random()) * Range) >> 32);
  }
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
