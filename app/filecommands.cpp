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

#include "datetime.h"
#include "dialogservice.h"
#include "evsetup.h"
#include "mainform.h"
#include "maintexts.h"
#include "mainwidgets.h"
#include "outputmm.h"
#include "project.h"
#include "qxstream.h"
#include "report.h"
#include "textutil.h"
#include "vantdb.h"

namespace {

const char* const ProgramTitle = "Vantor 1.4";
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
// The date field: day, month and year with the separator of the user's
// short date (01.09.2025 for a German user).
QString DateFormat() {
  const QChar Separator = QChar::fromLatin1(ShortDateSeparator());
  return QStringLiteral("dd") + Separator + QStringLiteral("MM") + Separator +
         QStringLiteral("yyyy");
}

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

// Core texts are Windows-1252; widgets hold Unicode.
QString Shown(const std::string& Cp1252) {
  return QString::fromStdString(Cp1252ToUtf8(Cp1252));
}

std::string Stored(const QString& Text) {
  return Utf8ToCp1252(Text.toStdString());
}

QString DateFieldText(double Date) {
  int Y = 0, M = 0, D = 0;
  DecodeDate(Date, Y, M, D);
  return QDate(Y, M, D).toString(DateFormat());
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
    LinkProblem.clear();
  }
  return !ProjectOpenValue;
}

void TMainForm::Newproject1Click() {
  if (!CloseProjectFile()) return;
  const QTime Now = QTime::currentTime();
  const double Date = Today() + Now.msecsSinceStartOfDay() / 86400000.0;
  Project = std::make_unique<TProject>(Stored(qEnvironmentVariable("USER")), Date);
  Recalculate();
  NewProjectValue = true;
  SetProjectOpen(true);
}

void TMainForm::Open1Click() {
  const QString File = DialogService().OpenFileName(
      this, QCoreApplication::translate("TMainForm", "Open Project"),
      ReadDir(TSettingsDir::Project), QCoreApplication::translate("TMainForm", ProjectFilter));
  if (File.isEmpty()) return;
  // A file that is not a project is refused before the open project is
  // closed, so that it stays open.
  std::unique_ptr<TProject> Read = ReadProjectFile(File);
  if (!Read) {
    WriteDir(TSettingsDir::Project, QFileInfo(File).absolutePath());
    return;
  }
  if (!CloseProjectFile()) return;
  bool Recalculated = false, MethodMismatch = false;
  InstallProject(std::move(Read), File, Recalculated, MethodMismatch);
  ShowOpenedProject(Recalculated, MethodMismatch);
  WriteDir(TSettingsDir::Project, QFileInfo(File).absolutePath());
}

void TMainForm::OpenProjectFile(const QString& Path) {
  bool Recalculated = false, MethodMismatch = false;
  if (!LoadProjectFile(Path, Recalculated, MethodMismatch)) return;
  ShowOpenedProject(Recalculated, MethodMismatch);
}

void TMainForm::ShowOpenedProject(bool Recalculated, bool MethodMismatch) {
  NewProjectValue = false;
  SetProjectOpen(true);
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
  if (!QFileInfo(Path).isFile()) {
    ShowMessage(TMsgType::Error, FormatMsg(MsgCannotFindProject, Stored(Path)));
    return nullptr;
  }
  std::unique_ptr<TQxObject> Root;
  try {
    ObjectStream->LoadFromFile(FileNameOf(Path), Root);
  } catch (const std::exception&) {
    // A damaged image, or a file that cannot be read: not a project.
    Root.reset();
  }
  // A database or any other file of this format is not a project either.
  auto* Loaded = dynamic_cast<TProject*>(Root.get());
  if (!Loaded) {
    ShowMessage(TMsgType::Error, FormatMsg(MsgFileTooOld, "project", Stored(Path)));
    return nullptr;
  }
  Root.release();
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
  if (!CheckProjectName()) return;
  CheckDisposalPercentages(true);
  if (!WriteProjectFile()) return;
  NewProjectValue = false;
  SetModified(false);
}

void TMainForm::SaveProjectas1Click() {
  if (!ProjectOpenValue || !CheckProjectName()) return;
  CheckDisposalPercentages(true);
  TSaveFileOptions Options;
  Options.DefaultSuffix = "VPJ";
  const QString File = DialogService().SaveFileName(
      this, QCoreApplication::translate("TMainForm", "Save Project As"),
      ReadDir(TSettingsDir::Project), QCoreApplication::translate("TMainForm", ProjectFilter),
      Options);
  if (File.isEmpty()) return;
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
}

bool TMainForm::WriteProjectFile() {
  StoreHeaderFields();
  // The file is replaced only once the new one is written whole; a failure
  // is shown with the file's name and leaves the project modified.
  try {
    Project->SaveProject();
  } catch (const std::exception& E) {
    ShowMessage(TMsgType::Error, E.what());
    return false;
  }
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
  LCANameField->setText(Shown(Project->ProjectName()));
  DateField1->setText(DateFieldText(Project->Date));
  AuthorField->setText(Shown(Project->AuthorText()));
  DescriptionField->setPlainText(Shown(DescriptionText(*Project)));
  ShowingFields = Was;
  ShowDatabaseNames();
}

void TMainForm::ShowDatabaseNames() {
  if (Project) edDbName->setText(Shown(Project->DatabaseNames()));
}

void TMainForm::StoreHeaderFields() {
  // Fields being filled or emptied (a focused field that loses its focus as
  // the project closes) store nothing.
  if (!Project || !ProjectOpenValue || ShowingFields) return;
  // Only what the user changed is stored, as one step: a field showing what
  // the project holds leaves it as it is, byte for byte.
  const THeaderState Before = THeaderState::Of(*Project);
  const std::string Name = Stored(LCANameField->text());
  if (Project->Root->Name != Name) Project->Root->SetName(Name);
  // The field shows the day only: an unchanged day keeps the time of day.
  const QDate Day = QDate::fromString(DateField1->text(), DateFormat());
  if (Day.isValid() && DateFieldText(Project->Date) != DateField1->text())
    Project->Date = EncodeDate(Day.year(), Day.month(), Day.day());
  const std::string Author = Stored(AuthorField->text());
  if (Project->AuthorText() != Author) {
    Project->Author->Clear();
    Project->Author->Lines.push_back(Author);
  }
  const QString Text = DescriptionField->toPlainText();
  if (Stored(Text) != DescriptionText(*Project)) {
    Project->Description->Clear();
    if (!Text.isEmpty())
      for (const QString& Line : Text.split(QLatin1Char('\n')))
        Project->Description->Lines.push_back(Stored(Line));
  }
  const THeaderState After = THeaderState::Of(*Project);
  if (!(After == Before))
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
  ShowMessage(TMsgType::Information,
              FormatMsg(MainText(MsgProjectFilePaths),
                        {Utf8ToCp1252(Project->FileName), Node->Name,
                         Utf8ToCp1252(Node->LcaFilePath(Project->FileName))}));
}
