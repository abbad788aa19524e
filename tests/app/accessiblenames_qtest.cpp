// SPDX-License-Identifier: GPL-3.0-or-later
// Every control that takes the keyboard, in the main window and in each of
// the program's dialogs, tells a screen reader what it is: it has an
// accessible name (its label's, its caption, or one of its own).
#include "app/mainformfixture.h"

#include <QAccessible>
#include <QTabBar>
#include <functional>
#include <memory>
#include <vector>

#include "aboutbox.h"
#include "databaseinfo.h"
#include "helpwindow.h"
#include "language.h"

namespace {

// The controls of Window that take the keyboard and have no name.
QStringList Unnamed(QWidget& Window) {
  QStringList Missing;
  QList<QWidget*> Widgets{&Window};
  Widgets += Window.findChildren<QWidget*>();
  for (QWidget* W : Widgets) {
    if (W->focusPolicy() == Qt::NoFocus || W->window() != &Window) continue;
    // The viewport of a scroll area and an in-cell editor's own pieces are
    // parts of the control that names them.
    if (W->focusProxy()) continue;
    QAccessibleInterface* I = QAccessible::queryAccessibleInterface(W);
    if (!I || I->text(QAccessible::Name).trimmed().isEmpty())
      Missing << QString("%1 %2 (%3)")
                     .arg(QString::fromLatin1(W->metaObject()->className()), W->objectName(),
                          W->parentWidget() ? W->parentWidget()->metaObject()->className() : "");
  }
  return Missing;
}

TEST_F(MainFormTest, EveryControlThatTakesTheKeyboardHasAName) {
  TMainForm& W = StartClean(Kettle);
  W.Graph1->trigger();
  const TVantDB* Db = nullptr;
  for (int I = 0; I < W.OpenDatabases().Count(); ++I)
    Db = static_cast<const TVantDB*>(W.OpenDatabases().At(I));
  ASSERT_TRUE(Db);
  TAboutBox About(&W);
  TLanguageDialog Language(&W);
  TDatabaseInfoDlg Info(*Db, &W);
  struct TWindow {
    const char* Name;
    QWidget* Window;
  };
  const TWindow Windows[] = {
      {"main window", &W},
      {"process browser", W.ProcessBrowser()},
      {"databases", W.DatabaseListDialog()},
      {"update processes", W.UpdateProcessesDialog()},
      {"chart window", W.ChartWindow()},
      {"about", &About},
      {"language", &Language},
      {"database information", &Info},
  };
  for (const TWindow& Entry : Windows) {
    ASSERT_TRUE(Entry.Window) << Entry.Name;
    // Windows fill their captions in the language in use when shown.
    Entry.Window->show();
    QApplication::processEvents();
    EXPECT_EQ(Unnamed(*Entry.Window).join("; ").toStdString(), "") << Entry.Name;
  }
}

// Tab goes through the Life cycle page's fields in reading order: row by
// row, left to right, the way they stand on the page.
TEST_F(MainFormTest, TabGoesThroughTheLifeCycleFieldsInReadingOrder) {
  TMainForm& W = StartClean(Kettle);
  W.SetActivePage(pgLifeCycle);
  QApplication::processEvents();
  QWidget* Page = W.PageControl()->currentWidget();
  std::vector<QWidget*> Chain;
  for (QWidget* F = W.NameField(); Chain.size() < 20; F = F->nextInFocusChain()) {
    if (F == W.NameField() && !Chain.empty()) break;
    if (Page->isAncestorOf(F) && F->isVisible() && F->focusPolicy() & Qt::TabFocus)
      Chain.push_back(F);
  }
  const std::vector<QWidget*> Expected = {W.NameField(),   W.DateField(),   W.AuthorEdit(),
                                          W.Description(), W.DbNameField(), W.MethodField()};
  EXPECT_EQ(Chain, Expected);
  for (size_t I = 1; I < Chain.size(); ++I) {
    const QPoint A = Chain[I - 1]->mapTo(Page, QPoint()), B = Chain[I]->mapTo(Page, QPoint());
    EXPECT_TRUE(A.y() < B.y() || (A.y() == B.y() && A.x() < B.x())) << I;
  }
}

}  // namespace
