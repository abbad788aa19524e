// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "collection.h"
#include "dbfixture.h"
#include "listbox.h"
#include "listboxmm.h"

namespace {

// A list of the kind (sorted by name, or a plain collection) holding Names.
std::unique_ptr<TCollection> NameList(const std::vector<std::string>& Names, int Kind = lkNames) {
  std::unique_ptr<TCollection> List = CreateList(Kind);
  for (const std::string& Name : Names) List->Add(std::make_unique<TObjStrObj>(0, Name));
  return List;
}

// A list box in a small window with a search field and a button around it,
// recording what it reports.
class ListBoxTest : public DbDialogsTest {
 protected:
  void SetUp() override {
    DbDialogsTest::SetUp();
    auto* Layout = new QVBoxLayout(&Window);
    Before = new QPushButton("before", &Window);
    Box = new TTervaneListBox(&Window);
    Field = new TSearchStrField(&Window);
    After = new QPushButton("after", &Window);
    Layout->addWidget(Before);
    Layout->addWidget(Box);
    Layout->addWidget(Field);
    Layout->addWidget(After);
    Field->SetTervaneListBox(Box);
    Box->OnGetItemStr = [this](TTervaneListBox*, TQxObject* Item, std::string& S) {
      ++TextCalls;
      S = Item->GetName();
    };
    Box->OnFocusChanged = [this](TTervaneListBox*, TQxObject* Item) {
      Focus.push_back(Item ? Item->GetName() : "nil");
    };
    Box->OnCountChanged = [this](TTervaneListBox*) { ++CountChanges; };
    Window.resize(240, 300);
  }
  void TearDown() override {
    Box->SetCollection(nullptr, false);
    DbDialogsTest::TearDown();
  }

  std::string Current() const {
    TQxObject* Item = Box->FocusedItem();
    return Item ? Item->GetName() : "nil";
  }
  void Type(const QString& Keys) { QTest::keyClicks(Box, Keys); }

