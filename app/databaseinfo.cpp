// SPDX-License-Identifier: GPL-3.0-or-later
#include "databaseinfo.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "category.h"
#include "databasedlgs.h"
#include "datetime.h"
#include "dialogservice.h"
#include "qttext.h"
#include "textutil.h"
#include "vantdb.h"
#include "vantnode.h"

namespace {

QLabel* Field() {
  auto* Label = new QLabel;
  Label->setTextFormat(Qt::PlainText);
  Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Label->setWordWrap(true);
  return Label;
}

}  // namespace

int ProcessCount(const TVantDB& Db) {
  int Count = 0;
  for (const TQxObject* CtItem : Db.Categories->List()) {
    const auto* Ct = dynamic_cast<const TCt*>(CtItem);
    if (!Ct) continue;
    for (const TQxObject* ScItem : Ct->SubCategories().List()) {
      const auto* Sc = dynamic_cast<const TSc*>(ScItem);
      if (!Sc) continue;
      for (const TQxObject* Item : Sc->ItemList().List())
        if (dynamic_cast<const TVantBase*>(Item)) ++Count;
    }
  }
  return Count;
}

TDatabaseInfoDlg::TDatabaseInfoDlg(const TVantDB& Db, QWidget* Parent) : QDialog(Parent) {
  auto* Box = new QVBoxLayout(this);
  Form = new QFormLayout;
  NameField = Field();
  MethodField = Field();
  NumberField = Field();
  DateField = Field();
  CountField = Field();
  CommentField = new QPlainTextEdit;
  CommentField->setReadOnly(true);
  QWidget* const Fields[] = {NameField, MethodField, NumberField,
                             DateField, CountField,  CommentField};
  for (size_t Row = 0; Row < Captions.size(); ++Row) {
    Captions[Row] = new QLabel;
    Form->addRow(Captions[Row], Fields[Row]);
  }
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  Box->addLayout(Form);
  Box->addWidget(Buttons);

  NameField->setText(QtText(Db.Name));
  MethodField->setText(QtText(Db.Method));
  NumberField->setText(QString::number(Db.DbNumber));
  DateField->setText(QtText(FormatShortDate(Db.Date)));
  // Counts follow the number format of the system, like every number shown.
  CountField->setText(QLocale().toString(ProcessCount(Db)));
  CommentField->setPlainText(QtText(Db.Comment->GetPlainText()));
  RetranslateUi();
  resize(480, 360);
}

void TDatabaseInfoDlg::changeEvent(QEvent* Event) {
  QDialog::changeEvent(Event);
  if (Event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TDatabaseInfoDlg::RetranslateUi() {
  setWindowTitle(tr("Information On Database"));
  const QString Texts[] = {tr("Name"), tr("Method"),    tr("Number"),
                           tr("Date"), tr("Processes"), tr("Comment")};
  for (size_t Row = 0; Row < Captions.size(); ++Row) Captions[Row]->setText(Texts[Row]);
  // The list of fields names the others; a screen reader reads the comment
  // without it.
  CommentField->setAccessibleName(Texts[Captions.size() - 1]);
}

bool ShowDatabaseInformation(QWidget* Parent, TSelectDatabaseDlg& Select, TObjStrList& Databases) {
  TVantDB* Db = nullptr;
  if (!Select.SelectDatabase(Databases, QStringLiteral("Select database"), false, Db) || !Db)
    return false;
  TDatabaseInfoDlg Info(*Db, Parent);
  DialogService().Exec(&Info);
  return true;
}
