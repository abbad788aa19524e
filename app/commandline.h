// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop program's command line: vantor [OPTION]... [FILE]...
//
// How the program uses it: main() reads the arguments twice. First, before
// the QApplication exists, with Qt's own options still among them
// (QtOptionsLeft true): --help and --version are answered and a wrong
// option refused there, so that neither needs a display. Then the
// arguments that Qt left (QApplication::arguments()) give the files.
// A file whose name ends in ".vpd" (in any case) is a process database,
// every other file a project.

#include <string>
#include <vector>

enum class TStartAction { Run, Help, Version, Usage };

struct TCommandLine {
  TStartAction Action = TStartAction::Run;
  // The files in the order given, as given.
  std::vector<std::string> Projects;
  std::vector<std::string> Databases;
  // Why the command line is refused (Action Usage).
  std::string Error;
};

// Args without the program's name. With QtOptionsLeft, arguments with one
// dash are Qt's (-platform, -style and their values); without it, they are
// refused like unknown long options. "--" ends the options.
TCommandLine ParseCommandLine(const std::vector<std::string>& Args, bool QtOptionsLeft);

bool IsDatabaseFileName(const std::string& Path);

// What --help and --version print.
std::string CommandLineHelp();
std::string CommandLineVersion();
