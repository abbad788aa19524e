// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "qxobject.h"

// One unit. Factor is the value of one of this unit in the reference unit of
// its quantity (the unit whose factor is 1).
struct TUnSpec {
  int16_t UnitId;
  double Factor;
  const char* Name;
  bool IsDefault;
};

// One physical quantity with its units, in the order auto-scaling walks them.
struct TQtUnits {
  int16_t QuantityId;
  const char* Name;
  uint8_t UnitCount;
  TUnSpec Units[12];
};

// Unit numbers are stored in project and database files, so they never
// change; only the numbers the model refers to by value are named here.
constexpr int16_t UnitP = 1;
constexpr int16_t UnitMPt = 20;
constexpr int16_t UnitKg = 28;
constexpr int16_t UnitX = 42;
constexpr int16_t UnitKgCO2Eq = 91;

constexpr int QuantityCount = 16;
extern const std::array<TQtUnits, QuantityCount> UnitTable;

// Answers questions about the compiled-in unit table. An unlisted unit number
// (one a file may carry although the table does not know it) never raises: it
// reads as factor 0, index -1, name "?" or "no change".
class TUnitMM : public TQxObject {
  QX_CLASS_NAME(TUnitMM)
 public:
  TUnitMM() = default;

  bool FindUnit(int16_t UnitId, TQtUnits& Quantity, int& QuantityIndex, int& UnitIndex,
                TUnSpec& Unit) const;
  bool FindQuantity(int16_t QuantityId, TQtUnits& Quantity) const;
  bool QuantityAt(int QuantityIndex, TQtUnits& Quantity) const;
  bool UnitAt(int QuantityIndex, int UnitIndex, TUnSpec& Unit) const;
  int16_t UnitIdAt(int QuantityIndex, int UnitIndex) const;
  int16_t UnitIdOf(int16_t QuantityId, int UnitIndex) const;
  // By quantity number and by table index; 0 when there is no such quantity.
  int UnitCount(int16_t QuantityId) const;
  int UnitCountAt(int QuantityIndex) const;
  int16_t QuantityOf(int16_t UnitId) const;
  bool SameQuantity(int16_t A, int16_t B) const;
  int16_t DefaultUnit(int16_t UnitId) const;
  double UnitFactor(int16_t UnitId) const;
  double FactorAt(int QuantityIndex, int UnitIndex) const;
  std::string UnitName(int16_t UnitId) const;
  int UnitIndex(int16_t UnitId) const;
  double ToBase(int16_t UnitId, double Value) const;
  double FromBase(int16_t UnitId, double Value) const;
  double ConvertUnit(double Value, int16_t FromUnit, int16_t ToUnit) const;
  // Chooses the display unit for a total of Magnitude in UnitId: a larger
  // unit while the value reads above 1000, a smaller one while it would still
  // read below 1000 there. Scale turns a value in the old unit into the new
  // one. Units are walked by table position, which follows increasing factor
  // only in the indicator quantities.
  bool AutoScaleUnit(int16_t& UnitId, double& Scale, double Magnitude) const;
};

// The program-wide unit manager; never nil.
extern TUnitMM* UnitMM;
void CreateUnitMM();
void FreeUnitMM();
