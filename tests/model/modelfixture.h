// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "displaymode.h"
#include "persistence/streamfixture.h"
#include "project.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"

// Own disposal shares of routes 1, 2, ... in order.
inline void SetOwnShares(TVantNode& Node, std::initializer_list<int16_t> Shares) {
  int Route = 1;
  for (int16_t Share : Shares) Node.SetShare(Route++, Share);
}

// Disposal values of routes 1, 2, ... in order, in the active grid.
inline void SetRouteValues(TVantNode& Line, std::initializer_list<TFvRec> Values) {
  int Route = 1;
  for (const TFvRec& Value : Values) Line.ActiveGrid().SetCellValue(MainRowId, Route++, Value);
}

// The program-wide objects the model uses, points shown, "." as decimal
// separator, and every message box collected instead of shown.
class ModelTest : public StreamTest {
 protected:
  void SetUp() override {
    CreateUnitMM();
    CreateObjectStream();
    CreateLifeCycleCheckList();
    SetDecimalSeparator('.');
    ShowCO2 = false;
    OldSink = SetMessageSink([this](TMsgType, const std::string& Text, TMsgButtons) {
      Messages.push_back(Text);
      return TMsgResult::Ok;
    });
  }
  void TearDown() override {
    SetMessageSink(OldSink);
    ResetDecimalSeparator();
    ShowCO2 = false;
  }

  // A line under Parent with its amount, units and main value in the
  // active grid.
  static TVantNode& AddLine(TVantNode& Parent, uint8_t Kind, const std::string& Name, double Amount,
                            int16_t Unit, int16_t ProcessUnit, double MainValue,
                            int32_t DbRefId = 0) {
    auto Line = std::make_unique<TVantNode>(DbRefId);
    Line->Kind = Kind;
    Line->Name = Name;
    Line->Amount = MakeFv(Amount);
    Line->UnitId = Unit;
    Line->ProcessUnit = ProcessUnit;
    Line->ActiveGrid().SetMainValue(MainRowId, MakeFv(MainValue));
    TVantNode& Added = *Line;
    Parent.AddChild(std::move(Line));
    return Added;
  }

  // A part (production or use) with an amount in pieces.
  static TVantNode& AddPart(TVantNode& Parent, uint8_t Kind, const std::string& Name,
                            double Amount) {
    return AddLine(Parent, Kind, Name, Amount, UnitP, UnitP, 0);
  }

  std::vector<std::string> Messages;
  TMessageSink OldSink;
};
