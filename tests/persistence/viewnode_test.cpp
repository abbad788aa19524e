// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "clusterobjlist.h"
#include "keyedvalues.h"
#include "persistence/streamfixture.h"
#include "viewnode.h"

namespace {

using ViewNodeStreamTest = StreamTest;

TEST_F(ViewNodeStreamTest, RoundTripsAsANewNode) {
  TIdLongintObj Model(4, 4);
  TViewNode Node(&Model);
  Node.Id = 31;
  TViewNode Child;
  Node.AddChild(&Child);
  Node.Expanded = false;
  std::unique_ptr<TViewNode> Copy = RoundTripAs(Node);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->ClassId(), 2000);
  EXPECT_EQ(Copy->Id, 31);
  // Tree, state and model reference belong to the running outline.
  EXPECT_EQ(Copy->ChildCount(), 0);
  EXPECT_TRUE(Copy->Expanded);
  EXPECT_TRUE(Copy->Visible);
  EXPECT_EQ(Copy->Level, 1);
  EXPECT_EQ(Copy->Data, nullptr);
  EXPECT_FALSE(Copy->Children.OwnsItems);
}

TEST(ViewNodeTest, CountsRowsOfSubtreesWithoutAnOutline) {
  // R [A [A1, A2], B, C [C1]]
  TViewNode R, A, A1, A2, B, C, C1;
  R.AddChild(&A);
  A.AddChild(&A1);
  A.AddChild(&A2);
  R.AddChild(&B);
  R.AddChild(&C);
  C.AddChild(&C1);
  EXPECT_EQ(R.DescendantCount(), 6);
  EXPECT_EQ(R.RowsOfChildren(0), 3);
  EXPECT_EQ(R.RowsOfChildren(1), 4);
  EXPECT_EQ(R.LastDescendant(), &C1);
  EXPECT_EQ(A2.Level, 3);
  EXPECT_TRUE(C.IsLastChild());
  EXPECT_FALSE(B.IsLastChild());
  EXPECT_EQ(C1.FlatIndex(), -1);
}

}  // namespace

TEST_F(StreamTest, CopiedRowsCloneWithTheirObjects) {
  TClusterObjList Rows;
  Rows.Add(3, std::make_unique<TIdStrObj>(1, "first row"));
  Rows.Add(3, std::make_unique<TIdStrObj>(1, "second row"));
  Rows.Items.Flags = 5;
  auto Copy = CloneAs(Rows);
  EXPECT_EQ(Copy->Count(), 2);
  EXPECT_TRUE(Stream.IsEqual(&Rows, Copy.get()));
  EXPECT_NE(RoundTripAs(Rows), nullptr);
}
