// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <new>
#include <vector>

#include "fileio.h"
#include "maintexts.h"
#include "qttext.h"
#include "textutil.h"
#include "vantdb.h"

namespace {

QString Tr(const char* Text) {
  return QCoreApplication::translate("TMainForm", Text);
}

// A message of the core's templates (translated with the core's texts),
// with the arguments put in afterwards so that none of their characters is
// lost to Windows-1252.
QString CoreMessage(const std::string& Template, const QStringList& Args) {
  std::vector<TMsgArg> Markers;
  for (qsizetype I = 0; I < Args.size(); ++I)
    Markers.emplace_back(std::string(1, static_cast<char>(1 + I)));
  QString Text = QtText(FormatMsg(Template, Markers));
  for (qsizetype I = 0; I < Args.size(); ++I)
    Text.replace(QChar(static_cast<char16_t>(1 + I)), Args[I]);
  Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Text;
}

// The system's reasons that a file operation meets, in the words of the C
// library in English, so that the English messages read as they always did.
struct TSystemReason {
  int Error;
  const char* Text;
};
const TSystemReason SystemReasons[] = {
    {ENOENT, QT_TRANSLATE_NOOP("TMainForm", "No such file or directory")},
    {ENOTDIR, QT_TRANSLATE_NOOP("TMainForm", "Not a directory")},
    {EACCES, QT_TRANSLATE_NOOP("TMainForm", "Permission denied")},
    {EPERM, QT_TRANSLATE_NOOP("TMainForm", "Operation not permitted")},
    {EROFS, QT_TRANSLATE_NOOP("TMainForm", "Read-only file system")},
    {ENOSPC, QT_TRANSLATE_NOOP("TMainForm", "No space left on device")},
    {EDQUOT, QT_TRANSLATE_NOOP("TMainForm", "Disk quota exceeded")},
    {EFBIG, QT_TRANSLATE_NOOP("TMainForm", "File too large")},
    {EIO, QT_TRANSLATE_NOOP("TMainForm", "Input/output error")},
    {EISDIR, QT_TRANSLATE_NOOP("TMainForm", "Is a directory")},
    {ELOOP, QT_TRANSLATE_NOOP("TMainForm", "Too many levels of symbolic links")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("TMainForm", "File name too long")},
    {EEXIST, QT_TRANSLATE_NOOP("TMainForm", "File exists")},
    {EBUSY, QT_TRANSLATE_NOOP("TMainForm", "Device or resource busy")},
    {EMFILE, QT_TRANSLATE_NOOP("TMainForm", "Too many open files")},
    {ENOMEM, QT_TRANSLATE_NOOP("TMainForm", "Cannot allocate memory")},
    {EINVAL, QT_TRANSLATE_NOOP("TMainForm", "Invalid argument")},
    {EXDEV, QT_TRANSLATE_NOOP("TMainForm", "Invalid cross-device link")},
};

QString SystemReasonText(int Error) {
  for (const TSystemReason& R : SystemReasons)
    if (R.Error == Error) return Tr(R.Text);
  // A rare one: the C library's own words, in its language.
  return QString::fromLocal8Bit(SystemErrorText(Error).c_str());
}

QString ReasonText(const TFileProblem& P) {
  switch (P.Reason) {
    case TFileReason::System:
      return SystemReasonText(P.SystemError);
    case TFileReason::Folder:
      return Tr(QT_TRANSLATE_NOOP("TMainForm", "it is a folder, not a file"));
    case TFileReason::NotRegular:
      return Tr(QT_TRANSLATE_NOOP("TMainForm", "it is not a regular file"));
    case TFileReason::TooLarge:
      if (P.Size == 0)
        return Tr(QT_TRANSLATE_NOOP("TMainForm", "it is too large (more than %1 bytes)"))
            .arg(P.Limit);
      return Tr(QT_TRANSLATE_NOOP("TMainForm", "it is too large (%1 bytes, at most %2)"))
          .arg(P.Size)
          .arg(P.Limit);
    case TFileReason::ImageTooLarge:
      return Tr(QT_TRANSLATE_NOOP("TMainForm", "the image of %1 bytes is too large (at most %2)"))
          .arg(P.Size)
          .arg(P.Limit);
    case TFileReason::ReadOnly:
      return Tr(QT_TRANSLATE_NOOP("TMainForm", "it is read-only"));
    case TFileReason::Locked:
      return Tr(QT_TRANSLATE_NOOP("TMainForm", "another program has locked it"));
    case TFileReason::Other:
      break;
  }
  return {};
}

// The stream's reasons, with their numbers as arguments.
const char* const StreamReasons[] = {
    QT_TRANSLATE_NOOP("TMainForm", "Unexpected end of stream"),
    QT_TRANSLATE_NOOP("TMainForm", "Reading invalid class Id (%1)"),
    QT_TRANSLATE_NOOP("TMainForm", "Reading unregistered class Id (%1)"),
    QT_TRANSLATE_NOOP("TMainForm", "Reading unexpected class Id (%1)"),
    QT_TRANSLATE_NOOP("TMainForm", "Reading invalid text length (%1)"),
    QT_TRANSLATE_NOOP("TMainForm", "Objects nested more than %1 levels deep"),
    QT_TRANSLATE_NOOP("TMainForm", "Reading a table whose rows do not match its headers"),
    QT_TRANSLATE_NOOP("TMainForm", "Reading a project without its Product and Use nodes"),
    QT_TRANSLATE_NOOP("TMainForm", "A list of %1 items is too long to be stored (at most %2)"),
    QT_TRANSLATE_NOOP("TMainForm", "Text of %1 characters is too long to be stored (at most %2)"),
    QT_TRANSLATE_NOOP("TMainForm", "Floating point overflow"),
    QT_TRANSLATE_NOOP("TMainForm", "Invalid class typecast"),
};

}  // namespace

