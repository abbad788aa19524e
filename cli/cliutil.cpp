#include "cliutil.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "project.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "vantdb.h"

std::string Utf8(const std::string& Text) { return Cp1252ToUtf8(Text); }

int Fail(const std::string& Message) {
  std::string Text = Message;
  std::replace(Text.begin(), Text.end(), '\r', '\n');
  std::cerr << Utf8(Text) << '\n';
  return ExitBadFile;
}

TMessageLog::TMessageLog(bool Echo) : EchoToStderr(Echo) {
  SetMessageSink([this](TMsgType, const std::string& Text, TMsgButtons Buttons) {
    Shown.push_back(Text);
    if (EchoToStderr) Fail(Text);
    return Buttons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::Yes;
  });
}

TMessageLog::~TMessageLog() { SetMessageSink(nullptr); }

namespace {

// Reads the root object of a file of the program; null after the message.
std::unique_ptr<TQxObject> OpenFile(const std::string& FileName, const char* MissingMessage,
                                    const char* Kind) {
  if (!std::filesystem::is_regular_file(FileName)) {
    Fail(FormatMsg(MissingMessage, Utf8ToCp1252(FileName)));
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
    Fail(FileName + ": " + E.what());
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

void CalculateAsOpened(TProject& Project, bool AutoScale) {
  int Count = 0;
  bool MethodMismatch = false, Changed = false;
  Project.RecalcAdditional(Count, MethodMismatch, Changed);
  Project.Calculate(AutoScale);
}
