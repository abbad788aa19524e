// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collection.h"
#include "fvrec.h"
#include "indicator.h"
#include "keyedvalues.h"

class TLinkCache;
class TCalcWalk;
class TProject;
class TVantDB;

// Node kinds; files store these numbers.
enum : uint8_t {
  nkNone = 0,
  nkLifeCycle = 1,
  nkProduct = 2,
  nkUse = 3,
  nkProductionPart = 4,
  nkUsePart = 5,
  nkMaterial = 6,
  nkEnergy = 7,
  nkTransport = 8,
  nkProcessing = 9,
  nkServices = 10,
  nkAdditionalLca = 11,
};

// Phases.
enum : int { phNone = 0, phLifeCycle = 1, phProduction = 2, phUse = 3, phDisposal = 4 };

// Disposal routes are 1 to 5; slot 0 of the share arrays is carried along.
constexpr int RouteCount = 5;

// Path kinds of an additional life cycle file, kept in bits 0..1 of Flags.
enum : uint8_t { pkAbsolute = 0, pkSubDir = 1, pkSameDir = 2, pkSameDrive = 3 };

// Attributes of tree lines.
enum : int32_t { atLcaFile = 1, atDbRef = 2 };

// Names of kinds, phases, routes and path kinds; an index outside the table
// raises EListError "List out of index bound".
std::string KindName(int Kind);
std::string PhaseName(int Phase);
std::string RouteName(int Route);
std::string PathKindName(int Kind);
bool IsProcessKind(int Kind);
// Whether a node of ChildKind may stand under a node of ParentKind.
bool CanHoldChild(int ParentKind, int ChildKind);

// A text that most lines and processes leave empty: none is made until it is
// written to. Read through a const path before, it is an empty text; any
// other path makes it. Files store an empty text and a missing one alike.
class TOptionalText {
 public:
  TOptionalText() = default;
  template <class T>
  TOptionalText(std::unique_ptr<T> AText) : Text(std::move(AText)) {}
  template <class T>
  TOptionalText& operator=(std::unique_ptr<T> AText) {
    Text = std::move(AText);
    return *this;
  }

  TQxStrings* operator->() { return &Made(); }
  const TQxStrings* operator->() const { return &Read(); }
  TQxStrings& operator*() { return Made(); }
  const TQxStrings& operator*() const { return Read(); }
  // The text, or none while it has not been made.
  TQxStrings* get() const { return Text.get(); }
  explicit operator bool() const { return Text != nullptr; }

 private:
  TQxStrings& Made() {
    if (!Text) Text = std::make_unique<TQxStrings>();
    return *Text;
  }
  const TQxStrings& Read() const;

  std::unique_ptr<TQxStrings> Text;
};

// What a process in a database and a line of a project tree have in common.
class TVantBase : public TMainObject {
  QX_CLASS(TVantBase, 1000)
 public:
  TVantBase();
  static TVantBase* NewToFill() { return new TVantBase(TFill{}); }

  std::string Name;
  TFvRec RefValue = UnknownFv;
  TOptionalText Comment;
  TOptionalText Remarks;
  std::unique_ptr<TIndicatorPnts> Points;
  std::unique_ptr<TIndicatorPnts> CO2;
  // What the calculation reads comes last, next to a line's own figures.
  uint8_t Kind = nkNone;
  int16_t UnitId = 28;

  // The grid of the program's display mode.
  TIndicatorPnts& ActiveGrid() const;
  bool BelongsToPhase(int Phase) const;

  std::string GetName() const override { return Name; }
  void SetName(const std::string& Text) override { Name = Text; }
  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;

 protected:
  explicit TVantBase(TFill) {}
};

// A grid as a new line or process gets it: main value 0, route values unknown.
std::unique_ptr<TIndicatorPnts> NewIndicatorGrid();

// One disposal share slot: whether the share is set on this node, and the
// share in hundredths of a percent.
struct TShare {
  uint8_t Own = 0;
  int16_t Share = 0;
};
using TShares = std::array<TShare, 6>;

// The minimum and maximum of one phase's results, for drawing bars.
struct TRange {
  double Min = 0;
  double Max = 0;
  // Widens the range to hold X.
  void Widen(double X) {
    if (!(X >= Min)) Min = X;
    if (X > Max) Max = X;
  }
};
enum : int { rgProduction = 0, rgUse = 1, rgDisposal = 2, rgLifeCycle = 3 };
using TPhaseRanges = std::array<TRange, 4>;

