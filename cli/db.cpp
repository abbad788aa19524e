// SPDX-License-Identifier: GPL-3.0-or-later
// The "db" commands: what a process database holds, and building one from a
// process table.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "category.h"
#include "cliutil.h"
#include "commands.h"
#include "datetime.h"
#include "dbimport.h"
#include "fvrec.h"
#include "indicator.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

using nlohmann::ordered_json;

std::string IsoDate(double Date) {
  int Year = 0, Month = 0, Day = 0;
  DecodeDate(Date, Year, Month, Day);
  char Text[16];
  std::snprintf(Text, sizeof Text, "%04d-%02d-%02d", Year, Month, Day);
  return Text;
}

// YYYY-MM-DD as a day count; false for anything else or a day that does not
// exist.
bool ParseIsoDate(const std::string& Text, double& Date) {
  int Year = 0, Month = 0, Day = 0;
  char Rest = 0;
  if (Text.size() != 10 || Text[4] != '-' || Text[7] != '-' ||
      std::sscanf(Text.c_str(), "%4d-%2d-%2d%c", &Year, &Month, &Day, &Rest) != 3 ||
      !IsValidDate(Year, Month, Day))
    return false;
  Date = EncodeDate(Year, Month, Day);
  return true;
}

template <class Visit>
void ForEachCategory(const TVantDB& Db, Visit&& Fn) {
  for (const TQxObject* CtItem : Db.Categories->List()) {
    const auto* Ct = dynamic_cast<const TCt*>(CtItem);
    if (!Ct) continue;
    Fn(*Ct);
  }
}

std::vector<const TVantBase*> ProcessesOf(const TSc& Sc) {
  std::vector<const TVantBase*> Processes;
  for (const TQxObject* Item : Sc.ItemList().List())
    if (const auto* Process = dynamic_cast<const TVantBase*>(Item)) Processes.push_back(Process);
  return Processes;
}

std::vector<const TSc*> SubCategoriesOf(const TCt& Ct) {
  std::vector<const TSc*> Subs;
  for (const TQxObject* Item : Ct.SubCategories().List())
    if (const auto* Sc = dynamic_cast<const TSc*>(Item)) Subs.push_back(Sc);
  return Subs;
}

ordered_json RouteValues(const TIndicatorPnts& Grid) {
  ordered_json Routes = ordered_json::object();
  for (int Route = 1; Route <= RouteCount; ++Route)
    Routes[RouteName(Route)] = FvText(Grid.CellValue(MainRowId, Route));
  return Routes;
}

ordered_json InfoJson(const TVantDB& Db) {
  ordered_json Root;
  Root["name"] = Utf8(Db.Name);
  Root["method"] = Utf8(Db.Method);
  Root["number"] = Db.DbNumber;
  Root["date"] = IsoDate(Db.Date);
  Root["short_date"] = FormatShortDate(Db.Date);
  ordered_json Comment = ordered_json::array();
  for (const std::string& Line : Db.Comment->Lines) Comment.push_back(Utf8(Line));
  Root["comment"] = Comment;
  ordered_json Categories = ordered_json::array();
  int Count = 0;
  ForEachCategory(Db, [&](const TCt& Ct) {
    ordered_json Category;
    Category["name"] = Utf8(Ct.Name);
    Category["kind"] = Ct.GroupCode;
    ordered_json Subs = ordered_json::array();
    for (const TSc* Sc : SubCategoriesOf(Ct)) {
      ordered_json Sub;
      Sub["name"] = Utf8(Sc->Name);
      ordered_json Processes = ordered_json::array();
      for (const TVantBase* Process : ProcessesOf(*Sc)) {
        ordered_json Item;
        Item["name"] = Utf8(Process->Name);
        Item["kind"] = Process->Kind;
        Item["unit"] = Utf8(UnitMM->UnitName(Process->UnitId));
        Item["points"] = FvText(Process->Points->MainValue(MainRowId));
        Item["co2"] = FvText(Process->CO2->MainValue(MainRowId));
        Item["points_routes"] = RouteValues(*Process->Points);
        Item["co2_routes"] = RouteValues(*Process->CO2);
        ordered_json Lines = ordered_json::array();
        for (const std::string& Line : Process->Comment->Lines) Lines.push_back(Utf8(Line));
        Item["comment"] = Lines;
        Processes.push_back(std::move(Item));
        ++Count;
      }
      Sub["processes"] = std::move(Processes);
      Subs.push_back(std::move(Sub));
    }
    Category["subcategories"] = std::move(Subs);
    Categories.push_back(std::move(Category));
  });
  Root["process_count"] = Count;
  ordered_json Unknown = ordered_json::object();
  for (const TUnknownCount& Column : CountUnknownValues(Db))
    Unknown[Column.Column] = {{"unknown", Column.Unknown}, {"of", Column.Of}};
  Root["unknown_values"] = std::move(Unknown);
  Root["categories"] = std::move(Categories);
  return Root;
}

