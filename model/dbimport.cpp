// SPDX-License-Identifier: GPL-3.0-or-later
#include "dbimport.h"

#include <array>
#include <functional>
#include <new>
#include <optional>
#include <vector>

#include "category.h"
#include "collection.h"
#include "fileio.h"
#include "fvrec.h"
#include "indicator.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

const char* const ProcessCsvColumns[18] = {
    "category",     "subcategory",   "name",          "unit",          "co2_per_unit",
    "mpt_per_unit", "co2_municipal", "co2_household", "co2_recycling", "co2_incineration",
    "co2_landfill", "mpt_municipal", "mpt_household", "mpt_recycling", "mpt_incineration",
    "mpt_landfill", "source",        "comment"};

namespace {

enum : int {
  colCategory,
  colSubcategory,
  colName,
  colUnit,
  colCO2Main,
  colPointsMain,
  colCO2Routes,  // five columns, in route order
  colPointsRoutes = colCO2Routes + RouteCount,
  colSource = colPointsRoutes + RouteCount,
  colComment,
  colCount
};
static_assert(colCount == std::size(ProcessCsvColumns));

// Columns a table may leave out: most open data give a climate factor only.
// A missing column reads as empty cells, that is as unknown values.
bool IsOptionalColumn(int Col) {
  return Col >= colPointsMain && Col < colSource;
}

struct TCsvRecord {
  int Line = 0;
  std::vector<std::string> Fields;
  // A line with nothing on it, which the table may have at its end.
  bool Blank = false;
};

struct TRowError {
  int Line;
  std::string Reason;
};

// Splits CSV text into records. Line ends are CRLF, LF or a lone CR; inside
// quotes they belong to the field but still count as lines. The text comes
// whole or in pieces from a file; only the record being read is kept.
class TCsvReader {
 public:
  using TRefill = std::function<size_t(char* Data, size_t Count)>;

  explicit TCsvReader(std::string_view AText) : View(AText), Ended(true) { SkipByteOrderMark(); }
  explicit TCsvReader(TRefill ARefill) : Refill(std::move(ARefill)) { SkipByteOrderMark(); }

  bool AtEnd() { return !Has(1); }

  std::optional<TRowError> Next(TCsvRecord& Record) {
    Record.Line = Line;
    Record.Fields.clear();
    Record.Blank = false;
    bool AnyQuoted = false;
    for (;;) {
      std::string Field;
      const int FieldLine = Line;
      auto TooLong = [&] {
        return TRowError{FieldLine,
                         "a field is longer than " + std::to_string(MaxCsvFieldBytes) + " bytes"};
      };
      if (Has(1) && Peek() == '"') {
        AnyQuoted = true;
        ++Pos;
        for (;;) {
          if (!Has(1)) return TRowError{FieldLine, "quoted field is not closed"};
          const char C = Peek();
          if (C == '"') {
            if (Has(2) && View[Pos + 1] == '"') {
              Field += '"';
              Pos += 2;
              if (Field.size() > MaxCsvFieldBytes) return TooLong();
              continue;
            }
            ++Pos;
            break;
          }
          if (C == '\n' || (C == '\r' && (!Has(2) || View[Pos + 1] != '\n'))) ++Line;
          Field += C;
          ++Pos;
          if (Field.size() > MaxCsvFieldBytes) return TooLong();
        }
        if (Has(1) && !IsFieldEnd(Peek()))
          return TRowError{Line, "unexpected text after the closing quote of a field"};
      } else {
        while (Has(1) && !IsFieldEnd(Peek())) {
          if (Peek() == '"') return TRowError{Line, "quote inside an unquoted field"};
          Field += View[Pos++];
          if (Field.size() > MaxCsvFieldBytes) return TooLong();
        }
      }
      Record.Fields.push_back(std::move(Field));
      if (Has(1) && Peek() == ',') {
        ++Pos;
        continue;
      }
      SkipLineEnd();
      break;
    }
    Record.Blank = !AnyQuoted && Record.Fields.size() == 1 && Record.Fields[0].empty();
    return std::nullopt;
  }

