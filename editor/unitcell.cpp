// SPDX-License-Identifier: GPL-3.0-or-later
#include "unitcell.h"

#include "qttext.h"
#include "textutil.h"
#include "unitmm.h"

bool TVantEditView::CreateCellManager(uint8_t CellType, std::unique_ptr<TCellManager>& Manager) {
  if (TEditView::CreateCellManager(CellType, Manager)) return true;
  if (CellType != ctUnit) return false;
  Manager = std::make_unique<TUnCellManager>();
  return true;
}

void TUnCellManager::CreateEditor() {
  Adopt(new TEditUnCell(View))->WantTab = true;
}

void TEditUnCell::LoadData() {
  int16_t Unit = 0;
  Manager->GetData(&Unit);
  Quantity = UnitMM->QuantityOf(Unit);
  Loading = true;
  clear();
  for (int I = 0; I < UnitMM->UnitCount(Quantity); ++I)
    addItem(QtText(UnitMM->UnitName(UnitMM->UnitIdOf(Quantity, I))));
  setCurrentIndex(count() > 0 ? UnitMM->UnitIndex(Unit) : -1);
  Loading = false;
}

bool TEditUnCell::StoreData() {
  int16_t NewUnit = currentIndex() >= 0 ? UnitMM->UnitIdOf(Quantity, currentIndex()) : 0;
  if (NewUnit != 0) Manager->SetData(&NewUnit);
  return true;
}
