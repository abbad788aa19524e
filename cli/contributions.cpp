// SPDX-License-Identifier: GPL-3.0-or-later
// contributions: where the life-cycle total of a project comes from, ranked,
// as text, JSON or CSV.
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

struct TContributionOptions {
  std::string FileName;
  std::string By = "line";
  int Top = -1;
  bool Points = false;
  bool Co2 = false;
  bool Json = false;
  bool Csv = false;
  bool AllowMissingLinks = false;
};

std::string Joined(const std::vector<std::string>& Path) {
  std::string Text;
  for (const std::string& Name : Path) Text += (Text.empty() ? "" : " / ") + Utf8(Name);
  return Text;
}

std::string Number(double Value) {
  std::string Text;
  TJsonWriter::AppendDouble(Text, Value);
  return Text;
}

void WriteShare(TJsonWriter& Json, const TContributionList& List, double Share) {
  // No total, no shares: null.
  Json.Double(List.HasShares ? Share : std::nan(""));
}

void WriteJson(const TContributionList& List, size_t Shown) {
  TJsonWriter Json(std::cout);
  Json.BeginObject();
  Json.Key("by");
  Json.String(GroupingName(List.By));
  Json.Key("items");
  Json.BeginArray();
  for (size_t I = 0; I < Shown; ++I) {
    const TContribution& Item = List.Items[I];
    Json.BeginObject();
    Json.Key("cumulative_share");
    WriteShare(Json, List, Item.CumulativeShare);
    Json.Key("impact");
    Json.Double(Item.Impact);
    Json.Key("name");
    Json.String(Utf8(ContributionName(List, Item)));
    Json.Key("path");
    Json.BeginArray();
    for (const std::string& Name : ContributionPath(List, Item)) Json.String(Utf8(Name));
    Json.End();
    Json.Key("phase");
    Json.String(PhaseKey(Item.Phase));
    Json.Key("share");
    WriteShare(Json, List, Item.Share);
    Json.Key("unknown");
    Json.Bool(Item.Unknown);
    Json.End();
  }
  Json.End();
  if (Shown < List.Items.size()) {
    const TContribution Rest = RestOf(List, Shown);
    Json.Key("rest");
    Json.BeginObject();
    Json.Key("count");
    Json.Integer(Rest.Count);
    Json.Key("impact");
    Json.Double(Rest.Impact);
    Json.Key("share");
    WriteShare(Json, List, Rest.Share);
    Json.Key("unknown");
    Json.Bool(Rest.Unknown);
    Json.End();
  }
  Json.Key("total");
  Json.Double(List.Total);
  Json.Key("unit");
  Json.String(Utf8(List.Unit));
  Json.End();
  Json.Finish();
}

void WriteCsv(const TContributionList& List, size_t Shown) {
  std::string Text = "rank,phase,path,name,impact,share,cumulative_share,unknown\r\n";
  auto Share = [&](double Value) { return List.HasShares ? Number(Value) : std::string(); };
  for (size_t I = 0; I < Shown; ++I) {
    const TContribution& Item = List.Items[I];
    Text += std::to_string(I + 1) + "," + PhaseKey(Item.Phase) + "," +
            CsvField(Joined(ContributionPath(List, Item))) + "," +
            CsvField(Utf8(ContributionName(List, Item))) + "," + Number(Item.Impact) + "," +
            Share(Item.Share) + "," + Share(Item.CumulativeShare) + "," +
            (Item.Unknown ? "#" : "") + "\r\n";
  }
  if (Shown < List.Items.size()) {
    const TContribution Rest = RestOf(List, Shown);
    Text += "rest," + PhaseKey(Rest.Phase) + ",," + std::to_string(Rest.Count) + " more," +
            Number(Rest.Impact) + "," + Share(Rest.Share) + "," + Share(Rest.CumulativeShare) +
            "," + (Rest.Unknown ? "#" : "") + "\r\n";
  }
  Text +=
      "total,life-cycle,,," + Number(List.Total) + ",,," + (List.TotalUnknown ? "#" : "") + "\r\n";
  std::cout << Text;
}

