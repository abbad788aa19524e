// SPDX-License-Identifier: GPL-3.0-or-later
// The project file commands: New, Open, Close, Save, Save As, the save
// question, printing, and the header fields of the Life cycle page.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTime>

#include "compare.h"
#include "datefield.h"
#include "datetime.h"
#include "dialogservice.h"
#include "evsetup.h"
#include "fileio.h"
#include "filemessages.h"
#include "mainform.h"
#include "maintexts.h"
#include "mainwidgets.h"
#include "outputmm.h"
#include "project.h"
#include "qttext.h"
#include "qxstream.h"
#include "report.h"
#include "textutil.h"
#include "vantdb.h"
#include "version.h"

namespace {

const char* const MsgDataChanged = "Data has changed. Save?";
const char* const MsgEnterName = QT_TRANSLATE_NOOP("TMainForm", "You must enter the name.");
const char* const MsgRecalculated =
    QT_TRANSLATE_NOOP("TMainForm", "Additional life cycles recalculated.");
const char* const MsgMethodMismatch = QT_TRANSLATE_NOOP(
    "TMainForm",
    "Project '%s' contains links to other projects that contain indicator values calculated "
    "with a different method. Therefore the results will be inconsistant!");
const char* const MsgProjectFilePaths = QT_TRANSLATE_NOOP(
    "TMainForm",
    "Main project file is stored in:\r%s.\rAdditional life cycle '%s' is stored in project "
    "file:\r%s");
const char* const MsgInvalidDate =
    QT_TRANSLATE_NOOP("TMainForm", "'%s' is not a valid date. The project keeps its date, %s.");
const char* const MsgReplaceFile =
    QT_TRANSLATE_NOOP("TMainForm", "%s already exists. Do you want to replace it?");

// The description as its field shows it: the lines, one per line.
std::string DescriptionText(const TProject& Project) {
  std::string Text;
  for (const std::string& Line : Project.Description->Lines) {
    if (!Text.empty()) Text += '\n';
    Text += Line;
  }
  return Text;
}

std::string FileNameOf(const QString& Path) {
  return QFile::encodeName(Path).toStdString();
}

// The date field writes the day as every other date is written, in the
// locale's short form with the whole year.
QString DateFieldText(double Date) {
  int Y = 0, M = 0, D = 0;
  DecodeDate(Date, Y, M, D);
  return QDate(Y, M, D).toString(DateFieldFormat());
}

// Whether the project may be saved as File: a linked life cycle stored
// relative to the project's folder would name another file, or none, from
// the folder of File. The user is told the lines and chooses.
bool MaySaveLinksAs(QWidget* Parent, const TProject& Project, const QString& File) {
  const std::vector<const TVantNode*> Lost =
      LinksLostBySaving(Project, QFile::encodeName(File).toStdString());
  if (Lost.empty()) return true;
  QStringList Lines;
  for (const TVantNode* Line : Lost) Lines << QtText(Line->Name);
  const QString Question =
      QCoreApplication::translate(
          "TMainForm",
          "From the folder of %1 the linked life cycles of %2 would not be found: their links "
          "are stored relative to the project's folder. Save the project there all the same?")
          .arg(File, Lines.join(QStringLiteral(", ")));
  return DialogService().Message(Parent, TMsgType::Warning, Question, TMsgButtons::YesNo) ==
         TMsgResult::Yes;
}

}  // namespace

bool TMainForm::AskSaveChanges() {
  CommitEdit();
  if (ProjectOpenValue && ModifiedValue) {
    switch (ShowMessage(TMsgType::Confirmation, MsgDataChanged, TMsgButtons::YesNoCancel)) {
      case TMsgResult::Yes:
        Save1Click();
        break;
      case TMsgResult::No:
        SetModified(false);
        break;
      default:
        break;
    }
  }
  return !ProjectOpenValue || !ModifiedValue;
}

bool TMainForm::CloseProjectFile() {
  if (AskSaveChanges()) {
    SetProjectOpen(false);
    Project.reset();
    ProjectFileKnown = false;
    LinkProblem.clear();
  }
  return !ProjectOpenValue;
}

void TMainForm::Newproject1Click() {
  if (!CloseProjectFile()) return;
  const QTime Now = QTime::currentTime();
  const double Date = Today() + Now.msecsSinceStartOfDay() / 86400000.0;
  Project = std::make_unique<TProject>(CoreStr(qEnvironmentVariable("USER")), Date);
  Recalculate();
  NewProjectValue = true;
  ProjectFileKnown = false;
  SetProjectOpen(true);
}

