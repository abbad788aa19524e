// SPDX-License-Identifier: GPL-3.0-or-later
// export as a user runs it: CSV, XLSX and HTML of the example kettle, read
// by readers that know nothing of the writers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "clifixture.h"

namespace {

namespace fs = std::filesystem;

// The fields of one CSV line without quotes (the totals have none).
std::vector<std::string> Fields(const std::string& Line) {
  std::vector<std::string> Out(1);
  for (char C : Line) {
    if (C == ',')
      Out.emplace_back();
    else if (C != '\r')
      Out.back() += C;
  }
  return Out;
}

bool SameBits(double A, double B) {
  return std::memcmp(&A, &B, sizeof A) == 0;
}

class ExportCliTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    for (const std::string Name : {"water-filter", "kettle"}) {
      fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "examples" / (Name + ".json"),
                    Dir / (Name + ".json"));
      const TRun Built = Run("project build " + Quoted(PathOf(Name + ".json")) + " -o " +
                             Quoted(PathOf(Name + ".vpj")) + " --database " + Quoted(Database));
      ASSERT_EQ(Built.Exit, 0) << Built.Err;
    }
    const TRun Calc = Run("calc " + Quoted(PathOf("kettle.vpj")) + " --no-autoscale");
    ASSERT_EQ(Calc.Exit, 0) << Calc.Err;
    Totals = nlohmann::json::parse(Calc.Out)["totals"];
  }

  TRun Export(const std::string& Args) {
    return Run("export " + Quoted(PathOf("kettle.vpj")) + " " + Args);
  }

  // Runs a Python script (standard library only) on File; its output.
  TRun Python(const std::string& Script, const std::string& File) {
    std::ofstream(Dir / "reader.py") << Script;
    const std::string Command = "python3 " + Quoted(PathOf("reader.py")) + " " +
                                Quoted(PathOf(File)) + " >" + Quoted(PathOf("py.txt")) + " 2>&1";
    TRun Result;
    Result.Exit = std::system(Command.c_str());
    Result.Out = ReadAll(Dir / "py.txt");
    return Result;
  }

  const std::string Database = std::string(VANTOR_BINARY_DIR) + "/data/sample-ghg-factors.vpd";
  nlohmann::json Totals;
};

const char* const Phases[][2] = {{"Production", "production"},
                                 {"Use", "use"},
                                 {"Disposal", "disposal"},
                                 {"Life cycle", "life_cycle"}};

TEST_F(ExportCliTest, CsvHoldsTheCalculationsNumbersWhateverTheLocale) {
  std::string LinesInC;
  for (const std::string Locale : {"C", "de_DE.UTF-8"}) {
    SCOPED_TRACE(Locale);
    this->Locale = Locale;
    const std::string Folder = "csv-" + Locale;
    const TRun Result =
        Export("--format csv -o " + Quoted(PathOf(Folder)) + " --database " + Quoted(Database));
    ASSERT_EQ(Result.Exit, 0) << Result.Err;
    for (const char* Table : {"summary", "totals", "lines", "databases", "provenance"})
      EXPECT_TRUE(fs::exists(Dir / Folder / (std::string(Table) + ".csv"))) << Table;
    const std::string Csv = ReadAll(Dir / Folder / "totals.csv");
    EXPECT_EQ(Csv.substr(0, Csv.find("\r\n")), "phase,result [kg CO2-eq],unknown");
    std::istringstream In(Csv);
    std::string Line;
    std::getline(In, Line);
    for (const auto& Phase : Phases) {
      ASSERT_TRUE(std::getline(In, Line));
      const std::vector<std::string> Row = Fields(Line);
      EXPECT_EQ(Row[0], Phase[0]);
      // strtod reads with the test's own C locale.
      EXPECT_TRUE(SameBits(std::strtod(Row[1].c_str(), nullptr), Totals[Phase[1]].get<double>()))
          << Row[1];
    }
    const std::string Lines = ReadAll(Dir / Folder / "lines.csv");
    if (LinesInC.empty())
      LinesInC = Lines;
    else
      EXPECT_EQ(Lines, LinesInC);
    const std::string Provenance = ReadAll(Dir / Folder / "provenance.csv");
    EXPECT_NE(Provenance.find("project_file,kettle.vpj\r\n"), std::string::npos) << Provenance;
    const std::string Databases = ReadAll(Dir / Folder / "databases.csv");
    EXPECT_NE(Databases.find(",2025-09-01,sample-ghg-factors.vpd,"), std::string::npos)
        << Databases;
  }

  const TRun One = Export("--format csv --table lines -o " + Quoted(PathOf("lines.csv")));
  ASSERT_EQ(One.Exit, 0) << One.Err;
  EXPECT_EQ(ReadAll(Dir / "lines.csv"), LinesInC);
}

