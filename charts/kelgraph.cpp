// SPDX-License-Identifier: GPL-3.0-or-later
#include "kelgraph.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include "nodechart.h"
#include "qttext.h"
#include "textutil.h"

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

QImage TKelGraph::Picture(bool Monochrome, QSize Size) const {
  if (Size.isEmpty()) Size = viewport()->size();
  QImage Image = ChartPicture(Graph, font(), palette(), Monochrome, Size);
  const_cast<TKelGraph*>(this)->LayOutForScreen();
  return Image;
}

QByteArray TKelGraph::SvgPicture(bool Monochrome, QSize Size) const {
  if (Size.isEmpty()) Size = viewport()->size();
  QByteArray Bytes = ChartSvgPicture(Graph, font(), palette(), Monochrome, Size);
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
  // Lay out again for the screen whatever happens on the way.
  struct TRelayout {
    TKelGraph& Graph;
    ~TRelayout() {
      if (Graph.IsReady) Graph.LayOutForScreen();
    }
  } Relayout{*this};
  return PrintChart(Graph, Output, PrintTitle, PrintHeading);
}
