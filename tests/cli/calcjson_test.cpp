// SPDX-License-Identifier: GPL-3.0-or-later
// calc writes its JSON as it goes; the bytes must be those of the document
// built in memory and dumped, as calc printed it before.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "calcjson.h"
#include "cliutil.h"
#include "displaymode.h"
#include "indicator.h"
#include "jsonwriter.h"
#include "project.h"
#include "projectgen.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantnode.h"

namespace {

using nlohmann::json;

// The document as calc built it in memory before it wrote as it went.
json RangeDom(const TRange& R) {
  return json::array({R.Min, R.Max});
}

void AddLinesDom(json& Lines, const TVantNode& Node, int Depth) {
  json Routes = json::array(), Shares = json::array(), ShareTexts = json::array();
  for (int Route = 1; Route <= RouteCount; ++Route) {
    Routes.push_back(Node.RouteStatus[static_cast<size_t>(Route)]);
    Shares.push_back(Node.ShareOf(Route));
    ShareTexts.push_back(Utf8(Node.ShareText(Route)));
  }
  std::string KindText;
  try {
    KindText = KindName(Node.Kind);
  } catch (const std::exception&) {
    KindText = std::string(1, '?');
  }
  Lines.push_back({{"depth", Depth},
                   {"kind", Node.Kind},
                   {"kind_name", Utf8(KindText)},
                   {"name", Utf8(Node.Name)},
                   {"amount_text", Utf8(Node.AmountText())},
                   {"unit", Utf8(Node.UnitText())},
                   {"number", Node.Number},
                   {"number_text", Utf8(Node.NumberText())},
                   {"production", Node.Production},
                   {"production_status", Node.MainStatus},
                   {"production_text", Utf8(Node.ProductionText())},
                   {"disposal", Node.Disposal},
                   {"disposal_text", Utf8(Node.DisposalText())},
                   {"result_unit", Utf8(Node.ResultUnitText())},
                   {"status", Node.Status},
                   {"route_status", Routes},
                   {"shares", Shares},
                   {"share_texts", ShareTexts}});
  for (int I = 0; I < Node.ChildCount(); ++I) AddLinesDom(Lines, *Node.ChildAt(I), Depth + 1);
}

std::string DomText(const TProject& P, const std::vector<std::string>& Messages) {
  std::string Method;
  P.MethodName(Method);
  json Databases = json::array();
  for (const TQxObject* Item : P.DbRefs().List()) {
    const auto& Ref = static_cast<const TVantDBRef&>(*Item);
    Databases.push_back({{"id", Ref.Id},
                         {"name", Utf8(Ref.Name)},
                         {"method", Utf8(Ref.Method)},
                         {"number", Ref.DbNumber},
                         {"use_count", Ref.UseCount}});
  }
  json Lines = json::array();
  AddLinesDom(Lines, *P.Root, 0);
  json MessageList = json::array();
  for (const std::string& Text : Messages) MessageList.push_back(Utf8(Text));
  const double Production = P.ProductNode->Production;
  const double Use = P.UseNode->Production;
  const double Disposal = P.ProductNode->Disposal;
  const double LifeCycle = P.Root->Result(0);
  const json Unknown = {{"life_cycle", P.Root->Status != 0 || P.Root->MainStatus != 0},
                        {"disposal", P.ProductNode->Status != 0},
                        {"production", P.ProductNode->MainStatus != 0},
                        {"use", P.UseNode->MainStatus != 0}};
  const json Result = {{"project", Utf8(P.ProjectName())},
                       {"display_unit", Utf8(P.DisplayUnitText())},
                       {"scale_factor", P.ScaleFactor},
                       {"method", Utf8(Method)},
                       {"totals",
                        {{"life_cycle", LifeCycle},
                         {"production", Production},
                         {"use", Use},
                         {"disposal", Disposal}}},
                       {"totals_text",
                        {{"life_cycle", Utf8(ImpactText(LifeCycle))},
                         {"production", Utf8(ImpactText(Production))},
                         {"use", Utf8(ImpactText(Use))},
                         {"disposal", Utf8(ImpactText(Disposal))}}},
                       {"unknown", Unknown},
                       {"ranges",
                        {{"production", RangeDom(P.PhaseRanges[rgProduction])},
                         {"use", RangeDom(P.PhaseRanges[rgUse])},
                         {"disposal", RangeDom(P.PhaseRanges[rgDisposal])},
                         {"life_cycle", RangeDom(P.PhaseRanges[rgLifeCycle])}}},
                       {"databases", Databases},
                       {"lines", Lines},
                       {"messages", MessageList}};
  return Result.dump(2) + "\n";
}

std::string StreamText(const TProject& P, const std::vector<std::string>& Messages) {
  std::ostringstream Out;
  WriteCalcJson(Out, P, Messages);
  return Out.str();
}

class CalcJsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateObjectStream();
    CreateUnitMM();
    SetDecimalSeparator('.');
  }
  void TearDown() override {
    ResetDecimalSeparator();
    ShowCO2 = false;
  }
};

