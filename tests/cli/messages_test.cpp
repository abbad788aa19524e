// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool prints on stderr never carries a raw control character,
// whether it comes from an argument, a description or the model's messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "clifixture.h"
#include "cliutil.h"
#include "project.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "vantnode.h"

namespace {

namespace fs = std::filesystem;

TEST(EscapeControlsTest, ControlCharactersBecomeEscapes) {
  struct TCase {
    std::string Text;
    bool KeepLineFeeds;
    std::string Escaped;
  };
  const TCase Cases[] = {
      {"plain \xC3\xA9t\xC3\xA9", false, "plain \xC3\xA9t\xC3\xA9"},
      {"a\tb", false, "a\\x09b"},
      {"\x1B[2J", false, "\\x1B[2J"},
      {std::string("nul\0!", 5), false, "nul\\x00!"},
      {"del\x7F", false, "del\\x7F"},
      {"csi \xC2\x9B", false, "csi \\u009B"},
      {"not utf-8 \xFF\xC3", false, "not utf-8 \\xFF\\xC3"},
      {"two\nlines\r", false, "two\\x0Alines\\x0D"},
      {"two\nlines", true, "two\nlines"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(EscapeControls(Case.Text, Case.KeepLineFeeds), Case.Escaped) << Case.Escaped;
}

class MessagesTest : public CliTest {};

bool HasRawControl(const std::string& Text) {
  for (char C : Text)
    if ((static_cast<unsigned char>(C) < 0x20 && C != '\n') || C == 0x7F) return true;
  return false;
}

TEST_F(MessagesTest, StderrCarriesNoRawControlCharacters) {
  // A description naming a process that does not exist, with an escape
  // sequence in its name.
  std::ofstream(PathOf("p.json"))
      << R"({"name": "P", "production": [{"process": "\u001b[2JSteel", "amount": "1"}]})";
  // A project whose linked life cycle is missing, its file name holding one:
  // the model's own message quotes it.
  CreateObjectStream();
  TProject Project("Ann", 46000);
  Project.Root->Name = "Main";
  Project.FileName = PathOf("main.vpj");
  auto Link = std::make_unique<TVantNode>(0);
  Link->Kind = nkAdditionalLca;
  Link->Name = "Gone";
  Link->SetLcaFile(Project.FileName, PathOf("\x1B[2Jgone.vpj"));
  Project.UseNode->AddChild(std::move(Link));
  Project.SaveProject();

  const std::string Cases[] = {
      "project build " + Quoted(PathOf("p.json")) + " -o " + Quoted(PathOf("out.vpj")),
      "report " + Quoted(PathOf("main.vpj")),
      "calc " + Quoted(PathOf("\x1B[2Jmissing.vpj")),
      "report " + Quoted(PathOf("main.vpj")) + " --today " + Quoted("\x1B[2J"),
      "db build " + Quoted(PathOf("\x1B[2J.csv")) + " -o " + Quoted(PathOf("x.vpd")) +
          " --name N --method M --number 1",
  };
  for (const std::string& Args : Cases) {
    SCOPED_TRACE(Args);
    const TRun Result = Run(Args);
    EXPECT_FALSE(HasRawControl(Result.Err)) << Result.Err;
    EXPECT_NE(Result.Err.find("\\x1B[2J"), std::string::npos) << Result.Err;
  }
}

}  // namespace
