// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/modelfixture.h"
#include "outputfixture.h"
#include "report.h"

namespace {

using TLines = std::vector<std::string>;

class ReportTest : public ModelTest, public OutputFixture {
 protected:
  TLines Report(TProject& Project, int Part) {
    Sunk.clear();
    EXPECT_TRUE(WriteReport(Output, Project, omText, Part, "Vantor 1.4"));
    return SunkLines();
  }

  static TLines Join(std::initializer_list<TLines> Groups) {
    TLines All;
    for (const TLines& Group : Groups) All.insert(All.end(), Group.begin(), Group.end());
    return All;
  }
};

const TLines Header = {"Vantor 1.4\tProject\t\t05.03.2024"};
const TLines NewProductionTable = {"Production\tAmount\tUnit\tNumber\tImpact",
                                   "Product\t1\tp\t1\t0"};
const TLines NewUseTable = {"Use\tAmount\tUnit\tNumber\tImpact", "Product\t1\tp\t1\t0"};
const TLines NewDisposalTable = {
    "Disposal\tMunicipal\tHousehold\tRecycling\tIncineration\tLandfill\tImpact",
    "Product\t0 %\t0 %\t0 %\t0 %\t0 %\t0"};

TEST_F(ReportTest, NewProjectWholeReport) {
  TProject Project("Anna", EncodeDate(2023, 12, 24));
  Project.Calculate(false);
  EXPECT_EQ(Report(Project, rpLifeCycle),
            Join({Header,
                  {"Name:\t", "Date:\t24.12.2023", "Author:\tAnna", "Description:\t",
                   "Databases used:\t", "Method:\t", "", "Total impact per phase (in mPt):",
                   "Life cycle:\t0", "Production:\t0", "Use:\t0", "Disposal:\t0", "", "",
                   "Detailed impacts per phase (all scores in mPt):"},
                  NewProductionTable,
                  {""},
                  NewUseTable,
                  {""},
                  NewDisposalTable}));
}

TEST_F(ReportTest, PagePartsHoldTheHeaderAndTheirTable) {
  struct TCase {
    int Part;
    TLines Table;
  };
  const TCase Cases[] = {
      {rpProduction, NewProductionTable},
      {rpUse, NewUseTable},
      {rpDisposal, NewDisposalTable},
  };
  TProject Project("Anna", EncodeDate(2023, 12, 24));
  Project.Root->Name = "Kettle";
  Project.Calculate(false);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Part);
    EXPECT_EQ(Report(Project, Case.Part),
              Join({Header, {"Name:\tKettle", "Method:\t", "", ""}, Case.Table}));
  }
}

TEST_F(ReportTest, EveryReferenceHasALineInTheValueColumn) {
  TProject Project("Anna", 0);
  const int32_t Steel = Project.FindOrAddDbRef("Steel DB", "Quillmark 12", 1);
  const int32_t Base = Project.FindOrAddDbRef("Base", "Quillmark 12", 2);
  const int32_t Energy = Project.FindOrAddDbRef("Energy", "quillmark 12", 3);
  AddLine(*Project.ProductNode, nkMaterial, "Steel", 1, UnitKg, UnitKg, 1, Steel);
  AddLine(*Project.ProductNode, nkMaterial, "Glass", 1, UnitKg, UnitKg, 1, Base);
  AddLine(*Project.ProductNode, nkProcessing, "Pressing", 1, UnitKg, UnitKg, 1, Base);
  AddLine(*Project.UseNode, nkEnergy, "Power", 1, 9, 9, 1, Energy);
  Project.Description->SetText("A kettle\r\nfor two");
  Project.Calculate(false);
  const TLines Lines = Report(Project, rpLifeCycle);
  ASSERT_GE(Lines.size(), 10u);
  EXPECT_EQ(TLines(Lines.begin() + 4, Lines.begin() + 10),
            (TLines{"Description:\tA kettle", "\tfor two", "Databases used:\tBase (2 processes)",
                    "\tEnergy (1 process)", "\tSteel DB (1 process)", "Method:\tQuillmark 12"}));
}

TEST_F(ReportTest, UnknownRouteValueIsMarkedInItsColumn) {
  TProject Project("Anna", 0);
  SetOwnShares(*Project.ProductNode, {0, 0, 5000, 0, 5000});
  TVantNode& Part = AddPart(*Project.ProductNode, nkProductionPart, "Housing", 1);
  TVantNode& Steel = AddLine(Part, nkMaterial, "Steel", 1, UnitKg, UnitKg, 1);
  SetRouteValues(Steel, {ZeroFv, ZeroFv, UnknownFv, ZeroFv, MakeFv(4)});
  Project.Calculate(false);
  const TLines Lines = Report(Project, rpDisposal);
  ASSERT_EQ(Lines.size(), 9u);
  EXPECT_EQ(TLines(Lines.begin() + 6, Lines.end()),
            (TLines{"Product\t0 %\t0 %\t50 %#\t0 %\t50 %\t2",
                    "Housing\t0 %\t0 %\t50 %#\t0 %\t50 %\t2", "Steel\t0 %\t0 %\t#\t0 %\t50 %\t2"}));
}

