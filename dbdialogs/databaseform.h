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

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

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

  std::unique_ptr<TCtList> Merged;
  // The category list box's collection: the categories of the phase, not owned.
  TCollection* ShownCategories;
  struct TMergedProcess {
    TVantDB* Database;
    TSc* Merged;
  };
  std::unordered_map<const TQxObject*, TMergedProcess> Processes;
  int Phase = 2;
  int16_t DbNumber = 0;
  uint8_t Kind = 0;
  std::string Name;
  bool CO2Mode = false;
};
