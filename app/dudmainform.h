// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The base of the program's main window. The editor knows only this class: an
// edit view asks the main window to bring its commands up to date through
// UpdateCommands after every change of position, editing state or change mark.

#include <QMainWindow>

class TDudMainForm : public QMainWindow {
 public:
  using QMainWindow::QMainWindow;

  // Kept for windows that answer it; does nothing here.
  virtual void DudMethod(int) {}
  // Enables and disables the commands; the main window overrides it.
  virtual void UpdateCommands() {}
};
