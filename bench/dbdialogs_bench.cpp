// SPDX-License-Identifier: GPL-3.0-or-later
// The process browser at the size of a real database: 20,000 processes over
// the five standard categories and 200 sub-categories, made by the CSV import
// that "vantor-cli db build" uses. Opening and merging must stay well under
// a third of a second, a search keystroke under a frame, and painting must
// cost what is visible, not what the list holds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "databasedlgs.h"
#include "databaseform.h"
#include "dbimport.h"
#include "dialogservice.h"
#include "listbox.h"
#include "listboxmm.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

constexpr int ProcessCount = 20000;
constexpr int SubsPerCategory = 40;

const char* const Categories[5] = {"Materials", "Energy", "Transport", "Processing",
                                   "Services&Infrastructure"};
const char* const Words[10] = {"Aluminium", "Brass",   "Concrete", "Copper", "Glass",
                               "Paper",     "Polymer", "Steel",    "Timber", "Zinc"};
const char* const Units[5] = {"kg", "kWh", "tkm", "kg", "p"};

// The process name of row I: ten leading words, so that a first letter
// matches a tenth of a sub-category and a whole name matches one.
std::string ProcessName(int I) {
  return std::string(Words[(I / 200) % 10]) + " grade " + std::to_string(I);
}

std::string GeneratedCsv() {
  std::string Csv;
  for (size_t C = 0; C < std::size(ProcessCsvColumns); ++C)
    Csv += std::string(C ? "," : "") + ProcessCsvColumns[C];
  Csv += '\n';
  for (int I = 0; I < ProcessCount; ++I) {
    const int Cat = I % 5;
    const int Sub = (I / 5) % SubsPerCategory;
    Csv += std::string(Categories[Cat]) + ",Group " + std::to_string(Sub) + ',' + ProcessName(I) +
           ',' + Units[Cat] + ',' + std::to_string(0.001 * (I % 997)) + ',' +
           std::to_string(I % 89) + ",,,,,,,,,,,generated,\"process " + std::to_string(I) + "\"\n";
  }
  return Csv;
}

// One generated database file for every benchmark, and the program-wide
// objects the browser uses.
struct TWorld {
  TWorld() {
    CreateObjectStream();
    CreateUnitMM();
    CreateListBoxMM();
    TProcessImport Import = ImportProcessCsv(GeneratedCsv(), "Generated", "EF 3.1", 7, 45000);
    File = Dir.filePath("generated.vpd");
    ObjectStream->SaveToFile(Import.Db.get(), File.toStdString());
  }
  QTemporaryDir Dir;
  QString File;
  TScriptedDialogs Dialogs;
};

TWorld& World() {
  static TWorld W;
  return W;
}

std::unique_ptr<TVantDB> OpenGenerated() {
  std::unique_ptr<TVantDB> Db;
  if (!OpenDatabaseFile(nullptr, World().File, Db)) std::abort();
  return Db;
}

void BM_OpenAndMerge(benchmark::State& State) {
  World();
  TDatabaseForm Browser;
  for (auto _ : State) {
    std::unique_ptr<TVantDB> Db = OpenGenerated();
    Browser.AddDatabase(Db.get());
    State.PauseTiming();
    Browser.RemoveDatabase(Db.get());
    Db.reset();
    State.ResumeTiming();
  }
  State.counters["processes"] = ProcessCount;
}
BENCHMARK(BM_OpenAndMerge)->Unit(benchmark::kMillisecond);

void BM_Merge(benchmark::State& State) {
  World();
  TDatabaseForm Browser;
  std::unique_ptr<TVantDB> Db = OpenGenerated();
  for (auto _ : State) {
    Browser.AddDatabase(Db.get());
    State.PauseTiming();
    Browser.RemoveDatabase(Db.get());
    State.ResumeTiming();
  }
}
BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond);

void BM_CloseDatabase(benchmark::State& State) {
  World();
  TDatabaseForm Browser;
  for (auto _ : State) {
    State.PauseTiming();
    std::unique_ptr<TVantDB> Db = OpenGenerated();
    Browser.AddDatabase(Db.get());
    State.ResumeTiming();
    Browser.RemoveDatabase(Db.get());
    Db.reset();
  }
}
BENCHMARK(BM_CloseDatabase)->Unit(benchmark::kMillisecond);

