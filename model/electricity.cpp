// SPDX-License-Identifier: GPL-3.0-or-later
#include "electricity.h"

#include "category.h"
#include "project.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

const char* const MsgMixMethod =
    "Cannot move the electricity to '%s'. This project contains indicator values that are "
    "calculated with a different method ('%s', the database '%s' uses '%s').";

// The unit every electricity process must share a quantity with.
constexpr int16_t UnitKWh = 9;

const TCt* EnergyCategory(const TVantDB& Db) {
  constexpr int EnergyPosition = nkEnergy - nkMaterial;
  if (Db.Categories->Count() <= EnergyPosition) return nullptr;
  return dynamic_cast<const TCt*>(Db.Categories->At(EnergyPosition));
}

bool InEnergyUnit(const TVantBase& Process) {
  return UnitMM->SameQuantity(Process.UnitId, UnitKWh);
}

void Collect(TVantNode& Node, const std::vector<const TVantDB*>& Databases,
             std::vector<TVantNode*>& Lines) {
  if (IsElectricityLine(Node, Databases)) Lines.push_back(&Node);
  for (int I = 0; I < Node.ChildCount(); ++I) Collect(*Node.ChildAt(I), Databases, Lines);
}

}  // namespace

bool IsElectricitySubCategory(const std::string& Name) {
  constexpr std::string_view Word = "Electricity";
  return Name.size() >= Word.size() &&
         SameName(std::string_view(Name).substr(0, Word.size()), Word);
}

std::vector<const TVantBase*> ElectricityProcesses(const TVantDB& Db) {
  std::vector<const TVantBase*> Processes;
  const TCt* Energy = EnergyCategory(Db);
  if (!Energy) return Processes;
  for (const TQxObject* ScItem : Energy->SubCategories().List()) {
    const auto* Sc = dynamic_cast<const TSc*>(ScItem);
    if (!Sc || !IsElectricitySubCategory(Sc->Name)) continue;
    for (const TQxObject* Item : Sc->ItemList().List())
      if (const auto* Process = dynamic_cast<const TVantBase*>(Item))
        if (InEnergyUnit(*Process)) Processes.push_back(Process);
  }
  return Processes;
}

bool IsElectricityLine(const TVantNode& Line, const std::vector<const TVantDB*>& Databases) {
  if (Line.Kind != nkEnergy) return false;
  for (const TVantDB* Db : Databases) {
    const TCt* Energy = Db ? EnergyCategory(*Db) : nullptr;
    if (!Energy) continue;
    // The process update finds a line's process in the first sub-category
    // that holds its name; so does this.
    TSc* Sc = nullptr;
    TQxObject* Item = nullptr;
    if (!Energy->FindScItem(Line.Name, Sc, Item)) continue;
    const auto* Process = dynamic_cast<const TVantBase*>(Item);
    if (Process && IsElectricitySubCategory(Sc->Name) && InEnergyUnit(*Process)) return true;
  }
  return false;
}

std::vector<TVantNode*> ElectricityLines(const TProject& Project,
                                         const std::vector<const TVantDB*>& Databases) {
  std::vector<TVantNode*> Lines;
  for (TVantNode* Phase : {Project.ProductNode, Project.UseNode})
    if (Phase) Collect(*Phase, Databases, Lines);
  return Lines;
}

void TakeProcess(TProject& Project, TVantNode& Line, const TVantDB& Db, const TVantBase& Process) {
  const int32_t DbRefId = Project.FindOrAddDbRef(Db.Name, Db.Method, Db.DbNumber);
  const int16_t OldUnit = Line.UnitId;
  Line.TVantBase::Assign(Process);
  Line.DbRefId = DbRefId;
  Line.ProcessUnit = Process.UnitId;
  if (UnitMM->SameQuantity(OldUnit, Line.UnitId))
    Line.UnitId = OldUnit;
  else
    Line.Amount = ZeroFv;
}

bool MoveElectricity(TProject& Project, const std::vector<TVantNode*>& Lines, const TVantDB& Db,
                     const TVantBase& Mix, int& Moved) {
  Moved = 0;
  if (!Project.MethodCompatible(Db.Method)) {
    std::string Method;
    Project.MethodName(Method);
    ShowMessage(TMsgType::Error, FormatMsg(MsgMixMethod, {Mix.Name, Method, Db.Name, Db.Method}));
    return false;
  }
  for (TVantNode* Line : Lines) {
    TakeProcess(Project, *Line, Db, Mix);
    ++Moved;
  }
  return true;
}
