// SPDX-License-Identifier: GPL-3.0-or-later
#include "qxedit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "collection.h"
#include "datetime.h"
#include "textutil.h"

namespace {

struct TShownMessage {
  TMsgType Type;
  std::string Text;
};

// Collects the messages of the core for as long as it lives.
class TMessageLog {
 public:
  TMessageLog() {
    Saved = SetMessageSink([this](TMsgType Type, const std::string& Text, TMsgButtons) {
      Shown.push_back({Type, Text});
      return TMsgResult::Ok;
    });
  }
  ~TMessageLog() { SetMessageSink(Saved); }
  std::vector<TShownMessage> Shown;

 private:
  TMessageSink Saved;
};

// Key presses as the window system delivers them: a press and a release
// through the application, with the text the key types.
QString KeyText(Qt::Key Key, Qt::KeyboardModifiers Mods) {
  if ((Mods & Qt::ControlModifier) && Key >= Qt::Key_A && Key <= Qt::Key_Z)
    return QString(QChar(static_cast<char16_t>(Key - Qt::Key_A + 1)));
  switch (Key) {
    case Qt::Key_Backspace:
      return QStringLiteral("\b");
    case Qt::Key_Tab:
      return QStringLiteral("\t");
    case Qt::Key_Return:
      return QStringLiteral("\r");
    case Qt::Key_Escape:
      return QStringLiteral("\x1b");
    default:
      break;
  }
  if (Key >= Qt::Key_Space && Key <= Qt::Key_AsciiTilde) {
    const QChar C(static_cast<char16_t>(Key));
    return QString(Mods & Qt::ShiftModifier ? C : C.toLower());
  }
  return QString();
}

void SendKey(QWidget* Widget, Qt::Key Key, Qt::KeyboardModifiers Mods, const QString& Text) {
  QKeyEvent Press(QEvent::KeyPress, Key, Mods, Text);
  QApplication::sendEvent(Widget, &Press);
  QKeyEvent Release(QEvent::KeyRelease, Key, Mods, Text);
  QApplication::sendEvent(Widget, &Release);
}

void KeyClick(QWidget* Widget, Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
  SendKey(Widget, Key, Mods, KeyText(Key, Mods));
}

// Types each character of Text; letters keep their case.
void KeyClicks(QWidget* Widget, const QString& Text) {
  for (const QChar C : Text) {
    const Qt::Key Key = static_cast<Qt::Key>(C.toUpper().unicode());
    const Qt::KeyboardModifiers Mods = C.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    SendKey(Widget, Key, Mods, QString(C));
  }
}

enum class TField { Fv, Int, Pct, Date };

std::unique_ptr<TQxEdit> MakeField(TField Kind) {
  switch (Kind) {
    case TField::Fv:
      return std::make_unique<TEditFv>();
    case TField::Int:
      return std::make_unique<TEditInt>();
    case TField::Pct:
      return std::make_unique<TEditPct>();
    case TField::Date:
      return std::make_unique<TEditDate>();
  }
  return nullptr;
}

class EditFieldTest : public ::testing::Test {
 protected:
  // The texts below are spelt with a point, whatever the tests' locale.
  void SetUp() override { SetDecimalSeparator('.'); }
  void TearDown() override {
    ResetDecimalSeparator();
    SetUnknownChar('#');
  }
};

}  // namespace

