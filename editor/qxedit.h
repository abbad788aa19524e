// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdint>
#include <string>

#include "fvrec.h"
#include "qxerrors.h"

class TQxStrings;

// The edit controls for typed input. Each changes only what it declares; the
// caret, selection, clipboard and modification mark are the Qt control's.
// The maximum length is the controls' own: it limits what the user types,
// pastes or drops, never a text the program sets (Qt's own maximum length
// would cut a longer loaded text, and one edit would then store it cut). Texts cross to the core as
// Windows-1252 and are held by the widgets as QString.
//
// The numeric and date fields filter what the user types, one character at a
// time, before the control inserts it. A key press counts as a typed character
// when it would type one on a desktop keyboard: Backspace (8), Tab (9), Return
// and Enter (13), Escape (27), Ctrl with a letter (the control codes 1 to 26,
// so Ctrl+V is 22 and Ctrl+X is 24) and every key that produces text. Other
// keys (arrows, Home, End, Delete, Shift+Insert, Ctrl+Insert, function keys)
// type nothing and reach the control unfiltered. A refused character is
// dropped: the control never sees the key. Since Ctrl+C, Ctrl+A and Ctrl+Z are
// control codes outside the accepted set, these shortcuts do nothing in the
// filtered fields; Ctrl+Insert still copies.
//
// Pasted text is not filtered, so a field may hold any text; reading a value
// converts it and reports texts that are not values.

// A text of an integer or date field that is not an integer or a date.
class EConvertError : public EQxError {
 public:
  using EQxError::EQxError;
};

// A single-line edit that can take the Tab key for itself.
class TQxEdit : public QLineEdit {
 public:
  explicit TQxEdit(QWidget* Parent = nullptr);

  // When set, Tab and Shift+Tab reach keyPressEvent instead of moving the
  // focus to the next control.
  bool WantTab = false;

  // The most characters the user may bring the text to by typing, pasting or
  // dropping; 0 means no limit. Input beyond it is cut to the room left; a
  // longer text set by the program stays whole and may still be shortened.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value) { FMaxLength = Value < 0 ? 0 : Value; }

  // Text set by the program: never cut, and not modified. Set texts through
  // this class: a text set through a QLineEdit pointer counts as input.
  void setText(const QString& Text);

  // The text without leading and trailing blanks and control characters,
  // in Windows-1252.
  std::string GetTrimmedText() const;

 protected:
  bool focusNextPrevChild(bool Next) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  friend class TLengthLimit;
  int FMaxLength = 0;
  // The text before the change being validated, and whether the program
  // is setting the text.
  QString Accepted;
  bool SettingText = false;
};

// A multi-line edit. MaxLength limits what the user types or pastes, in
// characters (a line break counts as one); 0 means no limit. Text set by the
// program is never cut.
class TQxMemo : public QPlainTextEdit {
 public:
  explicit TQxMemo(QWidget* Parent = nullptr);

  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value) { FMaxLength = Value < 0 ? 0 : Value; }

  // Shows the lines of Strings, with no empty line below the last one; an
  // empty list leaves the memo empty.
  void LoadLines(const TQxStrings& Strings);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void insertFromMimeData(const QMimeData* Source) override;

 private:
  int FMaxLength = 0;
  // Characters that may still be added in place of the selection.
  int Room() const;
};

// A drop-down list that can take the Tab key for itself.
class TQxCombobox : public QComboBox {
 public:
  explicit TQxCombobox(QWidget* Parent = nullptr);

  // When set, Tab and Shift+Tab reach keyPressEvent instead of moving the
  // focus to the next control.
  bool WantTab = false;

 protected:
  bool focusNextPrevChild(bool Next) override;
  void keyPressEvent(QKeyEvent* Event) override;
};

// A field for a value with unknown. Digits, one decimal separator, one "+",
// one "-" and one exponent "E" ("e" is typed as "E") may be typed. Ctrl+Delete
// makes the value unknown, shown as the unknown character; Delete or typing
// any accepted character makes it known again, starting from an empty text.
class TEditFv : public TQxEdit {
 public:
  explicit TEditFv(QWidget* Parent = nullptr);

  // Whether the user may make the value unknown.
  bool ValidEnabled = true;

  bool Known() const { return FKnown; }
  // Only when ValidEnabled and Value differs from Known: an empty text for a
  // known value, the unknown character for an unknown one.
  void SetKnown(bool Value);

  // The text as a value (UnknownFv for a text that is not a number), or
  // UnknownFv when the field is unknown.
  TFvRec GetValue() const;
  // Shows V in its notation, or the unknown character; ValidEnabled does not
  // matter here.
  void SetValue(const TFvRec& V);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  bool FKnown = true;
};

// A field for a whole number. It accepts the same characters as TEditFv
// without the exponent, so a decimal separator may be typed; such a text
// fails when read.
class TEditInt : public TQxEdit {
 public:
  explicit TEditInt(QWidget* Parent = nullptr);

  // The text as a 32-bit integer (blanks around allowed); throws EConvertError
  // for any other text.
  int32_t GetValue() const;
  void SetValue(int32_t Value);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  // Percentages never carry a sign.
  virtual bool SignsAllowed() const { return true; }
};

// A field for a percentage in hundredths of a percent, 0 to 10000.
class TEditPct : public TEditInt {
 public:
  explicit TEditPct(QWidget* Parent = nullptr);

  // The text as a percentage, 0 when it is not a number; a value outside 0 to
  // 100 is clamped with the messages of ParsePercent.
  uint16_t Pct() const;
  void SetPct(uint16_t Value);

  bool AddPctSign() const { return FAddPctSign; }
  bool IntPct() const { return FIntPct; }
  // Changing either re-writes the percentage read from the current text in
  // the new form.
  void SetAddPctSign(bool Value);
  void SetIntPct(bool Value);

 protected:
  bool SignsAllowed() const override { return false; }

 private:
  bool FAddPctSign = false;
  bool FIntPct = false;
};

// A field for a date in the short date format: digits, "/" and "-" may be
// typed.
class TEditDate : public TQxEdit {
 public:
  explicit TEditDate(QWidget* Parent = nullptr);

  // The text read by the short date format as a day count; throws
  // EConvertError when it is not a date.
  double GetDate() const;
  // Shows the day of Date in the short date format.
  void SetDate(double Date);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
};

// Reads Text as a date by the short date format: three numbers in the order of
// the format's day, month and year, separated by one of the format's own
// separators, "/" or "-". A year of one or two digits lies within 50 years of
// the current one. False when Text is not a valid date.
bool TryStrToDate(std::string_view Text, double& Date);
