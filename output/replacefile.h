// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file as a save does, for the command line and the desktop
// program's exports alike.
#pragma once

#include <functional>
#include <string>

// Replaces Output with the file that Write produces, as a save does: Write
// gets the name of a new temporary file beside Output (created exclusively,
// so no other file is touched) and answers whether it wrote it; that file
// is then synced and renamed over Output (through a symbolic link to its
// target), keeping an existing file's permissions, and the folder is
// synced. A failure removes the temporary file and leaves Output as it
// was. Empty on success, otherwise the reason.
std::string ReplaceFile(const std::string& Output,
                        const std::function<bool(const std::string& TempName)>& Write);