 private:
  static bool IsFieldEnd(char C) { return C == ',' || C == '\r' || C == '\n'; }

  char Peek() const { return View[Pos]; }

  // Whether Count more bytes are there, reading on from the file as needed.
  bool Has(size_t Count) {
    while (View.size() - Pos < Count && !Ended) {
      // What has been read is dropped, so that only a piece stays in memory.
      Own.erase(0, Pos);
      Pos = 0;
      const size_t Start = Own.size();
      constexpr size_t Piece = 64 * 1024;
      Own.resize(Start + Piece);
      const size_t Got = Refill(Own.data() + Start, Piece);
      Own.resize(Start + Got);
      if (Got == 0) Ended = true;
      View = Own;
    }
    return View.size() - Pos >= Count;
  }

  void SkipByteOrderMark() {
    if (Has(3) && View.substr(Pos, 3) == "\xEF\xBB\xBF") Pos += 3;
  }

  void SkipLineEnd() {
    if (!Has(1)) return;
    if (Peek() == '\r') {
      ++Pos;
      if (Has(1) && Peek() == '\n') ++Pos;
    } else {
      ++Pos;
    }
    ++Line;
  }

  TRefill Refill;
  std::string Own;
  std::string_view View;
  size_t Pos = 0;
  bool Ended = false;
  int Line = 1;
};

std::string Trimmed(std::string_view Text) {
  const size_t First = Text.find_first_not_of(" \t");
  if (First == std::string_view::npos) return std::string();
  const size_t Last = Text.find_last_not_of(" \t");
  return std::string(Text.substr(First, Last - First + 1));
}

// A text of the table as a message quotes it: control characters written
// as \xHH, so that none reaches a terminal or a report, and a long text cut.
std::string Shown(std::string_view Text) {
  constexpr size_t MaxShown = 60;
  std::string Out;
  size_t Used = 0;
  for (const char C : Text) {
    if (Used >= MaxShown) {
      // Not inside a UTF-8 sequence: drop continuation bytes already taken.
      while (!Out.empty() && (static_cast<uint8_t>(Out.back()) & 0xC0) == 0x80) Out.pop_back();
      if (!Out.empty() && static_cast<uint8_t>(Out.back()) >= 0xC0) Out.pop_back();
      return Out + "\xE2\x80\xA6" + " (" + std::to_string(Text.size()) + " bytes)";
    }
    const auto Byte = static_cast<uint8_t>(C);
    if (Byte < 0x20 || Byte == 0x7F) {
      static const char Hex[] = "0123456789ABCDEF";
      Out += "\\x";
      Out += Hex[Byte >> 4];
      Out += Hex[Byte & 15];
    } else {
      Out += C;
    }
    ++Used;
  }
  return Out;
}

// The first control character of a text, if any; line breaks count only
// where they are not allowed.
std::optional<char> ControlCharacter(std::string_view Text, bool LineBreaksAllowed) {
  for (const char C : Text) {
    const auto Byte = static_cast<uint8_t>(C);
    if (LineBreaksAllowed && (C == '\r' || C == '\n')) continue;
    if (Byte < 0x20 || Byte == 0x7F) return C;
  }
  return std::nullopt;
}

// UTF-8 text of the table as the database holds it; false when a character
// has no Windows-1252 form (or the text is not UTF-8), as it would come out
// as "?".
bool ToDatabaseText(const std::string& Utf8Text, std::string& Text) {
  Text = Utf8ToCp1252(Utf8Text);
  return Cp1252ToUtf8(Text) == Utf8Text;
}

int16_t FindUnitByName(const std::string& Name) {
  for (const TQtUnits& Quantity : UnitTable)
    for (int U = 0; U < Quantity.UnitCount; ++U)
      if (Name == Quantity.Units[U].Name) return Quantity.Units[U].UnitId;
  return 0;
}

// A list holds at most this many items in a file.
constexpr int MaxStoredItems = 65535;

// Processes a database file can hold at most: each one takes at least the
// room of an empty process in the image.
int MaxProcesses() {
  static const int Count = [] {
    TQxStream Stream;
    RegisterStreamClasses(Stream);
    TVantBase Empty;
    Empty.Store(Stream);
    return static_cast<int>(MaxImageSize / Stream.Size());
  }();
  return Count;
}

class TImporter {
 public:
  explicit TImporter(TVantDB& ADb) : Db(ADb) {}