// The records of a CSV file (RFC 4180: quoted fields, doubled quotes, CR LF).
std::vector<std::vector<std::string>> Records(const std::string& Csv) {
  std::vector<std::vector<std::string>> Out;
  std::vector<std::string> Row(1);
  bool Quoted = false;
  for (size_t I = 0; I < Csv.size(); ++I) {
    const char C = Csv[I];
    if (Quoted) {
      if (C != '"')
        Row.back() += C;
      else if (I + 1 < Csv.size() && Csv[I + 1] == '"')
        Row.back() += Csv[++I];
      else
        Quoted = false;
    } else if (C == '"') {
      Quoted = true;
    } else if (C == ',') {
      Row.emplace_back();
    } else if (C == '\n') {
      Out.push_back(std::move(Row));
      Row.assign(1, {});
    } else if (C != '\r') {
      Row.back() += C;
    }
  }
  return Out;
}

// A number cell against a JSON number (null: an empty cell).
void ExpectSameNumber(const std::string& Cell, const nlohmann::json& Json) {
  if (Json.is_null()) {
    EXPECT_EQ(Cell, "");
    return;
  }
  EXPECT_TRUE(SameBits(std::strtod(Cell.c_str(), nullptr), Json.get<double>()))
      << Cell << " against " << Json.dump();
}

std::string JoinedPath(const nlohmann::json& Path) {
  std::string Text;
  for (const auto& Name : Path) Text += (Text.empty() ? "" : "/") + Name.get<std::string>();
  return Text;
}

