// SPDX-License-Identifier: GPL-3.0-or-later
#include "unitmm.h"

#include <cmath>

// Names are single-byte texts: "\xB5" is the micro sign.
const std::array<TQtUnits, QuantityCount> UnitTable = {{
    {1, "Amount", 2, {{1, 1, "p", true}, {76, 1, "cycle", false}}},
    {2,
     "Area",
     10,
     {{2, 1E-6, "mm2", false},
      {3, 0.0001, "cm2", false},
      {4, 0.01, "dm2", false},
      {5, 1, "m2", true},
      {50, 1000000, "km2", false},
      {51, 4046.856, "acre", false},
      {61, 0.09290304, "sq.ft", false},
      {62, 0.00064516, "sq.in", false},
      {63, 2589988, "sq.mi", false},
      {64, 0.8361273, "sq.yd", false}}},
    {3,
     "Energy",
     8,
     {{6, 1E-6, "J", false},
      {7, 0.001, "kJ", false},
      {8, 1, "MJ", true},
      {9, 3.6, "kWh", false},
      {10, 1000, "GJ", false},
      {11, 1000000, "TJ", false},
      {12, 1000000000, "PJ", false},
      {52, 0.001055696, "Btu", false}}},
    {4,
     "Length",
     9,
     {{13, 0.001, "mm", false},
      {14, 0.01, "cm", false},
      {15, 0.1, "dm", false},
      {16, 1, "m", false},
      {17, 1000, "km", true},
      {56, 0.3048, "ft", false},
      {58, 0.0254, "inch", false},
      {59, 1609.35, "mile", false},
      {68, 0.9144, "yard", false}}},
    {5,
     "Indicator",
     7,
     {{18, 1E-9, "nPt", false},
      {19, 1E-6,
       "\xB5"
       "Pt",
       false},
      {20, 0.001, "mPt", true},
      {21, 1, "Pt", false},
      {22, 1000, "kPt", false},
      {23, 1000000, "MPt", false},
      {24, 1000000000, "GPt", false}}},
    {6,
     "Mass",
     12,
     {{45, 1E-12, "ng", false},
      {25, 1E-9,
       "\xB5"
       "g",
       false},
      {26, 1E-6, "mg", false},
      {27, 0.001, "g", false},
      {28, 1, "kg", true},
      {29, 1000, "ton", false},
      {44, 1000000, "kton", false},
      {30, 1000000000, "Mtn", false},
      {60, 0.02834952, "oz", false},
      {69, 0.4535924, "lb", false},
      {66, 1016.047, "tn.lg", false},
      {67, 907.1848, "tn.sh", false}}},
    {7,
     "Radioactivity",
     4,
     {{46, 1E-6,
       "\xB5"
       "Bq",
       false},
      {31, 0.001, "mBq", true},
      {32, 1, "Bq", false},
      {33, 1000, "kBq", false}}},
    {8,
     "Transport kg",
     4,
     {{34, 1E-6, "kgm", false},
      {35, 0.001, "kgkm", false},
      {36, 1, "tkm", true},
      {65, 1.45997, "tmi*", false}}},
    {11,
     "Transport m3",
     4,
     {{47, 1E-6, "dm3m", false},
      {48, 0.001, "dm3km", false},
      {49, 0.001, "m3m", false},
      {43, 1, "m3km", true}}},
    {9,
     "Volume",
     10,
     {{37, 1E-9, "mm3", false},
      {38, 1E-6, "cm3", false},
      {39, 0.001, "dm3", false},
      {40, 0.001, "l", true},
      {41, 1, "m3", false},
      {53, 1.638706E-5, "cu.in", false},
      {54, 0.7645549, "cu.yd", false},
      {55, 0.02831685, "cu.ft", false},
      {57, 0.003785412, "galUS", false},
      {70, 0.004545963, "galUK", false}}},
    {10, "No dimension", 1, {{42, 1, "x", true}}},
    {12,
     "Time",
     4,
     {{71, 1, "s", false},
      {72, 60, "min", false},
      {73, 3600, "hr", true},
      {74, 86400, "day", false}}},
    {13,
     "Land use",
     5,
     {{77, 1E-6, "mm2a", false},
      {78, 0.0001, "cm2a", false},
      {79, 1, "m2a", true},
      {80, 10000, "ha a", false},
      {81, 1000000, "km2a", false}}},
    {14,
     "Currency",
     5,
     {{82, 0.0093, "Yen2000", false},
      {83, 0.138, "DKK99", false},
      {84, 1, "USD", true},
      {85, 138, "kDKK99", false},
      {86, 1000000, "M$", false}}},
    {15,
     "kg CO2 Equivalents",
     8,
     {{87, 1E-12, "ng CO2-eq", false},
      {88, 1E-9,
       "\xB5"
       "g CO2-eq",
       false},
      {89, 1E-6, "mg CO2-eq", false},
      {90, 0.001, "g CO2-eq", false},
      {91, 1, "kg CO2-eq", true},
      {92, 1000, "ton CO2-eq", false},
      {93, 1000000, "kton CO2-eq", false},
      {94, 1000000000, "Mtn CO2-eq", false}}},
    {16, "Person.Distance", 1, {{75, 1, "personkm", true}}},
}};