  std::optional<std::string> ReadHeader(const TCsvRecord& Record) {
    Columns.fill(-1);
    for (size_t I = 0; I < Record.Fields.size(); ++I) {
      const std::string Name = Trimmed(Record.Fields[I]);
      int Found = -1;
      for (int C = 0; C < colCount; ++C)
        if (SameName(Name, ProcessCsvColumns[C])) Found = C;
      if (Found < 0) return "unknown column '" + Shown(Name) + "'";
      if (Columns[Found] >= 0) return "column '" + Shown(Name) + "' appears twice";
      Columns[Found] = static_cast<int>(I);
    }
    for (int C = 0; C < colCount; ++C)
      if (Columns[C] < 0 && !IsOptionalColumn(C))
        return std::string("missing column '") + ProcessCsvColumns[C] + "'";
    FieldCount = Record.Fields.size();
    return std::nullopt;
  }

  std::optional<std::string> AddProcess(const TCsvRecord& Record, TProcessImport& Result) {
    if (Record.Fields.size() != FieldCount)
      return "expected " + std::to_string(FieldCount) + " fields, found " +
             std::to_string(Record.Fields.size());
    auto Field = [&](int Col) {
      return Columns[Col] < 0 ? std::string() : Trimmed(Record.Fields[Columns[Col]]);
    };

    const std::string CategoryName = Field(colCategory);
    int Position = -1;
    for (int I = 0; I < 5; ++I)
      if (SameName(CategoryName, StandardCategories[I])) Position = I;
    if (Position < 0) return "unknown category '" + Shown(CategoryName) + "'";

    std::string ScName, Name, Source, Comment;
    if (auto Error = Text(Field(colSubcategory), "sub-category", ScName, tkName)) return Error;
    if (auto Error = Text(Field(colName), "name", Name, tkName)) return Error;
    if (auto Error = Text(Field(colSource), "source", Source, tkLine)) return Error;
    if (auto Error = Text(Record.Fields[Columns[colComment]], "comment", Comment, tkLines))
      return Error;

    const std::string UnitName = Field(colUnit);
    std::string UnitText;
    ToDatabaseText(UnitName, UnitText);
    const int16_t UnitId = FindUnitByName(UnitText);
    if (UnitId == 0) return "unknown unit '" + Shown(UnitName) + "'";

    auto Process = std::make_unique<TVantBase>();
    Process->Kind = static_cast<uint8_t>(nkMaterial + Position);
    Process->Name = Name;
    Process->UnitId = UnitId;
    Process->Id = ++LastProcessId;

    TFvRec Value;
    if (auto Error = Number(Field(colCO2Main), colCO2Main, Value)) return Error;
    Process->CO2->SetMainValue(MainRowId, Value);
    if (IsUnknownFv(Value)) ++Result.UnknownCO2Main;
    if (auto Error = Number(Field(colPointsMain), colPointsMain, Value)) return Error;
    Process->Points->SetMainValue(MainRowId, Value);
    if (IsUnknownFv(Value)) ++Result.UnknownPointsMain;
    for (int Route = 1; Route <= RouteCount; ++Route) {
      if (auto Error = Number(Field(colCO2Routes + Route - 1), colCO2Routes + Route - 1, Value))
        return Error;
      Process->CO2->SetCellValue(MainRowId, Route, Value);
      if (auto Error =
              Number(Field(colPointsRoutes + Route - 1), colPointsRoutes + Route - 1, Value))
        return Error;
      Process->Points->SetCellValue(MainRowId, Route, Value);
    }

    if (!Source.empty()) Process->Comment->Lines.push_back("Source: " + Source);
    if (!Comment.empty()) {
      TQxStrings Lines;
      Lines.SetText(Comment);
      for (std::string& Line : Lines.Lines) Process->Comment->Lines.push_back(std::move(Line));
    }
    if (Process->Comment->GetText().size() > MaxTextBlock)
      return "source and comment together are longer than " + std::to_string(MaxTextBlock) +
             " characters";

    auto* Category = dynamic_cast<TCt*>(Db.Categories->At(Position));
    auto* Names = dynamic_cast<TObjStrList*>(&Category->SubCategories());
    TQxObject* Found = nullptr;
    TSc* Sc = nullptr;
    if (Names && Names->FindName(ScName, Found)) {
      Sc = dynamic_cast<TSc*>(Found);
    } else {
      // A list holds at most 65535 items in a file.
      if (Category->SubCategories().Count() >= MaxStoredItems)
        return "subcategory: category '" + std::string(StandardCategories[Position]) +
               "' would hold more than " + std::to_string(MaxStoredItems) + " sub-categories";
      Sc = Category->SubCategories().Add(
          std::make_unique<TSc>(Category->SubCategories().Count() + 1, lkNames, ScName));
    }
    TQxObject* Existing = nullptr;
    if (Sc->FindItem(Name, Existing))
      return "process '" + Shown(Field(colName)) + "' appears twice in sub-category '" +
             Shown(Field(colSubcategory)) + "'";
    if (Sc->ItemList().Count() >= MaxStoredItems)
      return "name: sub-category '" + Shown(Field(colSubcategory)) + "' would hold more than " +
             std::to_string(MaxStoredItems) + " processes";
    if (Result.ProcessCount >= MaxProcesses())
      return "the table holds more processes than a database file can store (at most " +
             std::to_string(MaxProcesses()) + ")";
    Sc->ItemList().Add(std::move(Process));
    ++Result.ProcessCount;
    return std::nullopt;
  }

