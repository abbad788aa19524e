#include <CLI/CLI.hpp>

#include "cliutil.h"
#include "commands.h"

void AddReportCommands(CLI::App&, int&) {}
