// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TDatabaseForm, the process browser ("Database processes"): the modal window
// in which the user picks a process for a line. It shows the processes of all
// open databases merged into one tree of categories, sub-categories and
// processes, each level in a TTervaneListBox, with the process's unit and
// indicator value in columns, its database and its comment below.
//
// How a host uses it:
// - Create it once at program start and keep it until the end; it owns only
//   its merged tree, whose sub-categories refer to the processes of the
//   databases without owning them. It may be made before SettingsStartup;
//   painting process rows needs UnitMM, and merging uses ListBoxMM when it
//   exists.
// - Every database that enters the host's OpenDatabases is announced with
//   AddDatabase; every database is taken out with RemoveDatabase BEFORE it is
//   freed (the database dialogs and OpenSettingsDatabases do both for the
//   databases they open and close).
// - To choose a process for a line: BrowseProcess(Phase, DbNumber of the
//   line's database, line's Kind, Process, line's process name, ShowCO2). It
//   runs modally through DialogService() and answers true with the chosen
//   process, which stays owned by its database; DatabaseOf(Process) gives that
//   database (for the project's database reference). Phase is phProduction or
//   phUse: the use phase offers only energy, transport and services.
// - LastDbNumber, LastKind and LastName remember the process current when the
//   browser last closed; the next opening falls back to it when the line has
//   no process that can be found.
// - SetProjectMethod before an opening names the method of the project's
//   databases (empty: any method fits). Processes of a database calculated
//   with another method are shown dimmed, and the window says why they cannot
//   be chosen when one is current.
//
// Typing in the Search field (or in the process list) shows the processes of
// every category of the phase that have a word beginning with each word typed,
// without regard to case and accents, with their count; the category and
// sub-category lists follow the current match. With several databases open
// each process shows its database in a column of its own.

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "category.h"
#include "listbox.h"

class TVantDB;
class TVantBase;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TDatabaseForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDatabaseForm(QWidget* Parent = nullptr);
  ~TDatabaseForm() override;

  // Files the processes of Database into the merged tree.
  void AddDatabase(TVantDB* Database);
  // Takes them out again; empty merged sub-categories go.
  void RemoveDatabase(TVantDB* Database);

  bool BrowseProcess(int Phase, int16_t DbNumber, uint8_t Kind, TVantBase*& Process,
                     const std::string& Name, bool CO2Mode);

  // The database a merged process came from; nil for anything else.
  TVantDB* DatabaseOf(const TQxObject* Process) const;

  // What BrowseProcess shows the window with: the indicator caption, the
  // categories of the phase, the preselection. Tests and pictures call it
  // before showing the window themselves.
  void Prepare(int Phase, int16_t DbNumber, uint8_t Kind, const std::string& Name, bool CO2Mode);

  // The position of a process in the shown lists, or false.
  bool FindPreselected(int16_t ADbNumber, uint8_t AKind, const std::string& AName, int& CtPos,
                       int& ScPos, int& NamePos) const;

  const TCtList& Categories() const { return *Merged; }

  void SetProjectMethod(const std::string& Method) { ProjectMethod = Method; }
  // Whether Process is offered but cannot be chosen, and why.
  bool Refused(const TQxObject* Process) const;
  QString RefusalReason(const TQxObject* Process) const;

  int16_t LastDbNumber = 0;
  uint8_t LastKind = 0;
  std::string LastName;

  // The controls, for the host's layout tweaks and for tests.
  TTervaneListBox* CtListBox;
  TTervaneListBox* ScListBox;
  TTervaneListBox* NameListBox;
  TSearchStrField* NameSearchField;
  QLabel* UnitCaption;
  QLabel* IndicatorCaption;
  QLabel* DatabaseCaption;
  // The count of matches, or that nothing matches.
  QLabel* SearchInfo;
  // Why the current process cannot be chosen.
  QLabel* RefusalLabel;
  QLineEdit* DatabaseField;
  QPlainTextEdit* CommentField;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  void done(int Result) override;
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void CtFocusChanged(TQxObject* Item);
  void ScFocusChanged(TQxObject* Item);
  void NameFocusChanged(TQxObject* Item);
  void UpdateOk();
  void SetNameTabStops();
  void Search(const std::string& Text);
  // Shows the current sub-category's processes in the name list.
  void ShowSubCategory();
  // Makes the category and sub-category of a found process current.
  void FollowInTree(const TQxObject* Process);
  bool Searching() const { return !NameListBox->SearchStr().empty(); }
  bool SeveralDatabases() const { return Databases.size() > 1; }

  std::unique_ptr<TCtList> Merged;
  // The category list box's collection: the categories of the phase, not owned.
  TCollection* ShownCategories;
  struct TMergedProcess {
    TVantDB* Database;
    TSc* Merged;
    // The name as searches compare it.
    std::string Key;
  };
  std::unordered_map<const TQxObject*, TMergedProcess> Processes;
  // The databases announced, in order.
  std::vector<TVantDB*> Databases;
  std::string ProjectMethod;
  // Set while the lists follow a found process.
  bool Following = false;
  int Phase = 2;
  int16_t DbNumber = 0;
  uint8_t Kind = 0;
  std::string Name;
  bool CO2Mode = false;
};
