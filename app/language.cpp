// SPDX-License-Identifier: GPL-3.0-or-later
#include "language.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "dialogservice.h"
#include "evsetup.h"
#include "qttext.h"
#include "retranslate.h"
#include "textutil.h"

namespace {

QString Active = QString::fromLatin1(BaseLanguage);
// The program's translator and Qt's; installed together, removed together.
std::unique_ptr<QTranslator> ProgramTranslator;
std::unique_ptr<QTranslator> QtTranslator;
std::vector<std::function<void()>> Hooks;

QString QmName(const QString& Code) {
  return QStringLiteral("vantor_") + Code.toLower() + QStringLiteral(".qm");
}

void RemoveTranslators() {
  if (ProgramTranslator) QCoreApplication::removeTranslator(ProgramTranslator.get());
  if (QtTranslator) QCoreApplication::removeTranslator(QtTranslator.get());
  ProgramTranslator.reset();
  QtTranslator.reset();
}

void RunHooks() {
  for (const auto& Hook : Hooks) Hook();
}

// The core's texts (messages, the string table) under the context "Core".
std::string TranslateCoreText(std::string_view Text) {
  const std::string Utf8 = Cp1252ToUtf8(Text);
  const QString Translated = QCoreApplication::translate("Core", Utf8.c_str());
  return CoreStr(Translated);
}

void UseLanguage(const QString& Code) {
  Active = Code;
  SetTextTranslator(TranslationActive() ? TTextTranslator(TranslateCoreText) : TTextTranslator());
  RunHooks();
}

}  // namespace

QStringList TranslationFolders() {
  const QString Program = QCoreApplication::applicationDirPath();
  return {QDir::cleanPath(Program + "/../translations"),
          QDir::cleanPath(Program + "/../share/vantor/translations"),
          QDir::cleanPath(Program + "/translations")};
}

QString LanguageName(const QString& Code) {
  if (Code.compare(QLatin1String(BaseLanguage), Qt::CaseInsensitive) == 0)
    return QStringLiteral("English");
  const QLocale Locale(Code.toLower());
  QString Name = Locale.language() == QLocale::C ? Code : Locale.nativeLanguageName();
  if (!Name.isEmpty()) Name[0] = Name[0].toUpper();
  return Name;
}

QList<TLanguage> AvailableLanguages(const QStringList& Folders) {
  QList<TLanguage> Languages{{QString::fromLatin1(BaseLanguage), LanguageName(BaseLanguage)}};
  for (const QString& Folder : Folders) {
    const QStringList Files =
        QDir(Folder).entryList({QStringLiteral("vantor_*.qm")}, QDir::Files, QDir::Name);
    if (Files.isEmpty()) continue;
    for (const QString& File : Files) {
      const QString Code = File.mid(7, File.size() - 10).toUpper();
      if (Code.isEmpty() || Code == QLatin1String(BaseLanguage)) continue;
      Languages.append({Code, LanguageName(Code)});
    }
    break;
  }
  return Languages;
}

