// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a real X server (run through withxvfb.sh), driven as a
// user drives it: every key press and click goes through the X server (XTEST,
// sent by xdotool), reaches the window that has the keyboard and passes Qt's
// shortcut and focus handling. The program's own modal windows (the process
// browser, the print dialog) run for real and are driven the same way; only
// the file dialogs and the message boxes are answered by the dialog service.
// After every save the command-line calculation of the file must show the
// totals the window showed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>

#include "aboutbox.h"
#include "app/mainformfixture.h"
#include "compareform.h"
#include "contributionsform.h"
#include "databaseform.h"
#include "listbox.h"
#include "textutil.h"

namespace {

// Runs xdotool with Args and waits for it; the events it made are then queued
// for this program and arrive with the next pass of the event loop.
bool XDo(const QStringList& Args) {
  QProcess X;
  X.start(QStringLiteral("xdotool"), Args);
  if (!X.waitForFinished(10000) || X.exitStatus() != QProcess::NormalExit || X.exitCode() != 0) {
    ADD_FAILURE() << "xdotool " << Args.join(' ').toStdString() << ": "
                  << X.readAllStandardError().toStdString();
    return false;
  }
  return true;
}

// A number as the user types it and the window shows it: with the decimal
// separator of the user's locale.
QString Local(QString Text) {
  return Text.replace(u'.', QChar::fromLatin1(DecimalSeparator()));
}

// Key chords in xdotool's names ("ctrl+s", "Return", "shift+Tab").
bool Keys(const QStringList& Chords) {
  return XDo(QStringList{"key", "--clearmodifiers", "--delay", "30"} + Chords);
}

bool Type(const QString& Text) {
  return XDo({"type", "--clearmodifiers", "--delay", "30", Text});
}

// A click at a point of a widget, with the pointer moved there first.
bool Click(QWidget* Widget, QPoint At) {
  const QPoint P = Widget->mapToGlobal(At);
  return XDo({"mousemove", "--sync", QString::number(P.x()), QString::number(P.y()), "click", "1"});
}

// Lets the program work until Done holds or Ms have passed.
bool WaitFor(const std::function<bool()>& Done, int Ms = 5000) {
  QElapsedTimer T;
  T.start();
  while (!Done()) {
    if (T.elapsed() > Ms) return false;
    QTest::qWait(10);
  }
  return true;
}

class EndToEnd : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    if (QProcess::execute(QStringLiteral("xdotool"), {"version"}) != 0)
      GTEST_SKIP() << "xdotool is needed (scripts/deps.sh installs it)";
    // The program's dialogs run for real; the script given for the next one
    // drives it once it has the keyboard.
    Dialogs->OnExec = [this](QDialog* D) {
      std::function<void(QDialog*)> Script = std::move(NextDialog);
      NextDialog = nullptr;
      // The start-up notice is confirmed.
      if (!Script && qobject_cast<TAboutBox*>(D)) return int(QDialog::Accepted);
      if (!Script) {
        ADD_FAILURE() << "a dialog nobody expected: " << D->metaObject()->className();
        return int(QDialog::Rejected);
      }
      QTimer::singleShot(0, D, [D, Script] {
        // A dialog counts as active while its parent is; the keys go to the
        // window that is the focus window.
        if (!WaitFor([D] { return QGuiApplication::focusWindow() == D->windowHandle(); })) {
          ADD_FAILURE() << "the dialog did not get the keyboard";
          D->reject();
          return;
        }
        Script(D);
        // A script that leaves its dialog open fails rather than hangs.
        QTimer::singleShot(10000, D, [D] {
          if (!D->isVisible()) return;
          ADD_FAILURE() << "the dialog stayed open";
          D->reject();
        });
      });
      const int Result = D->exec();
      // Without a window manager the X server gives the keyboard to no
      // window when a dialog closes; a window manager gives it back to the
      // dialog's parent, and so does the test.
      if (QWidget* Parent = D->parentWidget())
        Parent->window()->activateWindow();
      else if (Window)
        Window->activateWindow();
      return Result;
    };
  }

  // The totals texts vantor-cli calc gives for a file, Life cycle first.
  QStringList CalcTotals(const QString& File) {
    QProcess Cli;
    Cli.start(QStringLiteral(VANTOR_CLI), {"calc", File});
    EXPECT_TRUE(Cli.waitForFinished(60000));
    const QJsonObject Texts =
        QJsonDocument::fromJson(Cli.readAllStandardOutput()).object()["totals_text"].toObject();
    return {Texts["life_cycle"].toString(), Texts["production"].toString(), Texts["use"].toString(),
            Texts["disposal"].toString()};
  }
  // The text of a PDF file and its number of pages, by poppler's tools.
  static QString PdfTool(const QString& Tool, const QStringList& Args) {
    QProcess P;
    P.start(Tool, Args);
    EXPECT_TRUE(P.waitForFinished(60000)) << Tool.toStdString();
    return QString::fromUtf8(P.readAllStandardOutput());
  }
  static QString PdfText(const QString& Pdf) { return PdfTool("pdftotext", {"-layout", Pdf, "-"}); }
  static int PdfPages(const QString& Pdf) {
    for (const QString& Line : PdfTool("pdfinfo", {Pdf}).split('\n'))
      if (Line.startsWith("Pages:")) return Line.mid(6).trimmed().toInt();
    return -1;
  }
  QStringList ShownTotals() {
    QStringList Shown;
    for (int Row = 0; Row < 4; ++Row) Shown << Window->NumberField(Row)->text();
    return Shown;
  }

  // Shows a page by clicking its tab, then puts the keyboard into its view
  // by a click below its lines, which leaves the current line as it was.
  void ShowPage(int Page) {
    QTabBar* Tabs = Window->PageControl()->tabBar();
    ASSERT_TRUE(Click(Tabs, Tabs->tabRect(Page).center()));
    ASSERT_TRUE(WaitFor([&] { return Window->PageControl()->currentIndex() == Page; }));
    if (Page == pgLifeCycle) return;
    QWidget* Viewport = View(Page).viewport();
    ASSERT_TRUE(WaitFor([&] { return Viewport->isVisible(); }));
    ASSERT_TRUE(Click(Viewport, QPoint(Viewport->width() - 10, Viewport->height() - 10)));
    ASSERT_TRUE(WaitFor([&] { return View(Page).hasFocus(); })) << "the view takes the keyboard";
  }
  int CurrentRow(int Page) { return View(Page).CurrentCluster(); }
  // Moves the cursor with the arrow keys to a cell of a line.
  void GoTo(int Page, int Row, int Cell = pcItem) {
    auto Step = [&](const char* Key, const std::function<int()>& Where, int Goal) {
      while (Where() != Goal) {
        const int Was = Where();
        ASSERT_TRUE(Keys({Key}));
        ASSERT_TRUE(WaitFor([&] { return Where() != Was; })) << Key << " moves the cursor";
      }
    };
    ASSERT_GE(Row, 0);
    Step(
        CurrentRow(Page) < Row ? "Down" : "Up", [&] { return CurrentRow(Page); }, Row);
    Step(
        View(Page).CurrentCell() < Cell ? "Right" : "Left",
        [&] { return View(Page).CurrentCell(); }, Cell);
  }
  // The menu command reached by Alt and the accelerators, as in "alt+e a".
  void Menu(const QString& Menu, const QString& Item) {
    ASSERT_TRUE(Keys({"alt+" + Menu}));
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    ASSERT_TRUE(Keys({Item}));
  }
  // The process browser: the sub-category and the process are found by
  // typing the beginnings of their names, as the user searches.
  std::function<void(QDialog*)> BrowseTo(const QString& SubCategory, const QString& Process) {
    return [SubCategory, Process](QDialog* D) {
      auto* Browser = static_cast<TDatabaseForm*>(D);
      EXPECT_TRUE(Browser->NameListBox->hasFocus()) << "the browser opens in the process list";
      Keys({"shift+Tab"});
      Type(SubCategory);
      Keys({"Tab"});
      Type(Process);
      // What the user sees before pressing Enter.
      WaitFor([Browser] { return Browser->OkButton->isEnabled(); });
      Keys({"Return"});
    };
  }

  std::function<void(QDialog*)> NextDialog;
};

