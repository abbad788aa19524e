// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history on a project alone: random projects take random edits of
// every kind; taking all of them back gives the starting file image byte for
// byte, and doing them again gives the image of the end.
#include <gtest/gtest.h>

#include <QUndoStack>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/randomtree.h"
#include "project.h"
#include "projectgen.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "undocommands.h"
#include "unitmm.h"

namespace {

TUndoImage FileImage(const TProject& Project) {
  TQxStream Stream;
  Stream.ShareRegistry(*ObjectStream);
  const size_t Size = Stream.WriteRoot(&Project);
  return TUndoImage(Stream.Image().begin(), Stream.Image().begin() + static_cast<ptrdiff_t>(Size));
}

struct TResults {
  std::vector<double> Values;
  std::vector<int> Marks;
};

void CollectResults(const TVantNode& Line, TResults& R) {
  R.Values.insert(R.Values.end(), {Line.Number, Line.Production, Line.Disposal});
  R.Marks.insert(R.Marks.end(), {Line.Status, Line.ResultUnit});
  for (int I = 0; I < Line.ChildCount(); ++I) CollectResults(*Line.ChildAt(I), R);
}

TResults ResultsOf(TProject& Project) {
  Project.Calculate(true);
  TResults R;
  CollectResults(*Project.Root, R);
  R.Values.push_back(Project.ScaleFactor);
  R.Marks.push_back(Project.DisplayUnit);
  return R;
}

// Random edits of every kind the window makes, each pushed as the window
// pushes it.
class TEditor {
 public:
  TEditor(TProject& AProject, QUndoStack& AStack, unsigned Seed)
      : Project(AProject), Stack(AStack), Random(Seed) {
    Target.Project = &Project;
  }

  void Push(std::unique_ptr<TUndoStep> Step) {
    if (!Step) return;
    Stack.push(Step.release());
    Pushed = true;
  }

  // One edit; false when none was made (no place for it, or no change).
  bool Edit() {
    Pushed = false;
    Make();
    return Pushed;
  }

 private:
  void Make() {
    switch (Pick(0, 11)) {
      case 0:
        ChangeLine("amount", [&](TVantNode& L) { L.Amount = MakeFv(Pick(0, 6400) / 64.0); });
        return;
      case 1:
        ChangeLine("name", [&](TVantNode& L) {
          L.SetName("Typed " + std::to_string(Pick(0, 999)));
          // The Use root carries the Product's name.
          if (&L == Project.ProductNode) Project.UseNode->SetName(L.Name);
        });
        return;
      case 2:
        ChangeLine("unit", [&](TVantNode& L) { L.UnitId = UnitMM->DefaultUnit(L.UnitId); });
        return;
      case 3:
        ChangeLine("share", [&](TVantNode& L) {
          const int Route = Pick(1, RouteCount);
          if (Pick(0, 1))
            L.SetShare(Route, static_cast<int16_t>(Pick(0, 10000)));
          else
            L.InheritShare(Route);
        });
        return;
      case 4:
        ChangeLine("clear", [&](TVantNode& L) { L.Amount = ZeroFv; });
        return;
      case 5:
        ChooseProcess();
        return;
      case 6:
        LinkLifeCycle();
        return;
      case 7: {
        THeaderState Before = THeaderState::Of(Project);
        THeaderState After = Before;
        After.Name = "Project " + std::to_string(Pick(0, 99));
        After.Date = Before.Date + Pick(-30, 30);
        After.Author = {"Author " + std::to_string(Pick(0, 9))};
        After.Description = {"One", "Two " + std::to_string(Pick(0, 9))};
        Push(HeaderStep(Target, Before, After, "Header", false));
        return;
      }
      case 8:
        AddLine();
        return;
      case 9:
        DeleteLine();
        return;
      case 10:
        Paste();
        return;
      default:
        UpdateProcesses();
    }
  }

  TProject& Project;
  QUndoStack& Stack;
  std::mt19937 Random;
  TUndoTarget Target;
  bool Pushed = false;

