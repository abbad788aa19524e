// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportcontent.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "datetime.h"
#include "indicator.h"
#include "project.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

std::string ExportNumber(double X) {
  // to_chars ignores the locale and gives the shortest text that reads back
  // as the same double.
  char Buffer[64];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, X);
  return std::string(Buffer, Result.ptr);
}

namespace {

// SHA-256 (FIPS 180-4) over a stream of bytes.
class TSha256 {
 public:
  void Add(const unsigned char* Data, size_t Size) {
    Length += Size;
    while (Size > 0) {
      const size_t Take = std::min(Size, Block.size() - Filled);
      std::copy(Data, Data + Take, Block.begin() + static_cast<std::ptrdiff_t>(Filled));
      Filled += Take;
      Data += Take;
      Size -= Take;
      if (Filled == Block.size()) {
        Compress();
        Filled = 0;
      }
    }
  }

  std::string Hex() {
    const uint64_t Bits = Length * 8;
    const unsigned char One = 0x80, Zero = 0;
    Add(&One, 1);
    while (Filled != 56) Add(&Zero, 1);
    unsigned char Tail[8];
    for (int I = 0; I < 8; ++I) Tail[I] = static_cast<unsigned char>(Bits >> (56 - 8 * I));
    Add(Tail, 8);
    std::string Text;
    char Digits[9];
    for (uint32_t Word : State) {
      std::snprintf(Digits, sizeof Digits, "%08x", Word);
      Text += Digits;
    }
    return Text;
  }

 private:
  static uint32_t Rotate(uint32_t X, int N) { return (X >> N) | (X << (32 - N)); }

  void Compress() {
    static constexpr uint32_t K[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
        0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
        0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
        0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
        0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
        0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
        0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
        0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
        0xc67178f2};
    uint32_t W[64];
    for (int I = 0; I < 16; ++I)
      W[I] = uint32_t(Block[size_t(4 * I)]) << 24 | uint32_t(Block[size_t(4 * I + 1)]) << 16 |
             uint32_t(Block[size_t(4 * I + 2)]) << 8 | uint32_t(Block[size_t(4 * I + 3)]);
    for (int I = 16; I < 64; ++I) {
      const uint32_t S0 = Rotate(W[I - 15], 7) ^ Rotate(W[I - 15], 18) ^ (W[I - 15] >> 3);
      const uint32_t S1 = Rotate(W[I - 2], 17) ^ Rotate(W[I - 2], 19) ^ (W[I - 2] >> 10);
      W[I] = W[I - 16] + S0 + W[I - 7] + S1;
    }
    uint32_t A = State[0], B = State[1], C = State[2], D = State[3], E = State[4], F = State[5],
             G = State[6], H = State[7];
    for (int I = 0; I < 64; ++I) {
      const uint32_t S1 = Rotate(E, 6) ^ Rotate(E, 11) ^ Rotate(E, 25);
      const uint32_t Choose = (E & F) ^ (~E & G);
      const uint32_t T1 = H + S1 + Choose + K[I] + W[I];
      const uint32_t S0 = Rotate(A, 2) ^ Rotate(A, 13) ^ Rotate(A, 22);
      const uint32_t Majority = (A & B) ^ (A & C) ^ (B & C);
      const uint32_t T2 = S0 + Majority;
      H = G;
      G = F;
      F = E;
      E = D + T1;
      D = C;
      C = B;
      B = A;
      A = T1 + T2;
    }
    State[0] += A;
    State[1] += B;
    State[2] += C;
    State[3] += D;
    State[4] += E;
    State[5] += F;
    State[6] += G;
    State[7] += H;
  }

  std::array<uint32_t, 8> State{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<unsigned char, 64> Block{};
  size_t Filled = 0;
  uint64_t Length = 0;
};

std::string Text(const std::string& Cp1252) {
  return Cp1252ToUtf8(Cp1252);
}

// A file is named without its folder, which says nothing to the reader and
// may hold the user's name.
std::string FileNameOf(const std::string& Path) {
  return std::filesystem::path(Path).filename().string();
}

std::string IsoDate(double Date) {
  if (Date == 0) return {};
  int Year = 0, Month = 0, Day = 0;
  DecodeDate(Date, Year, Month, Day);
  char Buffer[16];
  std::snprintf(Buffer, sizeof Buffer, "%04d-%02d-%02d", Year, Month, Day);
  return Buffer;
}

std::string KindText(int Kind) {
  try {
    return Text(KindName(Kind));
  } catch (const std::exception&) {
    return "?";
  }
}

TExportColumn TextColumn(const char* Name) {
  return {Name, {}, false};
}
TExportColumn NumberColumn(const char* Name, const std::string& Unit) {
  return {Name, Unit, true};
}

// A two-column table of named values.
TExportTable ItemTable(const char* Name, const char* Caption) {
  TExportTable Table;
  Table.Name = Name;
  Table.Caption = Caption;
  Table.Columns = {TextColumn("item"), TextColumn("value")};
  return Table;
}
void AddItem(TExportTable& Table, const std::string& Item, const std::string& Value) {
  Table.AddRow() = {TExportCell::Txt(Item), TExportCell::Txt(Value)};
}

TExportCell Marker(bool Unknown, const std::string& UnknownMarker) {
  return TExportCell::Txt(Unknown ? UnknownMarker : std::string());
}

class TLineWriter {
 public:
  TLineWriter(const TProject& AProject, TExportTable& ATable, const std::string& AMarker)
      : Project(AProject), Table(ATable), UnknownMarker(AMarker) {}

