// SPDX-License-Identifier: GPL-3.0-or-later
#include "dbimport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "category.h"
#include "collection.h"
#include "fvrec.h"
#include "indicator.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

const std::string Header =
    "category,subcategory,name,unit,co2_per_unit,mpt_per_unit,co2_municipal,co2_household,"
    "co2_recycling,co2_incineration,co2_landfill,mpt_municipal,mpt_household,mpt_recycling,"
    "mpt_incineration,mpt_landfill,source,comment\n";

// One table row; the route arguments hold five fields each.
std::string Row(const std::string& Category, const std::string& Sub, const std::string& Name,
                const std::string& Unit, const std::string& CO2 = "1",
                const std::string& Points = "", const std::string& CO2Routes = ",,,,",
                const std::string& PointRoutes = ",,,,", const std::string& Tail = "src,note") {
  return Category + "," + Sub + "," + Name + "," + Unit + "," + CO2 + "," + Points + "," +
         CO2Routes + "," + PointRoutes + "," + Tail + "\n";
}

class DbImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateUnitMM();
    // A locale with a decimal comma: the table's numbers use a point anyway.
    SetDecimalSeparator(',');
  }
  void TearDown() override { ResetDecimalSeparator(); }

  TProcessImport Import(const std::string& Body) {
    return ImportProcessCsv(Header + Body, "Db", "Method", 3, 45000);
  }

  // The one process of a successful import of Body.
  const TVantBase& Only(const TProcessImport& Result, int Kind, const std::string& Name) {
    static TVantBase None;
    EXPECT_TRUE(Result.Db) << Result.Line << ": " << Result.Reason;
    if (!Result.Db) return None;
    TVantBase* Process = nullptr;
    EXPECT_TRUE(Result.Db->FindProcess(Kind, Name, Process)) << Name;
    return Process ? *Process : None;
  }
};

struct BadCase {
  const char* What;
  std::string Csv;  // without the header line
  int Line;
  const char* Reason;
};

class DbImportBadRowTest : public DbImportTest, public ::testing::WithParamInterface<BadCase> {};

const std::string Steel = Row("Materials", "Metals", "Steel", "kg");