TEST_F(CalcJsonTest, StreamEqualsTheDumpOfTheDocument) {
  struct TCase {
    TShape Shape;
    int Lines;
    unsigned Seed;
    bool Co2;
    bool AutoScale;
  };
  const TCase Cases[] = {{TShape::Balanced, 2000, 1, true, true},
                         {TShape::Balanced, 500, 2, false, true},
                         {TShape::Deep, 800, 3, true, false},
                         {TShape::Deep, 50, 4, false, false}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Seed);
    ShowCO2 = Case.Co2;
    std::unique_ptr<TProject> P = MakeProject(Case.Shape, Case.Lines, "Random", Case.Seed);
    P->Calculate(Case.AutoScale);
    const std::vector<std::string> Messages = {"Cannot find project file x.vpj.\rSecond line"};
    const std::string Streamed = StreamText(*P, Messages);
    EXPECT_EQ(Streamed, DomText(*P, Messages));
    EXPECT_GT(Streamed.size(), static_cast<size_t>(Case.Lines) * 300);
  }
}

TEST_F(CalcJsonTest, OddNamesAndFiguresAreWrittenAsTheDumpWritesThem) {
  ShowCO2 = true;
  std::unique_ptr<TProject> P = MakeProject(TShape::Balanced, 40, "", 9);
  P->Calculate(true);
  // Every byte a name can hold: quotes, backslashes, control characters and
  // the whole upper half of Windows-1252.
  std::string Every;
  for (int Byte = 1; Byte < 256; ++Byte) Every += static_cast<char>(Byte);
  P->Root->Name = Every;
  const double Figures[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            -0.0,
                            0.0,
                            5e-324,
                            1e-5,
                            0.0001,
                            1e15,
                            1e16,
                            123456789012345678.0,
                            1.7976931348623157e308,
                            -2.5,
                            1.0 / 3};
  int At = 0;
  std::vector<TVantNode*> Nodes{P->ProductNode, P->UseNode};
  for (int I = 0; I < P->ProductNode->ChildCount(); ++I)
    Nodes.push_back(P->ProductNode->ChildAt(I));
  for (TVantNode* Node : Nodes) {
    Node->Production = Figures[At++ % std::size(Figures)];
    Node->Disposal = Figures[At++ % std::size(Figures)];
    Node->Number = Figures[At++ % std::size(Figures)];
    Node->Name = std::string("\"quoted\"\\ \x01\x1F\x7F\x81\x9D\xFF", 13);
  }
  Nodes.back()->Kind = 200;  // a kind this program does not know
  P->PhaseRanges[rgUse] = {-0.0, std::numeric_limits<double>::infinity()};
  P->ScaleFactor = 1e-3;
  const std::vector<std::string> Messages = {Every, "", "\t\n"};
  EXPECT_EQ(StreamText(*P, Messages), DomText(*P, Messages));

  // A project without lines or databases: empty containers.
  TProject Empty("Ann", 46000);
  Empty.Calculate(true);
  EXPECT_EQ(StreamText(Empty, {}), DomText(Empty, {}));
}

TEST(JsonWriterTest, NestedContainersAsTheDumpLaysThemOut) {
  std::ostringstream Out;
  {
    TJsonWriter Json(Out);
    Json.BeginObject();
    Json.Key("a");
    Json.BeginArray();
    Json.End();
    Json.Key("b");
    Json.BeginObject();
    Json.End();
    Json.Key("c");
    Json.BeginArray();
    Json.BeginArray();
    Json.Integer(-1);
    Json.Bool(false);
    Json.End();
    Json.BeginObject();
    Json.Key("k\"ey");
    Json.String("v");
    Json.End();
    Json.End();
    Json.End();
    Json.Finish();
  }
  const json Document = {{"a", json::array()},
                         {"b", json::object()},
                         {"c", {json::array({-1, false}), {{"k\"ey", "v"}}}}};
  EXPECT_EQ(Out.str(), Document.dump(2) + "\n");
}

}  // namespace
