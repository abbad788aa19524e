// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The example kettle, calculated as the program does after opening it, for
// the tests of the chart control and the chart window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "displaymode.h"
#include "project.h"
#include "qxstream.h"
#include "streamregistry.h"

inline std::string KettlePath() {
  return std::string(VANTOR_BINARY_DIR) + "/examples/kettle.vpj";
}

inline void CalculateKettle(TProject& Project) {
  int Count = 0;
  bool MethodMismatch = false, Changed = false;
  Project.RecalcAdditional(Count, MethodMismatch, Changed);
  Project.Calculate(true);
}

inline std::unique_ptr<TProject> LoadKettle() {
  CreateObjectStream();
  std::unique_ptr<TQxObject> Root;
  EXPECT_TRUE(ObjectStream->LoadFromFile(KettlePath(), Root)) << KettlePath();
  std::unique_ptr<TProject> Project(dynamic_cast<TProject*>(Root.release()));
  if (!Project) {
    ADD_FAILURE() << "no project in " << KettlePath();
    return nullptr;
  }
  // The linked life cycles are found beside the project.
  Project->FileName = KettlePath();
  CalculateKettle(*Project);
  return Project;
}

// The child of Node with that name; none when there is none.
inline TVantNode* ChildNamed(const TVantNode& Node, const std::string& Name) {
  for (int I = 0; I < Node.ChildCount(); ++I)
    if (Node.ChildAt(I)->Name == Name) return Node.ChildAt(I);
  return nullptr;
}

// Sets the display mode for one test and puts it back.
class TShowCO2Scope {
 public:
  explicit TShowCO2Scope(bool On) : Saved(ShowCO2) { ShowCO2 = On; }
  ~TShowCO2Scope() { ShowCO2 = Saved; }

 private:
  bool Saved;
};
