// SPDX-License-Identifier: GPL-3.0-or-later
#include "undocommands.h"

#include <QUndoStack>
#include <algorithm>

#include "project.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"

namespace {

// The stream the images are written with: a stream of its own, so that
// taking an image never disturbs the program-wide stream's image (the
// clipboard copies from it), with the same classes registered.
TQxStream& ImageStream() {
  static TQxStream* Stream = nullptr;
  if (!Stream) {
    if (!ObjectStream) CreateObjectStream();
    Stream = new TQxStream;
    Stream->ShareRegistry(*ObjectStream);
  }
  return *Stream;
}

TUndoImage TakeImage(const TQxStream& Stream, size_t Size) {
  return TUndoImage(Stream.Image().begin(), Stream.Image().begin() + static_cast<ptrdiff_t>(Size));
}

void StartReading(TQxStream& Stream, const TUndoImage& Image) {
  Stream.SetImage(Image.data(), Image.size());
  Stream.Seek(0);
}

TUndoImage SubtreeImage(const TVantNode& Line) {
  TQxStream& Stream = ImageStream();
  const size_t Size = Stream.WriteRoot(&Line);
  return TakeImage(Stream, Size);
}

std::unique_ptr<TVantNode> ReadSubtree(const TUndoImage& Image) {
  TQxStream& Stream = ImageStream();
  StartReading(Stream, Image);
  std::unique_ptr<TQxObject> Root = Stream.ReadRoot();
  auto* Line = dynamic_cast<TVantNode*>(Root.get());
  if (!Line) throw EQxStream("Reading an undo step without its line");
  Root.release();
  return std::unique_ptr<TVantNode>(Line);
}

size_t ImageBytes(const TUndoImage& Image) {
  return Image.capacity();
}

size_t SubtreeLines(const TVantNode& Line) {
  size_t Lines = 1;
  for (int I = 0; I < Line.ChildCount(); ++I) Lines += SubtreeLines(*Line.ChildAt(I));
  return Lines;
}

size_t PathBytes(const TLinePath& Path) {
  return Path.capacity() * sizeof(int);
}

// The references before and after a step, held only when it changed them.
struct TRefsChange {
  TRefsState Before;
  TRefsState After;
  size_t Bytes() const { return sizeof(*this) + ImageBytes(Before.List) + ImageBytes(After.List); }
};

std::unique_ptr<TRefsChange> RefsChangeOf(const TRefsState& Before, const TProject& Project) {
  TRefsState After = TRefsState::Of(Project);
  if (After == Before) return nullptr;
  auto Change = std::make_unique<TRefsChange>();
  Change->Before = Before;
  Change->After = std::move(After);
  return Change;
}

void RestoreRefs(const TRefsChange* Change, bool Forward, TProject& Project) {
  if (Change) (Forward ? Change->After : Change->Before).RestoreTo(Project);
}

// Lines whose own data changed.
class TLinesStep : public TUndoStep {
 public:
  struct TChange {
    TLinePath Path;
    TUndoImage Before;
    TUndoImage After;
  };
  TLinesStep(TUndoTarget& ATarget, const QString& Text, std::vector<TChange> AChanges,
             std::unique_ptr<TRefsChange> ARefs)
      : TUndoStep(ATarget, Text, true), Changes(std::move(AChanges)), Refs(std::move(ARefs)) {}

  size_t Bytes() const override {
    size_t Sum = sizeof(*this) + Changes.capacity() * sizeof(TChange) + (Refs ? Refs->Bytes() : 0);
    for (const TChange& C : Changes)
      Sum += PathBytes(C.Path) + ImageBytes(C.Before) + ImageBytes(C.After);
    return Sum;
  }

  TVantNode* Apply(bool Forward) override {
    TProject& Project = *Target.Project;
    RestoreRefs(Refs.get(), Forward, Project);
    for (size_t I = 0; I < Changes.size(); ++I) {
      const TChange& C = Changes[Forward ? I : Changes.size() - 1 - I];
      TVantNode* Line = LineAt(Project, C.Path);
      if (!Line) continue;
      if (Target.Observer) Target.Observer->LineChanging(*Line);
      RestoreLine(*Line, Forward ? C.After : C.Before);
      if (Target.Observer) Target.Observer->LineChanged(*Line);
    }
    return Changes.empty() ? nullptr : LineAt(Project, Changes.front().Path);
  }

