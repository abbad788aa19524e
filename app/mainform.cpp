// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's lifecycle: creation, the start-up sequence, the window
// states and title, the command states, the styles and closing.
#include "mainform.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "aboutbox.h"
#include "contributionsform.h"
#include "databasedlgs.h"
#include "databaseform.h"
#include "databaseinfo.h"
#include "dialogservice.h"
#include "displaymode.h"
#include "evsetup.h"
#include "filemessages.h"
#include "compareform.h"
#include "graphform.h"
#include "helpwindow.h"
#include "language.h"
#include "listboxmm.h"
#include "mainwidgets.h"
#include "outputmm.h"
#include "printmm.h"
#include "project.h"
#include "qxclipboard.h"
#include "retranslate.h"
#include "screenfit.h"
#include "textutil.h"
#include "version.h"

TMainForm* MainForm = nullptr;

namespace {

const char* const MsgOpenLastUsed = "Open last used project %s?";
const char* const MsgUnknownDisposal = "#: One or more disposal indicator values are unknown.";
const char* const MsgSettingsNotKept =
    QT_TRANSLATE_NOOP("TMainForm",
                      "The settings cannot be written to %1: %2. Vantor runs on the default "
                      "settings, and changes to them will not be kept.");
const char* const MsgNoSettingsReason =
    QT_TRANSLATE_NOOP("TMainForm", "the file cannot be written");
const char* const MsgUnknownMain =
    "#: One or more production or use indicator values are unknown and count as 0.";
const char* const LightStyle = "Light";
const char* const DarkStyle = "Dark";
const char* const HighContrastStyle = "High contrast";

QPalette DarkPalette() {
  QPalette P;
  const QColor Window(53, 53, 53), Base(35, 35, 35), Text(230, 230, 230);
  P.setColor(QPalette::Window, Window);
  P.setColor(QPalette::WindowText, Text);
  P.setColor(QPalette::Base, Base);
  P.setColor(QPalette::AlternateBase, Window);
  P.setColor(QPalette::ToolTipBase, Base);
  P.setColor(QPalette::ToolTipText, Text);
  P.setColor(QPalette::Text, Text);
  P.setColor(QPalette::Button, Window);
  P.setColor(QPalette::ButtonText, Text);
  P.setColor(QPalette::BrightText, Qt::red);
  // Dark enough that white text on it reads (4.5:1).
  P.setColor(QPalette::Highlight, QColor(30, 100, 180));
  P.setColor(QPalette::HighlightedText, Qt::white);
  P.setColor(QPalette::Light, QColor(80, 80, 80));
  P.setColor(QPalette::Midlight, QColor(70, 70, 70));
  P.setColor(QPalette::Mid, QColor(45, 45, 45));
  P.setColor(QPalette::Dark, QColor(30, 30, 30));
  P.setColor(QPalette::Shadow, QColor(20, 20, 20));
  P.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
  P.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
  P.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
  P.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
  P.setColor(QPalette::Link, QColor(120, 170, 255));
  return P;
}

// The system's light palette with a selection dark enough for its white
// text.
QPalette LightPalette() {
  QPalette P = QApplication::style()->standardPalette();
  P.setColor(QPalette::Highlight, QColor(30, 100, 180));
  P.setColor(QPalette::HighlightedText, Qt::white);
  P.setColor(QPalette::PlaceholderText, QColor(110, 110, 110));
  return P;
}

// White and yellow on black, as the high-contrast schemes of desktops have
// it: text reads at the highest contrast a screen gives, selections in
// yellow with black text, disabled commands still at 4.5:1.
QPalette HighContrastPalette() {
  QPalette P;
  const QColor Black(0, 0, 0), White(255, 255, 255), Yellow(255, 255, 0), Grey(160, 160, 160);
  for (QPalette::ColorRole Role :
       {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
        QPalette::ToolTipBase, QPalette::Shadow, QPalette::Dark})
    P.setColor(Role, Black);
  for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                   QPalette::ToolTipText, QPalette::BrightText, QPalette::Light})
    P.setColor(Role, White);
  P.setColor(QPalette::Midlight, Grey);
  P.setColor(QPalette::Mid, Grey);
  P.setColor(QPalette::Highlight, Yellow);
  P.setColor(QPalette::HighlightedText, Black);
  P.setColor(QPalette::Link, Yellow);
  P.setColor(QPalette::LinkVisited, QColor(255, 160, 255));
  P.setColor(QPalette::PlaceholderText, Grey);
  for (QPalette::ColorRole Role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    P.setColor(QPalette::Disabled, Role, Grey);
  return P;
}

}  // namespace

