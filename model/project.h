// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collection.h"
#include "keyedvalues.h"
#include "linkcache.h"
#include "vantdb.h"
#include "vantnode.h"

// The document the user edits: header data, the life-cycle tree and the
// references to the databases its process lines came from.
class TProject : public TMainObject {
  QX_CLASS(TProject, 1002)
 public:
  // An empty project as the stream makes it.
  TProject();
  // A new project: the life cycle with its Product and Use nodes.
  TProject(const std::string& AAuthor, double ADate);

  // The file the project was read from or last written to; not stored.
  std::string FileName;
  double Date = 0;
  std::unique_ptr<TQxStrings> Author;
  std::unique_ptr<TQxStrings> Description;
  std::unique_ptr<TVantNode> Root;
  TVantNode* ProductNode = nullptr;
  TVantNode* UseNode = nullptr;
  // Computed by the calculation; not stored.
  TPhaseRanges PhaseRanges{};
  int16_t DisplayUnit = 20;
  double ScaleFactor = 1.0;
  int32_t RefCounter = 0;

  const TObjStrList& DbRefs() const { return *Refs; }
  TObjStrList& DbRefs() { return *Refs; }

  std::string ProjectName() const { return Root->Name; }
  std::string AuthorText() const { return Author->GetFirstLine(); }
  std::string DateText() const;
  std::string DisplayUnitText() const;

  bool FindDbRef(int32_t AId, TVantDBRef*& Ref) const;
  int16_t DbNumberOf(int32_t AId) const;
  void CountDbUse(int32_t AId);
  // The reference CountDbUse counts for AId; none when it counts nothing.
  TVantDBRef* CountedDbRef(int32_t AId) const;
  int32_t NextRefId() { return ++RefCounter; }
  // The Id of the reference with that name (ignoring ASCII case), added when
  // missing.
  int32_t FindOrAddDbRef(const std::string& Name, const std::string& Method, int16_t DbNumber);
  // The one method of all references ("" when there are none); "-" and
  // false when they differ.
  bool MethodName(std::string& Text) const;
  bool MethodCompatible(const std::string& Method) const;
  std::string DatabaseNames() const;

  // Writes the project to FileName.
  void SaveProject();

  // The whole calculation; results in the base unit of the display mode,
  // or in a unit chosen by magnitude when AutoScale.
  void Calculate(bool AutoScale);
  // Brings every additional life cycle line below Use up to date. A file
  // met more than once is read once; with a cache that lives across calls,
  // files unchanged since an earlier call are not read again either.
  bool RecalcAdditional(int& Count, bool& MethodMismatch, bool& Changed);
  bool RecalcAdditional(int& Count, bool& MethodMismatch, bool& Changed, TLinkCache& Cache);
  // Switches the lines of one reference to the processes of another database.
  // Refused, with a message naming every missing process, when the new
  // database lacks any; Updated is the number of lines switched.
  bool UpdateProcesses(int32_t RefId, const TVantDB& NewDb);
  bool UpdateProcesses(int32_t RefId, const TVantDB& NewDb, int& Updated);

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;

 private:
  void LinkPhaseNodes();

  std::unique_ptr<TObjStrList> Refs;
  // While Calculate runs, the references by Id in list order (none where the
  // first object of an Id is no reference), so that counting their use
  // neither searches the list's objects nor casts them.
  std::vector<std::pair<int32_t, TVantDBRef*>> RefIndex;
  bool RefIndexed = false;
  // The scaling the last calculation chose: the next one scales its results
  // so while it walks, and walks again only when the display unit changes.
  TResultScale LastScale;
};

// The unit of all results before scaling: kg CO2-eq or mPt.
int16_t BaseIndicatorUnit();

// Starts the list of life cycles under way with the project's own file, as
// RecalcAdditional does; call it before CalcLinkedLifeCycle on its own.
// The list holds resolved file paths: a circular link is the same file met
// again, whatever the life cycles are named.
void ResetLifeCycleCheckList(const TProject& Project);

// Called whenever the calculation of linked life cycles enters or leaves a
// project, so that a window can keep responding; the program sets it.
extern void (*ProcessMessagesHook)();
