// SPDX-License-Identifier: GPL-3.0-or-later
#include "qxedit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "collection.h"
#include "datetime.h"
#include "qttext.h"
#include "textutil.h"

namespace {

// The character code a key press types, as the filters judge it, or nothing
// for keys that type no character.
std::optional<char16_t> TypedChar(const QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Backspace:
      return u'\b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return u'\t';
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return u'\r';
    case Qt::Key_Escape:
      return char16_t(27);
    default:
      break;
  }
  const Qt::KeyboardModifiers Mods = Event->modifiers();
  // Ctrl with Alt is AltGr on many keyboards, which types ordinary text.
  if ((Mods & Qt::ControlModifier) && !(Mods & Qt::AltModifier)) {
    if (Event->key() >= Qt::Key_A && Event->key() <= Qt::Key_Z)
      return static_cast<char16_t>(Event->key() - Qt::Key_A + 1);
    return std::nullopt;
  }
  const QString Text = Event->text();
  if (Text.isEmpty()) return std::nullopt;
  return Text.at(0).unicode();
}

constexpr char16_t CtrlV = 22;
constexpr char16_t CtrlX = 24;

// Backspace, Tab, Return, Ctrl+V, Ctrl+X, Escape and the digits.
bool AlwaysAccepted(char16_t C) {
  return C == u'\b' || C == u'\t' || C == u'\r' || C == CtrlV || C == CtrlX || C == 27 ||
         (C >= u'0' && C <= u'9');
}

enum class TFilter { Int, Pct, Fv };

// Whether C may be typed into Text; an exponent "e" comes back as "E".
bool AcceptNumberChar(TFilter Kind, const QString& Text, char16_t& C) {
  if (AlwaysAccepted(C)) return true;
  if (C == u'+' || C == u'-') return Kind != TFilter::Pct && !Text.contains(QChar(C));
  if (C == u',' || C == u'.')
    return C == static_cast<unsigned char>(DecimalSeparator()) && !Text.contains(QChar(C));
  if (Kind == TFilter::Fv && (C == u'e' || C == u'E')) {
    C = u'E';
    return !Text.contains(QLatin1Char('E'));
  }
  return false;
}

bool AcceptDateChar(char16_t C) {
  return AlwaysAccepted(C) || C == u'-' || C == u'/';
}

bool IsTab(const QKeyEvent* Event) {
  return Event->key() == Qt::Key_Tab || Event->key() == Qt::Key_Backtab;
}

bool IsBlankOrControl(QChar C) {
  return C.unicode() <= u' ';
}

}  // namespace

// Cuts what an edit inserts to the room the maximum length leaves. Qt runs
// it after every change of the text, user edits and program texts alike;
// program texts pass unchanged.
class TLengthLimit : public QValidator {
 public:
  explicit TLengthLimit(TQxEdit* AEdit) : QValidator(AEdit), Edit(AEdit) {}

  State validate(QString& Input, int& Pos) const override {
    const QString& Old = Edit->Accepted;
    const qsizetype Max = Edit->FMaxLength;
    if (Edit->SettingText || Max <= 0 || Input.size() <= Max || Input.size() <= Old.size())
      return Acceptable;
    // The change replaced Old's middle by the new text between the common
    // beginning and end.
    const qsizetype Shorter = std::min(Old.size(), Input.size());
    qsizetype Head = 0;
    while (Head < Shorter && Old.at(Head) == Input.at(Head)) ++Head;
    qsizetype Tail = 0;
    while (Tail < Shorter - Head &&
           Old.at(Old.size() - 1 - Tail) == Input.at(Input.size() - 1 - Tail))
      ++Tail;
    const qsizetype Room = std::max<qsizetype>(0, Max - (Head + Tail));
    const QString Inserted = Input.mid(Head, Input.size() - Head - Tail).left(Room);
    Input = Old.left(Head) + Inserted + Old.right(Tail);
    Pos = static_cast<int>(Head + Inserted.size());
    return Acceptable;
  }

 private:
  TQxEdit* Edit;
};

TQxEdit::TQxEdit(QWidget* Parent) : QLineEdit(Parent) {
  setValidator(new TLengthLimit(this));
  connect(this, &QLineEdit::textChanged, this, [this] { Accepted = text(); });
  // A cut input replaces the text as a whole, which Qt does not count as a
  // modification by itself.
  connect(this, &QLineEdit::textEdited, this, [this] { setModified(true); });
}

void TQxEdit::setText(const QString& Text) {
  SettingText = true;
  QLineEdit::setText(Text);
  SettingText = false;
  Accepted = text();
}

