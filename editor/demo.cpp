// A window with an edit view laid out as the phase pages are: a heading block,
// a block of lines with a name, an amount, a unit, a computed score and an
// insert row, a block with a multi-line note, and a block of totals. For trying
// the editor by hand; with --grab FILE.png it renders the window offscreen into
// a picture and exits.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "collection.h"
#include "editview.h"

namespace {

enum : int32_t { HeaderBlock = 1, LinesBlock = 2, NotesBlock = 3, TotalsBlock = 4 };

struct TDemoData {
  std::map<std::tuple<int32_t, int, int>, std::string> Texts;
  TQxStrings Note;
};

void Put(TDemoData& D, int32_t Id, int Row, std::initializer_list<const char*> Cells) {
  int K = 0;
  for (const char* Text : Cells) D.Texts[{Id, Row, K++}] = Text;
}

void Fill(TDemoData& D) {
  Put(D, HeaderBlock, 0, {"Production of: Kettle, 1.7 l, stainless steel"});
  Put(D, LinesBlock, 0, {"Line", "Amount", "Unit", "Score"});
  Put(D, LinesBlock, 1, {"Housing, steel sheet", "0.62", "kg", "58.4 mPt"});
  Put(D, LinesBlock, 2, {"Base, polypropylene", "0.18", "kg", "6.12 mPt"});
  Put(D, LinesBlock, 3, {"Heating element", "1", "p", "21.0 mPt"});
  Put(D, LinesBlock, 4, {"Deep drawing", "0.62", "kg", "4.03 mPt"});
  Put(D, LinesBlock, 5, {"Transport by truck", "75", "tkm", "#"});
  Put(D, LinesBlock, 6, {"(new line)"});
  Put(D, NotesBlock, 0, {"Note"});
  D.Note.Lines = {"Weights from the supplier's data sheet.",
                  "The heating element is taken as one piece;",
                  "its transport is part of the truck line."};
  // Row 0 of the totals is the separator.
  Put(D, TotalsBlock, 1, {"Production", "89.6 mPt"});
  Put(D, TotalsBlock, 2, {"Use", "412 mPt"});
  Put(D, TotalsBlock, 3, {"Life cycle", "501 mPt"});
}

// Widths follow the font, so that the texts fit on any platform.
int32_t Chars(const QFontMetrics& M, int N) {
  return M.horizontalAdvance(QLatin1Char('x')) * N + 8;
}

void Build(TEditView& View) {
  const QFontMetrics M(View.font());
  View.Clear();

  View.AddSuperCluster(HeaderBlock, false);
  View.AddCluster(ckNormal, true);
  View.AddCell(Chars(M, 62), ctLabel, dkText, vfNoFrame, true);

  View.AddSuperCluster(LinesBlock, true);
  View.AddCluster(ckNormal, true);
  View.AddCell(Chars(M, 28), ctStr, dkText, vfSideLines, true);
  View.AddCell(Chars(M, 10), ctFv, dkText, vfSideLines, true);
  View.AddCell(Chars(M, 6), ctUnit, dkText, vfSideLines, true);
  View.AddCell(Chars(M, 12), ctOutput, dkText, vfSideLines, true);
  View.NextIsTemplate = true;
  for (int Row = 0; Row <= 5; ++Row) {
    View.AddCluster(ckNormal, false);
    View.AddCell(Chars(M, 28), ctStr, dkText, vfSideLines, false);
    View.AddCell(Chars(M, 10), ctFv, dkRightText, 0, false);
    View.AddCell(Chars(M, 6), ctUnit, dkText, 0, false);
    View.AddCell(Chars(M, 12), ctOutput, dkRightText, 0, false);
  }
  View.AddCluster(ckNormal, false);
  View.AddCell(Chars(M, 28), ctInsert, dkText, vfSideLines, false);

  View.AddSuperCluster(NotesBlock, false);
  View.AddCluster(ckNormal, false);
  View.AddCell(Chars(M, 28), ctLabel, dkText, vfSideLines, false);
  View.AddCell(Chars(M, 30), ctMemo, dkStrings, 0, false);

  View.AddSuperCluster(TotalsBlock, false);
  View.AddCluster(ckNormal, false);
  View.AddCell(Chars(M, 28), ctSeparator, dkText, 0, false);
  for (int Row = 0; Row < 3; ++Row) {
    View.AddCluster(ckNormal, false);
    View.AddCell(Chars(M, 28), ctLabel, dkText, vfSideLines, false);
    View.AddCell(Chars(M, 12), ctOutput, dkRightText, 0, false);
  }
  View.EndBuild();
}

}  // namespace

int main(int argc, char** argv) {
  const char* GrabFile = nullptr;
  for (int I = 1; I + 1 < argc; ++I)
    if (std::strcmp(argv[I], "--grab") == 0) GrabFile = argv[I + 1];
  if (GrabFile) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);

  TDemoData Data;
  Fill(Data);
  TEditView View;
  View.setWindowTitle(QStringLiteral("Vantor editor"));
  // The look of the phase pages.
  View.WandTab = false;
  View.EditViewTopMargin = 0;
  View.EditViewBottomMargin = 0;
  View.EditViewLeftMargin = 4;
  View.EditViewRightMargin = 4;
  View.GridColor = clNavy;
  View.EditorBColor = clWhite;
  View.EditBColor = clBtnFace;
  View.SelectColor = clBlack;
  View.SelectBColor = clAqua;
  View.OnDrawData = [&Data](TEditView*, int32_t Id, int Cluster, int Cell, void* Rec) {
    if (Id == NotesBlock && Cell == 1) {
      *static_cast<TQxStrings**>(Rec) = &Data.Note;
      return true;
    }
    auto Text = Data.Texts.find({Id, Cluster, Cell});
    if (Text == Data.Texts.end()) return false;
    static_cast<TDrawStringRec*>(Rec)->Text = Text->second;
    return true;
  };
  Build(View);
  // Start on the amount of the first line, as after naming it.
  View.SelectCellById(LinesBlock, 1, 1);
  View.resize(View.ContentWidth() + 40, 320);
  View.show();
  View.activateWindow();
  View.setFocus();

  if (!GrabFile) return App.exec();
  QApplication::processEvents();
  if (!View.grab().save(QString::fromLocal8Bit(GrabFile))) {
    std::fprintf(stderr, "cannot write %s\n", GrabFile);
    return 1;
  }
  return 0;
}