TEST_F(EditFieldTest, EditFiltersTypedCharacters) {
  struct TCase {
    TField Kind;
    char Separator;
    const char* Typed;
    const char* Shown;
  };
  const TCase Cases[] = {
      {TField::Fv, '.', "1e-5-", "1E-5"},
      {TField::Fv, '.', "2E3e", "2E3"},
      {TField::Fv, '.', "+1+-", "+1-"},
      {TField::Fv, '.', "1.5.", "1.5"},
      {TField::Fv, '.', "1,5", "15"},
      {TField::Fv, ',', "1.5", "15"},
      {TField::Fv, ',', "1,5,2", "1,52"},
      {TField::Fv, '.', "1a %x#2", "12"},
      {TField::Int, '.', "1e2", "12"},
      {TField::Int, '.', "-1.5.-", "-1.5"},
      {TField::Int, ',', "1.5,5", "15,5"},
      {TField::Pct, '.', "-+12.5", "12.5"},
      {TField::Pct, '.', "50 %", "50"},
      {TField::Date, '.', "22.11/2033", "2211/2033"},
      {TField::Date, '.', "2033-11-22e,", "2033-11-22"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    SetDecimalSeparator(Case.Separator);
    auto Field = MakeField(Case.Kind);
    KeyClicks(Field.get(), QString::fromLatin1(Case.Typed));
    EXPECT_EQ(Field->text().toStdString(), Case.Shown);
  }
}

TEST_F(EditFieldTest, ControlKeysFollowTheFilter) {
  struct TCase {
    const char* Name;
    TField Kind;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    const char* Shown;
    const char* Clipboard;
  };
  // Every field starts as "12" with the 2 selected; the clipboard holds "34".
  const TCase Cases[] = {
      {"paste", TField::Fv, Qt::Key_V, Qt::ControlModifier, "134", "34"},
      {"cut", TField::Int, Qt::Key_X, Qt::ControlModifier, "1", "2"},
      {"copy", TField::Pct, Qt::Key_C, Qt::ControlModifier, "12", "34"},
      {"select all", TField::Fv, Qt::Key_A, Qt::ControlModifier, "12", "34"},
      {"backspace", TField::Date, Qt::Key_Backspace, Qt::NoModifier, "1", "34"},
      {"date paste", TField::Date, Qt::Key_V, Qt::ControlModifier, "134", "34"},
      {"date copy", TField::Date, Qt::Key_C, Qt::ControlModifier, "12", "34"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QApplication::clipboard()->setText(QStringLiteral("34"));
    auto Field = MakeField(Case.Kind);
    Field->setText(QStringLiteral("12"));
    Field->setSelection(1, 1);
    KeyClick(Field.get(), Case.Key, Case.Mods);
    // Select all would make the 5 replace the whole text.
    if (Case.Key == Qt::Key_A) KeyClick(Field.get(), Qt::Key_End);
    EXPECT_EQ(Field->text().toStdString(), Case.Shown);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Case.Clipboard);
  }
}

TEST_F(EditFieldTest, CtrlDeleteMakesTheValueUnknown) {
  for (const char Unknown : {'#', '?'}) {
    SetUnknownChar(Unknown);
    TEditFv Field;
    KeyClicks(&Field, QStringLiteral("12"));
    KeyClick(&Field, Qt::Key_Home);
    KeyClick(&Field, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Field.text(), QString(QChar(Unknown)));
    EXPECT_FALSE(Field.Known());
    EXPECT_TRUE(IsUnknownFv(Field.GetValue()));
  }
}

TEST_F(EditFieldTest, KeysOnAnUnknownValue) {
  struct TCase {
    const char* Name;
    Qt::Key Key;
    const char* Shown;
    bool Known;
  };
  const TCase Cases[] = {
      {"digit", Qt::Key_3, "3", true},
      {"delete", Qt::Key_Delete, "", true},
      {"backspace", Qt::Key_Backspace, "", true},
      {"arrow", Qt::Key_Left, "#", false},
      {"letter", Qt::Key_Q, "#", false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TEditFv Field;
    KeyClick(&Field, Qt::Key_Delete, Qt::ControlModifier);
    KeyClick(&Field, Case.Key);
    EXPECT_EQ(Field.text().toStdString(), Case.Shown);
    EXPECT_EQ(Field.Known(), Case.Known);
  }
  TEditFv Field;
  KeyClick(&Field, Qt::Key_Delete, Qt::ControlModifier);
  KeyClick(&Field, Qt::Key_3);
  EXPECT_DOUBLE_EQ(Field.GetValue().Value, 3);
}

TEST_F(EditFieldTest, CtrlDeleteWithoutUnknownShowsTheMessage) {
  TMessageLog Log;
  TEditFv Field;
  Field.ValidEnabled = false;
  KeyClicks(&Field, QStringLiteral("12"));
  KeyClick(&Field, Qt::Key_Home);
  KeyClick(&Field, Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(Log.Shown.size(), 1u);
  EXPECT_EQ(Log.Shown[0].Type, TMsgType::Information);
  EXPECT_EQ(Log.Shown[0].Text, "You cannot enter 'unknown' in this field.");
  EXPECT_EQ(Field.text(), QStringLiteral("12"));
  EXPECT_TRUE(Field.Known());
  // Plain Delete still deletes.
  KeyClick(&Field, Qt::Key_Delete);
  EXPECT_EQ(Field.text(), QStringLiteral("2"));
}

TEST_F(EditFieldTest, ValueFieldShowsValuesInTheirNotation) {
  for (const char* Text : {"3.50", "12.3E5", "0012"}) {
    SCOPED_TRACE(Text);
    TFvRec V;
    ASSERT_TRUE(ParseFv(Text, V));
    TEditFv Field;
    Field.SetValue(V);
    EXPECT_EQ(Field.text().toStdString(), FormatFv(V));
    EXPECT_TRUE(SameFv(Field.GetValue(), V));
  }
  // The model may hold an unknown value even where the user cannot enter one.
  TEditFv Field;
  Field.ValidEnabled = false;
  Field.SetValue(UnknownFv);
  EXPECT_EQ(Field.text(), QStringLiteral("#"));
  EXPECT_TRUE(IsUnknownFv(Field.GetValue()));
  // Pasted text is not filtered; what is not a number reads as unknown.
  TEditFv Pasted;
  Pasted.setText(QStringLiteral("1-2-3"));
  EXPECT_TRUE(IsUnknownFv(Pasted.GetValue()));
}

TEST_F(EditFieldTest, IntegerFieldReadsWholeNumbersOnly) {
  struct TCase {
    const char* Text;
    bool Valid;
    int32_t Value;
  };
  const TCase Cases[] = {
      {"42", true, 42},   {" -7 ", true, -7}, {"2147483647", true, 2147483647},
      {"12.5", false, 0}, {"", false, 0},     {"2147483648", false, 0},
      {"1E2", false, 0},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    TEditInt Field;
    Field.setText(QString::fromLatin1(Case.Text));
    if (Case.Valid) {
      EXPECT_EQ(Field.GetValue(), Case.Value);
    } else {
      try {
        Field.GetValue();
        ADD_FAILURE() << "no conversion error";
      } catch (const EConvertError& E) {
        EXPECT_EQ(E.what(), "'" + std::string(Case.Text) + "' is not a valid integer value");
      }
    }
  }
  TEditInt Field;
  Field.SetValue(-15);
  EXPECT_EQ(Field.text(), QStringLiteral("-15"));
}

TEST_F(EditFieldTest, PercentageFieldFormsAndReads) {
  struct TCase {
    uint16_t Pct;
    bool IntPct;
    bool AddPctSign;
    const char* Shown;
  };
  const TCase Cases[] = {
      {1250, false, false, "12.5"}, {1250, true, false, "12"},   {1250, true, true, "12 %"},
      {1350, true, false, "14"},    {5000, false, true, "50 %"}, {3333, false, false, "33.33"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Shown);
    TEditPct Field;
    Field.SetIntPct(Case.IntPct);
    Field.SetAddPctSign(Case.AddPctSign);
    Field.SetPct(Case.Pct);
    EXPECT_EQ(Field.text().toStdString(), Case.Shown);
  }

  TEditPct Field;
  KeyClicks(&Field, QStringLiteral("12.5"));
  EXPECT_EQ(Field.Pct(), 1250);
  // Changing the form re-writes the value read from the text.
  Field.SetIntPct(true);
  EXPECT_EQ(Field.text(), QStringLiteral("12"));
  Field.SetAddPctSign(true);
  EXPECT_EQ(Field.text(), QStringLiteral("12 %"));
  EXPECT_EQ(Field.Pct(), 1200);

  Field.setText(QStringLiteral("abc"));
  EXPECT_EQ(Field.Pct(), 0);
  TMessageLog Log;
  Field.setText(QStringLiteral("150"));
  EXPECT_EQ(Field.Pct(), 10000);
  EXPECT_EQ(Log.Shown.size(), 1u);
}

class EditDateTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetShortDateFormat(); }
};

TEST_F(EditDateTest, ReadsTheTextByTheShortDateFormat) {
  struct TCase {
    const char* Format;
    const char* Text;
    bool Valid;
  };
  // All valid texts name 22 November 2033.
  const TCase Cases[] = {
      {"dd/mm/yyyy", "22/11/2033", true},  {"dd/mm/yyyy", " 22-11-2033 ", true},
      {"d/m/yy", "22/11/33", true},        {"mm/dd/yyyy", "11/22/2033", true},
      {"yyyy-mm-dd", "2033-11-22", true},  {"dd.mm.yyyy", "22.11.2033", true},
      {"dd/mm/yyyy", "11/22/2033", false}, {"dd/mm/yyyy", "31/02/2033", false},
      {"dd/mm/yyyy", "22/11", false},      {"dd/mm/yyyy", "22//11/2033", false},
      {"dd/mm/yyyy", "22.11.2033", false}, {"dd/mm/yyyy", "", false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Format) + " " + Case.Text);
    SetShortDateFormat(Case.Format);
    TEditDate Field;
    Field.setText(QString::fromLatin1(Case.Text));
    if (Case.Valid)
      EXPECT_EQ(Field.GetDate(), EncodeDate(2033, 11, 22));
    else
      EXPECT_THROW(Field.GetDate(), EConvertError);
  }
}

