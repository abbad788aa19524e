// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The "Compare" window: the open project (the baseline) beside up to five
// design variants, read from project files or taken as a snapshot of the
// open project. A table gives each variant's phase totals with the
// difference to the baseline in the unit and in percent; "What differs"
// lists the lines that differ between the baseline and the variant chosen
// in the table, each with the change of the life-cycle total it causes.
// The comparison itself is the model's (compare.h); the window shows it.
//
// How a host uses it (the main window):
// - Create it once, with the main window as parent. Set OpenProject: it
//   answers the open project, calculated, or null without one (the window
//   asks for it whenever it compares and keeps no pointer to it). Set
//   OnGoToLine: it is handed the place of a baseline line as the indices of
//   its children from the life cycle down, and shows that line.
// - After every calculation of the open project (an edit, undo or redo, a
//   change of display mode, opening a project) and when the project closes:
//   BaselineChanged(). While the window is hidden this costs nothing;
//   showing the window compares.
// - The View command shows it: show(), raise().
// Variants are calculated again only when the display mode changed or their
// file did (the file's identity, as linked life cycles are checked); a
// change of the baseline alone compares again without calculating them.
// Every message goes through DialogService().

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compare.h"
#include "fileio.h"
#include "linkcache.h"

class QAction;
class QLineEdit;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TKelGraph;
class TOutputMM;
class TProject;

class TCompareForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int MaxVariants = 5;

  explicit TCompareForm(QWidget* Parent = nullptr);
  ~TCompareForm() override;

  std::function<const TProject*()> OpenProject;
  std::function<void(const std::vector<int>& Place)> OnGoToLine;

  // The open project was calculated again, opened or closed.
  void BaselineChanged();

  // Adds a variant read from FileName; false, after the message naming the
  // file and the reason, when it cannot be used or five are open.
  bool AddVariantFile(const QString& FileName);
  // Adds the open project as it is now, as a variant in memory.
  void AddCurrentState();
  void RemoveVariant(int Index);
  // Saves the snapshot Index as a project file chosen through the dialog
  // service, written whole or not at all; the variant then follows that
  // file. Refused, with a message, for a variant read from a file and where
  // a linked life cycle, stored relative to the project, would not be found
  // from the new file's folder. False when refused, cancelled or failed.
  bool SaveVariant(int Index);
  int VariantCount() const { return static_cast<int>(Variants.size()); }
  // The comparison of variant Index with the baseline; null without a
  // baseline. The window keeps no pointer into the open project: the lines'
  // BaseLine pointers are null, their places are kept instead.
  const TVariantComparison* Comparison(int Index) const;
  // The file variant Index was read from, in the local encoding; empty for
  // a state kept in memory.
  std::string VariantFile(int Index) const;
  // The variant whose lines "What differs" shows.
  int ShownVariant() const { return Shown; }
  void ShowVariant(int Index);

  QTableWidget* Table = nullptr;
  QTreeWidget* Differs = nullptr;
  // Texts that follow the comparison, in fields that are not translated as
  // the window's fixed texts are.
  QLineEdit* UnitLabel = nullptr;
  QLineEdit* Note = nullptr;
  QAction* AddAction = nullptr;
  QAction* RemoveAction = nullptr;
  QAction* AddStateAction = nullptr;
  QAction* SaveVariantAction = nullptr;
  // The chart: a stacked bar of the phases for the baseline and each
  // variant, printed, copied and saved as the chart window does.
  TKelGraph* Chart = nullptr;
  QAction* PrintChartAction = nullptr;
  QAction* CopyChartAction = nullptr;
  QAction* CopyMonoChartAction = nullptr;
  QAction* SaveChartAction = nullptr;
  // Where the chart is printed; the program-wide OutputMM when none is set.
  TOutputMM* Output = nullptr;

  // Saves the chart as a PNG or an SVG picture (by the name's ending) to a
  // file chosen through the dialog service; false when cancelled or failed
  // (after a message naming the file and the reason).
  bool SaveChart();

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  // Widens the window, as far as its screen allows, until its tool bar shows
  // every button in the language in use.
  void FitToolBar();
  bool ToolBarFitted = false;
  struct TVariant {
    QString FileName;  // empty for a snapshot
    TFileIdentity Identity;
    std::unique_ptr<TProject> Project;
    bool Calculated = false;
    bool CalculatedInCO2 = false;
    TVariantComparison Result;
    // Where each changed line is in the baseline, as OnGoToLine takes it.
    std::vector<std::vector<int>> Places;
  };
  // What is shown of the open project, taken when it was compared.
  struct TBaseline {
    std::string Name;
    std::string Method;
    TPhaseTotals Totals;
    TPhaseUnknown Unknown;
  };

  void AddClick();
  void RemoveClick();
  void ItemActivated(QTreeWidgetItem* Item);
  // Reads files changed since, calculates what the display mode needs, and
  // compares everything with the baseline.
  void Refresh();
  void ReadAgainIfChanged(TVariant& Variant);
  void FillTable();
  void FillDiffers();
  void FillChart();
  void UpdateCommands();

  const TProject* Open() const { return OpenProject ? OpenProject() : nullptr; }

  std::optional<TBaseline> Base;
  std::vector<TVariant> Variants;
  TLinkCache Cache;
  int Shown = 0;
  int Snapshots = 0;
};