void TPhaseEditView::ScrollContents(int32_t Dx, int32_t Dy) {
  TVantEditView::ScrollContents(Dx, Dy);
  if (Dx != 0 && OnScrolled) OnScrolled();
}

void TPhaseEditView::KeyDown(QKeyEvent* Event) {
  const bool Arrow = Event->key() == Qt::Key_Right || Event->key() == Qt::Key_Left;
  if (Arrow && Event->modifiers() == Qt::ControlModifier && OnExpandKey && !Editing()) {
    OnExpandKey(Event->key() == Qt::Key_Right);
    Event->accept();
    return;
  }
  TVantEditView::KeyDown(Event);
}

TMainForm::TMainForm(QWidget* Parent) : TDudMainForm(Parent) {
  MainForm = this;
  // The name Qt keeps per-application state under: a stored name, fixed like
  // the settings file's.
  QCoreApplication::setApplicationName(SettingsApplication);
  Databases = std::make_unique<TObjStrList>();
  ::ShowCO2 = false;
  CreateEvSetup();
  SetClipboardHooks(CreateQxClipBoard, FreeQxClipBoard);
  InstallListBoxMM();
  UpdateTitle();
  HistoryStack = new QUndoStack(this);
  connect(HistoryStack, &QUndoStack::cleanChanged, this, [this](bool Clean) {
    Guarded(this, [this, Clean] {
      if (ProjectOpenValue) SetModified(!Clean);
    });
  });
  connect(HistoryStack, &QUndoStack::indexChanged, this,
          [this] { Guarded(this, [this] { UpdateUndoCommands(); }); });
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreatePages();
  CreateStatusStrip();
  CreateLinkedWindows();
  CreateCountryCommand();
  // A database opened or closed is written to the settings at once.
  Databases->AddListener()->OnListEvent = [this](TCollection*, int, TQxObject*, int) {
    ScheduleSettingsWrite();
  };
  RegisterTranslatedWindow(this, "TMainForm");
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
    Guarded(this, [this] {
      TreeOnClipboard = QxClipBoard && QxClipBoard->HasFormat(QxClipBoard->TreeFormat);
      UpdateCommands();
    });
  });
  // Without a project the pages are hidden, and the window's layout does not
  // count them: the smallest window must still show the Life cycle page
  // with its totals readable.
  const int Chrome = menuBar()->sizeHint().height() + ToolBar1->sizeHint().height() +
                     statusBar()->sizeHint().height() + 8;
  setMinimumSize(
      QSize(543, 324).expandedTo(QSize(0, PageControl1->minimumSizeHint().height() + Chrome)));
  resize(800, 595);
  if (QScreen* S = screen()) {
    const QRect Area = S->availableGeometry();
    move(Area.left() + (Area.width() - width()) / 2, Area.top() + (Area.height() - height()) / 2);
  }
  ShowProject();
  UpdateCommands();
}

TMainForm::~TMainForm() {
  // Hiding the window as it goes moves the focus; the fields that answered
  // that are no longer there to store.
  disconnect(FocusWatch);
  if (GlobalsMade) FormClose();
  // The browser refers to the databases' processes: it goes first.
  FreeLinkedWindows();
  Databases.reset();
  if (MainForm == this) MainForm = nullptr;
}

bool TMainForm::ShowCO2() const {
  return ::ShowCO2;
}

QString TMainForm::StatusText() const {
  return StatusLabel->text();
}

QAction* TMainForm::Action(const QString& Name) const {
  return findChild<QAction*>(Name, Qt::FindDirectChildrenOnly);
}

void TMainForm::showEvent(QShowEvent* Event) {
  TDudMainForm::showEvent(Event);
  if (!FirstActivationValue || Activating) return;
  BuildStyleMenu();
  BuildRecentMenu();
  // The start-up work runs once the window is on the screen, as at its
  // first activation.
  QTimer::singleShot(0, this, [this] { Guarded(this, [this] { FormActivate(); }); });
}

