// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "collection.h"

// The user's settings live in an INI file for organisation "KELMAR" and
// application "Vantor 1.4", read and written through QSettings: sections are
// its groups, values its keys, and every value this module writes is text
// (integers as decimal text, booleans as "0" or "1").
//
//   user store:    <XDG config home>/KELMAR/Vantor 1.4.conf  (UserScope)
//   machine store: <XDG config dir>/KELMAR/Vantor 1.4.conf   (SystemScope,
//                  /etc/xdg unless XDG_CONFIG_DIRS says otherwise)
//
// The file is read as an installer or a user writes it by hand: "[Section]"
// lines, "Name=Value" lines, comment lines beginning with ";" or "#". A value
// is the text after "=" without the blanks around it, taken as it stands:
// commas, semicolons, backslashes and quotes inside it are its own (Qt's
// INI format would split it into a list at a comma, drop the blank after
// the comma and read backslashes as escapes). A value in double quotes is
// the text between them, which keeps blanks at its ends. The program writes
// every text so that it reads back exactly: as it stands where it can, in
// quotes when it has blanks at its ends or quotes around it, and as
// @Escaped("...") with C escapes when it holds a line break.
//
// Both stores are opened without QSettings' fallbacks, so the user store
// never shows machine-wide or organisation-wide values through: a value the
// user does not have reads as its default, and the machine-wide values reach
// the user only through CopyMachineSettings. QSettings::setPath for the INI
// format moves either store (tests point both at temporary folders).
inline constexpr char SettingsOrganization[] = "KELMAR";
// The name of the stored settings files, not the version shown (version.h):
// it stays as it is when the version changes, so that a new version still
// finds the user's settings and the machine-wide ones.
inline constexpr char SettingsApplication[] = "Vantor 1.4";

// Opens the program's store of Scope. Every read and write of the settings
// goes through here.
std::unique_ptr<QSettings> OpenSettings(QSettings::Scope Scope = QSettings::UserScope);

// Fixed by SettingsStartup. ProgramFolder ends with "/"; DataFolder ends with
// "/" only when it fell back to ProgramFolder.
// SettingsKey names the store: organisation "/" application.
extern QString ProgramFolder;
extern QString DataFolder;
extern QString SettingsKey;

// Window states as MainFormState stores them.
enum : uint8_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// The persisted user settings, one field per stored value. Never streamed.
class TEvSetup : public TQxObject {
  QX_CLASS_NAME(TEvSetup)
 public:
  TEvSetup();

  // "Database": the database files opened last time, in order. The names of
  // the TObjStrObj items are the paths as UTF-8 bytes, not Windows-1252 like
  // other core texts: a file name on this system need not fit Windows-1252.
  std::unique_ptr<TCollection> Databases;

  // "Project"
  bool ProjectOpen = false;
  QString ProjectPath;

  // "Windows". The bounds fields hold the windows' own values until
  // ReadSettings runs, and a value missing from the store keeps them.
  uint8_t MainFormState = wsNormal;
  int MainFormLeft = 0;
  int MainFormTop = 0;
  int MainFormWidth = 800;
  int MainFormHeight = 595;
  bool IndicatorBar = true;
  bool ShowCO2Equivalents = true;
  // Results in a unit chosen by their size (g, kg, ton CO2-eq) or always in
  // the base unit.
  bool AutoScaleUnits = true;
  bool GraphForm = false;
  int GraphFormLeft = 446;
  int GraphFormTop = 98;
  int GraphFormWidth = 483;
  int GraphFormHeight = 355;
  bool GraphFormStayOnTop = false;
  uint8_t GraphFormChartType = 0;
  // Whether the store held the chart window's bounds: a chart window never
  // placed by the user opens beside the main window.
  bool GraphFormPlaced = false;
  // "ProductionColumns", "UseColumns", "DisposalColumns": the widths the user
  // gave the columns of the Production, Use and Disposal views, in pixels, 0
  // for a column of its own width; stored as "503,0,0,0,0". Numbers that do
  // not read count as 0.
  std::vector<int32_t> ColumnWidths[3];
  QString SkinName = QStringLiteral("Office2007");

  // "Options": the unknown character as read (Windows-1252); ReadSettings
  // also makes it the program's unknown character.
  char UnknownChar = '#';
  // The steps the undo history keeps; a value below 1 keeps the default.
  int UndoLimit = 100;

