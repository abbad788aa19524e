// SPDX-License-Identifier: GPL-3.0-or-later
// report and calc: a project calculated as the desktop program does after
// opening it, printed as the report text or as JSON.
#include <CLI/CLI.hpp>

#include <QFont>
#include <QGuiApplication>

#include <iostream>
#include <memory>

#include "calcjson.h"
#include "cliutil.h"
#include "commands.h"
#include "datetime.h"
#include "displaymode.h"
#include "outputmm.h"
#include "pagemm.h"
#include "project.h"
#include "report.h"
#include "unitmm.h"
#include "version.h"

namespace {

struct TCalcOptions {
  std::string FileName;
  bool Points = false;
  bool Co2 = false;
  bool NoAutoScale = false;
  std::string Part = "life-cycle";
  std::string Today;
  std::string PdfFileName;
  bool AllowMissingLinks = false;
};

// Results with a linked life cycle that kept its stored total are printed,
// but the status says so unless the caller accepts them.
int LinkStatus(bool Linked, const TCalcOptions& Options) {
  return Linked || Options.AllowMissingLinks ? ExitOk : ExitProblems;
}

// CO2 equivalents unless points are asked for, as the settings default.
void SetDisplayMode(const TCalcOptions& Options) {
  ShowCO2 = !Options.Points;
}

int ParsePart(const std::string& Part) {
  if (Part == "production") return rpProduction;
  if (Part == "use") return rpUse;
  if (Part == "disposal") return rpDisposal;
  return rpLifeCycle;
}

// "YYYY-MM-DD" as a day count; 0 when the text is not a valid date.
double ParseIsoDate(const std::string& Text) {
  int Year = 0, Month = 0, Day = 0;
  char Dash1 = 0, Dash2 = 0;
  std::istringstream In(Text);
  In >> Year >> Dash1 >> Month >> Dash2 >> Day;
  if (!In || Dash1 != '-' || Dash2 != '-' || !In.eof() || !IsValidDate(Year, Month, Day)) return 0;
  return EncodeDate(Year, Month, Day);
}

// The report as the desktop program prints it, into a PDF file: no printer,
// no dialog and no display are needed.
int PrintToPdf(const TCalcOptions& Options, TOutputMM& Output, TProject& Project) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int Argc = 1;
  char Name[] = "vantor-cli";
  char* Argv[] = {Name, nullptr};
  QGuiApplication App(Argc, Argv);
  auto Printer = std::make_unique<TPageMM>(QFont(QStringLiteral("Arial"), 8));
  TPageMM& Pdf = *Printer;
  Output.SetPrintModule(std::move(Printer));
  // The PDF replaces the file only once it is whole, as a save does.
  const std::string Problem = ReplaceFile(Options.PdfFileName, [&](const std::string& TempName) {
    Pdf.PdfFileName = TempName;
    return WriteReport(Output, Project, omPrinter, ParsePart(Options.Part), ProgramTitle);
  });
  if (Problem.empty()) return ExitOk;
  return FailUtf8(Problem);
}

int Report(const TCalcOptions& Options) {
  double Today = 0;
  if (!Options.Today.empty()) {
    Today = ParseIsoDate(Options.Today);
    if (Today == 0) {
      FailUtf8("--today: not a date of the form YYYY-MM-DD: " + Options.Today);
      return ExitUsage;
    }
  }
  SetDisplayMode(Options);
  TMessageLog Log;
  std::unique_ptr<TProject> Project = OpenProjectFile(Options.FileName);
  if (!Project) return ExitBadFile;
  if (!Options.PdfFileName.empty()) {
    // Printing over the project, or over a project it links to, would
    // destroy what is being reported.
    std::vector<TInputFile> Inputs{{Options.FileName, "the project"}};
    for (const std::string& Linked : LinkedFiles(*Project))
      Inputs.push_back({Linked, "a linked life cycle"});
    if (std::string Problem = OutputFileProblem(Options.PdfFileName, Inputs); !Problem.empty())
      return FailUtf8(Problem);
  }
  const bool Linked = CalculateAsOpened(*Project);

  TOutputMM Output;
  Output.FixedDate = Today;
  if (!Options.PdfFileName.empty()) {
    const int Status = PrintToPdf(Options, Output, *Project);
    return Status == ExitOk ? LinkStatus(Linked, Options) : Status;
  }
  Output.CsvModule().TextSink = [](const std::string& Text) { std::cout << Utf8(Text); };
  if (!WriteReport(Output, *Project, omText, ParsePart(Options.Part), ProgramTitle))
    return ExitBadFile;
  return LinkStatus(Linked, Options);
}

int Calc(const TCalcOptions& Options) {
  SetDisplayMode(Options);
  TMessageLog Log(false);
  std::unique_ptr<TProject> Project = OpenProjectFile(Options.FileName);
  if (!Project) return ExitBadFile;
  const bool Linked = CalculateAsOpened(*Project, !Options.NoAutoScale);
  WriteCalcJson(std::cout, *Project, Log.Messages());
  // The JSON holds the messages; stderr gives them too when the status
  // reports them.
  const int Status = LinkStatus(Linked, Options);
  if (Status != ExitOk)
    for (const std::string& Message : Log.Messages()) Fail(Message);
  return Status;
}

void AddLinkFlag(CLI::App& Command, TCalcOptions& Options) {
  Command.add_flag("--allow-missing-links", Options.AllowMissingLinks,
                   "Exit with status 0 when a linked life cycle keeps its stored total because "
                   "its file cannot be used (else 3)");
}

void AddModeFlags(CLI::App& Command, TCalcOptions& Options) {
  AddUnitFlags(Command, Options.Co2, Options.Points);
}

}  // namespace

void AddReportCommands(CLI::App& App, int& Result) {
  auto Options = std::make_shared<TCalcOptions>();
  auto* Report =
      App.add_subcommand("report", "Print the report of a project as tab-separated text");
  Report->add_option("PROJECT", Options->FileName, "Project file (.vpj)")->required();
  Report->add_option("--part", Options->Part, "Part of the report")
      ->check(CLI::IsMember({"life-cycle", "production", "use", "disposal"}));
  AddModeFlags(*Report, *Options);
  AddLinkFlag(*Report, *Options);
  Report->add_option("--today", Options->Today, "Date of the header line, YYYY-MM-DD");
  Report->add_option("--pdf", Options->PdfFileName,
                     "Print the report into this PDF file instead of writing text");
  Report->callback([Options, &Result] { Result = ::Report(*Options); });

  auto CalcOptions = std::make_shared<TCalcOptions>();
  auto* Calc = App.add_subcommand("calc", "Calculate a project and print the results as JSON");
  Calc->add_option("PROJECT", CalcOptions->FileName, "Project file (.vpj)")->required();
  AddModeFlags(*Calc, *CalcOptions);
  AddLinkFlag(*Calc, *CalcOptions);
  Calc->add_flag("--no-autoscale", CalcOptions->NoAutoScale,
                 "Results in the base unit, not in a unit chosen by magnitude");
  Calc->callback([CalcOptions, &Result] { Result = ::Calc(*CalcOptions); });
}
