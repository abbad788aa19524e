// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

class TProject;
class TVantNode;

// Generated projects of any size, for benchmarks and for tests that compare
// figures: parts with materials, energy and transport lines with realistic
// amounts, units and values. The same seed gives the same project.

enum class TShape { Balanced, Deep };

// The editor adds a part only under a line of depth 9 or less (the root has
// depth 1, Product and Use depth 2), so the deepest part has depth 10 and the
// deepest process line depth 11.
constexpr int DeepestPartDepth = 10;

// A project with exactly Lines lines below Product and Use. The balanced
// shape puts one line in twenty under Use; the deep one builds chains of
// parts as deep as the editor allows.
std::unique_ptr<TProject> MakeProject(TShape Shape, int Lines, const std::string& Name,
                                      unsigned Seed = 20240611);
int CountLines(const TVantNode& Node);
int MaxDepth(const TVantNode& Node, int Depth = 1);

// The program-wide state the model reads, as the program sets it at start-up,
// made once; each call sets the display mode (points or CO2 equivalents).
void InitModel(bool ShowCO2Equivalents = false);
