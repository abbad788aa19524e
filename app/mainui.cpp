// SPDX-License-Identifier: GPL-3.0-or-later
// The widgets of the main window: commands with their menus, toolbar, pop-up
// menu and shortcuts, the four pages and the status strip.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <exception>

#include "cellmanager.h"
#include "datefield.h"
#include "datetime.h"
#include "dialogservice.h"
#include "textutil.h"

#include "mainform.h"
#include "mainwidgets.h"
#include "retranslate.h"
#include "toolicons.h"

namespace {

// Widths follow the font, so that the texts fit on any platform.
int32_t Chars(const QFontMetrics& M, int N) {
  return M.horizontalAdvance(QLatin1Char('0')) * N + 10;
}

// The keys of Undo and Redo reach the window's history while a cell of its
// views is being edited: the open edit becomes a step of its own and the
// history moves, as the menu and the tool bar do it. The cell's own editor
// would take the key and do nothing with it (a number field types no
// letters) or undo only within the cell.
class THistoryKeys : public QObject {
 public:
  THistoryKeys(QWidget* AWindow, QList<QAction*> AActions)
      : QObject(AWindow), Window(AWindow), Actions(std::move(AActions)) {}

  bool eventFilter(QObject* Object, QEvent* Event) override {
    if (Event->type() != QEvent::ShortcutOverride) return false;
    auto* Editor = qobject_cast<QWidget*>(Object);
    if (!Editor || Editor->window() != Window || !dynamic_cast<TCellEditor*>(Editor)) return false;
    const QKeySequence Key(static_cast<QKeyEvent*>(Event)->keyCombination());
    for (const QAction* Action : Actions)
      if (Action->shortcuts().contains(Key)) {
        Event->ignore();
        return true;
      }
    return false;
  }

 private:
  QWidget* Window;
  QList<QAction*> Actions;
};

}  // namespace

