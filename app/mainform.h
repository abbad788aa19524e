// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: it owns the open project and the opened databases, shows
// the Life cycle page (header fields and totals) and the Production, Use and
// Disposal pages (edit views with outlines), and routes every command.
//
// How the program uses it:
// - SettingsStartup must not have run: the window creates the settings object
//   and, at its first activation (FormActivate, also reached from the first
//   show), reads the settings and creates the program-wide objects, shows the
//   start-up notice, restores the window and the switches and offers to open
//   the last project. OpenAtStartup names a project to open instead.
// - Closing the window asks to save, writes the settings and frees the
//   program-wide objects (FormCloseQuery, FormClose).
// - Every question goes through DialogService(); tests install
//   TScriptedDialogs before creating the window.
//
// The class is split by concern: mainform.cpp (lifecycle, commands, styles),
// mainui.cpp (the widgets, menus and toolbar), phaseviews.cpp (the three
// phase pages), indicators.cpp (the display switches and the totals),
// filecommands.cpp (project files), treecommands.cpp (tree editing),
// mainundo.cpp (the undo history) and mainlinks.cpp (the process browser,
// the databases and the chart window).

#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dudmainform.h"
#include "fileio.h"
#include "linkcache.h"
#include "outline.h"
#include "undocommands.h"
#include "unitcell.h"

class QAction;
class QActionGroup;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QUndoStack;
class TBarField;
class TDatabaseForm;
class TGraphForm;
class TCompareForm;
class TContributionsForm;
class TDatabasesDlg;
class TSelectDatabaseDlg;
class TUpdateDatabaseDlg;
class TVantBase;
class TVantDB;
class TObjStrList;
class TOutputMM;
class TPhaseHeading;
class TProject;
class TVantNode;
class TViewNode;
struct TOutputObject;
struct TOutputRect;

// The pages; a page's index is its ActivePhase.
enum : int { pgLifeCycle = 0, pgProduction = 1, pgUse = 2, pgDisposal = 3 };

// Cells of the Production and Use rows.
enum : int { pcItem = 0, pcAmount = 1, pcUnit = 2, pcNumber = 3, pcScore = 4 };
// Cells of the Disposal rows; routes 1 to 5 are cells 1 to 5.
enum : int { dcItem = 0, dcScore = 6, dcMarker = 7 };

// The edit view of a phase page: it tells its column heading when it scrolls
// sideways.
class TPhaseEditView : public TVantEditView {
 public:
  using TVantEditView::TVantEditView;
  std::function<void()> OnScrolled;
  // Ctrl+Right and Ctrl+Left: expand or collapse the current line's branch
  // (true), so that the keyboard opens and closes the tree as a click on
  // its box does.
  std::function<void(bool Expand)> OnExpandKey;

 protected:
  void ScrollContents(int32_t Dx, int32_t Dy) override;
  void KeyDown(QKeyEvent* Event) override;
};

class TMainForm : public TDudMainForm, private TUndoObserver {
 public:
  // FormCreate.
  explicit TMainForm(QWidget* Parent = nullptr);
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // A project file to open at the end of the start-up sequence instead of
  // the last-used question.
  QString OpenAtStartup;
  // Process databases named on the command line, offered at the end of the
  // start-up sequence.
  QStringList DatabasesAtStartup;
  // Files handed over by a second start: projects are opened as File > Open
  // opens them (asking to save first), databases offered for File >
  // Databases. They wait while the start-up sequence or a dialog runs.
  void OpenFiles(const QStringList& Files);
  // Asks whether to add a database file to the open databases (File >
  // Databases); true when it was added.
  bool OfferDatabaseFile(const QString& File);

  // ---- State
  TProject* CurrentProject() const { return Project.get(); }
  TObjStrList& OpenDatabases() const { return *Databases; }
  bool ProjectOpen() const { return ProjectOpenValue; }
  bool NewProject() const { return NewProjectValue; }
  bool Modified() const { return ModifiedValue; }
  bool IndicatorBars() const { return IndicatorBarsValue; }
  bool AutoScaleUnits() const { return AutoScaleUnitsValue; }
  bool ShowCO2() const;
  const QString& SkinName() const { return SkinNameValue; }
  bool FirstActivation() const { return FirstActivationValue; }
  // The text of the status strip.
  QString StatusText() const;

