// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The grid editor of the phase pages: a scroll view that shows a list of
// super-clusters, keeps a current position (super-cluster, row, cell), moves it
// with the keyboard and the mouse, tags rows by dragging in the left margin and
// talks to its host only through events addressed by (super-cluster Id, row
// index, cell index). The content model (cluster.h) lays out, paints and
// hit-tests; this class handles the widget's events, the scroll bars and the
// position.
//
// How a host uses it:
// - Build: Clear, then per block AddSuperCluster(Id, Insertable); per row
//   AddCluster(Kind, IsHeader) (after NextIsTemplate = true the row becomes the
//   block's template); per cell AddCell(...); finally EndBuild, which lays out
//   and selects the first selectable cell (raising OnSelectCell).
// - Answer the events: OnDrawData gives texts, OnCellDraw draws owner-drawn
//   cells, OnSelectCell follows the position, and so on. Each event is raised
//   through a virtual Do… operation, so a descendant can answer it instead.
// - Install UpdateCommands: it is called after every change of position,
//   editing state or change mark, and when a drag tags new rows.
// - After SetCellKind / SetClusterFlags call RelayoutAndRedraw.
// - Texts too wide for their cells are shown as their beginning and "…",
//   never cut through at an edge; the tool tip over the cell gives the whole
//   text (also of texts an OnCellDraw handler draws with DrawTextIn).
// - A double click is one click on its cell and then the double-click
//   action (an editor, or the insert command); Qt's second press of it is
//   no click.

#include <QFont>
#include <QPointF>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "cluster.h"
#include "collection.h"
#include "scrollview.h"

class TEditView;
class TQxObject;

// What a stored or cleared value asks the host to refresh.
enum TUpdateType : int {
  utSetData = 0,
  utClearData = 1,
};

// The cells of the current row that the host names for repainting after a
// change; −1 marks an unused entry.
using TUpdateCellArray = std::array<int, 11>;

class TCellManager;
class TClusterObjList;
class QKeyEvent;

// Data is a TDrawStringRec* (text cells) or a TQxStrings** (dkStrings) for
// OnDrawData, and the record of the cell type for OnGetData and OnSetData;
// valid only during the call.
using TGetSetDataEvent =
    std::function<bool(TEditView* Sender, int32_t Id, int Cluster, int Cell, void* Data)>;
using TEditRectEvent =
    std::function<bool(TEditView* Sender, int32_t Id, int Cluster, int Cell, TRect& ARect)>;
using TClearCellDataEvent =
    std::function<bool(TEditView* Sender, int32_t Id, int Cluster, int Cell)>;
using TPopUpEditorEvent = std::function<bool(TEditView* Sender, int32_t Id, int Cluster, int Cell)>;
using TUpdateCellsEvent =
    std::function<bool(TEditView* Sender, int32_t Id, int Cluster, int Cell, TUpdateType UpdateType,
                       int& NextCell, bool& SetEditMode, TUpdateCellArray& UpdateCells)>;
using TInsertClusterEvent = std::function<bool(TEditView* Sender, int32_t Id, int Cluster)>;
using TDeleteClusterEvent = std::function<bool(TEditView* Sender, int32_t Id, int Cluster)>;
using TCanBeDeletedEvent = std::function<bool(TEditView* Sender, int32_t Id, int Cluster)>;
using TClusterObjEvent =
    std::function<bool(TEditView* Sender, int32_t Id, int Cluster, TQxObject*& AObject)>;
using TNotifyEvent = std::function<void(TEditView* Sender)>;
using TRightClickEvent = std::function<void(TEditView* Sender, int Xs, int Ys)>;
using TOnCellDrawEvent = std::function<int32_t(
    TEditView* Sender, int32_t Id, int Cluster, int Cell, TCellState CellState, const TRect& ARect,
    TColor BackColor, TColor TextColor, uint16_t Format)>;
using TSelectCellEvent = std::function<void(TEditView* Sender, int32_t Id, int Cluster, int Cell)>;
using TClickCellEvent = std::function<bool(TEditView* Sender, int32_t Id, int Cluster, int Cell,
                                           const TRect& ARect, int Xc, int Yc)>;

class TEditView : public TScrollView, public TClusterHost {
 public:
  explicit TEditView(QWidget* Parent = nullptr);
  ~TEditView() override;