void TMainForm::Open1Click() {
  const QString File = DialogService().OpenFileName(
      this, QCoreApplication::translate("TMainForm", "Open Project"),
      ReadDir(TSettingsDir::Project), QCoreApplication::translate("TMainForm", ProjectFilter));
  if (File.isEmpty()) return;
  if (OpenChosenProject(File)) WriteDir(TSettingsDir::Project, QFileInfo(File).absolutePath());
}

bool TMainForm::OpenChosenProject(const QString& File) {
  // A file that is not a project is refused before the open project is
  // closed, so that it stays open.
  std::unique_ptr<TProject> Read = ReadProjectFile(File);
  if (!Read) return true;
  if (!CloseProjectFile()) return false;
  bool Recalculated = false, MethodMismatch = false;
  InstallProject(std::move(Read), File, Recalculated, MethodMismatch);
  ShowOpenedProject(Recalculated, MethodMismatch);
  return true;
}

void TMainForm::OpenProjectFile(const QString& Path) {
  bool Recalculated = false, MethodMismatch = false;
  if (!LoadProjectFile(Path, Recalculated, MethodMismatch)) return;
  ShowOpenedProject(Recalculated, MethodMismatch);
}

void TMainForm::ShowOpenedProject(bool Recalculated, bool MethodMismatch) {
  NewProjectValue = false;
  SetProjectOpen(true);
  RememberRecentProject();
  if (Recalculated) {
    // The project differs from its file before any step is made.
    History().resetClean();
    SetModified(true);
    ShowMessage(TMsgType::Information, MainText(MsgRecalculated));
  }
  if (MethodMismatch) ShowMethodMismatch();
  CheckDisposalPercentages(true);
  SetMethodField();
}

std::unique_ptr<TProject> TMainForm::ReadProjectFile(const QString& Path) {
  // Each way a file can fail to be a project is said as it is, naming it.
  std::unique_ptr<TQxObject> Root;
  QString Problem;
  try {
    if (!ObjectStream->LoadFromFile(FileNameOf(Path), Root, &ReadFileState))
      Problem = ProjectVersionText(Path, ObjectStream->FileVersion());
  } catch (const EFileNotFound&) {
    Problem = ProjectNotFoundText(Path);
  } catch (const EFileError& E) {
    Problem = FileErrorText(E);
  } catch (const EQxError& E) {
    Problem = ProjectDamagedText(Path, E.what());
  } catch (const std::bad_alloc&) {
    Problem = ProjectTooLargeForMemoryText(Path);
  }
  auto* Loaded = dynamic_cast<TProject*>(Root.get());
  if (Problem.isEmpty() && !Loaded)
    Problem = NotAProjectText(Path, dynamic_cast<TVantDB*>(Root.get()));
  if (!Problem.isEmpty()) {
    DialogService().Message(this, TMsgType::Error, Problem);
    return nullptr;
  }
  Root.release();
  // What a save cut off left beside it goes.
  RemoveStaleTemporaries(FileNameOf(Path));
  return std::unique_ptr<TProject>(Loaded);
}

bool TMainForm::LoadProjectFile(const QString& Path, bool& Recalculated, bool& MethodMismatch) {
  Recalculated = false;
  MethodMismatch = false;
  std::unique_ptr<TProject> Read = ReadProjectFile(Path);
  if (!Read) return false;
  InstallProject(std::move(Read), Path, Recalculated, MethodMismatch);
  return true;
}

void TMainForm::InstallProject(std::unique_ptr<TProject> Read, const QString& Path,
                               bool& Recalculated, bool& MethodMismatch) {
  Recalculated = false;
  MethodMismatch = false;
  Project = std::move(Read);
  Project->FileName = FileNameOf(Path);
  ProjectFileState = ReadFileState;
  ProjectFileKnown = true;
  // Missing and circular links are reported here, when the project opens.
  int Count = 0;
  bool Changed = false;
  const bool Succeeded = Project->RecalcAdditional(Count, MethodMismatch, Changed, LinkCache);
  Recalculated = Succeeded && Changed;
  Recalculate();
}

void TMainForm::ShowMethodMismatch() {
  ShowMessage(TMsgType::Error, FormatMsg(MainText(MsgMethodMismatch), Project->ProjectName()));
}

void TMainForm::Save1Click() {
  if (!ProjectOpenValue) return;
  if (NewProjectValue) {
    SaveProjectas1Click();
    return;
  }
  if (!CheckProjectName() || !MayOverwriteProjectFile()) return;
  CheckDisposalPercentages(true);
  if (!WriteProjectFile()) return;
  NewProjectValue = false;
  SetModified(false);
}

