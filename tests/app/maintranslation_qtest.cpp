// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in German and French: every text it shows (menus, toolbar
// hints, the pop-up menu, page tabs, header labels, column captions, the
// status bar) and every message and file dialog of its file and tree
// commands and of the database list reads in the language in use, and the
// columns are as wide as their captions.
#include "app/mainformfixture.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <map>

#include "databasedlgs.h"
#include "databaseform.h"
#include "filemessages.h"
#include "language.h"
#include "vantdb.h"

namespace {

const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};

// Texts that read the same in English and in the language for a reason:
// words the languages share, and the chemical formula.
const QStringList SameInGerman{"&Name", "&Transport", "Transport", "Recycling", "CO2"};
const QStringList SameInFrench{"&Description", "&Options",       "Options",      "&Style",
                               "Style",        "&Transport",     "Transport",    "CO2",
                               "Da&te",        "Municipal",      "Points",       "Production",
                               "Score",        "C&ontributions", "Contributions"};

// A text that a reader reads as words, not a number or a one-letter mark.
bool HasWords(const QString& Text) {
  int Letters = 0;
  for (QChar C : Text)
    if (C.isLetter()) ++Letters;
  return Letters >= 2;
}

// The texts shown, by where they are shown.
using TTexts = std::map<QString, QString>;

// Whether an object belongs to the main window itself, not to one of the
// windows it owns (the chart window, the dialogs), which have tests of
// their own. Its menus are windows too, but they belong to it.
bool OfMainWindow(QObject* Object, QWidget* Main) {
  for (QObject* O = Object; O; O = O->parent()) {
    if (O == Main) return true;
    auto* Widget = qobject_cast<QWidget*>(O);
    if (Widget && Widget->isWindow() && !qobject_cast<QMenu*>(Widget)) return false;
  }
  return false;
}

QString NameOf(QObject* Object) {
  QString Name = QString::fromLatin1(Object->metaObject()->className());
  if (!Object->objectName().isEmpty()) Name += " " + Object->objectName();
  return Name + QString(" @%1").arg(quintptr(Object), 0, 16);
}

// A language whose word for "Amount" is longer than the column.
class TLongCaption : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* Context, const char* Source, const char*, int) const override {
    if (QByteArray(Context) == "TMainForm" && QByteArray(Source) == "Amount")
      return QStringLiteral("Menge in der Einheit der Zeile");
    return {};
  }
};

class MainTranslationTest : public MainFormTest {
 protected:
  void TearDown() override {
    SetLanguage(BaseLanguage, Folders);
    MainFormTest::TearDown();
  }

  static bool Switch(const char* Code) {
    const bool Done = SetLanguage(Code, Folders);
    QCoreApplication::processEvents();
    return Done;
  }

  // Every text the window shows now, in an order that does not depend on
  // the language. Contents of fields (the project's data) are not texts of
  // the program.
  static TTexts ShownTexts(TMainForm& W) {
    TTexts Texts;
    auto Add = [&Texts, &W](QObject* Object, const char* What, const QString& Text) {
      if (!OfMainWindow(Object, &W)) return;
      QString Where = NameOf(Object) + " " + What;
      while (Texts.count(Where)) Where += "+";
      Texts[Where] = Text;
    };
    Add(&W, "windowTitle", W.windowTitle());
    for (QAction* A : W.findChildren<QAction*>()) {
      if (A->isSeparator()) continue;
      Add(A, "text", A->text());
      Add(A, "iconText", A->iconText());
      Add(A, "toolTip", A->toolTip());
      Add(A, "statusTip", A->statusTip());
    }
    for (QMenu* M : W.findChildren<QMenu*>()) Add(M, "title", M->title());
    for (QWidget* Widget : W.findChildren<QWidget*>()) {
      Add(Widget, "toolTip", Widget->toolTip());
      if (auto* Label = qobject_cast<QLabel*>(Widget)) Add(Label, "text", Label->text());
      if (auto* Button = qobject_cast<QAbstractButton*>(Widget))
        Add(Button, "text", Button->text());
      if (auto* Tabs = qobject_cast<QTabWidget*>(Widget))
        for (int I = 0; I < Tabs->count(); ++I) Add(Tabs, "tab", Tabs->tabText(I));
      if (auto* Heading = dynamic_cast<TPhaseHeading*>(Widget))
        for (int I = 0; I < static_cast<int>(Heading->Columns.size()); ++I)
          Add(Heading, "column", Heading->ShownCaption(I));
    }
    Add(W.statusBar(), "status", W.StatusText());
    return Texts;
  }

