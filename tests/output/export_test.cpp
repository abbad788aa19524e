// SPDX-License-Identifier: GPL-3.0-or-later
// The export's tables and their CSV form: what a spreadsheet reads back is
// what the calculation made, to the last bit.
#include <gtest/gtest.h>

#include <unistd.h>
#include <charconv>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "compare.h"
#include "contributions.h"
#include "csvexport.h"
#include "datetime.h"
#include "exportanalysis.h"
#include "exportcontent.h"
#include "model/modelfixture.h"
#include "model/randomtree.h"

namespace {

using TCsvRows = std::vector<std::vector<std::string>>;

// An RFC 4180 reader that knows nothing of the writer.
TCsvRows ReadCsv(const std::string& Text) {
  TCsvRows Rows;
  std::vector<std::string> Row;
  std::string Field;
  bool Quoted = false, AfterQuote = false;
  for (size_t I = 0; I < Text.size(); ++I) {
    const char C = Text[I];
    if (Quoted) {
      if (C == '"' && I + 1 < Text.size() && Text[I + 1] == '"') {
        Field += '"';
        ++I;
      } else if (C == '"') {
        Quoted = false;
        AfterQuote = true;
      } else {
        Field += C;
      }
    } else if (C == '"' && Field.empty() && !AfterQuote) {
      Quoted = true;
    } else if (C == ',') {
      Row.push_back(Field);
      Field.clear();
      AfterQuote = false;
    } else if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') {
      Row.push_back(Field);
      Rows.push_back(Row);
      Row.clear();
      Field.clear();
      AfterQuote = false;
      ++I;
    } else {
      EXPECT_FALSE(AfterQuote) << "text after a closing quote";
      EXPECT_NE(C, '\n') << "a bare line feed ends no record";
      Field += C;
    }
  }
  EXPECT_TRUE(Row.empty() && Field.empty()) << "the last record has no CR LF";
  return Rows;
}

double ReadNumber(const std::string& Text) {
  double X = 0;
  const auto Result = std::from_chars(Text.data(), Text.data() + Text.size(), X);
  EXPECT_TRUE(Result.ec == std::errc() && Result.ptr == Text.data() + Text.size())
      << "'" << Text << "' is no number";
  return X;
}

bool SameBits(double A, double B) {
  return std::memcmp(&A, &B, sizeof A) == 0;
}

size_t ColumnOf(const TCsvRows& Rows, const std::string& Header) {
  for (size_t C = 0; C < Rows.front().size(); ++C)
    if (Rows.front()[C] == Header) return C;
  ADD_FAILURE() << "no column " << Header;
  return 0;
}

class ExportTest : public ModelTest {
 protected:
  TExportDocument Document(const TProject& Project) {
    TExportSources Sources;
    Sources.ProgramName = "Vantor";
    Sources.ProgramVersion = "9.9";
    Sources.ExportedAt = "2026-12-13T18:00:00+00:00";
    return BuildExportDocument(Project, Sources);
  }
};

TEST_F(ExportTest, CsvReadsBackAsTheCalculationsNumbersBitForBit) {
  // Under a locale that writes a decimal comma, if the system has it.
  const std::string Old = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  for (unsigned Seed = 1; Seed <= 40; ++Seed) {
    SCOPED_TRACE("seed " + std::to_string(Seed));
    std::unique_ptr<TProject> Project = TRandomTree(Seed).Make();
    Project->Calculate(Seed % 2 == 0);
    const TExportDocument Doc = Document(*Project);
    const TCsvRows Lines = ReadCsv(CsvTable(*Doc.Find("lines"), Doc.UnknownMarker));
    const std::string Unit = " [" + Cp1252ToUtf8(Project->DisplayUnitText()) + "]";
    const size_t Production = ColumnOf(Lines, "production" + Unit);
    const size_t Disposal = ColumnOf(Lines, "disposal" + Unit);
    const size_t Number = ColumnOf(Lines, "number");
    const size_t Amount = ColumnOf(Lines, "amount");
    const size_t Landfill = ColumnOf(Lines, "landfill [%]");
    const size_t Path = ColumnOf(Lines, "path");

    size_t Row = 1;
    std::function<void(const TVantNode&, bool, const std::string&)> Walk =
        [&](const TVantNode& Node, bool InProduct, const std::string& Parent) {
          ASSERT_LT(Row, Lines.size());
          const std::vector<std::string>& Fields = Lines[Row++];
          ASSERT_EQ(Fields.size(), Lines.front().size());
          const std::string Name = Parent + Cp1252ToUtf8(Node.Name);
          EXPECT_EQ(Fields[Path], Name);
          EXPECT_TRUE(SameBits(ReadNumber(Fields[Production]), Node.Production)) << Name;
          EXPECT_TRUE(SameBits(ReadNumber(Fields[Number]), Node.Number)) << Name;
          if (IsUnknownFv(Node.Amount))
            EXPECT_EQ(Fields[Amount], "#");
          else
            EXPECT_TRUE(SameBits(ReadNumber(Fields[Amount]), Node.Amount.Value)) << Name;
          if (InProduct) {
            EXPECT_TRUE(SameBits(ReadNumber(Fields[Disposal]), Node.Disposal)) << Name;
            EXPECT_EQ(ReadNumber(Fields[Landfill]), Node.ShareOf(5) / 100.0);
          } else {
            EXPECT_EQ(Fields[Disposal], "");
          }
          for (int I = 0; I < Node.ChildCount(); ++I) Walk(*Node.ChildAt(I), InProduct, Name + "/");
        };
    Walk(*Project->ProductNode, true, "");
    Walk(*Project->UseNode, false, "");
    EXPECT_EQ(Row, Lines.size());

    const TCsvRows Totals = ReadCsv(CsvTable(*Doc.Find("totals"), Doc.UnknownMarker));
    ASSERT_EQ(Totals.size(), 5u);
    const double Expected[] = {Project->ProductNode->Production, Project->UseNode->Production,
                               Project->ProductNode->Disposal, Project->Root->Result(0)};
    for (size_t I = 0; I < 4; ++I)
      EXPECT_TRUE(SameBits(ReadNumber(Totals[I + 1][1]), Expected[I])) << Totals[I + 1][0];
  }
  std::setlocale(LC_ALL, Old.c_str());
}

