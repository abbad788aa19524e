// SPDX-License-Identifier: GPL-3.0-or-later
// The process table import of "db build" and of the database dialogs. Any
// text must either give a database or name the line and the reason it was
// refused; a database it gives holds as many processes as it says and can
// be stored in a file as it stands, and read back unchanged.
#include <cstdint>
#include <memory>
#include <string_view>

#include "category.h"
#include "dbimport.h"
#include "fuzzcommon.h"
#include "streamregistry.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

int CountProcesses(const TVantDB& Db) {
  int Count = 0;
  for (const TQxObject* CtItem : Db.Categories->List())
    if (const auto* Ct = dynamic_cast<const TCt*>(CtItem))
      for (const TQxObject* ScItem : Ct->SubCategories().List())
        if (const auto* Sc = dynamic_cast<const TSc*>(ScItem))
          for (const TQxObject* Item : Sc->ItemList().List())
            if (dynamic_cast<const TVantBase*>(Item)) ++Count;
  return Count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CreateUnitMM();
  CreateObjectStream();
  SilenceMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Csv(reinterpret_cast<const char*>(Data), Size);
  TProcessImport Import = ImportProcessCsv(Csv, "Fuzz", "Method", 1, 45000);
  if (!Import.Db) {
    Check(Import.Line >= 1 && !Import.Reason.empty(), "a refused table without line or reason");
    return 0;
  }
  Check(Import.Reason.empty(), "a database with a reason for refusing it", Import.Reason);
  Check(CountProcesses(*Import.Db) == Import.ProcessCount, "the process count is wrong");
  CheckImageRoundTrip(*ObjectStream, *Import.Db);
  return 0;
}
