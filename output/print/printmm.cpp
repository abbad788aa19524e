#include "printmm.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "datetime.h"
#include "qttext.h"
#include "textutil.h"
#include "vantnode.h"

namespace {

Qt::Alignment HorizontalFlag(TColumnAlign Align) {
  switch (Align) {
    case TColumnAlign::Center:
      return Qt::AlignHCenter;
    case TColumnAlign::Right:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

QString Elided(const QFontMetrics& Metrics, const QString& Text, int Width) {
  if (Metrics.horizontalAdvance(Text) <= Width) return Text;
  const QString Shown = Metrics.elidedText(Text, Qt::ElideRight, std::max(0, Width));
  return Shown.isEmpty() ? QStringLiteral("\u2026") : Shown;
}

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

TPrintMM::TPrintMM(const QFont& PrintFont, QWidget* Owner) : OwnerForm(Owner) {
  SetPrintFont(PrintFont);
}

void TPrintMM::SetPrintFont(const QFont& PrintFont) {
  Font = PrintFont;
  // A height in pixels means pixels of the screen (96 per inch): the printed
  // text keeps that size in points, rather than shrinking to so many dots of
  // a printer of 1200 dots per inch.
  if (Font.pixelSize() > 0) Font.setPointSizeF(Font.pixelSize() * 72.0 / 96.0);
  // No ligatures: the text of a PDF is then found and copied as it was
  // written ("fi", not one ligature character).
  Font.setStyleStrategy(QFont::PreferNoShaping);
}

TPrintMM::~TPrintMM() {
  // A job left open by an error ends here rather than with a painter that
  // outlives its printer.
  if (Painter) {
    Painter->end();
    Painter.reset();
  }
}

bool TPrintMM::StartJob() {
  if (!PdfFileName.empty()) {
    FilePrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    FilePrinter->setOutputFormat(QPrinter::PdfFormat);
    FilePrinter->setOutputFileName(QString::fromStdString(PdfFileName));
    FilePrinter->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    Printer = FilePrinter.get();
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
  // The copies are written one after the other by the caller; the printer
  // must not repeat them again.
  CopiesAsked = std::max(1, Printer->copyCount());
  Printer->setCopyCount(1);
  return true;
}

bool TPrintMM::BeginOutput(TOutputMM& AOutput) {
  Output = &AOutput;
  if (Painter) {
    // A job that an error left open gives way to the new one.
    Painter->end();
    Painter.reset();
  }
  if (!StartJob()) return false;

  if (OwnerForm) OwnerForm->setEnabled(false);
  CopiesFinished = 0;
  JobAborted = false;
  PageClosed = false;
  PageNo = 1;

  Printer->setDocName(QtText(AOutput.Title));
  Painter = std::make_unique<QPainter>();
  if (!Painter->begin(Printer)) {
    Painter.reset();
    EnableOwner();
    std::string Message = "The printer cannot start the job.";
    if (!Printer->outputFileName().isEmpty())
      Message = "Cannot print to " + CoreStr(Printer->outputFileName()) + ".";
    throw std::runtime_error(Message);
  }
  if (OwnerForm) {
    if (!AbortDlg) {
      AbortDlg = std::make_unique<TAbortPrintingDlg>();
      AbortDlg->OnAbort = [this] {
        if (Output != nullptr) Output->AbortOutput();
      };
    }
    AbortDlg->TaskStrField->setText(QtText(AOutput.Title));
    AbortDlg->ShowCentred();
    ProcessEvents();
  }

  Painter->setFont(Font);
  Painter->setCompositionMode(QPainter::CompositionMode_Source);
  Painter->setPen(Qt::black);

  ResolutionX = Printer->logicalDpiX();
  ResolutionY = Printer->logicalDpiY();
  ColorCount = Printer->colorMode() == QPrinter::GrayScale ? 2 : Printer->colorCount();
  const QFontMetrics Metrics(Font, Printer);
  LineHeightPx = std::max(1, Metrics.height());
  CharWidthPx = std::max(1, Metrics.averageCharWidth());
  PageWidthPx = Printer->width();
  PageHeightPx = Printer->height();
  Margins[0] = Margins[2] = static_cast<int>(std::lround(0.5 * ResolutionX));
  Margins[1] = Margins[3] = static_cast<int>(std::lround(0.5 * ResolutionY));

  SingleLine = true;
  ResetColumns();
  TopOfPage();
  return true;
}

void TPrintMM::EnableOwner() {
  if (!OwnerForm) return;
  OwnerForm->setEnabled(true);
  OwnerForm->activateWindow();
  OwnerForm->setFocus();
}

void TPrintMM::FinishJob() {
  if (AbortDlg) AbortDlg->hide();
  if (Painter) {
    Painter->end();
    Painter.reset();
  }
  EnableOwner();
}

bool TPrintMM::EndOutput() {
  if (!Painter) return true;
  PageFooter();
  PageClosed = true;
  ++CopiesFinished;
  if (!JobAborted && CopiesFinished < CopiesAsked) return false;
  FinishJob();
  return true;
}

void TPrintMM::AbortOutput() {
  if (!Painter || JobAborted) return;
  JobAborted = true;
  Printer->abort();
  FinishJob();
  // A file has no spooler to drop the job: what was written of it goes.
  if (Printer->outputFormat() == QPrinter::PdfFormat && !Printer->outputFileName().isEmpty())
    QFile::remove(Printer->outputFileName());
  // The writing code may run on to its end; it draws nothing now, and its
  // EndOutput answers true.
  Painter.reset();
}

TOutputRect TPrintMM::ColumnRect(int C) const {
  const int RightEdge = PageWidthPx - Margins[2];
  TOutputRect Rect = CellRect;
  const int FixedCount = static_cast<int>(FixedColumns.size());
  if (C < 0) {
    Rect.Left = Margins[0];
    Rect.Right = RightEdge;
  } else if (C < FixedCount) {
    Rect.Left = FixedColumns[static_cast<size_t>(C)].Left;
    Rect.Right = FixedColumns[static_cast<size_t>(C)].Right;
  } else {
    const int Start = FixedCount > 0 ? FixedColumns.back().Right + Gap : Margins[0];
    Rect.Left = Start + (DefaultWidth + Gap) * (C - FixedCount);
    Rect.Right = DefaultWidth == 0 ? RightEdge : Rect.Left + DefaultWidth;
  }
  Rect.Left = std::min(Rect.Left, RightEdge);
  Rect.Right = std::min(Rect.Right, RightEdge);
  return Rect;
}

TColumnAlign TPrintMM::ColumnAlign(int C) const {
  if (C >= 0 && C < static_cast<int>(FixedColumns.size()))
    return FixedColumns[static_cast<size_t>(C)].Align;
  return DefaultAlign;
}

void TPrintMM::SetColumns(const std::vector<TColumnDef>& Layout, int LastIndex, int AGap,
                          const TColumnDef& DefaultColumn) {
  Gap = AGap * CharWidthPx;
  int FixedCount = LastIndex + 1;
  if (Layout.empty() || Layout.front().Width < 1) FixedCount = 0;
  FixedCount =
      std::clamp(FixedCount, 0, std::min(MaxFixedColumns, static_cast<int>(Layout.size())));
  FixedColumns.clear();
  // What the page has beyond the fixed columns goes to the first column that
  // stretches; on a page too narrow for them that column gives up what is
  // missing, down to a few characters, so that the numbers at the right stay
  // on the page.
  // A column of numbers is as wide as its heading in the print font, so that
  // the heading shows whole in every language while the numbers below need
  // only their own few characters.
  std::vector<int> Widths;
  const std::vector<TQxObject*>* Headings =
      Output && Output->HasHeadings() ? &Output->Headings().List() : nullptr;
  for (int I = 0; I < FixedCount; ++I) {
    const TColumnDef& Def = Layout[static_cast<size_t>(I)];
    int Width = Def.Width * CharWidthPx;
    if (!Def.Stretch && Headings && Painter && I < static_cast<int>(Headings->size()))
      Width = std::max(Width, Painter->fontMetrics().horizontalAdvance(
                                  QtText((*Headings)[static_cast<size_t>(I)]->GetName())) +
                                  CharWidthPx / 2);
    Widths.push_back(Width);
  }
  int Spare = PageWidthPx - Margins[2] - Margins[0];
  for (int I = 0; I < FixedCount; ++I) Spare -= Widths[static_cast<size_t>(I)] + (I > 0 ? Gap : 0);
  constexpr int NarrowestStretch = 10;
  int X = Margins[0];
  for (int I = 0; I < FixedCount; ++I) {
    const TColumnDef& Def = Layout[static_cast<size_t>(I)];
    TFixedColumn Column;
    Column.Left = X;
    int Width = Widths[static_cast<size_t>(I)];
    if (Def.Stretch && Spare != 0) {
      Width = std::max(Width + Spare, std::min(Width, NarrowestStretch * CharWidthPx));
      Spare = 0;
    }
    X += Width;
    Column.Right = X;
    Column.Align = Def.Align;
    FixedColumns.push_back(Column);
    X += Gap;
  }
  DefaultWidth = DefaultColumn.Width * CharWidthPx;
  DefaultAlign = DefaultColumn.Align;
  ColumnIndex = 0;
  const TOutputRect Rect = ColumnRect(0);
  CellRect.Left = Rect.Left;
  CellRect.Right = Rect.Right;
}

void TPrintMM::ResetColumns() {
  Gap = 0;
  FixedColumns.clear();
  DefaultWidth = 0;
  DefaultAlign = TColumnAlign::Left;
  ColumnIndex = 0;
  const TOutputRect Rect = ColumnRect(0);
  CellRect.Left = Rect.Left;
  CellRect.Right = Rect.Right;
}

void TPrintMM::NextColumn() {
  ++ColumnIndex;
  const TOutputRect Rect = ColumnRect(ColumnIndex);
  CellRect.Left = Rect.Left;
  CellRect.Right = Rect.Right;
}

void TPrintMM::NextLine() {
  CellRect.Top += LineHeightPx;
  CellRect.Bottom += LineHeightPx;
  ColumnIndex = 0;
  const TOutputRect Rect = ColumnRect(0);
  CellRect.Left = Rect.Left;
  CellRect.Right = Rect.Right;
}

void TPrintMM::TopOfPage() {
  CellRect.Top = Margins[1];
  CellRect.Bottom = CellRect.Top + LineHeightPx;
  ColumnIndex = 0;
  const TOutputRect Rect = ColumnRect(0);
  CellRect.Left = Rect.Left;
  CellRect.Right = Rect.Right;
}

void TPrintMM::DrawText(const std::string& Text, const TOutputRect& Rect, TColumnAlign Align) {
  if (!Painter || JobAborted || Rect.IsEmpty()) return;
  // No mnemonic flag: ampersands print as they are.
  int Flags = static_cast<int>(HorizontalFlag(Align)) | Qt::AlignTop;
  Flags |= SingleLine ? Qt::TextSingleLine : Qt::TextWordWrap;
  QString Shown = QtText(Text);
  // Cut at the column's edge, a right-aligned number would lose its leading
  // digits and read as another number.
  if (SingleLine) Shown = Elided(Painter->fontMetrics(), Shown, Rect.Right - Rect.Left);
  Painter->drawText(QRect(QPoint(Rect.Left, Rect.Top), QPoint(Rect.Right - 1, Rect.Bottom - 1)),
                    Flags, Shown);
}

std::vector<std::string> TPrintMM::FitToColumn(const std::string& Line, int Column) {
  if (!Painter || JobAborted) return {Line};
  const QFontMetrics Metrics = Painter->fontMetrics();
  const TOutputRect Rect = ColumnRect(Column);
  const int Width = Rect.Right - Rect.Left;
  if (Width <= 0 || Metrics.horizontalAdvance(QtText(Line)) <= Width) return {Line};
  // Whole words while they fit; a word wider than the column is broken.
  std::vector<std::string> Pieces;
  QString Piece;
  auto Flush = [&] {
    Pieces.push_back(CoreStr(Piece));
    Piece.clear();
  };
  for (const QString& Word : QtText(Line).split(u' ')) {
    const QString Joined = Piece.isEmpty() ? Word : Piece + u' ' + Word;
    if (Metrics.horizontalAdvance(Joined) <= Width) {
      Piece = Joined;
      continue;
    }
    if (!Piece.isEmpty()) Flush();
    for (const QChar C : Word) {
      if (!Piece.isEmpty() && Metrics.horizontalAdvance(Piece + C) > Width) Flush();
      Piece += C;
    }
  }
  if (!Piece.isEmpty() || Pieces.empty()) Flush();
  return Pieces;
}

void TPrintMM::EnsureRoom(int Extra) {
  if (!Painter || JobAborted) return;
  if (PageClosed || PageHeightPx - Margins[3] < (2 + Extra) * LineHeightPx + CellRect.Bottom) {
    if (!PageClosed) PageFooter();
    PageClosed = false;
    Printer->newPage();
    ++PageNo;
    TopOfPage();
    // The Abort button works between pages.
    if (AbortDlg && AbortDlg->isVisible()) ProcessEvents();
    if (!Painter || JobAborted) return;
  }
  if (CellRect.Top == Margins[1]) PageHeader();
}

void TPrintMM::PageHeader() {
  HeadingsEndTop = -1;
  const TOutputRect Line = ColumnRect(-1);
  CellRect.Left = Line.Left;
  CellRect.Right = Line.Right;
  DrawText(Output->Title, CellRect, TColumnAlign::Left);
  DrawText(Output->Subtitle, CellRect, TColumnAlign::Center);
  DrawText("Date: " + FormatShortDate(Output->OutputDate()), CellRect, TColumnAlign::Right);
  NextLine();
  NextLine();
  // Tables carry their column headings onto every page.
  if (Output->HasHeadings()) {
    TOutputTarget::WriteHeadings(Output->Headings());
    HeadingsEndTop = CellRect.Top;
  }
}

void TPrintMM::WriteHeadings(const TCollection& Headings) {
  // A heading alone at the foot of a page would stand apart from its rows.
  EnsureRoom(1);
  if (ColumnIndex == 0 && CellRect.Top == HeadingsEndTop) return;
  TOutputTarget::WriteHeadings(Headings);
}

void TPrintMM::PageFooter() {
  TOutputRect Line = ColumnRect(-1);
  Line.Bottom = PageHeightPx - Margins[3];
  Line.Top = Line.Bottom - LineHeightPx;
  CellRect = Line;
  DrawText("Page: " + std::to_string(PageNo), CellRect, TColumnAlign::Right);
  NextLine();
}

void TPrintMM::AddField(const std::string& Text) {
  EnsureRoom();
  DrawText(Text, CellRect, ColumnAlign(ColumnIndex));
  NextColumn();
}

void TPrintMM::AddLastField(const std::string& Text) {
  AddField(Text);
  NextLine();
}

void TPrintMM::EndLine() {
  EnsureRoom();
  NextLine();
}

void TPrintMM::DrawObject(const TOutputObject& Object) {
  if (Object.Node == nullptr) return;
  // Without a renderer the line's name stands indented by its level below
  // the phase, as the outline shows it.
  TOutputRect Rect = CellRect;
  const int Level = std::max(0, Object.Node->Depth() - 2);
  Rect.Left = std::min(Rect.Right, Rect.Left + 2 * Level * CharWidthPx);
  DrawText(Object.Node->Name, Rect, TColumnAlign::Left);
}

void TPrintMM::AddObject(const TOutputObject& Object) {
  EnsureRoom();
  if (Painter && !JobAborted) {
    if (Output->OnOutputObject)
      Output->OnOutputObject(*Output, Object, omPrinter, CellRect);
    else
      DrawObject(Object);
  }
  NextColumn();
}
