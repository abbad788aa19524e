// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one road by which the desktop program asks the user anything: message
// boxes, file dialogs and modal dialogs. Windows never call QMessageBox,
// QFileDialog or QDialog::exec themselves; they ask DialogService(), which the
// program backs with real dialogs and tests back with a scripted answerer.
//
// How a window uses it:
//   DialogService().Message(this, TMsgType::Warning, Text);
//   if (DialogService().Message(this, TMsgType::Confirmation, Q, TMsgButtons::YesNo)
//       == TMsgResult::Yes) ...
//   QString File = DialogService().OpenFileName(this, Caption, Folder, Filter);
//   if (DialogService().Exec(Dialog) == QDialog::Accepted) ...
// Messages of the core (ShowMessage) reach the same service once
// InstallDialogMessageSink has run.

#include <QString>
#include <QStringList>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "textutil.h"

class QDialog;
class QWidget;

// What a save dialog offers besides its caption, folder and filter.
struct TSaveFileOptions {
  QString DefaultSuffix;         // added when the typed name has none ("vpj")
  bool ConfirmOverwrite = true;  // ask before an existing file is chosen
};

class TDialogService {
 public:
  virtual ~TDialogService() = default;

  // A message box with the program's title; the answer for Ok-only boxes is Ok.
  virtual TMsgResult Message(QWidget* Parent, TMsgType Type, const QString& Text,
                             TMsgButtons Buttons = TMsgButtons::Ok) = 0;
  // The chosen file, or an empty text when the user cancelled.
  virtual QString OpenFileName(QWidget* Parent, const QString& Caption, const QString& Folder,
                               const QString& Filter) = 0;
  virtual QStringList OpenFileNames(QWidget* Parent, const QString& Caption, const QString& Folder,
                                    const QString& Filter) = 0;
  virtual QString SaveFileName(QWidget* Parent, const QString& Caption, const QString& Folder,
                               const QString& Filter, const TSaveFileOptions& Options) = 0;
  // Runs a modal dialog and answers its result (QDialog::Accepted or Rejected).
  virtual int Exec(QDialog* Dialog) = 0;
};

// The service in use; never nil. Until a program installs one, the real
// dialogs serve.
TDialogService& DialogService();
// Installs a service (not owned) and answers the one it replaces; nil restores
// the real dialogs.
TDialogService* SetDialogService(TDialogService* Service);

// Routes the core's messages (ShowMessage) through DialogService(), with the
// given window as the parent of the boxes; UninstallDialogMessageSink gives
// the core its default sink back.
void InstallDialogMessageSink(QWidget* Parent);
void UninstallDialogMessageSink();

// Qt cannot carry an exception through its event loop: one that escapes from
// our code ends the program and the user's unsaved work with it. So every
// place where Qt calls into our code (a widget's event handler, a slot, a
// timer) runs its work through Guarded. An exception that leaves the work is
// shown as an error (lack of memory as "Not enough memory for this
// command.", our own errors with their message, anything else as an error
// not foreseen) and goes no further; the answer is then false. Parent is the
// window the message belongs to.
//
//   connect(A, &QAction::triggered, this, [this] { Guarded(this, [this] { Save1Click(); }); });
//   bool TView::event(QEvent* E) {
//     bool Done = true;
//     Guarded(this, [&] { Done = TBase::event(E); });
//     return Done;
//   }
//
// A command that fails this way must leave the project as it found it: work
// that changes the project puts its change in place only once nothing that
// can fail is left (an undo step is pushed after the change is complete).
void ShowUnforeseenError(QWidget* Parent, std::exception_ptr Error) noexcept;

template <class TWork>
bool Guarded(QWidget* Parent, TWork&& Work) noexcept {
  try {
    std::forward<TWork>(Work)();
    return true;
  } catch (...) {
    ShowUnforeseenError(Parent, std::current_exception());
    return false;
  }
}

// Where the real file dialogs start for a folder (or a file in a folder, a
// name with an extension or a wildcard) that callers give: a path that does
// not exist starts in the nearest folder above it that does, keeping only
// a file name.
QString FileDialogStart(const QString& Path);

// The real dialogs of Qt.
class TQtDialogService : public TDialogService {
 public:
  TMsgResult Message(QWidget* Parent, TMsgType Type, const QString& Text,
                     TMsgButtons Buttons) override;
  QString OpenFileName(QWidget* Parent, const QString& Caption, const QString& Folder,
                       const QString& Filter) override;
  QStringList OpenFileNames(QWidget* Parent, const QString& Caption, const QString& Folder,
                            const QString& Filter) override;
  QString SaveFileName(QWidget* Parent, const QString& Caption, const QString& Folder,
                       const QString& Filter, const TSaveFileOptions& Options) override;
  int Exec(QDialog* Dialog) override;
};

// The answerer of tests: it records every question and answers from queues
// that the test fills; an empty queue answers the default (Ok or Yes for
// messages, Save As where it is offered, cancel for file dialogs, Rejected
// for dialogs). While it is installed it also becomes the core's message
// sink, so a test sees every box.
//
//   TScriptedDialogs Dialogs;                 // installs itself
//   Dialogs.Answers.push_back(TMsgResult::No);
//   Dialogs.Files.push_back("/tmp/x.vpj");
//   Dialogs.OnExec = [](QDialog* D) { ...drive D...; return QDialog::Accepted; };
//   ... EXPECT_EQ(Dialogs.Messages.back().Text, "...");
class TScriptedDialogs : public TDialogService {
 public:
  struct TAsked {
    TMsgType Type;
    QString Text;
    TMsgButtons Buttons;
  };
  struct TFileAsked {
    QString Caption;
    QString Folder;
    QString Filter;
    bool Save;
  };

  TScriptedDialogs();
  ~TScriptedDialogs() override;
  TScriptedDialogs(const TScriptedDialogs&) = delete;
  TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;

  std::deque<TMsgResult> Answers;
  std::deque<QString> Files;  // for open (one or several, split at '\n') and save
  std::function<int(QDialog*)> OnExec;

  std::vector<TAsked> Messages;
  std::vector<TFileAsked> FileDialogs;
  std::vector<QString> DialogsRun;  // window titles of the dialogs run

  TMsgResult Message(QWidget* Parent, TMsgType Type, const QString& Text,
                     TMsgButtons Buttons) override;
  QString OpenFileName(QWidget* Parent, const QString& Caption, const QString& Folder,
                       const QString& Filter) override;
  QStringList OpenFileNames(QWidget* Parent, const QString& Caption, const QString& Folder,
                            const QString& Filter) override;
  QString SaveFileName(QWidget* Parent, const QString& Caption, const QString& Folder,
                       const QString& Filter, const TSaveFileOptions& Options) override;
  int Exec(QDialog* Dialog) override;

 private:
  QString NextFile();
  TDialogService* Previous;
  TMessageSink PreviousSink;
};
