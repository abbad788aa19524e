// SPDX-License-Identifier: GPL-3.0-or-later
#include "htmlexport.h"

namespace {

const char* const Style = R"(
body{font-family:"DejaVu Sans",Arial,Helvetica,sans-serif;margin:1em;color:#222;background:#fff;
line-height:1.35}
h1{font-size:1.5em;margin:0 0 .5em}
h2{font-size:1.15em;margin:1.5em 0 .4em;border-bottom:1px solid #bbb}
.scroll{overflow-x:auto;max-width:100%}
table{border-collapse:collapse;font-size:.9em}
th,td{border:1px solid #ccc;padding:.2em .45em;vertical-align:top}
th{background:#eee;text-align:left;white-space:nowrap}
td.n{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}
figure{margin:1em 0}
figure svg{width:100%;height:auto;max-width:50em;display:block}
figcaption{font-size:.9em;color:#555}
@media print{body{margin:0;font-size:9pt}.scroll{overflow:visible}thead{display:table-header-group}
tr,figure{page-break-inside:avoid}h2{page-break-after:avoid}}
)";

std::string Cell(const TExportCell& Cell, const std::string& UnknownMarker) {
  switch (Cell.Kind) {
    case TExportCell::Number:
      return "<td class=\"n\">" + ExportNumber(Cell.Value) + "</td>";
    case TExportCell::Text:
      return "<td>" + HtmlEscape(Cell.Str) + "</td>";
    case TExportCell::Unknown:
      return "<td class=\"n\">" + HtmlEscape(UnknownMarker) + "</td>";
    case TExportCell::Empty:
      break;
  }
  return "<td></td>";
}

void AppendTable(std::string& Html, const TExportTable& Table, const std::string& UnknownMarker) {
  Html += "<section id=\"" + HtmlEscape(Table.Name) + "\">\n<h2>" + HtmlEscape(Table.Caption) +
          "</h2>\n<div class=\"scroll\"><table>\n<thead><tr>";
  for (const TExportColumn& Column : Table.Columns)
    Html += "<th>" + HtmlEscape(Column.Header()) + "</th>";
  Html += "</tr></thead>\n<tbody>\n";
  for (const auto& Row : Table.Rows) {
    Html += "<tr>";
    for (const TExportCell& C : Row) Html += Cell(C, UnknownMarker);
    Html += "</tr>\n";
  }
  Html += "</tbody></table></div>\n</section>\n";
}

// The SVG as it stands inside the page: no XML declaration or document type,
// and its description replaced by the figure's.
std::string InlineSvg(const THtmlFigure& Figure) {
  std::string Svg = Figure.Svg;
  const size_t Start = Svg.find("<svg");
  if (Start == std::string::npos) return {};
  Svg.erase(0, Start);
  const std::string Desc = "<desc>" + HtmlEscape(Figure.Description) + "</desc>";
  const size_t DescAt = Svg.find("<desc>");
  const size_t DescEnd = Svg.find("</desc>");
  if (DescAt != std::string::npos && DescEnd != std::string::npos && DescEnd > DescAt) {
    Svg.replace(DescAt, DescEnd + 7 - DescAt, Desc);
  } else if (const size_t Open = Svg.find('>'); Open != std::string::npos) {
    Svg.insert(Open + 1, "\n" + Desc);
  }
  return Svg;
}

}  // namespace

std::string HtmlEscape(const std::string& Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (char C : Text) {
    switch (C) {
      case '&':
        Out += "&amp;";
        break;
      case '<':
        Out += "&lt;";
        break;
      case '>':
        Out += "&gt;";
        break;
      case '"':
        Out += "&quot;";
        break;
      case '\'':
        Out += "&#39;";
        break;
      default:
        // Control characters are no XML; a damaged name must not break the page.
        if (static_cast<unsigned char>(C) < 0x20 && C != '\t' && C != '\n' && C != '\r')
          Out += "\xEF\xBF\xBD";
        else
          Out += C;
    }
  }
  return Out;
}

std::string HtmlDocument(const TExportDocument& Document, const std::vector<THtmlFigure>& Figures,
                         const std::string& After) {
  std::string Html;
  Html.reserve(1 << 16);
  Html +=
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
      "<meta charset=\"utf-8\"/>\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>" +
      HtmlEscape(Document.Title) + "</title>\n<style>" + Style + "</style>\n</head>\n<body>\n<h1>" +
      HtmlEscape(Document.Title) + "</h1>\n";
  const bool HasAfter = Document.Find(After) != nullptr;
  for (size_t I = 0; I < Document.Tables.size(); ++I) {
    const TExportTable& Table = Document.Tables[I];
    AppendTable(Html, Table, Document.UnknownMarker);
    if (Table.Name == After || (!HasAfter && I == 0))
      for (const THtmlFigure& Figure : Figures)
        Html += "<figure>\n" + InlineSvg(Figure) + "\n<figcaption>" + HtmlEscape(Figure.Caption) +
                "</figcaption>\n</figure>\n";
  }
  Html += "</body>\n</html>\n";
  return Html;
}
