// File > Export: the open project's results written through the export dialog.
#include "exportdialog.h"
#include "mainform.h"

void TMainForm::Export1Click() {
  if (!ProjectOpenValue) return;
  CommitEdit();
  StoreHeaderFields();
  RunExport(this, *Project, OpenDatabases(), ModifiedValue);
}