// The figures as the program shows them: its impact texts, "#" beside a
// figure that rests on unknown values.
std::string Shown(double Value, bool Unknown) {
  return Utf8(ImpactText(Value)) + (Unknown ? " #" : "");
}

std::string Percent(const TContributionList& List, double Share) {
  return List.HasShares ? ShareText(Share) : "-";
}

void WriteText(const TProject& Project, const TContributionList& List, size_t Count) {
  std::string Text = "Contributions to the life cycle of " + Utf8(Project.ProjectName()) + ", by " +
                     GroupingName(List.By) + " (in " + Utf8(List.Unit) + ")\n";
  Text += "Total:\t" + Shown(List.Total, List.TotalUnknown) + "\n";
  Text += "Rank\tImpact\tShare\tCumulative\tPhase\tName\n";
  for (size_t I = 0; I < Count; ++I) {
    const TContribution& Item = List.Items[I];
    std::vector<std::string> Path = ContributionPath(List, Item);
    const std::string Name = Path.empty() ? Utf8(ContributionName(List, Item)) : Joined(Path);
    Text += std::to_string(I + 1) + "\t" + Shown(Item.Impact, Item.Unknown) + "\t" +
            Percent(List, Item.Share) + "\t" + Percent(List, Item.CumulativeShare) + "\t" +
            PhaseKey(Item.Phase) + "\t" + EscapeControls(Name) + "\n";
  }
  if (Count < List.Items.size()) {
    const TContribution Rest = RestOf(List, Count);
    Text += "Rest\t" + Shown(Rest.Impact, Rest.Unknown) + "\t" + Percent(List, Rest.Share) + "\t" +
            Percent(List, Rest.CumulativeShare) + "\t" + PhaseKey(Rest.Phase) + "\t" +
            std::to_string(Rest.Count) + " more\n";
  }
  std::cout << Text;
}

int Run(const TContributionOptions& Options) {
  TContributionGrouping By = TContributionGrouping::Line;
  ParseGrouping(Options.By, By);
  ShowCO2 = !Options.Points;
  TMessageLog Log;
  std::unique_ptr<TProject> Project = OpenProjectFile(Options.FileName);
  if (!Project) return ExitBadFile;
  const bool Linked = CalculateAsOpened(*Project);
  const TContributionList List = Contributions(*Project, By);
  const size_t Count = Options.Top >= 0 && static_cast<size_t>(Options.Top) < List.Items.size()
                           ? static_cast<size_t>(Options.Top)
                           : List.Items.size();
  if (Options.Json)
    WriteJson(List, Count);
  else if (Options.Csv)
    WriteCsv(List, Count);
  else
    WriteText(*Project, List, Count);
  return Linked || Options.AllowMissingLinks ? ExitOk : ExitProblems;
}

}  // namespace

void AddContributionsCommand(CLI::App& App, int& Result) {
  auto Options = std::make_shared<TContributionOptions>();
  auto* Command =
      App.add_subcommand("contributions",
                         "Rank what makes the life-cycle total of a project: lines, processes, "
                         "parts or phases, with their shares");
  Command->add_option("PROJECT", Options->FileName, "Project file (.vpj)")->required();
  Command->add_option("--by", Options->By, "What to rank")
      ->check(CLI::IsMember({"line", "process", "part", "phase"}));
  Command->add_option("--top", Options->Top, "Show the first N and sum the rest")
      ->check(CLI::NonNegativeNumber);
  AddUnitFlags(*Command, Options->Co2, Options->Points);
  AddFormatFlags(*Command, Options->Json, Options->Csv);
  Command->add_flag("--allow-missing-links", Options->AllowMissingLinks,
                    "Exit with status 0 when a linked life cycle keeps its stored total because "
                    "its file cannot be used (else 3)");
  Command->callback([Options, &Result] { Result = Run(*Options); });
}
