// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "keyedvalues.h"
#include "streamfixture.h"

TEST_F(StreamTest, MainObjStrImage) {
  TMainObjStr Obj(3, "abc");
  EXPECT_EQ(ImageOf(&Obj), Bytes({{0xB0, 0x36, 0, 0},
                                  {0xEC, 0x00, 0x03, 0, 0, 0, 0, 0, 0, 0},
                                  {0x9F, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0},
                                  {0x03, 0x26, 0xBF, 0xD8}}));
  auto Copy = RoundTripAs(Obj);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->GetName(), "abc");
  EXPECT_EQ(Copy->Id, 3);
}

TEST(MainObjectTest, StringAttributes) {
  TMainObject Obj;
  EXPECT_FALSE(Obj.SetAttrStr(1, "first"));
  EXPECT_TRUE(Obj.SetAttrStr(1, "second"));
  EXPECT_EQ(Obj.GetAttributes().Count(), 1);
  EXPECT_EQ(Obj.GetAttrStr(1), "second");
  EXPECT_TRUE(Obj.SetAttrStr(1, ""));
  EXPECT_EQ(Obj.GetAttributes().Count(), 0);
  EXPECT_EQ(Obj.GetAttrStr(1), "");
  EXPECT_FALSE(Obj.RemoveAttr(1));
  // Only string attributes read as text.
  Obj.SetAttr(std::make_unique<TIdLongintObj>(2, 5));
  EXPECT_EQ(Obj.GetAttrStr(2), "");
}

TEST_F(StreamTest, AttributesAreStoredInIdOrder) {
  TMainObject Obj;
  for (int Id : {5, 1, 3}) Obj.SetAttrStr(Id, "v" + std::to_string(Id));
  auto Copy = RoundTripAs(Obj);
  ASSERT_NE(Copy, nullptr);
  std::vector<int> Ids;
  for (const TQxObject* Attr : Copy->GetAttributes().List()) Ids.push_back(Attr->Id);
  EXPECT_EQ(Ids, (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(Copy->GetAttrStr(3), "v3");
}

TEST_F(StreamTest, CloneOfMainObjectIsIndependent) {
  TMainObjStr Source(1, "source");
  Source.SetAttrStr(7, "comment");
  auto Copy = CloneAs(Source);
  EXPECT_EQ(Copy->GetName(), "source");
  EXPECT_EQ(Copy->GetAttrStr(7), "comment");
  Copy->SetAttrStr(7, "changed");
  EXPECT_EQ(Source.GetAttrStr(7), "comment");
}

TEST_F(StreamTest, KeyedValuesRoundTrip) {
  auto Strings = std::make_unique<TIdStringsObj>(6);
  Strings->Strings->Lines = {"one", "two"};
  auto Collection = std::make_unique<TIdCollectionObj>(7);
  Collection->Collection->Add(std::make_unique<TIdStrObj>(1, "inner"));
  std::vector<std::unique_ptr<TQxObject>> Values;
  Values.push_back(std::make_unique<TIdStrObj>(1, "text"));
  Values.push_back(std::make_unique<TIdBooleanObj>(2, true));
  Values.push_back(std::make_unique<TIdByteObj>(3, 200));
  Values.push_back(std::make_unique<TIdWordObj>(4, 65535));
  Values.push_back(std::make_unique<TIdLongintObj>(5, -123456));
  Values.push_back(std::make_unique<TIdRealObj>(6, 0.5));
  Values.push_back(std::move(Strings));
  Values.push_back(std::move(Collection));
  Values.push_back(std::make_unique<TIdObjectObj>(8, std::make_unique<TIdStrObj>(1, "owned")));
  for (const auto& Value : Values) {
    std::unique_ptr<TQxObject> Copy = RoundTrip(Value.get());
    ASSERT_NE(Copy, nullptr) << Value->ClassName();
    EXPECT_STREQ(Copy->ClassName(), Value->ClassName());
    EXPECT_EQ(Copy->Id, Value->Id);
    // Clones write the same image as their source.
    std::unique_ptr<TQxObject> Clone = Value->Clone();
    EXPECT_TRUE(Stream.IsEqual(Value.get(), Clone.get())) << Value->ClassName();
  }
}

TEST_F(StreamTest, RealValuesKeepSixByteRealPrecision) {
  TIdRealObj Half(1, 0.5), Tenth(1, 0.1);
  EXPECT_EQ(RoundTripAs(Half)->Value, 0.5);
  const double Back = RoundTripAs(Tenth)->Value;
  EXPECT_NE(Back, 0.1);
  EXPECT_NEAR(Back, 0.1, 1e-12);
}

TEST_F(StreamTest, NilOwnedObjectsAndSubstitutes) {
  TIdObjectObj Nil(4, nullptr);
  EXPECT_EQ(ImageOf(&Nil), (TBytes{0xB0, 0x36, 0, 0, 107, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));
  auto Copy = RoundTripAs(Nil);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->Obj, nullptr);

  // A stored nil where a text or a collection belongs comes back empty.
  auto Strings = ReadImage({0xB0, 0x36, 0, 0, 114, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF});
  ASSERT_NE(Strings, nullptr);
  EXPECT_NE(static_cast<TIdStringsObj&>(*Strings).Strings, nullptr);
  auto Main = ReadImage({0xB0, 0x36, 0, 0, 116, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF});
  ASSERT_NE(Main, nullptr);
  EXPECT_EQ(static_cast<TMainObject&>(*Main).GetAttributes().Count(), 0);
}

TEST(OwnerObjectTest, OwnerIsCopiedNotStored) {
  int Holder = 0;
  TOwnerObject Source(&Holder, 3);
  TOwnerObject Copy;
  Copy.Assign(Source);
  EXPECT_EQ(Copy.Owner, &Holder);
  EXPECT_EQ(Copy.Id, 3);
}

TEST_F(StreamTest, NestedAttributesAreReadOnce) {
  // Objects whose attributes hold objects with attributes, many levels deep:
  // reading any level twice would take longer than the test may run.
  auto Root = std::make_unique<TMainObject>();
  TMainObject* Level = Root.get();
  for (int I = 0; I < 60; ++I) {
    auto Inner = std::make_unique<TMainObject>();
    TMainObject* Next = Inner.get();
    Level->SetAttr(std::make_unique<TIdObjectObj>(1, std::move(Inner)));
    Level = Next;
  }
  Level->SetAttrStr(2, "bottom");
  auto Copy = RoundTripAs(*Root);
  ASSERT_NE(Copy, nullptr);
  const TMainObject* Walk = Copy.get();
  for (int I = 0; I < 60; ++I) {
    TQxObject* Attr = nullptr;
    ASSERT_TRUE(Walk->FindAttr(1, Attr));
    Walk = static_cast<const TMainObject*>(static_cast<TIdObjectObj*>(Attr)->Obj.get());
  }
  EXPECT_EQ(Walk->GetAttrStr(2), "bottom");
}