// How the calculation keeps the results it makes: in the base unit, or
// already multiplied by Factor and shown in Unit.
struct TResultScale {
  bool Scaled = false;
  int16_t Unit = 0;
  double Factor = 1;
};

// What one line's calculation hands to its parent, before any scaling:
// its production and disposal, and its Result(0) and Result(1).
struct TNodeTotals {
  double Production = 0;
  double Disposal = 0;
  double Result0 = 0;
  double Result1 = 0;
};

// A line of a project tree.
class TVantNode : public TVantBase {
  QX_CLASS(TVantNode, 1001)
 public:
  // A node as the stream makes it; new lines use the constructor with a
  // database reference, which also picks the unit of the display mode.
  TVantNode();
  explicit TVantNode(int32_t ADbRefId);
  ~TVantNode() override;
  // Lines are made side by side in blocks of their own (see vantnode.cpp).
  static void* operator new(size_t Size);
  static void operator delete(void* P, size_t Size) noexcept;
  static TVantNode* NewToFill() { return new TVantNode(TFill{}); }

  // What the calculation reads and writes of a line lies together, from
  // Kind on, so that the walk reads few pieces of memory per line.
  int32_t DbRefId = 0;
  TFvRec Amount = ZeroFv;
  // Computed by the calculation, never stored.
  double Number = 0;
  double Production = 0;
  double Disposal = 0;
  int16_t ProcessUnit = 28;
  int16_t ResultUnit = 0;
  TShares Shares{};
  // Computed by the calculation, never stored.
  std::array<uint8_t, 6> RouteStatus{};
  uint8_t Status = 0;
  // Whether Production rests on an unknown value of the shown indicator: 0
  // known, 1 this line's own main value is unknown (it counts as 0), 2 a
  // descendant's is. Computed, not stored.
  uint8_t MainStatus = 0;
  bool ProductionUnknown() const { return MainStatus != 0; }

  // The tree; Parent stays consistent. Most lines never have children (every
  // process line), so the list is made with the first child.
  int ChildCount() const { return Children ? Children->Count() : 0; }
  // None when Index is outside the children.
  TVantNode* ChildAt(int Index) const;
  void AddChild(std::unique_ptr<TVantNode> Child);
  void InsertChild(int Index, std::unique_ptr<TVantNode> Child);
  // Removes and frees the child.
  void RemoveChild(TVantNode* Child);
  // Takes the child out without freeing it.
  std::unique_ptr<TVantNode> DetachChild(TVantNode* Child);
  // Puts Child at Index; the node that was there is freed.
  void ReplaceChild(int Index, std::unique_ptr<TVantNode> Child);
  const TCollection& GetChildren() const;
  // The children as the calculation walks them, without the list object:
  // for walks over the results that go as fast as the calculation.
  TQxObject* const* ChildItemsBegin() const { return ChildItems; }
  int ChildItemsCount() const { return ChildItemCount; }
  int Depth() const;
  bool CanPasteInto(const TVantNode& Target) const;

  // Results and their texts. Which 0 is the production (or use) result, 1 the
  // disposal result; the life cycle node sums its phases.
  double Result(int Which) const;
  std::string ResultText(int Which) const;
  std::string ProductionText() const;
  // ProductionText followed by a space and the unknown character when the
  // result rests on an unknown value (MainStatus).
  std::string MarkedProductionText() const;
  std::string DisposalText() const;
  std::string AmountText() const;
  std::string UnitText() const;
  std::string NumberText() const;
  std::string ResultUnitText() const;
  std::string NameWithResult(const std::string& Prefix, int Which) const;
  std::string NameWithResult(int Which) const { return NameWithResult(Name, Which); }

  // Disposal shares.
  int16_t ShareOf(int Route) const;
  bool IsOwnShare(int Route) const;
  void SetShare(int Route, int16_t Value);
  void InheritShare(int Route);
  std::string ShareText(int Route) const;
  // Whether this node and all below have route shares adding up to 100 %;
  // the first node that does not is Offending. Inherited shares are copied
  // by the calculation, so check after calculating.
  bool CheckShares(const TVantNode*& Offending) const;