  // Fails for each text that the language shows as the English one did.
  static void ExpectTranslated(const char* Code, const TTexts& English, const TTexts& Shown,
                               const QStringList& Same) {
    EXPECT_EQ(English.size(), Shown.size()) << Code;
    for (const auto& [Where, Text] : English) {
      const auto It = Shown.find(Where);
      if (It == Shown.end()) {
        ADD_FAILURE() << Code << ": " << Where.toStdString() << " is gone";
        continue;
      }
      if (It->second == Text && HasWords(Text) && !Same.contains(Text))
        ADD_FAILURE() << Code << ": " << Where.toStdString() << " still reads \""
                      << Text.toStdString() << "\"";
    }
  }

  // Runs the file and tree commands that ask or refuse, on the kettle, and
  // answers the texts of their messages and file dialogs in order.
  TTexts CommandTexts() {
    // The start-up notice is accepted, the process browser chooses as the
    // test says, other dialogs (print) are cancelled.
    const char* Chosen = nullptr;
    Dialogs->OnExec = [&Chosen](QDialog* D) {
      auto* Browser = dynamic_cast<TDatabaseForm*>(D);
      if (Browser && Chosen) {
        Browser->Prepare(phProduction, 1, nkMaterial, Chosen, true);
        D->accept();
        return D->result();
      }
      // The database list's Add asks for a file, which is cancelled.
      if (auto* List = dynamic_cast<TDatabasesDlg*>(D)) List->AddButton->click();
      if (Browser || QString(D->metaObject()->className()) != "TAboutBox") {
        D->reject();
        return int(QDialog::Rejected);
      }
      return int(QDialog::Accepted);
    };
    TMainForm& W = Start(Kettle);
    EXPECT_TRUE(W.ProjectOpen());
    const int Housing = RowOf(pgProduction, "Housing");
    const int Glass = RowOf(pgProduction, "Glass (average)");
    EXPECT_GE(Housing, 0);
    EXPECT_GE(Glass, 0);

    // Refusals and questions of the tree.
    Go(pgProduction, 0);
    W.Deleteitem1Click();
    Go(pgProduction, Housing);
    Dialogs->Answers.push_back(TMsgResult::No);
    W.Deleteitem1Click();
    Go(pgProduction, Glass);
    W.AddPart1Click();
    Go(pgProduction, 0);
    W.Copy1Click();
    Go(pgProduction, Housing);
    W.Paste1Click();
    for (int I = 0; I < 12 && Dialogs->Messages.size() < 5; ++I) W.AddPart1Click();
    const TVantNode& Blank = AddBlankLine(*Project().UseNode);
    for (int Row = 0; Row < W.OutLine(pgUse)->Count(); ++Row)
      if (W.NodeAt(pgUse, Row) == &Blank) Go(pgUse, Row);
    W.AddSubLCA1Click();
    // The additional life cycle's file dialog, cancelled.
    Go(pgUse, 0);
    W.AddSubLCA1Click();
    int Linked = -1;
    for (int Row = 0; Row < W.OutLine(pgUse)->Count(); ++Row)
      if (W.NodeAt(pgUse, Row)->Kind == nkAdditionalLca && !W.NodeAt(pgUse, Row)->Name.empty())
        Linked = Row;
    EXPECT_GE(Linked, 0);
    Go(pgUse, Linked);
    W.Showprojectfilepath1Click();
    // Another method refuses pasted and chosen processes.
    Go(pgProduction, RowOf(pgProduction, "Lid"));
    W.Copy1Click();
    TObjStrList& Refs = Project().DbRefs();
    for (int I = 0; I < Refs.Count(); ++I)
      static_cast<TVantDBRef*>(Refs.At(I))->Method = "Other method";
    Go(pgProduction, Housing);
    W.Paste1Click();
    Go(pgProduction, Glass);
    Chosen = "Steel, cans";
    W.ChooseProcess(phProduction);
    Chosen = nullptr;

    // A day that does not exist.
    W.DateField()->setText("31/02/2026");
    W.DateField()->setModified(true);
    W.StoreHeaderFields();

    // The file commands.
    W.Databases1->trigger();
    W.Open1Click();
    W.SaveProjectas1Click();
    TVantNode* Material = W.NodeAt(pgDisposal, 2);
    EXPECT_NE(Material, nullptr);
    if (Material) Material->SetShare(1, 30);
    W.SetActivePage(pgDisposal);
    W.Print1Click();
    W.NameField()->clear();
    W.Save1Click();
    Dialogs->Answers.push_back(TMsgResult::Cancel);
    W.CloseProject1Click();

    TTexts Texts;
    int N = 0;
    for (const auto& M : Dialogs->Messages) Texts[QString("message %1").arg(++N, 2)] = M.Text;
    for (const auto& F : Dialogs->FileDialogs) {
      Texts[QString("file dialog %1").arg(++N, 2)] = F.Caption;
      Texts[QString("file filter %1").arg(N, 2)] = F.Filter;
    }
    W.SetModified(false);
    Window.reset();
    Dialogs->Messages.clear();
    Dialogs->FileDialogs.clear();
    return Texts;
  }
};

