// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Texts are single-byte strings holding Windows-1252 bytes, as the files store
// them; conversion to UTF-8 happens at the program's boundaries only.

// Compare modes of StrCompare and of the name lists.
enum : uint8_t { cmIgnoreCase = 0, cmCaseSensitive = 1 };

// -1, 0 or 1. Mode 0 maps a-z to A-Z before comparing, mode 1 compares the
// bytes as they are; bytes compare unsigned and a proper prefix sorts first.
int StrCompare(int Mode, std::string_view A, std::string_view B);
// Names are compared without regard to ASCII letter case everywhere.
bool SameName(std::string_view A, std::string_view B);
int CompareInt(int64_t A, int64_t B);
int MaxOf(int A, int B);

void CapitalizeFirst(std::string& Text);
// Deletes the first occurrence of Sub from Text; tells whether there was one.
bool RemoveFirst(std::string_view Sub, std::string& Text);

// One argument of FormatMsg: an integer or a text.
using TMsgArg = std::variant<int64_t, std::string>;

// The formatter of every parameterised message: "%s" and "%d" take the next
// argument, "%1:s" takes argument 1; anything else after "%" uses up an
// argument and writes nothing.
std::string FormatMsg(std::string_view Template, const std::vector<TMsgArg>& Args);
std::string FormatMsg(std::string_view Template, int64_t Arg);
std::string FormatMsg(std::string_view Template, const std::string& Arg);
std::string FormatMsg(std::string_view Template, const char* Arg);
std::string FormatMsg(std::string_view Template, const std::string& Arg1, const std::string& Arg2);
std::string FormatMsg(std::string_view Template, const std::string& Arg1, const std::string& Arg2,
                      const std::string& Arg3);

// The user's language for the texts of the core: the program installs a
// translator that answers the text in the language in use (Windows-1252), or
// the text itself when it knows no translation. Message templates are
// translated by FormatMsg before their arguments go in, fixed messages by
// ShowMessage, the string table by LoadResText. Without a translator every
// text stays as written (the command line tool, the tests of the core).
using TTextTranslator = std::function<std::string(std::string_view Text)>;
TTextTranslator SetTextTranslator(TTextTranslator Translator);
std::string TranslateText(std::string_view Text);

// The program's string table. Higher layers fill it at start-up; a missing
// entry reads as the empty text, and a text is cut to 254 characters as the
// resource buffer holds no more.
void SetResText(int Id, std::string Text);
std::string LoadResText(int Id);
std::string LoadResTextCap(int Id);

// Message boxes. The core never shows a window: it hands every message to a
// sink that the program installs (a message box in the desktop program,
// stderr in the command line tool, a list in tests).
enum class TMsgType { Error, Warning, Information, Confirmation };
enum class TMsgButtons { Ok, YesNo, YesNoCancel, SaveAsOverwriteCancel };
enum class TMsgResult { Ok, Yes, No, Cancel, SaveAs, Overwrite };

using TMessageSink =
    std::function<TMsgResult(TMsgType Type, const std::string& Text, TMsgButtons Buttons)>;

// Installs a sink and returns the one it replaces; an empty sink restores the
// default, which writes the message to stderr and answers Ok or Yes.
TMessageSink SetMessageSink(TMessageSink Sink);
TMsgResult ShowMessage(TMsgType Type, const std::string& Text,
                       TMsgButtons Buttons = TMsgButtons::Ok);

// The decimal separator of number texts. By default the one of the system
// locale; the settings may fix another.
char DecimalSeparator();
void SetDecimalSeparator(char Separator);
// Back to the system locale's separator.
void ResetDecimalSeparator();

// Sets a decimal separator for as long as it lives, for texts that are
// written with a separator of their own (files, descriptions); the one before
// is back in place however the scope ends.
class TDecimalSeparatorScope {
 public:
  explicit TDecimalSeparatorScope(char Separator) : Saved(DecimalSeparator()) {
    SetDecimalSeparator(Separator);
  }
  ~TDecimalSeparatorScope() { SetDecimalSeparator(Saved); }
  TDecimalSeparatorScope(const TDecimalSeparatorScope&) = delete;
  TDecimalSeparatorScope& operator=(const TDecimalSeparatorScope&) = delete;

 private:
  char Saved;
};

// The one character shown for an unknown value (setting "UnknownChar").
char UnknownChar();
void SetUnknownChar(char C);

// Windows-1252 bytes to UTF-8 and back, for the boundaries of the program.
// Characters that Windows-1252 cannot hold become "?".
std::string Cp1252ToUtf8(std::string_view Text);
std::string Utf8ToCp1252(std::string_view Text);
