// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogservice.h"
#include "qttext.h"
#include "version.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <new>

namespace {

TQtDialogService& RealDialogs() {
  static TQtDialogService Service;
  return Service;
}

TDialogService*& Installed() {
  static TDialogService* Service = nullptr;
  return Service;
}

// The core's messages are Windows-1252 texts whose lines break at CR.
QString CoreText(const std::string& Text) {
  QString Shown = QtText(Text);
  Shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Shown;
}

TMsgResult FromCore(QWidget* Parent, TMsgType Type, const std::string& Text, TMsgButtons Buttons) {
  return DialogService().Message(Parent, Type, CoreText(Text), Buttons);
}

TMsgResult FromButton(int Button) {
  switch (Button) {
    case QMessageBox::Yes:
      return TMsgResult::Yes;
    case QMessageBox::No:
      return TMsgResult::No;
    case QMessageBox::Cancel:
      return TMsgResult::Cancel;
    default:
      return TMsgResult::Ok;
  }
}

}  // namespace

TDialogService& DialogService() {
  TDialogService* Service = Installed();
  return Service ? *Service : RealDialogs();
}

TDialogService* SetDialogService(TDialogService* Service) {
  TDialogService* Old = Installed();
  Installed() = Service;
  return Old;
}

void InstallDialogMessageSink(QWidget* Parent) {
  SetMessageSink([Parent](TMsgType Type, const std::string& Text, TMsgButtons Buttons) {
    return FromCore(Parent, Type, Text, Buttons);
  });
}

void UninstallDialogMessageSink() {
  SetMessageSink(nullptr);
}

namespace {

const char* const MsgNoMemory =
    QT_TRANSLATE_NOOP("TMainForm", "Not enough memory for this command.");
const char* const MsgUnforeseen =
    QT_TRANSLATE_NOOP("TMainForm", "The command stopped on an error that was not foreseen.");

// Set while the message of an error is shown: the box runs its own event
// loop, and an error that follows from the same cause (a view that cannot
// paint) must not stack a box on every repaint.
bool ShowingError = false;

}  // namespace

void ShowUnforeseenError(QWidget* Parent, std::exception_ptr Error) noexcept {
  if (ShowingError) return;
  ShowingError = true;
  try {
    try {
      std::rethrow_exception(Error);
    } catch (const std::bad_alloc&) {
      // What failed has been unwound by now, so the box has memory again.
      DialogService().Message(Parent, TMsgType::Error,
                              QCoreApplication::translate("TMainForm", MsgNoMemory));
    } catch (const std::exception& E) {
      // Our own errors are the core's messages, in its encoding; they are
      // shown here even before the core's messages have their sink.
      DialogService().Message(Parent, TMsgType::Error, CoreText(TranslateText(E.what())));
    } catch (...) {
      DialogService().Message(Parent, TMsgType::Error,
                              QCoreApplication::translate("TMainForm", MsgUnforeseen));
    }
  } catch (...) {
    // Not even the message could be shown; the program goes on.
    std::fputs("vantor: an error could not be shown\n", stderr);
  }
  ShowingError = false;
}

TMsgResult TQtDialogService::Message(QWidget* Parent, TMsgType Type, const QString& Text,
                                     TMsgButtons Buttons) {
  QMessageBox Box(Parent);
  Box.setWindowTitle(QApplication::applicationDisplayName().isEmpty()
                         ? QLatin1String(ProgramTitle)
                         : QApplication::applicationDisplayName());
  Box.setText(Text);
  switch (Type) {
    case TMsgType::Error:
      Box.setIcon(QMessageBox::Critical);
      break;
    case TMsgType::Warning:
      Box.setIcon(QMessageBox::Warning);
      break;
    case TMsgType::Information:
      Box.setIcon(QMessageBox::Information);
      break;
    case TMsgType::Confirmation:
      Box.setIcon(QMessageBox::Question);
      break;
  }
  switch (Buttons) {
    case TMsgButtons::Ok:
      Box.setStandardButtons(QMessageBox::Ok);
      break;
    case TMsgButtons::YesNo:
      Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case TMsgButtons::YesNoCancel:
      Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case TMsgButtons::SaveAsOverwriteCancel: {
      // Save As comes first and is the default: it loses nothing.
      QPushButton* SaveAs = Box.addButton(
          QCoreApplication::translate("TDialogService", "Save &As..."), QMessageBox::AcceptRole);
      QPushButton* Overwrite =
          Box.addButton(QCoreApplication::translate("TDialogService", "&Overwrite"),
                        QMessageBox::DestructiveRole);
      Box.addButton(QMessageBox::Cancel);
      Box.setDefaultButton(SaveAs);
      Box.setEscapeButton(QMessageBox::Cancel);
      Box.exec();
      if (Box.clickedButton() == SaveAs) return TMsgResult::SaveAs;
      if (Box.clickedButton() == Overwrite) return TMsgResult::Overwrite;
      return TMsgResult::Cancel;
    }
  }
  const int Answer = Box.exec();
  // Closing a Yes/No/Cancel box with its window button is Cancel, never Yes.
  if (Buttons == TMsgButtons::YesNoCancel && Box.clickedButton() == nullptr)
    return TMsgResult::Cancel;
  return FromButton(Answer);
}