const BadCase BadCases[] = {
    {"too few fields", Steel + "Materials,Metals,Iron,kg,1\n", 3, "expected 18 fields, found 5"},
    {"too many fields", Row("Energy", "Fuels", "Diesel", "l", "1", "", ",,,,", ",,,,", "s,c,x"), 2,
     "expected 18 fields, found 19"},
    {"unknown category", Row("Food", "Oils", "Palm oil", "kg"), 2, "unknown category 'Food'"},
    {"empty category", Row("", "Oils", "Palm oil", "kg"), 2, "unknown category ''"},
    {"unit in other case", Row("Materials", "Metals", "Iron", "KG"), 2, "unknown unit 'KG'"},
    {"micro sign that is a Greek mu", Row("Materials", "Metals", "Gold", "\xCE\xBCg"), 2,
     "unknown unit '\xCE\xBCg'"},
    {"decimal comma", Steel + Row("Materials", "Metals", "Iron", "kg", "\"1,5\""), 3,
     "co2_per_unit: '1,5' is not a number"},
    {"text in a route", Row("Materials", "Metals", "Iron", "kg", "1", "", ",,n/a,,"), 2,
     "co2_recycling: 'n/a' is not a number"},
    {"text in a points route", Row("Materials", "Metals", "Iron", "kg", "1", "", ",,,,", ",,,,x"),
     2, "mpt_landfill: 'x' is not a number"},
    {"duplicate name, other case", Steel + Row("Materials", "Metals", "STEEL", "kg"), 3,
     "process 'STEEL' appears twice in sub-category 'Metals'"},
    {"empty name", Row("Materials", "Metals", "", "kg"), 2, "name is empty"},
    {"empty sub-category", Row("Materials", "", "Iron", "kg"), 2, "sub-category is empty"},
    {"name of 256 characters", Row("Materials", "Metals", std::string(256, 'n'), "kg"), 2,
     "name is longer than 255 characters"},
    {"character outside Windows-1252", Row("Materials", "Metals", "CO\xE2\x82\x82 salt", "kg"), 2,
     "name holds a character that Windows-1252 cannot represent"},
    {"not UTF-8",
     Row("Materials", "Metals",
         "Fa\xE7"
         "ade",
         "kg"),
     2, "name holds a character that Windows-1252 cannot represent"},
    {"after a comment of three lines",
     Row("Materials", "Metals", "Iron", "kg", "1", "", ",,,,", ",,,,", "s,\"a\nb\r\nc\"") +
         Row("Materials", "Metals", "Iron", "kg"),
     5, "process 'Iron' appears twice in sub-category 'Metals'"},
    {"after CRLF line ends and a blank line", "\r\n" + Steel + "\r\n" + Steel, 5,
     "process 'Steel' appears twice"},
    {"quote never closed", Steel + "Materials,Metals,\"Iron,kg\n\n", 3,
     "quoted field is not closed"},
    {"text after a closing quote", "Materials,Metals,\"Iron\" bar,kg" + std::string(14, ','), 2,
     "unexpected text after the closing quote of a field"},
    {"quote inside an unquoted field", Row("Materials", "Metals", "12\" pipe", "kg"), 2,
     "quote inside an unquoted field"},
    // Values the database file cannot store, with their column.
    {"main value beyond the file", Row("Materials", "Metals", "Iron", "kg", "1", "2E38"), 2,
     "mpt_per_unit: '2E38' is beyond what a database can store"},
    {"route value beyond the file", Row("Materials", "Metals", "Iron", "kg", "1", "", ",,-1E39,,"),
     2, "co2_recycling: '-1E39' is beyond what a database can store"},
    // Control characters: refused in names, shown escaped, never raw.
    {"tab in a name", Row("Materials", "Metals", "Iron\tbar", "kg"), 2,
     "name holds the control character \\x09"},
    {"escape in a name", Row("Materials", "Metals", "\x1B[31mRed", "kg"), 2,
     "name holds the control character \\x1B"},
    {"nul in a name", Row("Materials", "Metals", std::string("Ir\0on", 5), "kg"), 2,
     "name holds the control character \\x00"},
    {"line break in a sub-category", Row("Materials", "\"Me\ntals\"", "Iron", "kg"), 2,
     "sub-category holds the control character \\x0A"},
    {"line break in a source",
     Row("Materials", "Metals", "Iron", "kg", "1", "", ",,,,", ",,,,", "\"a\nb\",note"), 2,
     "source holds the control character \\x0A"},
    {"escape in a comment",
     Row("Materials", "Metals", "Iron", "kg", "1", "", ",,,,", ",,,,", "src,\"a\nb\x1B\""), 2,
     "comment holds the control character \\x1B (only line breaks may stand in a comment)"},
    {"escape in a unit", Row("Materials", "Metals", "Iron", "k\x1Bg"), 2, "unknown unit 'k\\x1Bg'"},
    {"escape in a category", Row("Mat\x1B", "Metals", "Iron", "kg"), 2,
     "unknown category 'Mat\\x1B'"},
    {"escape in a number", Row("Materials", "Metals", "Iron", "kg", "1\x07"), 2,
     "co2_per_unit: '1\\x07' is not a number"},
    {"comment of 32768 characters",
     Row("Materials", "Metals", "Iron", "kg", "1", "", ",,,,", ",,,,",
         "," + std::string(32768, 'c')),
     2, "longer than 32767 characters"},
    {"field beyond any comment",
     Steel + Row("Materials", "Metals", "Iron", "kg", "1", "", ",,,,", ",,,,",
                 ",\"" + std::string(200000, 'c') + "\""),
     3, "a field is longer than 131072 bytes"},
    {"long text cut in the message", Row("Materials", "Metals", "Iron", std::string(5000, 'u')), 2,
     "(5000 bytes)"},
};

TEST_P(DbImportBadRowTest, NamesTheLineAndProducesNothing) {
  const BadCase& Case = GetParam();
  const TProcessImport Result = Import(Case.Csv);
  EXPECT_EQ(Result.Db, nullptr);
  EXPECT_EQ(Result.Line, Case.Line);
  EXPECT_NE(Result.Reason.find(Case.Reason), std::string::npos) << Result.Reason;
  EXPECT_LT(Result.Reason.size(), 300u) << "a message quotes a long text only in part";
  for (const char C : Result.Reason)
    EXPECT_FALSE(static_cast<unsigned char>(C) < 0x20 || C == 0x7F) << "a raw control character";
  EXPECT_EQ(Result.ProcessCount, 0);
  EXPECT_EQ(DecimalSeparator(), ',');
}

INSTANTIATE_TEST_SUITE_P(Table, DbImportBadRowTest, ::testing::ValuesIn(BadCases),
                         [](const auto& Info) {
                           std::string Name;
                           for (char C : std::string(Info.param.What))
                             Name += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
                           return Name;
                         });

