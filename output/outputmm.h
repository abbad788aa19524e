// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "collection.h"

class TVantNode;
class TOutputMM;

// Targets of a document; OutputMM.Mode holds these numbers.
enum : uint8_t { omText = 0, omPrinter = 2 };

// What a tree table hands to the object renderer: the line and the phase
// of the table it stands in.
struct TOutputObject {
  TVantNode* Node = nullptr;
  int Phase = 0;
};

// The cell an object is drawn into, in device pixels; empty for text.
struct TOutputRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
};

// Alignment numbers of the column layouts.
enum class TColumnAlign : uint8_t { Left = 0, Center = 1, Right = 2 };

// One column of a layout; widths are in average characters, so that one
// layout serves every printer font. A column that stretches also takes the
// room that the fixed columns leave on a wider page (a name column).
struct TColumnDef {
  int Width = 0;
  TColumnAlign Align = TColumnAlign::Left;
  bool Stretch = false;
};

// Renders one object: the main window writes a line's name as text or draws
// its outline row on the printer.
using TOutputObjectEvent = std::function<void(TOutputMM& Output, const TOutputObject& Object,
                                              int Mode, const TOutputRect& Cell)>;

// Where a document goes. The text target is here; the printer implements the
// same operations in the desktop program.
class TOutputTarget {
 public:
  virtual ~TOutputTarget() = default;

  // Starts a document; false when it cannot be started (a cancelled print
  // dialog), and then nothing else of the document may be written.
  virtual bool BeginOutput(TOutputMM& Output) = 0;
  // Finishes one copy; false while further copies are due, which the caller
  // writes by repeating the whole document.
  virtual bool EndOutput() = 0;
  virtual void AbortOutput() = 0;
  virtual void AddField(const std::string& Text) = 0;
  virtual void AddLastField(const std::string& Text) {
    AddField(Text);
    EndLine();
  }
  virtual void EndLine() = 0;
  virtual void AddObject(const TOutputObject& Object) = 0;
  // Layout[0..LastIndex] are the fixed columns; every further column has the
  // shape of DefaultColumn. Gap separates columns, in characters.
  virtual void SetColumns(const std::vector<TColumnDef>& Layout, int LastIndex, int Gap,
                          const TColumnDef& DefaultColumn) = 0;
  virtual void ResetColumns() = 0;
  virtual int CurrentColumn() const = 0;
  // Writes the headings of the current table as one line. The printer
  // passes over them when the header of a new page has just written them.
  virtual void WriteHeadings(const TCollection& Headings);
  // A line of a multi-line value as it fits column Column: the printer wraps
  // it at blanks; text keeps it whole.
  virtual std::vector<std::string> FitToColumn(const std::string& Line, int Column) {
    (void)Column;
    return {Line};
  }
};

// Tab-separated text: fields joined by tabs as they are, no quoting, every
// line ended by CR LF. The finished text goes to TextSink, which the program
// sets (the clipboard in the desktop program, stdout in the command line tool).
class TCSVOutMM : public TOutputTarget {
 public:
  std::function<void(const std::string& Text)> TextSink;

  std::vector<std::string> Lines;
  std::string LineText;
  int FieldCount = 0;

  bool BeginOutput(TOutputMM& Output) override;
  bool EndOutput() override;
  void AbortOutput() override;
  void AddField(const std::string& Text) override;
  void EndLine() override;
  void AddObject(const TOutputObject& Object) override;
  void SetColumns(const std::vector<TColumnDef>& Layout, int LastIndex, int Gap,
                  const TColumnDef& DefaultColumn) override;
  void ResetColumns() override {}
  int CurrentColumn() const override { return FieldCount; }

  // The finished lines as the sink gets them.
  std::string Text() const;

 private:
  TOutputMM* Output = nullptr;
};

// The one entry of every document: reports are written once against it and
// it forwards each call to the target of Mode.
class TOutputMM {
 public:
  TOutputMM();
  ~TOutputMM();
  TOutputMM(const TOutputMM&) = delete;
  TOutputMM& operator=(const TOutputMM&) = delete;

  uint8_t Mode = omText;
  std::string Title;
  std::string Subtitle;
  // The date every document shows; 0 means today. Fixed for reproducible
  // output.
  double FixedDate = 0;
  TOutputObjectEvent OnOutputObject;

  TCSVOutMM& CsvModule() { return *Csv; }
  // The printer target, installed by the desktop program; none until then.
  TOutputTarget* PrintModule() const { return Print.get(); }
  void SetPrintModule(std::unique_ptr<TOutputTarget> Module);
  // The target of Mode; none when that target is not installed.
  TOutputTarget* Target() const;

  double OutputDate() const;

  bool BeginOutput();
  bool EndOutput();
  void AbortOutput();
  void AddField(const std::string& Text);
  void AddLastField(const std::string& Text);
  void EndLine();
  void AddObject(const TOutputObject& Object);
  void SetColumns(const std::vector<TColumnDef>& Layout, int LastIndex, int Gap,
                  const TColumnDef& DefaultColumn);
  void ResetColumns();
  int CurrentColumn() const;

  // Headings of the current table; the printer repeats them on every page.
  const TCollection& Headings() const { return *HeadingList; }
  bool HasHeadings() const { return HeadingsAdded; }
  void AddHeading(const std::string& Text);
  void WriteHeadings();
  void ClearHeadings();

  // A multi-line value at the current column: continuation lines start with
  // empty fields, so that they stand under the first line.
  void AddLines(const TQxStrings& Text);
  void AddLines(const std::vector<std::string>& Lines);

 private:
  std::unique_ptr<TCSVOutMM> Csv;
  std::unique_ptr<TOutputTarget> Print;
  std::unique_ptr<TCollection> HeadingList;
  bool HeadingsAdded = false;
};

// The program-wide output module.
extern TOutputMM* OutputMM;
void CreateOutputMM();
void FreeOutputMM();
