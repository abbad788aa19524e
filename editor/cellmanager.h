// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// In-cell editors: per cell type a cell manager that places a field control
// over the current cell, fills it through the view's OnGetData, routes its keys
// so that navigation still moves between cells, stores it through OnSetData
// and serves the clipboard while it is open.
//
// Key routing: every editor offers a key first to its manager (KeyDown for
// keys, KeyPress for typed characters and Enter); what the manager passes on
// goes to the view's key handling, and only a key nobody consumed reaches the
// control itself. The view may close the editor from inside that routing (a
// Tab moves on and stores): the manager is then freed at once, while the
// control is only hidden, unlinked and deleted once its event has returned.

#include <QComboBox>
#include <QLineEdit>

#include <cstdint>
#include <memory>
#include <string>

#include "fvrec.h"
#include "qxedit.h"

class QKeyEvent;
class QWidget;
class TCell;
class TEditView;
class TQxStrings;

// The records of OnGetData, by cell type; they start zero-filled. OnSetData
// receives a pointer to the stored value: a TEditStrData (maximum length 0), a
// TFvRec, a uint16_t percentage, an int32_t, a double date, a TQxStrings* (to
// a temporary list the handler copies from), a uint8_t index.
struct TEditStrData {
  std::string Text;
  int32_t MaxLength = 0;
};
struct TEditFvData {
  TFvRec Value;
  int32_t MaxLength = 0;
};
struct TEditPctData {
  uint16_t Pct = 0;
  uint16_t MaxLength = 0;
};
struct TEditIntData {
  int32_t Value = 0;
  int32_t MaxLength = 0;
};
struct TEditDateData {
  double Date = 0;
};
// Strings stays the host's.
struct TEditMemoData {
  TQxStrings* Strings = nullptr;
  int32_t MaxLength = 0;
};
// Ids are string-table identifiers of the items, in order.
struct TEditEnumeratedData {
  uint8_t Index = 0;
  const uint16_t* Ids = nullptr;
  int32_t Count = 0;
};
// 0 no, 1 yes.
struct TEditBooleanData {
  uint8_t Value = 0;
};

class TCellManager;

// What every editor control shares: its manager and the two data operations.
class TCellEditor {
 public:
  virtual ~TCellEditor() = default;
  // Nil once the manager is gone and the control waits for its deletion.
  TCellManager* Manager = nullptr;
  virtual void LoadData() {}
  // Hands the value to the manager when there is something to store; answers
  // whether it did.
  virtual bool StoreData() { return false; }
};

class TCellManager {
 public:
  TCellManager() = default;
  TCellManager(const TCellManager&) = delete;
  TCellManager& operator=(const TCellManager&) = delete;
  virtual ~TCellManager();

  TEditView* View = nullptr;
  TCell* Cell = nullptr;
  // Owned; deleted after the current event when the manager goes.
  QWidget* Editor = nullptr;

  // Each answers whether the key was consumed.
  virtual bool KeyDown(QKeyEvent* Event);
  virtual bool KeyPress(QKeyEvent* Event);
  virtual void CreateEditor() {}
  virtual bool StoreEditor();
  virtual void LoadEditor();
  virtual void PositionEditor();
  virtual void CopyFromEditor() {}
  virtual void PasteIntoEditor() {}
  virtual bool CanCopyFromEditor() { return false; }
  virtual bool CanPasteIntoEditor() { return false; }

  void ShowEditor();
  bool GetData(void* Record);
  bool SetData(void* Data);
  // The view closes the editor and stores its value after the current event.
  void RequestToggle();

 protected:
  // Links a new control to this manager and keeps it as Editor.
  template <class T>
  T* Adopt(T* Control) {
    Control->Manager = this;
    Editor = Control;
    return Control;
  }
  TCellEditor* CellEditor() const { return dynamic_cast<TCellEditor*>(Editor); }
};

class TSingleLineCellManager : public TCellManager {
 public:
  bool KeyDown(QKeyEvent* Event) override;
};

class TStrCellManager : public TSingleLineCellManager {
 public:
  void CreateEditor() override;
  void CopyFromEditor() override;
  void PasteIntoEditor() override;
  bool CanCopyFromEditor() override { return true; }
  bool CanPasteIntoEditor() override;
};

