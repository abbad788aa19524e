// vantor-cli: batch work and file checks on the command line.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

#include "dump.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"

namespace {

// Exit codes: 0 success, 1 a file that cannot be used, 2 wrong usage.
constexpr int ExitBadFile = 1;

constexpr const char* MsgFileTooOld =
    "Chosen %sfile '%s' \ris too old (incompatible with current program version).";

int Dump(const std::string& FileName) {
  TQxStream Stream;
  RegisterStreamClasses(Stream);
  std::unique_ptr<TQxObject> Root;
  try {
    if (!Stream.LoadFromFile(FileName, Root)) {
      std::string Message = FormatMsg(MsgFileTooOld, "", FileName);
      std::replace(Message.begin(), Message.end(), '\r', '\n');
      std::cerr << Cp1252ToUtf8(Message) << '\n';
      return ExitBadFile;
    }
  } catch (const EQxError& E) {
    std::cerr << E.what() << '\n';
    return ExitBadFile;
  }
  std::cout << FileName << ": " << Stream.Size() << " bytes\n";
  DumpObject(std::cout, Root.get());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App App{"Vantor 1.4 command line tool"};
  App.require_subcommand(1);
  std::string DumpFile;
  CLI::App* DumpCommand = App.add_subcommand("dump", "Show the objects stored in a file");
  DumpCommand->add_option("FILE", DumpFile, "A project, database or other stream image")
      ->required();
  try {
    App.parse(argc, argv);
  } catch (const CLI::ParseError& E) {
    const int Code = App.exit(E);
    return Code == 0 ? 0 : 2;
  }
  if (*DumpCommand) return Dump(DumpFile);
  return 2;
}
