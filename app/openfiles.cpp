// SPDX-License-Identifier: GPL-3.0-or-later
// Files that reach the running window from outside: named on the command
// line or handed over by a second start.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "commandline.h"
#include "databasedlgs.h"
#include "databaseform.h"
#include "qttext.h"
#include "dialogservice.h"
#include "mainform.h"
#include "vantdb.h"

namespace {

const char* const MsgOfferDatabase =
    QT_TRANSLATE_NOOP("TMainForm", "Open the process database \"%1\" (%2) in File > Databases?");
const char* const MsgDatabaseOpenAlready =
    QT_TRANSLATE_NOOP("TMainForm", "The process database \"%1\" is open already.");

}  // namespace

void TMainForm::OpenFiles(const QStringList& Files) {
  PendingFiles << Files;
  if (Closed) return;
  // A question or dialog on the screen, or the start-up sequence, comes
  // first; the files follow once it is done.
  if (FirstActivationValue || Activating || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget()) {
    QTimer::singleShot(300, this, [this] { OpenFiles({}); });
    return;
  }
  const QStringList Taken = PendingFiles;
  PendingFiles.clear();
  // A second start without files brings the window up.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  for (const QString& File : Taken) {
    Guarded(this, [this, &File] {
      if (IsDatabaseFileName(File.toStdString()))
        OfferDatabaseFile(File);
      else
        OpenChosenProject(File);
    });
  }
}

bool TMainForm::OfferDatabaseFile(const QString& File) {
  std::unique_ptr<TVantDB> Db;
  if (!OpenDatabaseFile(this, File, Db)) return false;
  TQxObject* Existing = nullptr;
  if (Databases->FindName(Db->Name, Existing)) {
    DialogService().Message(
        this, TMsgType::Information,
        QCoreApplication::translate("TMainForm", MsgDatabaseOpenAlready).arg(QtText(Db->Name)));
    return false;
  }
  const QString Question = QCoreApplication::translate("TMainForm", MsgOfferDatabase)
                               .arg(QtText(Db->Name), QDir::toNativeSeparators(File));
  if (DialogService().Message(this, TMsgType::Confirmation, Question, TMsgButtons::YesNo) !=
      TMsgResult::Yes)
    return false;
  TVantDB* Added = Databases->Add(std::move(Db));
  if (Added && Browser) Browser->AddDatabase(Added);
  return Added != nullptr;
}
