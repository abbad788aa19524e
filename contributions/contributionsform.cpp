// SPDX-License-Identifier: GPL-3.0-or-later
#include "contributionsform.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogservice.h"
#include "evsetup.h"
#include "indicator.h"
#include "kelgraph.h"
#include "outputmm.h"
#include "project.h"
#include "qttext.h"
#include "textutil.h"
#include "vantnode.h"

namespace {

// Where a row of a list points: the item of the list it shows.
constexpr int IndexRole = Qt::UserRole;
// Marks the summary row in IndexRole. Real rows store their index, which is 0 or more, so this
// negative value lets OpenRest recognise the summary row and lets ActivateItem skip it.
constexpr int RestRow = -1;

// Appends " #" to the formatted figure when its Unknown flag is set. This is the same mark the
// end-of-life table shows for a route with no value.
QString Impact(double Value, bool Unknown) {
  return QtText(ImpactText(Value)) + (Unknown ? QStringLiteral(" #") : QString());
}

// When the list carries no shares, every share and cumulative column shows "-" instead of a
// number.
QString Share(const TContributionList& List, double Value) {
  return List.HasShares ? QtText(ShareText(Value)) : QStringLiteral("-");
}

// Joins the names of a path, e.g. {"A", "B", "C"} gives "A / B / C". An empty path gives an empty
// text.
QString JoinedPath(const std::vector<std::string>& Path) {
  QStringList Names;
  for (const std::string& Name : Path) Names << QtText(Name);
  return Names.join(QStringLiteral(" / "));
}

// The settings section under which the chosen grouping and row count are remembered.
const QString SecContributions = QStringLiteral("Contributions");

// Indexed by the combo box position, in the order Retranslate names the items. SetGrouping goes
// the other way with the enum's integer value, so both rely on this order.
const TContributionGrouping Groupings[] = {
    TContributionGrouping::Line, TContributionGrouping::Process, TContributionGrouping::Part,
    TContributionGrouping::Phase};

}  // namespace