TEST_F(MainTranslationTest, EveryTextOfTheMainWindowReadsInTheLanguage) {
  TMainForm& W = Start(Kettle);
  ASSERT_TRUE(W.ProjectOpen());
  // Names of styles and units, and the project's file in the title, are
  // the same in every language.
  QStringList Same = QStyleFactory::keys();
  Same << W.windowTitle() << W.ScoreHeading();
  for (int Row = 0; Row < 4; ++Row) Same << W.UnitFieldOf(Row)->text();
  // Both forms of the totals and of the score heading, and each page with
  // its own status text.
  std::vector<std::pair<int, bool>> States;
  for (bool Bars : {true, false})
    for (int Page = pgLifeCycle; Page <= pgDisposal; ++Page) States.push_back({Page, Bars});
  auto Walk = [&] {
    TTexts Texts;
    for (const auto& [Page, Bars] : States) {
      W.SetIndicatorBars(Bars);
      W.SetActivePage(Page);
      for (const auto& [Where, Text] : ShownTexts(W))
        Texts[QString("page %1%2: ").arg(Page).arg(Bars ? " bars" : "") + Where] = Text;
    }
    return Texts;
  };
  const TTexts English = Walk();
  ASSERT_TRUE(Switch("DE"));
  ExpectTranslated("DE", English, Walk(), Same + SameInGerman);
  ASSERT_TRUE(Switch("FR"));
  ExpectTranslated("FR", English, Walk(), Same + SameInFrench);
  ASSERT_TRUE(Switch("EN"));
  const TTexts Back = Walk();
  for (const auto& [Where, Text] : English) {
    const auto It = Back.find(Where);
    EXPECT_TRUE(It != Back.end() && It->second == Text) << Where.toStdString();
  }
}

TEST_F(MainTranslationTest, EveryMessageOfTheFileAndTreeCommandsReadsInTheLanguage) {
  const TTexts English = CommandTexts();
  // Each kind of refusal and question is among them.
  QStringList Messages;
  for (const auto& [Where, Text] : English) Messages << Text;
  for (const QString& Expected : QStringList{
           "You cannot delete this item.",
           "Delete 'Housing' and all its sub-items?",
           "You cannot insert a part at this point.",
           "You cannot insert the contents of the clipboard at this point.",
           "You cannot insert a part at this point. The tree can have a maximun of 10 levels.",
           "You cannot insert a additional life cycle at this point.",
           "Open Additional Life Cycle",
           "Main project file is stored in:\n" + QString(Kettle) +
               ".\nAdditional life cycle 'Water filter cartridge' is stored in project file:\n" +
               QFileInfo(FilterProject).absoluteFilePath(),
           "Cannot insert process(es) from clipboard. These process(es) contain indicator values "
           "that are calculated with a different method.",
           "Cannot insert process 'Steel, cans'. This project contains indicator values that are "
           "calculated with a different method.",
           "Open database",
           "Database (*.VPD *.vpd)",
           "Open Project",
           "Save Project As",
           "Project (*.VPJ *.vpj)",
           "The disposal percentages of 'PP (incl. forming)' do not add up to 100%.",
           "You must enter the name.",
           "Data has changed. Save?",
       })
    EXPECT_TRUE(Messages.contains(Expected)) << Expected.toStdString() << "\n"
                                             << Messages.join('\n').toStdString();
  ASSERT_TRUE(SetLanguage("DE", Folders));
  const TTexts German = CommandTexts();
  ExpectTranslated("DE", English, German, {});
  ASSERT_TRUE(SetLanguage("FR", Folders));
  const TTexts French = CommandTexts();
  ExpectTranslated("FR", English, French, {});
  // The messages keep every letter of the language on their way through the
  // core's Windows-1252 texts.
  QStringList Shown;
  for (const auto& [Where, Text] : French) Shown << Text;
  EXPECT_TRUE(Shown.contains(QString::fromUtf8(
      "Impossible d’insérer le procédé 'Steel, cans' : ce projet contient des valeurs "
      "d’indicateur calculées avec une méthode différente.")))
      << Shown.join('\n').toStdString();
  // A translated message keeps its arguments.
  for (const auto& [Where, Text] : German) {
    if (!Text.contains("Housing")) continue;
    EXPECT_TRUE(Text.startsWith("'Housing'")) << Text.toStdString();
  }
}