// The contributions and the comparison of an export hold the numbers of
// `contributions --json` and `compare --json` to the last bit, whatever the
// locale; a variant that cannot be read refuses the export.
TEST_F(ExportCliTest, ContributionsAndComparisonAreThoseOfTheirCommands) {
  fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "examples" / "kettle-steel.json",
                Dir / "kettle-steel.json");
  const TRun Built = Run("project build " + Quoted(PathOf("kettle-steel.json")) + " -o " +
                         Quoted(PathOf("kettle-steel.vpj")) + " --database " + Quoted(Database));
  ASSERT_EQ(Built.Exit, 0) << Built.Err;
  const std::string Kettle = Quoted(PathOf("kettle.vpj")),
                    Steel = Quoted(PathOf("kettle-steel.vpj"));
  for (const std::string Locale : {"C", "de_DE.UTF-8"}) {
    SCOPED_TRACE(Locale);
    this->Locale = Locale;
    const std::string Folder = "analysis-" + Locale;
    const TRun Result = Export("--format csv -o " + Quoted(PathOf(Folder)) + " --compare " + Steel);
    ASSERT_EQ(Result.Exit, 0) << Result.Err;

    const TRun Contributions = Run("contributions " + Kettle + " --json");
    ASSERT_EQ(Contributions.Exit, 0) << Contributions.Err;
    const nlohmann::json Ranked = nlohmann::json::parse(Contributions.Out);
    ASSERT_EQ(Ranked["unit"], "kg CO2-eq");
    const auto Rows = Records(ReadAll(Dir / Folder / "contributions.csv"));
    ASSERT_EQ(Rows.size(), Ranked["items"].size() + 1);
    EXPECT_EQ(Rows[0][4], "impact [kg CO2-eq]");
    for (size_t I = 0; I < Ranked["items"].size(); ++I) {
      const nlohmann::json& Item = Ranked["items"][I];
      const std::vector<std::string>& Row = Rows[I + 1];
      ASSERT_EQ(Row.size(), 8u);
      EXPECT_EQ(Row[0], std::to_string(I + 1));
      EXPECT_EQ(Row[1], Item["phase"]);
      EXPECT_EQ(Row[2], JoinedPath(Item["path"]));
      EXPECT_EQ(Row[3], Item["name"]);
      ExpectSameNumber(Row[4], Item["impact"]);
      ExpectSameNumber(Row[5], Item["share"]);
      ExpectSameNumber(Row[6], Item["cumulative_share"]);
      EXPECT_EQ(Row[7], Item["unknown"].get<bool>() ? "#" : "");
    }

    const TRun Compared = Run("compare " + Kettle + " " + Steel + " --json");
    ASSERT_EQ(Compared.Exit, 0) << Compared.Err;
    const nlohmann::json Variants = nlohmann::json::parse(Compared.Out)["variants"];
    const auto Totals = Records(ReadAll(Dir / Folder / "comparison.csv"));
    ASSERT_EQ(Totals.size(), 1 + 4 * Variants.size());
    EXPECT_EQ(Totals[0][4], "total [kg CO2-eq]");
    const auto Changes = Records(ReadAll(Dir / Folder / "comparison-changes.csv"));
    size_t Row = 1, Change = 1;
    for (const nlohmann::json& Variant : Variants) {
      const std::string File = fs::path(Variant["file"].get<std::string>()).filename().string();
      for (const char* Phase : {"production", "use", "disposal", "life_cycle"}) {
        SCOPED_TRACE(File + " " + Phase);
        const std::vector<std::string>& Cells = Totals[Row++];
        ASSERT_EQ(Cells.size(), 8u);
        EXPECT_EQ(Cells[0], File);
        EXPECT_EQ(Cells[1], Variant["name"]);
        EXPECT_EQ(Cells[2], Variant["method"]);
        EXPECT_EQ(Cells[3], Phase);
        ExpectSameNumber(Cells[4], Variant["totals"][Phase]);
        EXPECT_EQ(Cells[5], Variant["unknown"][Phase].get<bool>() ? "#" : "");
        ExpectSameNumber(Cells[6], Variant["difference"][Phase]);
        ExpectSameNumber(Cells[7], Variant["difference_percent"][Phase]);
      }
      for (const nlohmann::json& Differs : Variant["differences"]) {
        ASSERT_LT(Change, Changes.size());
        const std::vector<std::string>& Cells = Changes[Change++];
        ASSERT_EQ(Cells.size(), 7u);
        EXPECT_EQ(Cells[0], File);
        EXPECT_EQ(Cells[2], JoinedPath(Differs["path"]));
        EXPECT_EQ(Cells[3], Differs["change"]);
        EXPECT_EQ(Cells[4],
                  Differs["before"].is_null() ? "" : Differs["before"].get<std::string>());
        EXPECT_EQ(Cells[5], Differs["after"].is_null() ? "" : Differs["after"].get<std::string>());
        ExpectSameNumber(Cells[6], Differs["effect"]);
      }
    }
    EXPECT_EQ(Change, Changes.size());
    EXPECT_GT(Change, 1u);
  }

  // A variant that cannot be read is named with its reason, and nothing is written.
  fs::create_directory(Dir / "folder.vpj");
  for (const char* Bad : {"missing.vpj", "folder.vpj", "kettle.json"}) {
    SCOPED_TRACE(Bad);
    const TRun Refused = Export("--format csv -o " + Quoted(PathOf("refused")) + " --compare " +
                                Steel + " " + Quoted(PathOf(Bad)));
    EXPECT_EQ(Refused.Exit, 1);
    EXPECT_NE(Refused.Err.find(Bad), std::string::npos) << Refused.Err;
    EXPECT_FALSE(fs::exists(Dir / "refused"));
  }
}

