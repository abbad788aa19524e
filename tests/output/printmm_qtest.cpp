// SPDX-License-Identifier: GPL-3.0-or-later
// The printer target printing for real, into PDF files whose text is read
// back with pdftotext.
#include <gtest/gtest.h>

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/clifixture.h"
#include "datetime.h"
#include "displaymode.h"
#include "outputmm.h"
#include "pagemm.h"
#include "printmm.h"
#include "project.h"
#include "projectgen.h"
#include "qxstream.h"
#include "report.h"
#include "streamregistry.h"
#include "textutil.h"
#include "vantnode.h"

namespace {

namespace fs = std::filesystem;

const char* const TreeHeadings[] = {"Production", "Amount", "Unit", "Number", "Impact"};
const char* const UseHeadings[] = {"Use", "Amount", "Unit", "Number", "Impact"};
const char* const DisposalHeadings[] = {"Disposal",     "Municipal", "Household", "Recycling",
                                        "Incineration", "Landfill",  "Impact"};

std::string KettleFile() {
  return std::string(VANTOR_BINARY_DIR) + "/examples/kettle.vpj";
}

bool HasPdfToText() {
  return std::system("pdftotext -v >/dev/null 2>&1") == 0;
}

// The pages of a PDF as pdftotext -layout reads them.
std::vector<std::string> PdfPages(const fs::path& Pdf) {
  std::vector<std::string> Pages;
  const fs::path Text = fs::path(Pdf).replace_extension(".txt");
  const std::string Command =
      "pdftotext -layout " + Quoted(Pdf.string()) + " " + Quoted(Text.string()) + " 2>/dev/null";
  if (std::system(Command.c_str()) != 0) {
    ADD_FAILURE() << "pdftotext cannot read " << Pdf;
    return Pages;
  }
  std::string All = ReadAll(Text);
  // Every page ends with a form feed.
  size_t Start = 0;
  for (size_t End; (End = All.find('\f', Start)) != std::string::npos; Start = End + 1)
    Pages.push_back(All.substr(Start, End - Start));
  return Pages;
}

std::vector<std::string> NonEmptyLines(const std::string& Page) {
  std::vector<std::string> Lines;
  std::istringstream In(Page);
  for (std::string Line; std::getline(In, Line);)
    if (Line.find_first_not_of(" \t") != std::string::npos) Lines.push_back(Line);
  return Lines;
}

// Whether the words stand in the line in this order.
template <size_t N>
bool HasInOrder(const std::string& Line, const char* const (&Words)[N]) {
  size_t At = 0;
  for (const char* Word : Words) {
    At = Line.find(Word, At);
    if (At == std::string::npos) return false;
    At += std::string(Word).size();
  }
  return true;
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HasPdfToText()) << "pdftotext (poppler-utils) is needed to read the printed PDFs";
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    Dir = fs::temp_directory_path() /
          ("vantor-print-" + std::string(Info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    SetShortDateFormat("dd.mm.yyyy");
    Output.FixedDate = EncodeDate(2024, 3, 5);
    ShowCO2 = true;
    CreateObjectStream();
    auto Module = std::make_unique<TPrintMM>(QFont(QStringLiteral("Arial"), 8));
    Printer = Module.get();
    Printer->PdfFileName = Pdf().string();
    Output.SetPrintModule(std::move(Module));
    Output.Mode = omPrinter;
    Output.Title = "Vantor 1.4";
    Output.Subtitle = "Project";
  }
  void TearDown() override {
    ResetShortDateFormat();
    ShowCO2 = false;
    fs::remove_all(Dir);
  }

  fs::path Pdf() const { return Dir / "out.pdf"; }

  std::unique_ptr<TProject> Kettle() {
    std::unique_ptr<TQxObject> Root;
    EXPECT_TRUE(ObjectStream->LoadFromFile(KettleFile(), Root)) << KettleFile();
    std::unique_ptr<TProject> Project(dynamic_cast<TProject*>(Root.release()));
    EXPECT_NE(Project, nullptr);
    if (!Project) return nullptr;
    // The linked life cycles are found beside the project.
    Project->FileName = KettleFile();
    Calculate(*Project);
    return Project;
  }

  static void Calculate(TProject& Project) {
    int Count = 0;
    bool MethodMismatch = false, Changed = false;
    Project.RecalcAdditional(Count, MethodMismatch, Changed);
    Project.Calculate(true);
  }

  std::vector<std::string> PrintReport(TProject& Project, int Copies) {
    Printer->PdfCopies = Copies;
    EXPECT_TRUE(WriteReport(Output, Project, omPrinter, rpLifeCycle, "Vantor 1.4"));
    return PdfPages(Pdf());
  }

  // Every page carries the header line with title, subtitle and date, and
  // its number at the bottom, numbered on through all copies.
  static void ExpectPageFrames(const std::vector<std::string>& Pages) {
    for (size_t I = 0; I < Pages.size(); ++I) {
      const std::vector<std::string> Lines = NonEmptyLines(Pages[I]);
      ASSERT_GE(Lines.size(), 2u) << "page " << I + 1;
      const char* const Header[] = {"Vantor 1.4", "Project", "Date: 05.03.2024"};
      EXPECT_TRUE(HasInOrder(Lines.front(), Header)) << "page " << I + 1 << ": " << Lines.front();
      EXPECT_EQ(Lines.back().substr(Lines.back().find_first_not_of(' ')),
                "Page: " + std::to_string(I + 1));
    }
  }

  fs::path Dir;
  TOutputMM Output;
  TPrintMM* Printer = nullptr;
};

TEST_F(PrintTest, CopiesPrintTheWholeReportAgainOnNewPages) {
  std::unique_ptr<TProject> Project = Kettle();
  ASSERT_NE(Project, nullptr);
  const std::vector<std::string> One = PrintReport(*Project, 1);
  ASSERT_FALSE(One.empty());
  ExpectPageFrames(One);
  const std::string Text = One.front();
  for (const char* Expected : {"Name:", "Method:", "Total impact per phase",
                               "Life cycle:", "Detailed impacts per phase", "kg CO2-eq"})
    EXPECT_NE(Text.find(Expected), std::string::npos) << Expected;
  EXPECT_NE(Text.find(Cp1252ToUtf8(Project->ProjectName())), std::string::npos);

  for (int Copies : {2, 3}) {
    SCOPED_TRACE(Copies);
    const std::vector<std::string> Pages = PrintReport(*Project, Copies);
    ASSERT_EQ(Pages.size(), One.size() * static_cast<size_t>(Copies));
    ExpectPageFrames(Pages);
    // The copies differ in their page numbers only.
    for (size_t I = 0; I < Pages.size(); ++I) {
      std::vector<std::string> Copy = NonEmptyLines(Pages[I]);
      std::vector<std::string> First = NonEmptyLines(One[I % One.size()]);
      ASSERT_EQ(Copy.size(), First.size());
      Copy.pop_back();
      First.pop_back();
      EXPECT_EQ(Copy, First) << "page " << I + 1;
    }
  }
}

// The date in the header and the page number at the foot are in the user's
// language, as the rest of the report.
TEST_F(PrintTest, TheHeaderAndFootSpeakTheUsersLanguage) {
  std::unique_ptr<TProject> Project = Kettle();
  ASSERT_NE(Project, nullptr);
  const TTextTranslator Previous = SetTextTranslator([](std::string_view Text) {
    if (Text == "Date: %s") return std::string("Datum: %s");
    if (Text == "Page: %d") return std::string("Seite: %d");
    return std::string(Text);
  });
  const std::vector<std::string> Pages = PrintReport(*Project, 1);
  SetTextTranslator(Previous);
  ASSERT_FALSE(Pages.empty());
  for (size_t I = 0; I < Pages.size(); ++I) {
    const std::vector<std::string> Lines = NonEmptyLines(Pages[I]);
    ASSERT_GE(Lines.size(), 2u);
    EXPECT_NE(Lines.front().find("Datum: 05.03.2024"), std::string::npos) << Lines.front();
    EXPECT_EQ(Lines.back().substr(Lines.back().find_first_not_of(' ')),
              "Seite: " + std::to_string(I + 1));
  }
}

// The page target alone (QPdfWriter, as vantor-cli writes PDF) writes the
// pages that the printer target writes, and an aborted job leaves no file.
TEST_F(PrintTest, ThePageTargetWritesThePrintersPages) {
  std::unique_ptr<TProject> Project = Kettle();
  ASSERT_NE(Project, nullptr);
  const std::vector<std::string> Printed = PrintReport(*Project, 1);
  ASSERT_FALSE(Printed.empty());

  const fs::path File = Dir / "pages.pdf";
  auto Module = std::make_unique<TPageMM>(QFont(QStringLiteral("Arial"), 8));
  TPageMM& Pages = *Module;
  Pages.PdfFileName = File.string();
  Output.SetPrintModule(std::move(Module));
  Printer = nullptr;
  EXPECT_TRUE(WriteReport(Output, *Project, omPrinter, rpLifeCycle, "Vantor 1.4"));
  EXPECT_EQ(PdfPages(File), Printed);

  fs::remove(File);
  Output.Mode = omPrinter;
  ASSERT_TRUE(Output.BeginOutput());
  for (int I = 0; I < 200; ++I) Output.AddLastField("line " + std::to_string(I));
  EXPECT_GT(Pages.PageNumber(), 1);
  Output.AbortOutput();
  EXPECT_TRUE(Pages.Aborted());
  EXPECT_TRUE(Output.EndOutput());
  EXPECT_FALSE(fs::exists(File));
}

TEST_F(PrintTest, LongTablesRepeatTheirHeadingsOnEveryPage) {
  std::unique_ptr<TProject> Project = MakeProject(TShape::Balanced, 300, "Long");
  Calculate(*Project);
  const std::vector<std::string> Pages = PrintReport(*Project, 1);
  ASSERT_GT(Pages.size(), 3u);
  ExpectPageFrames(Pages);

  bool InDisposal = false;
  for (size_t I = 1; I < Pages.size(); ++I) {
    const std::vector<std::string> Lines = NonEmptyLines(Pages[I]);
    ASSERT_GE(Lines.size(), 3u);
    // Right under the header line: the headings of the table that goes on,
    // or of the one that starts here.
    const std::string& First = Lines[1];
    const bool Tree = HasInOrder(First, TreeHeadings) || HasInOrder(First, UseHeadings);
    const bool Disposal = HasInOrder(First, DisposalHeadings);
    EXPECT_TRUE(Tree || Disposal) << "page " << I + 1 << ": " << First;
    InDisposal = InDisposal || Disposal;
  }
  EXPECT_TRUE(InDisposal);

  // No line is lost at a page break: every name stands in the printout.
  std::string All;
  for (const std::string& Page : Pages) All += Page;
  std::vector<const TVantNode*> Nodes = {Project->ProductNode, Project->UseNode};
  for (size_t I = 0; I < Nodes.size(); ++I) {
    for (int C = 0; C < Nodes[I]->ChildCount(); ++C) Nodes.push_back(Nodes[I]->ChildAt(C));
    EXPECT_NE(All.find(Cp1252ToUtf8(Nodes[I]->Name)), std::string::npos) << Nodes[I]->Name;
  }
}

TEST_F(PrintTest, AFullPageMakesNoEmptyPageAfterIt) {
  // How many lines fill the first page: the one that does not fit any more
  // starts the second.
  ASSERT_TRUE(Output.BeginOutput());
  int Fit = 0;
  for (; Printer->PageNumber() == 1; ++Fit) Output.AddLastField("line " + std::to_string(Fit));
  --Fit;
  Output.AbortOutput();
  ASSERT_GT(Fit, 10);

  struct TCase {
    int Lines;
    size_t Pages;
  };
  for (const TCase& Case : {TCase{Fit, 1}, TCase{Fit + 1, 2}}) {
    SCOPED_TRACE(Case.Lines);
    ASSERT_TRUE(Output.BeginOutput());
    for (int I = 0; I < Case.Lines; ++I) Output.AddLastField("line " + std::to_string(I));
    EXPECT_TRUE(Output.EndOutput());
    const std::vector<std::string> Pages = PdfPages(Pdf());
    EXPECT_EQ(Pages.size(), Case.Pages);
    ExpectPageFrames(Pages);
    EXPECT_NE(Pages.back().find("line " + std::to_string(Case.Lines - 1)), std::string::npos);
  }
}

TEST_F(PrintTest, ColumnsBeyondTheFixedOnesAndTheRightMargin) {
  ASSERT_TRUE(Output.BeginOutput());
  const int W = Printer->AverageCharWidth();
  const int Left = Printer->MarginLeft();
  const int RightEdge = Printer->PageWidth() - Printer->MarginRight();
  const int PageChars = RightEdge / W;
  struct TCase {
    const char* Name;
    std::vector<TColumnDef> Layout;
    int LastIndex;
    TColumnDef Default;
    int Column;
    int ExpectedLeft;
    int ExpectedRight;
  };
  const TColumnDef Wide{PageChars, TColumnAlign::Left};
  const TCase Cases[] = {
      {"fixed",
       {{10, TColumnAlign::Left}, {5, TColumnAlign::Right}},
       1,
       {8},
       1,
       Left + 11 * W,
       Left + 16 * W},
      {"default after fixed", {{10, TColumnAlign::Left}}, 0, {8}, 2, Left + 20 * W, Left + 28 * W},
      {"first width 0: no fixed",
       {{0, TColumnAlign::Left}, {5}},
       1,
       {8},
       1,
       Left + 9 * W,
       Left + 17 * W},
      {"default 0 runs to the margin",
       {{10, TColumnAlign::Left}},
       0,
       {0},
       1,
       Left + 11 * W,
       RightEdge},
      {"beyond the margin", {Wide, {5}, {5}}, 2, {8}, 2, RightEdge, RightEdge},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Output.SetColumns(Case.Layout, Case.LastIndex, 1, Case.Default);
    const TOutputRect Rect = Printer->ColumnRect(Case.Column);
    EXPECT_EQ(Rect.Left, Case.ExpectedLeft);
    EXPECT_EQ(Rect.Right, Case.ExpectedRight);
  }
  Output.AbortOutput();
}

TEST_F(PrintTest, AbortStopsTheJobAndFreesTheWindow) {
  QWidget Owner;
  Owner.show();
  Printer->SetOwner(&Owner);
  ASSERT_TRUE(Output.BeginOutput());
  EXPECT_FALSE(Owner.isEnabled());
  TAbortPrintingDlg* Dialog = Printer->AbortDialog();
  ASSERT_NE(Dialog, nullptr);
  EXPECT_TRUE(Dialog->isVisible());
  EXPECT_EQ(Dialog->windowTitle(), "Printing");
  EXPECT_EQ(Dialog->TaskStrField->text(), "Vantor 1.4");
  Output.AddLastField("before");

  Dialog->AbortBtn->click();
  EXPECT_TRUE(Printer->Aborted());
  EXPECT_TRUE(Owner.isEnabled());
  EXPECT_FALSE(Dialog->isVisible());
  // The writing code runs on to its end without printing anything.
  Output.AddLastField("after");
  EXPECT_TRUE(Output.EndOutput());
  EXPECT_FALSE(fs::exists(Pdf()));
}

class PrintCommandTest : public CliTest {};

TEST_F(PrintCommandTest, ReportPrintsToAPdfFile) {
  ASSERT_TRUE(HasPdfToText()) << "pdftotext (poppler-utils) is needed to read the printed PDFs";
  const TRun Report = Run("report " + Quoted(KettleFile()) + " --today 2024-03-05 --pdf " +
                          Quoted(PathOf("kettle.pdf")));
  ASSERT_EQ(Report.Exit, 0) << Report.Err;
  const std::vector<std::string> Pages = PdfPages(PathOf("kettle.pdf"));
  ASSERT_FALSE(Pages.empty());
  std::string All;
  for (const std::string& Page : Pages) All += Page;
  const TRun Text = Run("report " + Quoted(KettleFile()));
  ASSERT_EQ(Text.Exit, 0) << Text.Err;
  // Every name line of the text report stands in the printout too.
  std::istringstream Lines(Text.Out);
  for (std::string Line; std::getline(Lines, Line);) {
    const std::string First = Line.substr(0, Line.find_first_of("\t\r"));
    if (First.empty() || First == "Vantor 1.4") continue;
    EXPECT_NE(All.find(First), std::string::npos) << First;
  }
  for (const char* Expected : {"Vantor 1.4", "Project", "Date: ", "Page: 1"})
    EXPECT_NE(All.find(Expected), std::string::npos) << Expected;
}

}  // namespace

