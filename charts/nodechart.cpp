// SPDX-License-Identifier: GPL-3.0-or-later
#include "nodechart.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <exception>

#include "indicator.h"
#include "outputmm.h"
#include "pagemm.h"
#include "qttext.h"
#include "textutil.h"
#include "unitmm.h"

namespace {

bool UnknownStatus(const TVantNode& Node) {
  return Node.Status == 1 || Node.Status == 2;
}

// A name followed by the unknown character when its value rests on an
// unknown one.
std::string Marked(const std::string& Name, bool Unknown) {
  return Unknown ? Name + " " + UnknownChar() : Name;
}

// Calls Visit(name, value) for each line of the chart of Node on Phase.
template <class F>
void ChartLines(const TVantNode& Node, int Phase, F&& Visit) {
  const int Which = Phase == phDisposal ? 1 : 0;
  if (Node.Kind == nkLifeCycle) {
    const TVantNode* Product = Node.ChildAt(0);
    const TVantNode* Use = Node.ChildAt(1);
    Visit(Marked(TranslateText(PhaseName(phProduction)), Product && Product->ProductionUnknown()),
          Product ? Product->Production : 0.0);
    Visit(Marked(TranslateText(PhaseName(phUse)), Use && Use->ProductionUnknown()),
          Use ? Use->Production : 0.0);
    Visit(Marked(TranslateText(PhaseName(phDisposal)), UnknownStatus(Node)),
          Product ? Product->Disposal : 0.0);
    return;
  }
  for (int I = 0; I < Node.ChildCount(); ++I) {
    const TVantNode& Child = *Node.ChildAt(I);
    if (!Child.BelongsToPhase(Phase)) continue;
    Visit(
        Marked(Child.Name, Phase == phDisposal ? UnknownStatus(Child) : Child.ProductionUnknown()),
        Child.Result(Which));
  }
}

}  // namespace

TVantNode* ChartedLine(TVantNode* Node) {
  if (Node && Node->Kind >= nkMaterial && Node->Kind <= nkAdditionalLca && Node->Parent)
    return Node->Parent;
  return Node;
}

void FillNodeChart(TGraphChart& Chart, const TVantNode* Node, int Phase, const std::string& Method,
                   const TRange& LifeCycleRange, bool AutoScale) {
  Chart.ValueText = [](double X) { return ImpactText(X); };
  if (!Node) {
    Chart.AxisUnitText.clear();
    Chart.FooterText.clear();
    Chart.SetGridSize(0, 0);
    Chart.ComputeStatistics();
    return;
  }
  const int Which = Phase == phDisposal ? 1 : 0;
  bool Unknown = false;
  if (Node->Kind == nkLifeCycle) {
    Unknown = UnknownStatus(*Node);
  } else if (Phase == phDisposal) {
    for (int I = 0; I < Node->ChildCount(); ++I)
      if (Node->ChildAt(I)->BelongsToPhase(phDisposal) && UnknownStatus(*Node->ChildAt(I)))
        Unknown = true;
  }
  // In the user's language, as the program's other texts.
  const std::string Status =
      Unknown ? TranslateText(".  #: One or more disposal indicator values are unknown.") : "";
  std::string PhaseText;
  try {
    PhaseText = TranslateText(PhaseName(Phase));
  } catch (const std::exception&) {
    // A phase outside the table has no name.
  }
  Chart.FooterText =
      FormatMsg("%s:  %s,  Method: %s", {PhaseText, Node->NameWithResult(Which), Method}) + Status;

  double Smallest = 0, Largest = 0;
  bool First = true;
  int Count = 0;
  ChartLines(*Node, Phase, [&](const std::string&, double Value) {
    Smallest = First ? Value : std::min(Smallest, Value);
    Largest = First ? Value : std::max(Largest, Value);
    First = false;
    ++Count;
  });

  int16_t Unit = Node->ResultUnit;
  double Factor = 1;
  Chart.AutoScale = AutoScale;
  if (AutoScale) {
    if (UnitMM) UnitMM->AutoScaleUnit(Unit, Factor, std::max(std::fabs(Smallest), Largest));
  } else {
    Chart.FixedMin = LifeCycleRange.Min;
    Chart.FixedMax = LifeCycleRange.Max;
  }

  Chart.SetGridSize(1, Count);
  Chart.AxisUnitText = UnitMM ? UnitMM->UnitName(Unit) : std::string();
  int Item = 0;
  ChartLines(*Node, Phase, [&](const std::string& Name, double Value) {
    Chart.SetItemName(Item, Name);
    Chart.SetValue(0, Item, AutoScale ? Value * Factor : Value);
    ++Item;
  });
  Chart.ComputeStatistics();
}

TGraphColors PaperColors(bool Monochrome) {
  return TGraphColors{clWhite, clBlack, Monochrome};
}

void DrawChartOn(TGraphChart& Chart, QPainter& Painter, const QFont& Font, const QPalette& Palette,
                 const QRect& Rect, const TGraphColors& Colors) {
  TQxCanvas PictureCanvas(Font, &Painter);
  PictureCanvas.Palette = Palette;
  Painter.fillRect(Rect, PictureCanvas.Resolve(Colors.Background));
  Chart.ComputeStatistics();
  Chart.Layout(PictureCanvas, TRect::FromQRect(Rect));
  Chart.Draw(PictureCanvas, Colors);
  PictureCanvas.SetPainter(nullptr);
}

QImage ChartPicture(TGraphChart& Chart, const QFont& Font, const QPalette& Palette, bool Monochrome,
                    QSize Size) {
  QImage Image(Size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  Image.fill(Qt::white);
  {
    QPainter Painter(&Image);
    DrawChartOn(Chart, Painter, Font, Palette, Image.rect(), PaperColors(Monochrome));
  }
  return Image;
}

QByteArray ChartSvgPicture(TGraphChart& Chart, const QFont& Font, const QPalette& Palette,
                           bool Monochrome, QSize Size) {
  Size = Size.expandedTo(QSize(1, 1));
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QSvgGenerator Generator;
  Generator.setOutputDevice(&Buffer);
  Generator.setSize(Size);
  Generator.setViewBox(QRect(QPoint(0, 0), Size));
  Generator.setTitle(QStringLiteral("Chart"));
  Generator.setDescription(QtText(Chart.FooterText));
  {
    QPainter Painter(&Generator);
    DrawChartOn(Chart, Painter, Font, Palette, QRect(QPoint(0, 0), Size), PaperColors(Monochrome));
  }
  return Bytes;
}

bool PrintChart(TGraphChart& Chart, TOutputMM& Output, const std::string& Title,
                const std::string& Heading) {
  auto* Printer = dynamic_cast<TPageMM*>(Output.PrintModule());
  if (!Printer) return false;
  Output.Mode = omPrinter;
  Output.Title = Title;
  Output.Subtitle = Heading;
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
    Chart.ComputeStatistics();
    P->save();
    P->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (Chart.Layout(PrintCanvas, Rect))
      Chart.Draw(PrintCanvas, PaperColors(Printer->Colors() < 3));
    else
      DrawTextIn(PrintCanvas, TranslateText("Invalid data"),
                 {8 * Cw, 8 * Th, Printer->PageWidth() - 5 * Cw, 9 * Th},
                 dtLeft | dtSingleLine | dtNoClip, clBlack, clWhite);
    P->restore();
    PrintCanvas.SetPainter(nullptr);
  } while (!Output.EndOutput());
  return true;
}
