#include <CLI/CLI.hpp>

#include "cliutil.h"
#include "commands.h"

void AddProjectCommands(CLI::App&, int&) {}
