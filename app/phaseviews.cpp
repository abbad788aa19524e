// SPDX-License-Identifier: GPL-3.0-or-later
// The Production, Use and Disposal pages: edit views paired with outlines,
// answering all of their events from the project tree.
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <exception>
#include <functional>

#include "cellmanager.h"
#include "compareform.h"
#include "contributionsform.h"
#include "dialogservice.h"
#include "evsetup.h"
#include "mainform.h"
#include "mainwidgets.h"
#include "outputmm.h"
#include "printmm.h"
#include "project.h"
#include "textutil.h"
#include "unitmm.h"

namespace {

enum : uint8_t { CellFlags = vfSideLines };
constexpr int32_t MaxNameLength = 20;
constexpr int32_t MaxNumberLength = 10;

// The grey of inherited shares and of the unknown marker: three fifths of
// the way from the view's background to its text, which reads (4.5:1 at
// least) on the background of every style offered, where a fixed grey is
// too faint on white as on black.
TColor GreyTextOf(const QWidget& View) {
  const QColor Text = View.palette().color(QPalette::Text);
  const QColor Back = View.palette().color(QPalette::Base);
  auto Mix = [](int T, int B) { return B + (T - B) * 3 / 5; };
  return RgbColor(Mix(Text.red(), Back.red()), Mix(Text.green(), Back.green()),
                  Mix(Text.blue(), Back.blue()));
}

// The Item cell's type per view and node kind: ctPopUp lines take a process
// or a file through the pop-up editor, ctStr lines a typed name.
constexpr uint8_t ItemTypes[3][12] = {
    {ctPopUp, ctSelect, ctStr, ctSelect, ctStr, ctSelect, ctPopUp, ctPopUp, ctPopUp, ctPopUp,
     ctPopUp, ctSelect},
    {ctPopUp, ctSelect, ctSelect, ctSelect, ctSelect, ctStr, ctSelect, ctPopUp, ctPopUp, ctSelect,
     ctPopUp, ctPopUp},
    {ctOutput, ctSelect, ctSelect, ctSelect, ctSelect, ctSelect, ctSelect, ctSelect, ctSelect,
     ctSelect, ctSelect, ctSelect},
};

enum TIconFamily { ifNormal, ifSelected, ifPrint };

// The node icons, drawn in code on silver, which the outline makes
// transparent: 13 × 13 for the screen, 26 × 26 for the printer.
QImage DrawNodeIcon(int Kind, TIconFamily Family) {
  const int Size = Family == ifPrint ? 26 : 13;
  QImage Image(Size, Size, QImage::Format_RGB32);
  Image.fill(QColor(192, 192, 192));
  QPainter P(&Image);
  P.setRenderHint(QPainter::Antialiasing, Family == ifPrint);
  P.scale(Size / 13.0, Size / 13.0);
  QColor Fill;
  switch (Kind) {
    case nkLifeCycle:
    case nkAdditionalLca:
      Fill = QColor(46, 139, 87);
      break;
    case nkProduct:
      Fill = QColor(30, 90, 180);
      break;
    case nkUse:
      Fill = QColor(230, 140, 20);
      break;
    case nkProductionPart:
      Fill = QColor(100, 140, 210);
      break;
    case nkUsePart:
      Fill = QColor(240, 180, 90);
      break;
    case nkMaterial:
      Fill = QColor(150, 95, 40);
      break;
    case nkEnergy:
      Fill = QColor(235, 200, 0);
      break;
    case nkTransport:
      Fill = QColor(0, 150, 200);
      break;
    case nkProcessing:
      Fill = QColor(140, 70, 160);
      break;
    default:
      Fill = QColor(0, 128, 128);
      break;
  }
  const QColor Edge = Family == ifSelected ? QColor(255, 255, 255) : QColor(40, 40, 40);
  P.setPen(QPen(Edge, 1));
  P.setBrush(Fill);
  switch (Kind) {
    case nkLifeCycle:
    case nkAdditionalLca:
    case nkUse:
      P.drawEllipse(QRectF(1.5, 1.5, 10, 10));
      if (Kind == nkAdditionalLca) P.drawEllipse(QRectF(4.5, 4.5, 4, 4));
      break;
    case nkMaterial: {
      const QPointF D[] = {{6.5, 1}, {12, 6.5}, {6.5, 12}, {1, 6.5}};
      P.drawPolygon(D, 4);
      break;
    }
    case nkEnergy: {
      const QPointF Bolt[] = {{7.5, 0.5}, {2.5, 7}, {6, 7}, {5, 12.5}, {10.5, 5.5}, {7, 5.5}};
      P.drawPolygon(Bolt, 6);
      break;
    }
    case nkTransport: {
      const QPointF Arrow[] = {{1, 4}, {7, 4}, {7, 1}, {12, 6.5}, {7, 12}, {7, 9}, {1, 9}};
      P.drawPolygon(Arrow, 7);
      break;
    }
    case nkProcessing:
      P.drawEllipse(QRectF(1.5, 1.5, 10, 10));
      P.setBrush(QColor(192, 192, 192));
      P.drawEllipse(QRectF(4.5, 4.5, 4, 4));
      break;
    case nkProductionPart:
    case nkUsePart:
      P.drawRect(QRectF(1.5, 3.5, 10, 7));
      break;
    default:
      P.drawRect(QRectF(1.5, 1.5, 10, 10));
      break;
  }
  return Image;
}

const QImage& NodeIcon(int Kind, TIconFamily Family) {
  static QImage Icons[12][3];
  QImage& Icon = Icons[Kind][Family];
  if (Icon.isNull()) Icon = DrawNodeIcon(Kind, Family);
  return Icon;
}

}  // namespace