  // ---- Start-up, window and commands
  void FormActivate();
  void SetProjectOpen(bool Value);
  void SetModified(bool Value);
  void UpdateTitle();
  void UpdateCommands() override;
  bool FormCloseQuery();
  void SaveSettings();
  void Exit1Click() { close(); }
  void About1Click();
  void Language1Click();
  void HelpcontentsClick();
  void ManualClick();
  void Informationaboutdatabase1Click();
  // The wizards are empty dialogs behind hidden commands.
  void ShowWizard(const QString& Caption);

  // ---- Styles: the Qt styles of this system, then the light and dark
  // palettes.
  QStringList StyleNames() const;
  // Selects the named style; an unknown name selects the default.
  void SelectStyle(const QString& Name);
  static QString DefaultStyleName();

  // ---- Pages and phase views
  int ActivePhase() const;
  void SetActivePage(int Page);
  TPhaseEditView* EditView(int Phase) const;
  TKelOutLine* OutLine(int Phase) const;
  // The project node of a row of a phase view; nil without one.
  TVantNode* NodeAt(int Phase, int Row) const;
  // The node of the current row of the Production or Use page; nil elsewhere.
  TVantNode* CurrentNode() const;
  void SetUpViews();
  // Widens the phase views' columns to their captions in the language in
  // use; the rows keep their contents.
  void FitColumns();
  void FillOutline(TVantNode& Node, TKelOutLine& OutLine, int ParentRow);
  void BuildOutlines();
  void MirrorDisposalNode(TVantNode& Node, TListEvent Change);
  // Line with its subtree into the outline at once, placed as AddNode
  // places a node; the Disposal page follows the Production page at once.
  bool AddLines(TKelOutLine& Outline, int RefRow, int Mode, TVantNode& Line);
  // The Disposal rows of Line's subtree, at once, at Line's place there.
  void MirrorDisposalSubtree(TVantNode& Line);
  void RefreshViews();
  void RefreshChart();
  void CommitEdit();
  void PrintOutlineRow(TOutputMM& Output, const TOutputObject& Object, int Mode,
                       const TOutputRect& Cell);

  // ---- Indicator display
  void SetIndicatorBars(bool On);
  void SetAutoScaleUnits(bool On);
  void SetShowCO2(bool On);
  void Recalculate();
  void RecalculateAndRefresh();
  void ShowLifeCycleTotals();
  void ShowTotalsMode();
  void ShowScoreHeading();
  QString ScoreHeading() const;

  // ---- Project files
  void Newproject1Click();
  void Open1Click();
  void CloseProject1Click() { CloseProjectFile(); }
  void Save1Click();
  void SaveProjectas1Click();
  void Databases1Click();
  void UpdateProject1Click();
  void Print1Click();
  void Showprojectfilepath1Click();
  bool AskSaveChanges();
  bool CloseProjectFile();
  void OpenProjectFile(const QString& Path);
  // Opens a project the user chose (Open, a recent entry) in place of the
  // open one; false only when the user kept the open project.
  bool OpenChosenProject(const QString& File);
  // File > Recent Projects: built anew each time it opens; a file that is
  // gone is shown greyed. RememberRecentProject puts the project's file first.
  QMenu* RecentProjectsMenu() const { return RecentMenu; }
  void BuildRecentMenu();
  void RememberRecentProject();
  bool LoadProjectFile(const QString& Path, bool& Recalculated, bool& MethodMismatch);
  // The project in a file; nil, with the message shown, for a file that is
  // missing or not a project.
  std::unique_ptr<TProject> ReadProjectFile(const QString& Path);
  void InstallProject(std::unique_ptr<TProject> Read, const QString& Path, bool& Recalculated,
                      bool& MethodMismatch);
  void ShowOpenedProject(bool Recalculated, bool MethodMismatch);
  // False, with the message shown, when the file could not be written.
  bool WriteProjectFile();
  // Where Save As starts: the project's file, or its name in the project
  // folder with the extension.
  QString ProposedFile() const;
  // Whether Save may write to the project's file. When the file there is no
  // longer the one the project was read from or last written to (another
  // program saved it, or the name became a link), the user chooses: Save As
  // (which runs from here), Overwrite or Cancel.
  bool MayOverwriteProjectFile();
  bool CheckProjectName();
  bool CheckDisposalPercentages(bool Warn);
  void ShowProject();
  void ShowHeaderFields();
  void ShowDatabaseNames();
  void StoreHeaderFields();
  // The header as the fields show it: the project's own values where a field
  // shows what the project holds.
  THeaderState FieldsHeader() const;
  // Whether the header fields hold an edit not yet stored in the project.
  bool HeaderEdited() const;
  void ShowMethodMismatch();
  void SetMethodField();

