// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "pagemm.h"

class QLabel;
class QPrinter;
class QPushButton;
class QWidget;

// The small window that stays on top while a job prints: the job's title
// and the button that stops it.
class TAbortPrintingDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TAbortPrintingDlg(QWidget* Parent = nullptr);

  QLabel* TaskStrField = nullptr;
  QPushButton* AbortBtn = nullptr;
  // What the Abort button does before the window closes.
  std::function<void()> OnAbort;

  // Shows the window without blocking, centred on the screen.
  void ShowCentred();
  void AbortBtnClick();
  // Escape and the window's close button stop the job as Abort does.
  void reject() override;
};

// The printer target of the output module: the pages of the page target
// (pagemm.h) on a printer. Printing goes through the print dialog, which
// offers a PDF file as well. Setting PdfFileName prints to that PDF file
// without any dialog instead, on an A4 page without printer margins: this is
// how the tests print.
class TPrintMM : public TPageMM {
 public:
  // Owner is the window disabled while a job runs, and only with an owner
  // is the printing window with its Abort button shown.
  explicit TPrintMM(const QFont& PrintFont, QWidget* Owner = nullptr);
  ~TPrintMM() override;

  // Runs the print dialog and answers its result; the desktop program sends
  // it through its dialog service, so that tests answer it. Unset: exec.
  std::function<int(QDialog*)> ExecDialog;

  void SetOwner(QWidget* Owner) { OwnerForm = Owner; }

  // The printing window, while one is shown.
  TAbortPrintingDlg* AbortDialog() const { return AbortDlg.get(); }

 protected:
  bool StartJob() override;
  QString DeviceFileName() const override;
  int DeviceColors() const override;
  void SetDocumentName(const QString& Name) override;
  void JobStarting() override;
  void JobStarted(const QString& Title) override;
  void JobEnding() override;
  void JobEnded() override;
  void AbortDevice() override;
  void PageDone() override;

 private:
  QPointer<QWidget> OwnerForm;
  // The printer the dialog sets up, kept from job to job; a file job gets a
  // printer of its own.
  std::unique_ptr<QPrinter> DialogPrinter;
  std::unique_ptr<QPrinter> FilePrinter;
  QPrinter* Printer = nullptr;
  std::unique_ptr<TAbortPrintingDlg> AbortDlg;
};