// ---- Queries

int TMainForm::ActivePhase() const {
  return PageControl1 ? PageControl1->currentIndex() : pgLifeCycle;
}

void TMainForm::SetActivePage(int Page) {
  if (Page == ActivePhase()) return;
  // An in-cell edit is stored before the page changes.
  CommitEdit();
  PageControl1->setCurrentIndex(Page);
}

TPhaseEditView* TMainForm::EditView(int Phase) const {
  return Phase >= pgProduction && Phase <= pgDisposal ? Pages[Phase].View : nullptr;
}

TKelOutLine* TMainForm::OutLine(int Phase) const {
  return Phase >= pgProduction && Phase <= pgDisposal ? Pages[Phase].Outline.get() : nullptr;
}

TVantNode* TMainForm::NodeAt(int Phase, int Row) const {
  const TKelOutLine* Outline = OutLine(Phase);
  const TViewNode* Node = Outline ? Outline->NodeAt(Row) : nullptr;
  return Node ? static_cast<TVantNode*>(Node->Data) : nullptr;
}

TVantNode* TMainForm::CurrentNode() const {
  const int Phase = ActivePhase();
  if (Phase != pgProduction && Phase != pgUse) return nullptr;
  const TPhaseEditView* View = Pages[Phase].View;
  if (View->CurrentId() != Phase) return nullptr;
  return NodeAt(Phase, View->CurrentCluster());
}

int TMainForm::RowOfNode(int Phase, const TVantNode* Node) const {
  if (Phase < pgProduction || Phase > pgDisposal) return -1;
  const auto Found = RowMaps[Phase].find(Node);
  return Found == RowMaps[Phase].end() ? -1 : Found->second->FlatIndex();
}

void TMainForm::ForgetRows(int Phase, const TVantNode& Node) {
  RowMaps[Phase].erase(&Node);
  for (int I = 0; I < Node.ChildCount(); ++I) ForgetRows(Phase, *Node.ChildAt(I));
}

// ---- Building

