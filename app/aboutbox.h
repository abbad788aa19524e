// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: title, version, the notice that the results are estimates,
// and the licences of the bundled sample data and of Qt. It is also the
// start-up notice: the program goes on only when it is closed with OK.
//
//   TAboutBox Box(Window);
//   bool Confirmed = DialogService().Exec(&Box) == QDialog::Accepted;

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QTextBrowser;

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* Parent = nullptr);

  // The notice shown at every start.
  static QString Disclaimer();
  // The licences, as HTML.
  static QString Licences();

 protected:
  void changeEvent(QEvent* Event) override;

 private:
  void RetranslateUi();
  QLabel* Icon = nullptr;
  QLabel* Title = nullptr;
  QLabel* Notice = nullptr;
  QLabel* LicenceCaption = nullptr;
  QTextBrowser* LicenceText = nullptr;
  QDialogButtonBox* Buttons = nullptr;
};
