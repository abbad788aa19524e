// SPDX-License-Identifier: GPL-3.0-or-later
// File > Export: the open project's results written through the export dialog.
#include "compareform.h"
#include "contributionsform.h"
#include "exportdialog.h"
#include "mainform.h"

void TMainForm::Export1Click() {
  if (!ProjectOpenValue) return;
  CommitEdit();
  StoreHeaderFields();
  // The analysis windows that are open add their tables.
  TExportAnalysis Analysis;
  Analysis.Contributions = ContributionsForm && ContributionsForm->isVisible();
  if (CompareForm && CompareForm->isVisible())
    for (int I = 0; I < CompareForm->VariantCount(); ++I)
      if (const TVariantComparison* Result = CompareForm->Comparison(I))
        Analysis.Variants.push_back({CompareForm->VariantFile(I), *Result});
  RunExport(this, *Project, OpenDatabases(), ModifiedValue, Analysis);
}
