// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewnode.h"

#include <algorithm>
#include <string>

#include "qxerrors.h"

TViewNode* TViewNodeList::At(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return Items[static_cast<size_t>(Index)];
}

int TViewNodeList::IndexOf(const TViewNode* Node) const {
  const auto Found = std::find(Items.begin(), Items.end(), Node);
  return Found == Items.end() ? -1 : static_cast<int>(Found - Items.begin());
}

void TViewNodeList::Insert(int Index, TViewNode* Node) {
  if (Index < 0 || Index > Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  Items.insert(Items.begin() + Index, Node);
}

void TViewNodeList::Remove(const TViewNode* Node) {
  const auto Found = std::find(Items.begin(), Items.end(), Node);
  if (Found == Items.end()) throw EListError("List index out of bounds (-1)");
  Items.erase(Found);
}

TViewNode::TViewNode() = default;

TViewNode::TViewNode(TQxObject* AData) : TViewNode() {
  Data = AData;
}

void TViewNode::SetOutline(TViewNodeOwner* AOutline) {
  OutlineOwner = AOutline;
  Owner = AOutline;
}

TViewNode* TViewNode::ChildAt(int Index) const {
  if (Index < 0 || Index >= Children.Count()) return nullptr;
  return Children.At(Index);
}

int TViewNode::IndexInParent() const {
  return Parent ? Parent->Children.IndexOf(this) : -1;
}

int TViewNode::FlatIndex() const {
  return OutlineOwner ? OutlineOwner->NodeRow(this) : -1;
}

bool TViewNode::IsLastChild() const {
  return Parent && Parent->LastChild() == this;
}

TViewNode* TViewNode::LastChild() const {
  return ChildAt(ChildCount() - 1);
}

int TViewNode::LastChildRow() const {
  const TViewNode* Last = LastChild();
  return Last ? Last->FlatIndex() : FlatIndex();
}

const TViewNode* TViewNode::LastDescendant() const {
  const TViewNode* Node = this;
  while (const TViewNode* Last = Node->LastChild()) Node = Last;
  return Node;
}

int TViewNode::DescendantCount() const {
  return RowsOfChildren(ChildCount() - 1);
}

int TViewNode::RowsOfChildren(int N) const {
  int Rows = 0;
  for (int I = 0; I <= N && I < ChildCount(); ++I) Rows += 1 + ChildAt(I)->DescendantCount();
  return Rows;
}

void TViewNode::InsertChild(int Position, TViewNode* Child) {
  Children.Insert(Position, Child);
  Child->Level = Level + 1;
  Child->Parent = this;
  if (OutlineOwner) OutlineOwner->NodeTreeChanged(Position, this, Child, 0);
}

void TViewNode::RemoveChild(TViewNode* Child) {
  if (OutlineOwner) OutlineOwner->NodeTreeChanged(-1, this, Child, 1);
  Children.Remove(Child);
}

void TViewNode::SetExpanded(bool Value, bool Recursive) {
  if (!Recursive && Value == Expanded) return;
  Expanded = Value;
  if (Recursive)
    for (int I = 0; I < ChildCount(); ++I) ChildAt(I)->SetExpanded(Value, true);
  const bool Show = IsExpandedOrLeaf();
  for (int I = 0; I < ChildCount(); ++I) ChildAt(I)->SetVisible(Show);
}

void TViewNode::SetVisible(bool Value) {
  if (Visible == Value) return;
  Visible = Value;
  if (OutlineOwner) OutlineOwner->NodeVisibilityChanged(this, Value);
}
