// SPDX-License-Identifier: GPL-3.0-or-later
#include "replacefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string SystemReason(const char* Verb, const std::string& FileName, int Error) {
  return std::string("Cannot ") + Verb + " " + FileName + ": " + std::strerror(Error) + ".";
}

// The file that writing to FileName replaces: symbolic links are followed
// to their target, even to one that does not exist yet.
fs::path WriteTarget(const std::string& FileName) {
  fs::path Path(FileName);
  for (int Hop = 0; Hop < 40; ++Hop) {
    std::error_code Error;
    if (!fs::is_symlink(fs::symlink_status(Path, Error)) || Error) break;
    const fs::path Link = fs::read_symlink(Path, Error);
    if (Error) break;
    Path = Link.is_absolute() ? Link : Path.parent_path() / Link;
  }
  return Path;
}

void SyncFolder(const fs::path& Folder) {
  const int Dir = ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Dir < 0) return;
  ::fsync(Dir);
  ::close(Dir);
}

}  // namespace

std::string ReplaceFile(const std::string& Output,
                        const std::function<bool(const std::string& TempName)>& Write) {
  const fs::path Target = WriteTarget(Output);
  std::string Temp = Target.string() + ".XXXXXX";
  const int File = ::mkstemp(Temp.data());
  if (File < 0) return SystemReason("write", Output, errno);
  // A new file gets the permissions any new file would; a replaced one
  // keeps its own.
  struct stat Old {};
  mode_t Mode;
  if (::stat(Target.c_str(), &Old) == 0) {
    Mode = Old.st_mode & 07777;
  } else {
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    Mode = 0666 & ~Mask;
  }
  ::fchmod(File, Mode);
  ::close(File);

  std::string Problem;
  if (!Write(Temp)) Problem = "Cannot write " + Output + ".";
  if (Problem.empty()) {
    const int Written = ::open(Temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (Written < 0 || ::fsync(Written) != 0) Problem = SystemReason("write", Output, errno);
    if (Written >= 0) ::close(Written);
  }
  if (Problem.empty() && ::rename(Temp.c_str(), Target.c_str()) != 0)
    Problem = SystemReason("write", Output, errno);
  if (!Problem.empty()) {
    ::unlink(Temp.c_str());
    return Problem;
  }
  SyncFolder(Target.parent_path());
  return {};
}
