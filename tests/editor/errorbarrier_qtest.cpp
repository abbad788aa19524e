// SPDX-License-Identifier: GPL-3.0-or-later
// A host's event that throws, reached from a key or a click in the view: the
// error is shown, the host's data stay as they were and the view goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <array>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "cellmanager.h"
#include "dialogservice.h"
#include "streamregistry.h"
#include "unitcell.h"
#include "unitmm.h"

namespace {

class ErrorBarrierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateObjectStream();
    CreateUnitMM();
    View.resize(400, 200);
    View.show();
    View.Clear();
    View.AddSuperCluster(7, true);
    for (int Row = 0; Row < 3; ++Row) {
      View.AddCluster(ckNormal, false);
      View.AddCell(120, ctStr, dkText, 0, false);
      View.AddCell(120, ctStr, dkText, 0, false);
    }
    View.EndBuild();
    View.OnGetData = [this](TEditView*, int32_t, int Row, int Cell, void* Data) {
      *static_cast<TEditStrData*>(Data) = {Names.at(static_cast<size_t>(Row * 2 + Cell)), 20};
      return true;
    };
    View.OnSetData = [this](TEditView*, int32_t, int Row, int Cell, void* Data) {
      Fail("OnSetData");
      Names.at(static_cast<size_t>(Row * 2 + Cell)) = static_cast<TEditStrData*>(Data)->Text;
      return true;
    };
    View.OnSelectCell = [this](TEditView*, int32_t, int, int) { Fail("OnSelectCell"); };
    View.setFocus();
    View.SelectCell(true, 0, 0, 0);
  }

  // Throws the case's exception when the event named is the one that fails.
  void Fail(const char* Event) {
    if (Failing && FailingEvent == Event) Failing();
  }
  QWidget* Editor() const {
    return View.CellManagerObj() ? View.CellManagerObj()->Editor : nullptr;
  }
  QPoint Inside(int Row, int Cell) const {
    const TRect R = View.SuperClusterAt(0)->ClusterAt(Row)->CellAt(Cell)->CellRect();
    return {R.Left + 5, R.Top + 5};
  }
  // Types a name into the current cell and stores it with Enter.
  void TypeName(const char* Text) {
    QTest::keyClick(&View, Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), Text);
    QTest::keyClick(Editor(), Qt::Key_Return);
  }

  TScriptedDialogs Dialogs;
  TVantEditView View;
  std::array<std::string, 6> Names{"steel", "kg", "glass", "kg", "oak", "m3"};
  std::function<void()> Failing;
  std::string FailingEvent;
};

struct TThrown {
  const char* Name;
  std::function<void()> Throw;
  QString Shown;
};

const TThrown Thrown[] = {
    {"runtime_error", [] { throw std::runtime_error("The host could not store it."); },
     "The host could not store it."},
    {"bad_alloc", [] { throw std::bad_alloc(); }, "Not enough memory for this command."},
};

TEST_F(ErrorBarrierTest, EnterThatCannotStoreShowsTheErrorAndKeepsTheValue) {
  for (const TThrown& T : Thrown) {
    SCOPED_TRACE(T.Name);
    View.SelectCell(true, 0, 1, 0);
    Dialogs.Messages.clear();
    Failing = T.Throw;
    FailingEvent = "OnSetData";
    TypeName("beech");
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Type, TMsgType::Error);
    EXPECT_EQ(Dialogs.Messages[0].Text, T.Shown);
    EXPECT_EQ(Names[2], "glass");
    EXPECT_FALSE(View.Editing());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The view goes on: the next entry is stored.
    Failing = nullptr;
    TypeName("birch");
    EXPECT_EQ(Names[2], "birch");
    Names[2] = "glass";
  }
}

TEST_F(ErrorBarrierTest, ClickThatFailsInTheHostShowsTheErrorAndTheViewGoesOn) {
  for (const TThrown& T : Thrown) {
    SCOPED_TRACE(T.Name);
    View.SelectCell(true, 0, 0, 0);
    Dialogs.Messages.clear();
    Failing = T.Throw;
    FailingEvent = "OnSelectCell";
    QTest::mouseClick(View.viewport(), Qt::LeftButton, Qt::NoModifier, Inside(2, 1));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, T.Shown);
    EXPECT_EQ(Names, (std::array<std::string, 6>{"steel", "kg", "glass", "kg", "oak", "m3"}));

    Failing = nullptr;
    QTest::mouseClick(View.viewport(), Qt::LeftButton, Qt::NoModifier, Inside(1, 1));
    EXPECT_EQ(View.CurrentCluster(), 1);
    EXPECT_EQ(View.CurrentCell(), 1);
  }
}

}  // namespace
