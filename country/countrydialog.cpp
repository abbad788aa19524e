// SPDX-License-Identifier: GPL-3.0-or-later
#include "countrydialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "electricity.h"
#include "qttext.h"
#include "textutil.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

}  // namespace

TCountryDialog::TCountryDialog(QWidget* Parent) : QDialog(Parent) {
  setModal(true);
  setWindowTitle(QStringLiteral("Country of Use"));
  auto* Box = new QVBoxLayout(this);
  auto* Intro = new QLabel(
      QStringLiteral("Every electricity line of the project, in Production and Use, takes the "
                     "grid mix chosen here."),
      this);
  Intro->setWordWrap(true);
  Box->addWidget(Intro);
  auto* DatabaseLabel = new QLabel(QStringLiteral("&Database"), this);
  DatabaseBox = new QComboBox(this);
  DatabaseLabel->setBuddy(DatabaseBox);
  Box->addWidget(DatabaseLabel);
  Box->addWidget(DatabaseBox);
  auto* MixLabel = new QLabel(QStringLiteral("&Grid mix"), this);
  MixList = new QListWidget(this);
  MixList->setMinimumSize(360, 280);
  MixLabel->setBuddy(MixList);
  Box->addWidget(MixLabel);
  Box->addWidget(MixList, 1);
  auto* Buttons = new QDialogButtonBox(this);
  OkButton = Buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  OkButton->setDefault(true);
  CancelButton = Buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  Box->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(DatabaseBox, &QComboBox::currentIndexChanged, this, [this] { ShowMixes(); });
  connect(MixList, &QListWidget::currentRowChanged, this, [this] { UpdateOk(); });
  connect(MixList, &QListWidget::itemDoubleClicked, this, [this] {
    if (Mix()) accept();
  });
  UpdateOk();
}

void TCountryDialog::SetDatabases(const std::vector<const TVantDB*>& Databases,
                                  const std::string& Current) {
  Offered.clear();
  for (const TVantDB* Db : Databases)
    if (Db && !ElectricityProcesses(*Db).empty()) Offered.push_back(Db);
  // The database with the most mixes is the one of countries; it is shown
  // first even when the lines have a mix of another, so that countries are
  // compared on the one basis of that database.
  std::stable_sort(Offered.begin(), Offered.end(), [](const TVantDB* A, const TVantDB* B) {
    return ElectricityProcesses(*A).size() > ElectricityProcesses(*B).size();
  });
  const QSignalBlocker Quiet(DatabaseBox);
  DatabaseBox->clear();
  for (const TVantDB* Db : Offered) DatabaseBox->addItem(QtText(Db->Name));
  DatabaseBox->setCurrentIndex(Offered.empty() ? -1 : 0);
  ShowMixes();
  if (!Current.empty()) SelectMix(Current);
}

int TCountryDialog::DatabaseCount() const {
  return static_cast<int>(Offered.size());
}

const TVantDB* TCountryDialog::Database() const {
  const int Index = DatabaseBox->currentIndex();
  return Index >= 0 && Index < DatabaseCount() ? Offered[Index] : nullptr;
}

const TVantBase* TCountryDialog::Mix() const {
  const int Row = MixList->currentRow();
  return Row >= 0 && Row < static_cast<int>(Mixes.size()) ? Mixes[Row] : nullptr;
}

bool TCountryDialog::SelectMix(const std::string& Name) {
  for (size_t I = 0; I < Mixes.size(); ++I)
    if (SameName(Mixes[I]->Name, Name)) {
      MixList->setCurrentRow(static_cast<int>(I));
      MixList->scrollToItem(MixList->currentItem());
      return true;
    }
  return false;
}

void TCountryDialog::ShowMixes() {
  MixList->clear();
  Mixes.clear();
  if (const TVantDB* Db = Database()) Mixes = ElectricityProcesses(*Db);
  for (const TVantBase* Process : Mixes) MixList->addItem(QtText(Process->Name));
  UpdateOk();
}

void TCountryDialog::UpdateOk() {
  OkButton->setEnabled(Mix() != nullptr);
}
