// SPDX-License-Identifier: GPL-3.0-or-later
#include "compareform.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <QBuffer>

#include <algorithm>
#include <cmath>

#include "dialogservice.h"
#include "displaymode.h"
#include "filemessages.h"
#include "graphform.h"
#include "indicator.h"
#include "kelgraph.h"
#include "project.h"
#include "qttext.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "textutil.h"
#include "unitmm.h"
#include "version.h"

namespace {

QString Signed(double Value) {
  return (Value > 0 ? QStringLiteral("+") : QString()) + QtText(ImpactText(Value));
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
  SaveVariantAction = Tools->addAction(QStringLiteral("Save variant"));
  SaveVariantAction->setObjectName(QStringLiteral("SaveVariant"));
  SaveVariantAction->setToolTip(QStringLiteral("Save the chosen state as a project file"));
  connect(SaveVariantAction, &QAction::triggered, this,
          [this] { Guarded(this, [this] { SaveVariant(Table->currentColumn() - 1); }); });
  Tools->addSeparator();
  PrintChartAction = Tools->addAction(QStringLiteral("Print chart"));
  PrintChartAction->setObjectName(QStringLiteral("PrintChart"));
  PrintChartAction->setToolTip(QStringLiteral("Print the chart"));
  CopyChartAction = Tools->addAction(QStringLiteral("Copy chart"));
  CopyChartAction->setObjectName(QStringLiteral("CopyChart"));
  CopyChartAction->setToolTip(QStringLiteral("Copy the chart to the clipboard"));
  CopyMonoChartAction = Tools->addAction(QStringLiteral("Copy monochrome chart"));
  CopyMonoChartAction->setObjectName(QStringLiteral("CopyMonoChart"));
  CopyMonoChartAction->setToolTip(
      QStringLiteral("Copy the chart to the clipboard in black and white"));
  SaveChartAction = Tools->addAction(QStringLiteral("Save chart"));
  SaveChartAction->setObjectName(QStringLiteral("SaveChart"));
  SaveChartAction->setToolTip(QStringLiteral("Save the chart as a picture"));
  connect(PrintChartAction, &QAction::triggered, this,
          [this] { Guarded(this, [this] { PrintChart(this, *Chart, Output); }); });
  connect(CopyChartAction, &QAction::triggered, this,
          [this] { Guarded(this, [this] { CopyChart(this, *Chart, false); }); });
  connect(CopyMonoChartAction, &QAction::triggered, this,
          [this] { Guarded(this, [this] { CopyChart(this, *Chart, true); }); });
  connect(SaveChartAction, &QAction::triggered, this,
          [this] { Guarded(this, [this] { SaveChart(); }); });
  Box->addWidget(Tools);

  UnitLabel = new QLineEdit(this);
  UnitLabel->setReadOnly(true);
  UnitLabel->setFrame(false);
  Box->addWidget(UnitLabel);
  auto* Split = new QSplitter(Qt::Vertical, this);
  auto* Upper = new QSplitter(Qt::Horizontal, Split);
  Table = new QTableWidget(4, 0, Upper);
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
  Chart = new TKelGraph(Upper);
  Chart->setObjectName(QStringLiteral("CompareChart"));
  Chart->setMinimumSize(240, 200);
  Chart->Chart().Stacked = true;
  Chart->SetValueText([](double X) { return ImpactText(X); });
  Chart->MarkReady();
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
  Split->setStretchFactor(0, 3);
  Split->setStretchFactor(1, 2);
  Upper->setStretchFactor(0, 1);
  Upper->setStretchFactor(1, 1);
  Box->addWidget(Split);
  resize(1100, 640);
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

std::string TCompareForm::VariantFile(int Index) const {
  if (Index < 0 || Index >= VariantCount()) return {};
  return QFile::encodeName(Variants[static_cast<size_t>(Index)].FileName).toStdString();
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
    DialogService().Message(this, TMsgType::Error, QtText(Problem));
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
  Variant.Project->Root->Name +=
      CoreStr(QStringLiteral(" (%1 %2)").arg(tr("state"), QString::number(++Snapshots)));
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

bool TCompareForm::SaveVariant(int Index) {
  if (Index < 0 || Index >= VariantCount()) return false;
  TVariant& Variant = Variants[static_cast<size_t>(Index)];
  if (!Variant.FileName.isEmpty()) return false;
  TSaveFileOptions Options;
  Options.DefaultSuffix = QStringLiteral("vpj");
  const QString Folder =
      Variant.Project->FileName.empty()
          ? QString()
          : QFileInfo(QFile::decodeName(Variant.Project->FileName.c_str())).absolutePath();
  const QString File = DialogService().SaveFileName(this, tr("Save variant"), Folder,
                                                    tr("Projects (*.vpj);;All files (*)"), Options);
  if (File.isEmpty()) return false;
  const std::string Name = QFile::encodeName(File).toStdString();
  // Links stored relative to the project would find other files, or none,
  // from another folder.
  const std::vector<const TVantNode*> Lost = LinksLostBySaving(*Variant.Project, Name);
  if (!Lost.empty()) {
    QStringList Lines;
    for (const TVantNode* Line : Lost) Lines << QtText(Line->Name);
    DialogService().Message(
        this, TMsgType::Error,
        tr("%1 was not saved: from its folder the linked life cycles of %2 would not be found. "
           "Save it in the folder of the open project.")
            .arg(File, Lines.join(QStringLiteral(", "))));
    return false;
  }
  TFileIdentity Written;
  try {
    ObjectStream->SaveToFile(Variant.Project.get(), Name, &Written);
  } catch (const std::exception& E) {
    DialogService().Message(this, TMsgType::Error, ProjectSaveErrorText(Name, E));
    return false;
  }
  // From now on the variant is that file, read again when it changes.
  Variant.FileName = File;
  Variant.Identity = Written;
  Variant.Project->FileName = Name;
  FillTable();
  UpdateCommands();
  return true;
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
    DialogService().Message(this, TMsgType::Error, QtText(Problem));
    return;
  }
  CurrentFileIdentity(File, Variant.Identity);
  Variant.Project = std::move(Again);
  Variant.Calculated = false;
}

void TCompareForm::Refresh() {
  Base.reset();
  const TProject* Baseline = Open();
  std::unique_ptr<TProject> Copy;
  // Results shown in a unit chosen by magnitude are compared on a copy
  // calculated in the base unit; results in the base unit are those the
  // copy would give, and the open project is compared as it is.
  if (Baseline && (Baseline->DisplayUnit != BaseIndicatorUnit() || Baseline->ScaleFactor != 1.0)) {
    Copy = CloneAs(*Baseline);
    Copy->FileName = Baseline->FileName;
    Copy->Calculate(false);
    Baseline = Copy.get();
  }
  if (Baseline) {
    Base = TBaseline{Baseline->ProjectName(), std::string(), PhaseTotalsOf(*Baseline),
                     PhaseUnknownOf(*Baseline)};
    Baseline->MethodName(Base->Method);
  }
  for (TVariant& Variant : Variants) {
    ReadAgainIfChanged(Variant);
    if (!Variant.Calculated || Variant.CalculatedInCO2 != ::ShowCO2) {
      CalculateForComparison(*Variant.Project, Cache);
      Variant.Calculated = true;
      Variant.CalculatedInCO2 = ::ShowCO2;
    }
    Variant.Result = Baseline ? CompareProjects(*Baseline, *Variant.Project) : TVariantComparison{};
    // The lines are kept by their places: the baseline changes or goes
    // while the window shows them.
    Variant.Places.clear();
    for (TLineChange& Change : Variant.Result.Changes) {
      Variant.Places.push_back(PlaceOf(Change.BaseLine));
      Change.BaseLine = nullptr;
    }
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
  UnitLabel->setText(tr("Results in %1").arg(QtText(UnitMM->UnitName(BaseIndicatorUnit()))));
  const QString Unknown = QStringLiteral(" ") + QChar::fromLatin1(UnknownChar());
  QStringList Headers;
  const TPhaseTotals BaseTotals = Base ? Base->Totals : TPhaseTotals{};
  Headers << (Base ? tr("%1 (baseline)").arg(QtText(Base->Name)) : tr("No project"));
  for (int Row = 0; Row < 4; ++Row) {
    QString Cell;
    if (Base) {
      Cell = QtText(ImpactText(PhaseValue(BaseTotals, Row)));
      if (PhaseUnknown(Base->Unknown, Row)) Cell += Unknown;
    }
    Table->setItem(Row, 0, new QTableWidgetItem(Cell));
  }
  for (int I = 0; I < VariantCount(); ++I) {
    const TVariant& Variant = Variants[static_cast<size_t>(I)];
    const TVariantComparison& R = Variant.Result;
    QString Header = QtText(Variant.Project->ProjectName());
    if (!Variant.FileName.isEmpty())
      Header += QStringLiteral("\n") + QFileInfo(Variant.FileName).fileName();
    Headers << Header;
    for (int Row = 0; Row < 4; ++Row) {
      QString Cell;
      if (Base) {
        Cell = QtText(ImpactText(PhaseValue(R.Totals, Row)));
        if (PhaseUnknown(R.Unknown, Row)) Cell += Unknown;
        if (!R.SameMethod) {
          Cell += QStringLiteral("\n") + tr("another method: %1").arg(QtText(R.Method));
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
  FillChart();
}

void TCompareForm::FillChart() {
  Chart->PrintTitle = ProgramTitle;
  Chart->PrintHeading = CoreStr(tr("Compare"));
  if (!Base) {
    Chart->SetGridSize(0, 0);
    Chart->SetAxisUnitText("");
    Chart->SetFooterText("");
    Chart->Refresh();
    return;
  }
  // One bar per variant, the baseline first; the phases are its parts.
  std::vector<std::pair<std::string, TPhaseTotals>> Bars;
  const std::string Unknown = std::string(" ") + UnknownChar();
  std::string BaseName = Base->Name;
  if (Base->Unknown.LifeCycle) BaseName += Unknown;
  Bars.emplace_back(BaseName, Base->Totals);
  for (const TVariant& Variant : Variants) {
    std::string Name = Variant.Project->ProjectName();
    if (Variant.Result.Unknown.LifeCycle) Name += Unknown;
    if (!Variant.Result.SameMethod) Name = CoreStr(tr("%1 (another method)").arg(QtText(Name)));
    Bars.emplace_back(Name, Variant.Result.Totals);
  }
  double Largest = 0;
  for (const auto& [Name, T] : Bars) {
    const double Parts[] = {T.Production, T.Use, T.Disposal};
    double Up = 0, Down = 0;
    for (double Part : Parts) (Part > 0 ? Up : Down) += Part;
    Largest = std::max({Largest, Up, -Down});
  }
  int16_t Unit = BaseIndicatorUnit();
  double Factor = 1;
  if (UnitMM) UnitMM->AutoScaleUnit(Unit, Factor, Largest);
  Chart->SetGridSize(3, static_cast<int>(Bars.size()));
  for (int Phase = 0; Phase < 3; ++Phase)
    Chart->Chart().Series(Phase).Name = CoreStr(tr(PhaseTexts[Phase]));
  for (size_t I = 0; I < Bars.size(); ++I) {
    const int Item = static_cast<int>(I);
    const TPhaseTotals& T = Bars[I].second;
    Chart->SetItemName(Item, Bars[I].first);
    Chart->SetValue(0, Item, T.Production * Factor);
    Chart->SetValue(1, Item, T.Use * Factor);
    Chart->SetValue(2, Item, T.Disposal * Factor);
  }
  Chart->SetAxisUnitText(UnitMM ? UnitMM->UnitName(Unit) : std::string());
  Chart->SetFooterText(
      CoreStr(tr("Phases of the life cycle, method: %1").arg(QtText(Base->Method))));
  Chart->Refresh();
}

bool TCompareForm::SaveChart() {
  const QString File =
      DialogService().SaveFileName(this, tr("Save chart"), QString(),
                                   tr("PNG pictures (*.png);;SVG pictures (*.svg)"), {"png", true});
  if (File.isEmpty()) return false;
  QByteArray Bytes;
  if (File.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    Bytes = Chart->SvgPicture(false);
  } else {
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Chart->Picture(false).save(&Buffer, "PNG");
  }
  try {
    SaveFileAtomically(QFile::encodeName(File).toStdString(), Bytes.constData(),
                       static_cast<size_t>(Bytes.size()));
  } catch (const EFileError& E) {
    DialogService().Message(this, TMsgType::Error, FileErrorText(E));
    return false;
  }
  return true;
}

void TCompareForm::FillDiffers() {
  Differs->clear();
  Differs->setHeaderLabels({tr("Line"), tr("Change"), tr("Effect"), tr("Before"), tr("After")});
  Note->clear();
  const TVariantComparison* R = Comparison(Shown);
  if (!R) return;
  if (!R->SameMethod) {
    Note->setText(tr("This variant was calculated with another method (%1); it is not compared.")
                      .arg(QtText(R->Method)));
    return;
  }
  const std::vector<std::vector<int>>& Places = Variants[static_cast<size_t>(Shown)].Places;
  QList<QTreeWidgetItem*> Items;
  for (size_t K = 0; K < R->Changes.size(); ++K) {
    const TLineChange& Change = R->Changes[K];
    QStringList Path;
    for (size_t I = 0; I < Change.Path.size(); ++I)
      Path << (I < 2 ? tr(Change.Path[I].c_str()) : QtText(Change.Path[I]));
    auto* Item = new QTreeWidgetItem(
        {Path.join(QLatin1Char('/')), tr(ChangeTexts[static_cast<int>(Change.Kind)]),
         Signed(Change.Effect), QtText(Change.Before), QtText(Change.After)});
    Item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    QVariantList Place;
    if (K < Places.size())
      for (int Index : Places[K]) Place << Index;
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
  const int Chosen = Table->currentColumn() - 1;
  SaveVariantAction->setEnabled(Chosen >= 0 && Chosen < VariantCount() &&
                                Variants[static_cast<size_t>(Chosen)].FileName.isEmpty());
}

void TCompareForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  Guarded(this, [this] { Refresh(); });
  // The texts are translated as the window is shown; a width the user gave
  // the window later is left as it is.
  if (!ToolBarFitted) {
    ToolBarFitted = true;
    QMetaObject::invokeMethod(
        this, [this] { FitToolBar(); }, Qt::QueuedConnection);
  }
}

void TCompareForm::FitToolBar() {
  const auto* Tools = findChild<QToolBar*>();
  if (!Tools || isMaximized() || isFullScreen()) return;
  const QMargins Margins = layout()->contentsMargins();
  int Need = Tools->sizeHint().width() + Margins.left() + Margins.right();
  if (const QScreen* Screen = screen()) Need = std::min(Need, Screen->availableGeometry().width());
  if (width() < Need) resize(Need, height());
}

void TCompareForm::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  // The texts set while comparing follow the language at once.
  if (Event->type() == QEvent::LanguageChange && isVisible())
    Guarded(this, [this] {
      FillTable();
      FillDiffers();
    });
  // Once every text has its new words, the window widens so that the tool
  // bar shows all its buttons.
  if (Event->type() == QEvent::LanguageChange)
    QMetaObject::invokeMethod(
        this, [this] { FitToolBar(); }, Qt::QueuedConnection);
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