// The messages of project files name the file with every letter of its
// name, also letters that Windows-1252 does not have, and read in the
// language in use: a save refused, a file not found, a damaged file, and
// the question before overwriting a file that another program changed.
TEST_F(MainTranslationTest, FileMessagesKeepTheFileNameAndReadInTheLanguage) {
  const QString Mine = Dir.path() + QString::fromUtf8("/Küche 厨房.vpj");
  const QString Missing = Dir.path() + QString::fromUtf8("/Küche alt.vpj");
  const QString Damaged = Dir.path() + QString::fromUtf8("/Küche €.vpj");
  struct TCase {
    const char* Code;
    const char* ReadOnly;  // %1: the file
    const char* NotFound;
    const char* Damaged;
    const char* Changed;
  };
  const TCase Cases[] = {
      {"EN", "Cannot write file \"%1\": it is read-only.", "Cannot find project file %1.",
       "The project file \"%1\" is damaged: Unexpected end of stream.",
       "The project file \"%1\" was changed by another program after you opened or last saved "
       "it.\n\nSave As writes the project to a new file and keeps the other program's file; "
       "Overwrite replaces it."},
      {"DE", "Die Datei „%1“ kann nicht geschrieben werden: sie ist schreibgeschützt.",
       "Die Projektdatei %1 wurde nicht gefunden.",
       "Die Projektdatei „%1“ ist beschädigt: Die Daten enden unerwartet.",
       "Die Projektdatei „%1“ wurde von einem anderen Programm geändert, nachdem Sie sie geöffnet "
       "oder zuletzt gespeichert haben.\n\n„Speichern unter“ schreibt das Projekt in eine neue "
       "Datei und lässt die Datei des anderen Programms, wie sie ist; „Überschreiben“ ersetzt "
       "sie."},
      {"FR", "Impossible d’écrire le fichier «\u00a0%1\u00a0» : il est en lecture seule.",
       "Le fichier de projet %1 est introuvable.",
       "Le fichier de projet «\u00a0%1\u00a0» est endommagé : Fin inattendue des données.",
       "Le fichier de projet «\u00a0%1\u00a0» a été modifié par un autre programme depuis que vous "
       "l’avez "
       "ouvert ou enregistré pour la dernière fois.\n\n«\u00a0Enregistrer sous\u00a0» écrit le "
       "projet dans "
       "un nouveau fichier et conserve celui de l’autre programme ; «\u00a0Écraser\u00a0» le "
       "remplace."},
  };
  {
    QFile Cut(Damaged);
    QFile Whole(Kettle);
    ASSERT_TRUE(Cut.open(QIODevice::WriteOnly) && Whole.open(QIODevice::ReadOnly));
    Cut.write(Whole.readAll().left(200));
  }
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Code);
    ASSERT_TRUE(Switch(C.Code));
    QFile::remove(Mine);
    ASSERT_TRUE(QFile::copy(Kettle, Mine));
    QFile(Mine).setPermissions(QFile::ReadOwner | QFile::ReadGroup);
    TMainForm& W = StartClean(Mine);
    TypeInto(pgProduction, 1, pcAmount, "7");
    W.Save1Click();
    QFile(Mine).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Dialogs->Files.push_back(Missing);
    W.Open1Click();
    Dialogs->Files.push_back(Damaged);
    W.Open1Click();
    {
      QFile F(Mine);
      ASSERT_TRUE(F.open(QIODevice::ReadWrite));
      F.setFileTime(QDateTime::currentDateTime().addSecs(30), QFileDevice::FileModificationTime);
    }
    Dialogs->Answers.push_back(TMsgResult::Cancel);
    W.Save1Click();
    std::vector<QString> Shown;
    for (const auto& M : Dialogs->Messages) Shown.push_back(M.Text);
    EXPECT_EQ(Shown, (std::vector<QString>{QString::fromUtf8(C.ReadOnly).arg(Mine),
                                           QString::fromUtf8(C.NotFound).arg(Missing),
                                           QString::fromUtf8(C.Damaged).arg(Damaged),
                                           QString::fromUtf8(C.Changed).arg(Mine)}));
    W.SetModified(false);
    Window.reset();
    Dialogs->Messages.clear();
  }
}