 private:
  // Names are one line without control characters; a source is one line;
  // a comment may run over lines.
  enum TTextKind { tkName, tkLine, tkLines };

  static std::optional<std::string> Text(const std::string& Utf8Text, const char* What,
                                         std::string& Text, TTextKind Kind) {
    const bool IsName = Kind == tkName;
    if (const std::optional<char> C = ControlCharacter(Utf8Text, Kind == tkLines))
      return std::string(What) + " holds the control character " + Shown(std::string(1, *C)) +
             (Kind == tkLines ? " (only line breaks may stand in a comment)" : "");
    if (!ToDatabaseText(Utf8Text, Text))
      return std::string(What) +
             " holds a character that Windows-1252 cannot represent, or is not UTF-8";
    if (IsName && Text.empty()) return std::string(What) + " is empty";
    if (IsName && Text.size() > MaxStoredString)
      return std::string(What) + " is longer than " + std::to_string(MaxStoredString) +
             " characters";
    return std::nullopt;
  }

  static std::optional<std::string> Number(const std::string& Text, int Col, TFvRec& Value) {
    if (Text.empty()) {
      Value = UnknownFv;
      return std::nullopt;
    }
    if (!ParseFv(Text, Value))
      return std::string(ProcessCsvColumns[Col]) + ": '" + Shown(Text) + "' is not a number";
    if (!Real48Holds(Value.Value))
      return std::string(ProcessCsvColumns[Col]) + ": '" + Shown(Text) +
             "' is beyond what a database can store (at most about 1.7E38 in magnitude)";
    return std::nullopt;
  }

  TVantDB& Db;
  std::array<int, colCount> Columns{};
  size_t FieldCount = 0;
  int32_t LastProcessId = 0;
};

}  // namespace

