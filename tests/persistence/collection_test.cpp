// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "collection.h"
#include "keyedvalues.h"
#include "qxerrors.h"
#include "streamfixture.h"

namespace {

// Tells when it is freed.
class TTracked : public TQxObject {
  QX_CLASS_NAME(TTracked)
 public:
  TTracked() = default;
  explicit TTracked(bool* AFreed) : Freed(AFreed) {}
  ~TTracked() override {
    if (Freed) *Freed = true;
  }
  bool* Freed = nullptr;
};

std::vector<std::string> Names(const TCollection& List) {
  std::vector<std::string> Out;
  for (const TQxObject* Item : List.List()) Out.push_back(Item->GetName());
  return Out;
}

std::unique_ptr<TCollection> ListOf(int Kind, std::initializer_list<const char*> ItemNames) {
  std::unique_ptr<TCollection> List = CreateList(Kind);
  for (const char* Name : ItemNames) List->Add(std::make_unique<TObjStrObj>(0, Name));
  return List;
}

}  // namespace

TEST(CreateListTest, Kinds) {
  struct TCase {
    int Kind;
    bool IsNameList;
    uint8_t CompareMode;
    bool Duplicates;
  };
  const TCase Cases[] = {
      {2, true, 0, false}, {3, true, 1, false}, {4, true, 0, true}, {5, true, 1, true}};
  for (const TCase& Case : Cases) {
    auto List = CreateList(Case.Kind);
    auto* Names = dynamic_cast<TObjStrList*>(List.get());
    ASSERT_NE(Names, nullptr) << Case.Kind;
    EXPECT_EQ(Names->CompareMode, Case.CompareMode);
    EXPECT_EQ(Names->Duplicates, Case.Duplicates);
    EXPECT_TRUE(Names->IsSortedByName());
  }
  auto Plain = CreateList(1);
  ASSERT_NE(Plain, nullptr);
  EXPECT_STREQ(Plain->ClassName(), "TCollection");
  EXPECT_EQ(CreateList(0), nullptr);
  EXPECT_EQ(CreateList(6), nullptr);
  EXPECT_EQ(CreateList(-1), nullptr);
}

TEST(NameListTest, OrderAndDuplicates) {
  struct TCase {
    int Kind;
    std::vector<const char*> Added;
    std::vector<std::string> Expected;
  };
  const TCase Cases[] = {
      {2, {"beta", "BETA"}, {"beta"}},       {3, {"beta", "BETA"}, {"BETA", "beta"}},
      {4, {"A", "B", "a"}, {"a", "A", "B"}}, {2, {"Abc", "Ab"}, {"Ab", "Abc"}},
      {3, {"Abc", "Ab"}, {"Ab", "Abc"}},     {3, {"b", "B", "a", "A"}, {"A", "B", "a", "b"}},
  };
  for (const TCase& Case : Cases) {
    std::unique_ptr<TCollection> List = CreateList(Case.Kind);
    for (const char* Name : Case.Added) List->Add(std::make_unique<TObjStrObj>(0, Name));
    EXPECT_EQ(Names(*List), Case.Expected) << "kind " << Case.Kind;
  }
}

TEST(NameListTest, FindName) {
  auto Insensitive = ListOf(2, {"A", "B", "C"});
  auto Sensitive = ListOf(3, {"A", "B", "C"});
  TQxObject* Item = nullptr;
  EXPECT_TRUE(static_cast<TObjStrList&>(*Insensitive).FindName("b", Item));
  ASSERT_NE(Item, nullptr);
  EXPECT_EQ(Item->GetName(), "B");
  EXPECT_FALSE(static_cast<TObjStrList&>(*Sensitive).FindName("b", Item));
  EXPECT_EQ(Item, nullptr);
  EXPECT_TRUE(static_cast<TObjStrList&>(*Sensitive).ContainsName("C"));
}

TEST(CodeListTest, SortedById) {
  TObjCodeList List;
  for (int Id : {5, 1, 3, 3}) List.Add(std::make_unique<TObjCodeObj>(Id, Id * 10));
  ASSERT_EQ(List.Count(), 3);
  EXPECT_EQ(List.At(0)->Id, 1);
  EXPECT_EQ(List.At(2)->Id, 5);
  int Index;
  EXPECT_TRUE(List.SearchId(3, Index));
  EXPECT_EQ(Index, 1);
  EXPECT_FALSE(List.HasId(4));
  EXPECT_TRUE(List.HasId(5));
}