  // The file of an additional life cycle, stored relative to the project
  // file where it can be. File names are in the system's encoding.
  uint8_t PathKind() const { return static_cast<uint8_t>(GetFlagBits(3, 0)); }
  void SetPathKind(uint8_t Kind);
  void SetLcaFile(const std::string& ProjectFile, const std::string& File);
  std::string LcaFilePath(const std::string& ProjectFile) const;

  // Database references of lines travelling through the clipboard.
  void AttachDbRefs(const TProject& Project);
  bool RefsMatchMethod(const std::string& Method) const;
  void ResolveDbRefs(TProject& Project);

  // One text line per node, depth-first: mode 0 the production columns,
  // mode 1 the disposal columns (nodes outside the disposal phase skipped).
  void TextLines(int Mode, std::vector<std::string>& Lines, int Level = 0) const;
  bool GetTextLines(std::vector<std::string>& Lines) const override;

  // The calculation of this subtree. Ranges and Totals are in the base
  // unit; the results kept in the lines are scaled as Scale says.
  void CalculateNode(TProject& Project, const TShares& ParentShares,
                     std::array<uint8_t, 6>& OutStatus, TPhaseRanges& Ranges, TNodeTotals& Totals,
                     double Multiplier, const TResultScale& Scale);
  // Brings this additional life cycle line up to date from its file.
  bool CalcLinkedLifeCycle(const std::string& ProjectFile, int& Count, bool& MethodMismatch,
                           bool& Changed, std::string& Method, TProject& Project);
  bool CalcLinkedLifeCycle(const std::string& ProjectFile, int& Count, bool& MethodMismatch,
                           bool& Changed, std::string& Method, TProject& Project,
                           TLinkCache& Cache);
  // One pass of the process update over this subtree.
  bool UpdateNodeProcesses(int32_t RefId, const TVantDB& NewDb, bool CheckOnly);

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
  // What Store writes of the line itself after its children (amount, units,
  // shares, reference), and reading it back: with TVantBase's part, a line's
  // own data without its sub-lines.
  void StoreLineFields(TQxStream& Stream) const;
  void LoadLineFields(TQxStream& Stream);

 private:
  explicit TVantNode(TFill Fill) : TVantBase(Fill) {}
  // The walk of CalculateNode, with what stays the same for every line.
  friend class TCalcWalk;
  void CalcLine(TCalcWalk& Walk, const TShares& ParentShares, uint8_t ParentKind,
                std::array<uint8_t, 6>& OutStatus, TNodeTotals& Totals, double Multiplier);
  void AdoptChildren();
  TCollection& ChildList();

  // The main row of the display mode's grid as the calculation reads it:
  // the main value, the route values and which routes are unknown. It is
  // copied from the grid when the calculation first needs it and kept while
  // the grid is packed; the grid tells the line of every change (values,
  // loading, copying, unpacking, its end), and RowFrom says which grid it
  // is of, so a change of display mode reads the other grid. The
  // calculation so reads a line's own memory.
  struct TActiveRow {
    double Main = 0;
    // Routes 1 to 5.
    std::array<double, RouteCount> Routes{};
  };
  const TActiveRow& ActiveRow();
  friend class TIndicatorPnts;
  void GridChanged(const TIndicatorPnts& Grid);
  void ForgetGrids();

  // Which grid Row is a copy of: 0 none, 1 Points, 2 CO2.
  uint8_t RowFrom = 0;
  // Bit 0 the main value, bits 1 to 5 the routes.
  uint8_t RowUnknown = 0;
  TActiveRow Row;

  // The list's items as the calculation walks them, without going through
  // the list object; set again by every change of the list.
  // A line with one or two children keeps them here as well, so that the
  // walk down a chain of parts waits for one piece of memory per line.
  TQxObject* const* ChildItems = nullptr;
  int ChildItemCount = 0;
  std::array<TQxObject*, 2> FewChildren{};
  // None until a child comes; an empty list is stored as none.
  std::unique_ptr<TCollection> Children;

 public:
  // The tree; not read by the calculation, which hands the parent's kind down.
  TVantNode* Parent = nullptr;

 private:
  void ChildrenChanged();
};