namespace {

// The table is constant, so the unit manager has no state; one instance is
// there from the start, so that no caller meets a missing manager.
TUnitMM TheUnitMM;

}  // namespace

TUnitMM* UnitMM = &TheUnitMM;

void CreateUnitMM() {
  UnitMM = &TheUnitMM;
}

void FreeUnitMM() {}

namespace {

// Where each unit number stands in the table, so that the calculation finds
// a unit by its number at once; the first entry of a number counts.
struct TUnitPlace {
  int8_t QuantityIndex = -1;
  int8_t UnitIndex = -1;
};
constexpr int UnitNumberLimit = 128;

const std::array<TUnitPlace, UnitNumberLimit>& UnitPlaces() {
  static const std::array<TUnitPlace, UnitNumberLimit> Places = [] {
    std::array<TUnitPlace, UnitNumberLimit> Table{};
    for (int Q = 0; Q < QuantityCount; ++Q)
      for (int U = 0; U < UnitTable[Q].UnitCount; ++U) {
        const int Id = UnitTable[Q].Units[U].UnitId;
        if (Id >= 0 && Id < UnitNumberLimit && Table[Id].QuantityIndex < 0)
          Table[Id] = TUnitPlace{static_cast<int8_t>(Q), static_cast<int8_t>(U)};
      }
    return Table;
  }();
  return Places;
}

// Where the unit of that number stands; false when the table has none.
bool PlaceOf(int16_t UnitId, TUnitPlace& Place) {
  if (UnitId >= 0 && UnitId < UnitNumberLimit) {
    Place = UnitPlaces()[static_cast<size_t>(UnitId)];
    return Place.QuantityIndex >= 0;
  }
  // Numbers beyond the index, should the table ever have them.
  for (int Q = 0; Q < QuantityCount; ++Q)
    for (int U = 0; U < UnitTable[Q].UnitCount; ++U)
      if (UnitTable[Q].Units[U].UnitId == UnitId) {
        Place = TUnitPlace{static_cast<int8_t>(Q), static_cast<int8_t>(U)};
        return true;
      }
  return false;
}

// The unit of that number, or none.
const TUnSpec* UnitOf(int16_t UnitId) {
  TUnitPlace Place;
  if (!PlaceOf(UnitId, Place)) return nullptr;
  return &UnitTable[static_cast<size_t>(Place.QuantityIndex)].Units[Place.UnitIndex];
}

}  // namespace

bool TUnitMM::FindUnit(int16_t UnitId, TQtUnits& Quantity, int& QuantityIndex, int& UnitIndex,
                       TUnSpec& Unit) const {
  TUnitPlace Place;
  if (PlaceOf(UnitId, Place)) {
    QuantityIndex = Place.QuantityIndex;
    UnitIndex = Place.UnitIndex;
    Quantity = UnitTable[static_cast<size_t>(QuantityIndex)];
    Unit = Quantity.Units[UnitIndex];
    return true;
  }
  QuantityIndex = -1;
  UnitIndex = -1;
  return false;
}

bool TUnitMM::FindQuantity(int16_t QuantityId, TQtUnits& Quantity) const {
  for (const TQtUnits& Candidate : UnitTable) {
    if (Candidate.QuantityId == QuantityId) {
      Quantity = Candidate;
      return true;
    }
  }
  return false;
}

bool TUnitMM::QuantityAt(int QuantityIndex, TQtUnits& Quantity) const {
  if (QuantityIndex < 0 || QuantityIndex >= QuantityCount) return false;
  Quantity = UnitTable[QuantityIndex];
  return true;
}

bool TUnitMM::UnitAt(int QuantityIndex, int UnitIndex, TUnSpec& Unit) const {
  if (QuantityIndex < 0 || QuantityIndex >= QuantityCount) return false;
  const TQtUnits& Quantity = UnitTable[QuantityIndex];
  if (UnitIndex < 0 || UnitIndex >= Quantity.UnitCount) return false;
  Unit = Quantity.Units[UnitIndex];
  return true;
}

int16_t TUnitMM::UnitIdAt(int QuantityIndex, int UnitIndex) const {
  TUnSpec Unit;
  return UnitAt(QuantityIndex, UnitIndex, Unit) ? Unit.UnitId : 0;
}