TEST_F(EndToEnd, BuildSaveOpenCopyCutPasteAndPrint) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  TMainForm& W = Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  W.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W)) << "the X server gives the window the keyboard";

  ASSERT_TRUE(Keys({"ctrl+n"}));
  ASSERT_TRUE(WaitFor([&] { return W.ProjectOpen(); }));
  ASSERT_TRUE(Click(W.NameField(), W.NameField()->rect().center()));
  ASSERT_TRUE(Type("Kettle housing"));
  ASSERT_TRUE(WaitFor([&] { return W.NameField()->text() == "Kettle housing"; }));

  // A part named in its editor, which opens when the part is added.
  ShowPage(pgProduction);
  ASSERT_EQ(CurrentRow(pgProduction), 0);
  Menu("e", "a");
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  ASSERT_TRUE(Keys({"ctrl+a"}));
  ASSERT_TRUE(Type("Body"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return RowOf(pgProduction, "Body") == 1; }));

  // A material found by a search in the browser; its amount typed into the
  // editor that waits on the Amount cell.
  NextDialog = BrowseTo("Plastics", "PP (");
  ASSERT_TRUE(Keys({"ctrl+i"}));
  ASSERT_TRUE(WaitFor([&] { return RowOf(pgProduction, "PP (incl. forming)") == 2; }));
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }))
      << "the cursor moves on to the amount of a named line";
  EXPECT_EQ(View(pgProduction).CurrentCell(), pcAmount);
  ASSERT_TRUE(Type(Local("0.42")));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return !View(pgProduction).Editing(); }));
  EXPECT_DOUBLE_EQ(W.NodeAt(pgProduction, 2)->Amount.Value, 0.42);
  EXPECT_TRUE(W.Modified());
  // The unit is chosen in its drop-down by typing its beginning: grams, a
  // unit of the same quantity, keep the amount.
  const QString PerKilogram = ShownTotals()[1] + " " + W.UnitFieldOf(1)->text();
  GoTo(pgProduction, 2, pcUnit);
  ASSERT_TRUE(Keys({"F2"}));
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  // A choice in the drop-down ends its editing.
  ASSERT_TRUE(Type("g"));
  ASSERT_TRUE(WaitFor([&] { return !View(pgProduction).Editing(); }));
  EXPECT_EQ(W.NodeAt(pgProduction, 2)->UnitText(), "g");
  EXPECT_DOUBLE_EQ(W.NodeAt(pgProduction, 2)->Amount.Value, 0.42);
  // A thousandth of the impact: the same digits in the unit a thousand times
  // smaller.
  EXPECT_EQ(PerKilogram, Local("1.1 kg CO2-eq"));
  EXPECT_EQ(ShownTotals()[1] + " " + W.UnitFieldOf(1)->text(), Local("1.1 g CO2-eq"));

  // Saving a new project asks for its file.
  const QString File = Dir.path() + "/housing.vpj";
  Dialogs->Files.push_back(File);
  ASSERT_TRUE(Keys({"ctrl+s"}));
  ASSERT_TRUE(WaitFor([&] { return !W.Modified(); }));
  ASSERT_TRUE(QFileInfo(File).isFile());
  EXPECT_EQ(W.windowTitle(), File + "[*]");
  EXPECT_EQ(CalcTotals(File), ShownTotals());
  const QStringList Saved = ShownTotals();

  // Closed and opened again, it shows the same.
  Menu("f", "c");
  ASSERT_TRUE(WaitFor([&] { return !W.ProjectOpen(); }));
  Dialogs->Files.push_back(File);
  ASSERT_TRUE(Keys({"ctrl+o"}));
  ASSERT_TRUE(WaitFor([&] { return W.ProjectOpen(); }));
  EXPECT_EQ(ShownTotals(), Saved);

  // F2 opens the editor of the Product's recycling share; the lines below
  // take the share over, and the disposal phase gets its total.
  ShowPage(pgDisposal);
  GoTo(pgDisposal, 0, 3);
  ASSERT_TRUE(Keys({"F2"}));
  ASSERT_TRUE(WaitFor([&] { return View(pgDisposal).Editing(); }));
  ASSERT_TRUE(Type("100"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return !View(pgDisposal).Editing(); }));
  EXPECT_EQ(Project().ProductNode->ShareOf(3), 10000);
  EXPECT_NE(ShownTotals()[3], Saved[3]);

  // The part is copied and pasted under a second part.
  ShowPage(pgProduction);
  GoTo(pgProduction, RowOf(pgProduction, "Body"));
  ASSERT_TRUE(Keys({"ctrl+c"}));

  GoTo(pgProduction, 0);
  Menu("e", "a");
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  ASSERT_TRUE(Keys({"ctrl+a"}));
  ASSERT_TRUE(Type("Lid"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return RowOf(pgProduction, "Lid") >= 0; }));
  // The cursor waits in the amount's editor; Enter keeps the amount.
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return !View(pgProduction).Editing(); }));
  const int Lid = RowOf(pgProduction, "Lid");
  GoTo(pgProduction, Lid);
  ASSERT_TRUE(Keys({"ctrl+v"}));
  ASSERT_TRUE(WaitFor([&] { return W.NodeAt(pgProduction, Lid)->ChildCount() == 1; }));
  EXPECT_NE(ShownTotals()[1], Saved[1]) << "twice the material";
  const QStringList Twice = ShownTotals();

  // The copy's material is cut from under it and pasted under the first
  // part: the totals stay.
  GoTo(pgProduction, Lid + 2);
  ASSERT_EQ(W.NodeAt(pgProduction, Lid + 2)->Name, "PP (incl. forming)");
  ASSERT_TRUE(Keys({"ctrl+x"}));
  ASSERT_TRUE(WaitFor([&] { return W.NodeAt(pgProduction, Lid + 1)->ChildCount() == 0; }));
  EXPECT_EQ(ShownTotals()[1], Saved[1]);
  GoTo(pgProduction, RowOf(pgProduction, "Body"));
  ASSERT_TRUE(Keys({"ctrl+v"}));
  ASSERT_TRUE(WaitFor([&] { return W.NodeAt(pgProduction, 1)->ChildCount() == 2; }));
  EXPECT_EQ(ShownTotals(), Twice);

  Dialogs->Messages.clear();
  ASSERT_TRUE(Keys({"ctrl+s"}));
  ASSERT_TRUE(WaitFor([&] { return !W.Modified(); }));
  EXPECT_TRUE(Dialogs->Messages.empty()) << "the shares add up now";
  EXPECT_EQ(CalcTotals(File), ShownTotals());

  // Printed into a PDF file from the print dialog.
  const QString Pdf = Dir.path() + "/housing.pdf";
  ShowPage(pgLifeCycle);
  NextDialog = [Pdf](QDialog* D) {
    auto* Output = D->findChild<QLineEdit*>("filename");
    ASSERT_TRUE(Output && Output->isVisible()) << "the dialog offers a PDF file";
    Click(Output, Output->rect().center());
    Keys({"ctrl+a"});
    Type(Pdf);
    WaitFor([&] { return Output->text() == Pdf; });
    Keys({"Return"});
  };
  ASSERT_TRUE(Keys({"ctrl+p"}));
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(Pdf).size() > 0 && W.isEnabled(); }, 20000));
  const QString Text = PdfText(Pdf);
  EXPECT_TRUE(Text.contains("Kettle housing")) << Text.toStdString();
  EXPECT_TRUE(Text.contains(ShownTotals()[0])) << Text.toStdString();
  EXPECT_EQ(PdfPages(Pdf), 1);
  // The widest table keeps its last column on the page.
  const QStringList Lines = Text.split('\n');
  const auto Routes = std::find_if(Lines.begin(), Lines.end(),
                                   [](const QString& L) { return L.contains("Landfill"); });
  ASSERT_NE(Routes, Lines.end()) << Text.toStdString();
  EXPECT_TRUE(Routes->trimmed().endsWith("Impact")) << Routes->toStdString();
  if (qEnvironmentVariableIsSet("VANTOR_E2E_KEEP")) {
    QFile::remove(qEnvironmentVariable("VANTOR_E2E_KEEP") + "/housing.pdf");
    QFile::copy(Pdf, qEnvironmentVariable("VANTOR_E2E_KEEP") + "/housing.pdf");
  }
}