// Builds two tabs: a ranked list over a bar chart, and an end-of-life table. Fixed texts are left
// empty here and set by Retranslate. The saved choices are restored before the signals are
// connected, so restoring them neither writes them back nor rebuilds.
TContributionsForm::TContributionsForm(QWidget* Parent) : QWidget(Parent, Qt::Window) {
  setObjectName(QStringLiteral("ContributionsForm"));
  resize(940, 680);
  auto* Layout = new QVBoxLayout(this);
  Tabs = new QTabWidget(this);
  Layout->addWidget(Tabs);

  auto* RankedPage = new QWidget(Tabs);
  auto* RankedLayout = new QVBoxLayout(RankedPage);
  auto* Choosers = new QHBoxLayout();
  GroupBox = new QComboBox(RankedPage);
  GroupBox->setObjectName(QStringLiteral("GroupBox"));
  // Four empty items, one per entry of Groupings. Retranslate gives them their names, so they
  // follow a language change.
  for (int I = 0; I < 4; ++I) GroupBox->addItem(QString());
  TopBox = new QSpinBox(RankedPage);
  TopBox->setObjectName(QStringLiteral("TopBox"));
  // These limits also bound the saved "Top" value read back below.
  TopBox->setRange(1, 1000);
  TopBox->setValue(10);
  auto* GroupLabel = new QLabel(RankedPage);
  GroupLabel->setObjectName(QStringLiteral("GroupLabel"));
  GroupLabel->setBuddy(GroupBox);
  auto* TopLabel = new QLabel(RankedPage);
  TopLabel->setObjectName(QStringLiteral("TopLabel"));
  TopLabel->setBuddy(TopBox);
  TotalLabel = new QLabel(RankedPage);
  Choosers->addWidget(GroupLabel);
  Choosers->addWidget(GroupBox);
  Choosers->addSpacing(12);
  Choosers->addWidget(TopLabel);
  Choosers->addWidget(TopBox);
  Choosers->addStretch(1);
  Choosers->addWidget(TotalLabel);
  RankedLayout->addLayout(Choosers);
  Ranked = new QTreeWidget(RankedPage);
  Ranked->setObjectName(QStringLiteral("Ranked"));
  Ranked->setColumnCount(6);
  Ranked->setRootIsDecorated(true);
  Ranked->setUniformRowHeights(true);
  Ranked->setAlternatingRowColors(true);
  Chart = new TKelGraph(RankedPage);
  Chart->setObjectName(QStringLiteral("Chart"));
  // Bars are labelled like the Impact column, but without the " #" mark.
  Chart->SetValueText([](double X) { return ImpactText(X); });
  Chart->SetChartType(ctHorizontalBar);
  Chart->MarkReady();
  auto* Split = new QSplitter(Qt::Vertical, RankedPage);
  Split->addWidget(Ranked);
  Split->addWidget(Chart);
  // Equal stretch factors give the list and the chart the same share of the height.
  Split->setStretchFactor(0, 1);
  Split->setStretchFactor(1, 1);
  // Ten bars with their names and the axis.
  Chart->setMinimumHeight(fontMetrics().height() * 16);
  RankedLayout->addWidget(Split, 1);
  auto* Buttons = new QHBoxLayout();
  PrintButton = new QPushButton(RankedPage);
  PrintButton->setObjectName(QStringLiteral("PrintButton"));
  CopyButton = new QPushButton(RankedPage);
  CopyButton->setObjectName(QStringLiteral("CopyButton"));
  Buttons->addStretch(1);
  Buttons->addWidget(PrintButton);
  Buttons->addWidget(CopyButton);
  RankedLayout->addLayout(Buttons);
  connect(PrintButton, &QPushButton::clicked, this, [this] { PrintChart(); });
  connect(CopyButton, &QPushButton::clicked, this, [this] { CopyChart(); });
  Tabs->addTab(RankedPage, QString());

  auto* EndPage = new QWidget(Tabs);
  auto* EndLayout = new QVBoxLayout(EndPage);
  DisposalLabel = new QLabel(EndPage);
  EndLayout->addWidget(DisposalLabel);
  EndOfLife = new QTreeWidget(EndPage);
  EndOfLife->setObjectName(QStringLiteral("EndOfLife"));
  EndOfLife->setColumnCount(9);
  EndOfLife->setRootIsDecorated(false);
  EndOfLife->setUniformRowHeights(true);
  EndOfLife->setAlternatingRowColors(true);
  EndLayout->addWidget(EndOfLife);
  Tabs->addTab(EndPage, QString());

  // The grouping and the number of rows the user chose last time.
  GroupBox->setCurrentIndex(
      ReadWindowChoice(SecContributions, QStringLiteral("Grouping"), 0, 3, 0));
  // Passes the spin box's own limits and 10, its preset value, so a stored count can never fall
  // outside what the box accepts.
  TopBox->setValue(ReadWindowChoice(SecContributions, QStringLiteral("Top"), TopBox->minimum(),
                                    TopBox->maximum(), 10));
  // A new grouping needs the list computed again, so this saves the choice and rebuilds the whole
  // list.
  connect(GroupBox, &QComboBox::currentIndexChanged, this, [this](int Index) {
    WriteWindowChoice(SecContributions, QStringLiteral("Grouping"), Index);
    Stale = true;
    Rebuild();
  });
  // Only the cut-off moves: Shown already holds every item, so the rows are refilled without
  // computing again.
  connect(TopBox, &QSpinBox::valueChanged, this, [this](int N) {
    WriteWindowChoice(SecContributions, QStringLiteral("Top"), N);
    FillRanked();
  });
  // Rows under the summary row are made only when it is expanded; see OpenRest.
  connect(Ranked, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* Item) { OpenRest(Item); });
  connect(Ranked, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* Item) { ActivateItem(Item); });
  connect(EndOfLife, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* Item) { ActivateItem(Item); });
  // Sets the texts only. The lists stay empty until ShowProject or showing the window rebuilds
  // them.
  Retranslate();
}

TContributionsForm::~TContributionsForm() = default;

// An index outside 0..3, such as -1 for an empty combo box, falls back to grouping by line.
TContributionGrouping TContributionsForm::Grouping() const {
  const int Index = GroupBox->currentIndex();
  return Index >= 0 && Index < 4 ? Groupings[Index] : TContributionGrouping::Line;
}