// Pictures of the real question before overwriting a changed file, in
// each language, when VANTOR_GRAB_DIR names a folder; its buttons read in
// the language.
TEST_F(MainTranslationTest, PicturesOfTheOverwriteQuestion) {
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (Folder.isEmpty()) GTEST_SKIP() << "VANTOR_GRAB_DIR not set";
  QDir().mkpath(Folder);
  TQtDialogService Real;
  for (const char* Code : {"EN", "DE", "FR"}) {
    SCOPED_TRACE(Code);
    ASSERT_TRUE(Switch(Code));
    QStringList Buttons;
    QTimer::singleShot(0, [&] {
      auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(Box, nullptr);
      for (QAbstractButton* B : Box->buttons()) Buttons << B->text();
      EXPECT_TRUE(Box->grab().save(QString("%1/overwrite-question-%2.png").arg(Folder, Code)));
      Box->reject();
    });
    Real.Message(
        nullptr, TMsgType::Warning,
        FileChangedQuestion(
            QFile::encodeName(Dir.path() + QString::fromUtf8("/Küche 厨房.vpj")).toStdString()),
        TMsgButtons::SaveAsOverwriteCancel);
    EXPECT_EQ(Buttons.contains("&Overwrite"), QByteArray(Code) == "EN") << Code;
  }
}

// The columns of the phase views are as wide as their captions in the
// language in use, and narrow again when the language goes back.
TEST_F(MainTranslationTest, ColumnsAreAsWideAsTheirTranslatedCaptions) {
  TMainForm& W = Start(Kettle);
  ASSERT_TRUE(W.ProjectOpen());
  // Each page's heading stands beside its view.
  std::vector<TPhaseHeading*> Headings;
  for (int Page = pgProduction; Page <= pgDisposal; ++Page)
    for (QWidget* Widget : View(Page).parentWidget()->findChildren<QWidget*>())
      if (auto* Heading = dynamic_cast<TPhaseHeading*>(Widget)) Headings.push_back(Heading);
  ASSERT_EQ(Headings.size(), 3u);
  auto Widths = [&] {
    std::vector<int32_t> All;
    for (TPhaseHeading* Heading : Headings)
      for (const auto& C : Heading->Columns) All.push_back(C.Width);
    return All;
  };
  auto ExpectFitted = [&] {
    for (int Page = pgProduction; Page <= pgDisposal; ++Page) {
      TPhaseHeading& Heading = *Headings[Page - pgProduction];
      const QFontMetrics Metrics(View(Page).font());
      int32_t Left = Heading.Columns.front().Left;
      for (int I = 0; I < static_cast<int>(Heading.Columns.size()); ++I) {
        const auto& C = Heading.Columns[I];
        // The caption's room: the column less its margins of 4 pixels.
        EXPECT_LE(Metrics.horizontalAdvance(Heading.ShownCaption(I)), C.Width - 8)
            << Heading.ShownCaption(I).toStdString();
        EXPECT_EQ(C.Left, Left);
        Left += C.Width;
        // Every row's cell has the column's width.
        TSuperCluster* Rows = View(Page).SuperClusterAt(0);
        ASSERT_NE(Rows, nullptr);
        for (int Row = 0; Row < Rows->Count(); ++Row)
          ASSERT_EQ(Rows->ClusterAt(Row)->CellAt(I)->Width, C.Width) << "row " << Row;
      }
    }
  };
  const std::vector<int32_t> English = Widths();
  for (const char* Code : {"DE", "FR", "EN"}) {
    SCOPED_TRACE(Code);
    ASSERT_TRUE(Switch(Code));
    ExpectFitted();
  }
  EXPECT_EQ(Widths(), English);

  // A caption longer than its column's least width widens the column, on
  // every page, and the columns after it move along.
  TLongCaption Long;
  QCoreApplication::installTranslator(&Long);
  QCoreApplication::processEvents();
  ExpectFitted();
  EXPECT_GT(Headings[0]->Columns[pcAmount].Width, English[pcAmount]);
  EXPECT_GT(View(pgProduction).ContentWidth(), Headings[0]->Columns.back().Left);
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (!Folder.isEmpty()) {
    W.SetActivePage(pgProduction);
    QCoreApplication::processEvents();
    QDir().mkpath(Folder);
    EXPECT_TRUE(W.grab().save(Folder + "/long-caption.png"));
  }
  QCoreApplication::removeTranslator(&Long);
  QCoreApplication::processEvents();
  EXPECT_EQ(Widths(), English);
}