  int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); }

  void Collect(TVantNode& Line, std::vector<TVantNode*>& Lines) {
    Lines.push_back(&Line);
    for (int I = 0; I < Line.ChildCount(); ++I) Collect(*Line.ChildAt(I), Lines);
  }
  std::vector<TVantNode*> Lines(const std::function<bool(const TVantNode&)>& Fits) {
    std::vector<TVantNode*> All, Chosen;
    Collect(*Project.Root, All);
    for (TVantNode* L : All)
      if (L != Project.Root.get() && Fits(*L)) Chosen.push_back(L);
    return Chosen;
  }
  TVantNode* AnyOf(const std::vector<TVantNode*>& Lines) {
    return Lines.empty() ? nullptr : Lines[static_cast<size_t>(Pick(0, int(Lines.size()) - 1))];
  }
  static bool IsContainer(const TVantNode& L) {
    return L.Kind == nkProduct || L.Kind == nkUse || L.Kind == nkProductionPart ||
           L.Kind == nkUsePart;
  }

  bool ChangeLine(const char* What, const std::function<void(TVantNode&)>& Change) {
    TVantNode* Line = AnyOf(Lines([](const TVantNode&) { return true; }));
    if (!Line) return false;
    TLineRecorder Recorder(Project);
    Recorder.Watch(*Line);
    if (Line == Project.ProductNode) Recorder.Watch(*Project.UseNode);
    Change(*Line);
    Push(Recorder.Finish(Target, What));
    return true;
  }

  bool ChooseProcess() {
    TVantNode* Line =
        AnyOf(Lines([](const TVantNode& L) { return L.Depth() > 2 && !IsContainer(L); }));
    if (!Line) return false;
    TLineRecorder Recorder(Project);
    Recorder.Watch(*Line);
    static const uint8_t Kinds[] = {nkMaterial, nkEnergy, nkTransport, nkProcessing, nkServices};
    Line->Kind = Kinds[Pick(0, 4)];
    Line->SetName("Process " + std::to_string(Pick(0, 99)));
    Line->DbRefId = Project.FindOrAddDbRef("Database " + std::to_string(Pick(0, 5)), "Method",
                                           static_cast<int16_t>(Pick(1, 9)));
    Line->ProcessUnit = static_cast<int16_t>(Pick(1, 94));
    Line->Points->SetMainValue(MainRowId, MakeFv(Pick(0, 640) / 64.0));
    Line->CO2->SetCellValue(MainRowId, Pick(1, RouteCount), MakeFv(Pick(0, 640) / 64.0));
    Line->Comment->Lines = {"Chosen"};
    Push(Recorder.Finish(Target, "process"));
    return true;
  }

  bool LinkLifeCycle() {
    TVantNode* Line = AnyOf(Lines([&](const TVantNode& L) {
      return L.Depth() > 2 && !IsContainer(L) && L.Parent && L.Parent->Kind >= nkUse &&
             L.Parent->Kind != nkProductionPart;
    }));
    if (!Line) return false;
    TLineRecorder Recorder(Project);
    Recorder.Watch(*Line);
    Line->Kind = nkAdditionalLca;
    Line->SetLcaFile("/projects/main.vpj",
                     Pick(0, 1) ? "/projects/sub/linked.vpj" : "/elsewhere/other.vpj");
    Line->SetName("Linked " + std::to_string(Pick(0, 9)));
    Push(Recorder.Finish(Target, "link"));
    return true;
  }

  bool AddLine() {
    TVantNode* Parent = AnyOf(Lines([](const TVantNode& L) { return IsContainer(L); }));
    if (!Parent || Parent->Depth() > 9) return false;
    TVantNode Line(0);
    const bool UsePhase = Parent->Kind == nkUse || Parent->Kind == nkUsePart;
    switch (Pick(0, 2)) {
      case 0:
        Line.Kind = UsePhase ? nkUsePart : nkProductionPart;
        Line.SetName(KindName(Line.Kind));
        Line.Amount = OneFv;
        Line.UnitId = 1;
        break;
      case 1:
        Line.UnitId = Line.ProcessUnit = 28;
        break;
      default:
        Line.Kind = nkAdditionalLca;
        Line.UnitId = Line.ProcessUnit = 42;
        break;
    }
    Push(InsertLineStep(Target, *Parent, Pick(0, Parent->ChildCount()), Line, "Add"));
    return true;
  }

  bool DeleteLine() {
    TVantNode* Line = AnyOf(Lines([](const TVantNode& L) { return L.Depth() > 2; }));
    if (!Line) return false;
    Push(RemoveLineStep(Target, *Line, "Delete"));
    return true;
  }

  // As the window pastes: lines of another project, whose databases this one
  // may not know yet, go in as the last child of a part.
  bool Paste() {
    std::unique_ptr<TProject> Other = TRandomTree(static_cast<unsigned>(Random())).Make();
    for (int I = 0; I < Other->DbRefs().Count(); ++I)
      Other->DbRefs().At(I)->SetName("Other " + std::to_string(Pick(0, 3)));
    TVantNode& Source = Pick(0, 1) ? *Other->ProductNode : *Other->UseNode;
    if (Source.ChildCount() == 0) return false;
    const TVantNode& Copied = *Source.ChildAt(Pick(0, Source.ChildCount() - 1));
    std::unique_ptr<TVantNode> Pasted(static_cast<TVantNode*>(Copied.Clone().release()));
    Pasted->AttachDbRefs(*Other);
    TVantNode* Into = AnyOf(Lines([&](const TVantNode& L) { return Pasted->CanPasteInto(L); }));
    if (!Into) return false;
    const TRefsState Before = TRefsState::Of(Project);
    Pasted->ResolveDbRefs(Project);
    TVantNode& Line = *Pasted;
    Into->AddChild(std::move(Pasted));
    Push(InsertStep(Target, Line, "Paste", &Before));
    return true;
  }

  // New values for the lines of one database, which takes another name.
  bool UpdateProcesses() {
    if (Project.DbRefs().Count() == 0) return false;
    std::unique_ptr<TProject> Before(static_cast<TProject*>(Project.Clone().release()));
    auto* Ref = static_cast<TVantDBRef*>(Project.DbRefs().At(0));
    for (TVantNode* L : Lines([&](const TVantNode& L) { return L.DbRefId == Ref->Id; })) {
      L->RefValue = MakeFv(Pick(1, 64) / 64.0);
      L->Points->SetMainValue(MainRowId, MakeFv(Pick(0, 640) / 64.0));
    }
    Project.DbRefs().Remove(Ref);
    Ref->SetName("Updated " + std::to_string(Pick(0, 9)));
    int Index = 0;
    Project.DbRefs().Search(TSearchKey{Ref, {}, 0}, Index);
    Project.DbRefs().Insert(Index, Ref);
    Push(UpdateStep(Target, *Before, Project, "Update"));
    return true;
  }
};

}  // namespace

