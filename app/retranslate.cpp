// SPDX-License-Identifier: GPL-3.0-or-later
#include "retranslate.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QVariant>

namespace {

constexpr char ContextProperty[] = "vantorTextContext";

QSet<QByteArray>& Classes() {
  static QSet<QByteArray> Set;
  return Set;
}

// One translatable text of an object: where it is read and written, and the
// properties that keep its English source and the text set last.
struct TSlot {
  QObject* Object;
  QByteArray Name;  // property name, or "tab<N>" of a tab widget
};

QString ReadSlot(const TSlot& S) {
  if (S.Name.startsWith("tab")) {
    auto* Tabs = static_cast<QTabWidget*>(S.Object);
    return Tabs->tabText(S.Name.mid(3).toInt());
  }
  return S.Object->property(S.Name.constData()).toString();
}

void WriteSlot(const TSlot& S, const QString& Text) {
  if (S.Name.startsWith("tab")) {
    auto* Tabs = static_cast<QTabWidget*>(S.Object);
    Tabs->setTabText(S.Name.mid(3).toInt(), Text);
    return;
  }
  S.Object->setProperty(S.Name.constData(), Text);
}

// The translatable texts of one object.
std::vector<TSlot> SlotsOf(QObject* Object) {
  std::vector<TSlot> Result;
  auto Add = [&](const char* Name) { Result.push_back({Object, Name}); };
  if (auto* Action = qobject_cast<QAction*>(Object)) {
    if (Action->isSeparator()) return Result;
    Add("text");
    Add("iconText");
    Add("toolTip");
    Add("statusTip");
    return Result;
  }
  auto* Widget = qobject_cast<QWidget*>(Object);
  if (!Widget) return Result;
  if (Widget->isWindow()) Add("windowTitle");
  Add("toolTip");
  Add("statusTip");
  Add("accessibleName");
  Add("accessibleDescription");
  if (qobject_cast<QLabel*>(Widget) || qobject_cast<QAbstractButton*>(Widget)) Add("text");
  if (qobject_cast<QLineEdit*>(Widget) || qobject_cast<QPlainTextEdit*>(Widget))
    Add("placeholderText");
  if (qobject_cast<QGroupBox*>(Widget) || qobject_cast<QMenu*>(Widget)) Add("title");
  if (auto* Tabs = qobject_cast<QTabWidget*>(Widget))
    for (int I = 0; I < Tabs->count(); ++I)
      Result.push_back({Object, QByteArray("tab") + QByteArray::number(I)});
  return Result;
}

// Texts that are not words: numbers, units of one symbol, the unknown mark.
bool HasWords(const QString& Text) {
  int Letters = 0;
  for (QChar C : Text)
    if (C.isLetter()) ++Letters;
  return Letters >= 2;
}

template <class F>
void ForEachSlot(QWidget* Root, F&& Visit) {
  QList<QObject*> Objects{Root};
  Objects += Root->findChildren<QObject*>();
  // A window's actions need not be its children (menus made elsewhere).
  for (QAction* A : Root->actions())
    if (!Objects.contains(A)) Objects.append(A);
  for (QObject* Object : Objects)
    for (const TSlot& S : SlotsOf(Object)) Visit(S);
}

QByteArray SourceProperty(const TSlot& S) {
  return "vantorSource_" + S.Name;
}
QByteArray ShownProperty(const TSlot& S) {
  return "vantorShown_" + S.Name;
}

// The English source of a slot: the text the program set, unless the text
// shown is the translation set here last.
QString SourceOf(const TSlot& S) {
  const QString Current = ReadSlot(S);
  const QVariant Shown = S.Object->property(ShownProperty(S).constData());
  if (Shown.isValid() && Shown.toString() == Current)
    return S.Object->property(SourceProperty(S).constData()).toString();
  return Current;
}

// Catches the showing of registered windows and every change of language.
class TWindowTranslator : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* Object, QEvent* Event) override {
    const QEvent::Type Type = Event->type();
    if (Type != QEvent::LanguageChange && Type != QEvent::Show) return false;
    auto* Widget = qobject_cast<QWidget*>(Object);
    if (!Widget || !Widget->isWindow()) return false;
    QByteArray Context = Widget->property(ContextProperty).toByteArray();
    if (Context.isEmpty()) {
      const QByteArray Class = Widget->metaObject()->className();
      if (!Classes().contains(Class)) return false;
      Context = Class;
    }
    TranslateWindowTexts(Widget, Context.constData());
    return false;
  }
};

void InstallFilter() {
  static TWindowTranslator* Filter = nullptr;
  if (Filter || !QCoreApplication::instance()) return;
  Filter = new TWindowTranslator(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(Filter);
}

}  // namespace

void RegisterTranslatedClass(const char* ClassName) {
  Classes().insert(ClassName);
  InstallFilter();
}

void RegisterTranslatedWindow(QWidget* Window, const char* Context) {
  Window->setProperty(ContextProperty, QByteArray(Context));
  InstallFilter();
  TranslateWindowTexts(Window, Context);
}

void TranslateWindowTexts(QWidget* Root, const char* Context) {
  ForEachSlot(Root, [Context](const TSlot& S) {
    const QString Source = SourceOf(S);
    if (!HasWords(Source)) return;
    const QString Text = QCoreApplication::translate(Context, Source.toUtf8().constData());
    S.Object->setProperty(SourceProperty(S).constData(), Source);
    S.Object->setProperty(ShownProperty(S).constData(), Text);
    if (Text != ReadSlot(S)) WriteSlot(S, Text);
  });
}

std::vector<std::pair<QString, QString>> WindowTexts(QWidget* Root, const char* Context) {
  std::vector<std::pair<QString, QString>> Texts;
  ForEachSlot(Root, [&](const TSlot& S) {
    const QString Source = SourceOf(S);
    if (!HasWords(Source)) return;
    const std::pair<QString, QString> Entry{QString::fromLatin1(Context), Source};
    if (std::find(Texts.begin(), Texts.end(), Entry) == Texts.end()) Texts.push_back(Entry);
  });
  return Texts;
}