TEST_F(DbImportTest, HeaderNamesColumnsInAnyOrderAndMustNameEachOnce) {
  std::string Reordered = Header;
  Reordered.replace(0, std::string("category,subcategory,name").size(),
                    "name,subcategory,category");
  TProcessImport Result =
      ImportProcessCsv(Reordered + Row("Steel", "Metals", "Materials", "kg"), "Db", "Method", 1, 0);
  EXPECT_EQ(Only(Result, nkMaterial, "Steel").Kind, nkMaterial);

  struct {
    std::string Csv;
    const char* Reason;
  } const Cases[] = {
      {"", "the file is empty"},
      {"category,subcategory\n", "missing column 'name'"},
      {Header.substr(0, Header.size() - 1) + ",remarks\n", "unknown column 'remarks'"},
      {Header.substr(0, Header.size() - 1) + ",Name\n", "column 'Name' appears twice"},
  };
  for (const auto& Case : Cases) {
    Result = ImportProcessCsv(Case.Csv, "Db", "Method", 1, 0);
    EXPECT_EQ(Result.Db, nullptr) << Case.Reason;
    EXPECT_EQ(Result.Line, 1) << Case.Reason;
    EXPECT_EQ(Result.Reason, Case.Reason);
  }
}

TEST_F(DbImportTest, DatabaseFieldsComeFromTheCaller) {
  const TProcessImport Result =
      ImportProcessCsv(Header + Steel, "Sample \xE9t\xE9", "EF 3.1", 7, 45900.0);
  ASSERT_TRUE(Result.Db);
  EXPECT_EQ(Result.Db->Name, "Sample \xE9t\xE9");
  EXPECT_EQ(Result.Db->Method, "EF 3.1");
  EXPECT_EQ(Result.Db->DbNumber, 7);
  EXPECT_EQ(Result.Db->Date, 45900.0);
  EXPECT_EQ(Result.ProcessCount, 1);
}

TEST_F(DbImportTest, QuotedFieldsKeepCommasQuotesAndLineBreaks) {
  const TProcessImport Result = Import(
      "\"Materials\",Metals,\"Aluminium, \"\"cans\"\"\",kg,1,,,,,,,,,,,,"
      "\"UK, 2025\",\"first line\r\nsecond, \"\"quoted\"\"\nthird\"\r\n" +
      Row("materials", "Metals", "Tin", "kg", "2", "", ",,,,", ",,,,", ","));
  const TVantBase& Process = Only(Result, nkMaterial, "Aluminium, \"cans\"");
  EXPECT_EQ(Process.Comment->Lines, (std::vector<std::string>{"Source: UK, 2025", "first line",
                                                              "second, \"quoted\"", "third"}));
  // Category names compare without regard to case; empty source and comment
  // leave the comment empty.
  EXPECT_TRUE(Only(Result, nkMaterial, "Tin").Comment->Lines.empty());
  EXPECT_EQ(Result.ProcessCount, 2);
}

TEST_F(DbImportTest, TextsAreStoredAsWindows1252) {
  const TProcessImport Result = Import(Row("Materials", "Food & bio-based", "Amidon de ma\xC3\xAFs",
                                           "kg", "1", "", ",,,,", ",,,,",
                                           "AGB \xE2\x80\x9C"
                                           "Eau\xE2\x80\x9D,note"));
  const TVantBase& Process = Only(Result, nkMaterial, "Amidon de ma\xEFs");
  EXPECT_EQ(Process.Comment->GetFirstLine(),
            "Source: AGB \x93"
            "Eau\x94");
}

