// SPDX-License-Identifier: GPL-3.0-or-later
// chart: the chart that the chart window would show for a line of a
// project, written as a PNG, SVG or PDF file on the offscreen platform.
#include <CLI/CLI.hpp>

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QSaveFile>
#include <QString>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cliutil.h"
#include "commands.h"
#include "displaymode.h"
#include "nodechart.h"
#include "outputmm.h"
#include "pagemm.h"
#include "project.h"
#include "textutil.h"
#include "version.h"

namespace {

struct TChartOptions {
  std::string FileName;
  std::string Phase;
  std::string Line;
  std::string Type = "bar";
  bool Points = false;
  bool Co2 = false;
  bool Monochrome = false;
  bool NoAutoScale = false;
  int Width = 800;
  int Height = 500;
  std::string Output;
};

std::vector<std::string> SplitPath(const std::string& Path) {
  std::vector<std::string> Parts;
  size_t At = 0;
  while (At <= Path.size()) {
    size_t End = Path.find('/', At);
    if (End == std::string::npos) End = Path.size();
    if (End > At) Parts.push_back(Path.substr(At, End - At));
    At = End + 1;
  }
  return Parts;
}

bool UnderUse(const TVantNode& Node);

// The first line, depth-first, whose names from below Node down match Parts
// from Index on and that Accept takes. Names repeat (the Use node carries the
// Product's name), so a path that does not go on below one match tries the
// next.
template <class F>
TVantNode* FindPath(TVantNode& Node, const std::vector<std::string>& Parts, size_t Index,
                    const F& Accept) {
  if (Index == Parts.size()) return Accept(Node) ? &Node : nullptr;
  for (int I = 0; I < Node.ChildCount(); ++I) {
    TVantNode& Child = *Node.ChildAt(I);
    if (!SameName(Child.Name, Parts[Index])) continue;
    if (TVantNode* Found = FindPath(Child, Parts, Index + 1, Accept)) return Found;
  }
  return nullptr;
}

bool UnderUse(const TVantNode& Node) {
  for (const TVantNode* N = &Node; N; N = N->Parent)
    if (N->Kind == nkUse) return true;
  return false;
}

int PhaseOf(const std::string& Name) {
  if (Name == "production") return phProduction;
  if (Name == "use") return phUse;
  if (Name == "disposal") return phDisposal;
  return phLifeCycle;
}

bool WriteFile(const std::string& FileName, const QByteArray& Bytes) {
  QSaveFile File(QString::fromStdString(FileName));
  if (!File.open(QIODevice::WriteOnly)) return false;
  if (File.write(Bytes) != Bytes.size()) {
    File.cancelWriting();
    return false;
  }
  return File.commit();
}

std::string Extension(const std::string& FileName) {
  const size_t Dot = FileName.rfind('.');
  const size_t Slash = FileName.rfind('/');
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return "";
  std::string Ext = FileName.substr(Dot + 1);
  for (char& C : Ext) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Ext;
}

int Chart(const TChartOptions& Options) {
  const std::string Ext = Extension(Options.Output);
  if (Ext != "png" && Ext != "svg" && Ext != "pdf") {
    std::cerr << "-o: the file must end in .png, .svg or .pdf: " << Options.Output << '\n';
    return ExitUsage;
  }
  if (Options.Width < 100 || Options.Height < 100 || Options.Width > 10000 ||
      Options.Height > 10000) {
    std::cerr << "--width and --height: from 100 to 10000 pixels\n";
    return ExitUsage;
  }
  ShowCO2 = !Options.Points;
  TMessageLog Log;
  std::unique_ptr<TProject> Project = OpenProjectFile(Options.FileName);
  if (!Project) return ExitBadFile;
  CalculateAsOpened(*Project);

  // What the window is handed: a line and the phase of its page.
  TVantNode* Node = Project->Root.get();
  int Phase = Options.Phase.empty() ? phLifeCycle : PhaseOf(Options.Phase);
  if (!Options.Line.empty()) {
    const std::string Path = Utf8ToCp1252(Options.Line);
    const std::vector<std::string> Parts = SplitPath(Path);
    // With a phase named, a line of that phase's tree is wanted.
    auto Accept = [&](const TVantNode& Line) {
      if (Options.Phase.empty() || Phase == phLifeCycle) return true;
      return UnderUse(Line) == (Phase == phUse);
    };
    Node = Parts.empty() ? nullptr : FindPath(*Project->Root, Parts, 0, Accept);
    if (!Node && !Parts.empty() && SameName(Parts.front(), Project->Root->Name))
      Node = FindPath(*Project->Root, Parts, 1, Accept);
    if (!Node) return Fail("No line of the project has the path " + Path + ".");
    // Without a phase, the page the line stands on.
    if (Options.Phase.empty() || Phase == phLifeCycle)
      Phase = Node->Kind == nkLifeCycle ? phLifeCycle : UnderUse(*Node) ? phUse : phProduction;
  } else if (Phase == phProduction || Phase == phDisposal) {
    Node = Project->ProductNode;
  } else if (Phase == phUse) {
    Node = Project->UseNode;
  }

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int Argc = 1;
  char Name[] = "vantor-cli";
  char* Argv[] = {Name, nullptr};
  QGuiApplication App(Argc, Argv);

  TGraphChart Graph;
  Graph.ChartType = Options.Type == "pie" ? ctPie : ctBar;
  std::string Method;
  Project->MethodName(Method);
  FillNodeChart(Graph, ChartedLine(Node), Phase, Method, Project->PhaseRanges[rgLifeCycle],
                !Options.NoAutoScale);
  const QFont Font = QGuiApplication::font();
  const QPalette Palette = QGuiApplication::palette();
  const QSize Size(Options.Width, Options.Height);

  try {
    if (Ext == "png") {
      QByteArray Png;
      QBuffer Buffer(&Png);
      Buffer.open(QIODevice::WriteOnly);
      ChartPicture(Graph, Font, Palette, Options.Monochrome, Size).save(&Buffer, "PNG");
      if (!WriteFile(Options.Output, Png))
        return Fail("Cannot write " + Utf8ToCp1252(Options.Output) + ".");
    } else if (Ext == "svg") {
      if (!WriteFile(Options.Output,
                     ChartSvgPicture(Graph, Font, Palette, Options.Monochrome, Size)))
        return Fail("Cannot write " + Utf8ToCp1252(Options.Output) + ".");
    } else {
      TOutputMM Output;
      auto Printer = std::make_unique<TPageMM>(QFont(QStringLiteral("Arial"), 8));
      Printer->PdfFileName = Options.Output;
      Output.SetPrintModule(std::move(Printer));
      if (!PrintChart(Graph, Output, ProgramTitle, TranslateText("Chart")))
        return Fail("Cannot write " + Utf8ToCp1252(Options.Output) + ".");
    }
  } catch (const std::exception& E) {
    return Fail(E.what());
  }
  return ExitOk;
}

}  // namespace