// Undo, Escape and typing with the keyboard and the mouse, as a designer
// meets them: the first Ctrl+Z after a description and a named part takes
// back the name, not the description; a cancelled process browser leaves no
// line; Escape keeps a cell's value; a digit typed on a cell starts its
// editor.
TEST_F(EndToEnd, UndoEscapeAndTypingDoWhatTheySay) {
  TMainForm& W = Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  W.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W));
  ASSERT_TRUE(Keys({"ctrl+n"}));
  ASSERT_TRUE(WaitFor([&] { return W.ProjectOpen(); }));
  ASSERT_TRUE(Click(W.Description(), W.Description()->rect().center()));
  ASSERT_TRUE(Type("A desk lamp"));
  ASSERT_TRUE(WaitFor([&] { return W.Description()->toPlainText() == "A desk lamp"; }));

  ShowPage(pgProduction);
  Menu("e", "a");
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  ASSERT_TRUE(Keys({"ctrl+a"}));
  ASSERT_TRUE(Type("Shade"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return RowOf(pgProduction, "Shade") == 1; }));
  // The amount's editor waits; Escape closes it.
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  ASSERT_TRUE(Keys({"Escape"}));
  ASSERT_TRUE(WaitFor([&] { return !View(pgProduction).Editing(); }));
  EXPECT_EQ(W.Undo1->text(), "U&ndo Change name of 'Production part'");
  ASSERT_TRUE(Keys({"ctrl+z"}));
  ASSERT_TRUE(WaitFor([&] { return RowOf(pgProduction, "Production part") == 1; }));
  EXPECT_EQ(W.ActivePhase(), pgProduction);
  EXPECT_EQ(W.Description()->toPlainText(), "A desk lamp");
  EXPECT_EQ(Project().Description->Lines, std::vector<std::string>{"A desk lamp"});
  EXPECT_EQ(W.Undo1->text(), "U&ndo Add part");
  const QString Pictures = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (!Pictures.isEmpty()) {
    // The Edit menu after the undo.
    QMenu* Edit = W.menuBar()->actions().at(1)->menu();
    Edit->popup(W.mapToGlobal(QPoint(40, 20)));
    QTest::qWait(100);
    Edit->grab().save(Pictures + "/e2e-edit-menu.png");
    Edit->hide();
    W.grab().save(Pictures + "/e2e-undone-name.png");
    W.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return View(pgProduction).hasFocus(); }));
  }

  // The process browser cancelled with Escape: no line, no step.
  const int Rows = W.OutLine(pgProduction)->Count();
  const int Steps = W.History().count();
  GoTo(pgProduction, 1);
  bool Cancelled = false;
  NextDialog = [&Cancelled](QDialog*) { Cancelled = Keys({"Escape"}); };
  ASSERT_TRUE(Keys({"ctrl+i"}));
  ASSERT_TRUE(WaitFor([&] { return Cancelled && W.isActiveWindow(); }));
  QTest::qWait(100);
  EXPECT_EQ(W.OutLine(pgProduction)->Count(), Rows);
  EXPECT_EQ(W.History().count(), Steps);
  EXPECT_EQ(W.Undo1->text(), "U&ndo Add part");

  // A material with its amount; a double click opens the amount, 5 typed
  // and Escape leave it as it was, also when the cursor moves on.
  NextDialog = BrowseTo("Plastics", "PP (");
  ASSERT_TRUE(Keys({"ctrl+i"}));
  ASSERT_TRUE(WaitFor([&] { return RowOf(pgProduction, "PP (incl. forming)") == 2; }));
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  ASSERT_TRUE(Type(Local("0.42")));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return !View(pgProduction).Editing(); }));
  const TVantNode& Line = *W.NodeAt(pgProduction, 2);
  ASSERT_EQ(QString::fromStdString(Line.AmountText()), Local("0.42"));
  GoTo(pgProduction, 2, pcAmount);
  ASSERT_TRUE(Keys({"F2"}));
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  const QPoint Cell = Editor(pgProduction)->geometry().center();
  ASSERT_TRUE(Keys({"Escape"}));
  ASSERT_TRUE(WaitFor([&] { return !View(pgProduction).Editing(); }));
  const QPoint At = View(pgProduction).viewport()->mapToGlobal(Cell);
  ASSERT_TRUE(XDo({"mousemove", "--sync", QString::number(At.x()), QString::number(At.y()), "click",
                   "--repeat", "2", "1"}));
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  ASSERT_TRUE(Type("5"));
  ASSERT_TRUE(Keys({"Escape"}));
  ASSERT_TRUE(WaitFor([&] { return !View(pgProduction).Editing(); }));
  ASSERT_TRUE(Keys({"Up"}));
  ASSERT_TRUE(WaitFor([&] { return CurrentRow(pgProduction) == 1; }));
  EXPECT_EQ(QString::fromStdString(Line.AmountText()), Local("0.42"));

  if (!Pictures.isEmpty()) W.grab().save(Pictures + "/e2e-escaped-amount.png");

  // A digit typed on the amount opens its editor with the digit.
  GoTo(pgProduction, 2, pcAmount);
  ASSERT_TRUE(Type("7"));
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  ASSERT_TRUE(
      WaitFor([&] { return qobject_cast<QLineEdit*>(Editor(pgProduction))->text() == "7"; }));
  if (!Pictures.isEmpty()) W.grab().save(Pictures + "/e2e-typing-amount.png");
  ASSERT_TRUE(Type("5"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return !View(pgProduction).Editing(); }));
  EXPECT_EQ(Line.AmountText(), "75");
  EXPECT_EQ(W.Undo1->text(), "U&ndo Change amount of 'PP (incl. forming)'");
  if (!Pictures.isEmpty()) W.grab().save(Pictures + "/e2e-typed-amount.png");
  W.SetModified(false);
}

