// SPDX-License-Identifier: GPL-3.0-or-later
// end-of-life: how far another end of life of each material could move the
// disposal total, as text, JSON or CSV.
#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cliutil.h"
#include "commands.h"
#include "contributions.h"
#include "displaymode.h"
#include "indicator.h"
#include "jsonwriter.h"
#include "project.h"
#include "vantnode.h"

namespace {

struct TEndOfLifeOptions {
  std::string FileName;
  bool Points = false;
  bool Co2 = false;
  bool Json = false;
  bool Csv = false;
  bool AllowMissingLinks = false;
};

// Routes as the command line names them.
const char* const RouteKeys[] = {"",          "municipal",    "household",
                                 "recycling", "incineration", "landfill"};

std::string Number(double Value) {
  std::string Text;
  TJsonWriter::AppendDouble(Text, Value);
  return Text;
}

std::string Joined(const std::vector<std::string>& Path) {
  std::string Text;
  for (const std::string& Name : Path) Text += (Text.empty() ? "" : " / ") + Utf8(Name);
  return Text;
}

void WriteRoute(TJsonWriter& Json, int Route) {
  if (Route == 0)
    Json.Double(std::nan(""));
  else
    Json.String(RouteKeys[Route]);
}

void WriteJson(const TEndOfLife& Range) {
  TJsonWriter Json(std::cout);
  Json.BeginObject();
  Json.Key("disposal");
  Json.BeginObject();
  Json.Key("best");
  Json.Double(Range.Best);
  Json.Key("now");
  Json.Double(Range.Now);
  Json.Key("worst");
  Json.Double(Range.Worst);
  Json.End();
  Json.Key("lines");
  Json.BeginArray();
  // Members of "routes" in key order.
  const int KeyOrder[] = {2, 4, 5, 1, 3};
  for (const TEndOfLifeLine& Line : Range.Lines) {
    Json.BeginObject();
    Json.Key("best_route");
    WriteRoute(Json, Line.BestRoute);
    Json.Key("now");
    Json.Double(Line.Now);
    Json.Key("path");
    Json.BeginArray();
    for (const std::string& Name : LinePath(*Line.Line)) Json.String(Utf8(Name));
    Json.End();
    Json.Key("routes");
    Json.BeginObject();
    for (int Route : KeyOrder) {
      if (!Line.Routes[static_cast<size_t>(Route)]) continue;
      Json.Key(RouteKeys[Route]);
      Json.Double(*Line.Routes[static_cast<size_t>(Route)]);
    }
    Json.End();
    Json.Key("worst_route");
    WriteRoute(Json, Line.WorstRoute);
    Json.End();
  }
  Json.End();
  Json.Key("unit");
  Json.String(Utf8(Range.Unit));
  Json.End();
  Json.Finish();
}

void WriteCsv(const TProject& Project, const TEndOfLife& Range) {
  std::string Text =
      "path,now,municipal,household,recycling,incineration,landfill,best_route,best,worst_route,"
      "worst\r\n";
  // The product first: its disposal total now, at best and at worst.
  Text += CsvField(Utf8(Project.ProductNode ? Project.ProductNode->Name : std::string())) + "," +
          Number(Range.Now) + ",,,,,,," + Number(Range.Best) + ",," + Number(Range.Worst) + "\r\n";
  for (const TEndOfLifeLine& Line : Range.Lines) {
    Text += CsvField(Joined(LinePath(*Line.Line))) + "," + Number(Line.Now);
    for (int Route = 1; Route <= RouteCount; ++Route) {
      const auto& Value = Line.Routes[static_cast<size_t>(Route)];
      Text += "," + (Value ? Number(*Value) : std::string());
    }
    Text += std::string(",") + RouteKeys[Line.BestRoute] + "," + Number(Line.Best) + "," +
            RouteKeys[Line.WorstRoute] + "," + Number(Line.Worst) + "\r\n";
  }
  std::cout << Text;
}

std::string Shown(double Value) {
  return Utf8(ImpactText(Value));
}

void WriteText(const TProject& Project, const TEndOfLife& Range) {
  std::string Text =
      "End of life of " + Utf8(Project.ProjectName()) + " (in " + Utf8(Range.Unit) + ")\n";
  Text += "Disposal now:\t" + Shown(Range.Now) + (Range.Unknown ? " #" : "") + "\n";
  Text += "At best:\t" + Shown(Range.Best) + "\n";
  Text += "At worst:\t" + Shown(Range.Worst) + "\n";
  Text += "Line\tNow\tMunicipal\tHousehold\tRecycling\tIncineration\tLandfill\tBest\tWorst\n";
  for (const TEndOfLifeLine& Line : Range.Lines) {
    Text += EscapeControls(Joined(LinePath(*Line.Line))) + "\t" + Shown(Line.Now) +
            (Line.NowUnknown ? " #" : "");
    for (int Route = 1; Route <= RouteCount; ++Route) {
      const auto& Value = Line.Routes[static_cast<size_t>(Route)];
      Text += "\t" + (Value ? Shown(*Value) : std::string("#"));
    }
    Text += "\t" + (Line.BestRoute ? Utf8(RouteName(Line.BestRoute)) : std::string("-")) + "\t" +
            (Line.WorstRoute ? Utf8(RouteName(Line.WorstRoute)) : std::string("-")) + "\n";
  }
  std::cout << Text;
}

int Run(const TEndOfLifeOptions& Options) {
  ShowCO2 = !Options.Points;
  TMessageLog Log;
  std::unique_ptr<TProject> Project = OpenProjectFile(Options.FileName);
  if (!Project) return ExitBadFile;
  const bool Linked = CalculateAsOpened(*Project);
  const TEndOfLife Range = EndOfLifeRange(*Project);
  if (Options.Json)
    WriteJson(Range);
  else if (Options.Csv)
    WriteCsv(*Project, Range);
  else
    WriteText(*Project, Range);
  return Linked || Options.AllowMissingLinks ? ExitOk : ExitProblems;
}

}  // namespace

void AddEndOfLifeCommand(CLI::App& App, int& Result) {
  auto Options = std::make_shared<TEndOfLifeOptions>();
  auto* Command =
      App.add_subcommand("end-of-life",
                         "Show how far another end of life of each material could move the "
                         "disposal total: every route at 100 %, the best and the worst");
  Command->add_option("PROJECT", Options->FileName, "Project file (.vpj)")->required();
  AddUnitFlags(*Command, Options->Co2, Options->Points);
  AddFormatFlags(*Command, Options->Json, Options->Csv);
  Command->add_flag("--allow-missing-links", Options->AllowMissingLinks,
                    "Exit with status 0 when a linked life cycle keeps its stored total because "
                    "its file cannot be used (else 3)");
  Command->callback([Options, &Result] { Result = Run(*Options); });
}