void TMainForm::CreateActions() {
  auto Make = [this](const QString& Caption, const QString& Hint, QKeySequence Key,
                     void (TMainForm::*Handler)()) {
    auto* A = new QAction(Caption, this);
    if (!Hint.isEmpty()) {
      A->setToolTip(Hint);
      A->setStatusTip(Hint);
    }
    if (!Key.isEmpty()) A->setShortcut(Key);
    // No error leaves a command: it is shown, as the default handling would.
    if (Handler)
      connect(A, &QAction::triggered, this,
              [this, Handler] { Guarded(this, [this, Handler] { (this->*Handler)(); }); });
    return A;
  };
  const QKeySequence None;
  NewProject1 = Make("&New Project", "New project", QKeySequence(Qt::CTRL | Qt::Key_N),
                     &TMainForm::Newproject1Click);
  NewProject1->setIconText("New");
  Open1 = Make("&Open Project", "Open project", QKeySequence(Qt::CTRL | Qt::Key_O),
               &TMainForm::Open1Click);
  Open1->setIconText("Open");
  Save1 = Make("&Save Project", "Save project", QKeySequence(Qt::CTRL | Qt::Key_S),
               &TMainForm::Save1Click);
  Save1->setIconText("Save");
  SaveProjectas1 = Make("Save Project &As", {}, None, &TMainForm::SaveProjectas1Click);
  CloseProject1 = Make("&Close Project", {}, None, &TMainForm::CloseProject1Click);
  Databases1 = Make("&Databases", "Select the database(s) you wish to use in your project.", None,
                    &TMainForm::Databases1Click);
  Print1 =
      Make("&Print", "Print project", QKeySequence(Qt::CTRL | Qt::Key_P), &TMainForm::Print1Click);
  Print1->setIconText("Print");
  Exit1 = Make("E&xit", {}, QKeySequence(QKeySequence::Quit), &TMainForm::Exit1Click);

  Undo1 = Make("U&ndo", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &TMainForm::Undo1Click);
  Undo1->setIconText("Undo");
  Redo1 =
      Make("&Redo", "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TMainForm::Redo1Click);
  Redo1->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  Redo1->setIconText("Redo");
  Cut1 = Make("Cu&t", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X), &TMainForm::Cut1Click);
  Copy1 = Make("&Copy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &TMainForm::Copy1Click);
  Paste1 = Make("&Paste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V), &TMainForm::Paste1Click);
  Deleteitem1 = Make("&Delete Line", "Delete line", QKeySequence(Qt::CTRL | Qt::Key_D),
                     &TMainForm::Deleteitem1Click);
  Deleteitem1->setIconText("Delete");
  AddPart1 = Make("&Add Part", "Add part", None, &TMainForm::AddPart1Click);
  AddPart1->setIconText("+ Part");
  AddProcess1 = Make("Add Proces&s", "Add process", QKeySequence(Qt::CTRL | Qt::Key_I),
                     &TMainForm::AddPcSpeedBtnClick);
  AddProcess1->setIconText("+ Process");
  AddSubLCA1 = Make("Add Additional &Life cycle", "Add additional life cycle", None,
                    &TMainForm::AddSubLCA1Click);
  AddSubLCA1->setIconText("+ Life cycle");
  UpdateProject1 = Make("&Update Processes",
                        "Use this option when you have received an update of database(s) used in "
                        "your project, in order to update the data in your project.",
                        None, &TMainForm::UpdateProject1Click);
  // The shortcuts of the edit commands belong to the window; an in-cell
  // editor's own Ctrl+C and Ctrl+V still reach the editor first. The window
  // itself must hold the actions: in the menus and the tool bar alone they
  // would answer only while one of those has the keyboard.
  for (QAction* A : {Cut1, Copy1, Paste1}) A->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addActions({Cut1, Copy1, Paste1});

  Expandwholetree1 = Make("&Expand Whole Tree", {}, None, &TMainForm::Expandwholetree1Click);
  Showprojectfilepath1 =
      Make("Additional life cycle project file", {}, None, &TMainForm::Showprojectfilepath1Click);
  Showindicatorbars1 = Make("Indicator Bars", "Indicator bars", None, nullptr);
  Showindicatorbars1->setIconText("Bars");
  Showindicatorvalues1 = Make("Indicator Values", "Indicator values", None, nullptr);
  Showindicatorvalues1->setIconText("Values");
  auto* FormGroup = new QActionGroup(this);
  for (QAction* A : {Showindicatorbars1, Showindicatorvalues1}) {
    A->setCheckable(true);
    FormGroup->addAction(A);
  }
  Showindicatorbars1->setChecked(true);
  connect(Showindicatorbars1, &QAction::triggered, this,
          [this] { Guarded(this, [this] { SetIndicatorBars(true); }); });
  connect(Showindicatorvalues1, &QAction::triggered, this,
          [this] { Guarded(this, [this] { SetIndicatorBars(false); }); });
  AutoScaleUnits1 = Make("Automatic &Units",
                         "Show results in a unit chosen by their size (g, kg or ton CO2-eq); "
                         "off: always in mPt or kg CO2-eq.",
                         None, nullptr);
  AutoScaleUnits1->setCheckable(true);
  AutoScaleUnits1->setChecked(true);
  connect(AutoScaleUnits1, &QAction::toggled, this,
          [this](bool On) { Guarded(this, [this, On] { SetAutoScaleUnits(On); }); });
  sbShowPoints = Make("Display in LCA points", "Display in LCA points", None, nullptr);
  sbShowPoints->setIconText("Points");
  sbShowCO2 = Make("Display in CO2 Equivalents", "Display in CO2 Equivalents", None, nullptr);
  sbShowCO2->setIconText("CO2");
  auto* UnitGroup = new QActionGroup(this);
  for (QAction* A : {sbShowPoints, sbShowCO2}) {
    A->setCheckable(true);
    UnitGroup->addAction(A);
  }
  sbShowPoints->setChecked(true);
  connect(sbShowPoints, &QAction::triggered, this,
          [this] { Guarded(this, [this] { SetShowCO2(false); }); });
  connect(sbShowCO2, &QAction::triggered, this,
          [this] { Guarded(this, [this] { SetShowCO2(true); }); });
  Graph1 = Make("&Chart", "Chart", None, &TMainForm::Graph1Click);

  Language1 = Make("&Language", {}, None, &TMainForm::Language1Click);
  Helpcontents = Make("Contents", "Show the helpcontents", None, &TMainForm::HelpcontentsClick);
  Helpcontents->setShortcut(QKeySequence::HelpContents);
  Informationaboutdatabase1 =
      Make("Information On Database", {}, None, &TMainForm::Informationaboutdatabase1Click);
  Manual = Make("Manual", "Show the user manual (Pdf)", None, &TMainForm::ManualClick);
  KLwebsite1 = Make("Kelmar web site", {}, None, nullptr);
  // This build knows no web site of its maker.
  KLwebsite1->setVisible(false);
  EmailtoHelpdesk1 = Make("E-mail Helpdesk", {}, None, nullptr);
  EmailtoHelpdesk1->setVisible(false);
  About1 = Make("&About", {}, None, &TMainForm::About1Click);

  ShapeWizard = Make("&Shape", "Shape wizard", None, nullptr);
  TransportWizard = Make("&Transport", "Transport wizard", None, nullptr);
  EnergyWizard = Make("&Energy", "Energy wizard", None, nullptr);
  for (QAction* A : {ShapeWizard, TransportWizard, EnergyWizard})
    connect(A, &QAction::triggered, this,
            [this, A] { Guarded(this, [this, A] { ShowWizard(A->toolTip()); }); });
  // Each command is known by the name of its member, in every language.
  const std::pair<QAction*, const char*> Names[] = {
      {NewProject1, "NewProject1"},
      {Open1, "Open1"},
      {Save1, "Save1"},
      {SaveProjectas1, "SaveProjectas1"},
      {CloseProject1, "CloseProject1"},
      {Databases1, "Databases1"},
      {Print1, "Print1"},
      {Exit1, "Exit1"},
      {Undo1, "Undo1"},
      {Redo1, "Redo1"},
      {Cut1, "Cut1"},
      {Copy1, "Copy1"},
      {Paste1, "Paste1"},
      {Deleteitem1, "Deleteitem1"},
      {AddPart1, "AddPart1"},
      {AddProcess1, "AddProcess1"},
      {AddSubLCA1, "AddSubLCA1"},
      {UpdateProject1, "UpdateProject1"},
      {Expandwholetree1, "Expandwholetree1"},
      {Showprojectfilepath1, "Showprojectfilepath1"},
      {Showindicatorbars1, "Showindicatorbars1"},
      {Showindicatorvalues1, "Showindicatorvalues1"},
      {Graph1, "Graph1"},
      {AutoScaleUnits1, "AutoScaleUnits1"},
      {sbShowPoints, "sbShowPoints"},
      {sbShowCO2, "sbShowCO2"},
      {Language1, "Language1"},
      {Helpcontents, "Helpcontents"},
      {Informationaboutdatabase1, "Informationaboutdatabase1"},
      {Manual, "Manual"},
      {KLwebsite1, "KLwebsite1"},
      {EmailtoHelpdesk1, "EmailtoHelpdesk1"},
      {About1, "About1"},
      {ShapeWizard, "ShapeWizard"},
      {TransportWizard, "TransportWizard"},
      {EnergyWizard, "EnergyWizard"},
  };
  for (const auto& [A, Name] : Names) A->setObjectName(QLatin1String(Name));
  Contributions1 =
      Make("C&ontributions", "Contributions", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
           &TMainForm::Contributions1Click);
  Contributions1->setObjectName(QStringLiteral("Contributions1"));
}

void TMainForm::CreateMenus() {
  QMenuBar* Bar = menuBar();
  QMenu* File = Bar->addMenu("&File");
  File->addActions({NewProject1, Open1});
  RecentMenu = File->addMenu("&Recent Projects");
  RecentMenu->setToolTipsVisible(true);
  connect(RecentMenu, &QMenu::aboutToShow, this, [this] { BuildRecentMenu(); });
  File->addActions({Save1, SaveProjectas1, CloseProject1});
  File->addSeparator();
  File->addAction(Databases1);
  File->addSeparator();
  File->addAction(Print1);
  File->addSeparator();
  File->addAction(Exit1);
  QMenu* Edit = Bar->addMenu("&Edit");
  Edit->addActions({Undo1, Redo1});
  Edit->addSeparator();
  Edit->addActions({Cut1, Copy1, Paste1, Deleteitem1});
  Edit->addSeparator();
  Edit->addActions({AddPart1, AddProcess1, AddSubLCA1});
  Edit->addSeparator();
  Edit->addAction(UpdateProject1);
  QMenu* View = Bar->addMenu("&View");
  View->addAction(Expandwholetree1);
  View->addAction(Showprojectfilepath1);
  View->addSeparator();
  View->addActions({Showindicatorbars1, Showindicatorvalues1});
  View->addAction(AutoScaleUnits1);
  View->addSeparator();
  View->addAction(Graph1);
  View->addAction(Contributions1);
  QMenu* Wizards = Bar->addMenu("&Wizards");
  Wizards->addActions({ShapeWizard, TransportWizard, EnergyWizard});
  Wizards->menuAction()->setVisible(false);
  QMenu* Options = Bar->addMenu("&Options");
  Options->addAction(Language1);
  Style1 = Options->addMenu("&Style");
  Style1->menuAction()->setToolTip("Select a skin for the application.");
  Style1->menuAction()->setStatusTip("Select a skin for the application.");
  StyleGroup = new QActionGroup(this);
  QMenu* Help = Bar->addMenu("&Help");
  Help->addActions({Helpcontents, Informationaboutdatabase1, Manual, KLwebsite1, EmailtoHelpdesk1});
  Help->addSeparator();
  Help->addAction(About1);
  // The menu hints appear after the tool-tip pause as tool tips, and at once
  // in the status strip.
  for (QMenu* M : {File, Edit, Options, Help}) M->setToolTipsVisible(true);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->addActions({Undo1, Redo1});
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({Cut1, Copy1, Paste1, Deleteitem1});
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({AddPart1, AddProcess1, AddSubLCA1});
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(UpdateProject1);
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({Expandwholetree1, Showprojectfilepath1});
  PopupMenu1->setToolTipsVisible(true);

  Compare1 = new QAction("Co&mpare", this);
  Compare1->setObjectName("Compare1");
  Compare1->setToolTip("Compare design variants side by side");
  Compare1->setStatusTip("Compare design variants side by side");
  Compare1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  connect(Compare1, &QAction::triggered, this,
          [this] { Guarded(this, [this] { Compare1Click(); }); });
  View->addAction(Compare1);
  Export1 = new QAction("&Export…", this);
  Export1->setObjectName("Export1");
  Export1->setToolTip("Export the results with their sources as CSV, XLSX or HTML");
  Export1->setStatusTip(Export1->toolTip());
  connect(Export1, &QAction::triggered, this,
          [this] { Guarded(this, [this] { Export1Click(); }); });
  File->insertAction(Print1, Export1);
  qApp->installEventFilter(new THistoryKeys(this, {Undo1, Redo1}));
}

void TMainForm::CreateToolBar() {
  ToolBar1 = addToolBar("Toolbar");
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setMovable(false);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ToolBar1->setIconSize(QSize(20, 20));
  ApplyToolIcons();
  ToolBar1->addActions({NewProject1, Open1, Save1, Print1});
  ToolBar1->addSeparator();
  ToolBar1->addActions({Undo1, Redo1});
  ToolBar1->addSeparator();
  ToolBar1->addActions({Cut1, Copy1, Paste1, Deleteitem1});
  ToolBar1->addSeparator();
  ToolBar1->addActions({AddPart1, AddProcess1, AddSubLCA1});
  ToolBar1->addSeparator();
  ToolBar1->addActions({Showindicatorbars1, Showindicatorvalues1});
  ToolBar1->addSeparator();
  ToolBar1->addActions({sbShowPoints, sbShowCO2});
  ToolBar1->addSeparator();
  ToolBar1->addAction(Graph1);
  ToolBar1->addAction(Compare1);
  // No picture of its own: the button shows its caption.
  if (auto* Button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(Compare1)))
    Button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolBar1->addAction(Contributions1);
}

void TMainForm::ApplyToolIcons() {
  const std::pair<QAction*, TToolIcon> Icons[] = {
      {NewProject1, TToolIcon::New},
      {Open1, TToolIcon::Open},
      {Save1, TToolIcon::Save},
      {Print1, TToolIcon::Print},
      {Undo1, TToolIcon::Undo},
      {Redo1, TToolIcon::Redo},
      {Cut1, TToolIcon::Cut},
      {Copy1, TToolIcon::Copy},
      {Paste1, TToolIcon::Paste},
      {Deleteitem1, TToolIcon::Delete},
      {AddPart1, TToolIcon::AddPart},
      {AddProcess1, TToolIcon::AddProcess},
      {AddSubLCA1, TToolIcon::AddLifeCycle},
      {Showindicatorbars1, TToolIcon::Bars},
      {Showindicatorvalues1, TToolIcon::Values},
      {sbShowPoints, TToolIcon::Points},
      {sbShowCO2, TToolIcon::CO2},
      {Graph1, TToolIcon::Chart},
      {Contributions1, TToolIcon::Contributions},
  };
  // The pictures follow the palette of the style in use.
  const QPalette Palette = QApplication::palette();
  for (const auto& [A, Icon] : Icons) A->setIcon(ToolIcon(Icon, Palette));
  // The buttons for the commands that do not fit, on this window's tool bar
  // and on those of the windows it owns (Chart, Compare).
  for (auto* More : findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    More->setIcon(ToolIcon(TToolIcon::More, Palette));
}

void TMainForm::CreatePages() {
  PageControl1 = new QTabWidget(this);
  PageControl1->addTab(CreateLifeCyclePage(), "Life cycle");
  PageControl1->addTab(CreatePhasePage(pgProduction), "Production");
  PageControl1->addTab(CreatePhasePage(pgUse), "Use");
  PageControl1->addTab(CreatePhasePage(pgDisposal), "Disposal");
  PageControl1->setCurrentIndex(pgLifeCycle);
  PageControl1->setVisible(false);
  // The page control is hidden without a project; the window keeps its
  // background then.
  auto* Central = new QWidget(this);
  auto* Box = new QVBoxLayout(Central);
  Box->setContentsMargins(4, 4, 4, 0);
  Box->addWidget(PageControl1);
  setCentralWidget(Central);
  // An in-cell edit is stored before the page changes: a click on a tab is
  // seen before the change, other ways of changing the page right after it.
  connect(PageControl1, &QTabWidget::tabBarClicked, this,
          [this](int) { Guarded(this, [this] { CommitEdit(); }); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int Page) {
    // A value that cannot be stored is shown; the page changes all the same.
    Guarded(this, [this] {
      if (TPhaseEditView* Left = EditView(ShownPage))
        if (Left->Editing()) Left->EndEdit();
    });
    ShownPage = Page;
    Guarded(this, [this] {
      RefreshChart();
      SetStatusText();
      UpdateCommands();
    });
  });
}

QWidget* TMainForm::CreateLifeCyclePage() {
  auto* Page = new QWidget;
  auto* Grid = new QGridLayout(Page);
  Grid->setContentsMargins(10, 10, 10, 10);
  Grid->setHorizontalSpacing(8);
  LCANameField = new QLineEdit;
  DateField1 = new QLineEdit;
  // The fields of the user's short date, in its order and with its
  // separators.
  DateField1->setInputMask(DateFieldMask());
  DateField1->setMaximumWidth(Chars(DateField1->fontMetrics(), 12));
  AuthorField = new QLineEdit;
  AuthorField->setMaxLength(80);
  DescriptionField = new QPlainTextEdit;
  DescriptionField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DescriptionField->setTabChangesFocus(true);
  edDbName = new QLineEdit;
  edDbName->setReadOnly(true);
  edDbName->setToolTip("Database(s) used in this project");
  edMethodName = new QLineEdit;
  edMethodName->setReadOnly(true);
  edMethodName->setToolTip("Method by which data have been calculated in the database(s) used.");
  auto Label = [](const QString& Text, QWidget* Buddy) {
    auto* L = new QLabel(Text);
    L->setBuddy(Buddy);
    return L;
  };
  Grid->addWidget(Label("&Name", LCANameField), 0, 0);
  Grid->addWidget(LCANameField, 0, 1);
  Grid->addWidget(Label("Da&te", DateField1), 0, 2);
  Grid->addWidget(DateField1, 0, 3);
  Grid->addWidget(Label("&Author", AuthorField), 1, 0);
  Grid->addWidget(AuthorField, 1, 1, 1, 3);
  Grid->addWidget(Label("&Description", DescriptionField), 2, 0, Qt::AlignTop);
  Grid->addWidget(DescriptionField, 2, 1, 1, 3);
  Grid->addWidget(Label("Database(s) used", edDbName), 3, 0);
  Grid->addWidget(edDbName, 3, 1, 1, 3);
  Grid->addWidget(Label("Method", edMethodName), 4, 0);
  Grid->addWidget(edMethodName, 4, 1, 1, 3);
  Grid->setColumnStretch(1, 1);
  Grid->setRowStretch(2, 1);
  // Any edit of a header field changes the project; leaving a field stores
  // the fields into it.
  auto Changed = [this] {
    Guarded(this, [this] {
      if (!ShowingFields && ProjectOpenValue) SetModified(true);
      // Undo names a header edit not stored yet, which it stores first.
      UpdateUndoCommands();
    });
  };
  for (QLineEdit* Field : {LCANameField, DateField1, AuthorField}) {
    connect(Field, &QLineEdit::textChanged, this, Changed);
    connect(Field, &QLineEdit::editingFinished, this, [this] {
      Guarded(this, [this] {
        StoreHeaderFields();
        RefreshChart();
      });
    });
  }
  connect(DescriptionField, &QPlainTextEdit::textChanged, this, Changed);
  // The description is stored as a step of its own when it loses the focus;
  // so is a date left half typed, which the line edit does not finish and
  // storing refuses.
  FocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget*) {
    if (Old != DescriptionField && (Old != DateField1 || DateField1->hasAcceptableInput())) return;
    Guarded(this, [this] {
      StoreHeaderFields();
      RefreshChart();
    });
  });
  // At most 1000 characters in the description.
  connect(DescriptionField, &QPlainTextEdit::textChanged, this, [this] {
    const QString Text = DescriptionField->toPlainText();
    if (Text.size() <= 1000) return;
    QTextCursor Cursor = DescriptionField->textCursor();
    const int Position = std::min<int>(Cursor.position(), 1000);
    DescriptionField->setPlainText(Text.left(1000));
    Cursor = DescriptionField->textCursor();
    Cursor.setPosition(Position);
    DescriptionField->setTextCursor(Cursor);
  });

  // The totals: per phase a label, the number and its unit or the bar, and
  // the unknown marker at the end of the bar's track.
  TotalsPanel = new QFrame;
  TotalsPanel->setFrameShape(QFrame::StyledPanel);
  TotalsPanel->setFrameShadow(QFrame::Raised);
  auto* Totals = new QGridLayout(TotalsPanel);
  Totals->setHorizontalSpacing(6);
  Totals->setVerticalSpacing(6);
  const char* Captions[4] = {"Life cycle:", "Production:", "Use:", "Disposal:"};
  const int LabelWidth = Chars(fontMetrics(), 11);
  const char* const BarHint =
      "A red bar is an impact, a yellow bar a credit (a negative total, as recycling gives); the "
      "longest bar is the largest total.";
  for (int Row = 0; Row < 4; ++Row) {
    auto* Caption = new QLabel(Captions[Row]);
    Caption->setMinimumWidth(LabelWidth);
    if (Row == 0) {
      QFont Bold = Caption->font();
      Bold.setBold(true);
      Caption->setFont(Bold);
    }
    Totals->addWidget(Caption, Row, 0);
    auto* Line = new QWidget;
    auto* Box = new QHBoxLayout(Line);
    Box->setContentsMargins(0, 0, 0, 0);
    Box->setSpacing(6);
    PntFields[Row] = new QLabel;
    PntFields[Row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PntFields[Row]->setMinimumWidth(Chars(fontMetrics(), 10));
    UnitFields[Row] = new QLabel;
    BarFields[Row] = new TBarField;
    BarFields[Row]->setToolTip(BarHint);
    BarFields[Row]->setAccessibleName(Captions[Row]);
    BarFields[Row]->setAccessibleDescription(BarHint);
    // A track longer than this tells nothing more and would set the marker
    // far from its total in a wide window.
    BarFields[Row]->setMaximumWidth(Chars(fontMetrics(), 80));
    UnknownFields[Row] = new QLabel("#");
    UnknownFields[Row]->setMinimumWidth(Chars(fontMetrics(), 1));
    // The marker follows the number and its unit, or the bar's track; the
    // rest of the line stays empty.
    Box->addWidget(PntFields[Row]);
    Box->addWidget(UnitFields[Row]);
    Box->addWidget(BarFields[Row], 1);
    Box->addWidget(UnknownFields[Row]);
    Box->addStretch(0);
    Totals->addWidget(Line, Row, 1);
  }
  Totals->setColumnStretch(1, 1);
  // The totals keep the height of their four lines; the description gives
  // up its room first.
  TotalsPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  Grid->addWidget(TotalsPanel, 5, 0, 1, 4);
  return Page;
}

QWidget* TMainForm::CreatePhasePage(int Phase) {
  auto* Page = new QWidget;
  auto* Box = new QVBoxLayout(Page);
  Box->setContentsMargins(0, 4, 0, 0);
  Box->setSpacing(2);
  TPhasePage& P = Pages[Phase];
  P.Heading = new TPhaseHeading;
  P.View = new TPhaseEditView;
  P.Outline = std::make_unique<TKelOutLine>();
  const QFontMetrics M(P.View->font());
  // The columns of the views; the headings stand over them.
  struct TCol {
    const char* Caption;
    int Chars;
    bool Right;
  };
  static const TCol ProductionColumns[] = {
      {"Item", 30, false}, {"Amount", 10, true}, {"Unit", 9, false},
      {"Number", 7, true}, {"Score", 10, true},
  };
  static const TCol DisposalColumns[] = {
      {"Item", 30, false},        {"Municipal", 9, true},
      {"Household", 9, true},     {"Recycling", 9, true},
      {"Incineration", 10, true}, {"Landfill", 9, true},
      {"Score", 10, true},        {"", 1, true},
  };
  const TCol* Cols = Phase == pgDisposal ? DisposalColumns : ProductionColumns;
  const int Count = Phase == pgDisposal ? 8 : 5;
  // Each column is as wide as its caption in the language in use, at least;
  // a change of language widens them again (FitColumns).
  for (int I = 0; I < Count; ++I)
    P.Heading->Columns.push_back(
        {Cols[I].Caption, 0, 0, Cols[I].Right, Chars(M, Cols[I].Chars), 0});
  // The Item column takes the room a wide window has, so that long names
  // show whole.
  P.Heading->StretchColumn = 0;
  P.Heading->SetEditView(P.View, Phase);
  P.Heading->FitColumns();
  P.View->OnScrolled = [this, Phase] {
    Pages[Phase].Heading->SetOffset(Pages[Phase].View->HPos());
  };
  Box->addWidget(P.Heading);
  if (Phase == pgDisposal) {
    PercLabel = new QLabel("Perc. do not add up to 100%", P.Heading);
    PercLabel->hide();
  }
  Box->addWidget(P.View, 1);
  // What a screen reader says of the page's table.
  static const char* const ViewNames[] = {"", "Production", "Use", "Disposal"};
  P.View->setAccessibleName(ViewNames[Phase]);
  P.View->setAccessibleDescription(
      Phase == pgDisposal
          ? "The lines of the product with their shares per waste route. The arrow keys move "
            "between cells; F2 or Enter edits a share; Delete takes the share of the part above "
            "again."
          : "The lines of the project as a tree. The arrow keys move between cells; F2 or Enter "
            "edits a cell or chooses a process; Ctrl+I adds a process, Ctrl+D deletes a line.");
  P.Heading->setAccessibleName("Column headings");
  InstallViewEvents(Phase);
  return Page;
}

void TMainForm::CreateStatusStrip() {
  StatusLabel = new QLabel;
  statusBar()->addWidget(StatusLabel, 1);
  statusBar()->setSizeGripEnabled(true);
}

void TMainForm::BuildStyleMenu() {
  Style1->clear();
  for (QAction* A : StyleGroup->actions()) StyleGroup->removeAction(A);
  for (const QString& Name : StyleNames()) {
    QAction* A = Style1->addAction(Name);
    A->setData(Name);
    A->setCheckable(true);
    A->setChecked(Name == SkinNameValue);
    StyleGroup->addAction(A);
    connect(A, &QAction::triggered, this,
            [this, A] { Guarded(this, [this, A] { SelectStyle(A->data().toString()); }); });
  }
  // The menu is made after the window's texts were put into the language in
  // use as it showed: its names follow them now.
  TranslateWindowTexts(this, "TMainForm");
}