 private:
  std::vector<TChange> Changes;
  std::unique_ptr<TRefsChange> Refs;
};

// A subtree that comes into the tree (Inserts) or leaves it.
class TTreeStep : public TUndoStep {
 public:
  TTreeStep(TUndoTarget& ATarget, const QString& Text, bool Done, bool AInserts, TLinePath AParent,
            int AIndex, TUndoImage AImage, std::unique_ptr<TRefsChange> ARefs)
      : TUndoStep(ATarget, Text, Done),
        Inserts(AInserts),
        ParentPath(std::move(AParent)),
        Index(AIndex),
        Image(std::move(AImage)),
        Refs(std::move(ARefs)) {}

  size_t Bytes() const override {
    // Lines kept out of the tree take about three times their image, or,
    // without one, three times their objects.
    const size_t Kept = !Out            ? 0
                        : Image.empty() ? SubtreeLines(*Out) * sizeof(TVantNode) * 3
                                        : ImageBytes(Image) * 3;
    return sizeof(*this) + PathBytes(ParentPath) + ImageBytes(Image) + Kept +
           (Refs ? Refs->Bytes() : 0);
  }

  TVantNode* Apply(bool Forward) override {
    TProject& Project = *Target.Project;
    TVantNode* Parent = LineAt(Project, ParentPath);
    if (!Parent) return nullptr;
    TVantNode* Touched = Parent;
    if (Forward == Inserts) {
      // The lines taken out last time go back as they were; the image is
      // read only when they were never out under this step.
      std::unique_ptr<TVantNode> Line = Out ? std::move(Out) : ReadSubtree(Image);
      if (!Line) return nullptr;
      TVantNode& Added = *Line;
      Parent->InsertChild(std::min(Index, Parent->ChildCount()), std::move(Line));
      RestoreRefs(Refs.get(), Forward, Project);
      if (Target.Observer) Target.Observer->LinesInserted(Added);
      Touched = &Added;
    } else if (TVantNode* Line = Parent->ChildAt(Index)) {
      if (Target.Observer) Target.Observer->LinesRemoving(*Line);
      Out = Parent->DetachChild(Line);
      RestoreRefs(Refs.get(), Forward, Project);
    }
    return Touched;
  }

 private:
  bool Inserts;
  TLinePath ParentPath;
  int Index;
  TUndoImage Image;
  std::unique_ptr<TRefsChange> Refs;
  // The lines while this step keeps them out of the tree.
  std::unique_ptr<TVantNode> Out;
};

class THeaderStep : public TUndoStep {
 public:
  THeaderStep(TUndoTarget& ATarget, const QString& Text, bool Done, THeaderState ABefore,
              THeaderState AAfter)
      : TUndoStep(ATarget, Text, Done), Before(std::move(ABefore)), After(std::move(AAfter)) {}

  size_t Bytes() const override {
    size_t Sum = sizeof(*this);
    for (const THeaderState* S : {&Before, &After}) {
      Sum += S->Name.capacity();
      for (const auto* Lines : {&S->Author, &S->Description}) {
        Sum += Lines->capacity() * sizeof(std::string);
        for (const std::string& Line : *Lines) Sum += Line.capacity();
      }
    }
    return Sum;
  }

  TVantNode* Apply(bool Forward) override {
    (Forward ? After : Before).RestoreTo(*Target.Project);
    if (Target.Observer) Target.Observer->HeaderChanged();
    return nullptr;
  }

 private:
  THeaderState Before;
  THeaderState After;
};

class TGroupStep : public TUndoStep {
 public:
  TGroupStep(TUndoTarget& ATarget, const QString& Text,
             std::vector<std::unique_ptr<TUndoStep>> ASteps)
      : TUndoStep(ATarget, Text, true), Steps(std::move(ASteps)) {}

  size_t Bytes() const override {
    size_t Sum = sizeof(*this);
    for (const auto& Step : Steps) Sum += Step->Bytes();
    return Sum;
  }

  TVantNode* Apply(bool Forward) override {
    // The line of the step run last is the one to show: a line touched
    // earlier may be gone by then.
    TVantNode* Touched = nullptr;
    for (size_t I = 0; I < Steps.size(); ++I)
      Touched = Steps[Forward ? I : Steps.size() - 1 - I]->Apply(Forward);
    return Touched;
  }

