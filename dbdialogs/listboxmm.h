// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program-wide manager of the searchable list boxes: while a caller
// rebuilds many collections at once it suspends the reactions of every list
// box, and afterwards one refresh brings them up to date.
//
// How a host uses it:
//   ListBoxMM->Suspend();
//   ListBoxMM->SetQueueing(false);   // drop the notifications of the rebuild
//   ... insert into and delete from the shown collections ...
//   ListBoxMM->Resume();
//   Collection.Notify(laRefresh, 0, nullptr);   // each list box concerned
// Suspensions nest; only the outermost Resume reactivates and replays what
// was queued (with queueing on, each list box keeps its latest notification).
// SettingsStartup creates ListBoxMM after ObjectStream and SettingsShutdown
// frees it after the clipboard object.

#include <cstdint>

#include "collection.h"

class TListBoxMM {
 public:
  TListBoxMM();
  TListBoxMM(const TListBoxMM&) = delete;
  TListBoxMM& operator=(const TListBoxMM&) = delete;

  // Notifications kept while suspended; owns the records.
  TCollection Pending;
  bool Active = true;
  bool Queueing = false;
  int16_t Depth = 0;

  void Suspend();
  void Resume();
  void SetQueueing(bool On) { Queueing = On; }
  // Keeps the notification while suspended: false when queueing is off (the
  // notification is dropped). A PendingEvent still in Pending is overwritten,
  // else a new record is appended and returned in PendingEvent.
  bool Queue(TCollection* Sender, int Action, TListEventData*& PendingEvent, TQxObject* Item,
             int Index);
  // Replays the pending records when active; discards them in every case.
  void Flush();
  // Takes a list box's pending record out, so that nothing is replayed into
  // a list box that went away; PendingEvent becomes nil.
  void Cancel(TListEventData*& PendingEvent);
  // Counts the discards of pending records, so that a list box can tell that
  // its remembered record is gone even when a new one took its address.
  uint64_t Generation() const { return DiscardCount; }

 private:
  void DiscardPending();
  uint64_t DiscardCount = 0;
};

// The one manager, made by SettingsStartup once InstallListBoxMM has given
// it the two functions below.
extern TListBoxMM* ListBoxMM;
void CreateListBoxMM();
void FreeListBoxMM();
void InstallListBoxMM();
