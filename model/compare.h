// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TLinkCache;
class TProject;
class TVantNode;

// Design variants side by side: the results of each phase, their
// differences to a baseline and the lines that differ, each with what it
// changes in the life-cycle total.
//
// How a host uses it: read every variant with ReadVariantFile (or take a
// copy of a project in memory) and calculate it, and the baseline, with
// CalculateForComparison, which leaves every result in the base unit of the
// display mode (kg CO2-eq or mPt) exactly as `calc --no-autoscale` gives
// it. CompareProjects then gives one variant's totals, differences and
// changes. A variant needs calculating again only when it or the display
// mode changed; when only the baseline changed, CompareProjects alone is
// enough. Neither project is changed by comparing.
//
// Lines are matched by their path of names below Production and Use (names
// compared without regard to ASCII letter case; the second line of a name
// under one parent matches the second of that name). Lines left over under
// one parent on both sides are paired in order when they are process lines
// of the same kind (or both linked life cycles): a line whose material was
// replaced is a change of process, not a line removed and another added.

enum class TChangeKind : uint8_t { Amount, Unit, Process, Shares, Link, Added, Removed };

// "amount", "unit", "process", "shares", "link", "added", "removed".
const char* ChangeKindName(TChangeKind Kind);

struct TPhaseTotals {
  double Production = 0;
  double Use = 0;
  double Disposal = 0;
  double LifeCycle = 0;
};

// Which totals rest on unknown values (shown with the unknown character).
struct TPhaseUnknown {
  bool Production = false;
  bool Use = false;
  bool Disposal = false;
  bool LifeCycle = false;
};

// One difference of a line. Texts are Windows-1252, as the model keeps
// them.
struct TLineChange {
  // "Life cycle", "Production" or "Use", then the names of the lines down
  // to this one (the baseline's names; an added line's own name last).
  std::vector<std::string> Path;
  TChangeKind Kind = TChangeKind::Amount;
  // What the line had and has: amount and unit, the process and its
  // database, the disposal shares, the linked file. Empty on the side where
  // an added or removed line is not.
  std::string Before;
  std::string After;
  // How much this change alone, made in the baseline, changes the
  // life-cycle total, in the base unit.
  double Effect = 0;
  // The line in the baseline (for an added line, the line it was added
  // under), to go to it.
  const TVantNode* BaseLine = nullptr;
};

struct TVariantComparison {
  std::string ProjectName;
  std::string Method;
  TPhaseTotals Totals;
  TPhaseUnknown Unknown;
  // False when the variant was calculated with another method than the
  // baseline: its results are shown, but nothing is compared.
  bool SameMethod = true;
  // Variant less baseline, per phase; zero when methods differ.
  TPhaseTotals Difference;
  // Largest effect first (by its size); empty when methods differ.
  std::vector<TLineChange> Changes;
  // The sum of the single effects.
  double EffectSum = 0;
  // Whether the changes act on each other (a part's amount changed as well
  // as a line below it, say), so that their single effects do not add up to
  // the difference of the life-cycle totals.
  bool Interacting = false;
};

// Reads a project file as opening it does: a missing, unreadable, damaged
// or foreign file (a folder, a database, another format) is refused, with
// Problem (Windows-1252) naming the file and the reason, and null answered.
std::unique_ptr<TProject> ReadVariantFile(const std::string& FileName, std::string& Problem);

// Brings the linked life cycles up to date through Cache and calculates the
// project in the base unit. False when a linked life cycle could not be
// used (its message shown through the message sink), as after opening.
bool CalculateForComparison(TProject& Project, TLinkCache& Cache);

// The phase totals and their unknown markers of a calculated project.
TPhaseTotals PhaseTotalsOf(const TProject& Project);
TPhaseUnknown PhaseUnknownOf(const TProject& Project);

// Percent of Difference against Base; false when Base is 0.
bool DifferencePercent(double Base, double Difference, double& Percent);

// The lines of Project whose linked life cycle, stored relative to the
// project's file (FileName), would name another file when the project were
// saved as NewFile; empty when every link still finds its file from there.
std::vector<const TVantNode*> LinksLostBySaving(const TProject& Project,
                                                const std::string& NewFile);

// Compares Variant with Base; both calculated by CalculateForComparison in
// the same display mode.
TVariantComparison CompareProjects(const TProject& Base, const TProject& Variant);