void TMainForm::InstallViewEvents(int Phase) {
  TPhaseEditView& View = *Pages[Phase].View;
  View.UpdateCommands = [this] { UpdateCommands(); };
  View.OnExpandKey = [this, Phase](bool Expand) {
    TPhaseEditView& V = *Pages[Phase].View;
    TKelOutLine& Outline = *Pages[Phase].Outline;
    const TViewNode* Node = Outline.NodeAt(V.CurrentCluster());
    if (!Node || !Node->HasChildren() || Node->Expanded == Expand) return;
    Guarded(this, [&] { Outline.ExpandNode(V.CurrentCluster(), V.CurrentCell(), Expand, false); });
  };
  View.OnGetData = [this](TEditView*, int32_t Id, int Row, int Cell, void* Data) {
    TVantNode* Node = NodeAt(Id, Row);
    if (!Node) return false;
    if (Cell == 0) {
      *static_cast<TEditStrData*>(Data) = {Node->Name, MaxNameLength};
      return true;
    }
    if (Id == pgDisposal) {
      if (Cell < 1 || Cell > RouteCount) return false;
      *static_cast<TEditPctData*>(Data) = {static_cast<uint16_t>(Node->ShareOf(Cell)),
                                           static_cast<uint16_t>(MaxNumberLength)};
      return true;
    }
    if (Cell == pcAmount) {
      *static_cast<TEditFvData*>(Data) = {Node->Amount, MaxNumberLength};
      return true;
    }
    if (Cell == pcUnit) {
      *static_cast<int16_t*>(Data) = Node->UnitId;
      return true;
    }
    return false;
  };
  // A typed, pasted or cleared value is one step of the history; Change
  // answers whether it took the value.
  auto Record = [this](TVantNode& Node, int32_t Id, int Cell, const std::function<bool()>& Change) {
    if (!Project) return Change();
    const char* Text = Cell == 0          ? "Change name of '%1'"
                       : Id == pgDisposal ? "Change disposal share of '%1'"
                       : Cell == pcAmount ? "Change amount of '%1'"
                                          : "Change unit of '%1'";
    const std::string Name = Node.Name;
    TLineRecorder Recorder(*Project);
    Recorder.Watch(Node);
    // The Use root carries the Product's name.
    if (&Node == Project->ProductNode) Recorder.Watch(*Project->UseNode);
    if (!Change()) return false;
    PushStep(Recorder.Finish(StepTarget, StepText(Text, Name.empty() ? Node.Name : Name)));
    return true;
  };
  View.OnSetData = [this, Record](TEditView*, int32_t Id, int Row, int Cell, void* Data) {
    TVantNode* Node = NodeAt(Id, Row);
    if (!Node) return false;
    return Record(*Node, Id, Cell, [&] {
      if (Cell == 0) {
        Node->SetName(static_cast<TEditStrData*>(Data)->Text);
        if (Project && Node == Project->ProductNode) Project->UseNode->SetName(Node->Name);
        return true;
      }
      if (Id == pgDisposal) {
        if (Cell < 1 || Cell > RouteCount) return false;
        Node->SetShare(Cell, static_cast<int16_t>(*static_cast<uint16_t*>(Data)));
        return true;
      }
      if (Cell == pcAmount) {
        Node->Amount = *static_cast<TFvRec*>(Data);
        return true;
      }
      if (Cell == pcUnit) {
        Node->UnitId = *static_cast<int16_t*>(Data);
        return true;
      }
      return false;
    });
  };
  View.OnDrawData = [this](TEditView* Sender, int32_t Id, int Row, int Cell, void* Data) {
    const TVantNode* Node = NodeAt(Id, Row);
    if (!Node) return false;
    auto* Rec = static_cast<TDrawStringRec*>(Data);
    // Building the outlines, the views only measure their rows: every cell
    // holds one line, which is as high whatever it says.
    if (BuildingOutlines) {
      Rec->Text.assign(1, '0');
      return true;
    }
    // Grey marks inherited shares, except on the highlighted current cell,
    // where it would not read.
    const TColor Grey = Rec->Color == Sender->SelectColor ? Rec->Color : GreyTextOf(*Sender);
    if (Id == pgDisposal) {
      if (Cell >= 1 && Cell <= RouteCount) {
        Rec->Text = Node->ShareText(Cell);
        if (!Node->IsOwnShare(Cell)) Rec->Color = Grey;
      } else if (Cell == dcScore) {
        Rec->Text = Node->DisposalText();
      } else if (Cell == dcMarker) {
        Rec->Text = Node->Status == 1 || Node->Status == 2 ? std::string(1, UnknownChar()) : "";
        Rec->Color = Grey;
      } else {
        return false;
      }
      return true;
    }
    switch (Cell) {
      case pcAmount:
        Rec->Text = Node->AmountText();
        return true;
      case pcUnit:
        Rec->Text = Node->UnitText();
        return true;
      case pcNumber:
        Rec->Text = Node->NumberText();
        return true;
      case pcScore:
        Rec->Text = Node->MarkedProductionText();
        return true;
    }
    return false;
  };
  View.OnClearCellData = [this, Record](TEditView*, int32_t Id, int Row, int Cell) {
    TVantNode* Node = NodeAt(Id, Row);
    if (!Node) return false;
    return Record(*Node, Id, Cell, [&] {
      if (Id == pgDisposal) {
        if (Cell < 1 || Cell > RouteCount) return false;
        Node->InheritShare(Cell);
        return true;
      }
      switch (Cell) {
        case pcItem:
          if (Node->Kind != nkProduct && Node->Kind != nkProductionPart && Node->Kind != nkUsePart)
            return false;
          Node->SetName("");
          if (Project && Node == Project->ProductNode) Project->UseNode->SetName("");
          return true;
        case pcAmount:
          Node->Amount = ZeroFv;
          return true;
        case pcUnit:
          Node->UnitId = UnitMM->DefaultUnit(Node->UnitId);
          return true;
      }
      return false;
    });
  };
  if (Phase != pgDisposal)
    View.OnPopUpEditor = [this](TEditView*, int32_t Id, int Row, int) {
      const TVantNode* Node = NodeAt(Id, Row);
      if (!Node) return false;
      const int K = Node->Kind;
      bool Chosen = false;
      Guarded(this, [&] {
        if (Id == pgProduction && (K == nkNone || (K >= nkMaterial && K <= nkServices)))
          Chosen = ChooseProcess(phProduction);
        else if (Id == pgUse &&
                 (K == nkNone || K == nkEnergy || K == nkTransport || K == nkServices))
          Chosen = ChooseProcess(phUse);
        else if (Id == pgUse && K == nkAdditionalLca)
          Chosen = ChooseLifeCycleFile();
      });
      return Chosen;
    };
  View.OnUpdateCells = [this](TEditView*, int32_t Id, int, int Cell, TUpdateType, int& NextCell,
                              bool& SetEditMode, TUpdateCellArray&) {
    if (Id == pgDisposal) {
      if (Cell >= 1 && Cell <= RouteCount) CheckDisposalPercentages(false);
    } else if (Cell == pcItem) {
      // After a line is named or given its process, its amount comes next.
      NextCell = pcAmount;
      SetEditMode = true;
    }
    return true;
  };
  View.OnClusterInserted = [this](TEditView* Sender, int32_t Id, int Row) {
    const TVantNode* Node = NodeAt(Id, Row);
    if (!Node || Id < pgProduction || Id > pgDisposal) return true;
    const uint8_t Type = ItemTypes[Id - 1][Node->Kind <= nkAdditionalLca ? Node->Kind : 0];
    Sender->SetCellKind(Id, Row, 0, Type, dkOwnerDraw, CellFlags);
    return true;
  };
  View.OnDataChanged = [this](TEditView*) {
    SetModified(true);
    // No error may leave through the view's event.
    Guarded(this, [this] { RecalculateAndRefresh(); });
  };
  View.OnSelectCell = [this](TEditView*, int32_t, int, int) { RefreshChart(); };
  View.OnCellDraw = [this](TEditView*, int32_t Id, int Row, int Cell, TCellState, const TRect& Rect,
                           TColor BackColor, TColor TextColor, uint16_t Format) {
    return ScoreCellDraw(Id, Row, Cell, Rect, BackColor, TextColor, Format);
  };
  View.OnRightClick = [this](TEditView*, int, int) {
    if (ProjectOpenValue) PopupMenu1->popup(QCursor::pos());
  };
}

