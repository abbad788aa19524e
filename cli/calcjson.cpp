// SPDX-License-Identifier: GPL-3.0-or-later
#include "calcjson.h"

#include "cliutil.h"
#include "indicator.h"
#include "jsonwriter.h"
#include "project.h"
#include "vantnode.h"

namespace {

void WriteRange(TJsonWriter& Json, const char* Key, const TRange& Range) {
  Json.Key(Key);
  Json.BeginArray();
  Json.Double(Range.Min);
  Json.Double(Range.Max);
  Json.End();
}

void WriteText(TJsonWriter& Json, const char* Key, const std::string& Cp1252) {
  Json.Key(Key);
  Json.String(Utf8(Cp1252));
}

// "?" for a kind this program does not know.
std::string KindText(int Kind) {
  try {
    return KindName(Kind);
  } catch (const std::exception&) {
    return std::string(1, '?');
  }
}

void WriteLines(TJsonWriter& Json, const TVantNode& Node, int Depth) {
  Json.BeginObject();
  WriteText(Json, "amount_text", Node.AmountText());
  Json.Key("depth");
  Json.Integer(Depth);
  Json.Key("disposal");
  Json.Double(Node.Disposal);
  WriteText(Json, "disposal_text", Node.DisposalText());
  Json.Key("kind");
  Json.Integer(Node.Kind);
  WriteText(Json, "kind_name", KindText(Node.Kind));
  WriteText(Json, "name", Node.Name);
  Json.Key("number");
  Json.Double(Node.Number);
  WriteText(Json, "number_text", Node.NumberText());
  Json.Key("production");
  Json.Double(Node.Production);
  Json.Key("production_status");
  Json.Integer(Node.MainStatus);
  WriteText(Json, "production_text", Node.ProductionText());
  WriteText(Json, "result_unit", Node.ResultUnitText());
  Json.Key("route_status");
  Json.BeginArray();
  for (int Route = 1; Route <= RouteCount; ++Route)
    Json.Integer(Node.RouteStatus[static_cast<size_t>(Route)]);
  Json.End();
  Json.Key("share_texts");
  Json.BeginArray();
  for (int Route = 1; Route <= RouteCount; ++Route) Json.String(Utf8(Node.ShareText(Route)));
  Json.End();
  Json.Key("shares");
  Json.BeginArray();
  for (int Route = 1; Route <= RouteCount; ++Route) Json.Integer(Node.ShareOf(Route));
  Json.End();
  Json.Key("status");
  Json.Integer(Node.Status);
  WriteText(Json, "unit", Node.UnitText());
  Json.End();
  for (int I = 0; I < Node.ChildCount(); ++I) WriteLines(Json, *Node.ChildAt(I), Depth + 1);
}

}  // namespace

void WriteCalcJson(std::ostream& Out, const TProject& P, const std::vector<std::string>& Messages) {
  std::string Method;
  P.MethodName(Method);
  const double Production = P.ProductNode->Production;
  const double Use = P.UseNode->Production;
  const double Disposal = P.ProductNode->Disposal;
  const double LifeCycle = P.Root->Result(0);

  TJsonWriter Json(Out);
  Json.BeginObject();
  Json.Key("databases");
  Json.BeginArray();
  for (const TQxObject* Item : P.DbRefs().List()) {
    const auto& Ref = static_cast<const TVantDBRef&>(*Item);
    Json.BeginObject();
    Json.Key("id");
    Json.Integer(Ref.Id);
    WriteText(Json, "method", Ref.Method);
    WriteText(Json, "name", Ref.Name);
    Json.Key("number");
    Json.Integer(Ref.DbNumber);
    Json.Key("use_count");
    Json.Integer(Ref.UseCount);
    Json.End();
  }
  Json.End();
  WriteText(Json, "display_unit", P.DisplayUnitText());
  Json.Key("lines");
  Json.BeginArray();
  WriteLines(Json, *P.Root, 0);
  Json.End();
  Json.Key("messages");
  Json.BeginArray();
  for (const std::string& Text : Messages) Json.String(Utf8(Text));
  Json.End();
  WriteText(Json, "method", Method);
  WriteText(Json, "project", P.ProjectName());
  Json.Key("ranges");
  Json.BeginObject();
  WriteRange(Json, "disposal", P.PhaseRanges[rgDisposal]);
  WriteRange(Json, "life_cycle", P.PhaseRanges[rgLifeCycle]);
  WriteRange(Json, "production", P.PhaseRanges[rgProduction]);
  WriteRange(Json, "use", P.PhaseRanges[rgUse]);
  Json.End();
  Json.Key("scale_factor");
  Json.Double(P.ScaleFactor);
  Json.Key("totals");
  Json.BeginObject();
  Json.Key("disposal");
  Json.Double(Disposal);
  Json.Key("life_cycle");
  Json.Double(LifeCycle);
  Json.Key("production");
  Json.Double(Production);
  Json.Key("use");
  Json.Double(Use);
  Json.End();
  Json.Key("totals_text");
  Json.BeginObject();
  WriteText(Json, "disposal", ImpactText(Disposal));
  WriteText(Json, "life_cycle", ImpactText(LifeCycle));
  WriteText(Json, "production", ImpactText(Production));
  WriteText(Json, "use", ImpactText(Use));
  Json.End();
  Json.Key("unknown");
  Json.BeginObject();
  Json.Key("disposal");
  Json.Bool(P.ProductNode->Status != 0);
  Json.Key("life_cycle");
  Json.Bool(P.Root->Status != 0 || P.Root->MainStatus != 0);
  Json.Key("production");
  Json.Bool(P.ProductNode->MainStatus != 0);
  Json.Key("use");
  Json.Bool(P.UseNode->MainStatus != 0);
  Json.End();
  Json.End();
  Json.Finish();
}
