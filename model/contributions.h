// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class TProject;
class TVantNode;

// Where the life-cycle total of a calculated project comes from, and how far
// the end of life of its materials could move it.
//
// How a host uses it: calculate the project (TProject::Calculate) and call
// Contributions or EndOfLifeRange; both read the results the calculation
// left in the lines, in its display unit, and change nothing in the
// project. The items point at lines of the project, so they are thrown away
// with the next change of the tree; a window makes them anew after every
// calculation.
//
// A line's own contribution is its result less its children's. Parts sum
// their children and nothing else, so only lines contribute: a process line
// or a linked life cycle its production (or use) result, a material under
// the Product its disposal result as well. The contributions so add up to
// the life-cycle total, up to the rounding of the sums.

enum class TContributionGrouping { Line, Process, Part, Phase };

// "line", "process", "part", "phase"; and back (false for another text).
// A phase as the command line and the exports name it: "life-cycle",
// "production", "use", "disposal" ("" for none).
std::string PhaseKey(int Phase);

const char* GroupingName(TContributionGrouping By);
bool ParseGrouping(const std::string& Text, TContributionGrouping& By);

struct TContribution {
  // The line (by line), the first line of the process, the top-level part
  // or line, the phase's node; for a disposal route, the Product.
  const TVantNode* Line = nullptr;
  // phProduction, phUse or phDisposal; phLifeCycle for a process met in
  // more than one phase.
  int Phase = 0;
  // A disposal route 1..5 (by part, in the disposal phase); 0 otherwise.
  int Route = 0;
  double Impact = 0;
  // Of the total; 0 when the total is 0.
  double Share = 0;
  double CumulativeShare = 0;
  // Whether the figure rests on an unknown value.
  bool Unknown = false;
  // How many line contributions it sums.
  int Count = 0;
};

struct TContributionList {
  TContributionGrouping By = TContributionGrouping::Line;
  // Root.Result(0) in the display unit; HasShares is false when it is 0.
  double Total = 0;
  bool TotalUnknown = false;
  bool HasShares = false;
  std::string Unit;
  // Largest size first (credits by their size); equal sizes in tree order.
  std::vector<TContribution> Items;
};

TContributionList Contributions(const TProject& Project, TContributionGrouping By);

// The items from First on summed into one: the "rest" below the first N.
// Count is the number of items summed; Line none; Phase that of all of
// them, or phLifeCycle.
TContribution RestOf(const TContributionList& List, size_t First);

// A share as the list shows it: a percentage with one decimal ("89.4 %"),
// with the program's decimal separator.
std::string ShareText(double Share);

// The name of an item (Windows-1252): the line's, the process's, the part's,
// the phase's or the route's.
std::string ContributionName(const TContributionList& List, const TContribution& Item);
// The names from below the phase's root down to the line, by line; the
// part's name, by part; empty otherwise.
std::vector<std::string> ContributionPath(const TContributionList& List, const TContribution& Item);
// Names from below the phase's root (Product or Use) down to Line.
std::vector<std::string> LinePath(const TVantNode& Line);

// One material line's end of life.
struct TEndOfLifeLine {
  const TVantNode* Line = nullptr;
  // Its disposal result now, under its current shares.
  double Now = 0;
  bool NowUnknown = false;
  // Index = route 1..5: the result with 100 % to that route; none where
  // the route's value is unknown.
  std::array<std::optional<double>, 6> Routes{};
  // 0 when no route has a known value; then Best and Worst are Now.
  int BestRoute = 0;
  int WorstRoute = 0;
  double Best = 0;
  double Worst = 0;
  // How far the line's end of life could move the total from now.
  double Change() const;
};

struct TEndOfLife {
  std::string Unit;
  // The disposal total now, and with every material at its best (worst)
  // route.
  double Now = 0;
  double Best = 0;
  double Worst = 0;
  bool Unknown = false;
  // Largest Change first; equal ones in tree order.
  std::vector<TEndOfLifeLine> Lines;
};

TEndOfLife EndOfLifeRange(const TProject& Project);
