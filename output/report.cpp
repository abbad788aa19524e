// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include <exception>

#include "project.h"
#include "textutil.h"
#include "vantnode.h"

namespace {

constexpr TColumnDef ValueColumn{1000, TColumnAlign::Left};

void SetLabelColumns(TOutputMM& Output, int LabelWidth) {
  Output.SetColumns({{LabelWidth, TColumnAlign::Left}}, 0, 1, ValueColumn);
}

// A value of the header as the last field of its line; on paper a value too
// long for the line goes on in the lines below, under itself.
void AddValue(TOutputMM& Output, const std::string& Text) {
  Output.AddLines(std::vector<std::string>{Text});
}

void WriteDatabases(TOutputMM& Output, const TProject& Project) {
  Output.AddField(TranslateText("Databases used:"));
  const TObjStrList& Refs = Project.DbRefs();
  if (Refs.Count() == 0) {
    Output.AddLastField("");
    return;
  }
  for (int I = 0; I < Refs.Count(); ++I) {
    const auto* Ref = static_cast<const TVantDBRef*>(Refs.At(I));
    if (I > 0) Output.AddField("");
    AddValue(Output, Ref->GetName() + " (" + Ref->UseCountText() + ")");
  }
}

void WriteDocument(TOutputMM& Output, TProject& Project, int Part) {
  SetLabelColumns(Output, 20);
  Output.AddField(TranslateText("Name:"));
  AddValue(Output, Project.ProjectName());
  if (Part == rpLifeCycle) {
    Output.AddField(TranslateText("Date:"));
    AddValue(Output, Project.DateText());
    Output.AddField(TranslateText("Author:"));
    AddValue(Output, Project.AuthorText());
    Output.AddField(TranslateText("Description:"));
    Output.AddLines(*Project.Description);
    WriteDatabases(Output, Project);
  }
  std::string Method;
  Project.MethodName(Method);
  Output.AddField(TranslateText("Method:"));
  AddValue(Output, Method);
  Output.EndLine();

  if (Part == rpLifeCycle) {
    Output.ResetColumns();
    Output.AddLastField(FormatMsg("Total impact per phase (in %s):", Project.DisplayUnitText()));
    SetLabelColumns(Output, 15);
    // The totals are marked as the window marks them: a total resting on an
    // unknown value, of the shown indicator or of a disposal route.
    const std::string Unknown = std::string(" ") + UnknownChar();
    const TVantNode& Root = *Project.Root;
    const TVantNode& Product = *Project.ProductNode;
    WritePhaseTotal(Output, phLifeCycle,
                    Root.ResultText(0) +
                        (Root.ProductionUnknown() || Root.Status != 0 ? Unknown : std::string()));
    WritePhaseTotal(Output, phProduction, Product.MarkedProductionText());
    WritePhaseTotal(Output, phUse, Project.UseNode->MarkedProductionText());
    WritePhaseTotal(Output, phDisposal,
                    Product.ResultText(1) + (Product.Status != 0 ? Unknown : std::string()));
    Output.ResetColumns();
    Output.EndLine();
    Output.EndLine();
    Output.AddLastField(
        FormatMsg("Detailed impacts per phase (all scores in %s):", Project.DisplayUnitText()));
  }
  if (Part == rpLifeCycle || Part == rpProduction) {
    if (Part == rpProduction) Output.EndLine();
    WriteTreeTable(Output, *Project.ProductNode, phProduction, false);
  }
  if (Part == rpLifeCycle || Part == rpUse) {
    Output.EndLine();
    WriteTreeTable(Output, *Project.UseNode, phUse, false);
  }
  if (Part == rpLifeCycle || Part == rpDisposal) {
    Output.EndLine();
    WriteTreeTable(Output, *Project.ProductNode, phDisposal, true);
  }
}

}  // namespace

void WritePhaseTotal(TOutputMM& Output, int Phase, const std::string& Text) {
  Output.AddField(TranslateText(PhaseName(Phase) + ":"));
  Output.AddField(Text);
  Output.EndLine();
}

void WriteTreeTable(TOutputMM& Output, TVantNode& Node, int Phase, bool DisposalColumns) {
  Output.AddHeading(TranslateText(PhaseName(Phase)));
  if (DisposalColumns) {
    for (int Route = 1; Route <= RouteCount; ++Route)
      Output.AddHeading(TranslateText(RouteName(Route)));
  } else {
    for (const char* Heading : {"Amount", "Unit", "Number"})
      Output.AddHeading(TranslateText(Heading));
  }
  Output.AddHeading(TranslateText("Impact"));

  constexpr TColumnAlign L = TColumnAlign::Left;
  constexpr TColumnAlign R = TColumnAlign::Right;
  // The name column takes the room a wider page has; the numbers keep
  // their widths at the right. A share needs a few characters ("100 %#");
  // on paper each route column is as wide as its heading.
  if (DisposalColumns) {
    Output.SetColumns({{35, L, true}, {7, R}, {7, R}, {7, R}, {7, R}, {7, R}, {10, R}}, 6, 1,
                      ValueColumn);
  } else {
    Output.SetColumns({{45, L, true}, {10, R}, {5, L}, {8, R}, {10, R}}, 4, 1, ValueColumn);
  }
  Output.WriteHeadings();
  WriteTreeRows(Output, Node, Phase, DisposalColumns);
  Output.ClearHeadings();
}

void WriteTreeRows(TOutputMM& Output, TVantNode& Node, int Phase, bool DisposalColumns) {
  if (DisposalColumns && !Node.BelongsToPhase(phDisposal)) return;
  Output.AddObject({&Node, Phase});
  if (DisposalColumns) {
    for (int Route = 1; Route <= RouteCount; ++Route) Output.AddField(Node.ShareText(Route));
    Output.AddLastField(Node.DisposalText());
  } else {
    Output.AddField(Node.AmountText());
    Output.AddField(Node.UnitText());
    Output.AddField(Node.NumberText());
    Output.AddLastField(Node.MarkedProductionText());
  }
  for (int I = 0; I < Node.ChildCount(); ++I)
    WriteTreeRows(Output, *Node.ChildAt(I), Phase, DisposalColumns);
}

bool WriteReport(TOutputMM& Output, TProject& Project, int Mode, int Part,
                 const std::string& Title) {
  Output.Mode = static_cast<uint8_t>(Mode);
  Output.Title = Title;
  Output.Subtitle = TranslateText("Project");
  bool Started = false;
  try {
    if (!Output.BeginOutput()) return false;
    Started = true;
    do {
      WriteDocument(Output, Project, Part);
    } while (!Output.EndOutput());
    return true;
  } catch (const std::exception& E) {
    if (Started) Output.AbortOutput();
    Output.ClearHeadings();
    ShowMessage(TMsgType::Error, E.what());
    return false;
  }
}
