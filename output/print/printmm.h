#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outputmm.h"

class QLabel;
class QPainter;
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

// The printer target of the output module: fields, lines and headings become
// pages with a header line (title, subtitle, date), columns, and the page
// number at the bottom, half an inch from every edge of the printable area.
// Several copies are printed in one job by writing the document once per
// copy; every copy starts on a new page and the page numbers run on.
//
// Printing goes through the print dialog, which offers a PDF file as well.
// Setting PdfFileName prints to that PDF file without any dialog instead,
// on an A4 page without printer margins: this is how the command line tool
// and the tests print.
class TPrintMM : public TOutputTarget {
 public:
  // PrintFont is copied, a pixel size taken as screen pixels; Owner is the window disabled while a
  // job runs, and only with an owner is the printing window with its Abort button shown.
  explicit TPrintMM(const QFont& PrintFont, QWidget* Owner = nullptr);
  ~TPrintMM() override;
  TPrintMM(const TPrintMM&) = delete;
  TPrintMM& operator=(const TPrintMM&) = delete;

  // UTF-8 file name; empty prints through the print dialog.
  std::string PdfFileName;
  // Copies of a document printed to PdfFileName; the dialog asks otherwise.
  int PdfCopies = 1;
  // Runs the print dialog and answers its result; the desktop program sends
  // it through its dialog service, so that tests answer it. Unset: exec.
  std::function<int(QDialog*)> ExecDialog;
  // Texts on one line rather than word-wrapped; a text too wide for its
  // column shows its beginning and "…". Every job starts with it set.
  bool SingleLine = true;

  void SetOwner(QWidget* Owner) { OwnerForm = Owner; }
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
  // while a job runs. Sizes are device pixels of the printer.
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

  // The printing window, while one is shown.
  TAbortPrintingDlg* AbortDialog() const { return AbortDlg.get(); }

 private:
  struct TFixedColumn {
    int Left = 0;
    int Right = 0;
    TColumnAlign Align = TColumnAlign::Left;
  };
  static constexpr int MaxFixedColumns = 50;

  bool StartJob();
  void FinishJob();
  void EnableOwner();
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
  QPointer<QWidget> OwnerForm;
  TOutputMM* Output = nullptr;
  // The printer the dialog sets up, kept from job to job; a file job gets a
  // printer of its own.
  std::unique_ptr<QPrinter> DialogPrinter;
  std::unique_ptr<QPrinter> FilePrinter;
  QPrinter* Printer = nullptr;
  std::unique_ptr<QPainter> Painter;
  std::unique_ptr<TAbortPrintingDlg> AbortDlg;

  int CopiesAsked = 1;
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