void TMainForm::SetUpViews() {
  for (int Phase = pgProduction; Phase <= pgDisposal; ++Phase) {
    TPhasePage& P = Pages[Phase];
    TPhaseEditView& View = *P.View;
    View.SetCompact(true);
    View.SetOverlapRows(false);
    // The tree cell and the result cell measure one line whatever they show.
    View.OwnerDrawnHeightsFixed = true;
    View.Clear();
    View.AddSuperCluster(Phase, true);
    View.NextIsTemplate = true;
    View.AddCluster(ckNormal, false);
    const int Count = static_cast<int>(P.Heading->Columns.size());
    for (int Cell = 0; Cell < Count; ++Cell) {
      uint8_t Type = ctOutput, Kind = dkRightText;
      if (Cell == 0) {
        Type = ctSelect;
        Kind = dkOwnerDraw;
      } else if (Phase == pgDisposal) {
        if (Cell <= RouteCount) Type = ctPct;
        if (Cell == dcScore) Kind = dkOwnerDraw;
      } else {
        if (Cell == pcAmount) Type = ctFv;
        if (Cell == pcUnit) {
          Type = ctUnit;
          Kind = dkText;
        }
        if (Cell == pcScore) Kind = dkOwnerDraw;
      }
      View.AddCell(P.Heading->Columns[Cell].Width, Type, Kind, CellFlags, false);
    }
    View.EndBuild();
    View.EditAfterInsert = true;
    View.SetShowHidden(false);
    // The dotted frame inside the current cell tells whether the view has
    // the keyboard: the cell is highlighted either way.
    View.DrawFocusRect = true;
    View.GridColor = clGray;
    View.CellLeftMargin = 4;
    View.CellRightMargin = 4;
    if (!P.Outline->EditView()) AttachOutline(Phase);
    // The widths the user gave the columns last time.
    if (EvSetup) P.Heading->SetUserWidths(EvSetup->ColumnWidths[Phase - pgProduction]);
  }
  ApplyViewColours();
  // Places the label of the Disposal page.
  FitColumns();
}