TEST_F(EditDateTest, ShowsTheShortDateText) {
  SetShortDateFormat("dd/mm/yyyy");
  TEditDate Field;
  Field.SetDate(EncodeDate(2033, 11, 2) + 0.75);
  EXPECT_EQ(Field.text(), QStringLiteral("02/11/2033"));
  EXPECT_EQ(Field.GetDate(), EncodeDate(2033, 11, 2));
}

TEST(MemoTest, LoadLinesShowsNoLineBelowTheText) {
  struct TCase {
    std::vector<std::string> Lines;
    const char* Shown;
    int LineCount;
  };
  const TCase Cases[] = {
      {{"First", "Second"}, "First\nSecond", 2},
      {{}, "", 1},
      {{""}, "", 1},
      {{"Only", ""}, "Only\n", 2},
      {{"Caf\xE9"}, "Café", 1},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Shown);
    TQxStrings Strings;
    Strings.Lines = Case.Lines;
    TQxMemo Memo;
    Memo.setPlainText(QStringLiteral("old"));
    Memo.LoadLines(Strings);
    EXPECT_EQ(Memo.toPlainText().toStdString(), Case.Shown);
    EXPECT_EQ(Memo.blockCount(), Case.LineCount);
  }
}

TEST(MemoTest, MaximumLengthLimitsTypingNotLoading) {
  TQxStrings Strings;
  Strings.Lines = {"0123456789", "0123456789"};
  TQxMemo Memo;
  Memo.SetMaxLength(12);
  Memo.LoadLines(Strings);
  EXPECT_EQ(Memo.toPlainText(), QStringLiteral("0123456789\n0123456789"));
  EXPECT_EQ(Memo.MaxLength(), 12);

  Memo.clear();
  KeyClicks(&Memo, QStringLiteral("abcdefghijklmnop"));
  EXPECT_EQ(Memo.toPlainText(), QStringLiteral("abcdefghijkl"));
  KeyClick(&Memo, Qt::Key_Backspace);
  QApplication::clipboard()->setText(QStringLiteral("xyz"));
  KeyClick(&Memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Memo.toPlainText(), QStringLiteral("abcdefghijkx"));
}