void TMainForm::changeEvent(QEvent* Event) {
  TDudMainForm::changeEvent(Event);
  if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange) {
    ApplyViewColours();
    if (ToolBar1) ApplyToolIcons();
  }
  // The texts set while the program runs; the widgets' own texts follow the
  // language by the window's registration.
  if (Event->type() == QEvent::LanguageChange && StatusLabel) {
    Guarded(this, [this] {
      UpdateTitle();
      // A link problem is told in the language of its calculation: calculated
      // again, it is told in the new one.
      if (ProjectOpenValue && !LinkProblem.isEmpty()) Recalculate();
      SetStatusText();
      RetranslateSteps();
      for (int Phase = pgProduction; Phase <= pgDisposal; ++Phase)
        if (Pages[Phase].Heading) Pages[Phase].Heading->update();
      // The columns take the width of their new captions.
      FitColumns();
    });
  }
}

void TMainForm::FormActivate() {
  if (!FirstActivationValue || Activating || Closed) return;
  Activating = true;
  bool Confirmed = false;
  try {
    EvSetup->SetMainFormDefaults(isMaximized()   ? wsMaximized
                                 : isMinimized() ? wsMinimized
                                                 : wsNormal,
                                 x(), y(), width(), height());
    QFont PrintFont(QStringLiteral("Arial"));
    PrintFont.setPixelSize(13);
    SettingsStartup(PrintFont);
    GlobalsMade = true;
    TreeOnClipboard = QxClipBoard && QxClipBoard->HasFormat(QxClipBoard->TreeFormat);
    InstallDialogMessageSink(this);
    ProcessMessagesHook = [] {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    ShowSplash(Confirmed);
    if (Confirmed && !SettingsNotKept.File.isEmpty()) {
      const QString Reason = SettingsNotKept.Reason.isEmpty()
                                 ? QCoreApplication::translate("TMainForm", MsgNoSettingsReason)
                                 : SettingsNotKept.Reason;
      DialogService().Message(this, TMsgType::Warning,
                              QCoreApplication::translate("TMainForm", MsgSettingsNotKept)
                                  .arg(QDir::toNativeSeparators(SettingsNotKept.File), Reason));
    }
    if (Confirmed) {
      OutputMM->OnOutputObject = [this](TOutputMM& Output, const TOutputObject& Object, int Mode,
                                        const TOutputRect& Cell) {
        PrintOutlineRow(Output, Object, Mode, Cell);
      };
      {
        auto Printer = std::make_unique<TPrintMM>(EvSetup->PrintFont, this);
        Printer->ExecDialog = [](QDialog* Dialog) { return DialogService().Exec(Dialog); };
        OutputMM->SetPrintModule(std::move(Printer));
      }
      PlaceWindow();
      SetIndicatorBars(EvSetup->IndicatorBar);
      SetShowCO2(EvSetup->ShowCO2Equivalents);
      SetAutoScaleUnits(EvSetup->AutoScaleUnits);
      SetUpViews();
      OpenSettingsDatabases();
      RestoreChartWindow();
      SelectStyle(EvSetup->SkinName);
      if (EvSetup->GraphForm) Graph1Click();
      UpdateTitle();
      UpdateCommands();
      if (!OpenAtStartup.isEmpty()) {
        OpenProjectFile(OpenAtStartup);
      } else if (EvSetup->ProjectOpen && !EvSetup->ProjectPath.isEmpty()) {
        const QString Question =
            QCoreApplication::translate("TMainForm", MsgOpenLastUsed)
                .replace(QStringLiteral("%s"), QFileInfo(EvSetup->ProjectPath).fileName());
        if (DialogService().Message(this, TMsgType::Confirmation, Question, TMsgButtons::YesNo) ==
            TMsgResult::Yes)
          OpenProjectFile(EvSetup->ProjectPath);
      }
      for (const QString& File : DatabasesAtStartup) OfferDatabaseFile(File);
    }
  } catch (...) {
    // A damaged last project ends the sequence; it must not run again.
    ShowUnforeseenError(this, std::current_exception());
  }
  FirstActivationValue = false;
  Activating = false;
  if (!Confirmed) {
    SplashRefused = true;
    close();
  }
}

void TMainForm::ShowSplash(bool& Confirmed) {
  TAboutBox About(this);
  // The start-up notice carries the program's own title.
  About.setWindowTitle(ProgramTitle);
  Confirmed = DialogService().Exec(&About) == QDialog::Accepted;
}

void TMainForm::About1Click() {
  bool Confirmed = false;
  ShowSplash(Confirmed);
}

void TMainForm::Language1Click() {
  ChooseLanguage(this);
}

void TMainForm::HelpcontentsClick() {
  int Context = hcMainWindow;
  if (ProjectOpenValue) {
    switch (PageControl1->currentIndex()) {
      case pgProduction:
        Context = hcProduction;
        break;
      case pgUse:
        Context = hcUse;
        break;
      case pgDisposal:
        Context = hcDisposal;
        break;
      default:
        Context = hcLifeCycle;
        break;
    }
  }
  THelpWindow::Open(Context, this);
}

void TMainForm::ManualClick() {
  OpenManualPdf(this);
}

void TMainForm::Informationaboutdatabase1Click() {
  ShowDatabaseInformation(this, *SelectDlg, *Databases);
}

void TMainForm::ShowWizard(const QString& Caption) {
  if (!ProjectOpenValue) return;
  QDialog Wizard(this);
  Wizard.setWindowTitle(Caption);
  auto* Box = new QVBoxLayout(&Wizard);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(Buttons, &QDialogButtonBox::accepted, &Wizard, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, &Wizard, &QDialog::reject);
  Box->addWidget(Buttons);
  DialogService().Exec(&Wizard);
}

void TMainForm::PlaceWindow() {
  if (EvSetup->MainFormState == wsMaximized) {
    // Un-maximising later gives the smallest window, centred.
    const QRect Screen = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    setWindowState(windowState() & ~Qt::WindowMaximized);
    const QSize Smallest = QSize(543, 324).expandedTo(minimumSize());
    resize(Smallest);
    move((Screen.width() - Smallest.width()) / 2, (Screen.height() - Smallest.height()) / 2);
    setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    PlaceOnScreens(*this, EvSetup->MainFormLeft, EvSetup->MainFormTop, EvSetup->MainFormWidth,
                   EvSetup->MainFormHeight);
  }
}

void TMainForm::SetProjectOpen(bool Value) {
  if (Value == ProjectOpenValue) return;
  ProjectOpenValue = Value;
  // Opening or leaving a project starts a new history.
  ResetHistory();
  PageControl1->setCurrentIndex(pgLifeCycle);
  PageControl1->setVisible(Value);
  ShowProject();
  SetMethodField();
  RefreshViews();
  UpdateTitle();
  UpdateCommands();
  SetModified(false);
}

void TMainForm::SetModified(bool Value) {
  // The state without changes is the history's clean state: undoing back to
  // it clears Modified again.
  if (!Value && HistoryStack) HistoryStack->setClean();
  if (Value == ModifiedValue) return;
  ModifiedValue = Value;
  setWindowModified(ProjectOpenValue && ModifiedValue);
  UpdateCommands();
}

void TMainForm::UpdateTitle() {
  // "[*]" shows as "*" while the project has unsaved changes.
  if (!ProjectOpenValue)
    setWindowTitle(QCoreApplication::translate("TMainForm", "No project open"));
  else if (NewProjectValue)
    setWindowTitle(QCoreApplication::translate("TMainForm", "New project") + QStringLiteral("[*]"));
  else
    setWindowTitle(ShownFileName(Project->FileName) + QStringLiteral("[*]"));
  setWindowModified(ProjectOpenValue && ModifiedValue);
}

void TMainForm::UpdateCommands() {
  const int Page = ActivePhase();
  TPhaseEditView* View = EditView(Page);
  const bool Row = View && NodeAt(Page, View->CurrentCluster()) &&
                   View->CurrentId() == Pages[Page].Outline->SuperClusterId;
  const bool ProdUseRow = Row && (Page == pgProduction || Page == pgUse);
  const bool UseRow = Row && Page == pgUse;
  const bool ItemCell = Row && View->CurrentCell() == 0;
  const bool Editing = Row && View->Editing();
  const bool Open = ProjectOpenValue;

  NewProject1->setEnabled(true);
  Save1->setEnabled(Open && ModifiedValue);
  for (QAction* A : {SaveProjectas1, CloseProject1, Print1}) A->setEnabled(Open);
  if (Export1) Export1->setEnabled(Open);
  Cut1->setEnabled(Open && ProdUseRow && ItemCell);
  Copy1->setEnabled(Open &&
                    (Page == pgLifeCycle || (Row && ItemCell) || (Editing && View->CanCopy())));
  Paste1->setEnabled(
      Open && ((ProdUseRow && ItemCell && TreeOnClipboard) || (Editing && View->CanPaste())));
  for (QAction* A : {AddProcess1, AddPart1, Deleteitem1}) A->setEnabled(Open && ProdUseRow);
  AddSubLCA1->setEnabled(Open && UseRow);
  UpdateProject1->setEnabled(Open);
  Expandwholetree1->setEnabled(Open && Row);
  const TVantNode* Node = UseRow ? NodeAt(Page, View->CurrentCluster()) : nullptr;
  Showprojectfilepath1->setEnabled(Open && Node && Node->Kind == nkAdditionalLca);
  Informationaboutdatabase1->setEnabled(true);
  for (QAction* A : {ShapeWizard, TransportWizard, EnergyWizard}) A->setEnabled(Open);
  if (CountryOfUse1) CountryOfUse1->setEnabled(Open && Page == pgUse);
  UpdateUndoCommands();
  UpdateChartLock();
  ScheduleSettingsWrite();
}

bool TMainForm::FormCloseQuery() {
  if (!AskSaveChanges()) return false;
  // An unsaved new project is not remembered.
  if (ProjectOpenValue && NewProjectValue) SetProjectOpen(false);
  SaveSettings();
  SettingsFinal = true;
  SetProjectOpen(false);
  return !ProjectOpenValue;
}

void TMainForm::closeEvent(QCloseEvent* Event) {
  if (Closed || !GlobalsMade) {
    Event->accept();
    return;
  }
  // A refused start-up notice closes the window without saving anything.
  const bool StartupRefused = SplashRefused || FirstActivationValue || Activating;
  bool Allowed = StartupRefused;
  if (!Allowed) Guarded(this, [this, &Allowed] { Allowed = FormCloseQuery(); });
  if (!Allowed) {
    Event->ignore();
    return;
  }
  FormClose();
  Event->accept();
}

void TMainForm::FormClose() {
  CommitEdit();
  if (OutputMM) OutputMM->OnOutputObject = nullptr;
  SetProjectOpen(false);
  Project.reset();
  UninstallDialogMessageSink();
  ProcessMessagesHook = nullptr;
  if (GlobalsMade) SettingsShutdown();
  GlobalsMade = false;
  Closed = true;
}

void TMainForm::SaveSettings() {
  QStringList Paths;
  for (TQxObject* Item : Databases->List())
    if (auto* Db = dynamic_cast<TVantDB*>(Item)) Paths << ShownFileName(Db->FileName);
  EvSetup->SetDatabasePaths(Paths);
  EvSetup->ProjectPath = ProjectOpenValue && Project ? ShownFileName(Project->FileName) : QString();
  EvSetup->ProjectOpen = ProjectOpenValue;
  EvSetup->IndicatorBar = IndicatorBarsValue;
  EvSetup->ShowCO2Equivalents = ::ShowCO2;
  EvSetup->AutoScaleUnits = AutoScaleUnitsValue;
  EvSetup->MainFormState = isMinimized() ? wsMinimized : isMaximized() ? wsMaximized : wsNormal;
  const QRect Normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
  EvSetup->MainFormLeft = isMaximized() || isMinimized() ? Normal.left() : x();
  EvSetup->MainFormTop = isMaximized() || isMinimized() ? Normal.top() : y();
  EvSetup->MainFormWidth = Normal.width();
  EvSetup->MainFormHeight = Normal.height();
  SaveChartSettings();
  EvSetup->SkinName = SkinNameValue;
  for (int Phase = pgProduction; Phase <= pgDisposal; ++Phase)
    if (Pages[Phase].Heading)
      EvSetup->ColumnWidths[Phase - pgProduction] = Pages[Phase].Heading->UserWidths();
  // Only what changed in this window: another running copy's changes stay.
  EvSetup->WriteChangedSettings();
}

void TMainForm::ScheduleSettingsWrite() {
  if (SettingsWriteDue) return;
  SettingsWriteDue = true;
  QTimer::singleShot(0, this, [this] {
    SettingsWriteDue = false;
    // Not before the settings are read, nor after closing wrote them, nor
    // when they cannot be kept.
    if (!GlobalsMade || FirstActivationValue || Activating || Closed || SettingsFinal || !EvSetup ||
        !SettingsNotKept.File.isEmpty())
      return;
    Guarded(this, [this] { SaveSettings(); });
  });
}

// ---- Styles

QStringList TMainForm::StyleNames() const {
  QStringList Names = QStyleFactory::keys();
  Names << LightStyle << DarkStyle << HighContrastStyle;
  return Names;
}

QString TMainForm::DefaultStyleName() {
  return LightStyle;
}

void TMainForm::SelectStyle(const QString& Name) {
  QString Chosen = Name;
  const QStringList Names = StyleNames();
  if (!Names.contains(Chosen)) Chosen = DefaultStyleName();
  if (Chosen == LightStyle || Chosen == DarkStyle || Chosen == HighContrastStyle) {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(Chosen == DarkStyle           ? DarkPalette()
                             : Chosen == HighContrastStyle ? HighContrastPalette()
                                                           : LightPalette());
  } else {
    QApplication::setStyle(QStyleFactory::create(Chosen));
    QApplication::setPalette(QApplication::style()->standardPalette());
  }
  // The style draws the frames of fields in a shade of the window, which
  // on black is black: in High contrast every field is framed in grey, the
  // one with the keyboard in yellow.
  qApp->setStyleSheet(
      Chosen == HighContrastStyle
          ? QStringLiteral("QLineEdit, QPlainTextEdit, QComboBox, QListView, QTreeView, "
                           "QTableView, QAbstractScrollArea { border: 1px solid #a0a0a0; }"
                           "QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus, "
                           "QListView:focus, QTreeView:focus, QTableView:focus, "
                           "QAbstractScrollArea:focus { border: 1px solid #ffff00; }")
          : QString());
  // The active style is the one marked in the menu.
  SkinNameValue.clear();
  for (QAction* A : StyleGroup->actions()) {
    const bool Match = SkinNameValue.isEmpty() && A->data().toString() == Chosen;
    A->setChecked(Match);
    if (Match) SkinNameValue = Chosen;
  }
  if (SkinNameValue.isEmpty()) SkinNameValue = Chosen;
  ApplyViewColours();
  ApplyToolIcons();
}

void TMainForm::ApplyViewColours() {
  for (int Phase = pgProduction; Phase <= pgDisposal; ++Phase) {
    TPhaseEditView* View = Pages[Phase].View;
    if (!View) continue;
    View->SetColor(clWindow);
    View->EditorColor = clWindowText;
    View->EditorBColor = clWindow;
    View->EditColor = clWindowText;
    View->EditBColor = clWindow;
    View->OutputColor = clWindowText;
    View->OutputBColor = clWindow;
    View->viewport()->update();
    Pages[Phase].Heading->update();
  }
  // The warning in red that reads on the window's background: a deep red on
  // a light one, a light red on a dark one.
  if (PercLabel) {
    // A palette of this one colour: the others follow the application's.
    QPalette P;
    const bool DarkWindow = QApplication::palette().color(QPalette::Window).lightness() < 128;
    P.setColor(QPalette::WindowText, DarkWindow ? QColor(255, 130, 130) : QColor(180, 0, 0));
    PercLabel->setPalette(P);
  }
}

void TMainForm::SetStatusText() {
  QStringList Parts;
  const int Page = ActivePhase();
  if (ProjectOpenValue && Project && Page != pgDisposal && Project->Root->ProductionUnknown())
    Parts << QCoreApplication::translate("TMainForm", MsgUnknownMain);
  if (ProjectOpenValue && Project && (Page == pgLifeCycle || Page == pgDisposal) &&
      (Project->Root->Status == 1 || Project->Root->Status == 2))
    Parts << QCoreApplication::translate("TMainForm", MsgUnknownDisposal);
  if (ProjectOpenValue && !LinkProblem.isEmpty()) Parts << LinkProblem;
  if (ProjectOpenValue && !CountryNote.Mix.empty()) Parts << CountryNoteText();
  // One note a line: side by side the second would be cut at the window's edge.
  StatusLabel->setText(Parts.join(QLatin1Char('\n')));
}
