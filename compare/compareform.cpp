#include "compareform.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

#include "dialogservice.h"
#include "displaymode.h"
#include "indicator.h"
#include "project.h"
#include "textutil.h"
#include "unitmm.h"

namespace {

QString Text(const std::string& Cp1252) {
  return QString::fromStdString(Cp1252ToUtf8(Cp1252));
}

QString Signed(double Value) {
  return (Value > 0 ? QStringLiteral("+") : QString()) + Text(ImpactText(Value));
}

// The indices of the children from the life cycle down to Line.
std::vector<int> PlaceOf(const TVantNode* Line) {
  std::vector<int> Place;
  for (; Line && Line->Parent; Line = Line->Parent) {
    const TVantNode& Parent = *Line->Parent;
    for (int I = 0; I < Parent.ChildCount(); ++I)
      if (Parent.ChildAt(I) == Line) Place.insert(Place.begin(), I);
  }
  return Place;
}

const char* const ChangeTexts[] = {
    QT_TRANSLATE_NOOP("TCompareForm", "Amount"),
    QT_TRANSLATE_NOOP("TCompareForm", "Unit"),
    QT_TRANSLATE_NOOP("TCompareForm", "Process"),
    QT_TRANSLATE_NOOP("TCompareForm", "Disposal shares"),
    QT_TRANSLATE_NOOP("TCompareForm", "Linked life cycle"),
    QT_TRANSLATE_NOOP("TCompareForm", "Added"),
    QT_TRANSLATE_NOOP("TCompareForm", "Removed"),
};

const char* const PhaseTexts[] = {
    QT_TRANSLATE_NOOP("TCompareForm", "Production"),
    QT_TRANSLATE_NOOP("TCompareForm", "Use"),
    QT_TRANSLATE_NOOP("TCompareForm", "Disposal"),
    QT_TRANSLATE_NOOP("TCompareForm", "Life cycle"),
};

double PhaseValue(const TPhaseTotals& Totals, int Row) {
  const double Values[] = {Totals.Production, Totals.Use, Totals.Disposal, Totals.LifeCycle};
  return Values[Row];
}
bool PhaseUnknown(const TPhaseUnknown& Unknown, int Row) {
  const bool Values[] = {Unknown.Production, Unknown.Use, Unknown.Disposal, Unknown.LifeCycle};
  return Values[Row];
}

}  // namespace

TCompareForm::TCompareForm(QWidget* Parent) : QWidget(Parent, Qt::Window) {
  setObjectName(QStringLiteral("CompareForm"));
  setWindowTitle(QStringLiteral("Compare"));
  setAcceptDrops(true);
  auto* Box = new QVBoxLayout(this);
  auto* Tools = new QToolBar(this);
  AddAction = Tools->addAction(QStringLiteral("Add"));
  AddAction->setObjectName(QStringLiteral("AddVariant"));
  AddAction->setToolTip(QStringLiteral("Add a project file as a variant"));
  RemoveAction = Tools->addAction(QStringLiteral("Remove"));
  RemoveAction->setObjectName(QStringLiteral("RemoveVariant"));
  RemoveAction->setToolTip(QStringLiteral("Remove the chosen variant"));
  AddStateAction = Tools->addAction(QStringLiteral("Add current state"));
  AddStateAction->setObjectName(QStringLiteral("AddCurrentState"));
  AddStateAction->setToolTip(QStringLiteral("Add the open project as it is now as a variant"));
  connect(AddAction, &QAction::triggered, this, [this] { Guarded(this, [this] { AddClick(); }); });
  connect(RemoveAction, &QAction::triggered, this,
          [this] { Guarded(this, [this] { RemoveClick(); }); });
  connect(AddStateAction, &QAction::triggered, this,
          [this] { Guarded(this, [this] { AddCurrentState(); }); });
  Box->addWidget(Tools);

  UnitLabel = new QLineEdit(this);
  UnitLabel->setReadOnly(true);
  UnitLabel->setFrame(false);
  Box->addWidget(UnitLabel);
  auto* Split = new QSplitter(Qt::Vertical, this);
  Table = new QTableWidget(4, 0, Split);
  Table->setObjectName(QStringLiteral("CompareTable"));
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setSelectionBehavior(QAbstractItemView::SelectColumns);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);
  Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(Table, &QTableWidget::currentCellChanged, this, [this](int, int Column, int, int) {
    Guarded(this, [this, Column] {
      if (Column > 0) ShowVariant(Column - 1);
      UpdateCommands();
    });
  });
  auto* Lower = new QWidget(Split);
  auto* LowerBox = new QVBoxLayout(Lower);
  LowerBox->setContentsMargins(0, 0, 0, 0);
  auto* DiffersLabel = new QLabel(QStringLiteral("What differs"), Lower);
  LowerBox->addWidget(DiffersLabel);
  Differs = new QTreeWidget(Lower);
  Differs->setObjectName(QStringLiteral("WhatDiffers"));
  Differs->setRootIsDecorated(false);
  Differs->setColumnCount(5);
  connect(Differs, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* Item, int) {
    Guarded(this, [this, Item] { ItemActivated(Item); });
  });
  LowerBox->addWidget(Differs);
  Note = new QLineEdit(Lower);
  Note->setObjectName(QStringLiteral("CompareNote"));
  Note->setReadOnly(true);
  Note->setFrame(false);
  LowerBox->addWidget(Note);
  Box->addWidget(Split);
  resize(900, 560);
  UpdateCommands();
}