TEST(CollectionTest, ListenersSeeEveryChange) {
  std::vector<std::pair<int, int>> Seen;
  {
    TCollection List;
    List.Tag = 9;
    TListEventObj* Listener = List.AddListener();
    Listener->OnListEvent = [&](TCollection*, int Action, TQxObject*, int Index) {
      Seen.emplace_back(Action, Index);
    };
    List.Add(std::make_unique<TQxObject>(1));
    EXPECT_EQ(List.At(0)->Tag, 9) << "an item takes the collection's tag";
    List.Insert(0, new TQxObject(2));
    List.Put(1, new TQxObject(3));
    List.FreeAt(0);
    List.FreeAll();
    EXPECT_TRUE(List.HasListeners());
  }
  const std::vector<std::pair<int, int>> Expected = {
      {laInsert, 0}, {laInsert, 0}, {laPut, 1}, {laDelete, 0}, {laDeleteAll, -1}, {laDestroy, -1}};
  EXPECT_EQ(Seen, Expected);
}

TEST(CollectionTest, RemovedListenerHearsNothing) {
  TCollection List;
  int Calls = 0;
  TListEventObj* Listener = List.AddListener();
  Listener->OnListEvent = [&](TCollection*, int, TQxObject*, int) { ++Calls; };
  List.RemoveListener(Listener);
  EXPECT_FALSE(List.HasListeners());
  List.Add(std::make_unique<TQxObject>());
  EXPECT_EQ(Calls, 0);
}

TEST(CollectionTest, OwnershipOfReplacedAndDeletedItems) {
  bool OldFreed = false;
  auto Old = std::make_unique<TTracked>(&OldFreed);
  {
    TCollection List;
    List.OwnsItems = false;
    List.Add(Old.get());
    List.Put(0, new TTracked());
    EXPECT_FALSE(OldFreed) << "a list that does not own its items leaves them alive";
    delete List.At(0);
    List.Delete(0);
  }
  EXPECT_FALSE(OldFreed);

  bool Freed = false;
  {
    TCollection List;
    List.Add(new TTracked(&Freed));
    List.Put(0, new TTracked());
    EXPECT_TRUE(Freed);
  }
}

TEST(CollectionTest, IndexErrors) {
  TCollection List;
  List.Add(std::make_unique<TQxObject>());
  EXPECT_THROW(List.At(1), EListError);
  EXPECT_THROW(List.At(-1), EListError);
  EXPECT_THROW(List.Delete(1), EListError);
  EXPECT_THROW(List.Put(5, nullptr), EListError);
  TQxObject Stranger;
  EXPECT_THROW(List.Remove(&Stranger), EListError);
  EXPECT_EQ(List.Count(), 1);
}

TEST(CollectionTest, TagAndSelectionReachEveryItem) {
  TCollection List;
  List.Add(std::make_unique<TQxObject>());
  List.Add(std::make_unique<TQxObject>());
  List.SetTag(4);
  List.SetSelected(true);
  for (const TQxObject* Item : List.List()) {
    EXPECT_EQ(Item->Tag, 4);
    EXPECT_TRUE(Item->IsSelected());
  }
}

TEST_F(StreamTest, AssignAppendsClones) {
  auto Target = ListOf(1, {"x", "y"});
  auto Source = ListOf(1, {"a", "b", "c"});
  Target->Assign(*Source);
  EXPECT_EQ(Names(*Target), (std::vector<std::string>{"x", "y", "a", "b", "c"}));
  EXPECT_NE(Target->At(2), Source->At(0)) << "an owning list holds copies";

  // A sorted list takes the source's rules before the items.
  auto Sensitive = ListOf(3, {"b", "B"});
  TObjStrList Copy;
  Copy.Assign(*Sensitive);
  EXPECT_EQ(Names(Copy), (std::vector<std::string>{"B", "b"}));
}