bool TMainForm::MayOverwriteProjectFile() {
  if (!ProjectFileKnown) return true;
  std::string LinkTarget;
  QString Question;
  switch (FileChangedSince(Project->FileName, ProjectFileState, &LinkTarget)) {
    case TFileChange::Same:
    case TFileChange::Gone:
      return true;
    case TFileChange::Changed:
      Question = FileChangedQuestion(Project->FileName);
      break;
    case TFileChange::NewLink:
      Question = FileNowALinkQuestion(Project->FileName, LinkTarget);
      break;
  }
  switch (DialogService().Message(this, TMsgType::Warning, Question,
                                  TMsgButtons::SaveAsOverwriteCancel)) {
    case TMsgResult::Overwrite:
      return true;
    case TMsgResult::SaveAs:
      SaveProjectas1Click();
      return false;
    default:
      return false;
  }
}

void TMainForm::SaveProjectas1Click() {
  if (!ProjectOpenValue || !CheckProjectName()) return;
  CheckDisposalPercentages(true);
  TSaveFileOptions Options;
  Options.DefaultSuffix = "vpj";
  QString File = DialogService().SaveFileName(
      this, QCoreApplication::translate("TMainForm", "Save Project As"), ProposedFile(),
      QCoreApplication::translate("TMainForm", ProjectFilter), Options);
  if (File.isEmpty()) return;
  // A name typed without an extension gets the projects' own; an existing
  // file of that name is replaced only when the user says so.
  if (QFileInfo(File).suffix().isEmpty()) {
    File += QStringLiteral(".vpj");
    if (QFileInfo::exists(File) &&
        DialogService().Message(this, TMsgType::Confirmation, MainMessage(MsgReplaceFile, {File}),
                                TMsgButtons::YesNo) != TMsgResult::Yes)
      return;
  }
  if (!MaySaveLinksAs(this, *Project, File)) return;
  // The project keeps its old file when the new one cannot be written.
  const std::string OldFileName = Project->FileName;
  Project->FileName = FileNameOf(File);
  if (!WriteProjectFile()) {
    Project->FileName = OldFileName;
    return;
  }
  NewProjectValue = false;
  SetModified(false);
  UpdateTitle();
  WriteDir(TSettingsDir::Project, QFileInfo(File).absolutePath());
  RememberRecentProject();
}

QString TMainForm::ProposedFile() const {
  // The project's own file, or its name in the project folder.
  if (!NewProjectValue && !Project->FileName.empty()) return ShownFileName(Project->FileName);
  QString Name = LCANameField->text().trimmed();
  for (QChar& C : Name)
    if (C == QLatin1Char('/') || C == QLatin1Char('\\') || C.unicode() < ' ') C = QLatin1Char('_');
  if (Name.isEmpty()) return ReadDir(TSettingsDir::Project);
  return ReadDir(TSettingsDir::Project) + QLatin1Char('/') + Name + QStringLiteral(".vpj");
}

bool TMainForm::WriteProjectFile() {
  StoreHeaderFields();
  // The file is replaced only once the new one is written whole; a failure
  // is shown with the file's name and leaves the project modified.
  TFileIdentity Written;
  try {
    ObjectStream->SaveToFile(Project.get(), Project->FileName, &Written);
  } catch (const std::exception& E) {
    DialogService().Message(this, TMsgType::Error, ProjectSaveErrorText(Project->FileName, E));
    return false;
  }
  ProjectFileState = Written;
  ProjectFileKnown = true;
  return true;
}

bool TMainForm::CheckProjectName() {
  CommitEdit();
  if (!LCANameField->text().isEmpty()) return true;
  SetActivePage(pgLifeCycle);
  LCANameField->setFocus();
  ShowMessage(TMsgType::Error, MainText(MsgEnterName));
  return false;
}

bool TMainForm::CheckDisposalPercentages(bool Warn) {
  if (!Project) return true;
  const TVantNode* Offending = nullptr;
  const bool Passed = Project->ProductNode->CheckShares(Offending);
  if (!Passed && Warn && Offending)
    // Built whole: the message formatter would take "%." for a parameter.
    ShowMessage(
        TMsgType::Warning,
        MainText(QT_TRANSLATE_NOOP("TMainForm",
                                   "The disposal percentages of '%s' do not add up to 100%."),
                 Offending->Name));
  PercLabel->setVisible(!Passed);
  return Passed;
}

