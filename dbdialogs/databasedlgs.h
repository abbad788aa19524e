// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three database dialogs and the opening of database files:
// - TDatabasesDlg ("Databases"): the list of open databases, with Add and
//   Remove;
// - TSelectDatabaseDlg: picks one of the open databases (with Add when asked);
// - TUpdateDatabaseDlg ("Update processes"): switches the lines of one of a
//   project's database references to another open database.
//
// How a host uses them:
// - Create the browser (TDatabaseForm) first, then the selection dialog with
//   it, the list dialog with it, and the update dialog with the selection
//   dialog; keep them until the end. They own no data: each showing takes the
//   host's OpenDatabases (a TObjStrList of TVantDB, case-insensitive, owning)
//   and shows it without owning it. A database added through "&Add" becomes
//   owned by OpenDatabases and is announced to the browser; "&Remove" takes a
//   database out of the browser, then out of OpenDatabases, and frees it.
// - File > Databases: DatabasesDlg->ShowDatabaseList(OpenDatabases).
// - Information on database: SelectDlg->SelectDatabase(OpenDatabases,
//   "Select database", false, Db).
// - Update processes: clone the project, then
//   UpdateDlg->ShowUpdateProcesses(Clone, OpenDatabases); on true adopt the
//   clone (mark modified, recalculate); on false drop it.
// Every question and every message goes through DialogService(). The file
// dialog starts in "Dirs"/"DatabaseDir" (ReadDir) and the chosen file's folder
// is written back.

#include <QDialog>
#include <QString>
#include <memory>

#include "listbox.h"

class TDatabaseForm;
class TObjStrList;
class TProject;
class TVantDB;
class QLabel;
class QPushButton;

// The file-open filter of database files.
extern const char* const DatabaseFileFilter;
// Messages of the dialogs (Windows-1252 templates for FormatMsg).
extern const char* const MsgDatabaseExists;
extern const char* const MsgRemoveDatabase;
extern const char* const MsgSameDatabaseName;
extern const char* const MsgUpdateAllProcesses;
extern const char* const MsgCancelChanges;
extern const char* const MsgDatabaseUnreadable;
extern const char* const MsgNotADatabase;

// Reads a database file. A missing file, a file of another format, a file of
// this format that holds no database (a project) and a damaged file are each
// refused with a message naming the file (through DialogService(), parented
// to Parent), and Database stays nil. On success Database->FileName is the
// path.
bool OpenDatabaseFile(QWidget* Parent, const QString& FileName, std::unique_ptr<TVantDB>& Database);

// The "&Add" of the list and selection dialogs: asks for a file, reads it,
// adds it to ListBox's collection (a TObjStrList of databases) unless a
// database of that name is there, and announces it to Browser (may be nil).
// The added database, or the open one of the same name, becomes ListBox's
// current item. True when a file was chosen and read, also when it was
// refused as a duplicate.
bool AddDatabaseFile(QWidget* Parent, TTervaneListBox& ListBox, TDatabaseForm* Browser);

// Row texts: name, tab, method.
std::string DatabaseRowText(const TQxObject* Database);

class TDatabasesDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TDatabasesDlg(TDatabaseForm* Browser, QWidget* Parent = nullptr);
  ~TDatabasesDlg() override;

  void ShowDatabaseList(TObjStrList& Databases);

  // The actions of the buttons.
  void AddClick();
  void RemoveClick();

  TTervaneListBox* ListBox;
  QLabel* MethodCaption;
  QPushButton* AddButton;
  QPushButton* RemoveButton;
  QPushButton* CloseButton;

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  TDatabaseForm* Browser;
};

class TSelectDatabaseDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TSelectDatabaseDlg(TDatabaseForm* Browser, QWidget* Parent = nullptr);
  ~TSelectDatabaseDlg() override;

  bool SelectDatabase(TObjStrList& Databases, const QString& Caption, bool ShowAdd,
                      TVantDB*& Database);

  void AddClick();

  TTervaneListBox* ListBox;
  QLabel* MethodCaption;
  QPushButton* AddButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void UpdateOk();
  TDatabaseForm* Browser;
};

class TUpdateDatabaseDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TUpdateDatabaseDlg(TSelectDatabaseDlg* SelectDlg, QWidget* Parent = nullptr);
  ~TUpdateDatabaseDlg() override;

  // Project is the host's copy of the open project (nil shows nothing). True
  // when the dialog closed with OK after processes were updated.
  bool ShowUpdateProcesses(TProject* Project, TObjStrList& Databases);

  void UpdateClick();
  bool Changed() const { return HasChanged; }

  TTervaneListBox* ListBox;
  QLabel* MethodCaption;
  QLabel* ProcessesCaption;
  QPushButton* UpdateButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 public slots:
  // Cancel, Escape and closing the window: asks before changes are dropped.
  void reject() override;

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void UpdateOk();
  TSelectDatabaseDlg* SelectDlg;
  TProject* Project = nullptr;
  TObjStrList* Databases = nullptr;
  bool HasChanged = false;
};