  // The font the output module prints with, handed in at start-up; the
  // printer target takes it from here.
  QFont PrintFont;

  // What WriteSettings writes, by key ("Section/Name"), as text.
  QMap<QString, QString> SettingsValues() const;

  // Defaults that the windows put in before the first ReadSettings.
  void SetMainFormDefaults(uint8_t State, int Left, int Top, int Width, int Height);
  void SetGraphFormDefaults(int Left, int Top, int Width, int Height);

  // The database list as file names, and back.
  QStringList DatabasePaths() const;
  void SetDatabasePaths(const QStringList& Paths);

  // Reads the user's store, or the machine-wide store when the user's
  // cannot be had (nothing is then written back to either).
  void ReadSettings(QSettings::Scope Scope = QSettings::UserScope);
  // Writes everything but "UnknownChar". Path values beyond the new count
  // stay in the store; the count tells readers where the list ends.
  void WriteSettings() const;
  // Writes only the values that differ from what the store held when this
  // object read it or last wrote it (the database list as one value), so
  // that two running programs do not undo each other's changes: each
  // writes what it changed. A value missing from the store counts as
  // changed.
  void WriteChangedSettings() const;

 private:
  // The store's texts of the keys of SettingsValues as last read or
  // written; an invalid value for a key the store did not hold.
  mutable QMap<QString, QVariant> StoredValues;
};

// The one settings object, made by the main window when it is created.
extern TEvSetup* EvSetup;
void CreateEvSetup();
void FreeEvSetup();

// The folders in "Dirs", read and written by the file dialogs each time they
// open and after a file was chosen; they are not fields of TEvSetup.
enum class TSettingsDir { Project, Database };
// The stored folder, or DataFolder + "/Project" (or "/Database") when none.
QString ReadDir(TSettingsDir Dir);
void WriteDir(TSettingsDir Dir, const QString& Folder);

// A whole number that a window keeps, as "Section/Name", read and written at
// each change like the folders; not a field of TEvSetup. A value missing from
// the store, one that does not read as a number or one outside Min..Max
// reads as Default.
int ReadWindowChoice(const QString& Section, const QString& Name, int Min, int Max, int Default);
void WriteWindowChoice(const QString& Section, const QString& Name, int Value);

// The projects opened or saved last, newest first: "Recent" holds Count and
// File1 to File8. Read and written at each change, like the folders; they are
// not fields of TEvSetup.
inline constexpr int MaxRecentProjects = 8;
QStringList ReadRecentProjects();
// Puts Path first, once (the same file by another spelling counts as one),
// and keeps the newest eight.
void AddRecentProject(const QString& Path);

// First run of a user: when the user store has no "Database" section, every
// value of every section of the machine store is copied into it with its
// name, as the text it is (so with whatever type its text names). Values outside sections and
// deeper groups are not copied. Throws EFileError when the user store cannot be written.
void CopyMachineSettings();

// The default path of a standard folder; false, with Path empty, when the
// system gives none.
bool GetSpecialFolder(QStandardPaths::StandardLocation FolderId, QString& Path);

// Why the user's settings are not kept in this run: a first run whose store
// could not be written (a folder that cannot be created or written, a full
// disk). SettingsStartup then reads the machine-wide defaults into memory
// and the program runs on them; what the user changes is lost at the end.
// File is the store's file, Reason the system's words for the failure (empty
// when it gave none). Both are empty while the settings are kept.
struct TSettingsNotKept {
  QString File;
  QString Reason;
};
extern TSettingsNotKept SettingsNotKept;

// Creates and frees the clipboard object, installed by the program's
// clipboard module; start-up and shutdown call them in their place of the
// order. Empty hooks are skipped.
using TStartupHook = std::function<void()>;
void SetClipboardHooks(TStartupHook Create, TStartupHook Free);
// The same for the list-box manager, which the database dialogs install
// (InstallListBoxMM), since the settings stand below them.
void SetListBoxHooks(TStartupHook Create, TStartupHook Free);

// Fixes the folders, copies the machine defaults on a first run (or, when
// they cannot be copied, notes it in SettingsNotKept), reads the settings
// into EvSetup (made here when the main window has not) and creates
// the program-wide objects in order: ObjectStream, ListBoxMM, the clipboard object,
// UnitMM, OutputMM, LifeCycleCheckList.
void SettingsStartup(const QFont& PrintFont);
// Frees them in the reverse order, and the settings object last.
void SettingsShutdown();
