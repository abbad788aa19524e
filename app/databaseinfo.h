// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Help > Information On Database: the user picks one of the open databases
// with the database selection dialog, and a window shows its name, method,
// number, date, process count and comment.
//
//   ShowDatabaseInformation(Window, SelectDlg, OpenDatabases);

#include <QDialog>
#include <array>

class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QPlainTextEdit;
class TObjStrList;
class TSelectDatabaseDlg;
class TVantDB;

// The processes of all categories of a database.
int ProcessCount(const TVantDB& Db);

class TDatabaseInfoDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TDatabaseInfoDlg(const TVantDB& Db, QWidget* Parent = nullptr);

  QLabel* NameField = nullptr;
  QLabel* MethodField = nullptr;
  QLabel* NumberField = nullptr;
  QLabel* DateField = nullptr;
  QLabel* CountField = nullptr;
  QPlainTextEdit* CommentField = nullptr;

 protected:
  void changeEvent(QEvent* Event) override;

 private:
  void RetranslateUi();
  QFormLayout* Form = nullptr;
  // The captions of the fields, in their order.
  std::array<QLabel*, 6> Captions{};
  QDialogButtonBox* Buttons = nullptr;
};

// Asks for a database of Databases under the caption "Select database" and
// shows its information; nothing when the user cancels. False when none was
// picked.
bool ShowDatabaseInformation(QWidget* Parent, TSelectDatabaseDlg& Select, TObjStrList& Databases);