// The real dialogs and message boxes of the file commands, grabbed into
// VANTOR_GRAB_DIR to be looked at.
class TGrabbingDialogs : public TQtDialogService {
 public:
  explicit TGrabbingDialogs(const QString& AFolder) : Folder(AFolder) {}
  TMsgResult Message(QWidget* Parent, TMsgType Type, const QString& Text,
                     TMsgButtons Buttons) override {
    Grab();
    return TQtDialogService::Message(Parent, Type, Text, Buttons);
  }
  QString OpenFileName(QWidget* Parent, const QString& Caption, const QString& Folder,
                       const QString& Filter) override {
    Grab();
    return TQtDialogService::OpenFileName(Parent, Caption, Folder, Filter);
  }
  QString SaveFileName(QWidget* Parent, const QString& Caption, const QString& Folder,
                       const QString& Filter, const TSaveFileOptions& Options) override {
    Grab();
    return TQtDialogService::SaveFileName(Parent, Caption, Folder, Filter, Options);
  }
  int Exec(QDialog* Dialog) override {
    if (qobject_cast<TAboutBox*>(Dialog)) return QDialog::Accepted;
    Grab();
    return TQtDialogService::Exec(Dialog);
  }

 private:
  // The modal window that is about to open is pictured and closed.
  void Grab() {
    const int Number = ++Count;
    QTimer::singleShot(500, [this, Number] {
      QWidget* Modal = QApplication::activeModalWidget();
      if (!Modal) return;
      Modal->grab().save(
          QString("%1/file-dialog-%2.png").arg(Folder).arg(Number, 2, 10, QChar('0')));
      Modal->close();
    });
  }
  QString Folder;
  int Count = 0;
};

