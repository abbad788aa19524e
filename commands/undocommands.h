// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of the undo history: every change to the open project is one
// QUndoCommand on the window's QUndoStack. A step works on the project alone,
// so that tests drive the history without a window; a window that shows the
// project hears of each step it takes back or does again through
// TUndoObserver.
//
// How a host uses it:
// - Keep one TUndoTarget beside the stack and point it at the open project
//   (clear the stack whenever the project object is replaced).
// - For a change of lines' own data (a typed value, a chosen process, a
//   linked file): TLineRecorder — Watch the lines before changing them,
//   change them, then push Finish(...). The step holds the lines' data
//   before and after, and the reference list when it changed.
// - For a change of structure: InsertStep after a subtree came into the
//   tree, RemovalStep before it leaves (its image is taken then); both are
//   pushed as done already. InsertLineStep and RemoveLineStep make steps that
//   do the change when pushed.
// - Header fields: THeaderState::Of before and after, HeaderStep.
// - A process update: UpdateStep from the project before and after.
// Steps find their lines by path (the child indexes from the life cycle
// down), since taking a step back makes new line objects.

#include <QString>
#include <QUndoCommand>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QUndoStack;
class TQxObject;
class TProject;
class TVantNode;

using TUndoImage = std::vector<uint8_t>;
using TLinePath = std::vector<int>;

// A line's place in its project: child indexes from the life cycle down.
TLinePath PathOf(const TVantNode& Line);
// None when the path leads nowhere.
TVantNode* LineAt(const TProject& Project, const TLinePath& Path);

// The stored data of a line without its sub-lines, and its return.
TUndoImage LineImage(const TVantNode& Line);
void RestoreLine(TVantNode& Line, const TUndoImage& Image);

// The project's database references and its reference counter, both of which
// the file stores.
struct TRefsState {
  // The list's image, to tell states apart, and copies of its references in
  // their order, which reading the image would sort again.
  TUndoImage List;
  std::vector<std::shared_ptr<const TQxObject>> Items;
  int32_t Counter = 0;
  static TRefsState Of(const TProject& Project);
  void RestoreTo(TProject& Project) const;
  bool operator==(const TRefsState& Other) const {
    return Counter == Other.Counter && List == Other.List;
  }
  size_t Bytes() const;
};

// The header fields of the Life cycle page as the project stores them.
struct THeaderState {
  std::string Name;
  double Date = 0;
  std::vector<std::string> Author;
  std::vector<std::string> Description;
  static THeaderState Of(const TProject& Project);
  void RestoreTo(TProject& Project) const;
  bool operator==(const THeaderState& Other) const = default;
};

// What a window does when a step is taken back or done again under it.
class TUndoObserver {
 public:
  virtual ~TUndoObserver() = default;
  // Before Line and its sub-lines leave the tree.
  virtual void LinesRemoving(TVantNode& Line) = 0;
  // After Line and its sub-lines came into the tree.
  virtual void LinesInserted(TVantNode& Line) = 0;
  // Before and after the line's own data changes.
  virtual void LineChanging(TVantNode& Line) = 0;
  virtual void LineChanged(TVantNode& Line) = 0;
  virtual void HeaderChanged() = 0;
  // At the end of the step: the line it touched (none for the header).
  virtual void StepDone(TVantNode* Line) = 0;
};

// What the steps of one history work on.
struct TUndoTarget {
  TProject* Project = nullptr;
  TUndoObserver* Observer = nullptr;
};

// The base of every step: it knows its target and whether its first redo,
// at the push, is to be skipped because the change is made already.
class TUndoStep : public QUndoCommand {
 public:
  TUndoStep(TUndoTarget& ATarget, const QString& Text, bool ADone)
      : QUndoCommand(Text), Target(ATarget), Done(ADone) {}
  void undo() final;
  void redo() final;
  // The memory the step holds, for keeping the history light.
  virtual size_t Bytes() const = 0;
  // Applies the change (Forward) or takes it back; answers the line touched.
  virtual TVantNode* Apply(bool Forward) = 0;
  // The untranslated text and the name it carries, so that a window can
  // show the text again in another language.
  const char* Source = nullptr;
  std::string SourceName;

 protected:
  TUndoTarget& Target;

 private:
  bool Done;
};

// Records the change of lines' own data between Watch and Finish.
class TLineRecorder {
 public:
  explicit TLineRecorder(const TProject& AProject);
  void Watch(const TVantNode& Line);
  // Puts the watched lines back as they were, and the references.
  void Revert(TProject& Project) const;
  // The step, or none when nothing changed. Touched is the line to show.
  std::unique_ptr<TUndoStep> Finish(TUndoTarget& Target, const QString& Text) const;

 private:
  struct TWatched {
    const TVantNode* Line;
    TLinePath Path;
    TUndoImage Before;
  };
  const TProject& Project;
  std::vector<TWatched> Lines;
  TRefsState RefsBefore;
};

// A step for a subtree now in the tree (a paste or an added line), made after
// the change; RefsBefore the references before it, when it may change them.
std::unique_ptr<TUndoStep> InsertStep(TUndoTarget& Target, const TVantNode& Line,
                                      const QString& Text, const TRefsState* RefsBefore = nullptr);
// A step for a subtree about to leave the tree, made before the change.
std::unique_ptr<TUndoStep> RemovalStep(TUndoTarget& Target, const TVantNode& Line,
                                       const QString& Text);
// Steps that make the change themselves when pushed: Line goes in under
// Parent at Index, or the line at Path leaves the tree.
std::unique_ptr<TUndoStep> InsertLineStep(TUndoTarget& Target, const TVantNode& Parent, int Index,
                                          const TVantNode& Line, const QString& Text);
std::unique_ptr<TUndoStep> RemoveLineStep(TUndoTarget& Target, const TVantNode& Line,
                                          const QString& Text);
// A step for header fields; Done tells whether Now is in the project already.
std::unique_ptr<TUndoStep> HeaderStep(TUndoTarget& Target, const THeaderState& Before,
                                      const THeaderState& Now, const QString& Text, bool Done);
// A step for a process update: the lines whose own data differ between the
// two projects (of the same tree) and the references. After is the target's
// project; the step is done already. None when nothing differs.
std::unique_ptr<TUndoStep> UpdateStep(TUndoTarget& Target, const TProject& Before,
                                      const TProject& After, const QString& Text);

// Steps made one after another by one command, done already, as one step.
std::unique_ptr<TUndoStep> GroupStep(TUndoTarget& Target, const QString& Text,
                                     std::vector<std::unique_ptr<TUndoStep>> Steps);

// The memory the steps of a stack hold.
size_t HistoryBytes(const QUndoStack& Stack);
