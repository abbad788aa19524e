// SPDX-License-Identifier: GPL-3.0-or-later
#include "printmm.h"

#include <QApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void ProcessEvents() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

}  // namespace

// The printing window.

TAbortPrintingDlg::TAbortPrintingDlg(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("Printing"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  setModal(false);
  TaskStrField = new QLabel(this);
  TaskStrField->setAlignment(Qt::AlignCenter);
  TaskStrField->setTextFormat(Qt::PlainText);
  TaskStrField->setMinimumWidth(240);
  AbortBtn = new QPushButton(QStringLiteral("&Abort"), this);
  AbortBtn->setDefault(true);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(TaskStrField);
  Layout->addWidget(AbortBtn, 0, Qt::AlignHCenter);
  connect(AbortBtn, &QPushButton::clicked, this, [this] { AbortBtnClick(); });
}

void TAbortPrintingDlg::ShowCentred() {
  adjustSize();
  if (const QScreen* Screen = QGuiApplication::primaryScreen())
    move(Screen->availableGeometry().center() - rect().center());
  show();
  raise();
}

void TAbortPrintingDlg::AbortBtnClick() {
  if (OnAbort) OnAbort();
  hide();
}

void TAbortPrintingDlg::reject() {
  AbortBtnClick();
}

// The printer target.

TPrintMM::TPrintMM(const QFont& PrintFont, QWidget* Owner) : TPageMM(PrintFont), OwnerForm(Owner) {}

TPrintMM::~TPrintMM() {
  EndPainter();
}

bool TPrintMM::StartJob() {
  if (!PdfFileName.empty()) {
    FilePrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    FilePrinter->setOutputFormat(QPrinter::PdfFormat);
    FilePrinter->setOutputFileName(QString::fromStdString(PdfFileName));
    FilePrinter->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    Printer = FilePrinter.get();
    Device = Printer;
    CopiesAsked = std::max(1, PdfCopies);
    return true;
  }
  if (!DialogPrinter) DialogPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog Dialog(DialogPrinter.get(), OwnerForm);
  Dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  Dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
  const int Result = ExecDialog ? ExecDialog(&Dialog) : Dialog.exec();
  if (Result != QDialog::Accepted) return false;
  Printer = DialogPrinter.get();
  Device = Printer;
  // The copies are written one after the other by the caller; the printer
  // must not repeat them again.
  CopiesAsked = std::max(1, Printer->copyCount());
  Printer->setCopyCount(1);
  return true;
}

QString TPrintMM::DeviceFileName() const {
  // A file has no spooler to drop the job.
  if (Printer->outputFormat() != QPrinter::PdfFormat) return QString();
  return Printer->outputFileName();
}

int TPrintMM::DeviceColors() const {
  return Printer->colorMode() == QPrinter::GrayScale ? 2 : Printer->colorCount();
}

void TPrintMM::SetDocumentName(const QString& Name) {
  Printer->setDocName(Name);
}

void TPrintMM::JobStarting() {
  if (OwnerForm) OwnerForm->setEnabled(false);
}

void TPrintMM::JobStarted(const QString& Title) {
  if (!OwnerForm) return;
  if (!AbortDlg) {
    AbortDlg = std::make_unique<TAbortPrintingDlg>();
    AbortDlg->OnAbort = [this] {
      if (Output != nullptr) Output->AbortOutput();
    };
  }
  AbortDlg->TaskStrField->setText(Title);
  AbortDlg->ShowCentred();
  ProcessEvents();
}

void TPrintMM::JobEnding() {
  if (AbortDlg) AbortDlg->hide();
}

void TPrintMM::JobEnded() {
  if (!OwnerForm) return;
  OwnerForm->setEnabled(true);
  OwnerForm->activateWindow();
  OwnerForm->setFocus();
}

void TPrintMM::AbortDevice() {
  Printer->abort();
}

void TPrintMM::PageDone() {
  // The Abort button works between pages.
  if (AbortDlg && AbortDlg->isVisible()) ProcessEvents();
}