void TMainForm::FitColumns() {
  for (int Phase = pgProduction; Phase <= pgDisposal; ++Phase)
    if (Pages[Phase].Heading) Pages[Phase].Heading->FitColumns();
  if (PercLabel) {
    // The warning stands in the heading, after the first column's caption.
    const TPhaseHeading& Heading = *Pages[pgDisposal].Heading;
    PercLabel->move(
        Heading.Columns[0].Left + fontMetrics().horizontalAdvance(Heading.ShownCaption(0)) + 24, 2);
    PercLabel->adjustSize();
  }
}

void TMainForm::AttachOutline(int Phase) {
  TKelOutLine& Outline = *Pages[Phase].Outline;
  Outline.SuperClusterId = Phase;
  Outline.CellIdx = 0;
  Outline.SetEditView(Pages[Phase].View);
  Outline.OnGetNodeText = [](TKelOutLine*, int32_t, int, int, TViewNode* Node, std::string& Text) {
    if (!Node || !Node->Data) return false;
    Text = static_cast<const TVantNode*>(Node->Data)->Name;
    return true;
  };
  Outline.OnGetIcon = [](TKelOutLine*, TOutputDevice Device, int32_t, int, int, TViewNode* Node,
                         TCellState State, QImage& Icon) {
    const auto* Line = Node ? static_cast<const TVantNode*>(Node->Data) : nullptr;
    if (!Line || Line->Kind < nkLifeCycle || Line->Kind > nkAdditionalLca) return false;
    const TIconFamily Family = Device != odScreen                            ? ifPrint
                               : State == cstSelected || State == cstFocused ? ifSelected
                                                                             : ifNormal;
    Icon = NodeIcon(Line->Kind, Family);
    return true;
  };
  if (Phase != pgDisposal)
    Outline.OnOutLineUpdated = [this](TKelOutLine* Sender, int Index, TViewNode* Parent,
                                      TViewNode* Node, TListEvent Change) {
      OutLineUpdated(Sender, Index, Parent, Node, Change);
    };
}

void TMainForm::ClearOutlines() {
  for (int Phase = pgProduction; Phase <= pgDisposal; ++Phase) {
    RowMaps[Phase].clear();
    TKelOutLine& Outline = *Pages[Phase].Outline;
    if (!Outline.EditView()) continue;
    Outline.SetUpdating(true);
    Outline.Clear();
    Outline.SetUpdating(false);
  }
}

void TMainForm::BuildOutlines() {
  TKelOutLine& Disposal = *Pages[pgDisposal].Outline;
  for (auto& Map : RowMaps) Map.clear();
  if (!Disposal.EditView()) return;
  BuildingOutlines = true;
  try {
    Disposal.SetUpdating(true);
    Disposal.Clear();
    FillOutline(*Project->ProductNode, *Pages[pgProduction].Outline, -1);
    FillOutline(*Project->UseNode, *Pages[pgUse].Outline, -1);
    Disposal.SetUpdating(false);
  } catch (...) {
    BuildingOutlines = false;
    throw;
  }
  BuildingOutlines = false;
}

void TMainForm::FillOutline(TVantNode& Node, TKelOutLine& OutLine, int ParentRow) {
  const bool WasUpdating = OutLine.Updating();
  if (ParentRow < 0) {
    OutLine.SetUpdating(true);
    OutLine.Clear();
  }
  OutLine.SetUpdating(true);
  // The whole subtree at once, each line the last child of its parent's row.
  AddLines(OutLine, ParentRow, 2, Node);
  OutLine.SetUpdating(WasUpdating);
}