void InfoText(std::ostream& Out, const TVantDB& Db) {
  Out << "Name: " << Utf8(Db.Name) << '\n';
  Out << "Method: " << Utf8(Db.Method) << '\n';
  Out << "Number: " << Db.DbNumber << '\n';
  Out << "Date: " << FormatShortDate(Db.Date) << " (" << IsoDate(Db.Date) << ")\n";
  Out << "Comment:" << (Db.Comment->Lines.empty() ? " none" : "") << '\n';
  for (const std::string& Line : Db.Comment->Lines) Out << "  " << Utf8(Line) << '\n';
  // What the table left empty or out: an unknown main value counts as 0.
  Out << "Unknown values:\n";
  for (const TUnknownCount& Column : CountUnknownValues(Db))
    Out << "  " << Column.Column << ": " << Column.Unknown << " of " << Column.Of
        << (std::string_view(Column.Column).ends_with("_per_unit") ? " processes" : " materials")
        << '\n';
  ForEachCategory(Db, [&](const TCt& Ct) {
    Out << Utf8(Ct.Name) << " (kind " << int(Ct.GroupCode) << ")\n";
    for (const TSc* Sc : SubCategoriesOf(Ct)) {
      Out << "  " << Utf8(Sc->Name) << '\n';
      for (const TVantBase* Process : ProcessesOf(*Sc))
        Out << "    " << Utf8(Process->Name) << ": kind " << int(Process->Kind) << ", unit "
            << Utf8(UnitMM->UnitName(Process->UnitId)) << ", "
            << FvText(Process->Points->MainValue(MainRowId)) << " mPt, "
            << FvText(Process->CO2->MainValue(MainRowId)) << " kg CO2-eq\n";
    }
  });
}

int Info(const std::string& FileName, bool Json) {
  std::unique_ptr<TVantDB> Db = OpenDatabaseFile(FileName);
  if (!Db) return ExitBadFile;
  CreateUnitMM();
  if (Json)
    std::cout << InfoJson(*Db).dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
  else
    InfoText(std::cout, *Db);
  return ExitOk;
}

struct TBuildOptions {
  std::string CsvFile;
  std::string Output;
  std::string Name;
  std::string Method;
  int Number = 0;
  std::string Date;
  std::vector<std::string> Comment;
};

// Whether Text holds a control character (C0 or DEL), which would split a
// line of the report or reach the terminal.
bool HasControl(const std::string& Text) {
  for (char C : Text)
    if (static_cast<unsigned char>(C) < 0x20 || C == 0x7F) return true;
  return false;
}

int Usage(const std::string& Message) {
  FailUtf8(Message);
  return ExitUsage;
}

