#pragma once

#include <memory>
#include <string>
#include <vector>

class TProject;
class TVantDB;

// Exit status of every command: 0 success, 1 a file that cannot be used,
// 2 wrong usage.
constexpr int ExitOk = 0;
constexpr int ExitBadFile = 1;
constexpr int ExitUsage = 2;

// Texts of the files are Windows-1252; the terminal gets UTF-8.
std::string Utf8(const std::string& Text);
// A message of the program on stderr (carriage returns become line breaks);
// answers ExitBadFile.
int Fail(const std::string& Message);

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

// Reads a project or database file as the desktop program opens it: a
// missing file and a file of another version are reported with the
// program's messages. Null on failure, after the message.
std::unique_ptr<TProject> OpenProjectFile(const std::string& FileName);
std::unique_ptr<TVantDB> OpenDatabaseFile(const std::string& FileName);

// Brings the additional life cycles up to date and calculates with
// auto-scaling unless told not to, as after opening a project.
void CalculateAsOpened(TProject& Project, bool AutoScale = true);