TEST_F(DbImportTest, CategoriesGiveKindsAndSubCategoriesAreMadeOnce) {
  const TProcessImport Result = Import(
      Row("Materials", "Metals", "Steel", "kg") + Row("Energy", "Electricity", "Grid", "kWh") +
      Row("Transport", "Road", "Van", "tkm") + Row("Processing", "Services", "Plating", "USD") +
      Row("Services&Infrastructure", "Office", "Homeworking", "hr") +
      Row("Materials", "metals", "Copper", "kg") + Row("Energy", "Heat", "Grid", "MJ"));
  ASSERT_TRUE(Result.Db) << Result.Reason;
  const struct {
    int Kind;
    const char* Name;
    int16_t Unit;
  } Expected[] = {{nkMaterial, "Steel", UnitKg},
                  {nkEnergy, "Grid", 9},
                  {nkTransport, "Van", 36},
                  {nkProcessing, "Plating", 84},
                  {nkServices, "Homeworking", 73}};
  for (const auto& E : Expected) {
    const TVantBase& Process = Only(Result, E.Kind, E.Name);
    EXPECT_EQ(Process.Kind, E.Kind) << E.Name;
    EXPECT_EQ(Process.UnitId, E.Unit) << E.Name;
  }
  // "metals" joins "Metals"; the same name in two sub-categories is allowed.
  const auto* Materials = dynamic_cast<const TCt*>(Result.Db->Categories->At(0));
  ASSERT_NE(Materials, nullptr);
  EXPECT_EQ(Materials->SubCategories().Count(), 1);
  const auto* Energy = dynamic_cast<const TCt*>(Result.Db->Categories->At(1));
  ASSERT_NE(Energy, nullptr);
  EXPECT_EQ(Energy->SubCategories().Count(), 2);
}

TEST_F(DbImportTest, UnitsWithTheMicroSign) {
  const TProcessImport Result =
      Import(Row("Materials", "Traces", "Gold", "\xC2\xB5g") + Row("Energy", "Nuclear", "Decay",
                                                                   "\xC2\xB5"
                                                                   "Bq"));
  EXPECT_EQ(Only(Result, nkMaterial, "Gold").UnitId, 25);
  EXPECT_EQ(Only(Result, nkEnergy, "Decay").UnitId, 46);
}

TEST_F(DbImportTest, ValuesKeepTheirNotationAndEmptyCellsAreUnknown) {
  const TProcessImport Result = Import(Row("Materials", "Plastics", "PET", "kg", "0.50", "",
                                           "1200,,-1.20,2.5E3, 7 ", ",0.000,,,12.3E5") +
                                       Row("Materials", "Plastics", "PE", "kg", "", "0"));
  ASSERT_TRUE(Result.Db) << Result.Reason;
  EXPECT_EQ(DecimalSeparator(), ',');
  SetDecimalSeparator('.');
  const TVantBase& Pet = Only(Result, nkMaterial, "PET");
  EXPECT_EQ(FvText(Pet.CO2->MainValue()), "0.50");
  EXPECT_TRUE(IsUnknownFv(Pet.Points->MainValue()));
  const char* CO2Routes[] = {"1200", "#", "-1.20", "2.5E3", "7"};
  const char* PointRoutes[] = {"#", "0.000", "#", "#", "12.3E5"};
  for (int Route = 1; Route <= RouteCount; ++Route) {
    EXPECT_EQ(FvText(Pet.CO2->CellValue(MainRowId, Route)), CO2Routes[Route - 1]) << Route;
    EXPECT_EQ(FvText(Pet.Points->CellValue(MainRowId, Route)), PointRoutes[Route - 1]) << Route;
  }
  EXPECT_EQ(Pet.CO2->CellValue(MainRowId, 3).Value, -1.2);
  const TVantBase& Pe = Only(Result, nkMaterial, "PE");
  EXPECT_TRUE(IsUnknownFv(Pe.CO2->MainValue()));
  EXPECT_EQ(FvText(Pe.Points->MainValue()), "0");
  EXPECT_EQ(Result.UnknownCO2Main, 1);
  EXPECT_EQ(Result.UnknownPointsMain, 1);
}

