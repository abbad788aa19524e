// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagemm.h"

#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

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

}  // namespace

TPageMM::TPageMM(const QFont& PrintFont) {
  SetPrintFont(PrintFont);
}

void TPageMM::SetPrintFont(const QFont& PrintFont) {
  Font = PrintFont;
  // A height in pixels means pixels of the screen (96 per inch): the printed
  // text keeps that size in points, rather than shrinking to so many dots of
  // a printer of 1200 dots per inch.
  if (Font.pixelSize() > 0) Font.setPointSizeF(Font.pixelSize() * 72.0 / 96.0);
  // No ligatures: the text of a PDF is then found and copied as it was
  // written ("fi", not one ligature character).
  Font.setStyleStrategy(QFont::PreferNoShaping);
}

TPageMM::~TPageMM() {
  EndPainter();
}

void TPageMM::EndPainter() {
  // A job left open by an error ends here rather than with a painter that
  // outlives its device.
  if (Painter) {
    Painter->end();
    Painter.reset();
  }
}

bool TPageMM::StartJob() {
  PdfWriter = std::make_unique<QPdfWriter>(QString::fromStdString(PdfFileName));
  PdfWriter->setResolution(1200);
  PdfWriter->setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  Device = PdfWriter.get();
  CopiesAsked = std::max(1, PdfCopies);
  return true;
}

QString TPageMM::DeviceFileName() const {
  return PdfWriter && Device == PdfWriter.get() ? QString::fromStdString(PdfFileName) : QString();
}

int TPageMM::DeviceColors() const {
  return Device->colorCount();
}

void TPageMM::SetDocumentName(const QString& Name) {
  if (PdfWriter && Device == PdfWriter.get()) PdfWriter->setTitle(Name);
}

bool TPageMM::BeginOutput(TOutputMM& AOutput) {
  Output = &AOutput;
  if (Painter) {
    // A job that an error left open gives way to the new one.
    Painter->end();
    Painter.reset();
  }
  if (!StartJob()) return false;

  JobStarting();
  CopiesFinished = 0;
  JobAborted = false;
  PageClosed = false;
  PageNo = 1;

  SetDocumentName(QtText(AOutput.Title));
  Painter = std::make_unique<QPainter>();
  if (!Painter->begin(Device)) {
    Painter.reset();
    JobEnded();
    std::string Message = "The printer cannot start the job.";
    if (!DeviceFileName().isEmpty()) Message = "Cannot print to " + CoreStr(DeviceFileName()) + ".";
    throw std::runtime_error(Message);
  }
  JobStarted(QtText(AOutput.Title));

  Painter->setFont(Font);
  Painter->setCompositionMode(QPainter::CompositionMode_Source);
  Painter->setPen(Qt::black);

  ResolutionX = Device->logicalDpiX();
  ResolutionY = Device->logicalDpiY();
  ColorCount = DeviceColors();
  const QFontMetrics Metrics(Font, Device);
  LineHeightPx = std::max(1, Metrics.height());
  CharWidthPx = std::max(1, Metrics.averageCharWidth());
  PageWidthPx = Device->width();
  PageHeightPx = Device->height();
  Margins[0] = Margins[2] = static_cast<int>(std::lround(0.5 * ResolutionX));
  Margins[1] = Margins[3] = static_cast<int>(std::lround(0.5 * ResolutionY));

  SingleLine = true;
  ResetColumns();
  TopOfPage();
  return true;
}

void TPageMM::FinishJob() {
  JobEnding();
  if (Painter) {
    Painter->end();
    Painter.reset();
  }
  JobEnded();
}

bool TPageMM::EndOutput() {
  if (!Painter) return true;
  PageFooter();
  PageClosed = true;
  ++CopiesFinished;
  if (!JobAborted && CopiesFinished < CopiesAsked) return false;
  FinishJob();
  return true;
}

void TPageMM::AbortOutput() {
  if (!Painter || JobAborted) return;
  JobAborted = true;
  AbortDevice();
  FinishJob();
  // A file has no spooler to drop the job: what was written of it goes.
  if (!DeviceFileName().isEmpty()) QFile::remove(DeviceFileName());
  // The writing code may run on to its end; it draws nothing now, and its
  // EndOutput answers true.
  Painter.reset();
}

