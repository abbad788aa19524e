// SPDX-License-Identifier: GPL-3.0-or-later
#include "cliutil.h"

#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "project.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "vantdb.h"
#include "vantnode.h"

namespace fs = std::filesystem;

std::string Utf8(const std::string& Text) {
  return Cp1252ToUtf8(Text);
}

namespace {

void AppendHex(std::string& Out, const char* Prefix, unsigned Value, int Digits) {
  static const char Hex[] = "0123456789ABCDEF";
  Out += Prefix;
  for (int Shift = (Digits - 1) * 4; Shift >= 0; Shift -= 4) Out += Hex[(Value >> Shift) & 15];
}

// Length of the UTF-8 sequence at Text[At] and its code point; 0 when the
// bytes there are no well-formed sequence.
size_t DecodeUtf8(std::string_view Text, size_t At, unsigned& Code) {
  const auto Lead = static_cast<unsigned char>(Text[At]);
  size_t Length;
  unsigned Min;
  if (Lead < 0x80) {
    Code = Lead;
    return 1;
  } else if (Lead >= 0xC2 && Lead <= 0xDF) {
    Length = 2, Code = Lead & 0x1Fu, Min = 0x80;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    Length = 3, Code = Lead & 0x0Fu, Min = 0x800;
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    Length = 4, Code = Lead & 0x07u, Min = 0x10000;
  } else {
    return 0;
  }
  if (At + Length > Text.size()) return 0;
  for (size_t I = 1; I < Length; ++I) {
    const auto Next = static_cast<unsigned char>(Text[At + I]);
    if ((Next & 0xC0) != 0x80) return 0;
    Code = (Code << 6) | (Next & 0x3Fu);
  }
  if (Code < Min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return 0;
  return Length;
}

void WriteError(const std::string& Text) {
  std::cout.flush();
  std::cerr << Text << '\n';
  std::cerr.flush();
}

}  // namespace

std::string EscapeControls(std::string_view Text, bool KeepLineFeeds) {
  std::string Out;
  Out.reserve(Text.size());
  size_t At = 0;
  while (At < Text.size()) {
    unsigned Code = 0;
    const size_t Length = DecodeUtf8(Text, At, Code);
    if (Length == 0) {
      AppendHex(Out, "\\x", static_cast<unsigned char>(Text[At]), 2);
      ++At;
      continue;
    }
    if (Code == '\n' && KeepLineFeeds)
      Out += '\n';
    else if (Code < 0x20 || Code == 0x7F)
      AppendHex(Out, "\\x", Code, 2);
    else if (Code >= 0x80 && Code < 0xA0)
      AppendHex(Out, "\\u", Code, 4);
    else
      Out.append(Text.substr(At, Length));
    At += Length;
  }
  return Out;
}

int FailUtf8(const std::string& Message) {
  // The program's messages break their lines with a carriage return (or CR
  // LF); any other control character comes from a name or a file and is
  // escaped.
  std::string Text;
  size_t Start = 0;
  while (true) {
    const size_t End = Message.find('\r', Start);
    Text += EscapeControls(std::string_view(Message).substr(Start, End - Start));
    if (End == std::string::npos) break;
    Text += '\n';
    Start = End + 1;
    if (Start < Message.size() && Message[Start] == '\n') ++Start;
  }
  WriteError(Text);
  return ExitBadFile;
}

int Fail(const std::string& Message) {
  return FailUtf8(Utf8(Message));
}

TMessageLog::TMessageLog(bool Echo) : EchoToStderr(Echo) {
  SetMessageSink([this](TMsgType, const std::string& Text, TMsgButtons Buttons) {
    Shown.push_back(Text);
    if (EchoToStderr) Fail(Text);
    return Buttons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::Yes;
  });
}

TMessageLog::~TMessageLog() {
  SetMessageSink(nullptr);
}

namespace {

std::string KindOf(mode_t Mode) {
  if (S_ISDIR(Mode)) return "a folder";
  if (S_ISFIFO(Mode)) return "a named pipe";
  if (S_ISCHR(Mode) || S_ISBLK(Mode)) return "a device";
  if (S_ISSOCK(Mode)) return "a socket";
  return "no regular file";
}

std::string NotAFile(const char* Verb, const std::string& FileName, mode_t Mode) {
  const std::string Kind = KindOf(Mode);
  return std::string("Cannot ") + Verb + " " + FileName + ": it is " + Kind +
         (Kind == "no regular file" ? "." : ", not a file.");
}

std::string SystemReason(const char* Verb, const std::string& FileName, int Error) {
  return std::string("Cannot ") + Verb + " " + FileName + ": " + std::strerror(Error) + ".";
}

// The path with symbolic links, "." and ".." resolved as far as it exists.
fs::path Resolved(const std::string& FileName) {
  std::error_code Error;
  fs::path Path = fs::weakly_canonical(fs::path(FileName), Error);
  if (!Error) return Path;
  Path = fs::absolute(fs::path(FileName), Error);
  return Error ? fs::path(FileName).lexically_normal() : Path.lexically_normal();
}

}  // namespace

std::string InputFileProblem(const std::string& FileName, const char* Missing) {
  struct stat Status {};
  if (::stat(FileName.c_str(), &Status) != 0) {
    const int Error = errno;
    if (Error == ENOENT || Error == ENOTDIR)
      return FormatMsg(Missing ? Missing : "Cannot find file %s.", FileName);
    return SystemReason("read", FileName, Error);
  }
  if (!S_ISREG(Status.st_mode)) return NotAFile("read", FileName, Status.st_mode);
  return {};
}

std::string ReadTextFile(const std::string& FileName, size_t MaxSize, std::string& Text) {
  Text.clear();
  if (std::string Problem = InputFileProblem(FileName); !Problem.empty()) return Problem;
  // Without blocking, should a pipe have taken the file's place since the
  // check; what was opened is checked again below.
  const int File = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (File < 0) return SystemReason("read", FileName, errno);
  struct stat Status {};
  std::string Problem;
  if (::fstat(File, &Status) != 0) {
    Problem = SystemReason("read", FileName, errno);
  } else if (!S_ISREG(Status.st_mode)) {
    Problem = NotAFile("read", FileName, Status.st_mode);
  } else if (static_cast<unsigned long long>(Status.st_size) > MaxSize) {
    Problem = "Cannot read " + FileName + ": it has " + std::to_string(Status.st_size) +
              " bytes, more than the " + std::to_string(MaxSize) + " such a file may have.";
  } else {
    // A file that grows while it is read is read up to MaxSize + 1 bytes
    // and refused like a large one.
    Text.resize(static_cast<size_t>(Status.st_size) + 1);
    size_t Done = 0;
    while (true) {
      if (Done == Text.size()) {
        if (Done > MaxSize) break;
        Text.resize(std::min(Done * 2, MaxSize + 1));
      }
      const ssize_t Got = ::read(File, Text.data() + Done, Text.size() - Done);
      if (Got < 0 && errno == EINTR) continue;
      if (Got < 0) {
        Problem = SystemReason("read", FileName, errno);
        break;
      }
      if (Got == 0) break;
      Done += static_cast<size_t>(Got);
    }
    Text.resize(Done);
    if (Problem.empty() && Done > MaxSize)
      Problem = "Cannot read " + FileName + ": it has more than the " + std::to_string(MaxSize) +
                " bytes such a file may have.";
  }
  ::close(File);
  if (!Problem.empty()) Text.clear();
  return Problem;
}

bool SameFile(const std::string& A, const std::string& B) {
  struct stat StatusA {
  }, StatusB{};
  if (::stat(A.c_str(), &StatusA) == 0 && ::stat(B.c_str(), &StatusB) == 0)
    return StatusA.st_dev == StatusB.st_dev && StatusA.st_ino == StatusB.st_ino;
  return Resolved(A) == Resolved(B);
}

std::string OutputFileProblem(const std::string& Output, const std::vector<TInputFile>& Inputs) {
  struct stat Status {};
  if (::stat(Output.c_str(), &Status) == 0) {
    if (!S_ISREG(Status.st_mode)) return NotAFile("write", Output, Status.st_mode);
  } else if (errno != ENOENT) {
    return SystemReason("write", Output, errno);
  }
  for (const TInputFile& Input : Inputs)
    if (SameFile(Output, Input.FileName))
      return "Cannot write " + Output + ": it is " + Input.Role +
             (Input.FileName == Output ? "" : " (" + Input.FileName + ")") +
             ", which is being read; choose another output file.";
  return {};
}

namespace {

// Reads the root object of a file of the program; null after the message.
std::unique_ptr<TQxObject> OpenFile(const std::string& FileName, const char* MissingMessage,
                                    const char* Kind) {
  if (std::string Problem = InputFileProblem(FileName, MissingMessage); !Problem.empty()) {
    FailUtf8(Problem);
    return nullptr;
  }
  CreateObjectStream();
  std::unique_ptr<TQxObject> Root;
  try {
    if (!ObjectStream->LoadFromFile(FileName, Root)) {
      Fail(FormatMsg(MsgFileTooOld, Kind, Utf8ToCp1252(FileName)));
      return nullptr;
    }
  } catch (const EQxError& E) {
    FailUtf8(FileName + ": " + E.what());
    return nullptr;
  }
  return Root;
}

template <class T>
std::unique_ptr<T> OpenAs(const std::string& FileName, const char* MissingMessage,
                          const char* Kind) {
  std::unique_ptr<TQxObject> Root = OpenFile(FileName, MissingMessage, Kind);
  if (!Root) return nullptr;
  T* Typed = dynamic_cast<T*>(Root.get());
  if (!Typed) {
    // A file of this format holding something else, such as a database
    // where a project is expected.
    Fail(FormatMsg(MsgFileTooOld, Kind, Utf8ToCp1252(FileName)));
    return nullptr;
  }
  Root.release();
  return std::unique_ptr<T>(Typed);
}

void CollectLinks(const TVantNode& Node, const std::string& ProjectFile,
                  std::vector<std::string>& Files) {
  if (Node.Kind == nkAdditionalLca) {
    const std::string Path = Node.LcaFilePath(ProjectFile);
    if (!Path.empty()) Files.push_back(Path);
  }
  for (int I = 0; I < Node.ChildCount(); ++I) CollectLinks(*Node.ChildAt(I), ProjectFile, Files);
}

}  // namespace

std::unique_ptr<TProject> OpenProjectFile(const std::string& FileName) {
  std::unique_ptr<TProject> Project = OpenAs<TProject>(FileName, MsgCannotFindProject, "project");
  if (Project) Project->FileName = FileName;
  return Project;
}

std::unique_ptr<TVantDB> OpenDatabaseFile(const std::string& FileName) {
  std::unique_ptr<TVantDB> Db = OpenAs<TVantDB>(FileName, MsgCannotFindDatabase, "database");
  if (Db) Db->FileName = FileName;
  return Db;
}

std::vector<std::string> LinkedFiles(const TProject& Project) {
  std::vector<std::string> Files;
  if (Project.UseNode) CollectLinks(*Project.UseNode, Project.FileName, Files);
  return Files;
}

bool CalculateAsOpened(TProject& Project, bool AutoScale) {
  int Count = 0;
  bool MethodMismatch = false, Changed = false;
  const bool Linked = Project.RecalcAdditional(Count, MethodMismatch, Changed);
  Project.Calculate(AutoScale);
  return Linked;
}

void AddUnitFlags(CLI::App& Command, bool& Co2, bool& Points) {
  auto* Co2Flag = Command.add_flag("--co2", Co2, "Results in kg CO2-eq (the default)");
  auto* PointsFlag = Command.add_flag("--points", Points, "Results in points (mPt)");
  Co2Flag->excludes(PointsFlag);
}

void AddFormatFlags(CLI::App& Command, bool& Json, bool& Csv) {
  auto* JsonFlag = Command.add_flag("--json", Json, "Write JSON");
  auto* CsvFlag = Command.add_flag("--csv", Csv, "Write CSV");
  JsonFlag->excludes(CsvFlag);
}
