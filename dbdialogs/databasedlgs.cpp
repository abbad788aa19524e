// SPDX-License-Identifier: GPL-3.0-or-later
#include "databasedlgs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>
#include <new>

#include "databaseform.h"
#include "qttext.h"
#include "dialogservice.h"
#include "evsetup.h"
#include "project.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "vantdb.h"

const char* const DatabaseFileFilter = QT_TRANSLATE_NOOP("TDatabasesDlg", "Database (*.VPD *.vpd)");
const char* const MsgDatabaseExists = "Database '%s' already exists.";
const char* const MsgRemoveDatabase = "Remove database '%s'?";
const char* const MsgSameDatabaseName =
    "The selected databases have the same name ('%s'). Continue?";
const char* const MsgUpdateAllProcesses =
    "Update all processes from database '%s' to database '%s'?";
const char* const MsgLinesUpdated = "%d lines were updated.";
const char* const MsgLineUpdated = "1 line was updated.";
const char* const MsgCancelChanges = "Data has changed. Cancel these changes?";
const char* const MsgDatabaseUnreadable = "Cannot read database file %s:\r%s";
const char* const MsgNotADatabase = "Chosen file '%s' is not a process database.";

namespace {

// A message of the core's templates, with texts of the system (file names)
// put in afterwards so that no character of theirs is lost to Windows-1252.
QString Message(const char* Template, const std::vector<QString>& Args) {
  std::vector<TMsgArg> Markers;
  for (size_t I = 0; I < Args.size(); ++I)
    Markers.emplace_back(std::string(1, static_cast<char>(1 + I)));
  QString Text = QtText(FormatMsg(Template, Markers));
  for (size_t I = 0; I < Args.size(); ++I)
    Text.replace(QChar(static_cast<char16_t>(1 + I)), Args[I]);
  Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Text;
}

void ShowError(QWidget* Parent, const QString& Text) {
  DialogService().Message(Parent, TMsgType::Error, Text);
}

bool Confirm(QWidget* Parent, const QString& Text) {
  return DialogService().Message(Parent, TMsgType::Confirmation, Text, TMsgButtons::YesNo) ==
         TMsgResult::Yes;
}

QLabel* Caption(const QString& Text, QWidget* Parent) {
  auto* Label = new QLabel(Text, Parent);
  Label->setTextFormat(Qt::PlainText);
  return Label;
}

// The column captions above a list: the first takes the room left, the
// others have fixed widths, and the scroll bar's width stays free at the end
// so that the captions stand over their columns.
QHBoxLayout* CaptionRow(QWidget* Owner, TTervaneListBox* List, const QString& First,
                        const std::vector<std::pair<QLabel*, int>>& Others) {
  auto* Row = new QHBoxLayout;
  Row->setSpacing(0);
  Row->addWidget(Caption(First, Owner), 1);
  const int Em = Owner->fontMetrics().averageCharWidth();
  for (const auto& [Label, Width] : Others) {
    Label->setFixedWidth(Em * Width);
    Row->addWidget(Label);
  }
  Row->addSpacing(Owner->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * List->frameWidth());
  return Row;
}

// The list with its captions on the left, the buttons on the right.
void LayOut(QDialog* Dialog, QHBoxLayout* Captions, TTervaneListBox* List,
            const std::vector<QPushButton*>& Buttons) {
  auto* Left = new QVBoxLayout;
  Left->addLayout(Captions);
  Left->addWidget(List, 1);
  auto* Right = new QVBoxLayout;
  Right->addSpacing(Dialog->fontMetrics().lineSpacing());
  for (QPushButton* Button : Buttons) Right->addWidget(Button);
  Right->addStretch(1);
  auto* Main = new QHBoxLayout(Dialog);
  Main->addLayout(Left, 1);
  Main->addLayout(Right);
  const int Em = Dialog->fontMetrics().averageCharWidth();
  List->setMinimumSize(Em * 90, Dialog->fontMetrics().lineSpacing() * 10);
}

}  // namespace