TEST_F(EndToEnd, FileCommandDialogsToLookAt) {
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (Folder.isEmpty()) GTEST_SKIP() << "set VANTOR_GRAB_DIR to write the pictures";
  TGrabbingDialogs Real(Folder);
  TDialogService* Scripted = SetDialogService(&Real);
  TMainForm& W = Start(Kettle);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  W.grab().save(Folder + "/file-main.png");
  W.SetModified(true);
  W.Newproject1Click();  // the save question
  W.Open1Click();        // the open dialog
  W.SaveProjectas1Click();
  W.OpenProjectFile(QStringLiteral(VANTOR_BINARY_DIR "/data/sample-ghg-factors.vpd"));
  W.OpenProjectFile(Dir.path() + "/gone.vpj");
  W.Print1Click();
  W.Databases1Click();
  W.UpdateProject1Click();
  W.SetModified(false);
  SetDialogService(Scripted);
}

// The real message box that refuses an impossible date, grabbed into
// VANTOR_GRAB_DIR/date to be looked at.
TEST_F(EndToEnd, DateRefusalToLookAt) {
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (Folder.isEmpty()) GTEST_SKIP() << "set VANTOR_GRAB_DIR to write the pictures";
  QDir().mkpath(Folder + "/date");
  TGrabbingDialogs Real(Folder + "/date");
  TDialogService* Scripted = SetDialogService(&Real);
  TMainForm& W = Start(Kettle);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  W.DateField()->setText("31/02/2026");
  W.DateField()->setModified(true);
  W.StoreHeaderFields();
  W.grab().save(Folder + "/date/main-after.png");
  W.SetModified(false);
  SetDialogService(Scripted);
}