  // ---- Tree editing
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void Deleteitem1Click();
  void AddPart1Click();
  void AddPcSpeedBtnClick();
  void AddSubLCA1Click();
  void Expandwholetree1Click();
  // Copies the current line (or the Life cycle report); true when copied.
  bool CopySelection();
  // Deletes the current line, asking first when it has sub-lines and
  // Confirm is set.
  void DeleteLine(bool Confirm);
  bool ChooseProcess(int Phase);
  bool ChooseLifeCycleFile();

  // ---- The undo history (mainundo.cpp). Every change to the project is
  // pushed through PushStep; Modified follows the history's clean state.
  void Undo1Click();
  void Redo1Click();
  QUndoStack& History() const { return *HistoryStack; }
  // The steps' target: the open project and this window.
  TUndoTarget& UndoTarget() { return StepTarget; }
  // A step's text: Text translated, with the line's name for %1.
  QString StepText(const char* Text, const std::string& Name = std::string());
  // The steps' texts in the language now active.
  void RetranslateSteps();
  void PushStep(std::unique_ptr<TUndoStep> Step);
  // A new, empty history for the open project (New, Open, Close, a
  // confirmed process update).
  void ResetHistory();
  // Steps pushed between BeginStep and EndStep become one step with Text.
  void BeginStep(const QString& Text);
  void EndStep();

  // ---- The chart window
  void Graph1Click();
  // ---- The Compare window
  void Compare1Click();

  // ---- Country of use (countryofuse.cpp): every electricity line of the
  // project takes the grid mix of a chosen country, as one step, and the
  // status strip tells the life-cycle total before and after.
  void CountryOfUse1Click();
  // The contributions window, which follows the open project.
  void Contributions1Click();
  TContributionsForm* ContributionsWindow() const { return ContributionsForm.get(); }

  // ---- Widgets, for the program's tests and pictures
  QTabWidget* PageControl() const { return PageControl1; }
  QLineEdit* NameField() const { return LCANameField; }
  QLineEdit* DateField() const { return DateField1; }
  QLineEdit* AuthorEdit() const { return AuthorField; }
  QPlainTextEdit* Description() const { return DescriptionField; }
  QLineEdit* DbNameField() const { return edDbName; }
  QLineEdit* MethodField() const { return edMethodName; }
  QLabel* PercentageLabel() const { return PercLabel; }
  // Row 0 Life cycle, 1 Production, 2 Use, 3 Disposal.
  QLabel* NumberField(int Row) const { return PntFields[Row]; }
  QLabel* UnitFieldOf(int Row) const { return UnitFields[Row]; }
  TBarField* BarField(int Row) const { return BarFields[Row]; }
  QLabel* UnknownField(int Row) const { return UnknownFields[Row]; }
  QMenu* PopupMenu() const { return PopupMenu1; }
  QMenu* StyleMenu() const { return Style1; }
  TDatabaseForm* ProcessBrowser() const { return Browser.get(); }
  TDatabasesDlg* DatabaseListDialog() const { return DatabasesDlg.get(); }
  TUpdateDatabaseDlg* UpdateProcessesDialog() const { return UpdateDlg.get(); }
  TGraphForm* ChartWindow() const { return GraphForm.get(); }
  TCompareForm* CompareWindow() const { return CompareForm.get(); }
  QToolBar* ToolBar() const { return ToolBar1; }
  // The action of a command by its object name, which is the name of its
  // member ("Save1", "AddPart1") in every language.
  QAction* Action(const QString& Name) const;

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  struct TPhasePage {
    TPhaseEditView* View = nullptr;
    std::unique_ptr<TKelOutLine> Outline;
    TPhaseHeading* Heading = nullptr;
  };

  // mainui.cpp
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreatePages();
  QWidget* CreateLifeCyclePage();
  QWidget* CreatePhasePage(int Phase);
  void CreateStatusStrip();
  void BuildStyleMenu();
  void ApplyViewColours();
  void ApplyToolIcons();

  // mainform.cpp
  void ShowSplash(bool& Confirmed);
  void PlaceWindow();
  void FormClose();
  void SetStatusText();