std::string DatabaseRowText(const TQxObject* Database) {
  const auto* Db = dynamic_cast<const TVantDB*>(Database);
  if (!Db) return Database ? Database->GetName() : std::string();
  return Db->Name + '\t' + Db->Method;
}

bool OpenDatabaseFile(QWidget* Parent, const QString& FileName,
                      std::unique_ptr<TVantDB>& Database) {
  Database.reset();
  const QFileInfo Info(FileName);
  if (!Info.isFile()) {
    ShowError(Parent, Message(MsgCannotFindDatabase, {FileName}));
    return false;
  }
  // Reading needs the registered classes; start-up made ObjectStream, and
  // tools and tests without it get one here.
  CreateObjectStream();
  std::unique_ptr<TQxObject> Root;
  try {
    if (!ObjectStream->LoadFromFile(FileName.toStdString(), Root)) {
      ShowError(Parent, Message(MsgFileTooOld, {QStringLiteral("database"), FileName}));
      return false;
    }
  } catch (const EQxError& E) {
    ShowError(Parent, Message(MsgDatabaseUnreadable, {FileName, QtText(E.what())}));
    return false;
  } catch (const std::bad_alloc&) {
    ShowError(Parent,
              Message(MsgDatabaseUnreadable,
                      {FileName, QCoreApplication::translate("TDatabasesDlg", "Out of memory")}));
    return false;
  }
  auto* Db = dynamic_cast<TVantDB*>(Root.get());
  if (!Db) {
    ShowError(Parent, Message(MsgNotADatabase, {FileName}));
    return false;
  }
  Root.release();
  Database.reset(Db);
  Database->FileName = FileName.toStdString();
  return true;
}

bool AddDatabaseFile(QWidget* Parent, TTervaneListBox& ListBox, TDatabaseForm* Browser) {
  const QString File = DialogService().OpenFileName(
      Parent, QCoreApplication::translate("TDatabasesDlg", "Open database"),
      ReadDir(TSettingsDir::Database),
      QCoreApplication::translate("TDatabasesDlg", DatabaseFileFilter));
  if (File.isEmpty()) return false;
  std::unique_ptr<TVantDB> Db;
  if (!OpenDatabaseFile(Parent, File, Db)) return false;
  auto* List = dynamic_cast<TObjStrList*>(ListBox.ShownCollection());
  TQxObject* Existing = nullptr;
  if (List && List->FindName(Db->Name, Existing)) {
    ShowError(Parent, Message(MsgDatabaseExists, {QtText(Db->Name)}));
    // The open database of that name becomes current, so that a selection
    // dialog closing now answers the database the user meant.
    ListBox.SetItemIndex(List->IndexOf(Existing));
  } else if (List) {
    TVantDB* Added = List->Add(std::move(Db));
    if (Added && Browser) Browser->AddDatabase(Added);
  }
  WriteDir(TSettingsDir::Database, QFileInfo(File).absolutePath());
  return true;
}

TDatabasesDlg::TDatabasesDlg(TDatabaseForm* ABrowser, QWidget* Parent)
    : QDialog(Parent), Browser(ABrowser) {
  setWindowTitle(QStringLiteral("Databases"));
  setModal(true);
  ListBox = new TTervaneListBox(this);
  ListBox->OnGetItemStr = [](TTervaneListBox*, TQxObject* Item, std::string& S) {
    S = DatabaseRowText(Item);
  };
  ListBox->setAccessibleName(QStringLiteral("Databases"));
  MethodCaption = Caption(QStringLiteral("Method"), this);
  AddButton = new QPushButton(QStringLiteral("&Add"), this);
  RemoveButton = new QPushButton(QStringLiteral("&Remove"), this);
  CloseButton = new QPushButton(QStringLiteral("&Close"), this);
  CloseButton->setDefault(true);
  connect(AddButton, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { AddClick(); }); });
  connect(RemoveButton, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { RemoveClick(); }); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
  LayOut(this, CaptionRow(this, ListBox, QStringLiteral("Database"), {{MethodCaption, 24}}),
         ListBox, {AddButton, RemoveButton, CloseButton});
}

