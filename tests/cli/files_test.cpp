// SPDX-License-Identifier: GPL-3.0-or-later
// Files the tool cannot use, and outputs that would destroy an input: each
// ends with status 1 and a message naming the file, never with an abort or
// a hang, and nothing read is harmed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "clifixture.h"
#include "cliutil.h"

namespace {

namespace fs = std::filesystem;

const char* const CsvHeader =
    "category,subcategory,name,unit,co2_per_unit,mpt_per_unit,co2_municipal,"
    "co2_household,co2_recycling,co2_incineration,co2_landfill,mpt_municipal,"
    "mpt_household,mpt_recycling,mpt_incineration,mpt_landfill,source,comment\n";

class FilesTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    std::ofstream(PathOf("table.csv"))
        << CsvHeader << "Energy,Electricity,Grid,kWh,0.5,,,,,,,,,,,,,\n";
    std::ofstream(PathOf("linked.json"))
        << R"({"name": "Linked", "databases": ["db.vpd"], "use": [{"process": "Grid", "amount": "1"}]})";
    std::ofstream(PathOf("plain.json")) << R"({"name": "Plain"})";
    std::ofstream(PathOf("project.json")) << R"({"name": "Main", "databases": ["db.vpd"],
               "use": [{"process": "Grid", "amount": "2"}, {"life_cycle": "linked.vpj"}]})";
  }

  // The database and the linked project that project.json names.
  void BuildInputs() {
    ASSERT_EQ(Run("db build " + Quoted(PathOf("table.csv")) + " -o " + Quoted(PathOf("db.vpd")) +
                  " --name Db --method M --number 1")
                  .Exit,
              0);
    ASSERT_EQ(Run("project build " + Quoted(PathOf("linked.json")) + " -o " +
                  Quoted(PathOf("linked.vpj")))
                  .Exit,
              0);
    const TRun Main = Run("project build " + Quoted(PathOf("project.json")) + " -o " +
                          Quoted(PathOf("main.vpj")));
    ASSERT_EQ(Main.Exit, 0) << Main.Err;
  }
};

struct TCommand {
  const char* Title;
  // The arguments with the file under test in them.
  std::function<std::string(const fs::path& Dir, const std::string& File)> Args;
};

// Commands that read the file under test.
std::vector<TCommand> ReadingCommands() {
  return {
      {"calc", [](const fs::path&, const std::string& F) { return "calc " + Quoted(F); }},
      {"report", [](const fs::path&, const std::string& F) { return "report " + Quoted(F); }},
      {"dump", [](const fs::path&, const std::string& F) { return "dump " + Quoted(F); }},
      {"db info", [](const fs::path&, const std::string& F) { return "db info " + Quoted(F); }},
      {"db build",
       [](const fs::path& D, const std::string& F) {
         return "db build " + Quoted(F) + " -o " + Quoted((D / "out.vpd").string()) +
                " --name N --method M --number 1";
       }},
      {"project build",
       [](const fs::path& D, const std::string& F) {
         return "project build " + Quoted(F) + " -o " + Quoted((D / "out.vpj").string());
       }},
      {"project build --database",
       [](const fs::path& D, const std::string& F) {
         return "project build " + Quoted((D / "plain.json").string()) + " -o " +
                Quoted((D / "out.vpj").string()) + " --database " + Quoted(F);
       }},
      {"project build with a database in the description",
       [](const fs::path& D, const std::string& F) {
         std::ofstream((D / "names.json").string())
             << "{\"name\": \"N\", \"databases\": [\"" << F << "\"]}";
         return "project build " + Quoted((D / "names.json").string()) + " -o " +
                Quoted((D / "out.vpj").string());
       }},
      {"project build with a linked life cycle",
       [](const fs::path& D, const std::string& F) {
         std::ofstream((D / "links.json").string())
             << "{\"name\": \"N\", \"use\": [{\"life_cycle\": \"" << F << "\"}]}";
         return "project build " + Quoted((D / "links.json").string()) + " -o " +
                Quoted((D / "out.vpj").string());
       }},
  };
}

void ExpectRefused(const fs::path& Dir, const TRun& Result, const std::string& File) {
  EXPECT_EQ(Result.Exit, 1) << Result.Err;
  EXPECT_NE(Result.Err.find(File), std::string::npos) << Result.Err;
  EXPECT_EQ(Result.Err.find("terminate"), std::string::npos) << Result.Err;
  EXPECT_TRUE(Result.Out.empty()) << Result.Out;
  EXPECT_FALSE(fs::exists(Dir / "out.vpd"));
  EXPECT_FALSE(fs::exists(Dir / "out.vpj"));
}

