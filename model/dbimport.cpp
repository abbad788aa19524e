#include "dbimport.h"

#include <array>
#include <optional>
#include <vector>

#include "category.h"
#include "collection.h"
#include "fvrec.h"
#include "indicator.h"
#include "qxstream.h"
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
// quotes they belong to the field but still count as lines.
class TCsvReader {
 public:
  explicit TCsvReader(std::string_view AText) : Text(AText) {}

  bool AtEnd() const { return Pos >= Text.size(); }

  std::optional<TRowError> Next(TCsvRecord& Record) {
    Record = TCsvRecord{};
    Record.Line = Line;
    bool AnyQuoted = false;
    for (;;) {
      std::string Field;
      if (Pos < Text.size() && Text[Pos] == '"') {
        AnyQuoted = true;
        const int QuoteLine = Line;
        ++Pos;
        for (;;) {
          if (Pos >= Text.size()) return TRowError{QuoteLine, "quoted field is not closed"};
          const char C = Text[Pos];
          if (C == '"') {
            if (Pos + 1 < Text.size() && Text[Pos + 1] == '"') {
              Field += '"';
              Pos += 2;
              continue;
            }
            ++Pos;
            break;
          }
          if (C == '\n' || (C == '\r' && (Pos + 1 >= Text.size() || Text[Pos + 1] != '\n'))) ++Line;
          Field += C;
          ++Pos;
        }
        if (Pos < Text.size() && !IsFieldEnd(Text[Pos]))
          return TRowError{Line, "unexpected text after the closing quote of a field"};
      } else {
        while (Pos < Text.size() && !IsFieldEnd(Text[Pos])) {
          if (Text[Pos] == '"') return TRowError{Line, "quote inside an unquoted field"};
          Field += Text[Pos++];
        }
      }
      Record.Fields.push_back(std::move(Field));
      if (Pos < Text.size() && Text[Pos] == ',') {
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

  void SkipLineEnd() {
    if (Pos >= Text.size()) return;
    if (Text[Pos] == '\r') {
      ++Pos;
      if (Pos < Text.size() && Text[Pos] == '\n') ++Pos;
    } else {
      ++Pos;
    }
    ++Line;
  }

  std::string_view Text;
  size_t Pos = 0;
  int Line = 1;
};

std::string Trimmed(std::string_view Text) {
  const size_t First = Text.find_first_not_of(" \t");
  if (First == std::string_view::npos) return std::string();
  const size_t Last = Text.find_last_not_of(" \t");
  return std::string(Text.substr(First, Last - First + 1));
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
      if (Found < 0) return "unknown column '" + Name + "'";
      if (Columns[Found] >= 0) return "column '" + Name + "' appears twice";
      Columns[Found] = static_cast<int>(I);
    }
    for (int C = 0; C < colCount; ++C)
      if (Columns[C] < 0) return std::string("missing column '") + ProcessCsvColumns[C] + "'";
    FieldCount = Record.Fields.size();
    return std::nullopt;
  }

  std::optional<std::string> AddProcess(const TCsvRecord& Record, TProcessImport& Result) {
    if (Record.Fields.size() != FieldCount)
      return "expected " + std::to_string(FieldCount) + " fields, found " +
             std::to_string(Record.Fields.size());
    auto Field = [&](int Col) { return Trimmed(Record.Fields[Columns[Col]]); };

    const std::string CategoryName = Field(colCategory);
    int Position = -1;
    for (int I = 0; I < 5; ++I)
      if (SameName(CategoryName, StandardCategories[I])) Position = I;
    if (Position < 0) return "unknown category '" + CategoryName + "'";

    std::string ScName, Name, Source, Comment;
    if (auto Error = Text(Field(colSubcategory), "sub-category", ScName, true)) return Error;
    if (auto Error = Text(Field(colName), "name", Name, true)) return Error;
    if (auto Error = Text(Field(colSource), "source", Source, false)) return Error;
    if (auto Error = Text(Record.Fields[Columns[colComment]], "comment", Comment, false))
      return Error;

    const std::string UnitName = Field(colUnit);
    std::string UnitText;
    ToDatabaseText(UnitName, UnitText);
    const int16_t UnitId = FindUnitByName(UnitText);
    if (UnitId == 0) return "unknown unit '" + UnitName + "'";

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
      Sc = Category->SubCategories().Add(
          std::make_unique<TSc>(Category->SubCategories().Count() + 1, lkNames, ScName));
    }
    TQxObject* Existing = nullptr;
    if (Sc->FindItem(Name, Existing))
      return "process '" + Field(colName) + "' appears twice in sub-category '" +
             Field(colSubcategory) + "'";
    Sc->ItemList().Add(std::move(Process));
    ++Result.ProcessCount;
    return std::nullopt;
  }

 private:
  static std::optional<std::string> Text(const std::string& Utf8Text, const char* What,
                                         std::string& Text, bool IsName) {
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
      return std::string(ProcessCsvColumns[Col]) + ": '" + Text + "' is not a number";
    return std::nullopt;
  }

  TVantDB& Db;
  std::array<int, colCount> Columns{};
  size_t FieldCount = 0;
  int32_t LastProcessId = 0;
};

}  // namespace

TProcessImport ImportProcessCsv(std::string_view Csv, const std::string& Name,
                                const std::string& Method, int16_t DbNumber, double Date) {
  TProcessImport Result;
  auto Fail = [&Result](int Line, std::string Reason) {
    Result.Db.reset();
    Result.Line = Line;
    Result.Reason = std::move(Reason);
    Result.ProcessCount = Result.UnknownPointsMain = Result.UnknownCO2Main = 0;
    return std::move(Result);
  };

  if (Csv.starts_with("\xEF\xBB\xBF")) Csv.remove_prefix(3);
  // Number texts in the table use "." whatever the locale.
  TDecimalSeparatorScope DecimalPoint('.');
  auto Db = std::make_unique<TVantDB>();
  Db->Name = Name;
  Db->Method = Method;
  Db->DbNumber = DbNumber;
  Db->Date = Date;
  TImporter Importer(*Db);

  TCsvReader Reader(Csv);
  TCsvRecord Record;
  if (Reader.AtEnd()) return Fail(1, "the file is empty");
  if (auto Error = Reader.Next(Record)) return Fail(Error->Line, Error->Reason);
  if (auto Error = Importer.ReadHeader(Record)) return Fail(Record.Line, *Error);
  while (!Reader.AtEnd()) {
    if (auto Error = Reader.Next(Record)) return Fail(Error->Line, Error->Reason);
    if (Record.Blank) continue;
    if (auto Error = Importer.AddProcess(Record, Result)) return Fail(Record.Line, *Error);
  }
  Result.Db = std::move(Db);
  return Result;
}