QString FileDialogStart(const QString& Path) {
  if (Path.isEmpty() || QFileInfo::exists(Path)) return Path;
  // Qt takes the last part of a path that does not exist for a file name,
  // and a folder it cannot find for the current one: the default project
  // folder, not made before the first save, would show up as a file named
  // "Project" in whatever folder the program was started from.
  const QFileInfo Info(Path);
  const QString Name = Info.fileName();
  const bool IsFile = Name.contains(QLatin1Char('.')) || Name.contains(QLatin1Char('*')) ||
                      Name.contains(QLatin1Char('?'));
  QString Folder = IsFile ? Info.absolutePath() : Info.absoluteFilePath();
  while (!QFileInfo(Folder).isDir()) {
    const QString Up = QFileInfo(Folder).absolutePath();
    if (Up == Folder) break;
    Folder = Up;
  }
  return IsFile ? Folder + QLatin1Char('/') + Name : Folder;
}

QString TQtDialogService::OpenFileName(QWidget* Parent, const QString& Caption,
                                       const QString& Folder, const QString& Filter) {
  return QFileDialog::getOpenFileName(Parent, Caption, FileDialogStart(Folder), Filter);
}

QStringList TQtDialogService::OpenFileNames(QWidget* Parent, const QString& Caption,
                                            const QString& Folder, const QString& Filter) {
  return QFileDialog::getOpenFileNames(Parent, Caption, FileDialogStart(Folder), Filter);
}

QString TQtDialogService::SaveFileName(QWidget* Parent, const QString& Caption,
                                       const QString& Folder, const QString& Filter,
                                       const TSaveFileOptions& Options) {
  QFileDialog Dialog(Parent, Caption, FileDialogStart(Folder), Filter);
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setFileMode(QFileDialog::AnyFile);
  if (!Options.DefaultSuffix.isEmpty()) Dialog.setDefaultSuffix(Options.DefaultSuffix);
  Dialog.setOption(QFileDialog::DontConfirmOverwrite, !Options.ConfirmOverwrite);
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return {};
  return Dialog.selectedFiles().first();
}

int TQtDialogService::Exec(QDialog* Dialog) {
  return Dialog->exec();
}

TScriptedDialogs::TScriptedDialogs() : Previous(SetDialogService(this)) {
  PreviousSink =
      SetMessageSink([this](TMsgType Type, const std::string& Text, TMsgButtons Buttons) {
        return Message(nullptr, Type, CoreText(Text), Buttons);
      });
}

TScriptedDialogs::~TScriptedDialogs() {
  SetMessageSink(PreviousSink);
  SetDialogService(Previous);
}

TMsgResult TScriptedDialogs::Message(QWidget*, TMsgType Type, const QString& Text,
                                     TMsgButtons Buttons) {
  Messages.push_back({Type, Text, Buttons});
  if (!Answers.empty()) {
    const TMsgResult Answer = Answers.front();
    Answers.pop_front();
    return Answer;
  }
  switch (Buttons) {
    case TMsgButtons::Ok:
      return TMsgResult::Ok;
    case TMsgButtons::SaveAsOverwriteCancel:
      return TMsgResult::SaveAs;
    default:
      return TMsgResult::Yes;
  }
}

QString TScriptedDialogs::NextFile() {
  if (Files.empty()) return {};
  QString File = Files.front();
  Files.pop_front();
  return File;
}

QString TScriptedDialogs::OpenFileName(QWidget*, const QString& Caption, const QString& Folder,
                                       const QString& Filter) {
  FileDialogs.push_back({Caption, Folder, Filter, false});
  return NextFile();
}

QStringList TScriptedDialogs::OpenFileNames(QWidget*, const QString& Caption, const QString& Folder,
                                            const QString& Filter) {
  FileDialogs.push_back({Caption, Folder, Filter, false});
  const QString Chosen = NextFile();
  return Chosen.isEmpty() ? QStringList() : Chosen.split(QLatin1Char('\n'));
}

QString TScriptedDialogs::SaveFileName(QWidget*, const QString& Caption, const QString& Folder,
                                       const QString& Filter, const TSaveFileOptions&) {
  FileDialogs.push_back({Caption, Folder, Filter, true});
  return NextFile();
}

int TScriptedDialogs::Exec(QDialog* Dialog) {
  DialogsRun.push_back(Dialog->windowTitle());
  return OnExec ? OnExec(Dialog) : QDialog::Rejected;
}
