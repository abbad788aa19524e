// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "outputmm.h"

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;

// The page target of the output module, on Qt Gui alone: fields, lines and
// headings become pages with a header line (title, subtitle, date), columns,
// and the page number at the bottom, half an inch from every edge of the
// printable area. Several copies are written in one job by writing the
// document once per copy; every copy starts on a new page and the page
// numbers run on.
//
// On its own it writes the PDF file PdfFileName (QPdfWriter) on an A4 page
// without margins: this is how the command line tool writes PDF. The
// printer target (printmm.h) draws the same pages on a printer.
class TPageMM : public TOutputTarget {
 public:
  // PrintFont is copied, a pixel size taken as screen pixels.
  explicit TPageMM(const QFont& PrintFont);
  ~TPageMM() override;
  TPageMM(const TPageMM&) = delete;
  TPageMM& operator=(const TPageMM&) = delete;

  // UTF-8 file name of the PDF file a job writes.
  std::string PdfFileName;
  // Copies of a document written to PdfFileName.
  int PdfCopies = 1;
  // Texts on one line rather than word-wrapped; a text too wide for its
  // column shows its beginning and "…". Every job starts with it set.
  bool SingleLine = true;

  const QFont& PrintFont() const { return Font; }
  void SetPrintFont(const QFont& PrintFont);

  bool BeginOutput(TOutputMM& Output) override;
  bool EndOutput() override;
  void AbortOutput() override;
  void AddField(const std::string& Text) override;
  void AddLastField(const std::string& Text) override;
  void EndLine() override;
  void AddObject(const TOutputObject& Object) override;
  void SetColumns(const std::vector<TColumnDef>& Layout, int LastIndex, int Gap,
                  const TColumnDef& DefaultColumn) override;
  void ResetColumns() override;
  int CurrentColumn() const override { return ColumnIndex; }
  // A table's headings start a page together with the row below them, and
  // are not written again right below the page header that wrote them.
  void WriteHeadings(const TCollection& Headings) override;
  std::vector<std::string> FitToColumn(const std::string& Line, int Column) override;

  // For code that draws on the page itself (object renderers, charts); valid
  // while a job runs. Sizes are device pixels of the page.
  QPainter* Canvas() const { return Painter.get(); }
  bool Printing() const { return Painter != nullptr; }
  bool Aborted() const { return JobAborted; }
  int LineHeight() const { return LineHeightPx; }
  int AverageCharWidth() const { return CharWidthPx; }
  int PixelsPerInchX() const { return ResolutionX; }
  int PixelsPerInchY() const { return ResolutionY; }
  // The chart prints in black and white below 3.
  int Colors() const { return ColorCount; }
  int PageWidth() const { return PageWidthPx; }
  int PageHeight() const { return PageHeightPx; }
  int MarginLeft() const { return Margins[0]; }
  int MarginTop() const { return Margins[1]; }
  int MarginRight() const { return Margins[2]; }
  int MarginBottom() const { return Margins[3]; }
  // The number of the page being written, counted through all copies.
  int PageNumber() const { return PageNo; }
  int Copies() const { return CopiesAsked; }
  int CopiesDone() const { return CopiesFinished; }
  const TOutputRect& Cell() const { return CellRect; }
  // Column c of the current layout on the current line; c < 0 is the full
  // width between the margins.
  TOutputRect ColumnRect(int C) const;
  TColumnAlign ColumnAlign(int C) const;

 protected:
  // Sets Device (and CopiesAsked) for a new job; false when the job does
  // not start. This one sets up the PDF writer of PdfFileName.
  virtual bool StartJob();
  // The file the device writes; empty for a printer.
  virtual QString DeviceFileName() const;
  virtual int DeviceColors() const;
  virtual void SetDocumentName(const QString& Name);
  // A job is about to start; it has started drawing (Title: the job's
  // title); it is about to end; it has ended (or failed to start); it is
  // being aborted; it has begun a new page.
  virtual void JobStarting() {}
  virtual void JobStarted(const QString& /*Title*/) {}
  virtual void JobEnding() {}
  virtual void JobEnded() {}
  virtual void AbortDevice() {}
  virtual void PageDone() {}

  // Ends a job left open by an error, before the device it draws on goes.
  void EndPainter();

  QPagedPaintDevice* Device = nullptr;
  int CopiesAsked = 1;
  // The output module of the job running.
  TOutputMM* Output = nullptr;

 private:
  struct TFixedColumn {
    int Left = 0;
    int Right = 0;
    TColumnAlign Align = TColumnAlign::Left;
  };
  static constexpr int MaxFixedColumns = 50;

  void FinishJob();
  void DrawText(const std::string& Text, const TOutputRect& Rect, TColumnAlign Align);
  void NextColumn();
  void NextLine();
  void TopOfPage();
  // Starts a new page unless this line and Extra more fit above the footer.
  void EnsureRoom(int Extra = 0);
  void PageHeader();
  void PageFooter();
  void DrawObject(const TOutputObject& Object);

  QFont Font;
  std::unique_ptr<QPdfWriter> PdfWriter;
  std::unique_ptr<QPainter> Painter;

  int CopiesFinished = 0;
  bool JobAborted = false;
  // The footer of the last copy's last page is drawn: the next copy starts
  // on a new page.
  bool PageClosed = false;
  int PageNo = 0;

  int ResolutionX = 0;
  int ResolutionY = 0;
  int ColorCount = 0;
  int LineHeightPx = 0;
  int CharWidthPx = 0;
  int PageWidthPx = 0;
  int PageHeightPx = 0;
  int Margins[4] = {0, 0, 0, 0};

  std::vector<TFixedColumn> FixedColumns;
  int DefaultWidth = 0;
  TColumnAlign DefaultAlign = TColumnAlign::Left;
  int Gap = 0;
  TOutputRect CellRect;
  int ColumnIndex = 0;
  // The top of the line below the headings that the page header wrote on
  // this page; -1 when it wrote none.
  int HeadingsEndTop = -1;
};
