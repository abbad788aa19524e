// SPDX-License-Identifier: GPL-3.0-or-later
// File > Recent Projects: the projects opened or saved last, kept in the
// settings.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include "dialogservice.h"
#include "evsetup.h"
#include "filemessages.h"
#include "mainform.h"
#include "project.h"

void TMainForm::BuildRecentMenu() {
  RecentMenu->clear();
  RecentEntries = std::make_unique<QObject>();
  const QStringList Paths = ReadRecentProjects();
  for (int I = 0; I < Paths.size(); ++I) {
    const QString& Path = Paths[I];
    QString Name = QFileInfo(Path).fileName();
    Name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto* Entry = new QAction(QStringLiteral("&%1 %2").arg(I + 1).arg(Name), RecentEntries.get());
    Entry->setToolTip(QDir::toNativeSeparators(Path));
    Entry->setStatusTip(Entry->toolTip());
    Entry->setData(Path);
    // A file that is gone stays in the list, greyed.
    Entry->setEnabled(QFileInfo(Path).isFile());
    connect(Entry, &QAction::triggered, this,
            [this, Path] { Guarded(this, [this, &Path] { OpenChosenProject(Path); }); });
    RecentMenu->addAction(Entry);
  }
  RecentMenu->setEnabled(!Paths.isEmpty());
}

void TMainForm::RememberRecentProject() {
  if (!Project || Project->FileName.empty()) return;
  AddRecentProject(ShownFileName(Project->FileName));
  BuildRecentMenu();
}