  // ---- Properties (the TClusterHost fields are the others)
  bool WandTab = true;
  int32_t EditViewTopMargin = 10;
  int32_t EditViewBottomMargin = 10;
  // Also the width of the row gutter in which a drag tags rows.
  int32_t EditViewLeftMargin = 8;
  int32_t EditViewRightMargin = 5;
  TColor EditorColor = clBtnText, EditorBColor = clWindow;
  bool EditAfterInsert = false;
  bool PaintEnabled = true;
  // Set while the content is built; suppresses OnDataChanged.
  bool Building = false;
  // The next AddCluster makes the template row.
  bool NextIsTemplate = false;

  // Reads false while Building.
  bool ReadOnly() const { return ReadOnlyValue && !Building; }
  void SetReadOnly(bool On) { ReadOnlyValue = On; }

  // ---- Events
  TGetSetDataEvent OnDrawData;
  TGetSetDataEvent OnGetData;
  TGetSetDataEvent OnSetData;
  TEditRectEvent OnAdjustEditRect;
  TClearCellDataEvent OnClearCellData;
  TPopUpEditorEvent OnPopUpEditor;
  TUpdateCellsEvent OnUpdateCells;
  TInsertClusterEvent OnInsertCluster;
  TInsertClusterEvent OnClusterInserted;
  TInsertClusterEvent OnInsertCmd;
  TDeleteClusterEvent OnDeleteCluster;
  TCanBeDeletedEvent OnCanBeDeleted;
  TClusterObjEvent OnGetClusterObj;
  TClusterObjEvent OnSetClusterObj;
  TNotifyEvent OnDataChanged;
  TNotifyEvent OnTreeChanged;
  TRightClickEvent OnRightClick;
  TOnCellDrawEvent OnCellDraw;
  TSelectCellEvent OnSelectCell;
  TClickCellEvent OnClickCell;
  // The host's command update; see NotifyHost.
  std::function<void()> UpdateCommands;

  // ---- Content
  TCollection SuperClusters;
  int Count() const { return SuperClusters.Count(); }
  // Nil outside 0..Count − 1.
  TSuperCluster* SuperClusterAt(int Index) const;
  // The first super-cluster whose Id matches Id in the low 16 bits.
  bool SuperClusterById(int32_t Id, int& Index, TSuperCluster*& SuperCluster) const;

  // ---- Builder
  void Clear();
  void AddSuperCluster(int32_t Id, bool Insertable);
  void AddCluster(uint8_t Kind, bool IsHeader);
  void AddCell(int32_t Width, uint8_t CellType, uint8_t DataKind, uint16_t Flags, bool IsHeader);
  void EndBuild();

  // ---- Modes
  void SetCompact(bool On);
  void SetOverlapRows(bool On);
  void SetShowHidden(bool On);

  // ---- Content changes by the host (no layout, no repaint)
  void SetCellKind(int32_t Id, int Cluster, int Cell, uint8_t CellType, uint8_t DataKind,
                   uint16_t Flags);
  void SetClusterFlags(int32_t Id, int Cluster, uint16_t Mask, bool Set);

  // ---- Position
  int CurrentSuperCluster() const { return CurSuperClusterIndex; }
  int CurrentCluster() const { return CurClusterIndex; }
  int CurrentCell() const { return CurCellIndex; }
  TSuperCluster* CurrentSuperClusterObj() const { return CurSuperCluster; }
  TCluster* CurrentClusterObj() const { return CurCluster; }
  TCell* CurrentCellObj() const { return CurCell; }
  // The current super-cluster's Id, 0 without one.
  int32_t CurrentId() const;
  int32_t PreferredX() const { return PreferredXValue; }
  bool Editing() const { return EditingValue; }
  bool DataChanged() const { return DataChangedValue; }
  bool TreeChanged() const { return TreeChangedValue; }
  bool DragSelecting() const { return DragSelectingValue; }

  void SelectCellById(int32_t Id, int Cluster, int Cell);
  // GoTo, then OnSelectCell, when the position changes.
  void SelectCell(bool RememberX, int SuperCluster, int Cluster, int Cell);
  // Moves the position without raising OnSelectCell.
  void GoTo(bool RememberX, int SuperCluster, int Cluster, int Cell);

  // ---- Layout and scrolling
  // Measure measures the cells whose kept height no longer holds (see
  // TClusterHost::MeasureGeneration): new rows, changed kinds, flags and
  // widths, cells of several lines, and all of them after a change of font,
  // margins, mode or language.
  void Layout(bool Measure);
  void Relayout(bool Measure);
  void RelayoutAndRedraw();
  void UpdateScrollBars();
  int32_t ContentWidth() const { return ContentWidthValue; }
  int32_t ContentHeight() const { return ContentHeightValue; }
  TRect ContentRect() const override;
  // Rect in client coordinates, Origin its top-left corner in content
  // coordinates.
  void ScrollRectIntoView(TRect Rect, TPoint Origin);
  void ScrollCellIntoView();
  void ScrollRangeIntoView(int32_t Id, int FromCluster, int ToCluster, int Cell);
  void RedrawCurrent();