namespace {

// The lines of all pages, without the header line and the page number.
std::vector<std::string> BodyLines(const std::vector<std::string>& Pages, size_t Page) {
  std::vector<std::string> Lines = NonEmptyLines(Pages[Page]);
  if (Lines.size() >= 2) Lines = std::vector<std::string>(Lines.begin() + 1, Lines.end() - 1);
  return Lines;
}

std::string Squeezed(const std::string& Text) {
  std::string Result;
  for (char C : Text)
    if (C != ' ' && C != '\n' && C != '\t') Result += C;
  return Result;
}

}  // namespace

// A table whose headings fall at a page break shows them once at the top of
// the next page, above its first row; they never stand alone at the foot of
// a page or twice in a row.
TEST_F(PrintTest, HeadingsAtAPageBreakArePrintedOnce) {
  ASSERT_TRUE(Output.BeginOutput());
  int Fit = 0;
  for (; Printer->PageNumber() == 1; ++Fit) Output.AddLastField("line");
  --Fit;
  Output.AbortOutput();
  const char* const Headings[] = {"Part", "Amount", "Impact"};
  for (int Before = Fit - 3; Before <= Fit + 1; ++Before) {
    SCOPED_TRACE(Before);
    ASSERT_TRUE(Output.BeginOutput());
    for (int I = 0; I < Before; ++I) Output.AddLastField("text " + std::to_string(I));
    for (const char* H : Headings) Output.AddHeading(H);
    Output.SetColumns({{20, TColumnAlign::Left}, {10, TColumnAlign::Right}}, 1, 1, {10});
    Output.WriteHeadings();
    for (int Row = 0; Row < 5; ++Row) {
      Output.AddField("row " + std::to_string(Row));
      Output.AddField("1");
      Output.AddLastField("2");
    }
    Output.ClearHeadings();
    EXPECT_TRUE(Output.EndOutput());
    const std::vector<std::string> Pages = PdfPages(Pdf());
    ASSERT_FALSE(Pages.empty());
    size_t Count = 0;
    for (size_t P = 0; P < Pages.size(); ++P) {
      const std::vector<std::string> Lines = BodyLines(Pages, P);
      for (size_t L = 0; L < Lines.size(); ++L) {
        if (!HasInOrder(Lines[L], Headings)) continue;
        ++Count;
        ASSERT_LT(L + 1, Lines.size()) << "headings alone at the foot of page " << P + 1;
        EXPECT_NE(Lines[L + 1].find("row "), std::string::npos) << "page " << P + 1;
      }
    }
    // Once, or once more on a second page that the rows run onto.
    bool RowsOnTwoPages = false;
    for (size_t P = 1; P < Pages.size(); ++P)
      RowsOnTwoPages = RowsOnTwoPages || (Pages[P].find("row ") != std::string::npos &&
                                          Pages[P - 1].find("row ") != std::string::npos);
    EXPECT_EQ(Count, RowsOnTwoPages ? 2u : 1u);
  }
}