namespace {

// Records the keys that reach the control's own key handling.
template <class TBase>
class TKeyLog : public TBase {
 public:
  using TBase::TBase;
  std::vector<int> Keys;

 protected:
  void keyPressEvent(QKeyEvent* Event) override {
    Keys.push_back(Event->key());
    TBase::keyPressEvent(Event);
  }
};

template <class TControl>
void CheckWantTab(const char* Name) {
  for (const bool WantTab : {false, true}) {
    SCOPED_TRACE(std::string(Name) + (WantTab ? " wanting Tab" : ""));
    QWidget Window;
    auto* Layout = new QVBoxLayout(&Window);
    auto* Control = new TKeyLog<TControl>(&Window);
    auto* Next = new QLineEdit(&Window);
    Layout->addWidget(Control);
    Layout->addWidget(Next);
    Control->WantTab = WantTab;
    Window.show();
    Control->setFocus();
    ASSERT_EQ(Window.focusWidget(), Control);
    KeyClick(Control, Qt::Key_Tab);
    EXPECT_EQ(Window.focusWidget(), WantTab ? static_cast<QWidget*>(Control) : Next);
    EXPECT_EQ(Control->Keys, WantTab ? std::vector<int>{Qt::Key_Tab} : std::vector<int>{});
  }
}

}  // namespace