  void Walk(const TVantNode& Node, const std::string& Phase, const std::string& Parent, int Level) {
    const std::string Path = Parent.empty() ? Text(Node.Name) : Parent + "/" + Text(Node.Name);
    const bool Disposal = Phase == "Production";
    auto& Row = Table.AddRow();
    Row.push_back(TExportCell::Txt(Phase));
    Row.push_back(TExportCell::Num(Level));
    Row.push_back(TExportCell::Txt(Path));
    Row.push_back(TExportCell::Txt(KindText(Node.Kind)));
    Row.push_back(IsUnknownFv(Node.Amount) ? TExportCell::Unknown_()
                                           : TExportCell::Num(Node.Amount.Value));
    Row.push_back(TExportCell::Txt(Text(UnitMM->UnitName(Node.UnitId))));
    Row.push_back(TExportCell::Num(Node.Number));
    Row.push_back(TExportCell::Num(Node.Production));
    Row.push_back(Marker(Node.MainStatus != 0, UnknownMarker));
    if (Disposal) {
      Row.push_back(TExportCell::Num(Node.Disposal));
      Row.push_back(Marker(Node.Status != 0, UnknownMarker));
      for (int Route = 1; Route <= RouteCount; ++Route)
        Row.push_back(TExportCell::Num(Node.ShareOf(Route) / 100.0));
    } else {
      Row.resize(Row.size() + 2 + RouteCount);
    }
    std::string Process, Database;
    if (IsProcessKind(Node.Kind)) {
      Process = Text(Node.Name);
      TVantDBRef* Ref = nullptr;
      if (Project.FindDbRef(Node.DbRefId, Ref)) Database = Text(Ref->Name);
    } else if (Node.Kind == nkAdditionalLca) {
      Process = Text(Node.GetAttrStr(atLcaFile));
    }
    Row.push_back(TExportCell::Txt(Process));
    Row.push_back(TExportCell::Txt(Database));
    for (int I = 0; I < Node.ChildCount(); ++I) Walk(*Node.ChildAt(I), Phase, Path, Level + 1);
  }