namespace {

void ChildLines(TQxObject* Data, std::vector<TQxObject*>& Children) {
  const auto* Line = static_cast<const TVantNode*>(Data);
  for (int I = 0; I < Line->ChildCount(); ++I) Children.push_back(Line->ChildAt(I));
}

void ChildDisposalLines(TQxObject* Data, std::vector<TQxObject*>& Children) {
  const auto* Line = static_cast<const TVantNode*>(Data);
  for (int I = 0; I < Line->ChildCount(); ++I)
    if (Line->ChildAt(I)->BelongsToPhase(phDisposal)) Children.push_back(Line->ChildAt(I));
}

}  // namespace

bool TMainForm::AddLines(TKelOutLine& Outline, int RefRow, int Mode, TVantNode& Line) {
  const bool Production = &Outline == Pages[pgProduction].Outline.get();
  struct TDefer {
    bool& Flag;
    bool Was;
    ~TDefer() { Flag = Was; }
  } Defer{MirrorDeferred, MirrorDeferred};
  if (Production) MirrorDeferred = true;
  int Row = -1;
  if (!Outline.AddNodes(RefRow, Mode, &Line, ChildLines, Row)) return false;
  MirrorDeferred = Defer.Was;
  if (Production && Line.BelongsToPhase(phDisposal)) MirrorDisposalSubtree(Line);
  return true;
}

void TMainForm::MirrorDisposalSubtree(TVantNode& Line) {
  TKelOutLine& Disposal = *Pages[pgDisposal].Outline;
  if (!Disposal.EditView() || RowOfNode(pgDisposal, &Line) >= 0) return;
  const int ParentRow = Line.Parent ? RowOfNode(pgDisposal, Line.Parent) : -1;
  // The line keeps the tree's order among its siblings: it goes before the
  // next one shown.
  int NextRow = -1;
  if (Line.Parent)
    for (int I = Line.Parent->GetChildren().IndexOf(&Line) + 1;
         NextRow < 0 && I < Line.Parent->ChildCount(); ++I)
      NextRow = RowOfNode(pgDisposal, Line.Parent->ChildAt(I));
  int Row = -1;
  if (!(NextRow >= 0 ? Disposal.AddNodes(NextRow, 3, &Line, ChildDisposalLines, Row)
                     : Disposal.AddNodes(ParentRow, 2, &Line, ChildDisposalLines, Row)))
    return;
  TViewNode* Top = Disposal.NodeAt(Row);
  if (!Top) return;
  // The subtree's rows follow its top's, down to the next row of its level.
  for (int I = Row; I < Disposal.Count(); ++I) {
    TViewNode* Node = Disposal.NodeAt(I);
    if (I > Row && Node->Level <= Top->Level) break;
    RowMaps[pgDisposal][static_cast<const TVantNode*>(Node->Data)] = Node;
  }
}

// ---- Structure changes reported by the outlines

void TMainForm::OutLineUpdated(TKelOutLine* Sender, int Index, TViewNode* ParentNode,
                               TViewNode* Node, TListEvent Change) {
  if (!Node || !Node->Data) return;
  auto* Line = static_cast<TVantNode*>(Node->Data);
  const int Phase = Sender->SuperClusterId;
  // A change the user made in the outline changes the tree and is a step of
  // the history; while the outline updates, the tree has changed already.
  const bool UserChange = !Sender->Updating();
  if (Change == leInserted) {
    RowMaps[Phase][Line] = Node;
    bool Inserted = false;
    if (UserChange && ParentNode && ParentNode->Data) {
      auto* Parent = static_cast<TVantNode*>(ParentNode->Data);
      // The outline's node carries the new line; the tree takes it over.
      if (Line->Parent != Parent) {
        Parent->InsertChild(Index, std::unique_ptr<TVantNode>(Line));
        Inserted = true;
      }
    }
    if (Line->BelongsToPhase(phDisposal) && !MirrorDeferred) MirrorDisposalNode(*Line, Change);
    if (Inserted) PushStep(InsertStep(StepTarget, *Line, StepText("Add line")));
    return;
  }
  std::unique_ptr<TUndoStep> Step;
  if (UserChange && Line->Parent)
    Step = RemovalStep(StepTarget, *Line, StepText("Delete line '%1'", Line->Name));
  // The Disposal row goes first, while the line still exists.
  if (Line->BelongsToPhase(phDisposal)) MirrorDisposalNode(*Line, Change);
  ForgetRows(Phase, *Line);
  if (UserChange && Line->Parent) Line->Parent->RemoveChild(Line);
  PushStep(std::move(Step));
}