  // phaseviews.cpp
  void InstallViewEvents(int Phase);
  void AttachOutline(int Phase);
  void OutLineUpdated(TKelOutLine* Sender, int Index, TViewNode* ParentNode, TViewNode* Node,
                      TListEvent Change);
  void ClearOutlines();
  int32_t ScoreCellDraw(int Phase, int Row, int Cell, const TRect& Rect, TColor BackColor,
                        TColor TextColor, uint16_t Format);

  // treecommands.cpp
  bool InsertLine(std::unique_ptr<TVantNode> Line, int Mode);

  // mainundo.cpp: the views follow the steps taken back or done again.
  void LinesRemoving(TVantNode& Line) override;
  void LinesInserted(TVantNode& Line) override;
  void LineChanging(TVantNode& Line) override;
  void LineChanged(TVantNode& Line) override;
  void HeaderChanged() override;
  void StepDone(TVantNode* Line) override;
  // The page that shows a line of the tree: Production or Use; Life cycle
  // for the life cycle itself.
  int PageOfLine(const TVantNode& Line) const;
  // Makes Line the current row of Page, its parents expanded, in view.
  void ShowLine(int Page, const TVantNode& Line);
  void UpdateUndoCommands();

  // The row of a project node in a phase view; -1 without one.
  int RowOfNode(int Phase, const TVantNode* Node) const;
  // Forgets the rows of Node's subtree in a phase view.
  void ForgetRows(int Phase, const TVantNode& Node);

  // countryofuse.cpp
  void CreateCountryCommand();
  QString CountryNoteText() const;

  // mainlinks.cpp
  void CreateLinkedWindows();
  void FreeLinkedWindows();
  void OpenSettingsDatabases();
  void RestoreChartWindow();
  void UpdateChartLock();
  void ShowChartNode(TVantNode* Node, int Phase);
  void SaveChartSettings();
  bool ChartVisible() const;
  // The process browser for a line; true with the chosen process and its
  // database.
  bool BrowseProcess(int Phase, TVantNode& Line, TVantBase*& Process, TVantDB*& Database);

  // The process browser and the database dialogs, made with the window and
  // kept to the end.
  std::unique_ptr<TDatabaseForm> Browser;
  std::unique_ptr<TSelectDatabaseDlg> SelectDlg;
  std::unique_ptr<TDatabasesDlg> DatabasesDlg;
  std::unique_ptr<TUpdateDatabaseDlg> UpdateDlg;
  // The chart window, which follows the current line.
  std::unique_ptr<TGraphForm> GraphForm;
  // The Compare window, which follows the open project.
  std::unique_ptr<TCompareForm> CompareForm;
  QAction* Compare1 = nullptr;
  // The results of linked life cycles, kept across recalculations as long
  // as none of their files changes.
  TLinkCache LinkCache;

  // The document and the switches.
  std::unique_ptr<TProject> Project;
  std::unique_ptr<TObjStrList> Databases;
  bool ProjectOpenValue = false;
  bool NewProjectValue = false;
  // The file the project was read from or last written to, as it was then
  // (ProjectFileKnown), and the one ReadProjectFile read last.
  TFileIdentity ProjectFileState;
  TFileIdentity ReadFileState;
  bool ProjectFileKnown = false;
  bool ModifiedValue = false;
  bool IndicatorBarsValue = true;
  bool AutoScaleUnitsValue = true;
  QString SkinNameValue;
  bool FirstActivationValue = true;
  bool Activating = false;
  bool GlobalsMade = false;
  bool Closed = false;
  bool SplashRefused = false;
  // Whether the clipboard holds project lines; kept up to date from the
  // clipboard's change notice, so that moving the cursor asks it nothing.
  bool TreeOnClipboard = false;
  // Set while the outlines are built, when the views ask for texts only to
  // measure their rows.
  bool BuildingOutlines = false;
  // Set while the Production outline takes a subtree: its Disposal rows
  // follow at once when it is in.
  bool MirrorDeferred = false;
  // The page shown last, whose in-cell edit a page change ends.
  int ShownPage = pgLifeCycle;
  // Set while the header fields are filled from the project, so that this
  // does not count as an edit.
  bool ShowingFields = false;
  // The watch over the focus that stores a header field on leaving it.
  QMetaObject::Connection FocusWatch;
  // The last problem of a linked life cycle met while editing; shown in the
  // status strip instead of a box on every keystroke.
  QString LinkProblem;
  // The undo history and what its steps work on.
  QUndoStack* HistoryStack = nullptr;
  TUndoTarget StepTarget;
  // The steps of a command that makes several, gathered into one.
  std::vector<std::unique_ptr<TUndoStep>> Gathered;
  QString GatheredText;
  int Gathering = 0;
  // The text StepText made last, with its source, which PushStep and
  // BeginStep give to the step that carries it.
  QString LastStepText;
  const char* LastStepSource = nullptr;
  std::string LastStepName;
  const char* GatheredSource = nullptr;
  std::string GatheredName;
  // Whether the line being changed by a step had a Disposal row.
  bool HadDisposalRow = false;
  // The line an Add command is putting in while its process or file is
  // chosen, and whether that choice was cancelled or refused: then the
  // command takes the line back, leaving neither line nor step.
  const TVantNode* NewLine = nullptr;
  bool NewLineRefused = false;
  // Files handed over while the window could not take them yet.
  QStringList PendingFiles;
  // Set once closing has written the settings for the last time.
  bool SettingsFinal = false;
  // A write of the changed settings is due once the current event is done.
  bool SettingsWriteDue = false;
  // Writes what changed of the settings soon, while the window runs.
  void ScheduleSettingsWrite();

