// SPDX-License-Identifier: GPL-3.0-or-later
// vantor-cli: batch work and file checks on the command line.
#include <CLI/CLI.hpp>

#include <iostream>
#include <new>
#include <sstream>

#include "cliutil.h"
#include "commands.h"
#include "version.h"

int main(int argc, char** argv) {
  CLI::App App{std::string(ProgramTitle) + " command line tool"};
  App.set_version_flag("--version", std::string("vantor-cli ") + ProgramVersion,
                       "Show the version and exit");
  App.require_subcommand(1);
  int Result = ExitOk;
  AddDumpCommand(App, Result);
  AddReportCommands(App, Result);
  AddDbCommands(App, Result);
  AddProjectCommands(App, Result);
  AddChartCommand(App, Result);
  AddCompareCommand(App, Result);
  AddExportCommand(App, Result);
  AddContributionsCommand(App, Result);
  AddEndOfLifeCommand(App, Result);
  try {
    App.parse(argc, argv);
  } catch (const CLI::ParseError& E) {
    // Usage errors quote the arguments, which may hold anything.
    std::ostringstream Out, Err;
    const int Exit = App.exit(E, Out, Err);
    std::cout << Out.str();
    std::cerr << EscapeControls(Err.str(), true);
    return Exit == 0 ? ExitOk : ExitUsage;
  } catch (const std::bad_alloc&) {
    return FailUtf8("Not enough memory for this command.");
  } catch (const std::exception& E) {
    // Whatever a command did not foresee still ends with its message and
    // the status of a file that cannot be used, never with an abort.
    return FailUtf8(E.what());
  }
  std::cout.flush();
  if (!std::cout) return FailUtf8("Cannot write the output.");
  return Result;
}