std::string TQxEdit::GetTrimmedText() const {
  const QString Text = text();
  qsizetype First = 0;
  qsizetype Last = Text.size();
  while (First < Last && IsBlankOrControl(Text.at(First))) ++First;
  while (Last > First && IsBlankOrControl(Text.at(Last - 1))) --Last;
  return CoreStr(Text.mid(First, Last - First));
}

bool TQxEdit::focusNextPrevChild(bool Next) {
  // Answering false makes QWidget::event hand the Tab key to keyPressEvent.
  return WantTab ? false : QLineEdit::focusNextPrevChild(Next);
}

void TQxEdit::keyPressEvent(QKeyEvent* Event) {
  QLineEdit::keyPressEvent(Event);
  // An ignored Tab would travel to the parent, which moves the focus.
  if (WantTab && IsTab(Event)) Event->accept();
}

TQxCombobox::TQxCombobox(QWidget* Parent) : QComboBox(Parent) {}

bool TQxCombobox::focusNextPrevChild(bool Next) {
  return WantTab ? false : QComboBox::focusNextPrevChild(Next);
}

void TQxCombobox::keyPressEvent(QKeyEvent* Event) {
  QComboBox::keyPressEvent(Event);
  if (WantTab && IsTab(Event)) Event->accept();
}

TQxMemo::TQxMemo(QWidget* Parent) : QPlainTextEdit(Parent) {}

int TQxMemo::Room() const {
  if (FMaxLength <= 0) return std::numeric_limits<int>::max();
  const int Length = document()->characterCount() - 1;
  const QTextCursor Cursor = textCursor();
  const int Selected = Cursor.selectionEnd() - Cursor.selectionStart();
  // Typing over a selection never makes the text longer, even when a loaded
  // text is longer than the limit.
  return std::max(FMaxLength - (Length - Selected), Selected);
}

void TQxMemo::keyPressEvent(QKeyEvent* Event) {
  const std::optional<char16_t> C = TypedChar(Event);
  const bool Adds = C && (*C >= u' ' || *C == u'\r' || *C == u'\t');
  if (Adds && Room() < 1) return;
  QPlainTextEdit::keyPressEvent(Event);
}

void TQxMemo::insertFromMimeData(const QMimeData* Source) {
  if (FMaxLength <= 0 || !Source->hasText()) {
    QPlainTextEdit::insertFromMimeData(Source);
    return;
  }
  textCursor().insertText(Source->text().left(Room()));
  ensureCursorVisible();
}

void TQxMemo::LoadLines(const TQxStrings& Strings) {
  setUpdatesEnabled(false);
  if (FMaxLength > 0) FMaxLength += 100;
  // Every line ends with a break, and the break after the last one goes
  // again, so the memo shows no empty line below the text.
  QString Text;
  for (const std::string& Line : Strings.Lines) Text += QtText(Line) + QLatin1Char('\n');
  if (!Strings.Lines.empty()) Text.chop(1);
  setPlainText(Text);
  setUpdatesEnabled(true);
  if (FMaxLength > 2) FMaxLength -= 100;
}

TEditFv::TEditFv(QWidget* Parent) : TQxEdit(Parent) {}

void TEditFv::SetKnown(bool Value) {
  if (!ValidEnabled || Value == FKnown) return;
  FKnown = Value;
  setText(Value ? QString() : QtText(std::string(1, UnknownChar())));
  update();
}

TFvRec TEditFv::GetValue() const {
  TFvRec V = UnknownFv;
  if (FKnown) ParseFv(CoreStr(text()), V);
  return V;
}

void TEditFv::SetValue(const TFvRec& V) {
  if (IsUnknownFv(V)) {
    setText(QtText(std::string(1, UnknownChar())));
    FKnown = false;
  } else {
    setText(QtText(FormatFv(V)));
    FKnown = true;
  }
}

void TEditFv::keyPressEvent(QKeyEvent* Event) {
  const Qt::KeyboardModifiers Mods =
      Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (Event->key() == Qt::Key_Delete && Mods == Qt::ControlModifier) {
    if (ValidEnabled)
      SetKnown(false);
    else
      ShowMessage(TMsgType::Information, "You cannot enter 'unknown' in this field.");
    // Qt would delete the word after the caret; the field keeps its text
    // either way.
    return;
  }
  if (Event->key() == Qt::Key_Delete && Mods == Qt::NoModifier && ValidEnabled) SetKnown(true);

  std::optional<char16_t> C = TypedChar(Event);
  if (!C) {
    TQxEdit::keyPressEvent(Event);
    return;
  }
  if (!AcceptNumberChar(TFilter::Fv, text(), *C)) return;
  // Typing over the unknown character starts from an empty text; Escape,
  // Tab and Enter type nothing and leave it.
  if (*C != 27 && *C != u'\t' && *C != u'\r') SetKnown(true);
  if (*C == u'E' && Event->text() != QStringLiteral("E")) {
    QKeyEvent Upper(Event->type(), Qt::Key_E, Event->modifiers() | Qt::ShiftModifier,
                    QStringLiteral("E"), Event->isAutoRepeat(), Event->count());
    TQxEdit::keyPressEvent(&Upper);
    return;
  }
  TQxEdit::keyPressEvent(Event);
}

