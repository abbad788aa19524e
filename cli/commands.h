// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace CLI {
class App;
}

// Each adds its sub-commands to App. A command runs in its callback and
// leaves its exit status in Result.
void AddDumpCommand(CLI::App& App, int& Result);
void AddReportCommands(CLI::App& App, int& Result);
void AddDbCommands(CLI::App& App, int& Result);
void AddProjectCommands(CLI::App& App, int& Result);
// Adds "export" under the "project" command.
void AddProjectExportCommand(CLI::App& Project, int& Result);
void AddChartCommand(CLI::App& App, int& Result);
void AddCompareCommand(CLI::App& App, int& Result);
void AddExportCommand(CLI::App& App, int& Result);
void AddContributionsCommand(CLI::App& App, int& Result);
void AddEndOfLifeCommand(CLI::App& App, int& Result);
