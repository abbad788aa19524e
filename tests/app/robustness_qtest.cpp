// SPDX-License-Identifier: GPL-3.0-or-later
// The main window against what it cannot foresee: a recalculation that runs
// out of memory, pastes that would nest the tree past its levels, a first
// start whose settings cannot be written, and stored window bounds that lie
// beyond the screens.
#include "app/mainformfixture.h"

#include <cerrno>
#include <climits>
#include <new>

#include "evsetup.h"
#include "language.h"

namespace {

const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};

// The recalculation's failure, injected where it walks a linked life cycle.
bool FailOnce = false;
void RunOutOfMemory() {
  if (!FailOnce) return;
  FailOnce = false;
  throw std::bad_alloc();
}

class RobustnessTest : public MainFormTest {
 protected:
  void TearDown() override {
    ProcessMessagesHook = nullptr;
    FailOnce = false;
    SetLanguage("EN", Folders);
    MainFormTest::TearDown();
  }
  int Rows(int Page) { return Window->OutLine(Page)->Count(); }
  int RowOfDepth(int Depth) {
    for (int Row = 0; Row < Rows(pgProduction); ++Row)
      if (Window->NodeAt(pgProduction, Row)->Depth() == Depth) return Row;
    return -1;
  }
  QString LastMessage() const {
    return Dialogs->Messages.empty() ? QString() : Dialogs->Messages.back().Text;
  }
};

TEST_F(RobustnessTest, OutOfMemoryInTheUnitSwitchKeepsTheProjectAndTheProgram) {
  struct TCase {
    const char* Language;
    QString Shown;
  } Cases[] = {
      {"EN", "Not enough memory for this command."},
      {"DE", QString::fromUtf8("Nicht genug Speicher für diesen Befehl.")},
      {"FR", QString::fromUtf8("Pas assez de mémoire pour cette commande.")},
  };
  TMainForm& W = StartClean(Kettle);
  const double Total = Project().Root->Result(0);
  const QString Number = W.NumberField(0)->text();
  // The switch to the other unit.
  const bool CO2 = W.ShowCO2();
  QAction* Shown = CO2 ? W.sbShowCO2 : W.sbShowPoints;
  QAction* Other = CO2 ? W.sbShowPoints : W.sbShowCO2;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Language);
    ASSERT_TRUE(SetLanguage(C.Language, Folders));
    Dialogs->Messages.clear();
    ProcessMessagesHook = RunOutOfMemory;
    FailOnce = true;
    Other->trigger();
    EXPECT_FALSE(FailOnce) << "the recalculation reached the failure";
    ASSERT_EQ(Dialogs->Messages.size(), 1u);
    EXPECT_EQ(Dialogs->Messages[0].Type, TMsgType::Error);
    EXPECT_EQ(Dialogs->Messages[0].Text, C.Shown);
    // The unit shown before stays, with its values.
    EXPECT_EQ(W.ShowCO2(), CO2);
    EXPECT_TRUE(Shown->isChecked());
    EXPECT_EQ(Project().Root->Result(0), Total);
    EXPECT_EQ(W.NumberField(0)->text(), Number);
    EXPECT_FALSE(W.Modified());
    EXPECT_TRUE(W.isVisible());
  }
  // With memory again, the switch does its work.
  Other->trigger();
  EXPECT_EQ(W.ShowCO2(), !CO2);
  EXPECT_NE(W.NumberField(0)->text(), Number);
}

// A chain of production parts, Levels deep, as a block on the clipboard.
void PutPartChain(int Levels) {
  auto Top = std::make_unique<TVantNode>(0);
  TVantNode* Deepest = Top.get();
  for (int Level = 0; Level < Levels; ++Level) {
    TVantNode* Part = Level == 0 ? Top.get() : nullptr;
    if (!Part) {
      auto Child = std::make_unique<TVantNode>(0);
      Part = Child.get();
      Deepest->AddChild(std::move(Child));
    }
    Part->Kind = nkProductionPart;
    Part->SetName("Part " + std::to_string(Level + 1));
    Part->Amount = OneFv;
    Part->UnitId = 1;
    Deepest = Part;
  }
  ASSERT_TRUE(QxClipBoard->PutObject(Top.get(), QxClipBoard->TreeFormat));
}