  // ---- Searches across super-clusters (modes and steps as TSuperCluster's)
  bool FindSuperCluster(int Mode, int Step, int Start, int& SuperCluster, int& Cluster,
                        int& Cell) const;
  // Mode 0: the first row with a selectable cell, its first one; mode 1: the
  // last row, its last one.
  bool FindFirstOrLast(int Mode, int& SuperCluster, int& Cluster, int& Cell) const;
  bool IsAtEdgeRow(bool First) const;

  // ---- Moves (each answers whether the position moved)
  bool MoveHorizontal(bool Right);
  bool MoveTab(bool Forward);
  // Mode 0: first selectable cell of the target row; mode 2: the one under
  // PreferredX.
  bool MoveVertical(int Mode, bool Down);
  bool MovePage(bool Down);
  bool MoveHomeEnd(bool Last);

  // The whole text of a text that a cell shows cut ("1234…") at the client
  // point P, empty when the text there is shown whole. The tool tip over the
  // cell shows it.
  QString ElidedTextAt(TPoint P);

  // Tags the rows between the content y coordinates Y1 and Y2.
  void TagRange(int32_t Y1, int32_t Y2);
  void ClearTags();

  // ---- Editing, change marks and row commands
  bool StartEdit();
  bool EndEdit();
  // Closes the editor without storing: the cell keeps its value.
  bool CancelEdit();
  bool ToggleEdit();
  // A printable character typed on an editable cell opens its editor with
  // that character, as in a spreadsheet; answers whether it did.
  bool StartTyping(QKeyEvent* Event);
  // Ends editing before the rows change: stores an open editor, and closes
  // one the host opened again after storing.
  void CloseEditor();
  bool ClearCell();
  bool InsertCommand();
  void RefreshAfterChange(TUpdateType UpdateType);
  void RemeasureCurrent();
  bool InsertCluster(int32_t Id, int Cluster, bool Select);
  bool DeleteCluster(int32_t Id, int Cluster, bool ResetCurrent, bool Relayout);
  // The same for the rows First..First + Rows − 1 at once: each row is asked
  // (OnCanBeDeleted, OnDeleteCluster) and OnTreeChanged raised per row, by
  // its index before any goes; OnDataChanged once. Nothing goes unless every
  // row may.
  bool DeleteClusters(int32_t Id, int First, int Rows, bool ResetCurrent, bool Relayout);
  // Rows rows from the template at First, at once, without moving the
  // position: OnInsertCluster and OnClusterInserted per row, OnDataChanged
  // once. Nothing is inserted unless every row may be.
  bool InsertClusters(int32_t Id, int First, int Rows);
  // After rows were removed: a valid position again, near the old one.
  void Revalidate();
  void SetDataChanged(bool On);
  void SetTreeChanged(bool On);

  // Lets the host follow the view's state (UpdateCommands).
  void NotifyHost();

  // ---- Clipboard
  void CopyToClipboard();
  bool PasteFromClipboard();
  bool CanCopy();
  bool CanPaste();
  // Inserts pasted rows before the current row (or before the last row of
  // another block) and binds their objects through OnSetClusterObj.
  void InsertClusterObjects(const TClusterObjList& List);
  // Stores a record for the current cell through OnSetData.
  void SetCurrentData(void* Data);

  // ---- For the cell managers
  TCellManager* CellManagerObj() const { return CellManager.get(); }
  // The view's handling of a key an open editor offers; answers whether it
  // was consumed. Character is set for Enter and typed text.
  bool EditorKey(QKeyEvent* Event, bool Character);

  // ---- TClusterHost
  TQxCanvas* Canvas() override { return &TScrollView::Canvas(); }
  TPoint ScrollOffset() const override { return {HPos(), VPos()}; }
  TCellAddress CurrentPosition() const override;
  bool IsEditing() const override { return EditingValue; }
  bool HasInputFocus() const override { return hasFocus(); }
  void InvalidateRect(const TRect& R) override;