 private:
  const TProject& Project;
  TExportTable& Table;
  const std::string& UnknownMarker;
};

}  // namespace

std::string Sha256Hex(const std::string& Bytes) {
  TSha256 Hash;
  Hash.Add(reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size());
  return Hash.Hex();
}

std::string FileSha256(const std::string& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  if (!In) return {};
  TSha256 Hash;
  std::array<char, 1 << 16> Buffer;
  while (In) {
    In.read(Buffer.data(), Buffer.size());
    Hash.Add(reinterpret_cast<const unsigned char*>(Buffer.data()),
             static_cast<size_t>(In.gcount()));
  }
  if (In.bad()) return {};
  return Hash.Hex();
}

std::string ExportTimeNow() {
  const std::time_t Now = std::time(nullptr);
  std::tm Local{};
  localtime_r(&Now, &Local);
  char Buffer[40];
  std::strftime(Buffer, sizeof Buffer, "%Y-%m-%dT%H:%M:%S%z", &Local);
  // "+0100" becomes "+01:00", as ISO 8601 writes it in full.
  std::string Time = Buffer;
  if (Time.size() >= 5) Time.insert(Time.size() - 2, 1, ':');
  return Time;
}

TExportDocument BuildExportDocument(const TProject& Project, const TExportSources& Sources) {
  TExportDocument Document;
  Document.Title = Text(Project.ProjectName());
  Document.UnknownMarker = Text(std::string(1, UnknownChar()));
  const std::string& Marker_ = Document.UnknownMarker;
  const std::string Unit = Text(Project.DisplayUnitText());
  std::string Method;
  Project.MethodName(Method);

  TExportTable Summary = ItemTable("summary", "Project");
  AddItem(Summary, "name", Text(Project.ProjectName()));
  AddItem(Summary, "author", Text(Project.AuthorText()));
  AddItem(Summary, "date", IsoDate(Project.Date));
  for (const std::string& Line : Project.Description->Lines)
    AddItem(Summary, "description", Text(Line));
  AddItem(Summary, "unit", Unit);
  AddItem(Summary, "method", Text(Method));
  AddItem(Summary, "unknown_marker", Marker_);
  Document.Tables.push_back(std::move(Summary));

  TExportTable Totals;
  Totals.Name = "totals";
  Totals.Caption = "Totals per phase";
  Totals.Columns = {TextColumn("phase"), NumberColumn("result", Unit), TextColumn("unknown")};
  const struct {
    const char* Phase;
    double Value;
    bool Unknown;
  } Phases[] = {
      {"Production", Project.ProductNode->Production, Project.ProductNode->MainStatus != 0},
      {"Use", Project.UseNode->Production, Project.UseNode->MainStatus != 0},
      {"Disposal", Project.ProductNode->Disposal, Project.ProductNode->Status != 0},
      {"Life cycle", Project.Root->Result(0),
       Project.Root->Status != 0 || Project.Root->MainStatus != 0},
  };
  for (const auto& Phase : Phases)
    Totals.AddRow() = {TExportCell::Txt(Phase.Phase), TExportCell::Num(Phase.Value),
                       Marker(Phase.Unknown, Marker_)};
  Document.Tables.push_back(std::move(Totals));

  TExportTable Lines;
  Lines.Name = "lines";
  Lines.Caption = "Lines";
  Lines.Columns = {TextColumn("phase"),
                   NumberColumn("level", ""),
                   TextColumn("path"),
                   TextColumn("kind"),
                   NumberColumn("amount", ""),
                   TextColumn("unit"),
                   NumberColumn("number", ""),
                   NumberColumn("production", Unit),
                   TextColumn("production_unknown"),
                   NumberColumn("disposal", Unit),
                   TextColumn("disposal_unknown")};
  for (int Route = 1; Route <= RouteCount; ++Route) {
    std::string Name = RouteName(Route);
    for (char& C : Name) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    Lines.Columns.push_back({Name, "%", true});
  }
  Lines.Columns.push_back(TextColumn("process"));
  Lines.Columns.push_back(TextColumn("database"));
  TLineWriter Writer(Project, Lines, Marker_);
  Writer.Walk(*Project.ProductNode, "Production", {}, 0);
  Writer.Walk(*Project.UseNode, "Use", {}, 0);
  Document.Tables.push_back(std::move(Lines));

  TExportTable Databases;
  Databases.Name = "databases";
  Databases.Caption = "Databases";
  Databases.Columns = {TextColumn("name"), NumberColumn("number", ""), TextColumn("method"),
                       TextColumn("date"), TextColumn("file"),         TextColumn("sha256")};
  for (const TQxObject* Item : Project.DbRefs().List()) {
    const auto& Ref = static_cast<const TVantDBRef&>(*Item);
    const TExportDatabase* File = nullptr;
    for (const TExportDatabase& Open : Sources.Databases)
      if (SameName(Open.Name, Ref.Name) && Open.DbNumber == Ref.DbNumber) File = &Open;
    Databases.AddRow() = {TExportCell::Txt(Text(Ref.Name)),
                          TExportCell::Num(Ref.DbNumber),
                          TExportCell::Txt(Text(Ref.Method)),
                          TExportCell::Txt(File ? IsoDate(File->Date) : std::string()),
                          TExportCell::Txt(File ? FileNameOf(File->FileName) : std::string()),
                          TExportCell::Txt(File ? FileSha256(File->FileName) : std::string())};
  }
  Document.Tables.push_back(std::move(Databases));

  TExportTable Provenance = ItemTable("provenance", "Provenance");
  AddItem(Provenance, "program", Sources.ProgramName);
  AddItem(Provenance, "version", Sources.ProgramVersion);
  AddItem(Provenance, "project_file", FileNameOf(Sources.ProjectFile));
  AddItem(Provenance, "project_sha256", FileSha256(Sources.ProjectFile));
  if (Sources.ProjectModified)
    AddItem(Provenance, "project_changes",
            "the results hold changes that were not saved in the project file");
  AddItem(Provenance, "method", Text(Method));
  AddItem(Provenance, "unit", Unit);
  AddItem(Provenance, "exported_at", Sources.ExportedAt);
  AddItem(Provenance, "unknown_marker",
          Marker_ +
              " marks a result that rests on a value the database does not know; the "
              "unknown value counts as 0");
  Document.Tables.push_back(std::move(Provenance));
  return Document;
}
