// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The choice of the grid mix that every electricity line of a project takes
// ("Country of Use"): the open databases that hold grid mixes of electricity,
// and the mixes of the one chosen.
//
// How a window uses it:
//   TCountryDialog Dialog(this);
//   Dialog.SetDatabases(OpenOnes, CurrentMixName);
//   if (DialogService().Exec(&Dialog) == QDialog::Accepted && Dialog.Mix()) ...
// The window's texts are English; the host registers the dialog for
// translation under the context "TCountryDialog".

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TVantBase;
class TVantDB;

class TCountryDialog : public QDialog {
 public:
  explicit TCountryDialog(QWidget* Parent = nullptr);

  // The databases offered are those of Databases that hold grid mixes, the
  // one with the most of them chosen first; the mix named Current (the one
  // the project's electricity has now) is chosen when that database holds it.
  void SetDatabases(const std::vector<const TVantDB*>& Databases, const std::string& Current = {});
  // How many databases are offered.
  int DatabaseCount() const;
  const TVantDB* Database() const;
  // The chosen mix; none while no row is chosen.
  const TVantBase* Mix() const;
  // Chooses the mix of that name in the database shown; false when it has none.
  bool SelectMix(const std::string& Name);

  QComboBox* DatabaseBox = nullptr;
  QListWidget* MixList = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  void ShowMixes();
  void UpdateOk();

  std::vector<const TVantDB*> Offered;
  std::vector<const TVantBase*> Mixes;
};
