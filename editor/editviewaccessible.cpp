// SPDX-License-Identifier: GPL-3.0-or-later
#include "editviewaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <vector>

#include "cellmanager.h"
#include "collection.h"
#include "columnheader.h"
#include "editview.h"
#include "outline.h"
#include "textutil.h"

namespace {

// The view keeps its outline and header as properties, so that they end
// with it; the outline and the header take themselves back when they go
// first.
constexpr char OutlineProperty[] = "vantorAccessibleOutline";
constexpr char HeaderProperty[] = "vantorAccessibleHeader";

TKelOutLine* OutlineOf(const TEditView* View) {
  return View ? static_cast<TKelOutLine*>(View->property(OutlineProperty).value<void*>()) : nullptr;
}

TColumnHeader* HeaderOf(const TEditView* View) {
  return View ? dynamic_cast<TColumnHeader*>(View->property(HeaderProperty).value<QObject*>())
              : nullptr;
}

TAccessibleReportSink& ReportSink() {
  static TAccessibleReportSink Sink;
  return Sink;
}

bool Reporting() {
  return ReportSink() || QAccessible::isActive();
}

void Send(QAccessibleEvent* Event) {
  if (ReportSink())
    ReportSink()(Event);
  else
    QAccessible::updateAccessibility(Event);
}

QString FromCore(const std::string& Text) {
  return QString::fromStdString(Cp1252ToUtf8(Text));
}

// The address of a shown row: its block and its row in the block.
struct TRowAddress {
  int SuperCluster = -1;
  int Cluster = -1;
};

// The rows shown by a block, in order: those of the last layout, or, before
// the first one, those that would be shown.
void ShownRows(const TSuperCluster& SC, std::vector<int>& Rows) {
  Rows.clear();
  if (SC.RowSpansValid()) {
    for (const auto& Span : SC.RowSpans()) Rows.push_back(Span.Cluster);
    return;
  }
  for (int I = 0; I < SC.Count(); ++I)
    if (SC.ClusterAt(I)->IsShown()) Rows.push_back(I);
}

int ShownRowCount(const TSuperCluster& SC) {
  if (SC.RowSpansValid()) return static_cast<int>(SC.RowSpans().size());
  int N = 0;
  for (int I = 0; I < SC.Count(); ++I)
    if (SC.ClusterAt(I)->IsShown()) ++N;
  return N;
}

int RowCountOf(const TEditView& View) {
  int N = 0;
  for (int I = 0; I < View.Count(); ++I) {
    const TSuperCluster* SC = View.SuperClusterAt(I);
    if (SC->IsVisible()) N += ShownRowCount(*SC);
  }
  return N;
}

TRowAddress RowAddressOf(const TEditView& View, int Row) {
  if (Row < 0) return {};
  std::vector<int> Rows;
  for (int I = 0; I < View.Count(); ++I) {
    const TSuperCluster* SC = View.SuperClusterAt(I);
    if (!SC->IsVisible()) continue;
    const int N = ShownRowCount(*SC);
    if (Row < N) {
      if (SC->RowSpansValid()) return {I, SC->RowSpans()[static_cast<size_t>(Row)].Cluster};
      ShownRows(*SC, Rows);
      return {I, Rows[static_cast<size_t>(Row)]};
    }
    Row -= N;
  }
  return {};
}

// The shown row of a block's row; −1 when it is not shown.
int RowIndexOf(const TEditView& View, int SuperCluster, int Cluster) {
  int Before = 0;
  std::vector<int> Rows;
  for (int I = 0; I < View.Count(); ++I) {
    const TSuperCluster* SC = View.SuperClusterAt(I);
    if (!SC->IsVisible()) continue;
    if (I == SuperCluster) {
      ShownRows(*SC, Rows);
      const auto At = std::lower_bound(Rows.begin(), Rows.end(), Cluster);
      if (At == Rows.end() || *At != Cluster) return -1;
      return Before + static_cast<int>(At - Rows.begin());
    }
    Before += ShownRowCount(*SC);
  }
  return -1;
}

int ColumnCountOf(const TEditView& View) {
  int N = 0;
  for (int I = 0; I < View.Count(); ++I) {
    const TSuperCluster* SC = View.SuperClusterAt(I);
    if (!SC->IsVisible()) continue;
    if (SC->Template) N = std::max(N, SC->Template->Count());
    if (const TCluster* First = SC->ClusterAt(0)) N = std::max(N, First->Count());
  }
  if (const TColumnHeader* Header = HeaderOf(&View))
    N = std::max(N, static_cast<int>(Header->Columns.size()));
  return N;
}

TCell* CellOf(const TEditView& View, const TRowAddress& A, int Column) {
  const TSuperCluster* SC = View.SuperClusterAt(A.SuperCluster);
  const TCluster* Row = SC ? SC->ClusterAt(A.Cluster) : nullptr;
  return Row ? Row->CellAt(Column) : nullptr;
}

bool IsOutlineColumn(const TEditView& View, const TKelOutLine* Outline, int SuperCluster,
                     int Column) {
  const TSuperCluster* SC = View.SuperClusterAt(SuperCluster);
  return Outline && SC && (SC->Id & 0xFFFF) == (Outline->SuperClusterId & 0xFFFF) &&
         Column == Outline->CellIdx;
}

// The outline's node of a cell of its column; nil for other cells.
TViewNode* TreeNodeOf(const TEditView& View, const TRowAddress& A, int Column) {
  TKelOutLine* Outline = OutlineOf(&View);
  if (!IsOutlineColumn(View, Outline, A.SuperCluster, Column)) return nullptr;
  return Outline->NodeAt(A.Cluster);
}

class TEditViewAccessible;

// One cell of the view. It keeps its place in the table (row and column
// among the rows shown) and finds its cell anew at every question, so that
// it never points into rows the view has freed; the table forgets its cells
// when the rows change.
class TCellAccessible : public QAccessibleInterface,
                        public QAccessibleTableCellInterface,
                        public QAccessibleActionInterface {
 public:
  // Row −1 is the header row.
  TCellAccessible(TEditView* AView, int ARow, int AColumn)
      : View(AView), Row(ARow), Column(AColumn) {}

  bool IsHeader() const { return Row < 0; }
  TRowAddress Address() const { return View ? RowAddressOf(*View, Row) : TRowAddress{}; }
  TCell* Cell() const { return View && !IsHeader() ? CellOf(*View, Address(), Column) : nullptr; }

  bool isValid() const override {
    if (!View) return false;
    if (IsHeader()) return Column < ColumnCountOf(*View);
    return Cell() != nullptr;
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return View && View->window() ? View->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return View ? QAccessible::queryAccessibleInterface(View.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text T) const override {
    if (!View) return {};
    if (IsHeader()) return T == QAccessible::Name ? AccessibleColumnName(View, Column) : QString();
    const TRowAddress A = Address();
    switch (T) {
      case QAccessible::Name:
      case QAccessible::Value:
        return AccessibleCellText(View, A.SuperCluster, A.Cluster, Column);
      case QAccessible::Description:
        return AccessibleColumnName(View, Column);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!View) return {};
    TRect R;
    if (IsHeader()) {
      const TColumnHeader* Header = HeaderOf(View);
      if (!Header || Column >= static_cast<int>(Header->Columns.size())) return {};
      const auto& C = Header->Columns[static_cast<size_t>(Column)];
      return QRect(Header->mapToGlobal(QPoint(C.Left - Header->Offset(), 0)),
                   QSize(C.Width, Header->height()));
    }
    const TCell* C = Cell();
    if (!C) return {};
    R = C->CellRect();
    return QRect(View->viewport()->mapToGlobal(QPoint(R.Left, R.Top)),
                 QSize(R.Width(), R.Height()));
  }

  QAccessible::Role role() const override {
    if (IsHeader()) return QAccessible::ColumnHeader;
    if (View && TreeNodeOf(*View, Address(), Column)) return QAccessible::TreeItem;
    return QAccessible::Cell;
  }

  QAccessible::State state() const override {
    QAccessible::State S;
    const TCell* C = Cell();
    if (!View || !C) {
      S.invalid = !IsHeader() || !View;
      return S;
    }
    const TRowAddress A = Address();
    const bool Current = View->CurrentSuperCluster() == A.SuperCluster &&
                         View->CurrentCluster() == A.Cluster && View->CurrentCell() == Column;
    S.selectable = C->IsSelectable();
    S.focusable = C->IsSelectable();
    S.selected = Current;
    S.focused = Current && View->hasFocus() && !View->Editing();
    if (C->IsEditable() && !View->ReadOnly())
      S.editable = true;
    else
      S.readOnly = true;
    const TRect R = C->CellRect();
    const QRect Client = View->viewport()->rect();
    if (!Client.intersects(QRect(R.Left, R.Top, R.Width(), R.Height()))) S.offscreen = true;
    if (const TViewNode* Node = TreeNodeOf(*View, A, Column))
      if (Node->HasChildren()) {
        S.expandable = true;
        S.expanded = Node->Expanded;
        S.collapsed = !Node->Expanded;
      }
    return S;
  }

  void* interface_cast(QAccessible::InterfaceType Type) override {
    if (Type == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (Type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // ---- QAccessibleTableCellInterface
  bool isSelected() const override { return state().selected; }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return Column; }
  int rowIndex() const override { return Row; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  // ---- QAccessibleActionInterface: focus a cell, expand or collapse a
  // branch of the tree.
  QStringList actionNames() const override {
    QStringList Names;
    const TCell* C = Cell();
    if (!C) return Names;
    if (C->IsSelectable()) Names << setFocusAction();
    if (const TViewNode* Node = TreeNodeOf(*View, Address(), Column))
      if (Node->HasChildren()) Names << toggleAction();
    return Names;
  }
  void doAction(const QString& Name) override {
    const TCell* C = Cell();
    if (!C) return;
    const TRowAddress A = Address();
    if (Name == setFocusAction() && C->IsSelectable()) {
      View->setFocus();
      View->SelectCell(true, A.SuperCluster, A.Cluster, Column);
    } else if (Name == toggleAction()) {
      const TViewNode* Node = TreeNodeOf(*View, A, Column);
      if (Node && Node->HasChildren())
        OutlineOf(View)->ExpandNode(A.Cluster, Column, !Node->Expanded, false);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<TEditView> View;
  int Row;
  int Column;
};

// The view as a table, or a tree table with an outline. Its children are the
// header cells (with a header) and then the cells row by row.
class TEditViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TEditViewAccessible(TEditView* View) : QAccessibleWidget(View, QAccessible::Table) {}
  ~TEditViewAccessible() override { ForgetCells(); }

  TEditView* View() const { return static_cast<TEditView*>(widget()); }

  QAccessible::Role role() const override {
    return OutlineOf(View()) ? QAccessible::Tree : QAccessible::Table;
  }
  QAccessible::State state() const override {
    QAccessible::State S = QAccessibleWidget::state();
    S.readOnly = View()->ReadOnly();
    return S;
  }
  void* interface_cast(QAccessible::InterfaceType Type) override {
    if (Type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
  }

  int HeaderCount() const { return HeaderOf(View()) ? columnCount() : 0; }

  int childCount() const override { return HeaderCount() + rowCount() * columnCount(); }
  QAccessibleInterface* child(int Index) const override {
    const int Columns = columnCount();
    if (Index < 0 || Columns == 0) return nullptr;
    const int Headers = HeaderCount();
    if (Index < Headers) return CellInterface(-1, Index);
    Index -= Headers;
    return cellAt(Index / Columns, Index % Columns);
  }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    if (!Child) return -1;
    const QAccessibleTableCellInterface* Cell =
        const_cast<QAccessibleInterface*>(Child)->tableCellInterface();
    if (!Cell || Child->parent() != this) return -1;
    if (Cell->rowIndex() < 0) return Cell->columnIndex();
    return HeaderCount() + Cell->rowIndex() * columnCount() + Cell->columnIndex();
  }
  QAccessibleInterface* childAt(int X, int Y) const override {
    const QPoint P = View()->viewport()->mapFromGlobal(QPoint(X, Y));
    for (int I = 0; I < View()->Count(); ++I) {
      const TSuperCluster* SC = View()->SuperClusterAt(I);
      int Cluster = -1, Cell = -1;
      if (SC->IsVisible() && SC->HitTest({P.x(), P.y()}, Cluster, Cell))
        return cellAt(RowIndexOf(*View(), I, Cluster), Cell);
    }
    return nullptr;
  }
  // The current cell while the view has the keyboard; its editor while one
  // is open.
  QAccessibleInterface* focusChild() const override {
    if (const TCellManager* Manager = View()->CellManagerObj())
      if (Manager->Editor && Manager->Editor->hasFocus())
        return QAccessible::queryAccessibleInterface(Manager->Editor);
    if (!View()->hasFocus() || !View()->CurrentCellObj()) return nullptr;
    return CurrentCell();
  }

  QAccessibleInterface* CurrentCell() const {
    if (!View()->CurrentCellObj()) return nullptr;
    return cellAt(RowIndexOf(*View(), View()->CurrentSuperCluster(), View()->CurrentCluster()),
                  View()->CurrentCell());
  }

  // ---- QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int Row, int Column) const override {
    if (Row < 0 || Column < 0 || Column >= columnCount()) return nullptr;
    if (!CellOf(*View(), RowAddressOf(*View(), Row), Column)) return nullptr;
    return CellInterface(Row, Column);
  }
  int selectedCellCount() const override { return View()->CurrentCellObj() ? 1 : 0; }
  QList<QAccessibleInterface*> selectedCells() const override {
    QAccessibleInterface* Current = CurrentCell();
    return Current ? QList<QAccessibleInterface*>{Current} : QList<QAccessibleInterface*>{};
  }
  QString columnDescription(int Column) const override {
    return AccessibleColumnName(View(), Column);
  }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return View()->CurrentCellObj() ? 1 : 0; }
  int columnCount() const override { return ColumnCountOf(*View()); }
  int rowCount() const override { return RowCountOf(*View()); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    if (!View()->CurrentCellObj()) return {};
    return {RowIndexOf(*View(), View()->CurrentSuperCluster(), View()->CurrentCluster())};
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int Row) const override {
    const QList<int> Rows = selectedRows();
    return !Rows.isEmpty() && Rows.front() == Row;
  }
  bool selectRow(int Row) override {
    const TRowAddress A = RowAddressOf(*View(), Row);
    const TSuperCluster* SC = View()->SuperClusterAt(A.SuperCluster);
    const TCluster* R = SC ? SC->ClusterAt(A.Cluster) : nullptr;
    int Cell = -1;
    if (!R || !R->FindCell(0, 0, 0, Cell)) return false;
    View()->SelectCell(true, A.SuperCluster, A.Cluster, Cell);
    return true;
  }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override { ForgetCells(); }

  // ---- Reports of the view's changes, gathered until the event loop runs.
  void Schedule() {
    if (Scheduled) return;
    Scheduled = true;
    QPointer<TEditView> Guard(View());
    QTimer::singleShot(0, View(), [this, Guard] {
      if (Guard) Report();
    });
  }

 private:
  QAccessibleInterface* CellInterface(int Row, int Column) const {
    const quint64 Key =
        (static_cast<quint64>(static_cast<quint32>(Row + 1)) << 32) | static_cast<quint32>(Column);
    if (const auto Found = Cells.constFind(Key); Found != Cells.constEnd())
      if (QAccessibleInterface* Cached = QAccessible::accessibleInterface(*Found)) return Cached;
    auto* Cell = new TCellAccessible(View(), Row, Column);
    Cells.insert(Key, QAccessible::registerAccessibleInterface(Cell));
    return Cell;
  }

  void ForgetCells() {
    const auto Ids = Cells.values();
    Cells.clear();
    for (QAccessible::Id Id : Ids) QAccessible::deleteAccessibleInterface(Id);
  }

  void Report() {
    Scheduled = false;
    TEditView* V = View();
    if (V->Building || !Reporting()) return;
    const int Rows = rowCount(), Columns = columnCount();
    if (Rows != ReportedRows || Columns != ReportedColumns) {
      ReportedRows = Rows;
      ReportedColumns = Columns;
      QAccessibleTableModelChangeEvent Reset(V, QAccessibleTableModelChangeEvent::ModelReset);
      Send(&Reset);
      ForgetCells();
    } else if (Rows > 0) {
      // A change of one value recalculates the results of every row.
      QAccessibleTableModelChangeEvent Data(V, QAccessibleTableModelChangeEvent::DataChanged);
      Data.setFirstRow(0);
      Data.setLastRow(Rows - 1);
      Data.setFirstColumn(0);
      Data.setLastColumn(Columns - 1);
      Send(&Data);
    }
    QAccessibleInterface* Current = CurrentCell();
    const QString Text = Current ? Current->text(QAccessible::Name) : QString();
    const TCellAddress Position = V->CurrentPosition();
    const bool Moved = Position.SuperCluster != ReportedPosition.SuperCluster ||
                       Position.Cluster != ReportedPosition.Cluster ||
                       Position.Cell != ReportedPosition.Cell;
    ReportedPosition = Position;
    // The focus follows the current cell while the view has the keyboard;
    // a new text of the cell (a value stored, a line renamed) is told also
    // while the keyboard comes back from its editor.
    if (Current && !V->Editing()) {
      if (Moved && V->hasFocus()) {
        QAccessibleEvent Focus(Current, QAccessible::Focus);
        Send(&Focus);
        QAccessibleEvent Selection(Current, QAccessible::Selection);
        Send(&Selection);
      } else if (!Moved && Text != ReportedText) {
        QAccessibleEvent Changed(Current, QAccessible::NameChanged);
        Send(&Changed);
      }
    }
    // An open editor tells its own text; the cell's is told once it closes.
    if (!V->Editing()) ReportedText = Text;
  }

  mutable QHash<quint64, QAccessible::Id> Cells;
  bool Scheduled = false;
  int ReportedRows = -1;
  int ReportedColumns = -1;
  TCellAddress ReportedPosition;
  QString ReportedText;
};

QList<QAccessibleInterface*> TCellAccessible::columnHeaderCells() const {
  if (!View || !HeaderOf(View)) return {};
  auto* Table = dynamic_cast<TEditViewAccessible*>(QAccessible::queryAccessibleInterface(View));
  if (!Table) return {};
  QAccessibleInterface* Header = Table->child(Column);
  return Header ? QList<QAccessibleInterface*>{Header} : QList<QAccessibleInterface*>{};
}

QAccessibleInterface* EditorFactory(const QString&, QObject* Object) {
  if (auto* View = dynamic_cast<TEditView*>(Object)) return new TEditViewAccessible(View);
  return nullptr;
}

}  // namespace

void InstallEditorAccessibility() {
  static bool Installed = false;
  if (Installed) return;
  Installed = true;
  QAccessible::installFactory(EditorFactory);
}

void SetAccessibleOutline(TEditView* View, TKelOutLine* Outline) {
  if (View) View->setProperty(OutlineProperty, QVariant::fromValue(static_cast<void*>(Outline)));
}

void SetAccessibleHeader(TEditView* View, TColumnHeader* Header) {
  if (View) View->setProperty(HeaderProperty, QVariant::fromValue(static_cast<QObject*>(Header)));
}

void EditViewAccessibleChanged(TEditView* View) {
  if (!View || !Reporting()) return;
  if (auto* Table = dynamic_cast<TEditViewAccessible*>(QAccessible::queryAccessibleInterface(View)))
    Table->Schedule();
}

void SetAccessibleReportSink(TAccessibleReportSink Sink) {
  ReportSink() = std::move(Sink);
}

QString AccessibleColumnName(TEditView* View, int Column) {
  const TColumnHeader* Header = HeaderOf(View);
  if (!Header || Column < 0 || Column >= static_cast<int>(Header->Columns.size())) return {};
  return Header->ShownCaption(Column);
}

QString AccessibleCellText(TEditView* View, int SuperCluster, int Cluster, int Cell) {
  if (!View) return {};
  const TSuperCluster* SC = View->SuperClusterAt(SuperCluster);
  const TCluster* Row = SC ? SC->ClusterAt(Cluster) : nullptr;
  const TCell* C = Row ? Row->CellAt(Cell) : nullptr;
  if (!C || !C->IsVisible()) return {};
  if (TKelOutLine* Outline = OutlineOf(View); IsOutlineColumn(*View, Outline, SuperCluster, Cell)) {
    std::string Text;
    TViewNode* Node = Outline->NodeAt(Cluster);
    if (Node && Outline->OnGetNodeText &&
        Outline->OnGetNodeText(Outline, SC->Id, Cluster, Cell, Node, Text))
      return FromCore(Text);
    return {};
  }
  if (C->DataKind == dkStrings) {
    TQxStrings* Lines = nullptr;
    if (View->DoDrawData(SC->Id, Cluster, Cell, &Lines) && Lines)
      return FromCore(Lines->GetPlainText());
    return {};
  }
  TDrawStringRec Rec;
  if (View->DoDrawData(SC->Id, Cluster, Cell, &Rec)) return FromCore(Rec.Text);
  return {};
}

void NameCellEditor(TEditView* View, QWidget* Editor) {
  if (!View || !Editor) return;
  const int Column = View->CurrentCell();
  QString Name = AccessibleColumnName(View, Column);
  // The row is named by its first cell, as a reader of the table says it.
  if (Column != 0) {
    const QString Line =
        AccessibleCellText(View, View->CurrentSuperCluster(), View->CurrentCluster(), 0);
    if (!Line.isEmpty()) Name = Name.isEmpty() ? Line : Name + QStringLiteral(", ") + Line;
  }
  Editor->setAccessibleName(Name);
}