TEST(EditWantTabTest, TabReachesTheControlInsteadOfMovingTheFocus) {
  CheckWantTab<TQxEdit>("edit");
  CheckWantTab<TQxCombobox>("combo box");
  CheckWantTab<TEditFv>("value field");
}

// The maximum length stops input, not the text the program shows: a longer
// loaded text stays whole, can be shortened, and takes no more characters.
TEST(EditMaxLengthTest, LimitsWhatTheUserAddsNotWhatTheProgramSets) {
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TQxEdit>()> Make;
    QString Loaded;
    QString Typed;
    QString AfterTyping;
  };
  const TCase Cases[] = {
      {"text", [] { return std::make_unique<TQxEdit>(); }, "Electric kettle 1.7 l", "x",
       "Electric kettle 1.7 l"},
      {"value", [] { return std::make_unique<TEditFv>(); }, "0.000123456789", "1",
       "0.000123456789"},
      {"integer", [] { return std::make_unique<TEditInt>(); }, "1234567", "8", "1234567"},
      {"percentage", [] { return std::make_unique<TEditPct>(); }, "12.34", "5", "12.34"},
      {"date", [] { return std::make_unique<TEditDate>(); }, "05.03.2024", "1", "05.03.2024"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::unique_ptr<TQxEdit> Edit = Case.Make();
    Edit->SetMaxLength(4);
    Edit->setText(Case.Loaded);
    EXPECT_EQ(Edit->text(), Case.Loaded);
    EXPECT_FALSE(Edit->isModified());
    Edit->end(false);
    KeyClicks(Edit.get(), Case.Typed);
    EXPECT_EQ(Edit->text(), Case.AfterTyping);
    // Shortening is always possible, and typing over a selection too.
    KeyClick(Edit.get(), Qt::Key_Backspace);
    EXPECT_EQ(Edit->text(), Case.Loaded.chopped(1));
    Edit->selectAll();
    KeyClicks(Edit.get(), QStringLiteral("123456"));
    EXPECT_EQ(Edit->text(), QStringLiteral("1234"));
  }
}

TEST(EditMaxLengthTest, PastedTextIsCutToTheRoomLeft) {
  TQxEdit Edit;
  Edit.SetMaxLength(6);
  Edit.setText(QStringLiteral("abcd"));
  Edit.setCursorPosition(2);
  QApplication::clipboard()->setText(QStringLiteral("XYZ"));
  KeyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit.text(), QStringLiteral("abXYcd"));
  EXPECT_EQ(Edit.cursorPosition(), 4);
  EXPECT_TRUE(Edit.isModified());
  // Without a limit nothing is cut.
  Edit.SetMaxLength(0);
  KeyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit.text(), QStringLiteral("abXYXYZcd"));
}
