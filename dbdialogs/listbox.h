// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TTervaneListBox: a list view that shows a persistent collection and follows
// it live through a collection listener. It asks for a row's text only when
// it paints that row (its model answers data() for the rows the view paints
// and nothing else), draws tab-separated parts of a row in columns at its tab
// stops, and searches a collection sorted by name as the user types, with an
// optional TSearchStrField that shows and edits the search text.
//
// How a host uses it:
// - Set OnGetItemStr to give a row's text (Windows-1252, parts separated by
//   tabs); set OnFocusChanged to follow the current item (nil when none),
//   OnItemDblClicked for a double click, OnCountChanged for the row count.
// - SetCollection(Collection, Owns) shows a collection (nil for none); the list
//   box frees it later only when Owns. Changes of the collection (Insert, Add,
//   Delete, Put, DeleteAll, FreeAll, its destruction) reach the list box by
//   themselves; after a rebuild under ListBoxMM's suspension send
//   Collection.Notify(laRefresh, 0, nullptr).
// - SetTabStops with the global x positions of the column captions above the
//   list (SetTabStopsFromLabels does that for labels) lines the parts up.
// - SetSearchStrField pairs a search field; typing in either searches.
// - ItemIndex / SetItemIndex / FocusedItem / ItemAt read and set the current
//   row.
//
// Keys, as on the desktop the program was made for: a printable character is
// appended to the search text (at most 80 characters) and Backspace removes
// the last one, each followed by a search: in a collection sorted by name
// (IsSortedByName) for the first name at or after the text, in any other for
// the first row whose text begins with it, without regard to case and
// accents; the characters go no further (the list does not jump by first
// letter on its own). Left and Right move the focus to the previous and next
// control of the window, like dialog navigation. Up, Down, Page Up, Page Down,
// Home and End clear the search text and move. A mouse press clears the
// search text. With SearchEnabled off, typing does nothing.
//
// A host that filters instead (OnSearch set) gets the search text at each
// change and does the searching itself, usually by showing another
// collection; the text then stays across collections, movement keys and
// clicks, until the user changes it.

#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "collection.h"

// A text as searches compare it: Windows-1252 in, lower case and without
// accents out, byte for byte.
std::string SearchKey(std::string_view Cp1252);
// The words of a search key: runs of letters and digits.
std::vector<std::string> SearchWords(std::string_view Key);
// Whether each of Words begins a word of Key (both search keys).
bool StartsWords(std::string_view Key, const std::vector<std::string>& Words);

class TTervaneListBox;
class TListBoxModel;
class TSearchStrField;
class QLabel;

using TGetItemStrEvent =
    std::function<void(TTervaneListBox* Sender, TQxObject* AObject, std::string& S)>;
using TFocusChangedEvent = std::function<void(TTervaneListBox* Sender, TQxObject* AObject)>;
using TItemDblClickedEvent = std::function<void(TTervaneListBox* Sender, TQxObject* AObject)>;
using TListBoxNotifyEvent = std::function<void(TTervaneListBox* Sender)>;

// The longest search text.
constexpr int MaxSearchStr = 80;

class TTervaneListBox : public QListView {
  Q_OBJECT
 public:
  explicit TTervaneListBox(QWidget* Parent = nullptr);
  ~TTervaneListBox() override;

  // Published properties.
  bool UseTabStops = true;
  bool ProcessListEvents = true;
  bool SearchEnabled = true;
  TGetItemStrEvent OnGetItemStr;
  TFocusChangedEvent OnFocusChanged;
  TItemDblClickedEvent OnItemDblClicked;
  TListBoxNotifyEvent OnCountChanged;
  TListBoxNotifyEvent OnSelectedCount;
  TListBoxNotifyEvent OnSearchStrChanged;
  // Set: the host searches (see above) with the new search text.
  std::function<void(TTervaneListBox* Sender, const std::string& Text)> OnSearch;
  // Set: rows for which it answers true are drawn in the disabled colour.
  std::function<bool(const TQxObject* Item)> OnItemDimmed;
  // Rows carry selection marks, kept in the items' selected bit; Ctrl+click
  // and Ctrl+Space mark and unmark the row.
  bool MultiSelect = false;

  TSearchStrField* SearchStrField() const { return Field; }
  void SetSearchStrField(TSearchStrField* AField);

  void SetCollection(TCollection* Collection, bool Owns);
  TCollection* ShownCollection() const { return Shown; }
  bool OwnsCollection() const { return Owns; }

  // The number of rows the list shows; it follows the collection's Count at
  // each reaction (not while ListBoxMM is suspended).
  int RowCount() const;
  int ItemIndex() const;
  // -1 clears the current row.
  void SetItemIndex(int Index);
  TQxObject* ItemAt(int Index) const;
  TQxObject* FocusedItem() const { return ItemAt(ItemIndex()); }
  TQxObject* FocusedObject() const { return Focused; }

  // The text of a row through OnGetItemStr; empty when none.
  std::string ItemStr(int Index) const;

  // Selection marks of multi-select lists: the item's own selected bit.
  bool IsRowSelected(int Index) const;
  void SetRowSelected(int Index, bool On);
  int SelectedCount() const;

  // Global x positions (usually the left edges of the captions above the
  // list); the stops are kept relative to the list's left edge.
  void SetTabStops(const std::vector<int>& GlobalPositions);
  // Keeps the stops at the left edges of the labels, also when the window is
  // laid out anew.
  void SetTabStopsFromLabels(const std::vector<QWidget*>& Labels);
  const std::vector<int>& TabStops() const;

  const std::string& SearchStr() const { return Search; }
  // Sets the search text of a collection sorted by name and, when DoSearch,
  // makes the first item at or after Text current.
  void SetSearchStr(const std::string& Text, bool DoSearch);

  // The collection listener's handler.
  void HandleListEvent(TCollection* Sender, int Action, TQxObject* Item, int Index);

  QSize sizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
  void keyboardSearch(const QString&) override {}
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

 private:
  friend class TListBoxModel;
  void SetRows(int Rows);
  void FireFocusChanged();
  void Detach();
  void TypeText(const QString& Text);

  TListBoxModel* Model;
  TCollection* Shown = nullptr;
  bool Owns = false;
  TListEventObj* Listener = nullptr;
  TQxObject* Focused = nullptr;
  std::string Search;
  TSearchStrField* Field = nullptr;
  mutable std::vector<int> Stops;
  std::vector<QPointer<QWidget>> StopLabels;
  TListEventData* PendingEvent = nullptr;
  uint64_t PendingGeneration = 0;
  // Set while the list box itself moves the current row, so that the
  // view's report of it is not taken for the user's.
  int SettingIndex = 0;
};

// A line edit that shows the search text of its list box and searches with
// every change the user makes.
class TSearchStrField : public QLineEdit {
  Q_OBJECT
 public:
  explicit TSearchStrField(QWidget* Parent = nullptr);

  TTervaneListBox* TervaneListBox() const { return ListBox; }
  // Pairs both ways; nil unpairs.
  void SetTervaneListBox(TTervaneListBox* AListBox);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  friend class TTervaneListBox;
  TTervaneListBox* ListBox = nullptr;
};