// The Compare window beside the kettle: a variant file added through its
// Add button, an amount typed in the main window, and the difference
// follows; once saved, vantor-cli compare gives the same numbers.
TEST_F(EndToEnd, CompareFollowsAnAmountTypedInTheMainWindow) {
  CopyOf(FilterProject, "water-filter.vpj");
  const QString KettleFile = CopyOf(Kettle, "kettle.vpj");
  const QString SteelFile =
      CopyOf(QStringLiteral(VANTOR_BINARY_DIR "/examples/kettle-steel.vpj"), "kettle-steel.vpj");
  ::ShowCO2 = true;
  TMainForm& W = StartClean(KettleFile);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  W.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W));

  ASSERT_TRUE(Keys({"ctrl+shift+m"}));
  TCompareForm& Form = *W.CompareWindow();
  ASSERT_TRUE(WaitFor([&] { return Form.isVisible(); })) << "the shortcut opens the window";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  Dialogs->Files.push_back(SteelFile);
  QWidget* Add = Form.findChild<QToolBar*>()->widgetForAction(Form.AddAction);
  ASSERT_TRUE(Click(Add, Add->rect().center()));
  ASSERT_TRUE(WaitFor([&] { return Form.VariantCount() == 1; }));
  const double Before = Form.Comparison(0)->Difference.LifeCycle;

  // Without a window manager, the main window comes to the front and gets
  // the keyboard back as a click on it would give them; the Compare window
  // stays open behind it.
  W.raise();
  W.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W));
  ShowPage(pgProduction);
  const int Row = RowOf(pgProduction, "PP (incl. forming)");
  GoTo(pgProduction, Row, pcAmount);
  ASSERT_TRUE(Keys({"F2"}));
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  ASSERT_TRUE(Keys({"ctrl+a"}));
  ASSERT_TRUE(Type(Local("0.5")));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return Form.Comparison(0)->Difference.LifeCycle != Before; }))
      << "the difference follows the amount";
  const TVariantComparison Shown = *Form.Comparison(0);

  ASSERT_TRUE(Keys({"ctrl+s"}));
  ASSERT_TRUE(WaitFor([&] { return !W.Modified(); }));
  QProcess Cli;
  Cli.start(QStringLiteral(VANTOR_CLI), {"compare", KettleFile, SteelFile, "--json"});
  ASSERT_TRUE(Cli.waitForFinished(60000));
  ASSERT_EQ(Cli.exitCode(), 0) << Cli.readAllStandardError().toStdString();
  const QJsonObject Steel = QJsonDocument::fromJson(Cli.readAllStandardOutput())
                                .object()["variants"]
                                .toArray()[1]
                                .toObject();
  // The file keeps numbers in six bytes: the same to eleven digits.
  const double Saved = Steel["difference"].toObject()["life_cycle"].toDouble();
  EXPECT_NEAR(Saved, Shown.Difference.LifeCycle, 1e-9 * std::fabs(Shown.Totals.LifeCycle));
  EXPECT_EQ(Steel["differences"].toArray().size(), static_cast<qsizetype>(Shown.Changes.size()));
  const QString Pictures = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (!Pictures.isEmpty()) Form.grab().save(Pictures + "/compare-e2e.png");
}