// Open data mostly give a climate factor only: the single score and the
// disposal routes may be left out of the header, and read as unknown.
TEST_F(DbImportTest, OptionalColumnsLeftOutReadAsUnknown) {
  const TProcessImport Result = ImportProcessCsv(
      "name,category,subcategory,unit,co2_per_unit,co2_recycling,source,comment\n"
      "Steel,Materials,Metals,kg,2.5,-1.0,src,\n"
      "Glass,Materials,Minerals,kg,0.9,,src,\n"
      "Grid,Energy,Electricity,kWh,0.2,,src,note\n",
      "Db", "Method", 3, 45000);
  ASSERT_TRUE(Result.Db) << Result.Line << ": " << Result.Reason;
  EXPECT_EQ(Result.ProcessCount, 3);
  EXPECT_EQ(Result.UnknownPointsMain, 3);
  EXPECT_EQ(Result.UnknownCO2Main, 0);
  SetDecimalSeparator('.');
  const TVantBase& Steel = Only(Result, nkMaterial, "Steel");
  EXPECT_EQ(FvText(Steel.CO2->MainValue()), "2.5");
  EXPECT_TRUE(IsUnknownFv(Steel.Points->MainValue()));
  for (int Route = 1; Route <= RouteCount; ++Route) {
    EXPECT_EQ(FvText(Steel.CO2->CellValue(MainRowId, Route)), Route == 3 ? "-1.0" : "#") << Route;
    EXPECT_TRUE(IsUnknownFv(Steel.Points->CellValue(MainRowId, Route))) << Route;
  }

  // Counted per column: main values of every process, routes of materials.
  const std::vector<TUnknownCount> Counts = CountUnknownValues(*Result.Db);
  ASSERT_EQ(Counts.size(), 12u);
  const struct {
    const char* Column;
    int Unknown;
    int Of;
  } Expected[] = {{"co2_per_unit", 0, 3},  {"mpt_per_unit", 3, 3},     {"co2_municipal", 2, 2},
                  {"co2_household", 2, 2}, {"co2_recycling", 1, 2},    {"co2_incineration", 2, 2},
                  {"co2_landfill", 2, 2},  {"mpt_municipal", 2, 2},    {"mpt_household", 2, 2},
                  {"mpt_recycling", 2, 2}, {"mpt_incineration", 2, 2}, {"mpt_landfill", 2, 2}};
  for (size_t I = 0; I < Counts.size(); ++I) {
    EXPECT_STREQ(Counts[I].Column, Expected[I].Column);
    EXPECT_EQ(Counts[I].Unknown, Expected[I].Unknown) << Expected[I].Column;
    EXPECT_EQ(Counts[I].Of, Expected[I].Of) << Expected[I].Column;
  }
}

// Only the single score and the routes are optional: a header without a
// column every process needs, or with one the table does not know, is
// refused on its first line.
TEST_F(DbImportTest, HeadersWithoutARequiredColumnAreRefused) {
  const struct {
    const char* Header;
    const char* Reason;
  } Cases[] = {
      {"category,subcategory,name,unit,source,comment", "missing column 'co2_per_unit'"},
      {"category,subcategory,name,co2_per_unit,source,comment", "missing column 'unit'"},
      {"category,subcategory,name,unit,co2_per_unit,comment", "missing column 'source'"},
      {"category,subcategory,name,unit,co2_per_unit,source", "missing column 'comment'"},
      {"category,subcategory,name,unit,co2_per_unit,source,comment,mpt_recyling",
       "unknown column 'mpt_recyling'"},
      {"category,subcategory,name,unit,co2_per_unit,mpt_landfill,source,comment,MPT_LANDFILL",
       "column 'MPT_LANDFILL' appears twice"},
  };
  for (const auto& Case : Cases) {
    const TProcessImport Result = ImportProcessCsv(
        std::string(Case.Header) + "\nEnergy,Electricity,Grid,kWh,1,,\n", "Db", "Method", 1, 0);
    EXPECT_EQ(Result.Db, nullptr) << Case.Header;
    EXPECT_EQ(Result.Line, 1) << Case.Header;
    EXPECT_EQ(Result.Reason, Case.Reason) << Case.Header;
  }
}

}  // namespace

class DbImportFileTest : public DbImportTest {
 protected:
  void SetUp() override {
    DbImportTest::SetUp();
    Dir = std::filesystem::temp_directory_path() /
          ("vantor-dbimport-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(Dir);
    DbImportTest::TearDown();
  }
  std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }
  std::filesystem::path Dir;
};

TEST_F(DbImportFileTest, AFileIsReadInPiecesAsTheTextWouldBe) {
  // Rows across the pieces in which the file is read, quoted line breaks too.
  std::string Csv = "\xEF\xBB\xBF" + Header;
  for (int I = 0; I < 3000; ++I)
    Csv += Row("Materials", "Metals", "Steel " + std::to_string(I), "kg", "1.5", "", ",,,,", ",,,,",
               "src,\"line\nnext, \"\"quoted\"\"\"");
  std::ofstream(PathOf("table.csv"), std::ios::binary) << Csv;
  const TProcessImport FromFile = ImportProcessCsvFile(PathOf("table.csv"), "Db", "M", 3, 45000);
  const TProcessImport FromText = ImportProcessCsv(Csv, "Db", "M", 3, 45000);
  ASSERT_TRUE(FromFile.Db) << FromFile.Line << ": " << FromFile.Reason;
  ASSERT_TRUE(FromText.Db);
  TQxStream A, B;
  RegisterStreamClasses(A);
  RegisterStreamClasses(B);
  A.WriteRoot(FromFile.Db.get());
  B.WriteRoot(FromText.Db.get());
  EXPECT_EQ(A.Image(), B.Image());
  EXPECT_EQ(FromFile.ProcessCount, 3000);

  // An error deep in the file has the same line as in the text.
  Csv += Row("Food", "Oils", "Palm oil", "kg");
  std::ofstream(PathOf("table.csv"), std::ios::binary) << Csv;
  const TProcessImport Bad = ImportProcessCsvFile(PathOf("table.csv"), "Db", "M", 3, 45000);
  EXPECT_EQ(Bad.Db, nullptr);
  EXPECT_EQ(Bad.Line, 2 + 3000 * 2);
  EXPECT_EQ(Bad.Reason, "unknown category 'Food'");
}

