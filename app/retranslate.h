// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Translation of the texts that windows put into their widgets.
//
// A window registered here needs no code of its own for a change of
// language: its widget texts (window title, labels, buttons, group boxes,
// menus, actions, tab captions, tool tips, status tips and placeholder texts)
// are translated when it is shown and again at every change of language,
// under the window's context. The English text set by the program is kept as
// the source; a text the program sets anew is taken as the new source at the
// next translation. Line edits' contents and other user data are never
// touched.
//
// How the program uses it:
//   RegisterTranslatedClass("TDatabaseForm");        // every window of a Q_OBJECT class
//   RegisterTranslatedWindow(&MainWindow, "TMainForm");  // one window, any class
// Texts that a window sets while it runs (captions that follow the state)
// go through tr() where they are set, so that they are in the language in
// use at once.
//
// The English texts must be known to the translations: they are listed with
// their contexts in widgettexts.cpp, which lupdate reads.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QObject;
class QWidget;

void RegisterTranslatedClass(const char* ClassName);
void RegisterTranslatedWindow(QWidget* Window, const char* Context);

// Translates the texts of Root and of everything in it under Context now.
void TranslateWindowTexts(QWidget* Root, const char* Context);

// The (context, English text) pairs of the texts that Root shows, as the
// translation finds them; for tests that check that every text is translated.
std::vector<std::pair<QString, QString>> WindowTexts(QWidget* Root, const char* Context);