void TMainForm::MirrorDisposalNode(TVantNode& Node, TListEvent Change) {
  TKelOutLine& Disposal = *Pages[pgDisposal].Outline;
  if (!Disposal.EditView()) return;
  if (Change == leInserted) {
    if (RowOfNode(pgDisposal, &Node) >= 0) return;
    const int ParentRow = Node.Parent ? RowOfNode(pgDisposal, Node.Parent) : -1;
    // The line keeps the tree's order among its siblings: it goes before
    // the next one shown. Building, the siblings come in order anyway.
    int NextRow = -1;
    if (!BuildingOutlines && Node.Parent)
      for (int I = Node.Parent->GetChildren().IndexOf(&Node) + 1;
           NextRow < 0 && I < Node.Parent->ChildCount(); ++I)
        NextRow = RowOfNode(pgDisposal, Node.Parent->ChildAt(I));
    // The new row becomes current on the Disposal page too, but opens no
    // editor there: the keyboard would otherwise meet an open share editor
    // of a line it never chose when it comes to the page.
    struct TRestore {
      bool& Flag;
      bool Value;
      ~TRestore() { Flag = Value; }
    } Restore{Pages[pgDisposal].View->EditAfterInsert, Pages[pgDisposal].View->EditAfterInsert};
    Pages[pgDisposal].View->EditAfterInsert = false;
    int Row = -1;
    if (NextRow >= 0 ? Disposal.AddNode(NextRow, 3, &Node, Row)
                     : Disposal.AddNode(ParentRow, 2, &Node, Row))
      if (TViewNode* Added = Disposal.NodeAt(Row)) RowMaps[pgDisposal][&Node] = Added;
  } else if (Change == leRemoved) {
    const int Row = RowOfNode(pgDisposal, &Node);
    if (Row < 0) return;
    ForgetRows(pgDisposal, Node);
    Disposal.DeleteNode(Row);
  }
}

// ---- Refreshing

void TMainForm::RefreshViews() {
  if (TPhaseEditView* View = EditView(ActivePhase())) View->viewport()->update();
  // A project closed is calculated no more.
  if (CompareForm && (!Project || !ProjectOpenValue)) CompareForm->BaselineChanged();
  ShowTotalsMode();
  RefreshChart();
  if (ContributionsForm) ContributionsForm->ShowProject(ProjectOpenValue ? Project.get() : nullptr);
  ShowScoreHeading();
  SetStatusText();
}

void TMainForm::RefreshChart() {
  if (!ChartVisible()) return;
  if (!ProjectOpenValue || !Project) {
    ShowChartNode(nullptr, 0);
    return;
  }
  const int Page = ActivePhase();
  if (Page == pgLifeCycle) {
    ShowChartNode(Project->Root.get(), phLifeCycle);
    return;
  }
  TPhaseEditView* View = EditView(Page);
  if (View->CurrentId() != Page || Pages[Page].Outline->Locked()) return;
  if (TVantNode* Node = NodeAt(Page, View->CurrentCluster())) ShowChartNode(Node, Page + 1);
}

void TMainForm::CommitEdit() {
  if (TPhaseEditView* View = EditView(ActivePhase()))
    if (View->Editing()) View->EndEdit();
}

void TMainForm::PrintOutlineRow(TOutputMM& Output, const TOutputObject& Object, int Mode,
                                const TOutputRect& Cell) {
  const int Phase = Object.Phase - 1;
  if (Phase < pgProduction || Phase > pgDisposal || !Object.Node) return;
  const int Row = RowOfNode(Phase, Object.Node);
  if (Row < 0) return;
  if (Mode == 0 || Mode == 5) {
    Output.AddField(Object.Node->Name);
    return;
  }
  if (Mode != omPrinter) return;
  auto* Printer = dynamic_cast<TPrintMM*>(Output.PrintModule());
  if (!Printer || !Printer->Canvas()) return;
  TQxCanvas Canvas(Printer->PrintFont(), Printer->Canvas());
  const TRect Rect{Cell.Left, Cell.Top, Cell.Right, Cell.Bottom};
  FillRectColor(Canvas, Rect, clWhite);
  int32_t Height = 0;
  Pages[Phase].Outline->DrawNodeCell(odPrinter, Canvas, Height, 0, clBlack, clWhite, Rect,
                                     cstNormal, Phase, Row, 0);
}