// A small calculated project as it goes to the clipboard.
TEST_F(ReportTest, CalculatedProjectGolden) {
  TProject Project("Anna", EncodeDate(2024, 1, 31));
  Project.Root->Name = "Kettle";
  Project.ProductNode->Name = Project.UseNode->Name = "Kettle";
  const int32_t Ref = Project.FindOrAddDbRef("Base", "Quillmark 12", 1);
  SetOwnShares(*Project.ProductNode, {0, 0, 0, 0, 10000});
  TVantNode& Housing = AddPart(*Project.ProductNode, nkProductionPart, "Housing", 2);
  TVantNode& Steel = AddLine(Housing, nkMaterial, "Steel", 0.5, UnitKg, UnitKg, 10, Ref);
  SetRouteValues(Steel, {ZeroFv, ZeroFv, ZeroFv, ZeroFv, MakeFv(1)});
  AddLine(*Project.ProductNode, nkProcessing, "Pressing", 1, UnitKg, UnitKg, 4, Ref);
  TVantNode& Years = AddPart(*Project.UseNode, nkUsePart, "Ten years", 10);
  AddLine(Years, nkEnergy, "Power", 3, 9, 9, 2, Ref);
  Project.Calculate(false);

  EXPECT_EQ(Report(Project, rpLifeCycle),
            (TLines{
                "Vantor 1.4\tProject\t\t05.03.2024",
                "Name:\tKettle",
                "Date:\t31.01.2024",
                "Author:\tAnna",
                "Description:\t",
                "Databases used:\tBase (3 processes)",
                "Method:\tQuillmark 12",
                "",
                "Total impact per phase (in mPt):",
                "Life cycle:\t75",
                "Production:\t14",
                "Use:\t60",
                "Disposal:\t1",
                "",
                "",
                "Detailed impacts per phase (all scores in mPt):",
                "Production\tAmount\tUnit\tNumber\tImpact",
                "Kettle\t1\tp\t1\t14",
                "Housing\t2\tp\t1\t10",
                "Steel\t0.5\tkg\t2\t10",
                "Pressing\t1\tkg\t1\t4",
                "",
                "Use\tAmount\tUnit\tNumber\tImpact",
                "Kettle\t1\tp\t1\t60",
                "Ten years\t10\tp\t1\t60",
                "Power\t3\tkWh\t10\t60",
                "",
                "Disposal\tMunicipal\tHousehold\tRecycling\tIncineration\tLandfill\tImpact",
                "Kettle\t0 %\t0 %\t0 %\t0 %\t100 %\t1",
                "Housing\t0 %\t0 %\t0 %\t0 %\t100 %\t1",
                "Steel\t0 %\t0 %\t0 %\t0 %\t100 %\t1",
                // A processing step leaves no waste: no row for Pressing.
            }));
}

// Stands in for the printer: records lines and asks for one more copy.
class TCopiesTarget : public TOutputTarget {
 public:
  int Begun = 0;
  int Copies = 2;
  int Ended = 0;
  TLines Lines;
  std::string Line;

  bool BeginOutput(TOutputMM&) override { return ++Begun > 0; }
  bool EndOutput() override { return ++Ended >= Copies; }
  void AbortOutput() override {}
  void AddField(const std::string& Text) override { Line += Text + "|"; }
  void EndLine() override {
    Lines.push_back(Line);
    Line.clear();
  }
  void AddObject(const TOutputObject& Object) override { AddField(Object.Node->Name); }
  void SetColumns(const std::vector<TColumnDef>&, int, int, const TColumnDef&) override {}
  void ResetColumns() override {}
  int CurrentColumn() const override { return 0; }
};

TEST_F(ReportTest, PrinterCopiesRepeatTheDocument) {
  TProject Project("Anna", 0);
  Project.Calculate(false);
  EXPECT_FALSE(WriteReport(Output, Project, omPrinter, rpUse, "Vantor 1.4"))
      << "no printer installed";
  auto Owned = std::make_unique<TCopiesTarget>();
  TCopiesTarget& Printer = *Owned;
  Output.SetPrintModule(std::move(Owned));
  ASSERT_TRUE(WriteReport(Output, Project, omPrinter, rpUse, "Vantor 1.4"));
  const TLines Copy = {"Name:||",         "Method:||", "", "", "Use|Amount|Unit|Number|Impact|",
                       "Product|1|p|1|0|"};
  EXPECT_EQ(Printer.Begun, 1);
  EXPECT_EQ(Printer.Ended, 2);
  EXPECT_EQ(Printer.Lines, Join({Copy, Copy}));
  EXPECT_TRUE(Sunk.empty());
}

TEST_F(ReportTest, ErrorWhileWritingAbortsAndIsShown) {
  TProject Project("Anna", 0);
  Project.Calculate(false);
  Output.OnOutputObject = [](TOutputMM&, const TOutputObject&, int, const TOutputRect&) {
    throw std::runtime_error("Drawing failed");
  };
  EXPECT_FALSE(WriteReport(Output, Project, omText, rpUse, "Vantor 1.4"));
  EXPECT_TRUE(Sunk.empty());
  EXPECT_EQ(Messages, TLines{"Drawing failed"});
  // The next document starts clean: no heading of the broken table is left.
  Output.OnOutputObject = nullptr;
  EXPECT_EQ(Report(Project, rpUse), Join({Header, {"Name:\t", "Method:\t", "", ""}, NewUseTable}));
}

}  // namespace