 private:
  std::vector<std::unique_ptr<TUndoStep>> Steps;
};

// The step for a line in the tree and its subtree, at the line's place;
// none for the life cycle, which never comes or goes.
std::unique_ptr<TUndoStep> StepForLine(TUndoTarget& Target, const TVantNode& Line,
                                       const QString& Text, bool Done, bool Inserts,
                                       std::unique_ptr<TRefsChange> Refs) {
  if (!Line.Parent) return nullptr;
  // Lines inserted already need no image: undoing keeps them out of the
  // tree, and redoing puts the same lines back. A paste of many lines is
  // not written out once more for its step.
  return std::make_unique<TTreeStep>(
      Target, Text, Done, Inserts, PathOf(*Line.Parent), Line.Parent->GetChildren().IndexOf(&Line),
      Done && Inserts ? TUndoImage() : SubtreeImage(Line), std::move(Refs));
}

void CollectChanges(const TVantNode& Before, const TVantNode& After, TLinePath& Path,
                    std::vector<TLinesStep::TChange>& Changes) {
  TUndoImage Old = LineImage(Before);
  TUndoImage New = LineImage(After);
  if (Old != New) Changes.push_back({Path, std::move(Old), std::move(New)});
  const int Count = std::min(Before.ChildCount(), After.ChildCount());
  for (int I = 0; I < Count; ++I) {
    Path.push_back(I);
    CollectChanges(*Before.ChildAt(I), *After.ChildAt(I), Path, Changes);
    Path.pop_back();
  }
}

}  // namespace

// ---- Paths and images

TLinePath PathOf(const TVantNode& Line) {
  TLinePath Path;
  for (const TVantNode* N = &Line; N->Parent; N = N->Parent)
    Path.push_back(N->Parent->GetChildren().IndexOf(N));
  std::reverse(Path.begin(), Path.end());
  return Path;
}

TVantNode* LineAt(const TProject& Project, const TLinePath& Path) {
  TVantNode* Line = Project.Root.get();
  for (int Index : Path) {
    if (!Line) return nullptr;
    Line = Line->ChildAt(Index);
  }
  return Line;
}

TUndoImage LineImage(const TVantNode& Line) {
  TQxStream& Stream = ImageStream();
  Stream.SetSize(0);
  Stream.Seek(0);
  // The node's own fields as its Store writes them, without the sub-lines.
  Line.TVantBase::Store(Stream);
  Line.StoreLineFields(Stream);
  return TakeImage(Stream, Stream.Position());
}

void RestoreLine(TVantNode& Line, const TUndoImage& Image) {
  TQxStream& Stream = ImageStream();
  StartReading(Stream, Image);
  Line.TVantBase::Load(Stream);
  Line.LoadLineFields(Stream);
}

TRefsState TRefsState::Of(const TProject& Project) {
  TQxStream& Stream = ImageStream();
  const size_t Size = Stream.WriteRoot(&Project.DbRefs());
  TRefsState State{TakeImage(Stream, Size), {}, Project.RefCounter};
  for (const TQxObject* Ref : Project.DbRefs().List()) State.Items.push_back(Ref->Clone());
  return State;
}

void TRefsState::RestoreTo(TProject& Project) const {
  // The references go back in their order: the list keeps references of
  // equal names side by side as they came.
  TObjStrList& Live = Project.DbRefs();
  Live.FreeAll();
  for (const auto& Ref : Items) Live.Insert(Live.Count(), Ref->Clone().release());
  Project.RefCounter = Counter;
}

size_t TRefsState::Bytes() const {
  // The copies take about twice the room of their image.
  return 3 * ImageBytes(List) + Items.capacity() * sizeof(Items[0]);
}

THeaderState THeaderState::Of(const TProject& Project) {
  return {Project.Root->Name, Project.Date, Project.Author->Lines, Project.Description->Lines};
}

void THeaderState::RestoreTo(TProject& Project) const {
  Project.Root->SetName(Name);
  Project.Date = Date;
  Project.Author->Lines = Author;
  Project.Description->Lines = Description;
}

// ---- Steps

void TUndoStep::undo() {
  TVantNode* Touched = Apply(false);
  if (Target.Observer) Target.Observer->StepDone(Touched);
}