TEditInt::TEditInt(QWidget* Parent) : TQxEdit(Parent) {}

int32_t TEditInt::GetValue() const {
  const QString Text = text();
  bool Ok = false;
  const int32_t Value = Text.trimmed().toInt(&Ok, 10);
  if (!Ok) throw EConvertError(FormatMsg("'%s' is not a valid integer value", CoreStr(Text)));
  return Value;
}

void TEditInt::SetValue(int32_t Value) {
  setText(QString::number(Value));
}

void TEditInt::keyPressEvent(QKeyEvent* Event) {
  std::optional<char16_t> C = TypedChar(Event);
  if (C && !AcceptNumberChar(SignsAllowed() ? TFilter::Int : TFilter::Pct, text(), *C)) return;
  TQxEdit::keyPressEvent(Event);
}

TEditPct::TEditPct(QWidget* Parent) : TEditInt(Parent) {}

uint16_t TEditPct::Pct() const {
  int16_t P = 0;
  ParsePercent(CoreStr(text()), P);
  return static_cast<uint16_t>(P);
}

void TEditPct::SetPct(uint16_t Value) {
  setText(QtText(FormatPercent(static_cast<int16_t>(Value), FIntPct, FAddPctSign)));
}

void TEditPct::SetAddPctSign(bool Value) {
  if (Value == FAddPctSign) return;
  const uint16_t P = Pct();
  FAddPctSign = Value;
  SetPct(P);
}

void TEditPct::SetIntPct(bool Value) {
  if (Value == FIntPct) return;
  const uint16_t P = Pct();
  FIntPct = Value;
  SetPct(P);
}

TEditDate::TEditDate(QWidget* Parent) : TQxEdit(Parent) {}

double TEditDate::GetDate() const {
  double Date = 0;
  const std::string Text = CoreStr(text());
  if (!TryStrToDate(Text, Date)) throw EConvertError(FormatMsg("'%s' is not a valid date", Text));
  return Date;
}

void TEditDate::SetDate(double Date) {
  setText(QtText(FormatShortDate(Date)));
}

void TEditDate::keyPressEvent(QKeyEvent* Event) {
  const std::optional<char16_t> C = TypedChar(Event);
  if (C && !AcceptDateChar(*C)) return;
  TQxEdit::keyPressEvent(Event);
}

bool TryStrToDate(std::string_view Text, double& Date) {
  const std::string Format = ShortDateFormat();
  // The order of day, month and year, and the separators the format uses.
  std::string Order;
  std::string Separators = "/-";
  for (const char F : Format) {
    const char Lower = static_cast<char>(F | 0x20);
    if (Lower == 'd' || Lower == 'm' || Lower == 'y') {
      if (Order.find(Lower) == std::string::npos) Order += Lower;
    } else if (F != ' ') {
      Separators += F;
    }
  }
  if (Order.size() != 3) return false;

  size_t First = 0;
  size_t Last = Text.size();
  while (First < Last && static_cast<unsigned char>(Text[First]) <= ' ') ++First;
  while (Last > First && static_cast<unsigned char>(Text[Last - 1]) <= ' ') --Last;
  std::vector<std::string> Numbers(1);
  for (size_t I = First; I < Last; ++I) {
    const char C = Text[I];
    if (C >= '0' && C <= '9') {
      if (Numbers.back().size() >= 4) return false;
      Numbers.back() += C;
    } else if (Separators.find(C) != std::string::npos && !Numbers.back().empty()) {
      Numbers.emplace_back();
    } else {
      return false;
    }
  }
  if (Numbers.size() != 3 || Numbers.back().empty()) return false;

  int Day = 0, Month = 0, Year = 0;
  bool ShortYear = false;
  for (size_t I = 0; I < 3; ++I) {
    const int N = std::stoi(Numbers[I]);
    if (Order[I] == 'd') Day = N;
    if (Order[I] == 'm') Month = N;
    if (Order[I] == 'y') {
      Year = N;
      ShortYear = Numbers[I].size() <= 2;
    }
  }
  if (ShortYear) {
    int ThisYear = 0, M = 0, D = 0;
    DecodeDate(Today(), ThisYear, M, D);
    Year += ThisYear - ThisYear % 100;
    if (Year < ThisYear - 50) Year += 100;
    if (Year > ThisYear + 49) Year -= 100;
  }
  if (!IsValidDate(Year, Month, Day)) return false;
  Date = EncodeDate(Year, Month, Day);
  return true;
}
