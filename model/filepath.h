// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Path splitting for files that move between systems: a project made on one
// system names its linked files with backslashes and drive letters, one made
// here with slashes. Both separators are read; on this system the root "/"
// plays the part of a drive.

bool IsPathSeparator(char C);
// The directory part with its trailing separator; empty when there is none.
std::string ExtractFilePath(const std::string& Path);
std::string ExtractFileName(const std::string& Path);
// "C:\" for a path beginning with a drive letter and colon, "/" for a path
// beginning with a separator, else empty.
std::string ExtractFileDrive(const std::string& Path);
// Every separator as this system writes it.
std::string ToSystemSeparators(std::string Path);
