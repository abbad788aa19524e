// vantor-cli: batch work and file checks on the command line.
#include <CLI/CLI.hpp>

#include "cliutil.h"
#include "commands.h"

int main(int argc, char** argv) {
  CLI::App App{"Vantor 1.4 command line tool"};
  App.require_subcommand(1);
  int Result = ExitOk;
  AddDumpCommand(App, Result);
  AddReportCommands(App, Result);
  AddDbCommands(App, Result);
  AddProjectCommands(App, Result);
  AddChartCommand(App, Result);
  try {
    App.parse(argc, argv);
  } catch (const CLI::ParseError& E) {
    return App.exit(E) == 0 ? ExitOk : ExitUsage;
  }
  return Result;
}
