// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The outline: turns one super-cluster of an edit view into a tree. It keeps
// the tree of TViewNodes whose depth-first order is the order of the
// super-cluster's rows, draws the tree (connector lines, expand/collapse
// boxes, node icons, node text) into one owner-drawn column of those rows,
// hides the rows of collapsed branches, lets the user expand and collapse
// with the mouse and reports every change of the tree's structure to its
// host through OnOutLineUpdated.
//
// How a host uses it:
// - SetEditView once the view's super-cluster exists (with a template row
//   whose tree column is dkOwnerDraw); the outline takes over the view's
//   OnInsertCluster, OnDeleteCluster, OnInsertCmd, OnCellDraw, OnClickCell
//   and OnAdjustEditRect, keeping the handlers already there where it chains.
// - Rebuild: SetUpdating(true); Clear; AddNode(−1, 2, root data); then every
//   node depth-first as the last child (mode 2) of its parent's row;
//   SetUpdating(false).
// - Answer OnGetNodeText (and OnGetIcon to vary icons); follow
//   OnOutLineUpdated in the model.

#include <QImage>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "collection.h"
#include "editview.h"
#include "viewnode.h"

class TKelOutLine;

// Where the tree column is drawn.
enum TOutputDevice : int {
  odPrinter = 2,
  odScreen = 4,
};

// What OnOutLineUpdated reports.
enum TListEvent : int {
  leInserted = 0,
  leRemoved = 1,
};

using TGetIconEvent =
    std::function<bool(TKelOutLine* Sender, TOutputDevice OutputDevice, int32_t Id, int Cluster,
                       int Cell, TViewNode* ViewNode, TCellState CellState, QImage& Icon)>;
using TGetNodeTextEvent = std::function<bool(TKelOutLine* Sender, int32_t Id, int Cluster, int Cell,
                                             TViewNode* ViewNode, std::string& Text)>;
using TNodeExpandedEvent =
    std::function<void(TKelOutLine* Sender, int32_t Id, int Cluster, TViewNode* ViewNode)>;
using TOutLineUpdatedEvent =
    std::function<void(TKelOutLine* Sender, int Index, TViewNode* ViewNode1, TViewNode* ViewNode2,
                       TListEvent ListEvent)>;

// The geometry of the tree column of one row, in the coordinates of the cell
// rectangle it was laid out for.
struct TNodeLayout {
  int32_t HalfChar = 0, Gap = 0, TextGap = 0, Indent = 0;
  // The node icon's size on the device.
  int32_t IconWidth = 0, IconHeight = 0;
  int32_t MidY = 0, LineX = 0;
  int32_t IconLeft = 0, IconTop = 0, IconRight = 0, IconBottom = 0;
  int32_t ExpLeft = 0, ExpTop = 0, ExpRight = 0, ExpBottom = 0;
  QImage Icon, Box;

  TRect BoxRect() const { return {ExpLeft, ExpTop, ExpRight, ExpBottom}; }
  TRect IconRect() const { return {IconLeft, IconTop, IconRight, IconBottom}; }
};

class TKelOutLine : public TViewNodeOwner {
 public:
  TKelOutLine();
  ~TKelOutLine() override;
  TKelOutLine(const TKelOutLine&) = delete;
  TKelOutLine& operator=(const TKelOutLine&) = delete;

  // ---- Properties
  int32_t SuperClusterId = 0;
  int CellIdx = 0;
  TColor LineColor = clGray;

  TEditView* EditView() const { return View; }
  // Attaches to the view's events (see the file comment); once.
  void SetEditView(TEditView* AView);

  // The icons are copied. Node icons are 13 × 13, boxes 9 × 9; silver
  // pixels are transparent.
  const QImage& IconNodeNormal() const { return Icons[inNodeNormal]; }
  const QImage& IconNodeSelected() const { return Icons[inNodeSelected]; }
  const QImage& IconExpNormal() const { return Icons[inExpNormal]; }
  const QImage& IconExpSelected() const { return Icons[inExpSelected]; }
  const QImage& IconColNormal() const { return Icons[inColNormal]; }
  const QImage& IconColSelected() const { return Icons[inColSelected]; }
  void SetIconNodeNormal(const QImage& Image) { SetIcon(inNodeNormal, Image); }
  void SetIconNodeSelected(const QImage& Image) { SetIcon(inNodeSelected, Image); }
  void SetIconExpNormal(const QImage& Image) { SetIcon(inExpNormal, Image); }
  void SetIconExpSelected(const QImage& Image) { SetIcon(inExpSelected, Image); }
  void SetIconColNormal(const QImage& Image) { SetIcon(inColNormal, Image); }
  void SetIconColSelected(const QImage& Image) { SetIcon(inColSelected, Image); }

  // ---- Events
  // The view's handlers for the other super-clusters.
  TInsertClusterEvent OnInsertCluster;
  TDeleteClusterEvent OnDeleteCluster;
  TGetIconEvent OnGetIcon;
  TGetNodeTextEvent OnGetNodeText;
  TNodeExpandedEvent OnNodeExpanded;
  TOutLineUpdatedEvent OnOutLineUpdated;