TDatabasesDlg::~TDatabasesDlg() {
  ListBox->SetCollection(nullptr, false);
}

void TDatabasesDlg::ShowDatabaseList(TObjStrList& Databases) {
  ListBox->SetCollection(&Databases, false);
  DialogService().Exec(this);
  ListBox->SetCollection(nullptr, false);
}

void TDatabasesDlg::AddClick() {
  AddDatabaseFile(this, *ListBox, Browser);
  ListBox->setFocus();
}

void TDatabasesDlg::RemoveClick() {
  auto* Db = dynamic_cast<TVantDB*>(ListBox->FocusedItem());
  TCollection* List = ListBox->ShownCollection();
  if (!Db || !List) return;
  if (!Confirm(this, Message(MsgRemoveDatabase, {QtText(Db->Name)}))) return;
  // The browser lets go of the processes before they are freed.
  if (Browser) Browser->RemoveDatabase(Db);
  List->FreeItem(Db);
  ListBox->setFocus();
}

void TDatabasesDlg::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  ListBox->SetTabStopsFromLabels({MethodCaption});
}

TSelectDatabaseDlg::TSelectDatabaseDlg(TDatabaseForm* ABrowser, QWidget* Parent)
    : QDialog(Parent), Browser(ABrowser) {
  setModal(true);
  ListBox = new TTervaneListBox(this);
  ListBox->OnGetItemStr = [](TTervaneListBox*, TQxObject* Item, std::string& S) {
    S = DatabaseRowText(Item);
  };
  ListBox->OnFocusChanged = [this](TTervaneListBox*, TQxObject*) { UpdateOk(); };
  ListBox->OnCountChanged = [this](TTervaneListBox*) { UpdateOk(); };
  ListBox->OnItemDblClicked = [this](TTervaneListBox*, TQxObject*) { accept(); };
  ListBox->setAccessibleName(QStringLiteral("Database"));
  MethodCaption = Caption(QStringLiteral("Method"), this);
  AddButton = new QPushButton(QStringLiteral("&Add"), this);
  OkButton = new QPushButton(QStringLiteral("&OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  connect(AddButton, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { AddClick(); }); });
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  LayOut(this, CaptionRow(this, ListBox, QStringLiteral("Database"), {{MethodCaption, 24}}),
         ListBox, {AddButton, OkButton, CancelButton});
  UpdateOk();
}

TSelectDatabaseDlg::~TSelectDatabaseDlg() {
  ListBox->SetCollection(nullptr, false);
}

void TSelectDatabaseDlg::UpdateOk() {
  OkButton->setEnabled(ListBox->FocusedItem() != nullptr);
}

bool TSelectDatabaseDlg::SelectDatabase(TObjStrList& Databases, const QString& Caption,
                                        bool ShowAdd, TVantDB*& Database) {
  Database = nullptr;
  setWindowTitle(Caption);
  AddButton->setVisible(ShowAdd);
  ListBox->SetCollection(&Databases, false);
  UpdateOk();
  const bool Ok = DialogService().Exec(this) == QDialog::Accepted;
  if (Ok) Database = dynamic_cast<TVantDB*>(ListBox->FocusedItem());
  ListBox->SetCollection(nullptr, false);
  return Database != nullptr;
}

void TSelectDatabaseDlg::AddClick() {
  // The database added, or the open one of the same name, is current and so
  // the one chosen.
  if (AddDatabaseFile(this, *ListBox, Browser) && ListBox->FocusedItem()) accept();
}

void TSelectDatabaseDlg::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  ListBox->SetTabStopsFromLabels({MethodCaption});
  ListBox->setFocus();
}

TUpdateDatabaseDlg::TUpdateDatabaseDlg(TSelectDatabaseDlg* ASelectDlg, QWidget* Parent)
    : QDialog(Parent), SelectDlg(ASelectDlg) {
  setWindowTitle(QStringLiteral("Update processes"));
  setModal(true);
  ListBox = new TTervaneListBox(this);
  ListBox->OnGetItemStr = [](TTervaneListBox*, TQxObject* Item, std::string& S) {
    const auto* Ref = dynamic_cast<const TVantDBRef*>(Item);
    S = Ref ? Ref->Name + '\t' + Ref->Method + '\t' + std::to_string(Ref->UseCount)
            : Item->GetName();
  };
  ListBox->OnItemDblClicked = [this](TTervaneListBox*, TQxObject*) { UpdateClick(); };
  ListBox->setAccessibleName(QStringLiteral("Database"));
  MethodCaption = Caption(QStringLiteral("Method"), this);
  ProcessesCaption = Caption(QStringLiteral("Processes"), this);
  UpdateButton = new QPushButton(QStringLiteral("&Update"), this);
  OkButton = new QPushButton(QStringLiteral("&OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  connect(UpdateButton, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { UpdateClick(); }); });
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &TUpdateDatabaseDlg::reject);
  LayOut(this,
         CaptionRow(this, ListBox, QStringLiteral("Database"),
                    {{MethodCaption, 22}, {ProcessesCaption, 11}}),
         ListBox, {UpdateButton, OkButton, CancelButton});
}

TUpdateDatabaseDlg::~TUpdateDatabaseDlg() {
  ListBox->SetCollection(nullptr, false);
}

void TUpdateDatabaseDlg::UpdateOk() {
  std::string Method;
  OkButton->setEnabled(!Project || Project->MethodName(Method));
}

bool TUpdateDatabaseDlg::ShowUpdateProcesses(TProject* AProject, TObjStrList& ADatabases) {
  Project = AProject;
  Databases = &ADatabases;
  HasChanged = false;
  ListBox->SetCollection(Project ? &Project->DbRefs() : nullptr, false);
  UpdateOk();
  const bool Ok = DialogService().Exec(this) == QDialog::Accepted;
  ListBox->SetCollection(nullptr, false);
  Project = nullptr;
  Databases = nullptr;
  return Ok && HasChanged;
}

void TUpdateDatabaseDlg::UpdateClick() {
  auto* Ref = dynamic_cast<TVantDBRef*>(ListBox->FocusedItem());
  if (!Ref || !Project || !Databases || !SelectDlg) return;
  TVantDB* NewDb = nullptr;
  if (!SelectDlg->SelectDatabase(*Databases, QStringLiteral("Select new database"), true, NewDb))
    return;
  if (SameName(NewDb->Name, Ref->Name) &&
      !Confirm(this, Message(MsgSameDatabaseName, {QtText(NewDb->Name)})))
    return;
  if (!Confirm(this, Message(MsgUpdateAllProcesses, {QtText(Ref->Name), QtText(NewDb->Name)})))
    return;
  int Updated = 0;
  if (!Project->UpdateProcesses(Ref->Id, *NewDb, Updated)) return;
  ListBox->viewport()->update();
  HasChanged = true;
  UpdateOk();
  DialogService().Message(
      this, TMsgType::Information,
      QtText(Updated == 1 ? TranslateText(MsgLineUpdated) : FormatMsg(MsgLinesUpdated, Updated)));
  ListBox->setFocus();
}

void TUpdateDatabaseDlg::reject() {
  if (HasChanged && !Confirm(this, Message(MsgCancelChanges, {}))) return;
  QDialog::reject();
}

void TUpdateDatabaseDlg::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  ListBox->SetTabStopsFromLabels({MethodCaption, ProcessesCaption});
}