// Changing the index fires currentIndexChanged, so the choice is saved and the list rebuilt as if
// the user had picked it.
void TContributionsForm::SetGrouping(TContributionGrouping By) {
  GroupBox->setCurrentIndex(static_cast<int>(By));
}

int TContributionsForm::TopCount() const {
  return TopBox->value();
}

void TContributionsForm::SetTopCount(int N) {
  TopBox->setValue(N);
}

// Keeps only the pointer. While hidden, the rebuild waits for showEvent through Stale; a null
// project empties the lists at once even while hidden.
void TContributionsForm::ShowProject(const TProject* AProject) {
  Project = AProject;
  Stale = true;
  if (isVisible() || !Project) Rebuild();
}

// Carries out a rebuild that was put off while the window was hidden.
void TContributionsForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (Stale) Rebuild();
}

// Headers, phase and route names and the summary labels are all built with tr(), so both lists are
// refilled. Nothing is computed again.
void TContributionsForm::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  if (Event->type() == QEvent::LanguageChange) {
    Retranslate();
    FillRanked();
    FillEndOfLife();
  }
}

// Clears Stale first. It then computes both lists from the project, or empty ones without a
// project, before filling the widgets.
void TContributionsForm::Rebuild() {
  Stale = false;
  Shown = Project ? Contributions(*Project, Grouping()) : TContributionList{};
  ShownRange = Project ? EndOfLifeRange(*Project) : TEndOfLife{};
  FillRanked();
  FillEndOfLife();
}

// The two choice labels are not kept as members, so they are found by their object names.
void TContributionsForm::Retranslate() {
  setWindowTitle(tr("Contributions"));
  Tabs->setTabText(0, tr("Contributions"));
  Tabs->setTabText(1, tr("End of life"));
  PrintButton->setText(tr("&Print chart"));
  CopyButton->setText(tr("&Copy chart"));
  const QString Names[] = {tr("Line"), tr("Process"), tr("Part"), tr("Phase")};
  for (int I = 0; I < 4; ++I) GroupBox->setItemText(I, Names[I]);
  if (auto* Label = findChild<QLabel*>(QStringLiteral("GroupLabel")))
    Label->setText(tr("&Group by:"));
  if (auto* Label = findChild<QLabel*>(QStringLiteral("TopLabel")))
    Label->setText(tr("&Show first:"));
}

namespace {

// Names the four phase constants. Any other value gives an empty text.
QString PhaseText(int Phase) {
  switch (Phase) {
    case phProduction:
      return TContributionsForm::tr("Production");
    case phUse:
      return TContributionsForm::tr("Use");
    case phDisposal:
      return TContributionsForm::tr("Disposal");
    case phLifeCycle:
      return TContributionsForm::tr("Life cycle");
    default:
      return QString();
  }
}

// Routes are numbered 1 to 5, in the order of the end-of-life columns. 0 or any other number shows
// "-".
QString RouteText(int Route) {
  switch (Route) {
    case 1:
      return TContributionsForm::tr("Municipal");
    case 2:
      return TContributionsForm::tr("Household");
    case 3:
      return TContributionsForm::tr("Recycling");
    case 4:
      return TContributionsForm::tr("Incineration");
    case 5:
      return TContributionsForm::tr("Landfill");
    default:
      return QStringLiteral("-");
  }
}

}  // namespace

// The Name column depends on the grouping. By line it shows the line's path; an item with a route
// shows the route's name; by phase it shows the phase's name; otherwise it shows ContributionName.
// Rank is 1-based, so item 0 shows "1". IndexRole keeps I, so ActivateItem finds the item even for
// rows under the summary row.
QTreeWidgetItem* TContributionsForm::RankedRow(size_t I) const {
  const TContribution& Item = Shown.Items[I];
  QString Name;
  if (Shown.By == TContributionGrouping::Line)
    Name = JoinedPath(ContributionPath(Shown, Item));
  else if (Item.Route != 0)
    Name = RouteText(Item.Route);
  else if (Shown.By == TContributionGrouping::Phase)
    Name = PhaseText(Item.Phase);
  else
    Name = QtText(ContributionName(Shown, Item));
  auto* Row = new QTreeWidgetItem(QStringList{
      QString::number(I + 1), Name, PhaseText(Item.Phase), Impact(Item.Impact, Item.Unknown),
      Share(Shown, Item.Share), Share(Shown, Item.CumulativeShare)});
  Row->setData(0, IndexRole, static_cast<int>(I));
  for (int Column : {0, 3, 4, 5}) Row->setTextAlignment(Column, Qt::AlignRight | Qt::AlignVCenter);
  return Row;
}

