#include "kelgraph.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSvgGenerator>
#include <QToolTip>

#include "outputmm.h"
#include "printmm.h"
#include "qttext.h"
#include "textutil.h"

namespace {

// Pictures and paper: black on white.
constexpr TGraphColors PaperColors(bool Monochrome) {
  return TGraphColors{clWhite, clBlack, Monochrome};
}

}  // namespace

TKelGraph::TKelGraph(QWidget* Parent) : TScrollView(Parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  SetColor(clBtnFace);
  resize(100, 100);
  setMouseTracking(true);
}

TKelGraph::~TKelGraph() = default;

void TKelGraph::SetChartType(int Type) {
  Graph.ChartType = Type == ctPie || Type == ctHorizontalBar ? Type : ctBar;
  if (IsReady) {
    LayOutForScreen();
    viewport()->update();
  }
}

void TKelGraph::MarkReady() {
  IsReady = true;
  Refresh();
}

void TKelGraph::Refresh() {
  Graph.ComputeStatistics();
  if (!IsReady) return;
  LayOutForScreen();
  viewport()->update();
}

void TKelGraph::LayOutForScreen() {
  if (LayingOut) return;
  LayingOut = true;
  Canvas().SetFont(font());
  Graph.Layout(Canvas(), {0, 0, ClientWidth(), ClientHeight()});
  LayingOut = false;
}

void TKelGraph::resizeEvent(QResizeEvent* Event) {
  TScrollView::resizeEvent(Event);
  if (IsReady) LayOutForScreen();
}

void TKelGraph::Paint(const TRect& Area) {
  TScrollView::Paint(Area);
  if (!IsReady) return;
  Graph.Draw(Canvas(), TGraphColors{clBtnFace, clBtnText, false});
}

bool TKelGraph::viewportEvent(QEvent* Event) {
  if (Event->type() == QEvent::ToolTip) {
    auto* Help = static_cast<QHelpEvent*>(Event);
    const int Item = ItemAt(Help->pos());
    if (Item < 0) {
      QToolTip::hideText();
    } else {
      const THeading& Head = Graph.Item(Item);
      std::string Text = Head.Name + ": " + Graph.FormatValue(Head.Total);
      if (!Graph.AxisUnitText.empty()) Text += " " + Graph.AxisUnitText;
      QToolTip::showText(Help->globalPos(), QtText(Text), viewport());
    }
    return true;
  }
  return TScrollView::viewportEvent(Event);
}

void TKelGraph::DrawOn(QPainter& Painter, const QRect& Rect, const TGraphColors& Colors) const {
  TQxCanvas PictureCanvas(font(), &Painter);
  PictureCanvas.Palette = palette();
  Painter.fillRect(Rect, PictureCanvas.Resolve(Colors.Background));
  Graph.ComputeStatistics();
  Graph.Layout(PictureCanvas, TRect::FromQRect(Rect));
  Graph.Draw(PictureCanvas, Colors);
  PictureCanvas.SetPainter(nullptr);
}

QImage TKelGraph::Picture(bool Monochrome, QSize Size) const {
  if (Size.isEmpty()) Size = viewport()->size();
  QImage Image(Size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  Image.fill(Qt::white);
  {
    QPainter Painter(&Image);
    DrawOn(Painter, Image.rect(), PaperColors(Monochrome));
  }
  const_cast<TKelGraph*>(this)->LayOutForScreen();
  return Image;
}

QByteArray TKelGraph::SvgPicture(bool Monochrome, QSize Size) const {
  if (Size.isEmpty()) Size = viewport()->size();
  Size = Size.expandedTo(QSize(1, 1));
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QSvgGenerator Generator;
  Generator.setOutputDevice(&Buffer);
  Generator.setSize(Size);
  Generator.setViewBox(QRect(QPoint(0, 0), Size));
  Generator.setTitle(QStringLiteral("Chart"));
  Generator.setDescription(QtText(Graph.FooterText));
  {
    QPainter Painter(&Generator);
    DrawOn(Painter, QRect(QPoint(0, 0), Size), PaperColors(Monochrome));
  }
  const_cast<TKelGraph*>(this)->LayOutForScreen();
  return Bytes;
}

void TKelGraph::CopyPicture(bool Monochrome) {
  const QImage Image = Picture(Monochrome);
  QByteArray Png;
  {
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
  }
  auto* Data = new QMimeData;
  Data->setImageData(Image);
  Data->setData(QStringLiteral("image/png"), Png);
  // The vector form keeps the chart sharp in office documents.
  Data->setData(QStringLiteral("image/svg+xml"), SvgPicture(Monochrome));
  QApplication::clipboard()->setMimeData(Data);
}

bool TKelGraph::Print(TOutputMM& Output) {
  auto* Printer = dynamic_cast<TPrintMM*>(Output.PrintModule());
  if (!Printer) return false;
  Output.Mode = omPrinter;
  Output.Title = PrintTitle;
  Output.Subtitle = PrintHeading;
  // Lay out again for the screen whatever happens on the way.
  struct TRelayout {
    TKelGraph& Graph;
    ~TRelayout() {
      if (Graph.IsReady) Graph.LayOutForScreen();
    }
  } Relayout{*this};
  if (!Output.BeginOutput()) return false;
  do {
    // The empty line starts every further copy on a new page.
    Output.AddLastField("");
    QPainter* P = Printer->Canvas();
    if (!P || Printer->Aborted()) continue;
    const int32_t Th = Printer->LineHeight(), Cw = Printer->AverageCharWidth();
    const bool Landscape = Printer->PageWidth() > Printer->PageHeight();
    const int32_t Height = Landscape ? Printer->PageHeight() - 6 * Th : Printer->PageHeight() / 2;
    const TRect Rect{8 * Cw, 8 * Th, Printer->PageWidth() - 5 * Cw, Height};
    TQxCanvas PrintCanvas(Printer->PrintFont(), P);
    Graph.ComputeStatistics();
    P->save();
    P->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (Graph.Layout(PrintCanvas, Rect))
      Graph.Draw(PrintCanvas, PaperColors(Printer->Colors() < 3));
    else
      DrawTextIn(PrintCanvas, TranslateText("Invalid data"),
                 {8 * Cw, 8 * Th, Printer->PageWidth() - 5 * Cw, 9 * Th},
                 dtLeft | dtSingleLine | dtNoClip, clBlack, clWhite);
    P->restore();
    PrintCanvas.SetPainter(nullptr);
  } while (!Output.EndOutput());
  return true;
}