// The contributions and a comparison read back as the model made them, and
// come after the results, before the databases and the provenance.
TEST_F(ExportTest, AnalysisTablesReadBackAsTheModelsNumbers) {
  for (unsigned Seed = 1; Seed <= 20; ++Seed) {
    SCOPED_TRACE("seed " + std::to_string(Seed));
    std::unique_ptr<TProject> Project = TRandomTree(Seed).Make();
    std::unique_ptr<TProject> Variant = TRandomTree(Seed + 100).Make();
    Project->Calculate(false);
    Variant->Calculate(false);
    TExportDocument Doc = Document(*Project);
    AddContributionsTable(Doc, *Project);
    const TVariantComparison Compared = CompareProjects(*Project, *Variant);
    AddComparisonTables(Doc,
                        {{"/home/someone/base.vpj", CompareProjects(*Project, *Project)},
                         {"variant.vpj", Compared}},
                        "kg CO2-eq");
    std::vector<std::string> Names;
    for (const TExportTable& Table : Doc.Tables) Names.push_back(Table.Name);
    EXPECT_EQ(Names,
              (std::vector<std::string>{"summary", "totals", "lines", "contributions", "comparison",
                                        "comparison-changes", "databases", "provenance"}));

    const TContributionList List = Contributions(*Project, TContributionGrouping::Line);
    const TCsvRows Ranked = ReadCsv(CsvTable(*Doc.Find("contributions"), Doc.UnknownMarker));
    ASSERT_EQ(Ranked.size(), List.Items.size() + 1);
    for (size_t I = 0; I < List.Items.size(); ++I) {
      const TContribution& Item = List.Items[I];
      EXPECT_TRUE(SameBits(ReadNumber(Ranked[I + 1][4]), Item.Impact));
      if (List.HasShares) {
        EXPECT_TRUE(SameBits(ReadNumber(Ranked[I + 1][5]), Item.Share));
        EXPECT_TRUE(SameBits(ReadNumber(Ranked[I + 1][6]), Item.CumulativeShare));
      } else {
        EXPECT_EQ(Ranked[I + 1][5], "");
      }
      EXPECT_EQ(Ranked[I + 1][7], Item.Unknown ? "#" : "");
    }

    const TCsvRows Totals = ReadCsv(CsvTable(*Doc.Find("comparison"), Doc.UnknownMarker));
    ASSERT_EQ(Totals.size(), 9u);
    // Files are named without their folders.
    EXPECT_EQ(Totals[1][0], "base.vpj");
    EXPECT_TRUE(SameBits(ReadNumber(Totals[8][4]), Compared.Totals.LifeCycle));
    if (Compared.SameMethod)
      EXPECT_TRUE(SameBits(ReadNumber(Totals[8][6]), Compared.Difference.LifeCycle));
    else
      EXPECT_EQ(Totals[8][6], "");
    const TCsvRows Changes = ReadCsv(CsvTable(*Doc.Find("comparison-changes"), Doc.UnknownMarker));
    ASSERT_EQ(Changes.size(), Compared.Changes.size() + 1);
    for (size_t I = 0; I < Compared.Changes.size(); ++I) {
      const TLineChange& Change = Compared.Changes[I];
      EXPECT_EQ(Changes[I + 1][3], ChangeKindName(Change.Kind));
      EXPECT_TRUE(SameBits(ReadNumber(Changes[I + 1][6]), Change.Effect));
      if (Change.Kind == TChangeKind::Added) {
        EXPECT_EQ(Changes[I + 1][4], "");
      }
      if (Change.Kind == TChangeKind::Removed) {
        EXPECT_EQ(Changes[I + 1][5], "");
      }
    }
  }
}