// Long values of the report wrap within the page, a name takes the room the
// page has, and a number too wide for its column shows its first digits and
// "…", never its last digits alone.
TEST_F(PrintTest, LongTextsStayOnThePageWholeOrVisiblyShortened) {
  std::unique_ptr<TProject> Project = MakeProject(TShape::Balanced, 10, "Wide");
  std::string Description;
  for (int I = 0; I < 60; ++I) Description += "word" + std::to_string(I) + " ";
  Project->Description->Lines = {Description, "second line"};
  TVantNode* Line = Project->ProductNode->ChildAt(0);
  Line->Name = "A part with a long name that runs far beyond forty-five characters";
  Calculate(*Project);
  const std::vector<std::string> Pages = PrintReport(*Project, 1);
  ASSERT_FALSE(Pages.empty());
  std::string All;
  for (const std::string& Page : Pages) All += Page;
  // Every word of the description stands in the printout, in order.
  size_t At = 0;
  for (int I = 0; I < 60; ++I) {
    const std::string Word = "word" + std::to_string(I);
    At = All.find(Word, At);
    while (At != std::string::npos &&
           std::isdigit(static_cast<unsigned char>(All[At + Word.size()])))
      At = All.find(Word, At + 1);
    ASSERT_NE(At, std::string::npos) << Word;
  }
  EXPECT_NE(All.find("second line"), std::string::npos);
  EXPECT_NE(Squeezed(All).find(Squeezed(Line->Name)), std::string::npos) << All;

  // A number in a column too narrow for it.
  ASSERT_TRUE(Output.BeginOutput());
  Output.SetColumns({{10, TColumnAlign::Left}, {4, TColumnAlign::Right}}, 1, 1, {10});
  Output.AddField("Amount:");
  Output.AddLastField("1234567.89");
  EXPECT_TRUE(Output.EndOutput());
  const std::vector<std::string> Narrow = PdfPages(Pdf());
  ASSERT_EQ(Narrow.size(), 1u);
  const std::string& Page = Narrow.front();
  const size_t Label = Page.find("Amount:");
  ASSERT_NE(Label, std::string::npos);
  const std::string Value = Page.substr(Label + 7, Page.find('\n', Label) - Label - 7);
  EXPECT_NE(Value.find("\xE2\x80\xA6"), std::string::npos) << Value;
  EXPECT_EQ(Value.find("567.89"), std::string::npos) << Value;
  EXPECT_EQ(Value.substr(Value.find_first_not_of(' '), 1), "1") << Value;
}

