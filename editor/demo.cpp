// SPDX-License-Identifier: GPL-3.0-or-later
// A small tree editor on the edit view: the parts of a product as an outline in
// the first column, with an amount, a unit and a share per part, under a row of
// column captions. Ins adds a part after the current one (the first part of
// the product when the product is current); Ctrl+Del removes the current part
// with its subparts. For trying the editor by hand; with --grab FILE.png it
// renders the window offscreen into a picture and exits.
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollBar>
#include <QStatusBar>
#include <QString>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cellmanager.h"
#include "fvrec.h"
#include "outline.h"
#include "qttext.h"
#include "qxclipboard.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitcell.h"
#include "unitmm.h"

namespace {

enum : int32_t { HeaderBlock = 1, TreeBlock = 2 };
enum : int { cName, cAmount, cUnit, cShare, cCount };

// The header row and the rows of the tree share these widths, so that the
// captions stand over their columns.
struct TColumn {
  const char* Caption;
  int Chars;
  uint8_t CellType;
  uint8_t DataKind;
};
constexpr TColumn Columns[cCount] = {
    {"Part", 36, ctStr, dkOwnerDraw},
    {"Amount", 10, ctFv, dkRightText},
    {"Unit", 7, ctUnit, dkText},
    {"Share", 9, ctPct, dkRightText},
};

constexpr int32_t MaxNameLength = 60;

// One part of the product. The outline's nodes point at parts and never own
// them; the tree of parts is the demo's model.
class TPart : public TQxObject {
 public:
  TPart(std::string AName, TFvRec AAmount, int16_t AUnit, uint16_t AShare)
      : Name(std::move(AName)), Amount(AAmount), Unit(AUnit), Share(AShare) {}

  std::string Name;
  TFvRec Amount;
  int16_t Unit;
  // Hundredths of a percent.
  uint16_t Share;
  TPart* Parent = nullptr;
  std::vector<std::unique_ptr<TPart>> Children;

  TPart* Insert(size_t Position, std::unique_ptr<TPart> Child) {
    Child->Parent = this;
    return Children
        .emplace(Children.begin() + static_cast<std::ptrdiff_t>(Position), std::move(Child))
        ->get();
  }
  TPart* Add(const char* AName, double AAmount, uint8_t Digits, int16_t AUnit, uint16_t AShare) {
    return Insert(Children.size(),
                  std::make_unique<TPart>(AName, MakeFv(AAmount, Digits), AUnit, AShare));
  }
  size_t Position() const {
    size_t I = 0;
    while (Parent && Parent->Children[I].get() != this) ++I;
    return I;
  }
};

constexpr int16_t UnitM = 16;

void FillSample(TPart& Product) {
  TPart* Housing = Product.Add("Housing", 0.62, 2, UnitKg, 6200);
  Housing->Add("Stainless steel sheet", 0.55, 2, UnitKg, 8870);
  Housing->Add("Handle, polypropylene", 0.07, 1, UnitKg, 1130);
  TPart* Base = Product.Add("Base", 0.18, 2, UnitKg, 1800);
  Base->Add("Polypropylene", 0.15, 2, UnitKg, 8330);
  Base->Add("Power cord", 1.2, 2, UnitM, 1670);
  Product.Add("Heating element", 1, 1, UnitP, 0);
  TPart* Packaging = Product.Add("Packaging", 0.23, 2, UnitKg, 2000);
  Packaging->Add("Cardboard box", 0.21, 2, UnitKg, 9130);
  Packaging->Add("Manual, paper", 0.02, 1, UnitKg, 870);
}

// Widths follow the font, so that the texts fit on any platform.
int32_t Chars(const QFontMetrics& M, int N) {
  return M.horizontalAdvance(QLatin1Char('x')) * N + 8;
}

class TTreeWindow : public QMainWindow {
 public:
  TTreeWindow();
  ~TTreeWindow() override { View.EndEdit(); }

  TVantEditView& EditView() { return View; }
  // The row of the part with this name, -1 without one.
  int RowOf(const std::string& Name) const;
  TKelOutLine& OutLine() { return Tree; }

 private:
  void BuildView();
  void FillTree();
  void AddSubtree(TPart& Part, int Row);
  TPart* PartAt(int Row) const;
  // The current row of the tree, -1 when the position is elsewhere.
  int CurrentRow() const;
  void InsertPart();
  void DeletePart();