void AddChartCommand(CLI::App& App, int& Result) {
  auto Options = std::make_shared<TChartOptions>();
  auto* Command =
      App.add_subcommand("chart", "Draw the chart of a project line as the chart window shows it");
  Command->add_option("PROJECT", Options->FileName, "Project file (.vpj)")->required();
  Command->add_option("--phase", Options->Phase, "Page whose chart is drawn")
      ->check(CLI::IsMember({"life-cycle", "production", "use", "disposal"}));
  Command->add_option("--line", Options->Line,
                      "Line by its path of names, such as Product/Housing (a process line "
                      "charts its parent)");
  Command->add_option("--type", Options->Type, "Chart type")->check(CLI::IsMember({"bar", "pie"}));
  AddUnitFlags(*Command, Options->Co2, Options->Points);
  Command->add_flag("--mono", Options->Monochrome,
                    "Hatch patterns instead of colours (PNG, SVG; paper follows the printer)");
  Command->add_flag("--no-autoscale", Options->NoAutoScale,
                    "The axis of the whole life cycle, as with Auto scale off");
  Command->add_option("--width", Options->Width, "Picture width in pixels (PNG, SVG)");
  Command->add_option("--height", Options->Height, "Picture height in pixels (PNG, SVG)");
  Command->add_option("-o,--output", Options->Output, "Output file: .png, .svg or .pdf")
      ->required();
  Command->callback([Options, &Result] { Result = ::Chart(*Options); });
}
