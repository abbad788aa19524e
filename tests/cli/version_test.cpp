// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs answer --help and --version with the version of the build,
// without a display, and refuse an unknown option with the usage status.
#include "version.h"
#include "clifixture.h"

namespace {

class VersionTest : public CliTest {
 protected:
  // The program run as from a text console: no display of any kind.
  TRun RunWithoutDisplay(const std::string& Program, const std::string& Args) const {
    const auto Out = Dir / "stdout.txt", Err = Dir / "stderr.txt";
    const std::string Command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                Quoted(Program) + " " + Args + " >" + Quoted(Out.string()) + " 2>" +
                                Quoted(Err.string()) + " </dev/null";
    const int Status = std::system(Command.c_str());
    TRun Result;
    Result.Exit = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    Result.Out = ReadAll(Out);
    Result.Err = ReadAll(Err);
    return Result;
  }
};

TEST_F(VersionTest, BothProgramsAnswerHelpAndVersionWithoutADisplay) {
  const std::string Version = ProgramVersion;
  const struct {
    std::string Program;
    std::string Args;
    int Exit;
    std::string Out;  // a part of stdout; empty: stdout stays empty
    std::string Err;  // a part of stderr; empty: stderr stays empty
  } Cases[] = {
      {VANTOR_CLI, "--version", 0, "vantor-cli " + Version + "\n", ""},
      {VANTOR_CLI, "--help", 0, "report", ""},
      {VANTOR_CLI, "--bogus", 2, "", "--help"},
#ifdef VANTOR_PROGRAM
      {VANTOR_PROGRAM, "--version", 0, "vantor " + Version + "\n", ""},
      {VANTOR_PROGRAM, "--help", 0, "Usage: vantor [OPTION]... [FILE]...", ""},
      {VANTOR_PROGRAM, "-h kettle.vpj", 0, "--version", ""},
      {VANTOR_PROGRAM, "--bogus kettle.vpj", 2, "", "unknown option '--bogus'"},
#endif
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Program + " " + Case.Args);
    const TRun Run = RunWithoutDisplay(Case.Program, Case.Args);
    EXPECT_EQ(Run.Exit, Case.Exit) << Run.Err;
    if (Case.Out.empty())
      EXPECT_EQ(Run.Out, "");
    else
      EXPECT_NE(Run.Out.find(Case.Out), std::string::npos) << Run.Out;
    if (Case.Err.empty())
      EXPECT_EQ(Run.Err, "");
    else
      EXPECT_NE(Run.Err.find(Case.Err), std::string::npos) << Run.Err;
  }
}

}  // namespace