TCompareForm::~TCompareForm() = default;

void TCompareForm::BaselineChanged() {
  if (isVisible()) Refresh();
}

const TVariantComparison* TCompareForm::Comparison(int Index) const {
  if (!Base || Index < 0 || Index >= VariantCount()) return nullptr;
  return &Variants[static_cast<size_t>(Index)].Result;
}

bool TCompareForm::AddVariantFile(const QString& FileName) {
  if (VariantCount() >= MaxVariants) {
    DialogService().Message(this, TMsgType::Warning,
                            tr("No more than %1 variants can be compared.").arg(MaxVariants));
    return false;
  }
  std::string Problem;
  TVariant Variant;
  Variant.FileName = FileName;
  Variant.Project = ReadVariantFile(FileName.toStdString(), Problem);
  if (!Variant.Project) {
    DialogService().Message(this, TMsgType::Error, Text(Problem));
    return false;
  }
  CurrentFileIdentity(FileName.toStdString(), Variant.Identity);
  Variants.push_back(std::move(Variant));
  Refresh();
  ShowVariant(VariantCount() - 1);
  return true;
}

void TCompareForm::AddCurrentState() {
  const TProject* Current = Open();
  if (!Current) return;
  if (VariantCount() >= MaxVariants) {
    DialogService().Message(this, TMsgType::Warning,
                            tr("No more than %1 variants can be compared.").arg(MaxVariants));
    return;
  }
  TVariant Variant;
  Variant.Project = CloneAs(*Current);
  Variant.Project->FileName = Current->FileName;
  Variant.Project->Root->Name += Utf8ToCp1252(
      QStringLiteral(" (%1 %2)").arg(tr("state"), QString::number(++Snapshots)).toStdString());
  Variants.push_back(std::move(Variant));
  Refresh();
  ShowVariant(VariantCount() - 1);
}

void TCompareForm::RemoveVariant(int Index) {
  if (Index < 0 || Index >= VariantCount()) return;
  Variants.erase(Variants.begin() + Index);
  if (Shown >= VariantCount()) Shown = VariantCount() - 1;
  if (Shown < 0) Shown = 0;
  FillTable();
  FillDiffers();
  UpdateCommands();
}

void TCompareForm::ShowVariant(int Index) {
  if (Index < 0 || Index >= VariantCount() || Index == Shown) {
    if (Index == Shown) FillDiffers();
    return;
  }
  Shown = Index;
  FillDiffers();
}

