// SPDX-License-Identifier: GPL-3.0-or-later
#include "filepath.h"

#include <filesystem>

bool IsPathSeparator(char C) {
  return C == '/' || C == '\\';
}

std::string ExtractFilePath(const std::string& Path) {
  const size_t At = Path.find_last_of("/\\");
  return At == std::string::npos ? std::string() : Path.substr(0, At + 1);
}

std::string ExtractFileName(const std::string& Path) {
  const size_t At = Path.find_last_of("/\\");
  return At == std::string::npos ? Path : Path.substr(At + 1);
}

std::string ExtractFileDrive(const std::string& Path) {
  if (Path.size() >= 2 && Path[1] == ':') return Path.substr(0, 2) + "\\";
  if (!Path.empty() && IsPathSeparator(Path[0])) return Path.substr(0, 1);
  return {};
}

std::string ToSystemSeparators(std::string Path) {
  const char Separator = static_cast<char>(std::filesystem::path::preferred_separator);
  for (char& C : Path)
    if (IsPathSeparator(C)) C = Separator;
  return Path;
}
