#include "dump.h"

#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <iostream>

#include "category.h"
#include "cliutil.h"
#include "collection.h"
#include "commands.h"
#include "dynamicarea.h"
#include "keyedvalues.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "vantdb.h"

namespace {

void Line(std::ostream& Out, int Depth, const std::string& Text) {
  Out << std::string(static_cast<size_t>(Depth) * 2, ' ') << Text << '\n';
}

void DumpList(std::ostream& Out, const char* Label, const TCollection& List, int Depth) {
  Line(Out, Depth, std::string(Label) + ": " + std::to_string(List.Count()) + " items");
  for (const TQxObject* Item : List.List()) DumpObject(Out, Item, Depth + 1);
}

std::string Heading(const TQxObject& Obj) {
  std::string Text = std::string(Obj.ClassName()) + " Id=" + std::to_string(Obj.Id);
  if (Obj.Flags) Text += " Flags=" + std::to_string(Obj.Flags);
  const std::string Name = Obj.GetName();
  if (Name != "?") Text += " \"" + Cp1252ToUtf8(Name) + "\"";
  if (const auto* Str = dynamic_cast<const TIdStrObj*>(&Obj))
    Text += " = \"" + Cp1252ToUtf8(Str->Value) + "\"";
  if (const auto* Int = dynamic_cast<const TIdLongintObj*>(&Obj))
    Text += " = " + std::to_string(Int->Value);
  if (const auto* Word = dynamic_cast<const TIdWordObj*>(&Obj))
    Text += " = " + std::to_string(Word->Value);
  if (const auto* Byte = dynamic_cast<const TIdByteObj*>(&Obj))
    Text += " = " + std::to_string(Byte->Value);
  if (const auto* Bool = dynamic_cast<const TIdBooleanObj*>(&Obj))
    Text += Bool->Value ? " = true" : " = false";
  if (const auto* Real = dynamic_cast<const TIdRealObj*>(&Obj))
    Text += " = " + std::to_string(Real->Value);
  if (const auto* Code = dynamic_cast<const TObjCodeObj*>(&Obj))
    Text += " = " + std::to_string(Code->Value);
  return Text;
}

}  // namespace

void DumpObject(std::ostream& Out, const TQxObject* Obj, int Depth) {
  if (!Obj) {
    Line(Out, Depth, "nil");
    return;
  }
  Line(Out, Depth, Heading(*Obj));
  ++Depth;
  if (const auto* Main = dynamic_cast<const TMainObject*>(Obj);
      Main && Main->GetAttributes().Count() > 0)
    DumpList(Out, "attributes", Main->GetAttributes(), Depth);
  if (const auto* List = dynamic_cast<const TCollection*>(Obj)) {
    for (const TQxObject* Item : List->List()) DumpObject(Out, Item, Depth);
  } else if (const auto* Strings = dynamic_cast<const TQxStrings*>(Obj)) {
    for (const std::string& Text : Strings->Lines) Line(Out, Depth, "| " + Cp1252ToUtf8(Text));
  } else if (const auto* Owned = dynamic_cast<const TIdObjectObj*>(Obj)) {
    DumpObject(Out, Owned->Obj.get(), Depth);
  } else if (const auto* OwnedStrings = dynamic_cast<const TIdStringsObj*>(Obj)) {
    DumpObject(Out, OwnedStrings->Strings.get(), Depth);
  } else if (const auto* OwnedList = dynamic_cast<const TIdCollectionObj*>(Obj)) {
    DumpObject(Out, OwnedList->Collection.get(), Depth);
  } else if (const auto* Sc = dynamic_cast<const TSc*>(Obj)) {
    DumpList(Out, "items", Sc->ItemList(), Depth);
  } else if (const auto* Ct = dynamic_cast<const TCt*>(Obj)) {
    Line(Out, Depth, "group " + std::to_string(Ct->GroupCode));
    DumpList(Out, "sub-categories", Ct->SubCategories(), Depth);
  } else if (const auto* Area = dynamic_cast<const TDynamicArea*>(Obj)) {
    DumpList(Out, "row headers", Area->GetRowHeaders(), Depth);
    DumpList(Out, "column headers", Area->GetColHeaders(), Depth);
    for (int Row = 0; Row < Area->RowCount(); ++Row) {
      Line(Out, Depth, "row " + std::to_string(Row));
      for (int Col = 0; Col < Area->ColCount(); ++Col)
        DumpObject(Out, Area->Cell(Row, Col), Depth + 1);
    }
  }
}

namespace {

int Dump(const std::string& FileName) {
  if (std::string Problem = InputFileProblem(FileName); !Problem.empty()) return FailUtf8(Problem);
  TQxStream Stream;
  RegisterStreamClasses(Stream);
  std::unique_ptr<TQxObject> Root;
  try {
    if (!Stream.LoadFromFile(FileName, Root))
      return Fail(FormatMsg(MsgFileTooOld, "", Utf8ToCp1252(FileName)));
  } catch (const EQxError& E) {
    return FailUtf8(FileName + ": " + E.what());
  }
  std::cout << FileName << ": " << Stream.Size() << " bytes\n";
  DumpObject(std::cout, Root.get());
  return ExitOk;
}

}  // namespace

void AddDumpCommand(CLI::App& App, int& Result) {
  auto* Command = App.add_subcommand("dump", "Show the objects stored in a file");
  auto FileName = std::make_shared<std::string>();
  Command->add_option("FILE", *FileName, "A project, database or other file of the program")
      ->required();
  Command->callback([FileName, &Result] { Result = Dump(*FileName); });
}