void TMainForm::ShowProject() {
  UpdateTitle();
  if (ProjectOpenValue && Project) {
    ShowHeaderFields();
    BuildOutlines();
  } else {
    const bool Was = ShowingFields;
    ShowingFields = true;
    for (QLineEdit* Field : {LCANameField, DateField1, AuthorField, edDbName, edMethodName})
      Field->clear();
    DescriptionField->clear();
    ShowingFields = Was;
    ClearOutlines();
    if (PercLabel) PercLabel->hide();
    // The chart lets go of the lines of the project that closes, shown or
    // not.
    ShowChartNode(nullptr, phNone);
  }
  for (QLineEdit* Field : {LCANameField, DateField1, AuthorField})
    Field->setEnabled(ProjectOpenValue);
  DescriptionField->setReadOnly(!ProjectOpenValue);
  ShowTotalsMode();
}

void TMainForm::ShowHeaderFields() {
  const bool Was = ShowingFields;
  ShowingFields = true;
  LCANameField->setText(QtText(Project->ProjectName()));
  DateField1->setText(DateFieldText(Project->Date));
  AuthorField->setText(QtText(Project->AuthorText()));
  DescriptionField->setPlainText(QtText(DescriptionText(*Project)));
  ShowingFields = Was;
  ShowDatabaseNames();
}

void TMainForm::ShowDatabaseNames() {
  if (Project) edDbName->setText(QtText(Project->DatabaseNames()));
}

THeaderState TMainForm::FieldsHeader() const {
  // Only what the user changed differs: a field showing what the project
  // holds leaves it as it is, byte for byte.
  THeaderState Header = THeaderState::Of(*Project);
  Header.Name = CoreStr(LCANameField->text());
  // The field shows the day only: an unchanged day keeps the time of day.
  const QDate Day = QDate::fromString(DateField1->text(), DateFieldFormat());
  if (Day.isValid() && DateFieldText(Project->Date) != DateField1->text())
    Header.Date = EncodeDate(Day.year(), Day.month(), Day.day());
  const std::string Author = CoreStr(AuthorField->text());
  if (Project->AuthorText() != Author) Header.Author = {Author};
  const QString Text = DescriptionField->toPlainText();
  if (CoreStr(Text) != DescriptionText(*Project)) {
    Header.Description.clear();
    if (!Text.isEmpty())
      for (const QString& Line : Text.split(QLatin1Char('\n')))
        Header.Description.push_back(CoreStr(Line));
  }
  return Header;
}

bool TMainForm::HeaderEdited() const {
  if (!Project || !ProjectOpenValue || ShowingFields || !LCANameField) return false;
  return !(FieldsHeader() == THeaderState::Of(*Project));
}

void TMainForm::StoreHeaderFields() {
  // Fields being filled or emptied (a focused field that loses its focus as
  // the project closes) store nothing.
  if (!Project || !ProjectOpenValue || ShowingFields) return;
  // A day that does not exist (31/02) is refused; the field shows the
  // project's date again before the message, which takes the focus.
  const QString Typed = DateField1->text();
  if (DateField1->isModified() && !QDate::fromString(Typed, DateFieldFormat()).isValid()) {
    const QString Kept = DateFieldText(Project->Date);
    const bool Was = ShowingFields;
    ShowingFields = true;
    DateField1->setText(Kept);
    ShowingFields = Was;
    ShowMessage(TMsgType::Error,
                FormatMsg(MainText(MsgInvalidDate), {CoreStr(Typed.trimmed()), CoreStr(Kept)}));
  }
  // The changed fields are one step.
  const THeaderState Before = THeaderState::Of(*Project);
  const THeaderState After = FieldsHeader();
  if (After == Before) return;
  After.RestoreTo(*Project);
  PushStep(HeaderStep(StepTarget, Before, After, StepText("Change project details"), true));
}

void TMainForm::Print1Click() {
  if (!ProjectOpenValue) return;
  CommitEdit();
  const int Page = ActivePhase();
  if (Page == pgLifeCycle || Page == pgDisposal) CheckDisposalPercentages(true);
  StoreHeaderFields();
  WriteReport(*OutputMM, *Project, omPrinter, Page + 1, ProgramTitle);
}

void TMainForm::Showprojectfilepath1Click() {
  const TVantNode* Node = CurrentNode();
  if (!Node || Node->Kind != nkAdditionalLca) return;
  // File names keep every letter: they go in after the translation.
  DialogService().Message(
      this, TMsgType::Information,
      MainMessage(MsgProjectFilePaths, {ShownFileName(Project->FileName), QtText(Node->Name),
                                        ShownFileName(Node->LcaFilePath(Project->FileName))}));
}