QString MainMessage(const char* English, const QStringList& Args) {
  return CoreMessage(MainText(English), Args);
}

QString ShownFileName(const std::string& FileName) {
  return QFile::decodeName(QByteArray::fromStdString(FileName));
}

QString FileErrorText(const EFileError& E) {
  const TFileProblem& P = E.Problem();
  if (P.Reason == TFileReason::Other) return QString::fromUtf8(E.what());
  const char* Template = P.Operation == TFileOperation::Open
                             ? QT_TRANSLATE_NOOP("TMainForm", "Cannot open file \"%1\": %2.")
                         : P.Operation == TFileOperation::Read
                             ? QT_TRANSLATE_NOOP("TMainForm", "Cannot read file \"%1\": %2.")
                             : QT_TRANSLATE_NOOP("TMainForm", "Cannot write file \"%1\": %2.");
  return Tr(Template).arg(ShownFileName(P.FileName), ReasonText(P));
}

QString StreamReasonText(const std::string& Reason) {
  // The numbers become arguments: "Reading invalid class Id (-7)" is
  // "Reading invalid class Id (%1)" with -7.
  static const QRegularExpression Number(QStringLiteral("-?[0-9]+"));
  // The core's texts are Windows-1252.
  const QString Text = QtText(Reason);
  QString Template;
  QStringList Numbers;
  qsizetype From = 0;
  for (auto It = Number.globalMatch(Text); It.hasNext();) {
    const QRegularExpressionMatch M = It.next();
    Template += Text.mid(From, M.capturedStart() - From);
    Numbers << M.captured();
    Template += QStringLiteral("%") + QString::number(Numbers.size());
    From = M.capturedEnd();
  }
  Template += Text.mid(From);
  for (const char* Known : StreamReasons) {
    if (Template != QLatin1String(Known)) continue;
    QString Shown = Tr(Known);
    for (const QString& N : Numbers) Shown = Shown.arg(N);
    return Shown;
  }
  return Text;
}

QString ProjectNotFoundText(const QString& Path) {
  return CoreMessage(MsgCannotFindProject, {Path});
}

QString ProjectVersionText(const QString& Path, TImageVersion Version) {
  if (Version == TImageVersion::Older)
    return CoreMessage(MsgFileTooOld, {QStringLiteral("project"), Path});
  if (Version == TImageVersion::Newer)
    return Tr(QT_TRANSLATE_NOOP("TMainForm",
                                "The project file \"%1\" was written by a newer version of "
                                "Vantor; this version cannot read it."))
        .arg(Path);
  return NotAProjectText(Path, false);
}

QString ProjectDamagedText(const QString& Path, const std::string& Reason) {
  return Tr(QT_TRANSLATE_NOOP("TMainForm", "The project file \"%1\" is damaged: %2."))
      .arg(Path, StreamReasonText(Reason));
}

QString NotAProjectText(const QString& Path, bool Database) {
  if (Database)
    return Tr(QT_TRANSLATE_NOOP("TMainForm",
                                "The file \"%1\" is a process database, not a project file."))
        .arg(Path);
  return Tr(QT_TRANSLATE_NOOP("TMainForm", "The file \"%1\" is not a project file.")).arg(Path);
}

QString ProjectTooLargeForMemoryText(const QString& Path) {
  return Tr(QT_TRANSLATE_NOOP("TMainForm",
                              "There is not enough memory to open the project file \"%1\"."))
      .arg(Path);
}

QString ProjectSaveErrorText(const std::string& FileName, const std::exception& E) {
  if (const auto* File = dynamic_cast<const EFileError*>(&E)) return FileErrorText(*File);
  const QString Name = ShownFileName(FileName);
  if (dynamic_cast<const std::bad_alloc*>(&E))
    return Tr(QT_TRANSLATE_NOOP("TMainForm",
                                "There is not enough memory to save the project to \"%1\"."))
        .arg(Name);
  return Tr(QT_TRANSLATE_NOOP("TMainForm", "Cannot save the project to \"%1\": %2."))
      .arg(Name, StreamReasonText(E.what()));
}

QString FileChangedQuestion(const std::string& FileName) {
  return Tr(QT_TRANSLATE_NOOP("TMainForm",
                              "The project file \"%1\" was changed by another program after you "
                              "opened or last saved it.\n\nSave As writes the project to a new "
                              "file and keeps the other program's file; Overwrite replaces it."))
      .arg(ShownFileName(FileName));
}

QString FileNowALinkQuestion(const std::string& FileName, const std::string& Target) {
  return Tr(QT_TRANSLATE_NOOP("TMainForm",
                              "The project file \"%1\" is now a link to \"%2\", which is not the "
                              "file you opened or last saved.\n\nSave As writes the project to a "
                              "new file; Overwrite replaces \"%2\" with the project."))
      .arg(ShownFileName(FileName), ShownFileName(Target));
}
