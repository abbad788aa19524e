// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include <algorithm>
#include <cctype>

#include "version.h"

namespace {

bool EndsWithNoCase(const std::string& Text, const std::string& End) {
  if (Text.size() < End.size()) return false;
  return std::equal(End.begin(), End.end(), Text.end() - static_cast<std::ptrdiff_t>(End.size()),
                    [](char A, char B) {
                      return std::tolower(static_cast<unsigned char>(A)) ==
                             std::tolower(static_cast<unsigned char>(B));
                    });
}

}  // namespace

bool IsDatabaseFileName(const std::string& Path) {
  return EndsWithNoCase(Path, ".vpd");
}

TCommandLine ParseCommandLine(const std::vector<std::string>& Args, bool QtOptionsLeft) {
  TCommandLine Line;
  bool Options = true;
  for (const std::string& Arg : Args) {
    if (Options && Arg == "--") {
      Options = false;
      continue;
    }
    if (Options && (Arg == "--help" || Arg == "-h")) {
      Line.Action = TStartAction::Help;
      return Line;
    }
    if (Options && Arg == "--version") {
      Line.Action = TStartAction::Version;
      return Line;
    }
    const bool Long = Arg.size() > 2 && Arg.compare(0, 2, "--") == 0;
    const bool Short = Arg.size() > 1 && Arg[0] == '-' && !Long;
    if (Options && (Long || (Short && !QtOptionsLeft))) {
      Line.Action = TStartAction::Usage;
      Line.Error = "unknown option '" + Arg + "'";
      return Line;
    }
    // Before Qt took its options, their values look like files: the files
    // are read from what Qt leaves.
    if (Options && Short) continue;
    if (Arg.empty()) continue;
    (IsDatabaseFileName(Arg) ? Line.Databases : Line.Projects).push_back(Arg);
  }
  return Line;
}

std::string CommandLineHelp() {
  return "Usage: vantor [OPTION]... [FILE]...\n"
         "Estimate the environmental impact of a product over its life cycle.\n"
         "\n"
         "Opens the project FILE (*.vpj) named, or offers the project used last.\n"
         "A process database FILE (*.vpd) is offered for File > Databases.\n"
         "When Vantor already runs in this session, the files are handed to its\n"
         "window, which opens them as File > Open does.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "      --version  show the version and exit\n"
         "\n"
         "The command line tool is vantor-cli; see vantor(1) and vantor-cli(1).\n";
}

std::string CommandLineVersion() {
  return std::string("vantor ") + ProgramVersion + "\n";
}
