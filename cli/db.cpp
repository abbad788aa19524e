#include <CLI/CLI.hpp>

#include "cliutil.h"
#include "commands.h"

void AddDbCommands(CLI::App&, int&) {}
