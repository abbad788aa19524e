// SPDX-License-Identifier: GPL-3.0-or-later
#include "startupdbs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "databasedlgs.h"
#include "databaseform.h"
#include "evsetup.h"
#include "vantdb.h"

QStringList SampleDatabaseFolders() {
  const QString Program = QCoreApplication::applicationDirPath();
  return {QDir::cleanPath(Program + QStringLiteral("/data")),
          QDir::cleanPath(Program + QStringLiteral("/../data")),
          QDir::cleanPath(Program + QStringLiteral("/../share/vantor/data"))};
}

QStringList FindSampleDatabases(const QStringList& Folders) {
  for (const QString& Folder : Folders) {
    const QDir Dir(Folder);
    const QStringList Names = Dir.entryList({QStringLiteral("*.vpd"), QStringLiteral("*.VPD")},
                                            QDir::Files | QDir::Readable, QDir::Name);
    if (Names.isEmpty()) continue;
    QStringList Paths;
    for (const QString& Name : Names) Paths << Dir.absoluteFilePath(Name);
    return Paths;
  }
  return {};
}

namespace {

// Whether the user's store names databases at all: a "Database" section
// exists once the program ended with a list (even an empty one), or once the
// machine-wide defaults were copied.
bool UserHasDatabaseList() {
  const std::unique_ptr<QSettings> Store = OpenSettings();
  Store->beginGroup(QStringLiteral("Database"));
  const bool Has = !Store->childKeys().isEmpty();
  Store->endGroup();
  return Has;
}

void RememberDatabases(TEvSetup& Setup, const QStringList& Paths) {
  Setup.SetDatabasePaths(Paths);
  const std::unique_ptr<QSettings> Store = OpenSettings();
  Store->setValue(QStringLiteral("Database/DatabaseCount"), QString::number(Paths.size()));
  for (qsizetype I = 0; I < Paths.size(); ++I)
    Store->setValue(QStringLiteral("Database/DatabasePath%1").arg(I + 1), Paths[I]);
  Store->sync();
}

}  // namespace

int OpenSettingsDatabases(TObjStrList& Databases, TDatabaseForm* Browser, TEvSetup& Setup,
                          const QStringList& SampleFolders, QWidget* Parent) {
  QStringList Paths = Setup.DatabasePaths();
  if (Paths.isEmpty() && !UserHasDatabaseList()) {
    Paths = FindSampleDatabases(SampleFolders);
    if (!Paths.isEmpty()) RememberDatabases(Setup, Paths);
  }
  int Opened = 0;
  for (const QString& Path : Paths) {
    if (Path.isEmpty()) continue;
    std::unique_ptr<TVantDB> Db;
    if (!OpenDatabaseFile(Parent, Path, Db)) continue;
    if (Databases.ContainsName(Db->Name)) continue;
    TVantDB* Added = Databases.Add(std::move(Db));
    if (!Added) continue;
    if (Browser) Browser->AddDatabase(Added);
    ++Opened;
  }
  return Opened;
}
