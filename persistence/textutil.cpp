// SPDX-License-Identifier: GPL-3.0-or-later
#include "textutil.h"

#include <cstdio>
#include <locale>
#include <map>

namespace {

unsigned char UpperAscii(unsigned char C) {
  return (C >= 'a' && C <= 'z') ? C - 32 : C;
}

std::map<int, std::string>& ResTable() {
  static std::map<int, std::string> Table;
  return Table;
}

TMsgResult DefaultSink(TMsgType Type, const std::string& Text, TMsgButtons Buttons) {
  static const char* const Kinds[] = {"Error", "Warning", "Information", "Confirmation"};
  std::fprintf(stderr, "%s: %s\n", Kinds[static_cast<int>(Type)], Text.c_str());
  return Buttons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::Yes;
}

TMessageSink& CurrentSink() {
  static TMessageSink Sink = DefaultSink;
  return Sink;
}

char SystemDecimalSeparator() {
  try {
    return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
  } catch (const std::exception&) {
    return '.';  // an unknown locale name in the environment
  }
}

char& DecimalSeparatorSetting() {
  static char Separator = SystemDecimalSeparator();
  return Separator;
}

char UnknownCharSetting = '#';

}  // namespace

int StrCompare(int Mode, std::string_view A, std::string_view B) {
  const size_t N = A.size() < B.size() ? A.size() : B.size();
  for (size_t I = 0; I < N; ++I) {
    unsigned char X = static_cast<unsigned char>(A[I]);
    unsigned char Y = static_cast<unsigned char>(B[I]);
    if (Mode == cmIgnoreCase) {
      X = UpperAscii(X);
      Y = UpperAscii(Y);
    }
    if (X != Y) return X < Y ? -1 : 1;
  }
  return CompareInt(static_cast<int64_t>(A.size()), static_cast<int64_t>(B.size()));
}

bool SameName(std::string_view A, std::string_view B) {
  return StrCompare(cmIgnoreCase, A, B) == 0;
}

int CompareInt(int64_t A, int64_t B) {
  return A < B ? -1 : (A > B ? 1 : 0);
}

int MaxOf(int A, int B) {
  return A > B ? A : B;
}

void CapitalizeFirst(std::string& Text) {
  if (!Text.empty()) Text[0] = static_cast<char>(UpperAscii(static_cast<unsigned char>(Text[0])));
}

bool RemoveFirst(std::string_view Sub, std::string& Text) {
  const size_t At = Text.find(Sub);
  if (At == std::string::npos) return false;
  Text.erase(At, Sub.size());
  return true;
}

namespace {

TTextTranslator& TextTranslator() {
  static TTextTranslator Translator;
  return Translator;
}

}  // namespace

TTextTranslator SetTextTranslator(TTextTranslator Translator) {
  TTextTranslator Old = std::move(TextTranslator());
  TextTranslator() = std::move(Translator);
  return Old;
}

std::string TranslateText(std::string_view Text) {
  if (!TextTranslator() || Text.empty()) return std::string(Text);
  return TextTranslator()(Text);
}

std::string FormatMsg(std::string_view Template, const std::vector<TMsgArg>& Args) {
  // A message reads in the user's language; its arguments stay as they are.
  const std::string Translated = TextTranslator() ? TranslateText(Template) : std::string();
  if (TextTranslator()) Template = Translated;
  std::string Result;
  size_t ArgIndex = 0;
  size_t I = 0;
  while (I < Template.size()) {
    const char C = Template[I++];
    if (C != '%') {
      Result += C;
      continue;
    }
    if (I >= Template.size()) break;
    if (I + 1 < Template.size() && Template[I] >= '0' && Template[I] <= '9' &&
        Template[I + 1] == ':') {
      ArgIndex = static_cast<size_t>(Template[I] - '0');
      I += 2;
      if (I >= Template.size()) break;
    }
    const char Kind = Template[I++];
    if (ArgIndex <= 9 && ArgIndex < Args.size()) {
      const TMsgArg& Arg = Args[ArgIndex];
      if (Kind == 'd' || Kind == 'D' || Kind == 's' || Kind == 'S') {
        if (const auto* Number = std::get_if<int64_t>(&Arg))
          Result += std::to_string(*Number);
        else
          Result += std::get<std::string>(Arg);
      }
    }
    ++ArgIndex;
  }
  return Result;
}