bool SetLanguage(const QString& Code, const QStringList& Folders) {
  const QString Upper = Code.toUpper();
  if (Upper == QLatin1String(BaseLanguage)) {
    const bool Changed = Active != Upper;
    RemoveTranslators();
    if (Changed) UseLanguage(Upper);
    return true;
  }
  auto Program = std::make_unique<QTranslator>();
  bool Loaded = false;
  for (const QString& Folder : Folders) {
    if (Program->load(QmName(Upper), Folder)) {
      Loaded = true;
      break;
    }
  }
  if (!Loaded) return false;
  // Qt's standard dialogs and buttons in the same language, when the system
  // has Qt's translations; the program's texts do without them.
  auto Qt = std::make_unique<QTranslator>();
  const bool QtLoaded = Qt->load(QStringLiteral("qtbase_") + Upper.toLower(),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  RemoveTranslators();
  if (QtLoaded) {
    QtTranslator = std::move(Qt);
    QCoreApplication::installTranslator(QtTranslator.get());
  }
  ProgramTranslator = std::move(Program);
  QCoreApplication::installTranslator(ProgramTranslator.get());
  UseLanguage(Upper);
  return true;
}

QString ActiveLanguage() {
  return Active;
}

bool TranslationActive() {
  return Active != QLatin1String(BaseLanguage);
}

QString ReadLanguageSetting() {
  const auto Store = OpenSettings();
  const QString Code = Store->value(QStringLiteral("Options/Language")).toString().trimmed();
  return Code.isEmpty() ? QString::fromLatin1(BaseLanguage) : Code.toUpper();
}

void WriteLanguageSetting(const QString& Code) {
  const auto Store = OpenSettings();
  Store->setValue(QStringLiteral("Options/Language"), Code.toUpper());
}

void LoadSavedLanguage(const QStringList& Folders) {
  RegisterProgramWindows();
  if (!SetLanguage(ReadLanguageSetting(), Folders)) SetLanguage(BaseLanguage, Folders);
}

QString SystemLanguage(const QStringList& UiLanguages, const QStringList& Folders) {
  const QList<TLanguage> Languages = AvailableLanguages(Folders);
  for (const QString& Name : UiLanguages) {
    const QString Code = Name.section(u'-', 0, 0).section(u'_', 0, 0).toUpper();
    for (const TLanguage& Language : Languages)
      if (Language.Code == Code) return Code;
  }
  return QString::fromLatin1(BaseLanguage);
}

void LoadStartLanguage(const QStringList& UiLanguages, const QStringList& Folders) {
  const bool Chosen =
      !OpenSettings()->value(QStringLiteral("Options/Language")).toString().trimmed().isEmpty();
  if (Chosen) {
    LoadSavedLanguage(Folders);
    return;
  }
  RegisterProgramWindows();
  if (!SetLanguage(SystemLanguage(UiLanguages, Folders), Folders))
    SetLanguage(BaseLanguage, Folders);
}

void AddLanguageHook(std::function<void()> Hook) {
  Hooks.push_back(std::move(Hook));
}

TLanguageDialog::TLanguageDialog(QWidget* Parent, const QList<TLanguage>& Languages)
    : QDialog(Parent), Items(Languages) {
  auto* Box = new QVBoxLayout(this);
  Prompt = new QLabel;
  ListWidget = new QListWidget;
  for (const TLanguage& Language : Items) {
    auto* Item = new QListWidgetItem(Language.Name, ListWidget);
    Item->setData(Qt::UserRole, Language.Code);
  }
  ListWidget->setMinimumHeight(ListWidget->sizeHintForRow(0) * 6);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ListWidget, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  Box->addWidget(Prompt);
  Box->addWidget(ListWidget);
  Box->addWidget(Buttons);
  SetChoice(ActiveLanguage());
  RetranslateUi();
  resize(300, sizeHint().height());
}

QString TLanguageDialog::Choice() const {
  const QListWidgetItem* Item = ListWidget->currentItem();
  return Item ? Item->data(Qt::UserRole).toString() : QString();
}

void TLanguageDialog::SetChoice(const QString& Code) {
  for (int Row = 0; Row < ListWidget->count(); ++Row) {
    if (ListWidget->item(Row)->data(Qt::UserRole).toString().compare(Code, Qt::CaseInsensitive) ==
        0) {
      ListWidget->setCurrentRow(Row);
      return;
    }
  }
  ListWidget->setCurrentRow(0);
}

void TLanguageDialog::changeEvent(QEvent* Event) {
  QDialog::changeEvent(Event);
  if (Event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TLanguageDialog::RetranslateUi() {
  setWindowTitle(tr("Language"));
  Prompt->setText(tr("Language of the user interface:"));
  ListWidget->setAccessibleName(tr("Language"));
}

bool ChooseLanguage(QWidget* Parent, const QStringList& Folders) {
  TLanguageDialog Dialog(Parent, AvailableLanguages(Folders));
  if (DialogService().Exec(&Dialog) != QDialog::Accepted) return false;
  const QString Code = Dialog.Choice();
  if (Code.isEmpty() || Code == ActiveLanguage()) return false;
  if (!SetLanguage(Code, Folders)) return false;
  WriteLanguageSetting(Code);
  return true;
}