// Commands are found by their names, whatever the language.
// A program started in German or French shows its styles in that language
// from the first, though the Style menu is made as the window shows.
TEST_F(MainTranslationTest, TheStylesReadInTheLanguageTheProgramStartsIn) {
  const struct {
    const char* Code;
    const char* Light;
    const char* Dark;
    const char* HighContrast;
  } Cases[] = {{"DE", "Hell", "Dunkel", "Hoher Kontrast"},
               {"FR", "Clair", "Sombre", "Contraste élevé"}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Code);
    ASSERT_TRUE(Switch(Case.Code));
    TMainForm& W = Start();
    QStringList Names;
    for (const QAction* A : W.StyleMenu()->actions()) Names << A->text();
    for (const char* Name : {Case.Light, Case.Dark, Case.HighContrast})
      EXPECT_TRUE(Names.contains(QString::fromUtf8(Name))) << Names.join(", ").toStdString();
    Window.reset();
    ASSERT_TRUE(Switch("EN"));
  }
}

TEST_F(MainTranslationTest, CommandsAreFoundByTheirNamesInEveryLanguage) {
  TMainForm& W = Start();
  for (const char* Code : {"EN", "DE", "FR"}) {
    SCOPED_TRACE(Code);
    ASSERT_TRUE(Switch(Code));
    EXPECT_EQ(W.Action("Save1"), W.Save1);
    EXPECT_EQ(W.Action("AddPart1"), W.AddPart1);
    EXPECT_EQ(W.Action("sbShowCO2"), W.sbShowCO2);
    EXPECT_EQ(W.Action("Save"), nullptr);
  }
  // Every command has its own name.
  QStringList Names;
  for (QAction* A : W.findChildren<QAction*>(Qt::FindDirectChildrenOnly))
    if (!A->objectName().isEmpty()) Names << A->objectName();
  EXPECT_GE(Names.size(), 33);
  EXPECT_EQ(Names.removeDuplicates(), 0);
}

// Pictures of the phase pages with numbers in each language, when
// VANTOR_GRAB_DIR names a folder.
TEST_F(MainTranslationTest, PicturesWithValues) {
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (Folder.isEmpty()) GTEST_SKIP() << "VANTOR_GRAB_DIR not set";
  QDir().mkpath(Folder);
  TMainForm& W = Start(Kettle);
  W.resize(800, 595);
  W.SetIndicatorBars(false);
  W.SetShowCO2(true);
  for (const char* Code : {"DE", "FR", "EN"}) {
    ASSERT_TRUE(Switch(Code));
    for (int Page = pgProduction; Page <= pgDisposal; ++Page) {
      W.SetActivePage(Page);
      QCoreApplication::processEvents();
      EXPECT_TRUE(W.grab().save(QString("%1/values-%2-%3.png").arg(Folder).arg(Page).arg(Code)));
    }
  }
}

}  // namespace