const char* const XlsxReader = R"(
import re, sys, zipfile
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main',
      'r': 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'}
z = zipfile.ZipFile(sys.argv[1])
strings = [''.join(t.text or '' for t in si.iter('{%s}t' % ns['m']))
           for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns)]
book = ET.fromstring(z.read('xl/workbook.xml'))
rels = {r.get('Id'): r.get('Target') for r in ET.fromstring(z.read('xl/_rels/workbook.xml.rels'))}
for sheet in book.find('m:sheets', ns):
    target = rels[sheet.get('{%s}id' % ns['r'])]
    root = ET.fromstring(z.read('xl/' + target))
    pane = root.find('.//m:pane', ns)
    print('sheet', sheet.get('name'), 'frozen' if pane is not None and pane.get('state') == 'frozen' and pane.get('ySplit') == '1' else 'loose')
    for c in root.iter('{%s}c' % ns['m']):
        v = c.find('m:v', ns)
        if v is None: continue
        if c.get('t') == 's': print(c.get('r'), 'text', strings[int(v.text)])
        elif c.get('t') is None: print(c.get('r'), 'number', repr(float(v.text)))
        else: print(c.get('r'), c.get('t'), v.text)
)";

TEST_F(ExportCliTest, XlsxHoldsNumbersAsNumbersWithUnitsInFrozenHeaders) {
  for (const std::string Locale : {"C", "de_DE.UTF-8"}) {
    SCOPED_TRACE(Locale);
    this->Locale = Locale;
    const TRun Result = Export("--format xlsx -o " + Quoted(PathOf("kettle.xlsx")));
    ASSERT_EQ(Result.Exit, 0) << Result.Err;
    const TRun Read = Python(XlsxReader, "kettle.xlsx");
    ASSERT_EQ(Read.Exit, 0) << Read.Out;
    for (const char* Sheet : {"summary", "totals", "lines", "databases", "provenance"})
      EXPECT_NE(Read.Out.find("sheet " + std::string(Sheet) + " frozen\n"), std::string::npos)
          << Read.Out;
    const size_t TotalsAt = Read.Out.find("sheet totals");
    const std::string TotalsSheet =
        Read.Out.substr(TotalsAt, Read.Out.find("sheet lines") - TotalsAt);
    EXPECT_NE(TotalsSheet.find("B1 text result [kg CO2-eq]\n"), std::string::npos) << TotalsSheet;
    int Row = 2;
    for (const auto& Phase : Phases) {
      const std::string Cell = "B" + std::to_string(Row++) + " number ";
      const size_t At = TotalsSheet.find(Cell);
      ASSERT_NE(At, std::string::npos) << Phase[0] << "\n" << TotalsSheet;
      const double Read_ = std::strtod(TotalsSheet.c_str() + At + Cell.size(), nullptr);
      // A workbook keeps 15 to 16 significant digits, as spreadsheets do.
      EXPECT_NEAR(Read_, Totals[Phase[1]].get<double>(),
                  1e-14 * std::abs(Totals[Phase[1]].get<double>()));
    }
  }
}

const char* const HtmlReader = R"(
import re, sys
import xml.etree.ElementTree as ET
text = open(sys.argv[1], encoding='utf-8').read()
root = ET.fromstring(text)
H = '{http://www.w3.org/1999/xhtml}'
S = '{http://www.w3.org/2000/svg}'
print('root', root.tag)
for el in root.iter():
    for name, value in el.attrib.items():
        if name.endswith('href') or name == 'src' or name == 'action': print('reference', name, value)
    if el.tag in (H + 'script', H + 'link', H + 'iframe', H + 'object', H + 'embed', H + 'img'):
        print('forbidden', el.tag)
    if el.tag == H + 'style' and re.search(r'url\(|@import', el.text or ''): print('css reference')