  // ---- Event dispatch
  // OnSetData, OnClearCellData, OnPopUpEditor, OnInsertCluster,
  // OnDeleteCluster and OnSetClusterObj answer false without a call while
  // ReadOnly, and a true answer sets DataChanged; OnCanBeDeleted answers false
  // while ReadOnly.
  bool DoDrawData(int32_t Id, int Cluster, int Cell, void* Data) override;
  int32_t DoCellDraw(int32_t Id, int Cluster, int Cell, TCellState CellState, const TRect& ARect,
                     TColor BackColor, TColor TextColor, uint16_t Format) override;
  virtual bool DoGetData(int32_t Id, int Cluster, int Cell, void* Data);
  virtual bool DoSetData(int32_t Id, int Cluster, int Cell, void* Data);
  bool DoAdjustEditRect(int32_t Id, int Cluster, int Cell, TRect& ARect) override;
  virtual bool DoClearCellData(int32_t Id, int Cluster, int Cell);
  virtual bool DoPopUpEditor(int32_t Id, int Cluster, int Cell);
  virtual bool DoInsertCluster(int32_t Id, int Cluster);
  virtual bool DoClusterInserted(int32_t Id, int Cluster);
  virtual bool DoDeleteCluster(int32_t Id, int Cluster);
  virtual bool DoCanBeDeleted(int32_t Id, int Cluster);
  virtual bool DoGetClusterObj(int32_t Id, int Cluster, TQxObject*& AObject);
  virtual bool DoSetClusterObj(int32_t Id, int Cluster, TQxObject*& AObject);
  virtual bool DoUpdateCells(int32_t Id, int Cluster, int Cell, TUpdateType UpdateType,
                             int& NextCell, bool& SetEditMode, TUpdateCellArray& UpdateCells);
  virtual bool DoClickCell(int32_t Id, int Cluster, int Cell, const TRect& ARect, int Xc, int Yc);
  virtual void DoDataChanged();
  // The in-cell editor of a cell type; answers whether the type has one.
  virtual bool CreateCellManager(uint8_t CellType, std::unique_ptr<TCellManager>& Manager);

 protected:
  void Paint(const TRect& Area) override;
  void KeyDown(QKeyEvent* Event) override;

  bool event(QEvent* Event) override;
  bool viewportEvent(QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void ResolvePosition(int SuperCluster, int Cluster, int Cell);
  // The key handling shared by the view and its editors.
  bool HandleKey(QKeyEvent* Event);
  // event and viewportEvent behind the exception barrier: a host's event
  // that throws is shown, and the view goes on.
  bool HandleEvent(QEvent* Event);
  bool HandleViewportEvent(QEvent* Event);
  void ConfigureEditor(QWidget* Editor);
  // Shows an open editor again at its place, focused when the view is.
  void ReshowEditor();
  // Sets DataChanged when Changed; answers Changed.
  bool MarkChanged(bool Changed);
  // The next row in Step direction from (SuperCluster, Cluster) that has a
  // selectable cell, within the super-cluster and then across.
  bool FindNextRow(int Mode, int Step, int& SuperCluster, int& Cluster, int& Cell) const;
  TCell* CellAt(int SuperCluster, int Cluster, int Cell) const;
  TCell* CellById(int32_t Id, int Cluster, int Cell) const;
  void TagAt(int32_t ClientY);
  bool IsSecondPress(const QMouseEvent* Event) const;
  // What a press does: select and report the cell, or start tagging rows.
  void HandlePress(QMouseEvent* Event);

  // What the kept cell heights were measured with; a layout that finds
  // other settings measures every cell again.
  struct TMeasureSettings {
    QFont Font;
    const TTextMeasurer* Measurer = nullptr;
    std::array<int32_t, 4> CellMargins{};
    bool Compact = false;
    bool ShowHidden = false;
    bool operator==(const TMeasureSettings&) const = default;
  };
  TMeasureSettings MeasuredWith;

  bool ReadOnlyValue = false;
  int32_t ContentWidthValue = 0;
  int32_t ContentHeightValue = 0;
  int CurSuperClusterIndex = 0;
  int CurClusterIndex = 0;
  int CurCellIndex = 0;
  TSuperCluster* CurSuperCluster = nullptr;
  TCluster* CurCluster = nullptr;
  TCell* CurCell = nullptr;
  int32_t PreferredXValue = -1;
  std::unique_ptr<TCellManager> CellManager;
  bool EditingValue = false;
  bool DataChangedValue = false;
  bool TreeChangedValue = false;
  bool DragSelectingValue = false;
  int32_t DragStartY = 0;
  bool ClickedOnCell = false;
  // The last press that counted as a click, to recognise the second press
  // of a double click; whether that second press was just passed over; and
  // whether a counted press waits for its release.
  struct TPress {
    quint64 Time = 0;
    QPointF Global;
    Qt::MouseButton Button = Qt::NoButton;
    bool Valid = false;
  } LastPress;
  bool SecondPressIgnored = false;
  bool PressPending = false;
};