TOutputRect TPageMM::ColumnRect(int C) const {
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

TColumnAlign TPageMM::ColumnAlign(int C) const {
  if (C >= 0 && C < static_cast<int>(FixedColumns.size()))
    return FixedColumns[static_cast<size_t>(C)].Align;
  return DefaultAlign;
}

void TPageMM::SetColumns(const std::vector<TColumnDef>& Layout, int LastIndex, int AGap,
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

void TPageMM::ResetColumns() {
  Gap = 0;
  FixedColumns.clear();
  DefaultWidth = 0;
  DefaultAlign = TColumnAlign::Left;
  ColumnIndex = 0;
  const TOutputRect Rect = ColumnRect(0);
  CellRect.Left = Rect.Left;
  CellRect.Right = Rect.Right;
}

void TPageMM::NextColumn() {
  ++ColumnIndex;
  const TOutputRect Rect = ColumnRect(ColumnIndex);
  CellRect.Left = Rect.Left;
  CellRect.Right = Rect.Right;
}

void TPageMM::NextLine() {
  CellRect.Top += LineHeightPx;
  CellRect.Bottom += LineHeightPx;
  ColumnIndex = 0;
  const TOutputRect Rect = ColumnRect(0);
  CellRect.Left = Rect.Left;
  CellRect.Right = Rect.Right;
}

void TPageMM::TopOfPage() {
  CellRect.Top = Margins[1];
  CellRect.Bottom = CellRect.Top + LineHeightPx;
  ColumnIndex = 0;
  const TOutputRect Rect = ColumnRect(0);
  CellRect.Left = Rect.Left;
  CellRect.Right = Rect.Right;
}

void TPageMM::DrawText(const std::string& Text, const TOutputRect& Rect, TColumnAlign Align) {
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

std::vector<std::string> TPageMM::FitToColumn(const std::string& Line, int Column) {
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

void TPageMM::EnsureRoom(int Extra) {
  if (!Painter || JobAborted) return;
  if (PageClosed || PageHeightPx - Margins[3] < (2 + Extra) * LineHeightPx + CellRect.Bottom) {
    if (!PageClosed) PageFooter();
    PageClosed = false;
    Device->newPage();
    ++PageNo;
    TopOfPage();
    PageDone();
    if (!Painter || JobAborted) return;
  }
  if (CellRect.Top == Margins[1]) PageHeader();
}

void TPageMM::PageHeader() {
  HeadingsEndTop = -1;
  const TOutputRect Line = ColumnRect(-1);
  CellRect.Left = Line.Left;
  CellRect.Right = Line.Right;
  DrawText(Output->Title, CellRect, TColumnAlign::Left);
  DrawText(Output->Subtitle, CellRect, TColumnAlign::Center);
  // In the user's language, as the report's own texts.
  DrawText(FormatMsg("Date: %s", FormatShortDate(Output->OutputDate())), CellRect,
           TColumnAlign::Right);
  NextLine();
  NextLine();
  // Tables carry their column headings onto every page.
  if (Output->HasHeadings()) {
    TOutputTarget::WriteHeadings(Output->Headings());
    HeadingsEndTop = CellRect.Top;
  }
}

void TPageMM::WriteHeadings(const TCollection& Headings) {
  // A heading alone at the foot of a page would stand apart from its rows.
  EnsureRoom(1);
  if (ColumnIndex == 0 && CellRect.Top == HeadingsEndTop) return;
  TOutputTarget::WriteHeadings(Headings);
}

void TPageMM::PageFooter() {
  TOutputRect Line = ColumnRect(-1);
  Line.Bottom = PageHeightPx - Margins[3];
  Line.Top = Line.Bottom - LineHeightPx;
  CellRect = Line;
  DrawText(FormatMsg("Page: %d", static_cast<int64_t>(PageNo)), CellRect, TColumnAlign::Right);
  NextLine();
}

void TPageMM::AddField(const std::string& Text) {
  EnsureRoom();
  DrawText(Text, CellRect, ColumnAlign(ColumnIndex));
  NextColumn();
}

void TPageMM::AddLastField(const std::string& Text) {
  AddField(Text);
  NextLine();
}

void TPageMM::EndLine() {
  EnsureRoom();
  NextLine();
}

void TPageMM::DrawObject(const TOutputObject& Object) {
  if (Object.Node == nullptr) return;
  // Without a renderer the line's name stands indented by its level below
  // the phase, as the outline shows it.
  TOutputRect Rect = CellRect;
  const int Level = std::max(0, Object.Node->Depth() - 2);
  Rect.Left = std::min(Rect.Right, Rect.Left + 2 * Level * CharWidthPx);
  DrawText(Object.Node->Name, Rect, TColumnAlign::Left);
}

void TPageMM::AddObject(const TOutputObject& Object) {
  EnsureRoom();
  if (Painter && !JobAborted) {
    if (Output->OnOutputObject)
      Output->OnOutputObject(*Output, Object, omPrinter, CellRect);
    else
      DrawObject(Object);
  }
  NextColumn();
}
