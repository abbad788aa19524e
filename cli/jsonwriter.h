// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// JSON written as it is made, for results too large to hold twice: the
// layout is exactly that of nlohmann::json's dump(2) (two blanks of indent,
// "key": value, empty containers as {} and []), numbers are written as it
// writes them (shortest round-trip doubles, "null" for NaN and infinity)
// and strings are escaped as it escapes UTF-8 text, so a stream written here
// equals the dump of the same document built in memory.
//
// The caller writes members of an object in the order a dump would list
// them, which for nlohmann::json is by key in byte order.
//
// How a caller uses it: BeginObject or BeginArray; inside an object, Key
// before each value; values with String, Double, Integer and Bool, or
// nested containers; End closes the innermost container. Output is buffered
// and handed to the stream in large pieces; Finish ends the document with a
// line break and flushes.
class TJsonWriter {
 public:
  explicit TJsonWriter(std::ostream& Out) : Out(Out) { Buffer.reserve(BufferSize + 4096); }
  ~TJsonWriter() { Flush(); }
  TJsonWriter(const TJsonWriter&) = delete;
  TJsonWriter& operator=(const TJsonWriter&) = delete;

  void BeginObject() { Open('{', '}'); }
  void BeginArray() { Open('[', ']'); }
  void End();
  void Key(std::string_view Name);
  void String(std::string_view Utf8);
  void Double(double Value);
  void Integer(int64_t Value);
  void Bool(bool Value);
  void Finish();
  void Flush();

  // A string as nlohmann::json escapes it (without quotes), for a key or a
  // value.
  static void AppendEscaped(std::string& Out, std::string_view Utf8);
  // A double as nlohmann::json writes it.
  static void AppendDouble(std::string& Out, double Value);

 private:
  struct TLevel {
    char Close;
    bool Empty;
  };
  static constexpr size_t BufferSize = 1 << 16;

  void Open(char Opening, char Closing);
  // Before any value: the separator and indent of an array element; after a
  // Key nothing, since Key wrote them.
  void BeforeValue();
  void Indent(size_t Depth) { Buffer.append(Depth * 2, ' '); }
  void MaybeFlush() {
    if (Buffer.size() >= BufferSize) Flush();
  }

  std::ostream& Out;
  std::string Buffer;
  std::vector<TLevel> Levels;
  bool AfterKey = false;
};
