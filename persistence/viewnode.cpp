// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewnode.h"

TViewNode::TViewNode() {
  Children.OwnsItems = false;
}

TViewNode::TViewNode(TQxObject* AData) : TViewNode() {
  Data = AData;
}

void TViewNode::SetOutline(TViewNodeOwner* AOutline) {
  OutlineOwner = AOutline;
  Owner = AOutline;
}

TViewNode* TViewNode::ChildAt(int Index) const {
  if (Index < 0 || Index >= Children.Count()) return nullptr;
  return static_cast<TViewNode*>(Children.At(Index));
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