// Opening the browser on a line's process: the lists are filled, the
// process is found and made current, and the window is painted.
void BM_ShowBrowserWithPreselection(benchmark::State& State) {
  World();
  TDatabaseForm Browser;
  std::unique_ptr<TVantDB> Db = OpenGenerated();
  Browser.AddDatabase(Db.get());
  Browser.show();
  // The last process of the last sub-category of the category.
  const int Last = ProcessCount - 5;
  for (auto _ : State) {
    Browser.Prepare(phProduction, 7, nkMaterial, ProcessName(Last), true);
    QImage Picture(Browser.size(), QImage::Format_RGB32);
    Browser.render(&Picture);
    benchmark::DoNotOptimize(Picture.constBits());
  }
  if (!Browser.NameListBox->FocusedItem() ||
      Browser.NameListBox->FocusedItem()->GetName() != ProcessName(Last))
    State.SkipWithError("the preselected process is not current");
  Browser.hide();
  Browser.RemoveDatabase(Db.get());
}
BENCHMARK(BM_ShowBrowserWithPreselection)->Unit(benchmark::kMillisecond);

// One keystroke in the browser's Search field with the repaint it causes, on
// 20,000 processes: "s" then "t" (a word start of a tenth of the names, across
// every category) and "grade 1407" (one name).
void BM_BrowserSearchKeystroke(benchmark::State& State) {
  World();
  TDatabaseForm Browser;
  std::unique_ptr<TVantDB> Db = OpenGenerated();
  Browser.AddDatabase(Db.get());
  Browser.Prepare(phProduction, 7, nkMaterial, std::string(), true);
  Browser.show();
  const QString Typed = State.range(0) ? QStringLiteral("grade 1407") : QStringLiteral("st");
  auto Paint = [&Browser] {
    QImage Picture(Browser.size(), QImage::Format_RGB32);
    Browser.render(&Picture);
    benchmark::DoNotOptimize(Picture.constBits());
  };
  for (auto _ : State) {
    State.PauseTiming();
    Browser.NameSearchField->setText(Typed.chopped(1));
    Paint();
    State.ResumeTiming();
    QTest::keyClick(Browser.NameSearchField, Typed.back().toLatin1());
    Paint();
  }
  State.SetLabel(State.range(0) ? "matches one" : "matches many");
  Browser.NameSearchField->clear();
  Browser.hide();
  Browser.RemoveDatabase(Db.get());
}
BENCHMARK(BM_BrowserSearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A list box alone, showing a list of Rows processes sorted by name, Height
// pixels high.
struct TProcessList {
  TProcessList(int Rows, int Height) {
    Names.Duplicates = true;
    Names.OwnsItems = true;
    for (int I = 0; I < Rows; ++I) Names.Add(std::make_unique<TObjStrObj>(0, ProcessName(I)));
    Box.OnGetItemStr = [](TTervaneListBox*, TQxObject* Item, std::string& S) {
      S = Item->GetName() + "\tkg\t0.0123";
    };
    Box.resize(500, Height);
    Box.SetCollection(&Names, false);
    Box.show();
  }
  ~TProcessList() { Box.SetCollection(nullptr, false); }
  void Paint() {
    QImage Picture(Box.size(), QImage::Format_RGB32);
    Box.render(&Picture);
    benchmark::DoNotOptimize(Picture.constBits());
  }
  TObjStrList Names;
  TTervaneListBox Box;
};

// One keystroke of search with the repaint it causes: "S" matches a tenth of
// the list, "Steel grade 1407" one process.
void BM_SearchKeystroke(benchmark::State& State) {
  World();
  TProcessList List(static_cast<int>(State.range(0)), 400);
  const std::string Typed = State.range(1) ? "Steel grade 1407" : "S";
  for (auto _ : State) {
    State.PauseTiming();
    List.Box.SetSearchStr(Typed.substr(0, Typed.size() - 1), true);
    List.Paint();
    State.ResumeTiming();
    QTest::keyClick(&List.Box, Typed.back());
    List.Paint();
  }
  State.SetLabel(State.range(1) ? "matches one" : "matches many");
}
BENCHMARK(BM_SearchKeystroke)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({ProcessCount, 0})
    ->Args({ProcessCount, 1})
    ->Unit(benchmark::kMicrosecond);

// Painting one screen: by rows held (the cost must not grow) and by rows
// visible (it grows with them).
void BM_PaintProcessList(benchmark::State& State) {
  World();
  TProcessList List(static_cast<int>(State.range(0)), static_cast<int>(State.range(1)));
  List.Box.SetItemIndex(static_cast<int>(State.range(0)) / 2);
  int Asked = 0;
  List.Box.OnGetItemStr = [&Asked](TTervaneListBox*, TQxObject* Item, std::string& S) {
    ++Asked;
    S = Item->GetName() + "\tkg\t0.0123";
  };
  for (auto _ : State) List.Paint();
  State.counters["rows_asked"] = benchmark::Counter(Asked, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintProcessList)
    ->Args({1000, 200})
    ->Args({ProcessCount, 200})
    ->Args({ProcessCount, 800})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