// The printed Disposal page gives the names the room the paper has: every
// line of the kettle's disposal table shows its whole name, and the route
// headings stand whole above their columns.
TEST_F(PrintTest, TheDisposalPageShowsWholeNamesAndHeadings) {
  std::unique_ptr<TProject> Project = Kettle();
  ASSERT_NE(Project, nullptr);
  // A name as long as the Production page shows whole on the same paper.
  TVantNode* Glass = Project->ProductNode->ChildAt(0)->ChildAt(1);
  ASSERT_EQ(Glass->Name, "Glass (average)");
  Glass->Name = "Borosilicate glass (average) for the windows";
  ASSERT_TRUE(WriteReport(Output, *Project, omPrinter, rpDisposal, "Vantor 1.4"));
  const std::vector<std::string> Pages = PdfPages(Pdf());
  ASSERT_FALSE(Pages.empty());
  std::string All;
  for (const std::string& Page : Pages) All += Page;
  EXPECT_EQ(All.find("\xE2\x80\xA6"), std::string::npos) << All;
  std::vector<const TVantNode*> Lines;
  std::function<void(const TVantNode&)> Walk = [&](const TVantNode& Node) {
    if (!Node.BelongsToPhase(phDisposal)) return;
    Lines.push_back(&Node);
    for (int I = 0; I < Node.ChildCount(); ++I) Walk(*Node.ChildAt(I));
  };
  Walk(*Project->ProductNode);
  ASSERT_GT(Lines.size(), 10u);
  for (const TVantNode* Line : Lines)
    EXPECT_NE(All.find(Line->Name), std::string::npos) << Line->Name;
  for (const std::string& Page : Pages) {
    bool Headings = false;
    for (const std::string& Line : NonEmptyLines(Page))
      Headings |= HasInOrder(Line, DisposalHeadings);
    EXPECT_TRUE(Headings) << Page;
  }
}