void TCompareForm::AddClick() {
  const QStringList Files = DialogService().OpenFileNames(this, tr("Add variant"), QString(),
                                                          tr("Projects (*.vpj);;All files (*)"));
  for (const QString& File : Files)
    if (!AddVariantFile(File)) break;
}

void TCompareForm::RemoveClick() {
  RemoveVariant(Table->currentColumn() - 1);
}

void TCompareForm::ItemActivated(QTreeWidgetItem* Item) {
  if (!Item || !OnGoToLine) return;
  std::vector<int> Place;
  for (const QVariant& Index : Item->data(0, Qt::UserRole).toList()) Place.push_back(Index.toInt());
  OnGoToLine(Place);
}

void TCompareForm::ReadAgainIfChanged(TVariant& Variant) {
  if (Variant.FileName.isEmpty()) return;
  const std::string File = Variant.FileName.toStdString();
  if (FileChangedSince(File, Variant.Identity) == TFileChange::Same) return;
  std::string Problem;
  std::unique_ptr<TProject> Again = ReadVariantFile(File, Problem);
  if (!Again) {
    // The variant read before stays; the user learns why it is not read
    // again, once per change of the file.
    CurrentFileIdentity(File, Variant.Identity);
    DialogService().Message(this, TMsgType::Error, Text(Problem));
    return;
  }
  CurrentFileIdentity(File, Variant.Identity);
  Variant.Project = std::move(Again);
  Variant.Calculated = false;
}

void TCompareForm::Refresh() {
  Base.reset();
  if (const TProject* Current = Open()) {
    // The open project is shown in a unit chosen by magnitude; the
    // comparison is made on a copy in the base unit.
    Base = CloneAs(*Current);
    Base->FileName = Current->FileName;
    Base->Calculate(false);
  }
  for (TVariant& Variant : Variants) {
    ReadAgainIfChanged(Variant);
    if (!Variant.Calculated || Variant.CalculatedInCO2 != ::ShowCO2) {
      CalculateForComparison(*Variant.Project, Cache);
      Variant.Calculated = true;
      Variant.CalculatedInCO2 = ::ShowCO2;
    }
    Variant.Result = Base ? CompareProjects(*Base, *Variant.Project) : TVariantComparison{};
  }
  FillTable();
  FillDiffers();
  UpdateCommands();
}

void TCompareForm::FillTable() {
  const int Columns = 1 + VariantCount();
  Table->setColumnCount(Columns);
  QStringList Rows;
  for (const char* Phase : PhaseTexts) Rows << tr(Phase);
  Table->setVerticalHeaderLabels(Rows);
  UnitLabel->setText(tr("Results in %1").arg(Text(UnitMM->UnitName(BaseIndicatorUnit()))));
  const QString Unknown = QStringLiteral(" ") + QChar::fromLatin1(UnknownChar());
  QStringList Headers;
  const TPhaseTotals BaseTotals = Base ? PhaseTotalsOf(*Base) : TPhaseTotals{};
  Headers << (Base ? tr("%1 (baseline)").arg(Text(Base->ProjectName())) : tr("No project"));
  for (int Row = 0; Row < 4; ++Row) {
    QString Cell;
    if (Base) {
      Cell = Text(ImpactText(PhaseValue(BaseTotals, Row)));
      if (PhaseUnknown(PhaseUnknownOf(*Base), Row)) Cell += Unknown;
    }
    Table->setItem(Row, 0, new QTableWidgetItem(Cell));
  }
  for (int I = 0; I < VariantCount(); ++I) {
    const TVariant& Variant = Variants[static_cast<size_t>(I)];
    const TVariantComparison& R = Variant.Result;
    QString Header = Text(Variant.Project->ProjectName());
    if (!Variant.FileName.isEmpty())
      Header += QStringLiteral("\n") + QFileInfo(Variant.FileName).fileName();
    Headers << Header;
    for (int Row = 0; Row < 4; ++Row) {
      QString Cell;
      if (Base) {
        Cell = Text(ImpactText(PhaseValue(R.Totals, Row)));
        if (PhaseUnknown(R.Unknown, Row)) Cell += Unknown;
        if (!R.SameMethod) {
          Cell += QStringLiteral("\n") + tr("another method: %1").arg(Text(R.Method));
        } else {
          const double Difference = PhaseValue(R.Difference, Row);
          Cell += QStringLiteral("\n") + Signed(Difference);
          double Percent = 0;
          if (DifferencePercent(PhaseValue(BaseTotals, Row), Difference, Percent))
            Cell += QStringLiteral(" (") + Signed(Percent) + QStringLiteral(" %)");
        }
      }
      auto* Item = new QTableWidgetItem(Cell);
      if (!R.SameMethod) Item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
      Table->setItem(Row, I + 1, Item);
    }
  }
  Table->setHorizontalHeaderLabels(Headers);
}

