// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportanalysis.h"

#include <algorithm>
#include <filesystem>

#include "contributions.h"
#include "project.h"
#include "textutil.h"
#include "vantnode.h"

namespace {

std::string Text(const std::string& Cp1252) {
  return Cp1252ToUtf8(Cp1252);
}

TExportColumn TextColumn(const char* Name) {
  return {Name, {}, false};
}
TExportColumn NumberColumn(const char* Name, const std::string& Unit) {
  return {Name, Unit, true};
}

TExportCell Marker(bool Unknown, const TExportDocument& Document) {
  return TExportCell::Txt(Unknown ? Document.UnknownMarker : std::string());
}

// A file is named without its folder, as in the provenance.
std::string FileNameOf(const std::string& Path) {
  return std::filesystem::path(Path).filename().string();
}

std::string PathText(const std::vector<std::string>& Path) {
  std::string Joined;
  for (const std::string& Name : Path) Joined += (Joined.empty() ? "" : "/") + Text(Name);
  return Joined;
}

// The analysis tables come after the results and before the databases and
// the provenance, which speak of the whole export.
void Insert(TExportDocument& Document, TExportTable Table) {
  auto Place = std::find_if(Document.Tables.begin(), Document.Tables.end(),
                            [](const TExportTable& T) { return T.Name == "databases"; });
  Document.Tables.insert(Place, std::move(Table));
}

}  // namespace

void AddContributionsTable(TExportDocument& Document, const TProject& Project) {
  const TContributionList List = Contributions(Project, TContributionGrouping::Line);
  const std::string Unit = Text(List.Unit);
  TExportTable Table;
  Table.Name = "contributions";
  Table.Caption = "Contributions to the life cycle, by line";
  Table.Columns = {NumberColumn("rank", ""),
                   TextColumn("phase"),
                   TextColumn("path"),
                   TextColumn("name"),
                   NumberColumn("impact", Unit),
                   NumberColumn("share", ""),
                   NumberColumn("cumulative_share", ""),
                   TextColumn("unknown")};
  // Without a life-cycle total there are no shares: their cells stay empty.
  auto Share = [&](double Value) {
    return List.HasShares ? TExportCell::Num(Value) : TExportCell{};
  };
  int Rank = 0;
  for (const TContribution& Item : List.Items)
    Table.AddRow() = {TExportCell::Num(++Rank),
                      TExportCell::Txt(PhaseKey(Item.Phase)),
                      TExportCell::Txt(PathText(ContributionPath(List, Item))),
                      TExportCell::Txt(Text(ContributionName(List, Item))),
                      TExportCell::Num(Item.Impact),
                      Share(Item.Share),
                      Share(Item.CumulativeShare),
                      Marker(Item.Unknown, Document)};
  Insert(Document, std::move(Table));
}

void AddComparisonTables(TExportDocument& Document, const std::vector<TExportVariant>& Variants,
                         const std::string& Unit) {
  if (Variants.empty()) return;
  TExportTable Totals;
  Totals.Name = "comparison";
  Totals.Caption = "Comparison with design variants";
  Totals.Columns = {TextColumn("file"),
                    TextColumn("name"),
                    TextColumn("method"),
                    TextColumn("phase"),
                    NumberColumn("total", Unit),
                    TextColumn("unknown"),
                    NumberColumn("difference", Unit),
                    NumberColumn("difference_percent", "%")};
  const TPhaseTotals& Base = Variants.front().Result.Totals;
  for (const TExportVariant& Variant : Variants) {
    const TVariantComparison& R = Variant.Result;
    const struct {
      const char* Phase;
      double Base, Total, Difference;
      bool Unknown;
    } Phases[] = {
        {"production", Base.Production, R.Totals.Production, R.Difference.Production,
         R.Unknown.Production},
        {"use", Base.Use, R.Totals.Use, R.Difference.Use, R.Unknown.Use},
        {"disposal", Base.Disposal, R.Totals.Disposal, R.Difference.Disposal, R.Unknown.Disposal},
        {"life_cycle", Base.LifeCycle, R.Totals.LifeCycle, R.Difference.LifeCycle,
         R.Unknown.LifeCycle},
    };
    for (const auto& Phase : Phases) {
      // A variant of another method is shown, not compared: no difference.
      TExportCell Difference, Percent;
      if (R.SameMethod) {
        Difference = TExportCell::Num(Phase.Difference);
        double Share = 0;
        if (DifferencePercent(Phase.Base, Phase.Difference, Share))
          Percent = TExportCell::Num(Share);
      }
      Totals.AddRow() = {TExportCell::Txt(FileNameOf(Variant.FileName)),
                         TExportCell::Txt(Text(R.ProjectName)),
                         TExportCell::Txt(Text(R.Method)),
                         TExportCell::Txt(Phase.Phase),
                         TExportCell::Num(Phase.Total),
                         Marker(Phase.Unknown, Document),
                         Difference,
                         Percent};
    }
  }
  Insert(Document, std::move(Totals));

  TExportTable Changes;
  Changes.Name = "comparison-changes";
  Changes.Caption = "What differs from the baseline";
  Changes.Columns = {TextColumn("file"),          TextColumn("name"),   TextColumn("path"),
                     TextColumn("change"),        TextColumn("before"), TextColumn("after"),
                     NumberColumn("effect", Unit)};
  for (const TExportVariant& Variant : Variants)
    for (const TLineChange& Change : Variant.Result.Changes)
      Changes.AddRow() = {
          TExportCell::Txt(FileNameOf(Variant.FileName)),
          TExportCell::Txt(Text(Variant.Result.ProjectName)),
          TExportCell::Txt(PathText(Change.Path)),
          TExportCell::Txt(ChangeKindName(Change.Kind)),
          Change.Kind == TChangeKind::Added ? TExportCell{} : TExportCell::Txt(Text(Change.Before)),
          Change.Kind == TChangeKind::Removed ? TExportCell{}
                                              : TExportCell::Txt(Text(Change.After)),
          TExportCell::Num(Change.Effect)};
  Insert(Document, std::move(Changes));
}