TEST_F(FilesTest, InputsThatAreNoRegularFileAreRefused) {
  fs::create_symlink("loop", Dir / "loop");
  fs::create_directory(Dir / "folder");
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  struct TCase {
    const char* Title;
    std::string File;
    const char* Reason;
  };
  const TCase Cases[] = {
      {"symbolic link loop", PathOf("loop"), "symbolic links"},
      {"name over 255 bytes", PathOf(std::string(300, 'x')), "name too long"},
      {"folder", PathOf("folder"), "it is a folder"},
      {"named pipe", PathOf("fifo"), "it is a named pipe"},
      {"device", "/dev/zero", "it is a device"},
  };
  for (const TCase& Case : Cases)
    for (const TCommand& Command : ReadingCommands()) {
      SCOPED_TRACE(std::string(Case.Title) + " to " + Command.Title);
      const TRun Result = Run(Command.Args(Dir, Case.File), 30);
      ExpectRefused(Dir, Result, Case.File);
      EXPECT_NE(Result.Err.find(Case.Reason), std::string::npos) << Result.Err;
    }
}

TEST_F(FilesTest, TextInputsFarBeyondAnyRealFileAreRefusedUnread) {
  // Sparse files: their size costs no disk, and reading them would cost
  // their size in memory.
  std::ofstream(PathOf("huge.csv")) << CsvHeader;
  fs::resize_file(Dir / "huge.csv", std::uintmax_t(300) << 20);
  std::ofstream(PathOf("huge.json")) << R"({"name": "Huge"})";
  fs::resize_file(Dir / "huge.json", std::uintmax_t(65) << 20);
  // The table is read in pieces and stops at the first field far beyond any
  // real one; the description is refused by its size before it is read.
  const struct {
    std::string Args;
    const char* Reason;
  } Cases[] = {
      {"db build " + Quoted(PathOf("huge.csv")) + " -o " + Quoted(PathOf("out.vpd")) +
           " --name N --method M --number 1",
       "huge.csv:2: a field is longer than"},
      {"project build " + Quoted(PathOf("huge.json")) + " -o " + Quoted(PathOf("out.vpj")),
       "bytes, more than the "},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Args);
    const TRun Result = Run(Case.Args, 30);
    EXPECT_EQ(Result.Exit, 1) << Result.Err;
    EXPECT_NE(Result.Err.find(Case.Reason), std::string::npos) << Result.Err;
    EXPECT_FALSE(fs::exists(Dir / "out.vpd"));
    EXPECT_FALSE(fs::exists(Dir / "out.vpj"));
  }
}

TEST_F(FilesTest, FileInAFolderWithoutSearchPermissionIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root passes every permission check";
  fs::create_directory(Dir / "locked");
  std::ofstream(PathOf("locked/file")) << "x";
  fs::permissions(Dir / "locked", fs::perms::none);
  for (const TCommand& Command : ReadingCommands()) {
    SCOPED_TRACE(Command.Title);
    const std::string File = PathOf("locked/file");
    const TRun Result = Run(Command.Args(Dir, File), 30);
    ExpectRefused(Dir, Result, File);
    EXPECT_NE(Result.Err.find("Permission denied"), std::string::npos) << Result.Err;
  }
  fs::permissions(Dir / "locked", fs::perms::owner_all);
}

TEST_F(FilesTest, OutputThatIsNoRegularFileIsRefused) {
  BuildInputs();
  fs::create_directory(Dir / "folder");
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  const std::string Commands[] = {
      "db build " + Quoted(PathOf("table.csv")) + " --name N --method M --number 1 -o ",
      "project build " + Quoted(PathOf("linked.json")) + " -o ",
      "report " + Quoted(PathOf("main.vpj")) + " --pdf ",
  };
  for (const char* Name : {"folder", "fifo"})
    for (const std::string& Command : Commands) {
      SCOPED_TRACE(Command + Name);
      const TRun Result = Run(Command + Quoted(PathOf(Name)), 30);
      EXPECT_EQ(Result.Exit, 1) << Result.Err;
      EXPECT_NE(Result.Err.find("Cannot write " + PathOf(Name) + ": it is a "), std::string::npos)
          << Result.Err;
    }
  EXPECT_TRUE(fs::is_directory(Dir / "folder"));
  EXPECT_TRUE(fs::is_fifo(Dir / "fifo"));
}