  TPart Product{"Electric kettle, 1.7 l", MakeFv(1, 1), UnitP, 10000};
  TVantEditView View;
  TKelOutLine Tree;
};

TTreeWindow::TTreeWindow() {
  setWindowTitle(QStringLiteral("Vantor tree editor"));
  FillSample(Product);

  View.WandTab = false;
  View.EditViewTopMargin = 0;
  View.EditViewBottomMargin = 0;
  View.EditViewLeftMargin = 4;
  View.EditViewRightMargin = 4;
  // Side lines in the frames' grey, so that the captions' lines continue the
  // rows' frames.
  View.GridColor = clGray;
  View.CellLeftMargin = 4;
  View.CellRightMargin = 4;
  // The rows of closed branches disappear; the view would show them otherwise.
  View.ShowHidden = false;
  View.EditorBColor = clWhite;
  View.EditBColor = clWhite;
  View.SelectColor = clBlack;
  View.SelectBColor = clAqua;

  View.OnDrawData = [this](TEditView*, int32_t Id, int Cluster, int Cell, void* Data) {
    auto* Rec = static_cast<TDrawStringRec*>(Data);
    if (Id == HeaderBlock) {
      Rec->Text = Columns[Cell].Caption;
      return true;
    }
    const TPart* Part = PartAt(Cluster);
    if (!Part) return false;
    switch (Cell) {
      case cAmount:
        Rec->Text = FvText(Part->Amount);
        return true;
      case cUnit:
        Rec->Text = UnitMM->UnitName(Part->Unit);
        return true;
      case cShare:
        Rec->Text = FormatPercent(static_cast<int16_t>(Part->Share), false, true);
        return true;
    }
    return false;
  };
  View.OnGetData = [this](TEditView*, int32_t Id, int Cluster, int Cell, void* Data) {
    const TPart* Part = Id == TreeBlock ? PartAt(Cluster) : nullptr;
    if (!Part) return false;
    switch (Cell) {
      case cName:
        *static_cast<TEditStrData*>(Data) = {Part->Name, MaxNameLength};
        return true;
      case cAmount:
        static_cast<TEditFvData*>(Data)->Value = Part->Amount;
        return true;
      case cUnit:
        *static_cast<int16_t*>(Data) = Part->Unit;
        return true;
      case cShare:
        static_cast<TEditPctData*>(Data)->Pct = Part->Share;
        return true;
    }
    return false;
  };
  View.OnSetData = [this](TEditView*, int32_t Id, int Cluster, int Cell, void* Data) {
    TPart* Part = Id == TreeBlock ? PartAt(Cluster) : nullptr;
    if (!Part) return false;
    switch (Cell) {
      case cName:
        Part->Name = static_cast<TEditStrData*>(Data)->Text;
        return true;
      case cAmount:
        Part->Amount = *static_cast<TFvRec*>(Data);
        return true;
      case cUnit:
        Part->Unit = *static_cast<int16_t*>(Data);
        return true;
      case cShare:
        Part->Share = *static_cast<uint16_t*>(Data);
        return true;
    }
    return false;
  };
  // Delete empties the amount and the share; a part keeps its name and unit.
  View.OnClearCellData = [this](TEditView*, int32_t Id, int Cluster, int Cell) {
    TPart* Part = Id == TreeBlock ? PartAt(Cluster) : nullptr;
    if (!Part) return false;
    if (Cell == cAmount) Part->Amount = UnknownFv;
    if (Cell == cShare) Part->Share = 0;
    return Cell == cAmount || Cell == cShare;
  };
  // Each value shows only in its own cell, so a change repaints just that.
  View.OnUpdateCells = [](TEditView*, int32_t, int, int, TUpdateType, int&, bool&,
                          TUpdateCellArray&) { return true; };

  BuildView();
  Tree.SuperClusterId = TreeBlock;
  Tree.CellIdx = cName;
  Tree.SetEditView(&View);
  Tree.OnGetNodeText = [](TKelOutLine*, int32_t, int, int, TViewNode* Node, std::string& Text) {
    Text = static_cast<const TPart*>(Node->Data)->Name;
    return true;
  };
  FillTree();
  setCentralWidget(&View);

  QMenu* Rows = menuBar()->addMenu(QStringLiteral("&Rows"));
  QAction* Insert = Rows->addAction(QStringLiteral("&Insert part after the current one"));
  Insert->setShortcut(QKeySequence(Qt::Key_Insert));
  connect(Insert, &QAction::triggered, this, [this] { InsertPart(); });
  QAction* Delete = Rows->addAction(QStringLiteral("&Delete part with its subparts"));
  Delete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  connect(Delete, &QAction::triggered, this, [this] { DeletePart(); });
  statusBar()->showMessage(
      QStringLiteral("Ins: new part after the current one    Ctrl+Del: delete the current part"));
}

void TTreeWindow::BuildView() {
  const QFontMetrics M(View.font());
  View.Clear();
  View.AddSuperCluster(HeaderBlock, false);
  View.AddCluster(ckNormal, true);
  for (const TColumn& C : Columns)
    View.AddCell(Chars(M, C.Chars), ctLabel, C.DataKind == dkRightText ? dkRightText : dkText,
                 vfSideLines, false);
  // The outline makes every row of the tree from the template.
  View.AddSuperCluster(TreeBlock, true);
  View.NextIsTemplate = true;
  View.AddCluster(ckNormal, false);
  for (const TColumn& C : Columns)
    View.AddCell(Chars(M, C.Chars), C.CellType, C.DataKind, 0, false);
  View.EndBuild();
}

void TTreeWindow::FillTree() {
  Tree.SetUpdating(true);
  Tree.Clear();
  int Row = -1;
  if (Tree.AddNode(-1, 2, &Product, Row)) AddSubtree(Product, Row);
  Tree.SetUpdating(false);
}

void TTreeWindow::AddSubtree(TPart& Part, int Row) {
  for (const std::unique_ptr<TPart>& Child : Part.Children) {
    int ChildRow = -1;
    if (Tree.AddNode(Row, 2, Child.get(), ChildRow)) AddSubtree(*Child, ChildRow);
  }
}

TPart* TTreeWindow::PartAt(int Row) const {
  const TViewNode* Node = Tree.NodeAt(Row);
  return Node ? static_cast<TPart*>(Node->Data) : nullptr;
}

int TTreeWindow::RowOf(const std::string& Name) const {
  for (int Row = 0; Row < Tree.Count(); ++Row)
    if (PartAt(Row)->Name == Name) return Row;
  return -1;
}

int TTreeWindow::CurrentRow() const {
  return View.CurrentId() == TreeBlock && PartAt(View.CurrentCluster()) ? View.CurrentCluster()
                                                                        : -1;
}

void TTreeWindow::InsertPart() {
  try {
    View.EndEdit();
    const int Row = CurrentRow();
    TPart* Current = PartAt(Row);
    if (!Current) return;
    auto New = std::make_unique<TPart>("New part", UnknownFv, Current->Unit, 0);
    int NewRow = -1;
    if (Current->Parent) {
      TPart* Added = Current->Parent->Insert(Current->Position() + 1, std::move(New));
      Tree.AddNode(Row, 4, Added, NewRow);
    } else {
      // The product has no siblings: its new part comes last, in sight.
      Tree.ExpandNode(Row, cName, true, false);
      Tree.AddNode(Row, 2, Current->Insert(Current->Children.size(), std::move(New)), NewRow);
    }
    // The new row is current; its name is typed first.
    View.StartEdit();
  } catch (const std::exception& E) {
    ShowMessage(TMsgType::Error, E.what());
  }
}

void TTreeWindow::DeletePart() {
  try {
    View.EndEdit();
    const int Row = CurrentRow();
    TPart* Current = PartAt(Row);
    if (!Current) return;
    TPart* Parent = Current->Parent;
    if (!Parent) {
      QApplication::beep();
      return;
    }
    const size_t Position = Current->Position();
    // The rows go first: they point at the parts.
    Tree.DeleteNode(Row);
    Parent->Children.erase(Parent->Children.begin() + static_cast<std::ptrdiff_t>(Position));
  } catch (const std::exception& E) {
    ShowMessage(TMsgType::Error, E.what());
  }
}

TMsgResult ShowInBox(QWidget* Parent, TMsgType Type, const std::string& Text, TMsgButtons Buttons) {
  const QString Shown = QtText(Text);
  const QString Title = QStringLiteral("Vantor");
  if (Buttons == TMsgButtons::Ok) {
    if (Type == TMsgType::Error || Type == TMsgType::Warning)
      QMessageBox::warning(Parent, Title, Shown);
    else
      QMessageBox::information(Parent, Title, Shown);
    return TMsgResult::Ok;
  }
  QMessageBox::StandardButtons Offered = QMessageBox::Yes | QMessageBox::No;
  if (Buttons == TMsgButtons::YesNoCancel) Offered |= QMessageBox::Cancel;
  switch (QMessageBox::question(Parent, Title, Shown, Offered)) {
    case QMessageBox::Yes:
      return TMsgResult::Yes;
    case QMessageBox::No:
      return TMsgResult::No;
    default:
      return TMsgResult::Cancel;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* GrabFile = nullptr;
  for (int I = 1; I + 1 < argc; ++I)
    if (std::strcmp(argv[I], "--grab") == 0) GrabFile = argv[I + 1];
  if (GrabFile) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  CreateObjectStream();
  CreateUnitMM();
  CreateQxClipBoard();

  TTreeWindow Window;
  if (!GrabFile)
    SetMessageSink([&Window](TMsgType Type, const std::string& Text, TMsgButtons Buttons) {
      return ShowInBox(&Window, Type, Text, Buttons);
    });
  // One branch closed, to show both kinds of box; the amount of the housing
  // current, as after naming it.
  Window.OutLine().ExpandNode(Window.RowOf("Packaging"), cName, false, true);
  TVantEditView& View = Window.EditView();
  View.SelectCellById(TreeBlock, Window.RowOf("Housing"), cAmount);
  // The whole tree and room for a few new rows, without a horizontal scroll
  // bar.
  const int Frame = 2 * View.frameWidth();
  Window.resize(View.ContentWidth() + Frame + View.verticalScrollBar()->sizeHint().width(),
                View.ContentHeight() + Frame + 4 * View.fontMetrics().height() +
                    Window.menuBar()->sizeHint().height() +
                    Window.statusBar()->sizeHint().height());
  Window.show();
  Window.activateWindow();
  View.setFocus();

  int Result = 0;
  if (!GrabFile) {
    Result = App.exec();
  } else {
    QApplication::processEvents();
    if (!Window.grab().save(QString::fromLocal8Bit(GrabFile))) {
      std::fprintf(stderr, "cannot write %s\n", GrabFile);
      Result = 1;
    }
  }
  SetMessageSink(nullptr);
  FreeQxClipBoard();
  return Result;
}
