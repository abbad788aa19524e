// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening the databases of the settings at start-up, with the first-run
// default of the bundled sample databases.
//
// How a host uses it: at the start-up step that opens the databases (after
// SettingsStartup and after the browser exists) call
//   OpenSettingsDatabases(OpenDatabases, Browser, *EvSetup);
// Each path of Setup.Databases is read in order; a database that opens is
// added to Databases (which owns it) and announced to Browser; one that fails
// is skipped after its message (OpenDatabaseFile), and one whose name is
// already open is dropped silently.
//
// First run: when the user's settings hold no "Database" section (so neither
// the user nor the machine-wide settings, which CopyMachineSettings copied,
// name any database), every *.vpd of the first folder of
// SampleDatabaseFolders() that holds one is opened instead, and the paths
// are remembered at once in Setup.Databases and in the user's store. A user
// who removed every database keeps an empty list ("DatabaseCount" = 0).
//
// The sample databases are looked for, in this order, in
//   <program folder>/data
//   <program folder>/../data              (the build tree: build/data)
//   <program folder>/../share/vantor/data (an installation under a prefix)
// where <program folder> is QCoreApplication::applicationDirPath().

#include <QString>
#include <QStringList>

class TDatabaseForm;
class TEvSetup;
class TObjStrList;
class QWidget;

QStringList SampleDatabaseFolders();
// The sample database files of the first folder that holds any; empty when
// none is found.
QStringList FindSampleDatabases(const QStringList& Folders = SampleDatabaseFolders());

// Answers the number of databases opened. Messages are parented to Parent
// (the main window), or to nothing.
int OpenSettingsDatabases(TObjStrList& Databases, TDatabaseForm* Browser, TEvSetup& Setup,
                          const QStringList& SampleFolders = SampleDatabaseFolders(),
                          QWidget* Parent = nullptr);
