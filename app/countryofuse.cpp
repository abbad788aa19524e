// SPDX-License-Identifier: GPL-3.0-or-later
// Country of Use: every electricity line of the project, in Production and
// Use, takes the grid mix of one country, as one step of the history.
//
// An electricity line is a line whose process is an electricity process of
// an open database (model/electricity.h): the Energy category, a unit of
// energy and a sub-category named "Electricity...". The process update
// finds a line's new process by the line's own name; the mixes of countries
// have names of their own, so each line takes its mix as the process browser
// gives a chosen process (name, unit, values, texts, reference) and keeps
// its amount.
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>
#include <memory>
#include <vector>

#include "countrydialog.h"
#include "dialogservice.h"
#include "electricity.h"
#include "mainform.h"
#include "project.h"
#include "qttext.h"
#include "retranslate.h"
#include "textutil.h"
#include "vantdb.h"

namespace {

const char* const MsgNoElectricity = QT_TRANSLATE_NOOP(
    "TMainForm",
    "This project has no electricity line: no line of Production or Use takes its process from "
    "the electricity of an open database.");
const char* const MsgNoMixes = QT_TRANSLATE_NOOP(
    "TMainForm",
    "No open database holds grid mixes of electricity. Open one (for example \"Grid electricity "
    "by country\") with File > Databases.");
const char* const MsgCountryNote =
    QT_TRANSLATE_NOOP("TMainForm", "Electricity: %2 lines to '%1'; life cycle %3 before, %4 after");

QString Tr(const char* Text) {
  return QCoreApplication::translate("TMainForm", Text);
}

}  // namespace

void TMainForm::CreateCountryCommand() {
  CountryOfUse1 = new QAction(QStringLiteral("Country of &Use..."), this);
  CountryOfUse1->setObjectName(QStringLiteral("CountryOfUse1"));
  const QString Hint = QStringLiteral(
      "Move every electricity line of the project to the grid mix of the country where the "
      "product is used.");
  CountryOfUse1->setToolTip(Hint);
  CountryOfUse1->setStatusTip(Hint);
  CountryOfUse1->setEnabled(false);
  connect(CountryOfUse1, &QAction::triggered, this,
          [this] { Guarded(this, [this] { CountryOfUse1Click(); }); });
  // In the Edit menu after Update Processes, and at the end of the pop-up menu.
  for (QAction* Top : menuBar()->actions())
    if (QMenu* Menu = Top->menu(); Menu && Menu->actions().contains(UpdateProject1))
      Menu->addAction(CountryOfUse1);
  PopupMenu1->insertAction(nullptr, CountryOfUse1);
  // The note on the last move holds until the history moves on.
  connect(HistoryStack, &QUndoStack::indexChanged, this, [this] {
    if (CountryNote.Mix.empty()) return;
    CountryNote = TCountryNote();
    Guarded(this, [this] { SetStatusText(); });
  });
}

QString TMainForm::CountryNoteText() const {
  return Tr(MsgCountryNote)
      .arg(QtText(CountryNote.Mix),
           QString::number(CountryNote.Lines), CountryNote.Before, CountryNote.After);
}

void TMainForm::CountryOfUse1Click() {
  if (!ProjectOpenValue || !Project || ActivePhase() != pgUse) return;
  CommitEdit();
  StoreHeaderFields();
  std::vector<const TVantDB*> Open;
  for (const TQxObject* Item : Databases->List())
    if (const auto* Db = dynamic_cast<const TVantDB*>(Item)) Open.push_back(Db);
  const std::vector<TVantNode*> Lines = ElectricityLines(*Project, Open);
  if (Lines.empty()) {
    DialogService().Message(this, TMsgType::Information, Tr(MsgNoElectricity));
    return;
  }
  TCountryDialog Dialog(this);
  RegisterTranslatedWindow(&Dialog, "TCountryDialog");
  Dialog.SetDatabases(Open, Lines.front()->Name);
  if (Dialog.DatabaseCount() == 0) {
    DialogService().Message(this, TMsgType::Information, Tr(MsgNoMixes));
    return;
  }
  if (DialogService().Exec(&Dialog) != QDialog::Accepted) return;
  const TVantDB* Db = Dialog.Database();
  const TVantBase* Mix = Dialog.Mix();
  if (!Db || !Mix) return;

  const QString Before = NumberField(0)->text() + QLatin1Char(' ') + UnitFieldOf(0)->text();
  TLineRecorder Recorder(*Project);
  // The step shows its first line when taken back: a line of the Use page,
  // where the command was given, comes first.
  auto InUse = [this](const TVantNode* Line) {
    while (Line && Line != Project->UseNode) Line = Line->Parent;
    return Line != nullptr;
  };
  for (const bool Use : {true, false})
    for (const TVantNode* Line : Lines)
      if (InUse(Line) == Use) Recorder.Watch(*Line);
  int Moved = 0;
  // A mix of another method is refused with its message, nothing changed.
  if (!MoveElectricity(*Project, Lines, *Db, *Mix, Moved)) return;
  // The mix the lines have already makes no step.
  if (std::unique_ptr<TUndoStep> Step =
          Recorder.Finish(StepTarget, StepText("Country of use '%1'", Mix->Name))) {
    PushStep(std::move(Step));
    SetModified(true);
  }
  RecalculateAndRefresh();
  CountryNote = {Mix->Name, Moved, Before,
                 NumberField(0)->text() + QLatin1Char(' ') + UnitFieldOf(0)->text()};
  SetStatusText();
}
