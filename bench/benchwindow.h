// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A started main window for the benchmarks, with its settings in a temporary
// folder and every dialog accepted.

#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "dialogservice.h"
#include "mainform.h"

struct TBenchWindow {
  QTemporaryDir Dir;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TMainForm> Window;

  TBenchWindow() {
    for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(Format, QSettings::UserScope, Dir.path() + "/user");
      QSettings::setPath(Format, QSettings::SystemScope, Dir.path() + "/system");
    }
    Dialogs.OnExec = [](QDialog*) { return int(QDialog::Accepted); };
    Window = std::make_unique<TMainForm>();
    Window->show();
    Window->FormActivate();
    Window->resize(900, 600);
  }
  ~TBenchWindow() {
    Window->SetModified(false);
    Window.reset();
  }
  // A file in the temporary folder, in the system's encoding.
  std::string File(const std::string& Name) const {
    return QFile::encodeName(Dir.path()).toStdString() + "/" + Name;
  }
};
