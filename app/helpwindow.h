// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window: the user manual (HTML) in a text browser, opened at the
// section of a help context; and the manual's PDF.
//
// How the program uses it:
//   THelpWindow::Open(Context, Window)            Help > Contents and F1
//   OpenManualPdf(Window)                         Help > Manual
// There is one help window; Open makes it on first use, shows and raises it
// and scrolls to the context's anchor. It follows a change of language: the
// manual of the new language is shown when there is one.
//
// The manual is manual.html (English) or manual_<code>.html in the first of
// ManualFolders() that holds it; its PDF is "Vantor user manual.pdf" or
// "Vantor user manual_<CODE>.pdf" beside it.

#include <QString>
#include <QStringList>
#include <QWidget>

class QTextBrowser;
class QToolButton;

// The help contexts of the main window and its pages.
enum : int {
  hcMainWindow = 1000,
  hcLifeCycle = 1002,
  hcProduction = 1003,
  hcUse = 126,
  hcDisposal = 1005,
};

// The anchor of a help context in the manual; the main window's for any
// context the manual does not know.
QString HelpAnchor(int Context);

// Where the manual is looked for, in order: the build tree
// (<program>/../manual) and an installation (<program>/../share/vantor/manual).
QStringList ManualFolders();
// The HTML manual in Language (a code such as "DE"), else the English one;
// empty when none is installed.
QString ManualHtml(const QString& Language, const QStringList& Folders = ManualFolders());
// The PDF manual in Language, else the English one; empty when none.
QString ManualPdf(const QString& Language, const QStringList& Folders = ManualFolders());
// Opens the PDF of the language in use with the desktop's viewer; a message
// through DialogService() when there is none.
void OpenManualPdf(QWidget* Parent);

class THelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit THelpWindow(QWidget* Parent = nullptr);
  ~THelpWindow() override;

  // The one help window, made on first use; shown, raised and scrolled to
  // the context. A message through DialogService() when no manual is
  // installed (then nil).
  static THelpWindow* Open(int Context, QWidget* MessageParent = nullptr);
  // The window when it exists.
  static THelpWindow* Instance();

  // Loads the manual when needed and scrolls to the context's anchor; false
  // when no manual is found.
  bool ShowContext(int Context);
  // The anchor and file shown.
  QString CurrentAnchor() const { return Anchor; }
  QString CurrentFile() const { return File; }
  QTextBrowser* Browser() const { return View; }

 protected:
  void changeEvent(QEvent* Event) override;

 private:
  void RetranslateUi();
  bool LoadManual();
  QTextBrowser* View = nullptr;
  QToolButton* BackButton = nullptr;
  QToolButton* ForwardButton = nullptr;
  QToolButton* ContentsButton = nullptr;
  QString Anchor;
  QString File;
};
