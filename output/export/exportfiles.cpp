// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportfiles.h"

#include <xlsxwriter.h>

#include <locale.h>
#include <QByteArray>
#include <QGuiApplication>
#include <clocale>

#include "nodechart.h"
#include "project.h"
#include "textutil.h"
#include "vantnode.h"

namespace {

// libxlsxwriter writes numbers with printf, which takes the locale's decimal
// separator: the workbook is written in the C locale, on this thread only.
class TCLocaleScope {
 public:
  TCLocaleScope() : C(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
    if (C) Previous = uselocale(C);
  }
  ~TCLocaleScope() {
    if (!C) return;
    uselocale(Previous);
    freelocale(C);
  }
  TCLocaleScope(const TCLocaleScope&) = delete;
  TCLocaleScope& operator=(const TCLocaleScope&) = delete;

 private:
  locale_t C;
  locale_t Previous = nullptr;
};

std::string TotalsText(const TProject& Project, const TVantNode& Node, int Phase) {
  std::string Text;
  const std::string Unit = Cp1252ToUtf8(Project.DisplayUnitText());
  auto Add = [&](const std::string& Name, double Value) {
    if (!Text.empty()) Text += "; ";
    Text += Name + ": " + ExportNumber(Value) + " " + Unit;
  };
  if (Phase == phLifeCycle) {
    Add("Production", Project.ProductNode->Production);
    Add("Use", Project.UseNode->Production);
    Add("Disposal", Project.ProductNode->Disposal);
    Add("Life cycle", Project.Root->Result(0));
    return Text;
  }
  for (int I = 0; I < Node.ChildCount(); ++I)
    Add(Cp1252ToUtf8(Node.ChildAt(I)->Name), Node.ChildAt(I)->Production);
  Add("Production", Node.Production);
  return Text;
}

}  // namespace

std::string WriteXlsxFile(const TExportDocument& Document, const std::string& FileName) {
  TCLocaleScope CLocale;
  lxw_workbook_options Options{};
  Options.constant_memory = LXW_FALSE;
  lxw_workbook* Book = workbook_new_opt(FileName.c_str(), &Options);
  if (!Book) return "Cannot write " + FileName + ".";
  lxw_format* Header = workbook_add_format(Book);
  format_set_bold(Header);
  format_set_bg_color(Header, 0xEEEEEE);
  format_set_bottom(Header, LXW_BORDER_THIN);
  lxw_format* Unknown = workbook_add_format(Book);
  format_set_align(Unknown, LXW_ALIGN_RIGHT);
  for (const TExportTable& Table : Document.Tables) {
    lxw_worksheet* Sheet = workbook_add_worksheet(Book, Table.Name.c_str());
    if (!Sheet) {
      workbook_close(Book);
      return "Cannot write " + FileName + ": the sheet name " + Table.Name + " is not allowed.";
    }
    for (size_t C = 0; C < Table.Columns.size(); ++C) {
      const TExportColumn& Column = Table.Columns[C];
      worksheet_write_string(Sheet, 0, static_cast<lxw_col_t>(C), Column.Header().c_str(), Header);
      const double Width = Column.Numeric ? 14 : Column.Name == "path" ? 40 : 18;
      worksheet_set_column(Sheet, static_cast<lxw_col_t>(C), static_cast<lxw_col_t>(C), Width,
                           nullptr);
    }
    worksheet_freeze_panes(Sheet, 1, 0);
    lxw_row_t Row = 1;
    for (const auto& Cells : Table.Rows) {
      for (size_t C = 0; C < Cells.size(); ++C) {
        const TExportCell& Cell = Cells[C];
        const auto Col = static_cast<lxw_col_t>(C);
        switch (Cell.Kind) {
          case TExportCell::Number:
            worksheet_write_number(Sheet, Row, Col, Cell.Value, nullptr);
            break;
          case TExportCell::Text:
            if (!Cell.Str.empty())
              worksheet_write_string(Sheet, Row, Col, Cell.Str.c_str(), nullptr);
            break;
          case TExportCell::Unknown:
            worksheet_write_string(Sheet, Row, Col, Document.UnknownMarker.c_str(), Unknown);
            break;
          case TExportCell::Empty:
            break;
        }
      }
      ++Row;
    }
  }
  const lxw_error Error = workbook_close(Book);
  if (Error != LXW_NO_ERROR) return "Cannot write " + FileName + ": " + lxw_strerror(Error) + ".";
  return {};
}

std::vector<THtmlFigure> ExportFigures(TProject& Project) {
  std::vector<THtmlFigure> Figures;
  std::string Method;
  Project.MethodName(Method);
  const struct {
    TVantNode* Node;
    int Phase;
    const char* Caption;
  } Charts[] = {{Project.Root.get(), phLifeCycle, "The life cycle by phase"},
                {Project.ProductNode, phProduction, "The production by its lines"}};
  for (const auto& Chart : Charts) {
    TGraphChart Graph;
    Graph.ChartType = ctBar;
    FillNodeChart(Graph, ChartedLine(Chart.Node), Chart.Phase, Method,
                  Project.PhaseRanges[rgLifeCycle], true);
    const QByteArray Svg = ChartSvgPicture(Graph, QGuiApplication::font(),
                                           QGuiApplication::palette(), false, QSize(800, 500));
    Figures.push_back(
        {Chart.Caption, Svg.toStdString(), TotalsText(Project, *Chart.Node, Chart.Phase)});
  }
  return Figures;
}