print('tables', len(root.findall('.//' + H + 'table')))
for svg in root.iter(S + 'svg'):
    print('svg desc', ''.join(svg.find(S + 'desc').itertext()))
)";

TEST_F(ExportCliTest, HtmlIsOneSelfContainedPageWhoseChartsHoldTheTotals) {
  const TRun Result = Export("--format html -o " + Quoted(PathOf("kettle.html")));
  ASSERT_EQ(Result.Exit, 0) << Result.Err;
  const TRun Read = Python(HtmlReader, "kettle.html");
  ASSERT_EQ(Read.Exit, 0) << Read.Out;
  EXPECT_NE(Read.Out.find("root {http://www.w3.org/1999/xhtml}html\n"), std::string::npos)
      << Read.Out;
  EXPECT_EQ(Read.Out.find("reference"), std::string::npos) << Read.Out;
  EXPECT_EQ(Read.Out.find("forbidden"), std::string::npos) << Read.Out;
  EXPECT_NE(Read.Out.find("tables 6\n"), std::string::npos) << Read.Out;
  const size_t Svg = Read.Out.find("svg desc ");
  ASSERT_NE(Svg, std::string::npos) << Read.Out;
  const std::string Desc = Read.Out.substr(Svg, Read.Out.find('\n', Svg) - Svg);
  for (const auto& Phase : Phases)
    EXPECT_NE(Desc.find(std::string(Phase[0]) + ": " + Totals[Phase[1]].dump() + " kg CO2-eq"),
              std::string::npos)
        << Desc;
  const std::string Html = ReadAll(Dir / "kettle.html");
  EXPECT_NE(Html.find("<meta name=\"viewport\""), std::string::npos);
  EXPECT_NE(Html.find("@media print"), std::string::npos);
}

TEST_F(ExportCliTest, OutputsThatAreInputsAreRefusedAndNothingIsLeftHalfWritten) {
  fs::copy_file(Database, Dir / "db.vpd");
  const std::string Before = ReadAll(Dir / "kettle.vpj");
  const struct {
    const char* Args;
    int Exit;
    const char* Says;
  } Cases[] = {
      {"--format html -o kettle.vpj", 1, "the project"},
      {"--format xlsx -o water-filter.vpj", 1, "a linked life cycle"},
      {"--format csv --table totals -o db.vpd --database db.vpd", 1, "a database"},
      {"--format csv -o kettle.json", 1, "folder"},
      {"--format csv --table nothing -o x.csv", 2, "summary, totals, lines"},
      {"--format pdf -o x.pdf", 2, "format"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Args);
    std::string Args = Case.Args;
    // Names are relative to the test's folder.
    for (const char* Name :
         {"kettle.vpj", "water-filter.vpj", "db.vpd", "kettle.json", "x.csv", "x.pdf"})
      for (size_t At = Args.find(Name); At != std::string::npos;
           At = Args.find(Name, At + Quoted(PathOf(Name)).size()))
        Args.replace(At, std::strlen(Name), Quoted(PathOf(Name)));
    const TRun Result = Export(Args);
    EXPECT_EQ(Result.Exit, Case.Exit);
    EXPECT_NE(Result.Err.find(Case.Says), std::string::npos) << Result.Err;
  }
  EXPECT_EQ(ReadAll(Dir / "kettle.vpj"), Before);
  EXPECT_FALSE(fs::exists(Dir / "x.csv"));
  // No temporary file stays behind.
  for (const auto& Entry : fs::directory_iterator(Dir))
    EXPECT_EQ(Entry.path().filename().string().find(".tmp"), std::string::npos) << Entry.path();
}

}  // namespace
