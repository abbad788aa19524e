// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs vantor-cli as a user does, in a temporary folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct TRun {
  int Exit = -1;
  std::string Out;
  std::string Err;
};

inline std::string ReadAll(const std::filesystem::path& File) {
  std::ifstream In(File, std::ios::binary);
  std::ostringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

// One argument for the shell, whatever it holds.
inline std::string Quoted(const std::string& Arg) {
  std::string Text = "'";
  for (char C : Arg) Text += C == '\'' ? std::string("'\\''") : std::string(1, C);
  return Text + "'";
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string Name = std::string(Info->test_suite_name()) + "-" + Info->name();
    for (char& C : Name)
      if (C == '/') C = '_';
    Dir = std::filesystem::temp_directory_path() /
          ("vantor-cli-" + Name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }

  // Args are passed to the shell as they stand: quote what needs it. With a
  // time limit, a run that would hang is killed and exits with 124. The tool
  // runs under Locale, whatever the tests run under, so that the numbers and
  // dates it writes are the ones the tests spell out.
  TRun Run(const std::string& Args, int TimeLimitSeconds = 0) const {
    const auto Out = Dir / "stdout.txt", Err = Dir / "stderr.txt";
    const std::string Limit =
        TimeLimitSeconds > 0 ? "timeout " + std::to_string(TimeLimitSeconds) + " " : "";
    const std::string Command = "LC_ALL=" + Quoted(Locale) + " " + Limit + Quoted(VANTOR_CLI) +
                                " " + Args + " >" + Quoted(Out.string()) + " 2>" +
                                Quoted(Err.string());
    const int Status = std::system(Command.c_str());
    TRun Result;
    Result.Exit = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    Result.Out = ReadAll(Out);
    Result.Err = ReadAll(Err);
    return Result;
  }

  std::filesystem::path Dir;
  std::string Locale = "C";
};