TEST_F(RobustnessTest, PastesThatWouldNestPartsPastTheTenLevelsAreRefused) {
  const QString TooDeep =
      "You cannot insert a part at this point. The tree can have a maximun of 10 levels.";
  TMainForm& W = Start();
  W.Newproject1Click();
  ASSERT_TRUE(W.ProjectOpen());
  Go(pgProduction, 0);
  for (int Depth = 3; Depth <= 10; ++Depth) W.AddPart1Click();
  ASSERT_EQ(W.CurrentNode()->Depth(), 10);
  Dialogs->Messages.clear();

  // The user's way: the chain copied from its fourth level and pasted under
  // its own deepest line.
  Go(pgProduction, RowOfDepth(4));
  W.Copy1Click();
  Go(pgProduction, RowOfDepth(10));
  const int Before = Rows(pgProduction);
  W.Paste1Click();
  EXPECT_EQ(LastMessage(), TooDeep);
  EXPECT_EQ(Rows(pgProduction), Before);

  struct TCase {
    const char* Name;
    int Levels;  // of the block on the clipboard
    int Under;   // the depth of the line pasted under
    bool Accepted;
  } Cases[] = {
      {"a part under the ninth level", 1, 9, true},
      {"a part under the tenth level", 1, 10, false},
      {"two levels under the eighth", 2, 8, true},
      {"two levels under the ninth", 2, 9, false},
      {"a block of 400 levels under the product", 400, 2, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    PutPartChain(C.Levels);
    const int Target = RowOfDepth(C.Under);
    ASSERT_GE(Target, 0);
    Go(pgProduction, Target);
    Dialogs->Messages.clear();
    const int Count = Rows(pgProduction);
    W.Paste1Click();
    if (C.Accepted) {
      EXPECT_TRUE(Dialogs->Messages.empty()) << LastMessage().toStdString();
      EXPECT_EQ(Rows(pgProduction), Count + C.Levels);
    } else {
      EXPECT_EQ(LastMessage(), TooDeep);
      EXPECT_EQ(Rows(pgProduction), Count);
    }
  }
}

TEST_F(RobustnessTest, AFirstStartThatCannotWriteTheSettingsRunsOnTheDefaultsAndOpensTheProject) {
  // The user's configuration folder lies below a file: no one can write
  // there, root included.
  QFile Blocker(Dir.path() + "/blocked");
  ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
  Blocker.close();
  for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(Format, QSettings::UserScope, Dir.path() + "/blocked/user");
  ASSERT_TRUE(QDir().mkpath(Dir.path() + "/system/KELMAR"));
  QFile Machine(Dir.path() + "/system/KELMAR/Vantor 1.4.conf");
  ASSERT_TRUE(Machine.open(QIODevice::WriteOnly));
  Machine.write("[Windows]\nIndicatorBar=0\n");
  Machine.close();

  TMainForm& W = Start(Kettle);
  EXPECT_TRUE(W.ProjectOpen());
  EXPECT_TRUE(W.isVisible());
  EXPECT_FALSE(W.IndicatorBars()) << "the machine-wide defaults are in use";
  int Told = 0;
  for (const auto& M : Dialogs->Messages) {
    if (!M.Text.contains("settings")) continue;
    ++Told;
    EXPECT_EQ(M.Type, TMsgType::Warning);
    EXPECT_TRUE(M.Text.contains(Dir.path() + "/blocked/user/KELMAR/Vantor 1.4.conf"))
        << M.Text.toStdString();
    EXPECT_TRUE(M.Text.contains(qt_error_string(ENOTDIR))) << M.Text.toStdString();
  }
  EXPECT_EQ(Told, 1);

  // Said once: closing asks nothing more.
  Dialogs->Messages.clear();
  W.SetModified(false);
  EXPECT_TRUE(Close());
  EXPECT_TRUE(Dialogs->Messages.empty());
}

TEST_F(RobustnessTest, StoredWindowBoundsAreFittedToTheScreen) {
  struct TCase {
    const char* Name;
    int Left, Top, Width, Height;
  } Cases[] = {
      {"30000 by 30000", 0, 0, 30000, 30000},
      {"the ends of an int", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {"the other ends", INT_MAX, INT_MAX, INT_MIN, INT_MIN},
      {"on a monitor now unplugged", 5000, 200, 600, 400},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Store("Windows/MainFormLeft", C.Left);
    Store("Windows/MainFormTop", C.Top);
    Store("Windows/MainFormWidth", C.Width);
    Store("Windows/MainFormHeight", C.Height);
    Start();
    // The whole window, its frame included.
    const QRect Area = Window->screen()->availableGeometry();
    const QRect Frame = Window->frameGeometry();
    EXPECT_TRUE(Area.contains(Frame))
        << Frame.x() << "," << Frame.y() << " " << Frame.width() << "x" << Frame.height();
    Window.reset();
  }
}

}  // namespace