// With 25 items and a count of 10, items 0 to 9 become top-level rows. A summary row built by
// RestOf from index 10 follows, and OpenRest adds items 10 to 24 under it on first expansion.
void TContributionsForm::FillRanked() {
  const QString Unit = QtText(Shown.Unit);
  Ranked->setHeaderLabels({tr("Rank"), tr("Name"), tr("Phase"), tr("Impact (%1)").arg(Unit),
                           tr("Share"), tr("Cumulative")});
  Ranked->clear();
  TotalLabel->setText(
      Project ? tr("Life cycle: %1 %2").arg(Impact(Shown.Total, Shown.TotalUnknown), Unit)
              : QString());
  // Kept for OpenRest. The count may exceed the list, hence the min.
  RestFirst = std::min(static_cast<size_t>(TopCount()), Shown.Items.size());
  for (size_t I = 0; I < RestFirst; ++I) Ranked->addTopLevelItem(RankedRow(I));
  if (RestFirst < Shown.Items.size()) {
    const TContribution Rest = RestOf(Shown, RestFirst);
    auto* RestItem = new QTreeWidgetItem(
        QStringList{QString(), tr("Rest: %1 more").arg(Rest.Count), PhaseText(Rest.Phase),
                    Impact(Rest.Impact, Rest.Unknown), Share(Shown, Rest.Share),
                    Share(Shown, Rest.CumulativeShare)});
    RestItem->setData(0, IndexRole, RestRow);
    for (int Column : {3, 4, 5})
      RestItem->setTextAlignment(Column, Qt::AlignRight | Qt::AlignVCenter);
    // The rest's rows are made when it is opened first.
    RestItem->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    Ranked->addTopLevelItem(RestItem);
  }
  // Must come after the rows exist, because the chart takes its bar names from the top-level rows'
  // Name column.
  FillChart();
  Ranked->header()->setStretchLastSection(false);
  Ranked->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Every column keeps its content width except Name, which takes what is left.
  Ranked->header()->setSectionResizeMode(1, QHeaderView::Stretch);
}

// Runs on every expansion. Only the summary row is filled, and only while it has no children, so
// collapsing and reopening it adds no duplicates.
void TContributionsForm::OpenRest(QTreeWidgetItem* Rest) {
  if (Rest->data(0, IndexRole).toInt() != RestRow || Rest->childCount() > 0) return;
  QList<QTreeWidgetItem*> Rows;
  for (size_t I = RestFirst; I < Shown.Items.size(); ++I) Rows << RankedRow(I);
  Rest->addChildren(Rows);
}

