// SPDX-License-Identifier: GPL-3.0-or-later
#include "listboxmm.h"

#include "evsetup.h"

TListBoxMM* ListBoxMM = nullptr;

void CreateListBoxMM() {
  if (!ListBoxMM) ListBoxMM = new TListBoxMM;
}

void FreeListBoxMM() {
  delete ListBoxMM;
  ListBoxMM = nullptr;
}

void InstallListBoxMM() {
  SetListBoxHooks(CreateListBoxMM, FreeListBoxMM);
}

TListBoxMM::TListBoxMM() {
  Pending.OwnsItems = true;
}

void TListBoxMM::DiscardPending() {
  Pending.FreeAll();
  ++DiscardCount;
}

void TListBoxMM::Suspend() {
  if (Active) {
    Active = false;
    DiscardPending();
    Depth = 1;
  } else {
    ++Depth;
  }
}

void TListBoxMM::Resume() {
  if (Active) {
    Depth = 0;
  } else if (Depth < 2) {
    Depth = 0;
    Active = true;
    Flush();
  } else {
    --Depth;
  }
}

bool TListBoxMM::Queue(TCollection* Sender, int Action, TListEventData*& PendingEvent,
                       TQxObject* Item, int Index) {
  if (!Queueing) return false;
  if (PendingEvent && Pending.Contains(PendingEvent)) {
    PendingEvent->Sender = Sender;
    PendingEvent->Item = Item;
    PendingEvent->Index = Index;
    PendingEvent->Action = Action;
  } else {
    PendingEvent = new TListEventData(Sender, Item, Index, Action);
    Pending.Add(PendingEvent);
  }
  return true;
}

void TListBoxMM::Flush() {
  if (Active) {
    // A record's handler may queue nothing (the manager is active), but it
    // may cancel other records; walk a copy and skip those gone.
    const std::vector<TQxObject*> Records = Pending.List();
    for (TQxObject* Record : Records)
      if (Pending.Contains(Record)) static_cast<TListEventData*>(Record)->Fire();
    Queueing = true;
  }
  DiscardPending();
}

void TListBoxMM::Cancel(TListEventData*& PendingEvent) {
  if (PendingEvent && Pending.Contains(PendingEvent)) Pending.FreeItem(PendingEvent);
  PendingEvent = nullptr;
}
