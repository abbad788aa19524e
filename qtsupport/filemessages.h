// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages of project files, worded at the window in the language in
// use. The core reports a file's problem as a code with its arguments and
// the file's name in the file system's bytes; nothing of it passes through
// the core's Windows-1252 texts, so every letter of a name survives.

#include <QString>
#include <QStringList>
#include <exception>
#include <string>

#include "qxerrors.h"
#include "qxstream.h"

// A message of the main window marked with "%s" (and "%1:s") for its
// arguments, in the language in use, with the arguments (file names, names
// of lines) put in whole.
QString MainMessage(const char* English, const QStringList& Args);

// A file name of the core as the window shows it.
QString ShownFileName(const std::string& FileName);

// "Cannot write file "NAME": REASON." and its kin, for any file error.
QString FileErrorText(const EFileError& E);

// The reason a stream gave for a damaged or unwritable image, in the
// language in use where it is one the program knows.
QString StreamReasonText(const std::string& Reason);

// Why a project file could not be opened: it is missing, it holds an image
// of another version or no image at all, it is damaged, or it holds
// something other than a project (Database: a process database).
QString ProjectNotFoundText(const QString& Path);
QString ProjectVersionText(const QString& Path, TImageVersion Version);
QString ProjectDamagedText(const QString& Path, const std::string& Reason);
QString NotAProjectText(const QString& Path, bool Database);
QString ProjectTooLargeForMemoryText(const QString& Path);

// Why the project could not be saved to its file, for any error of a save.
QString ProjectSaveErrorText(const std::string& FileName, const std::exception& E);

// The questions before a save over a file that is no longer the one the
// project was read from or last written to.
QString FileChangedQuestion(const std::string& FileName);
QString FileNowALinkQuestion(const std::string& FileName, const std::string& Target);