std::string FormatMsg(std::string_view Template, int64_t Arg) {
  return FormatMsg(Template, std::vector<TMsgArg>{Arg});
}

std::string FormatMsg(std::string_view Template, const std::string& Arg) {
  return FormatMsg(Template, std::vector<TMsgArg>{Arg});
}

std::string FormatMsg(std::string_view Template, const char* Arg) {
  return FormatMsg(Template, std::string(Arg));
}

std::string FormatMsg(std::string_view Template, const std::string& Arg1, const std::string& Arg2) {
  return FormatMsg(Template, std::vector<TMsgArg>{Arg1, Arg2});
}

std::string FormatMsg(std::string_view Template, const std::string& Arg1, const std::string& Arg2,
                      const std::string& Arg3) {
  return FormatMsg(Template, std::vector<TMsgArg>{Arg1, Arg2, Arg3});
}

void SetResText(int Id, std::string Text) {
  ResTable()[Id] = std::move(Text);
}

std::string LoadResText(int Id) {
  const auto It = ResTable().find(Id);
  if (It == ResTable().end()) return {};
  return TranslateText(It->second).substr(0, 254);
}

std::string LoadResTextCap(int Id) {
  std::string Text = LoadResText(Id);
  CapitalizeFirst(Text);
  return Text;
}

TMessageSink SetMessageSink(TMessageSink Sink) {
  TMessageSink Old = std::move(CurrentSink());
  CurrentSink() = Sink ? std::move(Sink) : TMessageSink(DefaultSink);
  return Old;
}

TMsgResult ShowMessage(TMsgType Type, const std::string& Text, TMsgButtons Buttons) {
  // A fixed message is translated here; a formatted one was translated as
  // its template and is not found again.
  return CurrentSink()(Type, TextTranslator() ? TranslateText(Text) : Text, Buttons);
}

char DecimalSeparator() {
  return DecimalSeparatorSetting();
}

void SetDecimalSeparator(char Separator) {
  DecimalSeparatorSetting() = Separator;
}

void ResetDecimalSeparator() {
  DecimalSeparatorSetting() = SystemDecimalSeparator();
}

char UnknownChar() {
  return UnknownCharSetting;
}

void SetUnknownChar(char C) {
  UnknownCharSetting = C;
}

namespace {

// Code points of the bytes 0x80 to 0x9F; the five unassigned bytes keep their
// own value, as the system's converter does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& Out, uint32_t Code) {
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | (Code >> 6));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    Out += static_cast<char>(0xE0 | (Code >> 12));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

char CodeToCp1252(uint32_t Code) {
  if (Code < 0x80 || (Code >= 0xA0 && Code <= 0xFF)) return static_cast<char>(Code);
  for (int I = 0; I < 32; ++I)
    if (Cp1252High[I] == Code) return static_cast<char>(0x80 + I);
  return '?';
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (char C : Text) {
    const auto Byte = static_cast<unsigned char>(C);
    AppendUtf8(Out, (Byte >= 0x80 && Byte < 0xA0) ? Cp1252High[Byte - 0x80] : Byte);
  }
  return Out;
}

std::string Utf8ToCp1252(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  size_t I = 0;
  while (I < Text.size()) {
    const auto Lead = static_cast<unsigned char>(Text[I]);
    int Length = Lead < 0x80         ? 1
                 : (Lead >> 5) == 6  ? 2
                 : (Lead >> 4) == 14 ? 3
                 : (Lead >> 3) == 30 ? 4
                                     : 0;
    uint32_t Code = Length == 1   ? Lead
                    : Length == 2 ? (Lead & 0x1F)
                    : Length == 3 ? (Lead & 0x0F)
                                  : (Lead & 0x07);
    bool Valid = Length > 0 && I + Length <= Text.size();
    for (int K = 1; Valid && K < Length; ++K) {
      const auto Next = static_cast<unsigned char>(Text[I + K]);
      Valid = (Next & 0xC0) == 0x80;
      Code = (Code << 6) | (Next & 0x3F);
    }
    if (!Valid) {
      Out += '?';
      ++I;
      continue;
    }
    Out += CodeToCp1252(Code);
    I += static_cast<size_t>(Length);
  }
  return Out;
}
