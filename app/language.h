// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of the user interface: the program's translations
// (vantor_<code>.qm) and Qt's own translations of its standard dialogs
// (qtbase_<code>.qm), switched at run time.
//
// How the program uses it:
// - At start-up, after the QApplication exists: LoadSavedLanguage().
// - Options > Language: ChooseLanguage(Window). The dialog lists the
//   languages found, by their own names, the program's own language "EN"
//   first; a confirmed choice is applied at once and written to the settings
//   ("Options"/"Language").
// - Applying a language installs the translators, so that Qt sends
//   QEvent::LanguageChange to every widget; each window answers it in its
//   changeEvent by setting its texts again with tr(). Texts that are not in
//   a widget (the core's string table) are refilled by the hooks of
//   AddLanguageHook, which run after every switch.
// - "Manual" asks TranslationActive() and ActiveLanguage() for the name of
//   the PDF.
//
// A translation changes words only: numbers and dates keep the settings' and
// the system's formats whatever the language.

#include <QDialog>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

class QDialogButtonBox;
class QLabel;
class QListWidget;

// The program's built-in language.
inline constexpr char BaseLanguage[] = "EN";

struct TLanguage {
  QString Code;  // "EN", "DE", "FR"
  QString Name;  // the language's own name: "English", "Deutsch", "Français"
};

// Where the translations are looked for, in order: the build tree
// (<program>/../translations), an installation (<program>/../share/vantor/
// translations) and the program's own folder.
QStringList TranslationFolders();

// "EN" first, then every vantor_<code>.qm of the first folder that holds one,
// by code.
QList<TLanguage> AvailableLanguages(const QStringList& Folders = TranslationFolders());
// The own name of a language code, with a capital first letter.
QString LanguageName(const QString& Code);

// Installs the translation of Code (or removes every translation for "EN").
// False, with the language unchanged, when Code has no translation file.
bool SetLanguage(const QString& Code, const QStringList& Folders = TranslationFolders());
// "EN" while no translation is active.
QString ActiveLanguage();
bool TranslationActive();

// The language of the settings ("EN" when none is stored) and writing it.
QString ReadLanguageSetting();
void WriteLanguageSetting(const QString& Code);
// Applies the language of the settings; one whose translation is no longer
// installed leaves the program in its own language.
void LoadSavedLanguage(const QStringList& Folders = TranslationFolders());
// The first of the system's languages (QLocale::uiLanguages(): "de-DE",
// "de", ...) that has a translation; "EN" when none has.
QString SystemLanguage(const QStringList& UiLanguages,
                       const QStringList& Folders = TranslationFolders());
// The program's start: the language of the settings, or, while the user has
// chosen none, the system's language when it has a translation (not stored,
// so that the program follows the system until the user chooses).
void LoadStartLanguage(const QStringList& UiLanguages = QLocale::system().uiLanguages(),
                       const QStringList& Folders = TranslationFolders());

// Makes the windows of the program follow the language (retranslate.h);
// LoadSavedLanguage does it.
void RegisterProgramWindows();

// Run after every change of language, in the order added.
void AddLanguageHook(std::function<void()> Hook);

// The dialog of Options > Language.
class TLanguageDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TLanguageDialog(QWidget* Parent = nullptr,
                           const QList<TLanguage>& Languages = AvailableLanguages());
  // The code of the selected language.
  QString Choice() const;
  void SetChoice(const QString& Code);
  QListWidget* List() const { return ListWidget; }

 protected:
  void changeEvent(QEvent* Event) override;

 private:
  void RetranslateUi();
  QList<TLanguage> Items;
  QLabel* Prompt = nullptr;
  QListWidget* ListWidget = nullptr;
  QDialogButtonBox* Buttons = nullptr;
};

// Options > Language: asks through DialogService(), applies and remembers a
// confirmed choice. True when the language changed.
bool ChooseLanguage(QWidget* Parent, const QStringList& Folders = TranslationFolders());
