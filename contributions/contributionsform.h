// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The "Contributions" window: a separate, non-modal window with two tabs.
// "Contributions" ranks what makes the life-cycle total of the open project,
// grouped by line, process, part or phase, the first N in full and the rest
// in one row that opens; "End of life" shows every material's disposal now,
// with 100 % to each route of known value, and the best and worst of them,
// with the product's disposal now, at best and at worst.
//
// How a host uses it (the main window):
// - Create it once; set OnGoToLine to show a line (its page, its parents
//   expanded, its row selected). The window hands over a line of the
//   project it was last given, never dereferenced by the window after that
//   project's next change; the host checks that the line is still in its
//   tree before using it.
// - ShowProject(Project) after every recalculation, display-mode switch,
//   undo and redo, and ShowProject(nullptr) when the project closes. The
//   project must have been calculated; the window reads it only inside
//   ShowProject and when the user changes the grouping or N, while the host
//   is idle. While hidden, the window only remembers the project.
// - Closing the window only hides it.

#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>

#include "contributions.h"

class QComboBox;
class QPushButton;
class TKelGraph;
class TOutputMM;
class QLabel;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TProject;
class TVantNode;

class TContributionsForm : public QWidget {
  Q_OBJECT
 public:
  explicit TContributionsForm(QWidget* Parent = nullptr);
  ~TContributionsForm() override;

  // Goes to a line in the main window; Phase is phProduction, phUse or
  // phDisposal.
  std::function<void(const TVantNode* Line, int Phase)> OnGoToLine;

  void ShowProject(const TProject* Project);

  TContributionGrouping Grouping() const;
  void SetGrouping(TContributionGrouping By);
  int TopCount() const;
  void SetTopCount(int N);

  // What is shown, for tests and pictures.
  const TContributionList& List() const { return Shown; }
  const TEndOfLife& Range() const { return ShownRange; }
  QTabWidget* Tabs = nullptr;
  QTreeWidget* Ranked = nullptr;
  QTreeWidget* EndOfLife = nullptr;
  QLabel* TotalLabel = nullptr;
  QLabel* DisposalLabel = nullptr;
  QComboBox* GroupBox = nullptr;
  QSpinBox* TopBox = nullptr;
  // The first N as horizontal bars, printed and copied like every chart.
  TKelGraph* Chart = nullptr;
  QPushButton* PrintButton = nullptr;
  QPushButton* CopyButton = nullptr;
  // Where the chart prints; the program-wide OutputMM when none is set.
  TOutputMM* Output = nullptr;
  void PrintChart();
  void CopyChart();

  // Double click on a row of either list.
  void ActivateItem(QTreeWidgetItem* Item);

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  void Rebuild();
  void FillRanked();
  void FillEndOfLife();
  void FillChart();
  void Retranslate();
  QTreeWidgetItem* RankedRow(size_t Index) const;
  void OpenRest(QTreeWidgetItem* Rest);

  const TProject* Project = nullptr;
  TContributionList Shown;
  TEndOfLife ShownRange;
  bool Stale = true;
  // The first item in the rest row.
  size_t RestFirst = 0;
};
