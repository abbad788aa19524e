// SPDX-License-Identifier: GPL-3.0-or-later
#include "projectexport.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "datetime.h"
#include "fvrec.h"
#include "project.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

namespace fs = std::filesystem;
using TJson = nlohmann::ordered_json;

fs::path Absolute(const std::string& FileName) {
  std::error_code Error;
  const fs::path Path = fs::absolute(fs::path(FileName), Error);
  return (Error ? fs::path(FileName) : Path).lexically_normal();
}

// A path as the description names it: relative to its folder where it can
// be, so that the project and its description move together.
std::string PathFrom(const fs::path& Folder, const std::string& File) {
  const fs::path Full = Absolute(File);
  const fs::path Relative = Full.lexically_relative(Folder);
  return Relative.empty() ? Full.string() : Relative.string();
}

std::string Text(const std::string& Cp1252) {
  return Cp1252ToUtf8(Cp1252);
}

std::string UnitText(int16_t UnitId) {
  return Text(UnitMM->UnitName(UnitId));
}

// The amount in the notation it was entered in, with a point. A number
// typed without the zero before its point (".5") keeps one digit less than
// the "0.5" it shows: it is written as typed, so that building the
// description gives the same line.
std::string AmountText(const TFvRec& Amount) {
  TDecimalSeparatorScope Point('.');
  // The notation only: a value read from a file was rounded to its 6 bytes.
  auto SameNotation = [&Amount](const std::string& Text) {
    TFvRec Back;
    return ParseFv(Text, Back) && Back.Precision == Amount.Precision &&
           Back.Digits == Amount.Digits && Back.Format == Amount.Format &&
           Back.ExpShift == Amount.ExpShift && Back.Extra == Amount.Extra;
  };
  const std::string Shown = FormatFv(Amount);
  if (SameNotation(Shown)) return Shown;
  const size_t Sign = !Shown.empty() && Shown[0] == '-' ? 1 : 0;
  if (Shown.compare(Sign, 2, "0.") == 0) {
    std::string Typed = Shown;
    Typed.erase(Sign, 1);
    if (SameNotation(Typed)) return Typed;
  }
  return Shown;
}

// Hundredths of a percent written exactly: 3333 is "33.33", 7000 "70".
std::string ShareText(int16_t Share) {
  const int Value = Share;
  const int Magnitude = Value < 0 ? -Value : Value;
  std::string Text = (Value < 0 ? "-" : "") + std::to_string(Magnitude / 100);
  if (const int Rest = Magnitude % 100; Rest != 0) {
    Text += '.';
    Text += static_cast<char>('0' + Rest / 10);
    if (Rest % 10 != 0) Text += static_cast<char>('0' + Rest % 10);
  }
  return Text;
}

bool HoldsShares(const TVantNode& Node) {
  return Node.Kind == nkProduct || Node.Kind == nkProductionPart || Node.Kind == nkMaterial;
}

// Own shares by route; a route the line takes from its parent is
// "inherited". Nothing when every route is inherited.
void AddShares(TJson& Item, const TVantNode& Node) {
  if (!HoldsShares(Node)) return;
  bool AnyOwn = false;
  for (int Route = 1; Route <= RouteCount; ++Route) AnyOwn = AnyOwn || Node.IsOwnShare(Route);
  if (!AnyOwn) return;
  TJson Shares = TJson::object();
  for (int Route = 1; Route <= RouteCount; ++Route) {
    const std::string Name = RouteName(Route);
    if (!Node.IsOwnShare(Route)) {
      Shares[Name] = "inherited";
      continue;
    }
    Shares[Name] = ShareText(Node.ShareOf(Route));
  }
  Item["disposal"] = std::move(Shares);
}

class TExporter {
 public:
  TExporter(const TProject& AProject, const TProjectExportOptions& Options)
      : Project(AProject), JsonDir(Absolute(Options.JsonFile).parent_path()) {}

  TJson Items(const TVantNode& Parent) const {
    TJson List = TJson::array();
    for (int I = 0; I < Parent.ChildCount(); ++I) List.push_back(Item(*Parent.ChildAt(I)));
    return List;
  }

  TJson Item(const TVantNode& Node) const {
    TJson Item = TJson::object();
    if (Node.Kind == nkAdditionalLca) {
      Item["life_cycle"] = PathFrom(JsonDir, Node.LcaFilePath(Project.FileName));
      Item["amount"] = AmountText(Node.Amount);
      return Item;
    }
    if (IsProcessKind(Node.Kind)) {
      Item["process"] = Text(Node.Name);
      Item["category"] = Text(StandardCategories[Node.Kind - nkMaterial]);
      TVantDBRef* Ref = nullptr;
      if (Project.FindDbRef(Node.DbRefId, Ref)) Item["database"] = Text(Ref->Name);
      Item["amount"] = AmountText(Node.Amount);
      Item["unit"] = UnitText(Node.UnitId);
      AddShares(Item, Node);
      return Item;
    }
    Item["part"] = Text(Node.Name);
    Item["amount"] = AmountText(Node.Amount);
    Item["unit"] = UnitText(Node.UnitId);
    AddShares(Item, Node);
    Item["items"] = Items(Node);
    return Item;
  }

 private:
  const TProject& Project;
  fs::path JsonDir;
};

}  // namespace

std::string ExportProjectJson(const TProject& Project, const TProjectExportOptions& Options) {
  if (!UnitMM) CreateUnitMM();
  const fs::path JsonDir = Absolute(Options.JsonFile).parent_path();
  TJson Json = TJson::object();
  Json["name"] = Text(Project.ProjectName());
  Json["author"] = Text(Project.AuthorText());
  int Year = 0, Month = 0, Day = 0;
  DecodeDate(Project.Date, Year, Month, Day);
  char Date[16];
  std::snprintf(Date, sizeof Date, "%04d-%02d-%02d", Year, Month, Day);
  Json["date"] = Date;
  Json["description"] = TJson::array();
  for (const std::string& Line : Project.Description->Lines)
    Json["description"].push_back(Text(Line));
  Json["databases"] = TJson::array();
  for (const std::string& File : Options.Databases)
    Json["databases"].push_back(PathFrom(JsonDir, File));
  const TExporter Exporter(Project, Options);
  Json["production"] = Exporter.Items(*Project.ProductNode);
  Json["use"] = Exporter.Items(*Project.UseNode);
  TJson Product = TJson::object();
  AddShares(Product, *Project.ProductNode);
  if (Product.contains("disposal")) Json["disposal"] = Product["disposal"];
  return Json.dump(2) + "\n";
}