// Columns are the material, the disposal impact now, one per route, then the best and worst route.
// The best and worst totals are shown without the unknown mark.
void TContributionsForm::FillEndOfLife() {
  const QString Unit = QtText(ShownRange.Unit);
  EndOfLife->setHeaderLabels({tr("Material"), tr("Now (%1)").arg(Unit), RouteText(1), RouteText(2),
                              RouteText(3), RouteText(4), RouteText(5), tr("Best"), tr("Worst")});
  EndOfLife->clear();
  DisposalLabel->setText(Project ? tr("Disposal now: %1, at best: %2, at worst: %3 %4")
                                       .arg(Impact(ShownRange.Now, ShownRange.Unknown),
                                            Impact(ShownRange.Best, false),
                                            Impact(ShownRange.Worst, false), Unit)
                                 : QString());
  QList<QTreeWidgetItem*> Rows;
  for (size_t I = 0; I < ShownRange.Lines.size(); ++I) {
    const TEndOfLifeLine& Line = ShownRange.Lines[I];
    QStringList Texts{JoinedPath(LinePath(*Line.Line)), Impact(Line.Now, Line.NowUnknown)};
    // Routes is indexed by route number, so index 0 is skipped. A route without a value shows "#".
    for (int Route = 1; Route <= RouteCount; ++Route) {
      const auto& Value = Line.Routes[static_cast<size_t>(Route)];
      Texts << (Value ? Impact(*Value, false) : QStringLiteral("#"));
    }
    Texts << RouteText(Line.BestRoute) << RouteText(Line.WorstRoute);
    auto* Row = new QTreeWidgetItem(Texts);
    Row->setData(0, IndexRole, static_cast<int>(I));
    // Right-aligns the Now column and the five route columns.
    for (int Column = 1; Column <= 6; ++Column)
      Row->setTextAlignment(Column, Qt::AlignRight | Qt::AlignVCenter);
    Rows << Row;
  }
  EndOfLife->addTopLevelItems(Rows);
  // The figures keep their width; the names take what is left.
  EndOfLife->header()->setStretchLastSection(false);
  EndOfLife->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  EndOfLife->header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

// Rows with a negative index, such as the summary row, and indices beyond the current lists do
// nothing. End-of-life rows always open on the disposal page.
void TContributionsForm::ActivateItem(QTreeWidgetItem* Item) {
  if (!Item || !Project || !OnGoToLine) return;
  const int Index = Item->data(0, IndexRole).toInt();
  if (Index < 0) return;
  if (Item->treeWidget() == EndOfLife) {
    if (static_cast<size_t>(Index) < ShownRange.Lines.size())
      OnGoToLine(ShownRange.Lines[static_cast<size_t>(Index)].Line, phDisposal);
    return;
  }
  if (static_cast<size_t>(Index) >= Shown.Items.size()) return;
  const TContribution& Row = Shown.Items[static_cast<size_t>(Index)];
  // A process met in several phases goes to its first line, on the page of
  // the phase that line is in.
  int Phase = Row.Phase;
  // Walks from the line up through its parents. If the project's UseNode is among them the phase
  // becomes Use, otherwise Production. For example, a line whose grandparent is UseNode opens on
  // the Use page.
  if (Phase == phLifeCycle && Row.Line) {
    Phase = phProduction;
    for (const TVantNode* Node = Row.Line; Node; Node = Node->Parent)
      if (Node == Project->UseNode) Phase = phUse;
  }
  OnGoToLine(Row.Line, Phase);
}

// Draws the same rows as the list's top rows: Count equals the number of top-level item rows made
// before the summary row, so topLevelItem(I) exists for each bar.
void TContributionsForm::FillChart() {
  const int Count = static_cast<int>(std::min(static_cast<size_t>(TopCount()), Shown.Items.size()));
  Chart->SetGridSize(1, Count);
  for (int I = 0; I < Count; ++I) {
    const TContribution& Item = Shown.Items[static_cast<size_t>(I)];
    // The chart's texts are the core's (Windows-1252).
    Chart->SetItemName(I, CoreStr(Ranked->topLevelItem(I)->text(1)));
    Chart->SetValue(0, I, Item.Impact);
  }
  Chart->SetAxisUnitText(Shown.Unit);
  Chart->SetFooterText(Project ? Project->ProjectName() : std::string());
  Chart->PrintTitle = CoreStr(tr("Contributions"));
  Chart->PrintHeading = Project ? Project->ProjectName() : std::string();
  Chart->Refresh();
}

// Prints to the form's own Output when set, else to the program-wide OutputMM, and does nothing
// when neither exists. A thrown error becomes an error message instead of leaving the click
// handler.
void TContributionsForm::PrintChart() {
  try {
    TOutputMM* Target = Output ? Output : OutputMM;
    if (Target) Chart->Print(*Target);
  } catch (const std::exception& E) {
    DialogService().Message(this, TMsgType::Error, QtText(E.what()));
  }
}

// As with printing, an exception from copying is shown as an error message.
void TContributionsForm::CopyChart() {
  try {
    Chart->CopyPicture(false);
  } catch (const std::exception& E) {
    DialogService().Message(this, TMsgType::Error, QtText(E.what()));
  }
}
