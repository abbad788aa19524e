// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpwindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogservice.h"
#include "language.h"
#include "version.h"

namespace {

QPointer<THelpWindow> TheHelpWindow;

QString FindIn(const QStringList& Folders, const QStringList& Names) {
  for (const QString& Name : Names)
    for (const QString& Folder : Folders) {
      const QString Path = QDir(Folder).absoluteFilePath(Name);
      if (QFileInfo(Path).isFile()) return Path;
    }
  return QString();
}

bool English(const QString& Language) {
  return Language.isEmpty() ||
         Language.compare(QLatin1String(BaseLanguage), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString HelpAnchor(int Context) {
  switch (Context) {
    case hcLifeCycle:
      return QStringLiteral("life-cycle-page");
    case hcProduction:
      return QStringLiteral("production-page");
    case hcUse:
      return QStringLiteral("use-page");
    case hcDisposal:
      return QStringLiteral("disposal-page");
    default:
      return QStringLiteral("main-window");
  }
}

QStringList ManualFolders() {
  const QString Program = QCoreApplication::applicationDirPath();
  return {QDir::cleanPath(Program + "/../manual"),
          QDir::cleanPath(Program + "/../share/vantor/manual")};
}

QString ManualHtml(const QString& Language, const QStringList& Folders) {
  QStringList Names;
  if (!English(Language)) Names << QStringLiteral("manual_%1.html").arg(Language.toLower());
  Names << QStringLiteral("manual.html");
  return FindIn(Folders, Names);
}

QString ManualPdf(const QString& Language, const QStringList& Folders) {
  QStringList Names;
  if (!English(Language))
    Names << QStringLiteral("Vantor user manual_%1.pdf").arg(Language.toUpper());
  Names << QStringLiteral("Vantor user manual.pdf");
  return FindIn(Folders, Names);
}

namespace {

// Whether the desktop names no application for PDF files. Where it cannot be
// asked, opening the file answers for it.
bool NoPdfViewer() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  const QString Mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (Mime.isEmpty()) return false;
  QProcess Query;
  Query.start(Mime, {QStringLiteral("query"), QStringLiteral("default"),
                     QStringLiteral("application/pdf")});
  if (!Query.waitForFinished(3000)) {
    Query.kill();
    Query.waitForFinished(1000);
    return false;
  }
  return Query.exitStatus() == QProcess::NormalExit &&
         Query.readAllStandardOutput().trimmed().isEmpty();
#else
  return false;
#endif
}

}  // namespace

void OpenManualPdf(QWidget* Parent) {
  const QString Pdf = ManualPdf(ActiveLanguage());
  if (!Pdf.isEmpty() && !NoPdfViewer() && QDesktopServices::openUrl(QUrl::fromLocalFile(Pdf)))
    return;
  // Without the PDF or a program to show it, the same manual in the help
  // window; the message only when that is missing too.
  THelpWindow::Open(hcMainWindow, Parent);
}

THelpWindow::THelpWindow(QWidget* Parent) : QWidget(Parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  // Closing the main window ends the program, whether help is open or not.
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* Box = new QVBoxLayout(this);
  Box->setContentsMargins(4, 4, 4, 4);
  auto* Bar = new QHBoxLayout;
  BackButton = new QToolButton;
  ForwardButton = new QToolButton;
  ContentsButton = new QToolButton;
  for (QToolButton* Button : {BackButton, ForwardButton, ContentsButton}) {
    Button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Bar->addWidget(Button);
  }
  Bar->addStretch(1);
  View = new QTextBrowser;
  View->setOpenExternalLinks(true);
  Box->addLayout(Bar);
  Box->addWidget(View, 1);
  connect(BackButton, &QToolButton::clicked, View, &QTextBrowser::backward);
  connect(ForwardButton, &QToolButton::clicked, View, &QTextBrowser::forward);
  connect(ContentsButton, &QToolButton::clicked, this,
          [this] { View->scrollToAnchor(QStringLiteral("top")); });
  connect(View, &QTextBrowser::backwardAvailable, BackButton, &QToolButton::setEnabled);
  connect(View, &QTextBrowser::forwardAvailable, ForwardButton, &QToolButton::setEnabled);
  BackButton->setEnabled(false);
  ForwardButton->setEnabled(false);
  auto* Close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(Close, &QShortcut::activated, this, &QWidget::close);
  RetranslateUi();
  resize(720, 560);
}

THelpWindow::~THelpWindow() = default;

THelpWindow* THelpWindow::Instance() {
  return TheHelpWindow;
}

THelpWindow* THelpWindow::Open(int Context, QWidget* MessageParent) {
  if (!TheHelpWindow) {
    TheHelpWindow = new THelpWindow;
    TheHelpWindow->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  if (!TheHelpWindow->ShowContext(Context)) {
    DialogService().Message(MessageParent, TMsgType::Information,
                            tr("The user manual is not installed."));
    return nullptr;
  }
  TheHelpWindow->show();
  TheHelpWindow->raise();
  TheHelpWindow->activateWindow();
  return TheHelpWindow;
}

bool THelpWindow::LoadManual() {
  const QString Wanted = ManualHtml(ActiveLanguage());
  if (Wanted.isEmpty()) return false;
  if (Wanted != File) {
    File = Wanted;
    View->setSource(QUrl::fromLocalFile(File));
    View->clearHistory();
  }
  return true;
}

bool THelpWindow::ShowContext(int Context) {
  if (!LoadManual()) return false;
  Anchor = HelpAnchor(Context);
  // The anchor's section at the top of the window, as a help topic opens.
  View->setSource(QUrl::fromLocalFile(File).resolved(QUrl(QStringLiteral("#") + Anchor)));
  View->scrollToAnchor(Anchor);
  return true;
}

void THelpWindow::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  if (Event->type() == QEvent::LanguageChange) {
    RetranslateUi();
    // The manual of the new language, at the same section.
    if (!File.isEmpty() && ManualHtml(ActiveLanguage()) != File) {
      const QString Shown = Anchor;
      if (LoadManual() && !Shown.isEmpty()) View->scrollToAnchor(Shown);
    }
  }
}

void THelpWindow::RetranslateUi() {
  // The program's name follows in the title bar (the application's display
  // name).
  setWindowTitle(tr("Help"));
  BackButton->setText(tr("Back"));
  ForwardButton->setText(tr("Forward"));
  ContentsButton->setText(tr("Contents"));
}