void TUndoStep::redo() {
  if (Done) {
    Done = false;
    return;
  }
  TVantNode* Touched = Apply(true);
  if (Target.Observer) Target.Observer->StepDone(Touched);
}

TLineRecorder::TLineRecorder(const TProject& AProject)
    : Project(AProject), RefsBefore(TRefsState::Of(AProject)) {}

void TLineRecorder::Watch(const TVantNode& Line) {
  for (const TWatched& W : Lines)
    if (W.Line == &Line) return;
  Lines.push_back({&Line, PathOf(Line), LineImage(Line)});
}

void TLineRecorder::Revert(TProject& Target) const {
  for (const TWatched& W : Lines)
    if (TVantNode* Line = LineAt(Target, W.Path)) RestoreLine(*Line, W.Before);
  if (!(TRefsState::Of(Target) == RefsBefore)) RefsBefore.RestoreTo(Target);
}

std::unique_ptr<TUndoStep> TLineRecorder::Finish(TUndoTarget& Target, const QString& Text) const {
  std::vector<TLinesStep::TChange> Changes;
  for (const TWatched& W : Lines) {
    TUndoImage Now = LineImage(*W.Line);
    if (Now != W.Before) Changes.push_back({W.Path, W.Before, std::move(Now)});
  }
  std::unique_ptr<TRefsChange> Refs = RefsChangeOf(RefsBefore, Project);
  if (Changes.empty() && !Refs) return nullptr;
  return std::make_unique<TLinesStep>(Target, Text, std::move(Changes), std::move(Refs));
}

std::unique_ptr<TUndoStep> InsertStep(TUndoTarget& Target, const TVantNode& Line,
                                      const QString& Text, const TRefsState* RefsBefore) {
  if (!Line.Parent) return nullptr;
  std::unique_ptr<TRefsChange> Refs =
      RefsBefore ? RefsChangeOf(*RefsBefore, *Target.Project) : nullptr;
  return StepForLine(Target, Line, Text, true, true, std::move(Refs));
}

std::unique_ptr<TUndoStep> RemovalStep(TUndoTarget& Target, const TVantNode& Line,
                                       const QString& Text) {
  return StepForLine(Target, Line, Text, true, false, nullptr);
}

std::unique_ptr<TUndoStep> InsertLineStep(TUndoTarget& Target, const TVantNode& Parent, int Index,
                                          const TVantNode& Line, const QString& Text) {
  return std::make_unique<TTreeStep>(Target, Text, false, true, PathOf(Parent), Index,
                                     SubtreeImage(Line), nullptr);
}

std::unique_ptr<TUndoStep> RemoveLineStep(TUndoTarget& Target, const TVantNode& Line,
                                          const QString& Text) {
  return StepForLine(Target, Line, Text, false, false, nullptr);
}

std::unique_ptr<TUndoStep> HeaderStep(TUndoTarget& Target, const THeaderState& Before,
                                      const THeaderState& Now, const QString& Text, bool Done) {
  if (Before == Now) return nullptr;
  return std::make_unique<THeaderStep>(Target, Text, Done, Before, Now);
}

std::unique_ptr<TUndoStep> UpdateStep(TUndoTarget& Target, const TProject& Before,
                                      const TProject& After, const QString& Text) {
  std::vector<TLinesStep::TChange> Changes;
  TLinePath Path;
  CollectChanges(*Before.Root, *After.Root, Path, Changes);
  std::unique_ptr<TRefsChange> Refs = RefsChangeOf(TRefsState::Of(Before), After);
  if (Changes.empty() && !Refs) return nullptr;
  return std::make_unique<TLinesStep>(Target, Text, std::move(Changes), std::move(Refs));
}

std::unique_ptr<TUndoStep> GroupStep(TUndoTarget& Target, const QString& Text,
                                     std::vector<std::unique_ptr<TUndoStep>> Steps) {
  if (Steps.empty()) return nullptr;
  return std::make_unique<TGroupStep>(Target, Text, std::move(Steps));
}

size_t HistoryBytes(const QUndoStack& Stack) {
  size_t Sum = 0;
  for (int I = 0; I < Stack.count(); ++I)
    if (const auto* Step = dynamic_cast<const TUndoStep*>(Stack.command(I))) Sum += Step->Bytes();
  return Sum;
}