  // Widgets.
  QTabWidget* PageControl1 = nullptr;
  QLineEdit* LCANameField = nullptr;
  QLineEdit* DateField1 = nullptr;
  QLineEdit* AuthorField = nullptr;
  QPlainTextEdit* DescriptionField = nullptr;
  QLineEdit* edDbName = nullptr;
  QLineEdit* edMethodName = nullptr;
  QFrame* TotalsPanel = nullptr;
  std::array<QLabel*, 4> PntFields{};
  std::array<QLabel*, 4> UnitFields{};
  std::array<TBarField*, 4> BarFields{};
  std::array<QLabel*, 4> UnknownFields{};
  QLabel* PercLabel = nullptr;
  QLabel* StatusLabel = nullptr;
  std::array<TPhasePage, 4> Pages;
  // The view node of each project node per phase view, so that finding a
  // line's row does not search the outline.
  std::array<std::unordered_map<const TVantNode*, TViewNode*>, 4> RowMaps;
  QToolBar* ToolBar1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* Style1 = nullptr;
  QActionGroup* StyleGroup = nullptr;
  // File > Recent Projects; its entries belong to RecentEntries, outside the
  // window's children, since file names are not translated.
  QMenu* RecentMenu = nullptr;
  std::unique_ptr<QObject> RecentEntries;
  // What the last move of the electricity did, shown in the status strip
  // until the history moves on.
  struct TCountryNote {
    std::string Mix;
    int Lines = 0;
    QString Before, After;
  } CountryNote;

 public:
  // The commands, named after their handlers.
  QAction *NewProject1 = nullptr, *Open1 = nullptr, *Save1 = nullptr, *SaveProjectas1 = nullptr,
          *CloseProject1 = nullptr, *Databases1 = nullptr, *Print1 = nullptr, *Exit1 = nullptr;
  QAction *Undo1 = nullptr, *Redo1 = nullptr;
  QAction *Cut1 = nullptr, *Copy1 = nullptr, *Paste1 = nullptr, *Deleteitem1 = nullptr,
          *AddPart1 = nullptr, *AddProcess1 = nullptr, *AddSubLCA1 = nullptr,
          *UpdateProject1 = nullptr;
  QAction *Expandwholetree1 = nullptr, *Showprojectfilepath1 = nullptr,
          *Showindicatorbars1 = nullptr, *Showindicatorvalues1 = nullptr, *Graph1 = nullptr,
          *AutoScaleUnits1 = nullptr;
  QAction *sbShowPoints = nullptr, *sbShowCO2 = nullptr;
  QAction *Language1 = nullptr, *Helpcontents = nullptr, *Informationaboutdatabase1 = nullptr,
          *Manual = nullptr, *KLwebsite1 = nullptr, *EmailtoHelpdesk1 = nullptr, *About1 = nullptr;
  QAction *ShapeWizard = nullptr, *TransportWizard = nullptr, *EnergyWizard = nullptr;
  QAction* CountryOfUse1 = nullptr;
  // File > Export: the results with their provenance as CSV, XLSX or HTML.
  QAction* Export1 = nullptr;
  void Export1Click();
  QAction* Contributions1 = nullptr;
  std::unique_ptr<TContributionsForm> ContributionsForm;
  // Shows Line (when it is still in the project) on the page of Phase.
  void GoToContributionLine(const TVantNode* Line, int Phase);
};

// The program's main window, once made.
extern TMainForm* MainForm;
