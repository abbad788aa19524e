// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The edit view of the Production and Use pages: unit cells (ctUnit) open a
// drop-down of the units of the cell's quantity, in unit-table order, so a unit
// is only ever replaced by one of the same quantity. The record of a unit cell
// is one int16_t unit number, for OnGetData and OnSetData alike.

#include <cstdint>
#include <memory>

#include "cellmanager.h"
#include "editview.h"

class TVantEditView : public TEditView {
 public:
  using TEditView::TEditView;
  bool CreateCellManager(uint8_t CellType, std::unique_ptr<TCellManager>& Manager) override;
};

class TUnCellManager : public TComboboxCellManager {
 public:
  void CreateEditor() override;
};

class TEditUnCell : public TEditComboboxCell {
 public:
  using TEditComboboxCell::TEditComboboxCell;
  // The quantity of the unit the editor was opened with; 0 for an unlisted
  // unit, which opens an empty list.
  int16_t Quantity = 0;
  void LoadData() override;
  // Stores the chosen unit (nothing when none is chosen) and answers true in
  // every case, so that closing always refreshes the row.
  bool StoreData() override;
};