class TFvCellManager : public TSingleLineCellManager {
 public:
  void CreateEditor() override;
  void CopyFromEditor() override;
  void PasteIntoEditor() override;
  bool CanCopyFromEditor() override { return true; }
  bool CanPasteIntoEditor() override;
};

class TPctCellManager : public TSingleLineCellManager {
 public:
  void CreateEditor() override;
  void CopyFromEditor() override;
  void PasteIntoEditor() override;
  bool CanCopyFromEditor() override { return true; }
  bool CanPasteIntoEditor() override;
};

class TIntCellManager : public TSingleLineCellManager {
 public:
  void CreateEditor() override;
};

class TDateCellManager : public TSingleLineCellManager {
 public:
  void CreateEditor() override;
};

class TMemoCellManager : public TCellManager {
 public:
  bool KeyDown(QKeyEvent* Event) override;
  bool KeyPress(QKeyEvent* Event) override;
  void CreateEditor() override;
  void CopyFromEditor() override;
  void PasteIntoEditor() override;
  bool CanCopyFromEditor() override { return true; }
  bool CanPasteIntoEditor() override;
};

// Places its drop-down over the whole cell.
class TComboboxCellManager : public TCellManager {
 public:
  void PositionEditor() override;
};

class TEnumeratedCellManager : public TComboboxCellManager {
 public:
  void CreateEditor() override;
};

class TBooleanCellManager : public TComboboxCellManager {
 public:
  void CreateEditor() override;
};

// ---- Editor controls

class TEditStrCell : public TQxEdit, public TCellEditor {
 public:
  using TQxEdit::TQxEdit;
  void LoadData() override;
  bool StoreData() override;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // The text as loaded: closing with this text stores nothing.
  QString LoadedText;
};

class TEditFvCell : public TEditFv, public TCellEditor {
 public:
  using TEditFv::TEditFv;
  void LoadData() override;
  // A switch between known and unknown (Ctrl+Delete) counts as a change; a
  // text that gives the loaded value again does not.
  bool StoreData() override;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  TFvRec Loaded;
  bool LoadedKnown = true;
  QString LoadedText;
};

class TEditPctCell : public TEditPct, public TCellEditor {
 public:
  using TEditPct::TEditPct;
  void LoadData() override;
  bool StoreData() override;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // The text as loaded: closing with this text stores nothing.
  QString LoadedText;
};

// A text that is no whole number is reported and stores nothing.
class TEditIntCell : public TEditInt, public TCellEditor {
 public:
  using TEditInt::TEditInt;
  void LoadData() override;
  bool StoreData() override;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // The text as loaded: closing with this text stores nothing.
  QString LoadedText;
};

// A text that is no date is reported and stores nothing.
class TEditDateCell : public TEditDate, public TCellEditor {
 public:
  using TEditDate::TEditDate;
  void LoadData() override;
  bool StoreData() override;
  // The maximum length of the editor.
  static int DateLength();

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // The text as loaded: closing with this text stores nothing.
  QString LoadedText;
};

class TEditMemoCell : public TQxMemo, public TCellEditor {
 public:
  using TQxMemo::TQxMemo;
  void LoadData() override;
  bool StoreData() override;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // The text as loaded: closing with this text stores nothing.
  QString LoadedText;
};

// The drop-down editors: a fixed list whose every change of selection commits
// (the view closes the editor after the event that changed it). Home, End, Up
// and Down change the selection; other keys go to the manager first.
class TEditComboboxCell : public TQxCombobox, public TCellEditor {
 public:
  explicit TEditComboboxCell(QWidget* Parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  // Set while the program fills the list, whose changes commit nothing.
  bool Loading = false;
};

class TEditEnumeratedCell : public TEditComboboxCell {
 public:
  using TEditComboboxCell::TEditComboboxCell;
  void LoadData() override;
  bool StoreData() override;
};

class TEditBooleanCell : public TEditComboboxCell {
 public:
  using TEditComboboxCell::TEditComboboxCell;
  void LoadData() override;
  bool StoreData() override;
};

// Routes a key that reached Editor through its manager; answers whether it
// was consumed there or the editor was closed meanwhile.
bool OfferKeyToManager(TCellEditor& Editor, QKeyEvent* Event);