int16_t TUnitMM::UnitIdOf(int16_t QuantityId, int UnitIndex) const {
  TQtUnits Quantity;
  if (!FindQuantity(QuantityId, Quantity)) return 0;
  if (UnitIndex < 0 || UnitIndex >= Quantity.UnitCount) return 0;
  return Quantity.Units[UnitIndex].UnitId;
}

int TUnitMM::UnitCount(int16_t QuantityId) const {
  TQtUnits Quantity;
  return FindQuantity(QuantityId, Quantity) ? Quantity.UnitCount : 0;
}

int TUnitMM::UnitCountAt(int QuantityIndex) const {
  TQtUnits Quantity;
  return QuantityAt(QuantityIndex, Quantity) ? Quantity.UnitCount : 0;
}

int16_t TUnitMM::QuantityOf(int16_t UnitId) const {
  TQtUnits Quantity;
  int QuantityIndex, UnitIndex;
  TUnSpec Unit;
  return FindUnit(UnitId, Quantity, QuantityIndex, UnitIndex, Unit) ? Quantity.QuantityId : 0;
}

bool TUnitMM::SameQuantity(int16_t A, int16_t B) const {
  return QuantityOf(A) == QuantityOf(B);
}

int16_t TUnitMM::DefaultUnit(int16_t UnitId) const {
  TQtUnits Quantity;
  int QuantityIndex, UnitIndex;
  TUnSpec Unit;
  if (!FindUnit(UnitId, Quantity, QuantityIndex, UnitIndex, Unit)) return UnitId;
  for (int U = 0; U < Quantity.UnitCount; ++U) {
    if (Quantity.Units[U].IsDefault) return Quantity.Units[U].UnitId;
  }
  return UnitId;
}

double TUnitMM::UnitFactor(int16_t UnitId) const {
  const TUnSpec* Unit = UnitOf(UnitId);
  return Unit ? Unit->Factor : 0;
}

double TUnitMM::FactorAt(int QuantityIndex, int UnitIndex) const {
  TUnSpec Unit;
  return UnitAt(QuantityIndex, UnitIndex, Unit) ? Unit.Factor : 0;
}

std::string TUnitMM::UnitName(int16_t UnitId) const {
  TQtUnits Quantity;
  int QuantityIndex, UnitIndex;
  TUnSpec Unit;
  return FindUnit(UnitId, Quantity, QuantityIndex, UnitIndex, Unit) ? Unit.Name : "?";
}

int TUnitMM::UnitIndex(int16_t UnitId) const {
  TQtUnits Quantity;
  int QuantityIndex, Index;
  TUnSpec Unit;
  return FindUnit(UnitId, Quantity, QuantityIndex, Index, Unit) ? Index : -1;
}

double TUnitMM::ToBase(int16_t UnitId, double Value) const {
  return UnitFactor(UnitId) * Value;
}

double TUnitMM::FromBase(int16_t UnitId, double Value) const {
  const double Factor = UnitFactor(UnitId);
  return Factor != 0 ? Value / Factor : 0;
}

double TUnitMM::ConvertUnit(double Value, int16_t FromUnit, int16_t ToUnit) const {
  return FromBase(ToUnit, ToBase(FromUnit, Value));
}

namespace {

// Factors such as 1E-9 have no exact binary form, so a magnitude that is
// exactly a power of 1000 of a unit (0.001 mPt, 1E-6 kg CO2-eq) comes out a
// few units in the last place beside 1000 when divided by them. Such values
// count as 1000; a real difference is far larger than this.
constexpr double ScaleTolerance = 1E-12;

bool AtLeast1000(double Value) {
  return Value >= 1000 * (1 - ScaleTolerance);
}
bool AtMost1000(double Value) {
  return Value <= 1000 * (1 + ScaleTolerance);
}

}  // namespace

bool TUnitMM::AutoScaleUnit(int16_t& UnitId, double& Scale, double Magnitude) const {
  Scale = 1.0;
  TQtUnits Quantity;
  int QuantityIndex, I0;
  TUnSpec Unit;
  if (!FindUnit(UnitId, Quantity, QuantityIndex, I0, Unit)) return false;
  const double F0 = Unit.Factor;
  const double M = std::fabs(Magnitude);
  int I = I0;
  if (!AtMost1000(M)) {
    while (I < Quantity.UnitCount - 1) {
      ++I;
      if (AtMost1000(M * F0 / Quantity.Units[I].Factor)) break;
    }
  } else if (M > 0) {
    while (I > 0 && !AtLeast1000(M * F0 / Quantity.Units[I - 1].Factor)) --I;
  }
  if (I == I0) return false;
  UnitId = Quantity.Units[I].UnitId;
  Scale = F0 / Quantity.Units[I].Factor;
  return true;
}
