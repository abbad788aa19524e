// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A node of an outline's tree: the row of one model object in a grid editor,
// with its place in the tree and whether it and its children are shown. The
// outline that shows the rows lives above the core; it takes part through
// TViewNodeOwner.

#include <cstdint>
#include <vector>

#include "collection.h"
#include "keyedvalues.h"

class TViewNode;

// The children of a node, in order; the outline's flat list owns them. A
// plain list: an outline of a million rows holds a million of these.
class TViewNodeList {
 public:
  static constexpr bool OwnsItems = false;
  int Count() const { return static_cast<int>(Items.size()); }
  TViewNode* At(int Index) const;
  int IndexOf(const TViewNode* Node) const;
  void Insert(int Index, TViewNode* Node);
  void Add(TViewNode* Node) { Items.push_back(Node); }
  void Remove(const TViewNode* Node);

 private:
  std::vector<TViewNode*> Items;
};

// What a node needs from the outline that holds it.
class TViewNodeOwner {
 public:
  virtual ~TViewNodeOwner() = default;
  // The node's row, −1 when the outline does not hold it.
  virtual int NodeRow(const TViewNode* Node) const = 0;
  // The node's row was shown (Visible true) or hidden.
  virtual void NodeVisibilityChanged(TViewNode* Node, bool Visible) = 0;
  // A child was inserted at Index (ListEvent 0) or is about to be removed
  // (Index −1, ListEvent 1); the host follows the change in its model.
  virtual void NodeTreeChanged(int Index, TViewNode* Parent, TViewNode* Child, int ListEvent) = 0;
};

class TViewNode : public TOwnerObject {
  QX_CLASS(TViewNode, 2000)
 public:
  TViewNode();
  explicit TViewNode(TQxObject* AData);

  // The direct children in order; the outline's flat list owns the nodes.
  TViewNodeList Children;
  bool Visible = true;
  bool Expanded = true;
  int32_t Level = 1;
  TViewNode* Parent = nullptr;
  // The model object of the row; never freed by the node.
  TQxObject* Data = nullptr;
  // The row this node had when the outline last numbered its rows; the
  // outline checks it before trusting it.
  mutable int32_t RowHint = -1;

  TViewNodeOwner* Outline() const { return OutlineOwner; }
  // Sets Owner as well.
  void SetOutline(TViewNodeOwner* AOutline);

  int ChildCount() const { return Children.Count(); }
  TViewNode* ChildAt(int Index) const;
  // −1 for a root.
  int IndexInParent() const;
  // The position in the owning outline's rows, −1 outside an outline.
  int FlatIndex() const;
  bool HasChildren() const { return Children.Count() > 0; }
  bool IsLastChild() const;
  TViewNode* LastChild() const;
  // The row of the last child, or the node's own without children.
  int LastChildRow() const;
  // The node that ends this node's subtree in depth-first order.
  const TViewNode* LastDescendant() const;
  // All descendants, hidden or not.
  int DescendantCount() const;
  // The rows taken by the children 0..N with their subtrees.
  int RowsOfChildren(int N) const;
  bool IsExpandedOrLeaf() const { return Expanded || !HasChildren(); }

  // Both tell the outline holding this node.
  void InsertChild(int Position, TViewNode* Child);
  void AddChild(TViewNode* Child) { InsertChild(ChildCount(), Child); }
  void RemoveChild(TViewNode* Child);
  void SetExpanded(bool Value, bool Recursive);
  // Collapsing a branch closes its subtree; opening a collapsed node opens
  // only the node.
  void Expand(bool Value) { SetExpanded(Value, !IsExpandedOrLeaf()); }
  void SetVisible(bool Value);

 private:
  TViewNodeOwner* OutlineOwner = nullptr;
};