// A whole edit with the keyboard alone, as a designer who cannot use a
// mouse makes it: no click from the first key to the saved file. The field
// is reached by its label's Alt key, the pages by Ctrl+Tab from inside the
// views, the commands by their keys and the menus' Alt keys, the process by
// typing in the browser.
TEST_F(EndToEnd, AWholeEditWithTheKeyboardAlone) {
  TMainForm& W = Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  W.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W));

  // A new project, named in the field its label's Alt key reaches.
  ASSERT_TRUE(Keys({"ctrl+n"}));
  ASSERT_TRUE(WaitFor([&] { return W.ProjectOpen(); }));
  ASSERT_TRUE(Keys({"alt+n"}));
  ASSERT_TRUE(WaitFor([&] { return W.NameField()->hasFocus(); })) << "Alt+N reaches the Name field";
  ASSERT_TRUE(Type("Desk fan"));
  ASSERT_TRUE(WaitFor([&] { return W.NameField()->text() == "Desk fan"; }));

  // Ctrl+Tab shows the Production page and puts the keyboard into its view.
  ASSERT_TRUE(Keys({"ctrl+Tab"}));
  ASSERT_TRUE(WaitFor([&] { return W.ActivePhase() == pgProduction; }));
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).hasFocus(); }));

  // A part, named in the editor that opens with it.
  Menu("e", "a");
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  ASSERT_TRUE(Keys({"ctrl+a"}));
  ASSERT_TRUE(Type("Blades"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return RowOf(pgProduction, "Blades") == 1; }));
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return !View(pgProduction).Editing(); }));

  // A process from the browser, then its amount.
  NextDialog = BrowseTo("Plastics", "PP (");
  ASSERT_TRUE(Keys({"ctrl+i"}));
  ASSERT_TRUE(WaitFor([&] { return RowOf(pgProduction, "PP (incl. forming)") == 2; }));
  ASSERT_TRUE(WaitFor([&] { return View(pgProduction).Editing(); }));
  ASSERT_TRUE(Type(Local("0.35")));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return !View(pgProduction).Editing(); }));
  EXPECT_DOUBLE_EQ(W.NodeAt(pgProduction, 2)->Amount.Value, 0.35);

  // Two pages on, the Disposal page: the product's recycling share.
  ASSERT_TRUE(Keys({"ctrl+Tab"}));
  ASSERT_TRUE(WaitFor([&] { return W.ActivePhase() == pgUse; }));
  ASSERT_TRUE(Keys({"ctrl+Tab"}));
  ASSERT_TRUE(WaitFor([&] { return W.ActivePhase() == pgDisposal; }));
  ASSERT_TRUE(WaitFor([&] { return View(pgDisposal).hasFocus(); }));
  GoTo(pgDisposal, 0, 3);
  ASSERT_TRUE(Keys({"F2"}));
  ASSERT_TRUE(WaitFor([&] { return View(pgDisposal).Editing(); }));
  ASSERT_TRUE(Type("100"));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return !View(pgDisposal).Editing(); }));
  EXPECT_EQ(Project().ProductNode->ShareOf(3), 10000);

  // Saved; the file holds what the window shows.
  const QString File = Dir.path() + "/fan.vpj";
  Dialogs->Files.push_back(File);
  Dialogs->Messages.clear();
  ASSERT_TRUE(Keys({"ctrl+s"}));
  ASSERT_TRUE(WaitFor([&] { return !W.Modified(); }));
  EXPECT_TRUE(Dialogs->Messages.empty()) << "the shares add up";
  ASSERT_TRUE(QFileInfo(File).isFile());
  EXPECT_EQ(Project().Root->Name, "Desk fan");
  EXPECT_EQ(CalcTotals(File), ShownTotals());
}

