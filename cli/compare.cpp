// SPDX-License-Identifier: GPL-3.0-or-later
// compare: design variants against a baseline project, as a table of phase
// totals with their differences and the lines that differ, in text, JSON or
// CSV.
#include <CLI/CLI.hpp>

#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cliutil.h"
#include "commands.h"
#include "compare.h"
#include "displaymode.h"
#include "fvrec.h"
#include "indicator.h"
#include "jsonwriter.h"
#include "linkcache.h"
#include "project.h"
#include "textutil.h"
#include "unitmm.h"

namespace {

struct TCompareOptions {
  std::vector<std::string> Files;
  bool Points = false;
  bool Co2 = false;
  bool Json = false;
  bool Csv = false;
};

// One file given: the baseline first. Problem is set when it could not be
// used; Result holds the comparison with the baseline otherwise.
struct TCompared {
  std::string FileName;
  std::string Problem;
  std::unique_ptr<TProject> Project;
  TVariantComparison Result;
};

const char* const PhaseKeys[] = {"disposal", "life_cycle", "production", "use"};

double PhaseValue(const TPhaseTotals& Totals, int Index) {
  const double Values[] = {Totals.Disposal, Totals.LifeCycle, Totals.Production, Totals.Use};
  return Values[Index];
}
bool PhaseUnknown(const TPhaseUnknown& Unknown, int Index) {
  const bool Values[] = {Unknown.Disposal, Unknown.LifeCycle, Unknown.Production, Unknown.Use};
  return Values[Index];
}

std::string PathText(const std::vector<std::string>& Path) {
  std::string Text;
  for (const std::string& Name : Path) {
    if (!Text.empty()) Text += '/';
    Text += Name;
  }
  return Text;
}

void WriteNumbers(TJsonWriter& Json, const char* Key, const TVariantComparison& R, bool Percent,
                  const TPhaseTotals& Base) {
  Json.Key(Key);
  if (!R.SameMethod) {
    Json.Double(std::numeric_limits<double>::quiet_NaN());
    return;
  }
  Json.BeginObject();
  for (int I = 0; I < 4; ++I) {
    Json.Key(PhaseKeys[I]);
    double Value = PhaseValue(R.Difference, I);
    if (Percent && !DifferencePercent(PhaseValue(Base, I), Value, Value))
      Value = std::numeric_limits<double>::quiet_NaN();
    Json.Double(Value);
  }
  Json.End();
}

void WriteJson(const std::vector<TCompared>& Files) {
  const TPhaseTotals Base = Files[0].Result.Totals;
  TJsonWriter Json(std::cout);
  Json.BeginObject();
  Json.Key("unit");
  Json.String(Utf8(UnitMM->UnitName(BaseIndicatorUnit())));
  Json.Key("variants");
  Json.BeginArray();
  for (const TCompared& File : Files) {
    Json.BeginObject();
    if (!File.Problem.empty()) {
      Json.Key("file");
      Json.String(File.FileName);
      Json.Key("problem");
      Json.String(Utf8(File.Problem));
      Json.End();
      continue;
    }
    const TVariantComparison& R = File.Result;
    WriteNumbers(Json, "difference", R, false, Base);
    WriteNumbers(Json, "difference_percent", R, true, Base);
    Json.Key("differences");
    Json.BeginArray();
    for (const TLineChange& Change : R.Changes) {
      Json.BeginObject();
      Json.Key("after");
      if (Change.Kind == TChangeKind::Removed)
        Json.Double(std::numeric_limits<double>::quiet_NaN());
      else
        Json.String(Utf8(Change.After));
      Json.Key("before");
      if (Change.Kind == TChangeKind::Added)
        Json.Double(std::numeric_limits<double>::quiet_NaN());
      else
        Json.String(Utf8(Change.Before));
      Json.Key("change");
      Json.String(ChangeKindName(Change.Kind));
      Json.Key("effect");
      Json.Double(Change.Effect);
      Json.Key("path");
      Json.BeginArray();
      for (const std::string& Name : Change.Path) Json.String(Utf8(Name));
      Json.End();
      Json.End();
    }
    Json.End();
    Json.Key("effect_sum");
    Json.Double(R.EffectSum);
    Json.Key("file");
    Json.String(File.FileName);
    Json.Key("interacting");
    Json.Bool(R.Interacting);
    Json.Key("method");
    Json.String(Utf8(R.Method));
    Json.Key("name");
    Json.String(Utf8(R.ProjectName));
    Json.Key("totals");
    Json.BeginObject();
    for (int I = 0; I < 4; ++I) {
      Json.Key(PhaseKeys[I]);
      Json.Double(PhaseValue(R.Totals, I));
    }
    Json.End();
    Json.Key("unknown");
    Json.BeginObject();
    for (int I = 0; I < 4; ++I) {
      Json.Key(PhaseKeys[I]);
      Json.Bool(PhaseUnknown(R.Unknown, I));
    }
    Json.End();
    Json.End();
  }
  Json.End();
  Json.End();
  Json.Finish();
}

std::string CsvNumber(double Value) {
  std::string Text;
  TJsonWriter::AppendDouble(Text, Value);
  return Text == "null" ? std::string() : Text;
}

// Two tables, each with its header, apart by an empty line: the totals per
// variant and phase, and the lines that differ.
void WriteCsv(const std::vector<TCompared>& Files) {
  const TPhaseTotals Base = Files[0].Result.Totals;
  const std::string Unit = Utf8(UnitMM->UnitName(BaseIndicatorUnit()));
  const char* const Phases[] = {"production", "use", "disposal", "life_cycle"};
  const int Order[] = {2, 3, 0, 1};
  std::cout << "file,name,method,phase,total,unit,unknown,difference,difference_percent\n";
  for (const TCompared& File : Files) {
    if (!File.Problem.empty()) continue;
    const TVariantComparison& R = File.Result;
    for (int P = 0; P < 4; ++P) {
      const int I = Order[P];
      std::string Difference, Percent;
      if (R.SameMethod) {
        const double Value = PhaseValue(R.Difference, I);
        Difference = CsvNumber(Value);
        double Share = 0;
        if (DifferencePercent(PhaseValue(Base, I), Value, Share)) Percent = CsvNumber(Share);
      }
      std::cout << CsvField(File.FileName) << ',' << CsvField(Utf8(R.ProjectName)) << ','
                << CsvField(Utf8(R.Method)) << ',' << Phases[P] << ','
                << CsvNumber(PhaseValue(R.Totals, I)) << ',' << CsvField(Unit) << ','
                << (PhaseUnknown(R.Unknown, I) ? "true" : "false") << ',' << Difference << ','
                << Percent << '\n';
    }
  }
  std::cout << "\nfile,path,change,before,after,effect\n";
  for (const TCompared& File : Files) {
    if (!File.Problem.empty()) continue;
    for (const TLineChange& Change : File.Result.Changes)
      std::cout << CsvField(File.FileName) << ',' << CsvField(Utf8(PathText(Change.Path))) << ','
                << ChangeKindName(Change.Kind) << ',' << CsvField(Utf8(Change.Before)) << ','
                << CsvField(Utf8(Change.After)) << ',' << CsvNumber(Change.Effect) << '\n';
  }
}

// A total as the program shows it, with the unknown character where it
// rests on unknown values.
std::string ShownTotal(double Value, bool Unknown) {
  std::string Text = ImpactText(Value);
  if (Unknown) Text += std::string(" ") + UnknownChar();
  return Utf8(Text);
}

void WriteText(const std::vector<TCompared>& Files) {
  const TPhaseTotals Base = Files[0].Result.Totals;
  const int Order[] = {2, 3, 0, 1};
  std::cout << "Results in " << Utf8(UnitMM->UnitName(BaseIndicatorUnit())) << "\n";
  std::cout << "Variant\tProduction\tUse\tDisposal\tLife cycle\n";
  for (const TCompared& File : Files) {
    if (!File.Problem.empty()) continue;
    const TVariantComparison& R = File.Result;
    std::cout << Utf8(R.ProjectName);
    for (int I : Order)
      std::cout << '\t' << ShownTotal(PhaseValue(R.Totals, I), PhaseUnknown(R.Unknown, I));
    std::cout << '\n';
    if (&File == &Files[0]) continue;
    if (!R.SameMethod) {
      std::cout << "  (another method: " << Utf8(R.Method) << ", not compared)\n";
      continue;
    }
    std::cout << "  difference";
    for (int I : Order) {
      const double Value = PhaseValue(R.Difference, I);
      std::cout << '\t' << (Value > 0 ? "+" : "") << Utf8(ImpactText(Value));
      double Percent = 0;
      if (DifferencePercent(PhaseValue(Base, I), Value, Percent))
        std::cout << " (" << (Percent > 0 ? "+" : "") << Utf8(ImpactText(Percent)) << " %)";
    }
    std::cout << '\n';
  }
  for (const TCompared& File : Files) {
    if (&File == &Files[0] || !File.Problem.empty() || !File.Result.SameMethod) continue;
    const TVariantComparison& R = File.Result;
    std::cout << "\nWhat differs in " << Utf8(R.ProjectName) << ":\n";
    for (const TLineChange& Change : R.Changes)
      std::cout << Utf8(PathText(Change.Path)) << '\t' << ChangeKindName(Change.Kind) << '\t'
                << Utf8(Change.Before) << '\t' << Utf8(Change.After) << '\t'
                << (Change.Effect > 0 ? "+" : "") << Utf8(ImpactText(Change.Effect)) << '\n';
    if (R.Interacting)
      std::cout << "The changes act on each other: their effects add up to "
                << Utf8(ImpactText(R.EffectSum)) << ", the life cycle differs by "
                << Utf8(ImpactText(R.Difference.LifeCycle)) << ".\n";
  }
}

int Compare(const TCompareOptions& Options) {
  if (Options.Files.size() < 2) {
    FailUtf8("compare: give the baseline project and at least one variant.");
    return ExitUsage;
  }
  ShowCO2 = !Options.Points;
  // Amounts in JSON and CSV are written as their numbers are, whatever the
  // user's locale; the table is for reading and follows it.
  if (Options.Json || Options.Csv) SetDecimalSeparator('.');
  TMessageLog Log;
  TLinkCache Cache;
  std::vector<TCompared> Files;
  bool AllUsable = true, AllLinked = true;
  for (const std::string& FileName : Options.Files) {
    TCompared File;
    File.FileName = FileName;
    File.Project = ReadVariantFile(FileName, File.Problem);
    if (File.Project) {
      AllLinked = CalculateForComparison(*File.Project, Cache) && AllLinked;
    } else {
      Fail(File.Problem);
      AllUsable = false;
      // Without a baseline there is nothing to compare with.
      if (Files.empty()) return ExitBadFile;
    }
    Files.push_back(std::move(File));
  }
  const TProject& Base = *Files[0].Project;
  for (TCompared& File : Files)
    if (File.Project) File.Result = CompareProjects(Base, *File.Project);

  if (Options.Json)
    WriteJson(Files);
  else if (Options.Csv)
    WriteCsv(Files);
  else
    WriteText(Files);
  if (!AllUsable) return ExitBadFile;
  return AllLinked ? ExitOk : ExitProblems;
}

}  // namespace

void AddCompareCommand(CLI::App& App, int& Result) {
  auto Options = std::make_shared<TCompareOptions>();
  auto* Command =
      App.add_subcommand("compare",
                         "Compare design variants with a baseline project: totals per phase, their "
                         "differences and the lines that differ");
  Command->add_option("PROJECTS", Options->Files, "The baseline project, then its variants (.vpj)")
      ->required();
  AddUnitFlags(*Command, Options->Co2, Options->Points);
  AddFormatFlags(*Command, Options->Json, Options->Csv);
  Command->callback([Options, &Result] { Result = ::Compare(*Options); });
}
