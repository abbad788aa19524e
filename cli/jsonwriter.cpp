// SPDX-License-Identifier: GPL-3.0-or-later
#include "jsonwriter.h"

#include <cmath>
#include <nlohmann/json.hpp>

void TJsonWriter::Open(char Opening, char Closing) {
  BeforeValue();
  Buffer += Opening;
  Levels.push_back({Closing, true});
}

void TJsonWriter::End() {
  const TLevel Level = Levels.back();
  Levels.pop_back();
  if (!Level.Empty) {
    Buffer += '\n';
    Indent(Levels.size());
  }
  Buffer += Level.Close;
  MaybeFlush();
}

void TJsonWriter::BeforeValue() {
  if (AfterKey) {
    AfterKey = false;
    return;
  }
  if (Levels.empty()) return;
  TLevel& Level = Levels.back();
  Buffer += Level.Empty ? "\n" : ",\n";
  Level.Empty = false;
  Indent(Levels.size());
}

void TJsonWriter::Key(std::string_view Name) {
  BeforeValue();
  Buffer += '"';
  AppendEscaped(Buffer, Name);
  Buffer += "\": ";
  AfterKey = true;
}

void TJsonWriter::String(std::string_view Utf8) {
  BeforeValue();
  Buffer += '"';
  AppendEscaped(Buffer, Utf8);
  Buffer += '"';
  MaybeFlush();
}

void TJsonWriter::Double(double Value) {
  BeforeValue();
  AppendDouble(Buffer, Value);
}

void TJsonWriter::Integer(int64_t Value) {
  BeforeValue();
  Buffer += std::to_string(Value);
}

void TJsonWriter::Bool(bool Value) {
  BeforeValue();
  Buffer += Value ? "true" : "false";
}

void TJsonWriter::Finish() {
  Buffer += '\n';
  Flush();
  Out.flush();
}

void TJsonWriter::Flush() {
  if (Buffer.empty()) return;
  Out.write(Buffer.data(), static_cast<std::streamsize>(Buffer.size()));
  Buffer.clear();
}

void TJsonWriter::AppendEscaped(std::string& Out, std::string_view Utf8) {
  static const char Hex[] = "0123456789abcdef";
  for (char C : Utf8) {
    switch (C) {
      case '\b':
        Out += "\\b";
        break;
      case '\t':
        Out += "\\t";
        break;
      case '\n':
        Out += "\\n";
        break;
      case '\f':
        Out += "\\f";
        break;
      case '\r':
        Out += "\\r";
        break;
      case '"':
        Out += "\\\"";
        break;
      case '\\':
        Out += "\\\\";
        break;
      default:
        if (static_cast<unsigned char>(C) < 0x20) {
          Out += "\\u00";
          Out += Hex[(C >> 4) & 15];
          Out += Hex[C & 15];
        } else {
          Out += C;
        }
    }
  }
}

void TJsonWriter::AppendDouble(std::string& Out, double Value) {
  if (!std::isfinite(Value)) {
    Out += "null";
    return;
  }
  // The library's own shortest round-trip form, so that every digit and
  // every exponent is written as its dump writes it.
  char Text[64];
  const char* End = nlohmann::detail::to_chars(Text, Text + sizeof Text, Value);
  Out.append(Text, static_cast<size_t>(End - Text));
}