TEST(UndoHistory, TakingBackEveryEditRestoresTheFileImageAndResults) {
  for (unsigned Seed = 1; Seed <= 60; ++Seed) {
    SCOPED_TRACE(Seed);
    InitModel(Seed % 2 == 0);
    std::unique_ptr<TProject> Project = TRandomTree(Seed).Make();
    const TResults StartResults = ResultsOf(*Project);
    QUndoStack Stack;
    TEditor Editor(*Project, Stack, Seed * 7919);
    std::mt19937 Random(Seed);
    // The image after each step of the history.
    std::vector<TUndoImage> Images{FileImage(*Project)};
    const int Edits = 1 + static_cast<int>(Random() % 50);
    for (int I = 0; I < Edits; ++I) {
      if (!Editor.Edit()) continue;
      Images.resize(static_cast<size_t>(Stack.index()));
      Images.push_back(FileImage(*Project));
      // Now and then a few steps back, so that new edits drop the redo part.
      if (Random() % 8 == 0) {
        const int Back = std::min(Stack.index(), static_cast<int>(Random() % 3) + 1);
        for (int B = 0; B < Back; ++B) {
          Stack.undo();
          ASSERT_EQ(FileImage(*Project), Images[static_cast<size_t>(Stack.index())])
              << "after taking back " << Stack.text(Stack.index()).toStdString();
        }
      }
    }
    // Steps taken back at the end stay on the stack, to be done again.
    ASSERT_EQ(Images.size(), static_cast<size_t>(Stack.count()) + 1);
    ASSERT_EQ(FileImage(*Project), Images[static_cast<size_t>(Stack.index())]);
    while (Stack.canUndo()) {
      Stack.undo();
      ASSERT_EQ(FileImage(*Project), Images[static_cast<size_t>(Stack.index())])
          << "after taking back " << Stack.text(Stack.index()).toStdString();
    }
    EXPECT_EQ(FileImage(*Project), Images.front());
    const TResults Undone = ResultsOf(*Project);
    EXPECT_EQ(Undone.Values, StartResults.Values);
    EXPECT_EQ(Undone.Marks, StartResults.Marks);
    while (Stack.canRedo()) {
      Stack.redo();
      ASSERT_EQ(FileImage(*Project), Images[static_cast<size_t>(Stack.index())])
          << "after doing again " << Stack.text(Stack.index() - 1).toStdString();
    }
    EXPECT_EQ(FileImage(*Project), Images.back());
  }
  InitModel(false);
}