int Build(const TBuildOptions& Options) {
  double Date = Today();
  if (!Options.Date.empty() && !ParseIsoDate(Options.Date, Date))
    return Usage("--date: '" + Options.Date + "' is not a day written YYYY-MM-DD");
  const std::string Name = Utf8ToCp1252(Options.Name);
  const std::string Method = Utf8ToCp1252(Options.Method);
  if (Name.size() > MaxStoredString || Method.size() > MaxStoredString)
    return Usage("--name and --method hold at most " + std::to_string(MaxStoredString) +
                 " characters");
  if (HasControl(Name) || HasControl(Method))
    return Usage("--name and --method cannot hold control characters such as tabs or line breaks");
  for (const std::string& Line : Options.Comment)
    if (HasControl(Line))
      return Usage("--comment: a line cannot hold control characters such as tabs or line breaks");

  // The table must stay intact, whatever the output is called.
  if (std::string Problem =
          OutputFileProblem(Options.Output, {{Options.CsvFile, "the process table"}});
      !Problem.empty())
    return FailUtf8(Problem);
  if (std::string Problem = InputFileProblem(Options.CsvFile); !Problem.empty())
    return FailUtf8(Problem);

  // Read in pieces: the table's text is never held whole.
  CreateUnitMM();
  TProcessImport Import = ImportProcessCsvFile(Options.CsvFile, Name, Method,
                                               static_cast<int16_t>(Options.Number), Date);
  if (!Import.Db)
    return FailUtf8(Options.CsvFile + ':' + std::to_string(Import.Line) + ": " + Import.Reason);
  for (const std::string& Line : Options.Comment)
    Import.Db->Comment->Lines.push_back(Utf8ToCp1252(Line));
  if (Import.Db->Comment->GetText().size() > MaxTextBlock)
    return Usage("--comment: longer than " + std::to_string(MaxTextBlock) + " characters in all");

  CreateObjectStream();
  try {
    ObjectStream->SaveToFile(Import.Db.get(), Options.Output);
  } catch (const EQxError& E) {
    return FailUtf8(E.what());
  }
  std::cout << Options.Output << ": " << Import.ProcessCount << " processes";
  if (Import.UnknownPointsMain || Import.UnknownCO2Main)
    std::cout << "; main value unknown (counts as 0 in calculations): " << Import.UnknownPointsMain
              << " in mPt, " << Import.UnknownCO2Main << " in kg CO2-eq";
  std::cout << '\n';
  return ExitOk;
}

}  // namespace

void AddDbCommands(CLI::App& App, int& Result) {
  auto* Db = App.add_subcommand("db", "Process databases");
  Db->require_subcommand(1);

  auto* InfoCommand = Db->add_subcommand("info", "Show what a process database holds");
  auto InfoFile = std::make_shared<std::string>();
  auto AsJson = std::make_shared<bool>(false);
  InfoCommand->add_option("DATABASE", *InfoFile, "A process database (.vpd)")->required();
  InfoCommand->add_flag("--json", *AsJson, "Write JSON instead of an indented list");
  InfoCommand->callback([InfoFile, AsJson, &Result] { Result = Info(*InfoFile, *AsJson); });

  auto* BuildCommand = Db->add_subcommand("build", "Make a process database from a process table");
  auto Options = std::make_shared<TBuildOptions>();
  BuildCommand->add_option("PROCESSES", Options->CsvFile, "The process table (.csv, UTF-8)")
      ->required();
  BuildCommand->add_option("-o,--output", Options->Output, "The database file to write (.vpd)")
      ->required();
  BuildCommand->add_option("--name", Options->Name, "The name of the database")->required();
  BuildCommand->add_option("--method", Options->Method, "The method of the indicator values")
      ->required();
  BuildCommand->add_option("--number", Options->Number, "The number of the database")
      ->required()
      ->check(CLI::Range(-32768, 32767));
  BuildCommand->add_option("--date", Options->Date, "The date of the database (default: today)")
      ->check(CLI::Validator(
          [](std::string& Text) {
            double Date = 0;
            return ParseIsoDate(Text, Date) ? std::string()
                                            : "'" + Text + "' is not a day written YYYY-MM-DD";
          },
          "YYYY-MM-DD"));
  BuildCommand->add_option("--comment", Options->Comment,
                           "A line of the database comment; may be given more than once");
  BuildCommand->callback([Options, &Result] { Result = Build(*Options); });
}