  // ---- Tree and rows (indices are rows of the managed super-cluster)
  int Count() const { return Nodes.Count(); }
  // Mode 2: last child of the node at RefIndex; 3: its previous sibling; 4:
  // its next sibling. Without a node at RefIndex the new node is a root at
  // row 0 whatever the mode. False for another mode, or a sibling of a root.
  bool AddNode(int RefIndex, int Mode, TQxObject* Data, int& Index);
  // A node for Data with its whole subtree at once, placed as AddNode
  // places one: Children lists the data of a node's children in order. The
  // rows go in with one insertion; the host then hears of every node in
  // depth-first order (OnOutLineUpdated, after all the rows are there) and
  // the view of every row (OnClusterInserted). For a host that fills the
  // tree while updating; Index receives the row of the subtree's top.
  using TChildrenOf = std::function<void(TQxObject* Data, std::vector<TQxObject*>& Children)>;
  bool AddNodes(int RefIndex, int Mode, TQxObject* Data, const TChildrenOf& Children, int& Index);
  // Removes the node with its subtree, whose rows go with one removal; only
  // the node's removal is reported.
  void DeleteNode(int Index);
  void Clear();
  void ExpandNode(int Index, int Cell, bool Expand, bool Recursive);
  bool Updating() const { return UpdatingValue; }
  bool Locked() const { return LockedValue; }
  void SetUpdating(bool On);
  void SetLocked(bool On);

  bool GetNode(int Index, TViewNode*& Node) const;
  TViewNode* NodeAt(int Index) const;
  bool FindNode(const TQxObject* Data, int& Index, TViewNode*& Node) const;

  // Lays out the tree column of the row (Id, Cluster, Cell) for a cell
  // rectangle; false when that is not the outline's column.
  bool LayoutNodeCell(TOutputDevice OutputDevice, TQxCanvas& Canvas, const TRect& Rect,
                      TCellState CellState, int32_t Id, int Cluster, int Cell, TNodeLayout& Layout);
  // Draws the tree column of one row, or with dtCalcRect in Format only
  // measures it; Height receives the text height.
  bool DrawNodeCell(TOutputDevice OutputDevice, TQxCanvas& Canvas, int32_t& Height, uint16_t Format,
                    TColor TextColor, TColor BackColor, const TRect& Rect, TCellState CellState,
                    int32_t Id, int Cluster, int Cell);

  // ---- TViewNodeOwner
  int NodeRow(const TViewNode* Node) const override;
  void NodeVisibilityChanged(TViewNode* Node, bool Visible) override;
  void NodeTreeChanged(int Index, TViewNode* Parent, TViewNode* Child, int ListEvent) override;

 private:
  // After a collapse: a current row that is no longer shown gives way to the
  // collapsed node's row.
  void KeepPositionShown(TViewNode* Collapsed);
  enum TIconIndex : int {
    inNodeNormal,
    inNodeSelected,
    inExpNormal,
    inExpSelected,
    inColNormal,
    inColSelected,
    inCount,
  };
  void SetIcon(TIconIndex Which, const QImage& Image);
  bool IsOutlineCell(int32_t Id, int Cluster, int Cell) const;
  // The row that follows Node's subtree.
  int RowAfter(const TViewNode* Node) const;
  void InsertRow(int Index, TViewNode* Node, bool Select);
  // Where a new node goes for AddNode's RefIndex and Mode: its parent (nil
  // for a root), its position among the parent's children and its row.
  bool PlaceOf(int RefIndex, int Mode, TViewNode*& Parent, int& Position, int& Index) const;
  void RemoveRows(int Index, int Rows, bool Refresh);

  int32_t DrawCellHandler(TEditView* Sender, int32_t Id, int Cluster, int Cell,
                          TCellState CellState, const TRect& ARect, TColor BackColor,
                          TColor TextColor, uint16_t Format);
  bool ClickCellHandler(TEditView* Sender, int32_t Id, int Cluster, int Cell, const TRect& ARect,
                        int Xc, int Yc);
  bool AdjustEditRectHandler(TEditView* Sender, int32_t Id, int Cluster, int Cell, TRect& ARect);

  QPointer<TEditView> View;
  // All nodes in depth-first order; owns them.
  TRowList Nodes;
  // The rows below this one carry a valid RowHint.
  mutable int NumberedRows = 0;
  bool UpdatingValue = false;
  bool LockedValue = false;
  TOnCellDrawEvent SavedCellDraw;
  TClickCellEvent SavedClickCell;
  std::array<QImage, inCount> Icons;
  // The icons with their silver pixels made transparent.
  std::array<QImage, inCount> MaskedIcons;
};

// The default icons, drawn in code: node icons 13 × 13 and boxes 9 × 9 on a
// silver background.
QImage DefaultNodeIcon(bool Selected);
QImage DefaultBoxIcon(bool Expanded, bool Selected);