void TCompareForm::FillDiffers() {
  Differs->clear();
  Differs->setHeaderLabels({tr("Line"), tr("Change"), tr("Effect"), tr("Before"), tr("After")});
  Note->clear();
  const TVariantComparison* R = Comparison(Shown);
  if (!R) return;
  if (!R->SameMethod) {
    Note->setText(tr("This variant was calculated with another method (%1); it is not compared.")
                      .arg(Text(R->Method)));
    return;
  }
  QList<QTreeWidgetItem*> Items;
  for (const TLineChange& Change : R->Changes) {
    QStringList Path;
    for (size_t I = 0; I < Change.Path.size(); ++I)
      Path << (I < 2 ? tr(Change.Path[I].c_str()) : Text(Change.Path[I]));
    auto* Item = new QTreeWidgetItem(
        {Path.join(QLatin1Char('/')), tr(ChangeTexts[static_cast<int>(Change.Kind)]),
         Signed(Change.Effect), Text(Change.Before), Text(Change.After)});
    Item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    QVariantList Place;
    for (int Index : PlaceOf(Change.BaseLine)) Place << Index;
    Item->setData(0, Qt::UserRole, Place);
    Items << Item;
  }
  Differs->addTopLevelItems(Items);
  for (int Column = 0; Column < 5; ++Column) Differs->resizeColumnToContents(Column);
  if (R->Interacting)
    Note->setText(tr("The changes act on each other: their effects add up to %1, the life cycle "
                     "differs by %2.")
                      .arg(Signed(R->EffectSum), Signed(R->Difference.LifeCycle)));
}

void TCompareForm::UpdateCommands() {
  AddAction->setEnabled(VariantCount() < MaxVariants);
  AddStateAction->setEnabled(Open() != nullptr && VariantCount() < MaxVariants);
  RemoveAction->setEnabled(Table->currentColumn() >= 1);
}

void TCompareForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  Guarded(this, [this] { Refresh(); });
}

void TCompareForm::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  // The texts set while comparing follow the language at once.
  if (Event->type() == QEvent::LanguageChange && isVisible())
    Guarded(this, [this] {
      FillTable();
      FillDiffers();
    });
  // Back in the window after the files were changed elsewhere.
  if (Event->type() == QEvent::ActivationChange && isActiveWindow())
    Guarded(this, [this] { Refresh(); });
}

void TCompareForm::dragEnterEvent(QDragEnterEvent* Event) {
  for (const QUrl& Url : Event->mimeData()->urls())
    if (Url.isLocalFile() &&
        Url.toLocalFile().endsWith(QStringLiteral(".vpj"), Qt::CaseInsensitive)) {
      Event->acceptProposedAction();
      return;
    }
}

void TCompareForm::dropEvent(QDropEvent* Event) {
  Guarded(this, [this, Event] {
    for (const QUrl& Url : Event->mimeData()->urls())
      if (Url.isLocalFile() && !AddVariantFile(Url.toLocalFile())) break;
  });
  Event->acceptProposedAction();
}