TEST_F(ExportTest, NumbersAreShortestWithAPoint) {
  const std::string Old = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  const struct {
    double Value;
    const char* Text;
  } Cases[] = {
      {0.1, "0.1"}, {-2.5, "-2.5"}, {1e40, "1e+40"}, {0, "0"}, {1.0 / 3, "0.3333333333333333"}};
  for (const auto& Case : Cases) EXPECT_EQ(ExportNumber(Case.Value), Case.Text);
  std::setlocale(LC_ALL, Old.c_str());
}

TEST_F(ExportTest, FieldsAreQuotedAsRfc4180Says) {
  TExportTable Table;
  Table.Name = "t";
  Table.Columns = {{"name", "", false}, {"value", "kg CO2-eq", true}};
  const char* Names[] = {"plain", "a, b", "say \"hi\"", "two\r\nlines", "Grün € œ", "", " edge "};
  for (const char* Name : Names) Table.AddRow() = {TExportCell::Txt(Name), TExportCell::Num(1.5)};
  Table.AddRow() = {TExportCell::Txt("unknown"), TExportCell::Unknown_()};
  const TCsvRows Rows = ReadCsv(CsvTable(Table, "#"));
  ASSERT_EQ(Rows.size(), std::size(Names) + 2);
  EXPECT_EQ(Rows[0], (std::vector<std::string>{"name", "value [kg CO2-eq]"}));
  for (size_t I = 0; I < std::size(Names); ++I) EXPECT_EQ(Rows[I + 1][0], Names[I]);
  EXPECT_EQ(Rows.back()[1], "#");
}

TEST_F(ExportTest, ProvenanceNamesProgramFilesAndMarker) {
  auto Project = std::make_unique<TProject>("Zoë", EncodeDate(2025, 9, 1));
  Project->Root->Name = "Bouilloire \xE0 th\xE9";
  const int32_t Ref = Project->FindOrAddDbRef("GHG", "IPCC AR5", 3);
  AddLine(*Project->ProductNode, nkMaterial, "Steel", 2, UnitKg, UnitKg, 1.5, Ref);
  Project->Calculate(true);
  const std::string File = (std::filesystem::temp_directory_path() /
                            ("export-provenance-" + std::to_string(::getpid()) + ".vpj"))
                               .string();
  std::ofstream(File, std::ios::binary) << "abc";
  TExportSources Sources;
  Sources.ProjectFile = File;
  Sources.ProgramName = "Vantor";
  Sources.ProgramVersion = "9.9";
  Sources.ExportedAt = "2026-12-13T18:00:00+01:00";
  Sources.Databases.push_back({File, "ghg", 3, EncodeDate(2024, 1, 2)});
  const TExportDocument Doc = BuildExportDocument(*Project, Sources);
  EXPECT_EQ(Doc.Title, "Bouilloire à thé");
  const TCsvRows Provenance = ReadCsv(CsvTable(*Doc.Find("provenance"), "#"));
  auto Value = [&](const std::string& Item) {
    for (const auto& Row : Provenance)
      if (Row[0] == Item) return Row[1];
    return std::string("(none)");
  };
  EXPECT_EQ(Value("program"), "Vantor");
  EXPECT_EQ(Value("version"), "9.9");
  EXPECT_EQ(Value("project_file"), std::filesystem::path(File).filename().string());
  // The SHA-256 of "abc", as FIPS 180-2 gives it.
  EXPECT_EQ(Value("project_sha256"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Value("exported_at"), "2026-12-13T18:00:00+01:00");
  EXPECT_EQ(Value("method"), "IPCC AR5");
  EXPECT_EQ(Value("unknown_marker").substr(0, 2), "# ");
  const TCsvRows Databases = ReadCsv(CsvTable(*Doc.Find("databases"), "#"));
  ASSERT_EQ(Databases.size(), 2u);
  EXPECT_EQ(Databases[1], (std::vector<std::string>{
                              "GHG", "3", "IPCC AR5", "2024-01-02",
                              std::filesystem::path(File).filename().string(),
                              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"}));
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex(std::string(1000, 'a')).size(), 64u);
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  std::filesystem::remove(File);
}

}  // namespace