// A field of a gigabyte is refused once it passes the longest field a table
// can have, long before it is read whole.
TEST_F(DbImportFileTest, AHugeFieldIsRefusedEarly) {
  const std::string Path = PathOf("huge.csv");
  std::ofstream(Path, std::ios::binary) << Header << "Materials,Metals,\"";
  std::filesystem::resize_file(Path, uint64_t(1) << 30);
  const TProcessImport Result = ImportProcessCsvFile(Path, "Db", "M", 3, 45000);
  EXPECT_EQ(Result.Db, nullptr);
  EXPECT_EQ(Result.Line, 2);
  EXPECT_EQ(Result.Reason, "a field is longer than 131072 bytes");
}

TEST_F(DbImportFileTest, WhatIsNoReadableTableIsAnErrorNamingIt) {
  std::filesystem::create_directory(PathOf("folder.csv"));
  std::filesystem::resize_file(
      [&] {
        std::ofstream(PathOf("big.csv")) << Header;
        return PathOf("big.csv");
      }(),
      (uint64_t(2) << 30) + 1);
  struct TCase {
    std::string Path;
    const char* Reason;
  };
  for (const TCase& Case : {TCase{PathOf("missing.csv"), "No such file or directory"},
                            TCase{PathOf("folder.csv"), "it is a folder, not a file"},
                            TCase{PathOf("big.csv"), "it is too large to become a database"}}) {
    try {
      ImportProcessCsvFile(Case.Path, "Db", "M", 3, 45000);
      ADD_FAILURE() << Case.Path;
    } catch (const EFileError& E) {
      EXPECT_NE(std::string(E.what()).find(Case.Reason), std::string::npos) << E.what();
      EXPECT_NE(std::string(E.what()).find(Case.Path), std::string::npos) << E.what();
    }
  }
}

// A table of 100 MB under a memory limit: the import ends with a message
// where memory runs out, not with the program. A sub-category of more than
// 65535 processes is refused before that.
TEST_F(DbImportFileTest, RunningOutOfMemoryIsAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
#endif
  auto Write = [this](const std::string& Name, int Rows, int PerSubCategory) {
    std::ofstream Out(PathOf(Name), std::ios::binary);
    Out << Header;
    char Line[128];
    for (int I = 0; I < Rows; ++I) {
      std::snprintf(Line, sizeof(Line), "Materials,Metals %d,Steel %08d,kg,1.5,2,,,,,,,,,,,src,\n",
                    I / PerSubCategory, I);
      Out << Line;
    }
  };
  Write("large.csv", 2000000, 10000);
  Write("long.csv", 70000, 70000);
  ASSERT_GT(std::filesystem::file_size(PathOf("large.csv")), 100u << 20);
  const pid_t Child = fork();
  if (Child == 0) {
    const rlimit Limit{512u << 20, 512u << 20};
    setrlimit(RLIMIT_AS, &Limit);
    const TProcessImport Large = ImportProcessCsvFile(PathOf("large.csv"), "Db", "M", 3, 45000);
    if (Large.Db || Large.Line < 1000 ||
        Large.Reason != "not enough memory to read the table this far")
      _exit(1);
    const TProcessImport Long = ImportProcessCsvFile(PathOf("long.csv"), "Db", "M", 3, 45000);
    if (Long.Db || Long.Line != 65537 ||
        Long.Reason != "name: sub-category 'Metals 0' would hold more than 65535 processes")
      _exit(2);
    _exit(0);
  }
  int Status = 0;
  waitpid(Child, &Status, 0);
  ASSERT_TRUE(WIFEXITED(Status)) << "the import ended the process";
  EXPECT_EQ(WEXITSTATUS(Status), 0);
}