// The Contributions window on the kettle: opened by its shortcut, it ranks
// the use phase's electricity first; an amount typed in the main window
// changes the ranking; a double click on a row shows its line in the main
// window.
TEST_F(EndToEnd, ContributionsFollowTheMainWindow) {
  TMainForm& W = StartClean(CopyOf(Kettle, "kettle.vpj"));
  W.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W));
  const std::string Electricity = "Electricity, UK grid mix, delivered (2025 factors)";
  ASSERT_TRUE(Keys({"ctrl+shift+b"}));
  TContributionsForm& Form = *W.ContributionsWindow();
  ASSERT_TRUE(WaitFor([&] { return Form.isVisible() && Form.Ranked->topLevelItemCount() > 0; }));
  auto FirstName = [&] {
    const TContributionList& List = Form.List();
    return List.Items.empty() ? std::string() : ContributionName(List, List.Items[0]);
  };
  EXPECT_EQ(FirstName(), Electricity);
  EXPECT_EQ(Form.List().Items[0].Phase, phUse);
  EXPECT_EQ(Form.Ranked->topLevelItem(0)->text(1).toStdString(),
            "Boiling one litre / " + Electricity);
  const TVantNode* Line = Form.List().Items[0].Line;

  // A thousandth of the electricity per boil: the water filter leads. There
  // is no window manager to arrange the windows, so the Contributions
  // window goes below the main window while the user works there.
  Form.lower();
  W.raise();
  W.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W));
  ShowPage(pgUse);
  GoTo(pgUse, RowOf(pgUse, Electricity), pcAmount);
  ASSERT_TRUE(Type(Local("0.00011")));
  ASSERT_TRUE(Keys({"Return"}));
  ASSERT_TRUE(WaitFor([&] { return !View(pgUse).Editing(); }));
  ASSERT_TRUE(WaitFor([&] { return FirstName() == "Water filter cartridge"; }))
      << FirstName() << " after the amount became " << Line->AmountText();
  const QString Pictures = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (!Pictures.isEmpty()) Form.grab().save(Pictures + "/e2e-contributions-after-edit.png");

  // A double click on the electricity's row, wherever it went now: below
  // the first ten, so the user shows more.
  ShowPage(pgLifeCycle);
  Form.SetTopCount(40);
  QTreeWidgetItem* Row = nullptr;
  for (int I = 0; I < Form.Ranked->topLevelItemCount() && !Row; ++I) {
    QTreeWidgetItem* Item = Form.Ranked->topLevelItem(I);
    if (Item->text(1).endsWith(QString::fromStdString(Electricity))) Row = Item;
  }
  ASSERT_NE(Row, nullptr);
  Form.raise();
  Form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  const QPoint At = Form.Ranked->viewport()->mapToGlobal(Form.Ranked->visualItemRect(Row).center());
  ASSERT_TRUE(XDo({"mousemove", "--sync", QString::number(At.x()), QString::number(At.y()), "click",
                   "--repeat", "2", "1"}));
  ASSERT_TRUE(WaitFor([&] { return W.ActivePhase() == pgUse && W.CurrentNode() == Line; }));
  EXPECT_EQ(W.CurrentNode()->Name, Electricity);
  W.SetModified(false);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
