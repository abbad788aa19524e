// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixture of the main window tests: settings in temporary folders, the
// dialog service answering every question, and helpers that drive the
// window's views.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "cellmanager.h"
#include "databasedlgs.h"
#include "databaseform.h"
#include "dialogservice.h"
#include "displaymode.h"
#include "graphform.h"
#include "mainform.h"
#include "mainwidgets.h"
#include "project.h"
#include "qxclipboard.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"

const QString Kettle = QStringLiteral(VANTOR_BINARY_DIR "/examples/kettle.vpj");
const QString FilterProject = QStringLiteral(VANTOR_BINARY_DIR "/examples/water-filter.vpj");

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(Format, QSettings::UserScope, Dir.path() + "/user");
      QSettings::setPath(Format, QSettings::SystemScope, Dir.path() + "/system");
    }
    Dialogs = std::make_unique<TScriptedDialogs>();
    Dialogs->OnExec = [](QDialog*) { return int(QDialog::Accepted); };
  }
  void TearDown() override {
    if (Window) {
      Window->SetModified(false);
      Window.reset();
    }
    Dialogs.reset();
    ::ShowCO2 = false;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path() + "/gone");
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, Dir.path() + "/gone");
  }

  // The process browser, which a new process line opens at once, is
  // cancelled; other dialogs (the start-up notice) are accepted.
  void CancelProcessBrowser() {
    Dialogs->OnExec = [](QDialog* D) {
      if (!dynamic_cast<TDatabaseForm*>(D)) return int(QDialog::Accepted);
      D->reject();
      return D->result();
    };
  }

  // A line without a process under Parent, as files of older versions may
  // hold it; the pages are built again. Answers the line.
  TVantNode& AddBlankLine(TVantNode& Parent) {
    auto Line = std::make_unique<TVantNode>(0);
    Line->Kind = nkNone;
    Line->UnitId = 28;
    Line->ProcessUnit = 28;
    TVantNode& Added = *Line;
    Parent.AddChild(std::move(Line));
    Window->ShowProject();
    return Added;
  }

  // Writes values of the user store before the window reads them.
  void Store(const QString& Key, const QVariant& Value) {
    QSettings S(QSettings::NativeFormat, QSettings::UserScope, "KELMAR", "Vantor 1.4");
    S.setValue(Key, Value);
  }
  QVariant Stored(const QString& Key) {
    QSettings S(QSettings::NativeFormat, QSettings::UserScope, "KELMAR", "Vantor 1.4");
    return S.value(Key);
  }

  TMainForm& Start(const QString& Open = QString()) {
    Window = std::make_unique<TMainForm>();
    Window->OpenAtStartup = Open;
    Window->show();
    Window->FormActivate();
    QApplication::setActiveWindow(Window.get());
    return *Window;
  }
  // Starts the window on a project as a test begins with it: open,
  // unmodified (bringing its linked life cycles up to date may have changed
  // it) and no message kept.
  TMainForm& StartClean(const QString& File) {
    TMainForm& W = Start(File);
    EXPECT_TRUE(W.ProjectOpen());
    W.SetModified(false);
    Dialogs->Messages.clear();
    return W;
  }
  // Closes the window as the user does; answers whether it closed.
  bool Close() {
    Window->close();
    return !Window->isVisible();
  }
  bool Asked(const QString& Text) const {
    for (const auto& M : Dialogs->Messages)
      if (M.Text == Text) return true;
    return false;
  }

  TProject& Project() { return *Window->CurrentProject(); }
  TPhaseEditView& View(int Page) { return *Window->EditView(Page); }
  int RowOf(int Page, const std::string& Name) {
    for (int Row = 0; Row < Window->OutLine(Page)->Count(); ++Row)
      if (Window->NodeAt(Page, Row)->Name == Name) return Row;
    return -1;
  }
  // Makes the line of the page current on its Item cell.
  void Go(int Page, int Row) {
    Window->SetActivePage(Page);
    View(Page).SelectCellById(Page, Row, pcItem);
  }
  QWidget* Editor(int Page) {
    TCellManager* M = View(Page).CellManagerObj();
    return M ? M->Editor : nullptr;
  }
  // A number as the user types it and the window shows it: with the decimal
  // separator of the user's locale.
  static std::string LocalNumber(std::string Text) {
    for (char& C : Text)
      if (C == '.') C = DecimalSeparator();
    return Text;
  }
  // Goes to a cell, opens its editor, types and presses Enter.
  void TypeInto(int Page, int Row, int Cell, const char* Text) {
    Window->SetActivePage(Page);
    // On a real X server the page is shown by events, and only a shown
    // view takes the focus.
    QApplication::processEvents();
    View(Page).setFocus();
    View(Page).SelectCellById(Page, Row, Cell);
    QTest::keyClick(&View(Page), Qt::Key_F2);
    ASSERT_TRUE(View(Page).Editing());
    QTest::keyClicks(Editor(Page), Text);
    QTest::keyClick(Editor(Page), Qt::Key_Return);
  }

  // A copy of an example project in the temporary folder.
  QString CopyOf(const QString& Example, const QString& Name) {
    const QString Path = Dir.path() + "/" + Name;
    QFile::remove(Path);
    EXPECT_TRUE(QFile::copy(Example, Path));
    QFile(Path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return Path;
  }

  // Update Processes answered with the database the kettle was built with,
  // opened again.
  void UpdateFromTheSampleDatabase() {
    Dialogs->OnExec = [](QDialog* D) {
      if (auto* Update = qobject_cast<TUpdateDatabaseDlg*>(D)) {
        Update->ListBox->SetItemIndex(0);
        Update->UpdateClick();
        return int(Update->Changed() ? QDialog::Accepted : QDialog::Rejected);
      }
      if (auto* Select = qobject_cast<TSelectDatabaseDlg*>(D)) {
        for (int I = 0; Select->ListBox->ItemAt(I); ++I)
          if (static_cast<TVantDB*>(Select->ListBox->ItemAt(I))->Name.starts_with("Sample GHG"))
            Select->ListBox->SetItemIndex(I);
        return int(QDialog::Accepted);
      }
      return int(QDialog::Rejected);
    };
  }

  QTemporaryDir Dir;
  std::unique_ptr<TScriptedDialogs> Dialogs;
  std::unique_ptr<TMainForm> Window;
};
