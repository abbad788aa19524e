// SPDX-License-Identifier: GPL-3.0-or-later
#include "databaseform.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>

#include "qttext.h"
#include "dialogservice.h"
#include "indicator.h"
#include "listboxmm.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

// Brackets a mass change of shown collections: the list boxes ignore it, and
// a refresh afterwards brings them up to date. Also resumes when an
// exception passes.
class TSuspendedLists {
 public:
  TSuspendedLists() {
    if (ListBoxMM) {
      ListBoxMM->Suspend();
      ListBoxMM->SetQueueing(false);
    }
  }
  ~TSuspendedLists() {
    if (ListBoxMM) ListBoxMM->Resume();
  }
  TSuspendedLists(const TSuspendedLists&) = delete;
  TSuspendedLists& operator=(const TSuspendedLists&) = delete;
};

// Process kinds: the standard categories' group codes.
constexpr int FirstProcessKind = 6;

QLabel* Caption(const QString& Text, QWidget* Parent) {
  auto* Label = new QLabel(Text, Parent);
  Label->setTextFormat(Qt::PlainText);
  return Label;
}

}  // namespace

TDatabaseForm::TDatabaseForm(QWidget* Parent)
    : QDialog(Parent), Merged(std::make_unique<TCtList>()) {
  setWindowTitle(QStringLiteral("Database processes"));
  setModal(true);
  for (int I = 0; I < 5; ++I)
    Merged->Add(std::make_unique<TCt>(FirstProcessKind + I, lkNames, StandardCategories[I]));

  CtListBox = new TTervaneListBox(this);
  ScListBox = new TTervaneListBox(this);
  NameListBox = new TTervaneListBox(this);
  NameSearchField = new TSearchStrField(this);
  NameSearchField->setPlaceholderText(QStringLiteral("Search"));
  NameSearchField->setClearButtonEnabled(true);
  NameSearchField->SetTervaneListBox(NameListBox);
  NameListBox->OnSearch = [this](TTervaneListBox*, const std::string& Text) { Search(Text); };
  NameListBox->OnItemDimmed = [this](const TQxObject* Item) { return Refused(Item); };
  UnitCaption = Caption(QStringLiteral("Unit"), this);
  IndicatorCaption = Caption(QStringLiteral("mPt"), this);
  DatabaseCaption = Caption(QStringLiteral("Database"), this);
  DatabaseCaption->hide();
  SearchInfo = Caption(QString(), this);
  RefusalLabel = Caption(QString(), this);
  RefusalLabel->setWordWrap(true);
  QFont Bold = RefusalLabel->font();
  Bold.setBold(true);
  RefusalLabel->setFont(Bold);
  RefusalLabel->hide();
  DatabaseField = new QLineEdit(this);
  DatabaseField->setReadOnly(true);
  CommentField = new QPlainTextEdit(this);
  CommentField->setReadOnly(true);
  // What a screen reader calls the lists and fields, whose captions stand
  // above them rather than beside them.
  CtListBox->setAccessibleName(QStringLiteral("Category"));
  ScListBox->setAccessibleName(QStringLiteral("Sub-category"));
  NameListBox->setAccessibleName(QStringLiteral("Name"));
  NameSearchField->setAccessibleName(QStringLiteral("Search"));
  DatabaseField->setAccessibleName(QStringLiteral("Database"));
  CommentField->setAccessibleName(QStringLiteral("Comment"));
  OkButton = new QPushButton(QStringLiteral("&OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // The category list shows an empty collection of its own, filled with the
  // categories of the phase at each opening.
  auto* Shown = new TCollection;
  Shown->OwnsItems = false;
  ShownCategories = Shown;
  CtListBox->SetCollection(Shown, true);

  auto NameText = [](TTervaneListBox*, TQxObject* Item, std::string& S) { S = Item->GetName(); };
  CtListBox->OnGetItemStr = NameText;
  ScListBox->OnGetItemStr = NameText;
  NameListBox->OnGetItemStr = [this](TTervaneListBox*, TQxObject* Item, std::string& S) {
    const auto* P = dynamic_cast<const TVantBase*>(Item);
    if (!P) {
      S = Item->GetName();
      return;
    }
    S = P->Name;
    S += '\t';
    S += UnitMM ? UnitMM->UnitName(P->UnitId) : std::string();
    S += '\t';
    const TIndicatorPnts* Grid = CO2Mode ? P->CO2.get() : P->Points.get();
    if (Grid) S += Grid->MainText();
    if (SeveralDatabases())
      if (const TVantDB* Db = DatabaseOf(P)) {
        S += '\t';
        S += Db->Name;
      }
  };
  CtListBox->OnFocusChanged = [this](TTervaneListBox*, TQxObject* Item) { CtFocusChanged(Item); };
  ScListBox->OnFocusChanged = [this](TTervaneListBox*, TQxObject* Item) { ScFocusChanged(Item); };
  NameListBox->OnFocusChanged = [this](TTervaneListBox*, TQxObject* Item) {
    NameFocusChanged(Item);
  };
  // A process that cannot be chosen is not chosen by a double click either.
  NameListBox->OnItemDblClicked = [this](TTervaneListBox*, TQxObject* Item) {
    if (!Refused(Item)) accept();
  };

  // Columns: categories, sub-categories, then the processes with their unit
  // and indicator columns.
  const int Em = fontMetrics().averageCharWidth();
  auto* Grid = new QGridLayout;
  Grid->setHorizontalSpacing(8);
  Grid->addWidget(Caption(QStringLiteral("Category"), this), 0, 0);
  Grid->addWidget(Caption(QStringLiteral("Sub-category"), this), 0, 1);
  auto* NameHeader = new QHBoxLayout;
  NameHeader->setSpacing(0);
  NameHeader->setContentsMargins(0, 0, 0, 0);
  NameHeader->addWidget(Caption(QStringLiteral("Name"), this), 1);
  UnitCaption->setFixedWidth(Em * 11);
  IndicatorCaption->setFixedWidth(Em * 12);
  NameHeader->addWidget(UnitCaption);
  NameHeader->addWidget(IndicatorCaption);
  DatabaseCaption->setFixedWidth(Em * 16);
  NameHeader->addWidget(DatabaseCaption);
  NameHeader->addSpacing(style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                         2 * NameListBox->frameWidth());
  Grid->addLayout(NameHeader, 0, 2);
  Grid->addWidget(CtListBox, 1, 0);
  Grid->addWidget(ScListBox, 1, 1);
  Grid->addWidget(NameListBox, 1, 2);
  auto* SearchRow = new QHBoxLayout;
  SearchRow->addWidget(NameSearchField, 1);
  SearchRow->addWidget(SearchInfo);
  Grid->addLayout(SearchRow, 2, 2);
  Grid->setColumnStretch(0, 2);
  Grid->setColumnStretch(1, 3);
  Grid->setColumnStretch(2, 7);
  Grid->setRowStretch(1, 1);
  // The longest standard category name fits beside the scroll bar.
  CtListBox->setMinimumWidth(fontMetrics().horizontalAdvance(StandardCategories[4]) + 12 +
                             style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                             2 * CtListBox->frameWidth());
  ScListBox->setMinimumWidth(Em * 24);
  NameListBox->setMinimumWidth(Em * 60);

  auto* Details = new QGridLayout;
  Details->addWidget(Caption(QStringLiteral("Database"), this), 0, 0);
  Details->addWidget(DatabaseField, 0, 1);
  Details->addWidget(Caption(QStringLiteral("Comment"), this), 1, 0, Qt::AlignTop);
  Details->addWidget(CommentField, 1, 1);
  Details->addWidget(RefusalLabel, 2, 1);
  CommentField->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  CommentField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  CommentField->setFixedHeight(
      fontMetrics().lineSpacing() * 5 +
      2 * (CommentField->frameWidth() + int(CommentField->document()->documentMargin())));

  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  Buttons->addWidget(OkButton);
  Buttons->addWidget(CancelButton);

  auto* Main = new QVBoxLayout(this);
  Main->addLayout(Grid, 1);
  Main->addLayout(Details);
  Main->addLayout(Buttons);

  setTabOrder(CtListBox, ScListBox);
  setTabOrder(ScListBox, NameListBox);
  setTabOrder(NameListBox, NameSearchField);
  setTabOrder(NameSearchField, DatabaseField);
  setTabOrder(DatabaseField, CommentField);
  setTabOrder(CommentField, OkButton);
  setTabOrder(OkButton, CancelButton);
  resize(Em * 170, fontMetrics().lineSpacing() * 36);
  UpdateOk();
}

TDatabaseForm::~TDatabaseForm() {
  // The lists let go of the merged tree before it goes.
  NameListBox->SetCollection(nullptr, false);
  ScListBox->SetCollection(nullptr, false);
  CtListBox->SetCollection(nullptr, false);
}

TVantDB* TDatabaseForm::DatabaseOf(const TQxObject* Process) const {
  const auto It = Processes.find(Process);
  return It == Processes.end() ? nullptr : It->second.Database;
}

void TDatabaseForm::AddDatabase(TVantDB* Database) {
  if (!Database || !Database->Categories) return;
  if (std::find(Databases.begin(), Databases.end(), Database) == Databases.end())
    Databases.push_back(Database);
  {
    TSuspendedLists Suspended;
    const int Count = std::min(Database->Categories->Count(), Merged->Count());
    for (int I = 0; I < Count; ++I) {
      const auto* DbCt = dynamic_cast<const TCt*>(Database->Categories->At(I));
      auto* MergedCt = static_cast<TCt*>(Merged->At(I));
      if (!DbCt) continue;
      auto& MergedSubs = static_cast<TObjStrList&>(MergedCt->SubCategories());
      for (TQxObject* SubItem : DbCt->SubCategories().List()) {
        const auto* Sub = dynamic_cast<const TSc*>(SubItem);
        if (!Sub || Sub->ItemList().Count() == 0) continue;
        // Names that differ only in letter case file into one merged
        // sub-category: the category's list holds only one of them.
        TQxObject* Found = nullptr;
        TSc* Target = MergedSubs.FindName(Sub->Name, Found) ? static_cast<TSc*>(Found) : nullptr;
        if (!Target) {
          auto New = std::make_unique<TSc>(0, lkNamesDuplicates, Sub->Name);
          New->ItemList().OwnsItems = false;
          Target = MergedSubs.Add(std::move(New));
          if (!Target) continue;
        }
        for (TQxObject* Process : Sub->ItemList().List()) {
          if (Processes.count(Process)) continue;  // announced twice
          Target->ItemList().Add(Process);
          Processes.emplace(Process,
                            TMergedProcess{Database, Target, SearchKey(Process->GetName())});
        }
      }
    }
  }
  ShownCategories->Notify(laRefresh, 0, nullptr);
}

namespace {

int IndexOfProcess(const TCollection& List, const TQxObject* Process) {
  if (const auto* Names = dynamic_cast<const TSortedCollection*>(&List)) {
    const std::string Name = Process->GetName();
    int Index = 0;
    Names->Search(TSearchKey{nullptr, Name, 0}, Index);
    for (int I = Index; I < List.Count(); ++I) {
      if (List.At(I) == Process) return I;
      if (Names->Compare(List.At(I), TSearchKey{nullptr, Name, 0}) != 0) break;
    }
  }
  return List.IndexOf(Process);
}

}  // namespace

void TDatabaseForm::RemoveDatabase(TVantDB* Database) {
  if (!Database || !Database->Categories) return;
  std::erase(Databases, Database);
  // The matches of a search may hold its processes.
  if (Searching()) NameListBox->SetSearchStr(std::string(), true);
  {
    TSuspendedLists Suspended;
    for (TQxObject* CtItem : Database->Categories->List()) {
      const auto* DbCt = dynamic_cast<const TCt*>(CtItem);
      if (!DbCt) continue;
      for (TQxObject* SubItem : DbCt->SubCategories().List()) {
        const auto* Sub = dynamic_cast<const TSc*>(SubItem);
        if (!Sub) continue;
        for (TQxObject* Process : Sub->ItemList().List()) {
          const auto It = Processes.find(Process);
          if (It == Processes.end() || It->second.Database != Database) continue;
          TSc* Target = It->second.Merged;
          Processes.erase(It);
          const int Index = IndexOfProcess(Target->ItemList(), Process);
          if (Index >= 0) Target->ItemList().Delete(Index);
          if (Target->ItemList().Count() == 0) {
            for (TQxObject* MergedCt : Merged->List()) {
              TCollection& Subs = static_cast<TCt*>(MergedCt)->SubCategories();
              if (Subs.Contains(Target)) {
                Subs.FreeItem(Target);
                break;
              }
            }
          }
        }
      }
    }
  }
  ShownCategories->Notify(laRefresh, 0, nullptr);
}

bool TDatabaseForm::FindPreselected(int16_t ADbNumber, uint8_t AKind, const std::string& AName,
                                    int& CtPos, int& ScPos, int& NamePos) const {
  TVantBase Probe;
  Probe.Kind = AKind;
  if (!Probe.BelongsToPhase(Phase)) return false;
  TCt* Ct = nullptr;
  if (!Merged->FindByGroup(AKind, Ct)) return false;
  const int Pos = ShownCategories->IndexOf(Ct);
  if (Pos < 0) return false;
  const TCollection& Subs = Ct->SubCategories();
  for (int S = 0; S < Subs.Count(); ++S) {
    const TCollection& Items = static_cast<const TSc*>(Subs.At(S))->ItemList();
    for (int P = 0; P < Items.Count(); ++P) {
      const TQxObject* Process = Items.At(P);
      const TVantDB* Db = DatabaseOf(Process);
      if (Db && Db->DbNumber == ADbNumber && SameName(Process->GetName(), AName)) {
        CtPos = Pos;
        ScPos = S;
        NamePos = P;
        return true;
      }
    }
  }
  return false;
}

void TDatabaseForm::SetNameTabStops() {
  if (SeveralDatabases())
    NameListBox->SetTabStopsFromLabels({UnitCaption, IndicatorCaption, DatabaseCaption});
  else
    NameListBox->SetTabStopsFromLabels({UnitCaption, IndicatorCaption});
}

void TDatabaseForm::Prepare(int APhase, int16_t ADbNumber, uint8_t AKind, const std::string& AName,
                            bool ACO2Mode) {
  Phase = APhase == phUse ? phUse : phProduction;
  DbNumber = ADbNumber;
  Kind = AKind;
  Name = AName;
  CO2Mode = ACO2Mode;

  IndicatorCaption->setText(CO2Mode ? QStringLiteral("CO2 Eq") : QStringLiteral("mPt"));
  DatabaseCaption->setVisible(SeveralDatabases());
  // Each opening starts without a search.
  NameSearchField->clear();
  if (layout()) layout()->activate();
  SetNameTabStops();

  {
    TSuspendedLists Suspended;
    ShownCategories->DeleteAll();
    static const int ProductionCategories[] = {0, 1, 2, 3, 4};
    static const int UseCategories[] = {1, 2, 4};
    if (Phase == phUse) {
      for (int I : UseCategories) ShownCategories->Add(Merged->At(I));
      setProperty("HelpContext", 167);
    } else {
      for (int I : ProductionCategories) ShownCategories->Add(Merged->At(I));
      setProperty("HelpContext", 120);
    }
  }

  int CtPos = 0;
  int ScPos = 0;
  int NamePos = 0;
  if (!FindPreselected(DbNumber, Kind, Name, CtPos, ScPos, NamePos) &&
      !FindPreselected(LastDbNumber, LastKind, LastName, CtPos, ScPos, NamePos)) {
    CtPos = ScPos = NamePos = 0;
  }
  ShownCategories->Notify(laRefresh, 0, nullptr);
  CtListBox->SetItemIndex(CtPos);
  ScListBox->SetItemIndex(ScPos);
  NameListBox->SetItemIndex(NamePos);
  if (NameListBox->currentIndex().isValid())
    NameListBox->scrollTo(NameListBox->currentIndex(), QAbstractItemView::PositionAtCenter);
  NameListBox->viewport()->update();
  UpdateOk();
  NameListBox->setFocus();
}

bool TDatabaseForm::BrowseProcess(int APhase, int16_t ADbNumber, uint8_t AKind, TVantBase*& Process,
                                  const std::string& AName, bool ACO2Mode) {
  Process = nullptr;
  Prepare(APhase, ADbNumber, AKind, AName, ACO2Mode);
  if (DialogService().Exec(this) != QDialog::Accepted) return false;
  Process = dynamic_cast<TVantBase*>(NameListBox->FocusedItem());
  return Process != nullptr;
}

bool TDatabaseForm::Refused(const TQxObject* Process) const {
  if (ProjectMethod.empty()) return false;
  const TVantDB* Db = DatabaseOf(Process);
  return Db && !SameName(Db->Method, ProjectMethod);
}

QString TDatabaseForm::RefusalReason(const TQxObject* Process) const {
  if (!Refused(Process)) return QString();
  return tr("This process was calculated with %1, the project with %2: it cannot be inserted.")
      .arg(QtText(DatabaseOf(Process)->Method), QtText(ProjectMethod));
}

void TDatabaseForm::Search(const std::string& Text) {
  const std::vector<std::string> Words = SearchWords(SearchKey(Text));
  if (Words.empty()) {
    SearchInfo->clear();
    ShowSubCategory();
    return;
  }
  // The matches in the order of the lists: category, sub-category, name.
  auto Found = std::make_unique<TCollection>();
  Found->OwnsItems = false;
  for (TQxObject* CtItem : ShownCategories->List())
    for (TQxObject* SubItem : static_cast<TCt*>(CtItem)->SubCategories().List())
      for (TQxObject* Process : static_cast<TSc*>(SubItem)->ItemList().List()) {
        const auto It = Processes.find(Process);
        if (It != Processes.end() && StartsWords(It->second.Key, Words)) Found->Add(Process);
      }
  const int Count = Found->Count();
  NameListBox->SetCollection(Found.release(), true);
  if (Count == 0)
    SearchInfo->setText(tr("No process matches \"%1\".").arg(QtText(Text)));
  else if (Count == 1)
    SearchInfo->setText(tr("1 process found"));
  else
    SearchInfo->setText(tr("%1 processes found").arg(Count));
  UpdateOk();
}

void TDatabaseForm::ShowSubCategory() {
  auto* Sc = dynamic_cast<TSc*>(ScListBox->FocusedItem());
  NameListBox->SetCollection(Sc ? &Sc->ItemList() : nullptr, false);
}

void TDatabaseForm::FollowInTree(const TQxObject* Process) {
  const auto It = Processes.find(Process);
  if (It == Processes.end()) return;
  for (int C = 0; C < ShownCategories->Count(); ++C) {
    auto* Ct = static_cast<TCt*>(ShownCategories->At(C));
    const int S = Ct->SubCategories().IndexOf(It->second.Merged);
    if (S < 0) continue;
    Following = true;
    if (CtListBox->ItemIndex() != C) CtListBox->SetItemIndex(C);
    if (ScListBox->ItemIndex() != S) ScListBox->SetItemIndex(S);
    Following = false;
    return;
  }
}

void TDatabaseForm::CtFocusChanged(TQxObject* Item) {
  auto* Ct = dynamic_cast<TCt*>(Item);
  ScListBox->SetCollection(Ct ? &Ct->SubCategories() : nullptr, false);
  UpdateOk();
}

void TDatabaseForm::ScFocusChanged(TQxObject*) {
  if (Following) return;
  // Choosing a category or sub-category ends a search.
  if (Searching()) {
    SearchInfo->clear();
    NameListBox->SetSearchStr(std::string(), false);
  }
  ShowSubCategory();
  UpdateOk();
}

void TDatabaseForm::NameFocusChanged(TQxObject* Item) {
  const auto* Process = dynamic_cast<const TVantBase*>(Item);
  const TVantDB* Db = Process ? DatabaseOf(Process) : nullptr;
  CommentField->setPlainText(Process && Process->Comment ? QtText(Process->Comment->GetPlainText())
                                                         : QString());
  DatabaseField->setText(Db ? QtText(Db->Name) : QString());
  DatabaseField->setCursorPosition(0);
  const QString Reason = RefusalReason(Item);
  RefusalLabel->setText(Reason);
  RefusalLabel->setVisible(!Reason.isEmpty());
  if (Item && Searching()) FollowInTree(Item);
  UpdateOk();
}

void TDatabaseForm::UpdateOk() {
  const TQxObject* Item = NameListBox->FocusedItem();
  OkButton->setEnabled(Item && !Refused(Item));
}

void TDatabaseForm::done(int Result) {
  if (const TQxObject* Process = NameListBox->FocusedItem()) {
    const auto* Base = dynamic_cast<const TVantBase*>(Process);
    const TVantDB* Db = DatabaseOf(Process);
    if (Base && Db) {
      LastDbNumber = Db->DbNumber;
      LastKind = Base->Kind;
      LastName = Base->Name;
    }
  }
  QDialog::done(Result);
}

void TDatabaseForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  SetNameTabStops();
}

void TDatabaseForm::resizeEvent(QResizeEvent* Event) {
  QDialog::resizeEvent(Event);
  SetNameTabStops();
}
