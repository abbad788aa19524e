// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contributions.h"
#include "csvexport.h"
#include "replacefile.h"

namespace CLI {
class App;
}
class TProject;
class TVantDB;

// Exit status of every command: 0 success, 1 a file that cannot be used,
// 2 wrong usage, 3 calculated with problems (results printed, but a linked
// life cycle kept its stored total).
constexpr int ExitOk = 0;
constexpr int ExitBadFile = 1;
constexpr int ExitUsage = 2;
constexpr int ExitProblems = 3;

// Texts of the files are Windows-1252; the terminal gets UTF-8.
std::string Utf8(const std::string& Text);

// A UTF-8 text as it may reach a terminal: control characters (C0, DEL and
// C1) and bytes that are no UTF-8 become escapes such as "\x1B" or
// "\u009B", so that a name or a file can never move the cursor, clear the
// screen or split a line. Line feeds stay when KeepLineFeeds is set.
std::string EscapeControls(std::string_view Text, bool KeepLineFeeds = false);

// A message of the program on stderr, answering ExitBadFile. The message's
// own line breaks (carriage returns, as the program writes them) become
// line breaks; every other control character is escaped. Fail takes a
// Windows-1252 text, FailUtf8 a UTF-8 one.
int Fail(const std::string& Message);
int FailUtf8(const std::string& Message);

// Collects the message boxes the model shows while a command runs, and
// echoes them on stderr unless told to keep quiet.
class TMessageLog {
 public:
  explicit TMessageLog(bool Echo = true);
  ~TMessageLog();
  TMessageLog(const TMessageLog&) = delete;
  TMessageLog& operator=(const TMessageLog&) = delete;
  const std::vector<std::string>& Messages() const { return Shown; }

 private:
  std::vector<std::string> Shown;
  bool EchoToStderr;
};

// Files given to the tool. The checks never throw and never open the file,
// so a folder, a named pipe or a device is refused before anything reads
// it: nothing blocks on a pipe and nothing allocates a folder's "size".
// Messages are UTF-8 sentences that name the file.

// Empty when FileName names a regular file (through symbolic links);
// otherwise why it cannot be read. A file that does not exist is reported
// with Missing, a message format with one "%s" for the name, or with
// "Cannot find file %s." when Missing is null.
std::string InputFileProblem(const std::string& FileName, const char* Missing = nullptr);

// Reads a whole text file of at most MaxSize bytes into Text. Empty on
// success, otherwise the reason (InputFileProblem's, a file too large or a
// failed read).
std::string ReadTextFile(const std::string& FileName, size_t MaxSize, std::string& Text);

// A file a command reads, with what it is to the user ("the process
// table", "the project description").
struct TInputFile {
  std::string FileName;
  std::string Role;
};

// Whether both names lead to the same file: the same device and inode when
// both exist, else the same path once symbolic links, "." and ".." are
// resolved.
bool SameFile(const std::string& A, const std::string& B);

// Empty when Output can be written: it is no folder, no pipe and no device,
// and it is none of the Inputs, which writing it would destroy. Otherwise
// the reason, naming the input it would replace.
std::string OutputFileProblem(const std::string& Output, const std::vector<TInputFile>& Inputs);

// Reads a project or database file as the desktop program opens it: a
// missing file and a file of another version are reported with the
// program's messages. Null on failure, after the message.
std::unique_ptr<TProject> OpenProjectFile(const std::string& FileName);
std::unique_ptr<TVantDB> OpenDatabaseFile(const std::string& FileName);

// The files that the additional life cycle lines of Project link to
// directly, as its calculation reads them.
std::vector<std::string> LinkedFiles(const TProject& Project);

// Brings the additional life cycles up to date and calculates with
// auto-scaling unless told not to, as after opening a project. False when
// a linked life cycle could not be brought up to date (the message shown).
bool CalculateAsOpened(TProject& Project, bool AutoScale = true);

// --co2 and --points, which exclude each other.
void AddUnitFlags(CLI::App& Command, bool& Co2, bool& Points);
// --json and --csv, which exclude each other.
void AddFormatFlags(CLI::App& Command, bool& Json, bool& Csv);