// A paste of many lines is in the tree already: its step keeps no image of
// them, yet taking it back and doing it again gives the same project, and
// while the lines are out of the tree the step counts them.
TEST(UndoHistory, AnInsertedSubtreeIsNotWrittenOutForItsStep) {
  InitModel(false);
  std::unique_ptr<TProject> Project = MakeProject(TShape::Balanced, 2000, "Paste");
  QUndoStack Stack;
  TUndoTarget Target{Project.get(), nullptr};
  const TUndoImage Before = FileImage(*Project);
  TVantNode& Product = *Project->ProductNode;
  std::unique_ptr<TQxObject> Copy = Product.ChildAt(0)->Clone();
  auto* Part = dynamic_cast<TVantNode*>(Copy.release());
  ASSERT_NE(Part, nullptr);
  Product.AddChild(std::unique_ptr<TVantNode>(Part));
  const TUndoImage After = FileImage(*Project);
  Stack.push(InsertStep(Target, *Part, "paste").release());
  EXPECT_LT(HistoryBytes(Stack), 1000u);
  for (int Round = 0; Round < 2; ++Round) {
    Stack.undo();
    EXPECT_EQ(FileImage(*Project), Before);
    EXPECT_GT(HistoryBytes(Stack), 100 * sizeof(TVantNode));
    Stack.redo();
    EXPECT_EQ(FileImage(*Project), After);
  }
}

TEST(UndoHistory, AStepHoldsWhatChangedNotTheProject) {
  InitModel(false);
  std::unique_ptr<TProject> Project = MakeProject(TShape::Balanced, 2000, "Light");
  QUndoStack Stack;
  TUndoTarget Target{Project.get(), nullptr};
  TVantNode& Line = *Project->ProductNode->ChildAt(0);
  TLineRecorder Recorder(*Project);
  Recorder.Watch(Line);
  Line.Amount = MakeFv(3);
  Stack.push(Recorder.Finish(Target, "amount").release());
  EXPECT_LT(HistoryBytes(Stack), FileImage(*Project).size() / 100);
  // Nothing changed, no step.
  TLineRecorder Same(*Project);
  Same.Watch(Line);
  EXPECT_EQ(Same.Finish(Target, "amount"), nullptr);
  EXPECT_EQ(HeaderStep(Target, THeaderState::Of(*Project), THeaderState::Of(*Project), "", true),
            nullptr);
}