namespace {

TProcessImport Import(TCsvReader& Reader, const std::string& Name, const std::string& Method,
                      int16_t DbNumber, double Date) {
  TProcessImport Result;
  int Line = 1;
  auto Fail = [&Result](int At, std::string Reason) {
    Result.Db.reset();
    Result.Line = At;
    Result.Reason = std::move(Reason);
    Result.ProcessCount = Result.UnknownPointsMain = Result.UnknownCO2Main = 0;
    return std::move(Result);
  };
  try {
    // Number texts in the table use "." whatever the locale.
    TDecimalSeparatorScope DecimalPoint('.');
    auto Db = std::make_unique<TVantDB>();
    Db->Name = Name;
    Db->Method = Method;
    Db->DbNumber = DbNumber;
    Db->Date = Date;
    TImporter Importer(*Db);

    TCsvRecord Record;
    if (Reader.AtEnd()) return Fail(1, "the file is empty");
    if (auto Error = Reader.Next(Record)) return Fail(Error->Line, Error->Reason);
    if (auto Error = Importer.ReadHeader(Record)) return Fail(Record.Line, *Error);
    while (!Reader.AtEnd()) {
      Line = Record.Line;
      if (auto Error = Reader.Next(Record)) return Fail(Error->Line, Error->Reason);
      Line = Record.Line;
      if (Record.Blank) continue;
      if (auto Error = Importer.AddProcess(Record, Result)) return Fail(Record.Line, *Error);
    }
    Result.Db = std::move(Db);
    return Result;
  } catch (const std::bad_alloc&) {
    // Whatever was built is freed on the way here.
    return Fail(Line, "not enough memory to read the table this far");
  }
}

}  // namespace

TProcessImport ImportProcessCsv(std::string_view Csv, const std::string& Name,
                                const std::string& Method, int16_t DbNumber, double Date) {
  TCsvReader Reader(Csv);
  return Import(Reader, Name, Method, DbNumber, Date);
}

TProcessImport ImportProcessCsvFile(const std::string& FileName, const std::string& Name,
                                    const std::string& Method, int16_t DbNumber, double Date) {
  TReadFile File(FileName);
  // Every row becomes a process that takes more room in the database file
  // than in the table, so a larger table cannot become a database.
  if (File.Size() > MaxImageSize)
    File.Fail("it is too large to become a database (" + std::to_string(File.Size()) +
              " bytes, at most " + std::to_string(MaxImageSize) + ")");
  TCsvReader Reader([&File](char* Data, size_t Count) { return File.Read(Data, Count); });
  return Import(Reader, Name, Method, DbNumber, Date);
}

std::vector<TUnknownCount> CountUnknownValues(const TVantDB& Db) {
  std::vector<TUnknownCount> Counts;
  for (int Col = colCO2Main; Col < colSource; ++Col)
    Counts.push_back({ProcessCsvColumns[Col], 0, 0});
  auto Count = [&Counts](int Col, const TFvRec& Value) {
    TUnknownCount& Entry = Counts[Col - colCO2Main];
    ++Entry.Of;
    if (IsUnknownFv(Value)) ++Entry.Unknown;
  };
  for (const TQxObject* CtItem : Db.Categories->List()) {
    const auto* Ct = dynamic_cast<const TCt*>(CtItem);
    if (!Ct) continue;
    for (const TQxObject* ScItem : Ct->SubCategories().List()) {
      const auto* Sc = dynamic_cast<const TSc*>(ScItem);
      if (!Sc) continue;
      for (const TQxObject* Item : Sc->ItemList().List()) {
        const auto* Process = dynamic_cast<const TVantBase*>(Item);
        if (!Process) continue;
        Count(colCO2Main, Process->CO2->MainValue(MainRowId));
        Count(colPointsMain, Process->Points->MainValue(MainRowId));
        // Only materials are disposed of, so only their routes count.
        if (Process->Kind != nkMaterial) continue;
        for (int Route = 1; Route <= RouteCount; ++Route) {
          Count(colCO2Routes + Route - 1, Process->CO2->CellValue(MainRowId, Route));
          Count(colPointsRoutes + Route - 1, Process->Points->CellValue(MainRowId, Route));
        }
      }
    }
  }
  return Counts;
}