TEST_F(StreamTest, CollectionImages) {
  TCollection Empty;
  EXPECT_EQ(ImageOf(&Empty), (TBytes{0xB0, 0x36, 0, 0, 102, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));

  auto Names3 = ListOf(3, {"b"});
  EXPECT_EQ(ImageOf(Names3.get()),
            Bytes({{0xB0, 0x36, 0, 0, 104, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0},
                   {161, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   StrBytes("b"),
                   {0, 1}}));
}

TEST_F(StreamTest, LoadedListsKeepEveryStoredItem) {
  // Lists whose rules let equal-looking names in must come back whole.
  for (int Kind : {3, 4, 5}) {
    auto List = ListOf(Kind, {"beta", "BETA", "beta", "alpha"});
    auto Copy = RoundTripAs(*List);
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Names(*Copy), Names(*List)) << "kind " << Kind;
    EXPECT_TRUE(Stream.IsEqual(List.get(), CloneAs(*List).get())) << "kind " << Kind;
  }
}

TEST_F(StreamTest, LoadedListIsPutInOrder) {
  // A name list stored out of order, with a repeated name and a nil item.
  const TBytes Image = Bytes({{0xB0, 0x36, 0, 0, 104, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 4, 0},
                              {161, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                              StrBytes("c"),
                              {0xFF, 0xFF},
                              {161, 0, 1, 0, 0, 0, 0, 0, 0, 0},
                              StrBytes("a"),
                              {161, 0, 2, 0, 0, 0, 0, 0, 0, 0},
                              StrBytes("A"),
                              {0, 0}});
  std::unique_ptr<TQxObject> Root = ReadImage(Image);
  auto* List = dynamic_cast<TObjStrList*>(Root.get());
  ASSERT_NE(List, nullptr);
  EXPECT_EQ(Names(*List), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(List->At(0)->Id, 1) << "the first of equal names stays";
}

TEST_F(StreamTest, ListThatDoesNotOwnItsItemsRoundTrips) {
  TObjStrObj A(1, "a"), B(2, "b");
  TCollection List;
  List.OwnsItems = false;
  List.Add(&B);
  List.Add(&A);
  auto Copy = RoundTripAs(List);
  ASSERT_NE(Copy, nullptr);
  EXPECT_FALSE(Copy->OwnsItems);
  EXPECT_EQ(Names(*Copy), (std::vector<std::string>{"b", "a"}));
  Copy->FreeAt(0);  // frees what the list adopted, once
  EXPECT_EQ(Copy->Count(), 1);
}

TEST_F(StreamTest, StringsImagesAndLines) {
  TQxStrings Empty;
  EXPECT_EQ(ImageOf(&Empty), (TBytes{0xB0, 0x36, 0, 0, 101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  TQxStrings One;
  One.Lines = {"abc"};
  TBytes Expected{0xB0, 0x36, 0, 0, 101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0};
  for (char C : ScrambleStr("abc\r\n")) Expected.push_back(static_cast<uint8_t>(C));
  EXPECT_EQ(ImageOf(&One), Expected);
  EXPECT_EQ(One.GetFirstLine(), "abc");

  TQxStrings Two;
  Two.Lines = {"first", "", "third"};
  EXPECT_EQ(Two.GetPlainText(), "first\r\n\r\nthird");
  auto Copy = RoundTripAs(Two);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->Lines, Two.Lines);
  std::vector<std::string> Lines;
  EXPECT_TRUE(Two.GetTextLines(Lines));
  EXPECT_EQ(Lines, Two.Lines);
}

TEST(StringsTest, SetTextSplitsAtEveryLineBreak) {
  struct TCase {
    const char* Text;
    std::vector<std::string> Lines;
  };
  const TCase Cases[] = {
      {"", {}},
      {"abc", {"abc"}},
      {"abc\r\n", {"abc"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\n", {""}},
  };
  for (const TCase& Case : Cases) {
    TQxStrings Strings;
    Strings.SetText(Case.Text);
    EXPECT_EQ(Strings.Lines, Case.Lines) << Case.Text;
  }
}

TEST_F(StreamTest, SortedCollectionWithoutOrderKeepsItsItemsInPlace) {
  // The plain sorted collection has no order of its own: every item sorts
  // after the others, so reading and cloning keep the stored order.
  TSortedCollection List;
  for (const char* Name : {"b", "a", "c"}) List.Add(std::make_unique<TObjStrObj>(0, Name));
  EXPECT_EQ(Names(List), (std::vector<std::string>{"b", "a", "c"}));
  auto Copy = RoundTripAs(List);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Names(*Copy), Names(List));
  EXPECT_TRUE(Stream.IsEqual(&List, CloneAs(List).get()));
}

TEST_F(StreamTest, CopyOfAReadListOutlivesTheListItWasCopiedFrom) {
  // A list that does not own its items, read from a stream, keeps the items
  // alive itself; a copy must not point into it once it is gone.
  TObjStrObj A(1, "a");
  TCollection Original;
  Original.OwnsItems = false;
  Original.Add(&A);
  std::unique_ptr<TCollection> Copy;
  {
    auto Read = RoundTripAs(Original);
    ASSERT_NE(Read, nullptr);
    Copy = CloneAs(*Read);
  }
  ASSERT_EQ(Copy->Count(), 1);
  EXPECT_EQ(Copy->At(0)->GetName(), "a");
  EXPECT_EQ(ImageOf(Copy.get()), ImageOf(&Original));
}
