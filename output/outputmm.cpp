// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputmm.h"

#include "datetime.h"
#include "vantnode.h"

TOutputMM* OutputMM = nullptr;

void CreateOutputMM() {
  FreeOutputMM();
  OutputMM = new TOutputMM();
}

void FreeOutputMM() {
  delete OutputMM;
  OutputMM = nullptr;
}

void TOutputTarget::WriteHeadings(const TCollection& Headings) {
  for (const TQxObject* Heading : Headings.List()) AddField(Heading->GetName());
  EndLine();
}

// Text target.

bool TCSVOutMM::BeginOutput(TOutputMM& AOutput) {
  Output = &AOutput;
  Lines.clear();
  LineText.clear();
  FieldCount = 0;
  AddField(AOutput.Title);
  AddField(AOutput.Subtitle);
  AddField("");
  AddLastField(FormatShortDate(AOutput.OutputDate()));
  return true;
}

std::string TCSVOutMM::Text() const {
  std::string Result;
  for (const std::string& Line : Lines) {
    Result += Line;
    Result += "\r\n";
  }
  return Result;
}

bool TCSVOutMM::EndOutput() {
  const std::string Finished = Text();
  Lines.clear();
  if (TextSink) TextSink(Finished);
  return true;
}

void TCSVOutMM::AbortOutput() {
  Lines.clear();
}

void TCSVOutMM::AddField(const std::string& Text) {
  if (FieldCount > 0) LineText += '\t';
  LineText += Text;
  ++FieldCount;
}

void TCSVOutMM::EndLine() {
  Lines.push_back(LineText);
  LineText.clear();
  FieldCount = 0;
}

void TCSVOutMM::AddObject(const TOutputObject& Object) {
  const int Before = FieldCount;
  if (Output != nullptr && Output->OnOutputObject) {
    Output->OnOutputObject(*Output, Object, omText, TOutputRect{});
  } else if (Object.Node != nullptr) {
    AddField(Object.Node->Name);
  }
  // The object takes its column whether or not the renderer wrote into it,
  // so that the fields after it keep their columns.
  if (FieldCount == Before) AddField("");
}

void TCSVOutMM::SetColumns(const std::vector<TColumnDef>&, int, int, const TColumnDef&) {
  LineText.clear();
  FieldCount = 0;
}

// The module.

TOutputMM::TOutputMM()
    : Csv(std::make_unique<TCSVOutMM>()), HeadingList(std::make_unique<TCollection>()) {}

TOutputMM::~TOutputMM() = default;

void TOutputMM::SetPrintModule(std::unique_ptr<TOutputTarget> Module) {
  Print = std::move(Module);
}

TOutputTarget* TOutputMM::Target() const {
  switch (Mode) {
    case omText:
      return Csv.get();
    case omPrinter:
      return Print.get();
    default:
      return nullptr;
  }
}

double TOutputMM::OutputDate() const {
  return FixedDate != 0 ? FixedDate : Today();
}

bool TOutputMM::BeginOutput() {
  TOutputTarget* T = Target();
  return T != nullptr && T->BeginOutput(*this);
}

bool TOutputMM::EndOutput() {
  TOutputTarget* T = Target();
  return T == nullptr || T->EndOutput();
}

void TOutputMM::AbortOutput() {
  if (TOutputTarget* T = Target()) T->AbortOutput();
}

void TOutputMM::AddField(const std::string& Text) {
  if (TOutputTarget* T = Target()) T->AddField(Text);
}

void TOutputMM::AddLastField(const std::string& Text) {
  if (TOutputTarget* T = Target()) T->AddLastField(Text);
}

void TOutputMM::EndLine() {
  if (TOutputTarget* T = Target()) T->EndLine();
}

void TOutputMM::AddObject(const TOutputObject& Object) {
  if (TOutputTarget* T = Target()) T->AddObject(Object);
}

void TOutputMM::SetColumns(const std::vector<TColumnDef>& Layout, int LastIndex, int Gap,
                           const TColumnDef& DefaultColumn) {
  if (TOutputTarget* T = Target()) T->SetColumns(Layout, LastIndex, Gap, DefaultColumn);
}

void TOutputMM::ResetColumns() {
  if (TOutputTarget* T = Target()) T->ResetColumns();
}

int TOutputMM::CurrentColumn() const {
  const TOutputTarget* T = Target();
  return T != nullptr ? T->CurrentColumn() : 0;
}

void TOutputMM::AddHeading(const std::string& Text) {
  HeadingList->Add(std::make_unique<TObjStrObj>(0, Text));
  HeadingsAdded = true;
}

void TOutputMM::WriteHeadings() {
  if (!HeadingsAdded) return;
  if (TOutputTarget* T = Target()) T->WriteHeadings(*HeadingList);
}

void TOutputMM::ClearHeadings() {
  HeadingList->FreeAll();
  HeadingsAdded = false;
}

void TOutputMM::AddLines(const TQxStrings& Text) {
  AddLines(Text.Lines);
}

void TOutputMM::AddLines(const std::vector<std::string>& Lines) {
  const int StartColumn = CurrentColumn();
  if (Lines.empty()) {
    if (StartColumn > 0) AddLastField("");
    return;
  }
  TOutputTarget* T = Target();
  for (const std::string& Line : Lines) {
    const std::vector<std::string> Pieces =
        T ? T->FitToColumn(Line, StartColumn) : std::vector{Line};
    for (const std::string& Piece : Pieces) {
      while (CurrentColumn() < StartColumn) AddField("");
      AddLastField(Piece);
    }
  }
}