TEST_F(FilesTest, OutputThatIsAnInputIsRefused) {
  BuildInputs();
  fs::create_hard_link(Dir / "table.csv", Dir / "hard.csv");
  fs::create_symlink("table.csv", Dir / "soft.csv");
  fs::create_directory(Dir / "sub");
  fs::copy_file(Dir / "db.vpd", Dir / "extra.vpd");
  struct TCase {
    std::string Args;
    const char* Input;  // the file that must stay as it is
    const char* Role;
  };
  const std::string Table =
      "db build " + Quoted(PathOf("table.csv")) + " --name N --method M --number 1 -o ";
  const std::string Project = "project build " + Quoted(PathOf("project.json")) + " -o ";
  const TCase Cases[] = {
      {Table + Quoted(PathOf("table.csv")), "table.csv", "the process table"},
      {Table + Quoted(PathOf("hard.csv")), "table.csv", "the process table"},
      {Table + Quoted(PathOf("soft.csv")), "table.csv", "the process table"},
      {Table + Quoted(PathOf("sub/../table.csv")), "table.csv", "the process table"},
      {Project + Quoted(PathOf("project.json")), "project.json", "the project description"},
      {Project + Quoted(PathOf("db.vpd")), "db.vpd", "a database"},
      {Project + Quoted(PathOf("linked.vpj")), "linked.vpj", "a linked life cycle"},
      {Project + Quoted(PathOf("extra.vpd")) + " --database " + Quoted(PathOf("extra.vpd")),
       "extra.vpd", "a database"},
      {"report " + Quoted(PathOf("main.vpj")) + " --pdf " + Quoted(PathOf("main.vpj")), "main.vpj",
       "the project"},
      {"report " + Quoted(PathOf("main.vpj")) + " --pdf " + Quoted(PathOf("linked.vpj")),
       "linked.vpj", "a linked life cycle"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Args);
    const std::string Before = ReadAll(Dir / Case.Input);
    const TRun Result = Run(Case.Args, 60);
    EXPECT_EQ(Result.Exit, 1) << Result.Err;
    EXPECT_NE(Result.Err.find(std::string("it is ") + Case.Role), std::string::npos) << Result.Err;
    EXPECT_NE(Result.Err.find("choose another output file"), std::string::npos) << Result.Err;
    EXPECT_EQ(ReadAll(Dir / Case.Input), Before);
    EXPECT_TRUE(fs::is_symlink(Dir / "soft.csv"));
  }
}

TEST_F(FilesTest, SameFileComparesIdentityAndResolvedPaths) {
  std::ofstream(PathOf("a")) << "a";
  fs::create_hard_link(Dir / "a", Dir / "hard");
  fs::create_directory(Dir / "real");
  fs::create_directory_symlink("real", Dir / "link");
  struct TCase {
    std::string A, B;
    bool Same;
  };
  const TCase Cases[] = {
      {PathOf("a"), PathOf("hard"), true},
      {PathOf("a"), PathOf("real/../a"), true},
      {PathOf("a"), PathOf("b"), false},
      // Neither exists yet: the same place once the link is followed.
      {PathOf("link/new"), PathOf("real/new"), true},
      {PathOf("link/new"), PathOf("real/other"), false},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(SameFile(Case.A, Case.B), Case.Same) << Case.A << " " << Case.B;
}

TEST_F(FilesTest, PdfReplacesItsFileOnlyWhenWhole) {
  BuildInputs();
  std::ofstream(PathOf("old.pdf")) << "old";
  fs::permissions(Dir / "old.pdf",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("old.pdf", Dir / "link.pdf");
  const TRun Result =
      Run("report " + Quoted(PathOf("main.vpj")) + " --pdf " + Quoted(PathOf("link.pdf")), 60);
  ASSERT_EQ(Result.Exit, 0) << Result.Err;
  // Written through the link, with the old file's permissions, and no
  // temporary file left beside it.
  EXPECT_TRUE(fs::is_symlink(Dir / "link.pdf"));
  EXPECT_EQ(ReadAll(Dir / "old.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(fs::status(Dir / "old.pdf").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  for (const auto& Entry : fs::directory_iterator(Dir))
    EXPECT_EQ(Entry.path().filename().string().find("old.pdf."), std::string::npos) << Entry.path();
}

}  // namespace