  QWidget Window;
  QPushButton* Before;
  TTervaneListBox* Box;
  TSearchStrField* Field;
  QPushButton* After;
  int TextCalls = 0;
  int CountChanges = 0;
  std::vector<std::string> Focus;
};

TEST_F(ListBoxTest, ShowingACollectionStartsAtTheFirstRowAndAnEmptyOneAtNone) {
  auto Empty = NameList({});
  Box->SetCollection(Empty.get(), false);
  EXPECT_EQ(Box->ItemIndex(), -1);
  EXPECT_EQ(Focus, std::vector<std::string>({"nil"}));

  auto List = NameList({"beta", "alpha"});
  Box->SetCollection(List.get(), false);
  EXPECT_EQ(Box->RowCount(), 2);
  EXPECT_EQ(Box->ItemIndex(), 0);
  EXPECT_EQ(Focus.back(), "alpha");
  EXPECT_TRUE(Empty->HasListeners() == false);
  EXPECT_TRUE(List->HasListeners());

  // An owned collection is freed when another replaces it.
  Box->SetCollection(NameList({"x"}).release(), true);
  EXPECT_FALSE(List->HasListeners());
  Box->SetCollection(nullptr, false);
  EXPECT_EQ(Box->RowCount(), 0);
}

// The list follows inserts, deletes, replacements and clearing of the
// collection it shows, keeping the right item current.
TEST_F(ListBoxTest, FollowsItsCollectionLive) {
  auto List = NameList({"alpha", "beta", "delta", "gamma"});
  Box->SetCollection(List.get(), false);
  Box->SetItemIndex(2);
  EXPECT_EQ(Current(), "delta");

  // An insert makes the new item current.
  List->Add(std::make_unique<TObjStrObj>(0, "charlie"));
  EXPECT_EQ(Box->RowCount(), 5);
  EXPECT_EQ(Current(), "charlie");
  EXPECT_EQ(Focus.back(), "charlie");

  // Deleting above the current item keeps the same item current.
  Box->SetItemIndex(3);
  ASSERT_EQ(Current(), "delta");
  List->FreeAt(0);
  EXPECT_EQ(Box->RowCount(), 4);
  EXPECT_EQ(Box->ItemIndex(), 2);
  EXPECT_EQ(Current(), "delta");
  // Deleting below it changes nothing but the count.
  const size_t Reports = Focus.size();
  List->FreeAt(3);
  EXPECT_EQ(Current(), "delta");
  EXPECT_EQ(Focus.size(), Reports);
  // Deleting the current last item moves to the one before, and says so.
  List->FreeAt(2);
  EXPECT_EQ(Box->RowCount(), 2);
  EXPECT_EQ(Current(), "charlie");
  EXPECT_EQ(Focus.back(), "charlie");

  // A replacement becomes current and is shown.
  List->Put(0, new TObjStrObj(0, "bravo"));
  EXPECT_EQ(Box->ItemIndex(), 0);
  EXPECT_EQ(Focus.back(), "bravo");
  EXPECT_EQ(Box->ItemStr(0), "bravo");

  // Clearing leaves no current item, and whoever followed it hears nil.
  List->FreeAll();
  EXPECT_EQ(Box->RowCount(), 0);
  EXPECT_EQ(Focus.back(), "nil");

  // A collection that goes away takes itself out of the list.
  List.reset();
  EXPECT_EQ(Box->ShownCollection(), nullptr);
}

// Typing searches a list sorted by name for the first name at or after the
// typed text; the search field shows the text and searches too.
TEST_F(ListBoxTest, IncrementalSearchNarrowsAndWidens) {
  auto List = NameList({"alpha", "Bear", "beast", "Beta", "bison", "charlie"});
  Box->SetCollection(List.get(), false);
  Window.show();
  Box->setFocus();

  Type("b");
  EXPECT_EQ(Current(), "Bear");
  Type("e");
  EXPECT_EQ(Current(), "Bear");
  Type("t");
  EXPECT_EQ(Current(), "Beta");
  EXPECT_EQ(Box->SearchStr(), "bet");
  EXPECT_EQ(Field->text(), "bet");
  QTest::keyClick(Box, Qt::Key_Backspace);
  QTest::keyClick(Box, Qt::Key_Backspace);
  EXPECT_EQ(Box->SearchStr(), "b");
  EXPECT_EQ(Current(), "Bear");
  Type("i");
  EXPECT_EQ(Current(), "bison");
  // No name starts with the text: the next name is current.
  Type("zz");
  EXPECT_EQ(Current(), "charlie");

  // A movement key clears the search text and moves as usual.
  QTest::keyClick(Box, Qt::Key_Up);
  EXPECT_EQ(Box->SearchStr(), "");
  EXPECT_EQ(Field->text(), "");
  EXPECT_EQ(Current(), "bison");
  // Past the last name nothing moves.
  Type("z");
  EXPECT_EQ(Current(), "bison");
  QTest::keyClick(Box, Qt::Key_Home);
  EXPECT_EQ(Box->SearchStr(), "");

  // Typing in the field searches the list.
  QTest::keyClicks(Field, "ch");
  EXPECT_EQ(Current(), "charlie");
  EXPECT_EQ(Box->SearchStr(), "ch");
  // Down in the field moves in the list.
  QTest::keyClick(Field, Qt::Key_Up);
  EXPECT_EQ(Current(), "bison");

  // A mouse press clears the search text.
  const QRect First = Box->visualRect(Box->model()->index(0, 0));
  QTest::mouseClick(Box->viewport(), Qt::LeftButton, {}, First.center());
  EXPECT_EQ(Box->SearchStr(), "");
  EXPECT_EQ(Current(), "alpha");
}

TEST_F(ListBoxTest, SearchTextStopsAt80Characters) {
  auto List = NameList({"a", "b"});
  Box->SetCollection(List.get(), false);
  Type(QString(80, 'a'));
  EXPECT_EQ(Box->SearchStr().size(), 80u);
  Type("b");
  EXPECT_EQ(Box->SearchStr(), std::string(80, 'a'));
  EXPECT_EQ(Current(), "b");
}

// With the search switched off, typing neither searches nor jumps to a first
// letter.
TEST_F(ListBoxTest, TypingDoesNothingWithTheSearchOff) {
  auto Plain = NameList({"alpha", "beta", "charlie"}, lkCollection);
  auto Sorted = NameList({"alpha", "beta", "charlie"});
  for (TCollection* List :
       {static_cast<TCollection*>(Plain.get()), static_cast<TCollection*>(Sorted.get())}) {
    Box->SearchEnabled = false;
    Box->SetCollection(List, false);
    Type("c");
    EXPECT_EQ(Box->SearchStr(), "");
    EXPECT_EQ(Current(), "alpha");
  }
}

// A list not sorted by name searches too: the first row that begins with the
// text, without regard to case and accents; no such row moves nothing.
TEST_F(ListBoxTest, UnsortedListSearchesFromTheStartOfEachRow) {
  auto Plain = NameList(
      {"Materials", "Energy", "Transport", "\xC9tudes", "Services&Infrastructure"}, lkCollection);
  Box->SetCollection(Plain.get(), false);
  Window.show();
  Box->setFocus();
  const struct {
    const char* Typed;
    const char* Current;
  } Cases[] = {{"t", "Transport"},   {"s", "Services&Infrastructure"},
               {"E", "Energy"},      {"\u00e9t", "\xC9tudes"},
               {"etu", "\xC9tudes"}, {"ENERGY", "Energy"},
               {"x", "Materials"}};
  for (const auto& C : Cases) {
    QTest::keyClick(Box, Qt::Key_Home);
    TypeChars(Box, QString::fromUtf8(C.Typed));
    EXPECT_EQ(Current(), C.Current) << C.Typed;
    EXPECT_EQ(Field->text(), QString::fromUtf8(C.Typed)) << C.Typed;
  }
}

TEST(SearchKeyTest, FoldsCaseAndAccentsAndMatchesWordStarts) {
  EXPECT_EQ(SearchKey("Caf\xE9 \xC0 la CR\xC8ME"), "cafe a la creme");
  const struct {
    const char* Name;
    const char* Typed;
    bool Matches;
  } Cases[] = {
      {"Electricity, UK grid", "elec", true},      {"Electricity, UK grid", "uk", true},
      {"Electricity, UK grid", "grid elec", true}, {"Freight train (UK)", "elec", false},
      {"Freight train (UK)", "ain", false},        {"Freight train (UK)", "(uk", true},
      {"Papier recycl\xE9", "RECYCLE", true},      {"Papier recycl\xE9", "pap x", false},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(StartsWords(SearchKey(C.Name), SearchWords(SearchKey(C.Typed))), C.Matches)
        << C.Name << " / " << C.Typed;
}

// Left and Right move the focus through the window like dialog navigation
// keys; they do not scroll the list.
TEST_F(ListBoxTest, LeftAndRightMoveTheFocus) {
  auto List = NameList({"alpha", "beta"});
  Box->SetCollection(List.get(), false);
  Window.show();
  QApplication::setActiveWindow(&Window);
  Box->setFocus();
  ASSERT_TRUE(Box->hasFocus());
  QTest::keyClick(Box, Qt::Key_Right);
  EXPECT_TRUE(Field->hasFocus());
  Box->setFocus();
  QTest::keyClick(Box, Qt::Key_Left);
  EXPECT_TRUE(Before->hasFocus());
  EXPECT_EQ(Current(), "alpha");
}

TEST_F(ListBoxTest, DoubleClickReportsTheItem) {
  auto List = NameList({"alpha", "beta"});
  Box->SetCollection(List.get(), false);
  std::string Clicked;
  Box->OnItemDblClicked = [&](TTervaneListBox*, TQxObject* Item) { Clicked = Item->GetName(); };
  Window.show();
  const QPoint Second = Box->visualRect(Box->model()->index(1, 0)).center();
  // Qt delivers press, release, press, double click.
  QTest::mouseClick(Box->viewport(), Qt::LeftButton, {}, Second);
  QTest::mouseDClick(Box->viewport(), Qt::LeftButton, {}, Second);
  EXPECT_EQ(Clicked, "beta");
  // Below the last row there is nothing to double-click.
  Clicked.clear();
  QTest::mouseDClick(Box->viewport(), Qt::LeftButton, {}, QPoint(5, Box->viewport()->height() - 3));
  EXPECT_EQ(Clicked, "");
}

// Painting a screen of a long list asks for the texts of the rows painted
// only, wherever the list stands.
TEST_F(ListBoxTest, PaintingAsksOnlyForVisibleRows) {
  std::vector<std::string> Names;
  for (int I = 0; I < 20000; ++I) Names.push_back("process " + std::to_string(100000 + I));
  auto List = NameList(Names);
  Box->SetCollection(List.get(), false);
  Window.show();
  const int RowHeight = Box->sizeHintForRow(0);
  const int Visible = Box->viewport()->height() / RowHeight + 1;
  for (int Row : {0, 12345, 19999}) {
    Box->SetItemIndex(Row);
    TextCalls = 0;
    (void)Box->grab();
    EXPECT_GT(TextCalls, 0);
    EXPECT_LE(TextCalls, Visible) << "at row " << Row;
  }
}

// Selection marks live in the items' own selected bit.
TEST_F(ListBoxTest, MarksRowsInTheItems) {
  auto List = NameList({"alpha", "beta", "gamma"});
  Box->MultiSelect = true;
  Box->SetCollection(List.get(), false);
  int Reports = 0;
  Box->OnSelectedCount = [&](TTervaneListBox*) { ++Reports; };
  Window.show();
  QTest::mouseClick(Box->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    Box->visualRect(Box->model()->index(2, 0)).center());
  EXPECT_TRUE(List->At(2)->IsSelected());
  Box->SetItemIndex(0);
  QTest::keyClick(Box, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(List->At(0)->IsSelected());
  EXPECT_EQ(Box->SelectedCount(), 2);
  QTest::keyClick(Box, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_FALSE(List->At(0)->IsSelected());
  EXPECT_EQ(Reports, 3);
  EXPECT_EQ(Box->SearchStr(), "");
}

TEST_F(ListBoxTest, ManagerSuspensionNests) {
  TListBoxMM& M = *ListBoxMM;
  M.Suspend();
  M.Suspend();
  M.Resume();
  EXPECT_FALSE(M.Active);
  EXPECT_EQ(M.Depth, 1);
  M.Resume();
  EXPECT_TRUE(M.Active);
  EXPECT_EQ(M.Depth, 0);
  // A Resume too many changes nothing.
  M.Resume();
  EXPECT_TRUE(M.Active);
  EXPECT_EQ(M.Depth, 0);
}

// While suspended the list boxes ignore their collections; with queueing
// each keeps its latest notification for the Resume, without it the caller
// refreshes them.
TEST_F(ListBoxTest, SuspendedListsCatchUpOnResumeOrRefresh) {
  auto List = NameList({"b", "d"});
  Box->SetCollection(List.get(), false);

  ListBoxMM->Suspend();
  ListBoxMM->SetQueueing(false);
  List->Add(std::make_unique<TObjStrObj>(0, "a"));
  List->Add(std::make_unique<TObjStrObj>(0, "c"));
  EXPECT_EQ(Box->RowCount(), 2);
  ListBoxMM->Resume();
  EXPECT_EQ(Box->RowCount(), 2);
  EXPECT_EQ(ListBoxMM->Pending.Count(), 0);
  List->Notify(laRefresh, 0, nullptr);
  EXPECT_EQ(Box->RowCount(), 4);

  ListBoxMM->Suspend();
  ListBoxMM->SetQueueing(true);
  List->Add(std::make_unique<TObjStrObj>(0, "e"));
  List->Add(std::make_unique<TObjStrObj>(0, "bb"));
  EXPECT_EQ(ListBoxMM->Pending.Count(), 1);
  EXPECT_EQ(Box->RowCount(), 4);
  ListBoxMM->Resume();
  // The latest notification, an insert, was replayed.
  EXPECT_EQ(Box->RowCount(), 6);
  EXPECT_EQ(Current(), "bb");
  EXPECT_TRUE(ListBoxMM->Queueing);
}

// A shown collection freed during a suspension is let go at once, and a
// list box that goes away leaves no notification behind to be replayed.
TEST_F(ListBoxTest, FreedCollectionsAndListsLeaveNothingBehind) {
  auto List = NameList({"a"});
  Box->SetCollection(List.get(), false);
  ListBoxMM->Suspend();
  ListBoxMM->SetQueueing(true);
  List->Add(std::make_unique<TObjStrObj>(0, "b"));
  List.reset();
  EXPECT_EQ(Box->ShownCollection(), nullptr);
  EXPECT_EQ(ListBoxMM->Pending.Count(), 0);
  ListBoxMM->Resume();

  auto Other = NameList({"a"});
  {
    TTervaneListBox Gone;
    Gone.SetCollection(Other.get(), false);
    ListBoxMM->Suspend();
    ListBoxMM->SetQueueing(true);
    Other->Add(std::make_unique<TObjStrObj>(0, "b"));
    EXPECT_EQ(ListBoxMM->Pending.Count(), 1);
  }
  EXPECT_EQ(ListBoxMM->Pending.Count(), 0);
  ListBoxMM->Resume();
  EXPECT_FALSE(Other->HasListeners());
}

}  // namespace
