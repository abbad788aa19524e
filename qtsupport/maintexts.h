// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's own messages in the language in use.
//
// The messages are written in English where they are used and marked for
// lupdate under the window's context:
//   const char* const MsgCannotDelete = QT_TRANSLATE_NOOP("TMainForm", "You cannot ...");
//   ShowMessage(TMsgType::Error, MainText(MsgCannotDelete));
//   ShowMessage(TMsgType::Confirmation, FormatMsg(MainText(MsgDeleteSubItems), Name), ...);
// The answer is Windows-1252, as the core's texts are, so that it goes into
// FormatMsg and ShowMessage like any message of the core. Texts that go
// straight into a widget or a dialog take
// QCoreApplication::translate("TMainForm", ...) instead.

#include <QCoreApplication>
#include <string>

#include "qttext.h"
#include "textutil.h"

inline std::string MainText(const char* English) {
  return CoreStr(QCoreApplication::translate("TMainForm", English));
}

// The message with its first "%s" replaced by Arg (Windows-1252), for a
// message that the formatter cannot take because it says "100%.".
inline std::string MainText(const char* English, const std::string& Arg) {
  std::string Text = MainText(English);
  const size_t At = Text.find("%s");
  if (At != std::string::npos) Text.replace(At, 2, Arg);
  return Text;
}

// The file dialogs' filter of project files.
inline const char* const ProjectFilter = QT_TRANSLATE_NOOP("TMainForm", "Project (*.VPJ *.vpj)");
