// SPDX-License-Identifier: GPL-3.0-or-later
#include "dump.h"

#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <iostream>

#include "category.h"
#include "cliutil.h"
#include "clusterobjlist.h"
#include "collection.h"
#include "commands.h"
#include "dynamicarea.h"
#include "fvrec.h"
#include "indicator.h"
#include "keyedvalues.h"
#include "project.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

void Line(std::ostream& Out, int Depth, const std::string& Text) {
  Out << std::string(static_cast<size_t>(Depth) * 2, ' ') << Text << '\n';
}

void DumpList(std::ostream& Out, const char* Label, const TCollection& List, int Depth) {
  Line(Out, Depth, std::string(Label) + ": " + std::to_string(List.Count()) + " items");
  for (const TQxObject* Item : List.List()) DumpObject(Out, Item, Depth + 1);
}

void Field(std::ostream& Out, int Depth, const char* Name, const std::string& Value) {
  Line(Out, Depth, std::string(Name) + " = " + Value);
}

std::string Quoted(const std::string& Text) {
  return "\"" + Cp1252ToUtf8(Text) + "\"";
}

// A real as it reads back, to the last digit.
std::string Real(double X) {
  return FormatGeneral(X, 17);
}

// A stored value in the notation it keeps.
std::string StoredFv(const TFvRec& Value) {
  return IsUnknownFv(Value) ? "unknown" : FormatFv(Value);
}

// An object held in a field of another: its name, then the object below it.
void Member(std::ostream& Out, int Depth, const char* Name, const TQxObject* Obj) {
  Line(Out, Depth, std::string(Name) + ":");
  DumpObject(Out, Obj, Depth + 1);
}

void DumpLine(std::ostream& Out, const TVantBase& Base, int Depth) {
  Field(Out, Depth, "Kind", std::to_string(Base.Kind));
  Field(Out, Depth, "UnitId", std::to_string(Base.UnitId));
  Field(Out, Depth, "RefValue", StoredFv(Base.RefValue));
  const auto* Node = dynamic_cast<const TVantNode*>(&Base);
  if (Node) {
    Field(Out, Depth, "Amount", StoredFv(Node->Amount));
    Field(Out, Depth, "ProcessUnit", std::to_string(Node->ProcessUnit));
    std::string Shares;
    for (const TShare& Slot : Node->Shares)
      Shares += (Shares.empty() ? "" : " ") + std::string(Slot.Own ? "own " : "") +
                std::to_string(Slot.Share);
    Field(Out, Depth, "Shares", Shares);
    Field(Out, Depth, "DbRefId", std::to_string(Node->DbRefId));
  }
  if (Base.Comment && !Base.Comment->Lines.empty())
    Member(Out, Depth, "Comment", Base.Comment.get());
  if (Base.Remarks && !Base.Remarks->Lines.empty())
    Member(Out, Depth, "Remarks", Base.Remarks.get());
  Member(Out, Depth, "Points", Base.Points.get());
  Member(Out, Depth, "CO2", Base.CO2.get());
  if (Node && Node->ChildCount() > 0) {
    Line(Out, Depth, "children: " + std::to_string(Node->ChildCount()));
    for (int I = 0; I < Node->ChildCount(); ++I) DumpObject(Out, Node->ChildAt(I), Depth + 1);
  }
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
  if (const auto* Pnt = dynamic_cast<const TVantPnt*>(&Obj)) Text += " = " + StoredFv(Pnt->Value);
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
  if (const auto* Project = dynamic_cast<const TProject*>(Obj)) {
    Field(Out, Depth, "Date", Real(Project->Date));
    Member(Out, Depth, "Author", Project->Author.get());
    Member(Out, Depth, "Description", Project->Description.get());
    Member(Out, Depth, "Root", Project->Root.get());
    Field(Out, Depth, "RefCounter", std::to_string(Project->RefCounter));
    Member(Out, Depth, "DbRefs", &Project->DbRefs());
  } else if (const auto* Base = dynamic_cast<const TVantBase*>(Obj)) {
    DumpLine(Out, *Base, Depth);
  } else if (const auto* Db = dynamic_cast<const TVantDB*>(Obj)) {
    Field(Out, Depth, "Method", Quoted(Db->Method));
    Field(Out, Depth, "DbNumber", std::to_string(Db->DbNumber));
    Field(Out, Depth, "Date", Real(Db->Date));
    Member(Out, Depth, "Comment", Db->Comment.get());
    Member(Out, Depth, "Categories", Db->Categories.get());
  } else if (const auto* Ref = dynamic_cast<const TVantDBRef*>(Obj)) {
    Field(Out, Depth, "Method", Quoted(Ref->Method));
    Field(Out, Depth, "DbNumber", std::to_string(Ref->DbNumber));
  } else if (const auto* Cluster = dynamic_cast<const TClusterObjList*>(Obj)) {
    DumpObject(Out, &Cluster->Items, Depth);
  } else if (const auto* List = dynamic_cast<const TCollection*>(Obj)) {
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
  TFileIdentity Identity;
  try {
    if (!Stream.LoadFromFile(FileName, Root, &Identity))
      return Fail(FormatMsg(MsgFileTooOld, "", Utf8ToCp1252(FileName)));
  } catch (const EQxError& E) {
    return FailUtf8(FileName + ": " + E.what());
  }
  // The stream lets go of the image once it has read it: the size is that of
  // the file it read.
  std::cout << EscapeControls(FileName) << ": " << Identity.Size << " bytes\n";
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
