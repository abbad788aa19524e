// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellmanager.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>
#include <cstring>

#include "collection.h"
#include "datetime.h"
#include "dialogservice.h"
#include "editview.h"
#include "qttext.h"
#include "qxclipboard.h"
#include "textutil.h"

namespace {

// Enter and the keys that type text arrive as characters; everything else,
// Tab and the Ctrl shortcuts included, as keys.
bool IsCharacter(const QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) return true;
  if (Event->modifiers() & Qt::ControlModifier) return false;
  const QString Text = Event->text();
  return !Text.isEmpty() && Text.at(0).unicode() >= 32;
}

bool HasPlainText() {
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  return Data && Data->hasText();
}

bool ClipboardHas(const QString& Format) {
  return QxClipBoard && (QxClipBoard->HasFormat(Format) || HasPlainText());
}

// The same value in the same notation; every unknown value is the same.
bool SameValue(const TFvRec& A, const TFvRec& B) {
  if (IsUnknownFv(A) || IsUnknownFv(B)) return IsUnknownFv(A) && IsUnknownFv(B);
  return SameFv(A, B);
}

}  // namespace

bool OfferKeyToManager(TCellEditor& Editor, QKeyEvent* Event) {
  TCellManager* Manager = Editor.Manager;
  if (!Manager) return true;
  // The key may end the edit and store through the host; an error of the
  // host is shown and the key goes no further.
  bool Consumed = true;
  Guarded(Manager->View, [&] {
    Consumed = IsCharacter(Event) ? Manager->KeyPress(Event) : Manager->KeyDown(Event);
  });
  // The view may have moved on and closed this editor: then the manager is
  // gone and the control, unlinked, must not act on the key any more.
  if (!Editor.Manager) {
    Event->accept();
    return true;
  }
  if (Consumed) Event->accept();
  return Consumed;
}

// ---- TCellManager

TCellManager::~TCellManager() {
  if (!Editor) return;
  if (Editor->hasFocus() && View) View->setFocus();
  if (auto* E = CellEditor()) E->Manager = nullptr;
  Editor->hide();
  // The control may be inside its own key handling right now.
  Editor->deleteLater();
}

bool TCellManager::KeyDown(QKeyEvent* Event) {
  return View->EditorKey(Event, false);
}

bool TCellManager::KeyPress(QKeyEvent* Event) {
  return View->EditorKey(Event, true);
}

bool TCellManager::StoreEditor() {
  TCellEditor* E = CellEditor();
  return E && E->StoreData();
}

void TCellManager::LoadEditor() {
  if (TCellEditor* E = CellEditor()) E->LoadData();
}

void TCellManager::PositionEditor() {
  if (Editor && Cell) Editor->setGeometry(Cell->TextRect().ToQRect());
}

void TCellManager::ShowEditor() {
  if (!Editor) return;
  PositionEditor();
  Editor->show();
  if (View->hasFocus()) Editor->setFocus();
}

bool TCellManager::GetData(void* Record) {
  return View->DoGetData(View->CurrentId(), View->CurrentCluster(), View->CurrentCell(), Record);
}

bool TCellManager::SetData(void* Data) {
  return View->DoSetData(View->CurrentId(), View->CurrentCluster(), View->CurrentCell(), Data);
}

void TCellManager::RequestToggle() {
  QCoreApplication::postEvent(View, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
}

// ---- Single-line editors

bool TSingleLineCellManager::KeyDown(QKeyEvent* Event) {
  // Copy and paste in an open editor go through the manager, so that a value
  // travels in the private format of its kind with its text beside it (a
  // text editor's manager copies and pastes as the line edit does).
  if (Event->matches(QKeySequence::Copy) && CanCopyFromEditor()) {
    CopyFromEditor();
    return true;
  }
  if (Event->matches(QKeySequence::Paste) && CanPasteIntoEditor()) {
    PasteIntoEditor();
    return true;
  }
  auto* Edit = static_cast<QLineEdit*>(Editor);
  const bool Ctrl = Event->modifiers() & Qt::ControlModifier;
  switch (Event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
      return false;
    case Qt::Key_Left:
      if (!Ctrl && (Edit->cursorPosition() != 0 || Edit->hasSelectedText())) return false;
      break;
    case Qt::Key_Right:
      if (!Ctrl && (Edit->cursorPosition() != Edit->text().size() || Edit->hasSelectedText()))
        return false;
      break;
    default:
      break;
  }
  return TCellManager::KeyDown(Event);
}

void TStrCellManager::CreateEditor() {
  Adopt(new TEditStrCell(View));
}

void TStrCellManager::CopyFromEditor() {
  static_cast<QLineEdit*>(Editor)->copy();
}

void TStrCellManager::PasteIntoEditor() {
  static_cast<QLineEdit*>(Editor)->paste();
}

bool TStrCellManager::CanPasteIntoEditor() {
  return HasPlainText();
}

void TFvCellManager::CreateEditor() {
  Adopt(new TEditFvCell(View));
}

void TFvCellManager::CopyFromEditor() {
  const TFvRec V = static_cast<TEditFv*>(Editor)->GetValue();
  if (V.Precision != 0 && QxClipBoard)
    QxClipBoard->PutData(&V, sizeof V, QxClipBoard->ValueFormat, FormatFv(V));
}

void TFvCellManager::PasteIntoEditor() {
  if (!QxClipBoard) return;
  TFvRec V;
  if (QxClipBoard->GetData(&V, sizeof V, QxClipBoard->ValueFormat) || QxClipBoard->GetFloat(V)) {
    auto* Edit = static_cast<TEditFv*>(Editor);
    Edit->SetValue(V);
    Edit->setModified(true);
  }
}

bool TFvCellManager::CanPasteIntoEditor() {
  return QxClipBoard && ClipboardHas(QxClipBoard->ValueFormat);
}

void TPctCellManager::CreateEditor() {
  Adopt(new TEditPctCell(View));
}

void TPctCellManager::CopyFromEditor() {
  if (!QxClipBoard) return;
  const int16_t P = static_cast<int16_t>(static_cast<TEditPct*>(Editor)->Pct());
  QxClipBoard->PutData(&P, sizeof P, QxClipBoard->PercentFormat, FormatPercent(P, false, false));
}

void TPctCellManager::PasteIntoEditor() {
  if (!QxClipBoard) return;
  int16_t P = 0;
  if (QxClipBoard->GetData(&P, sizeof P, QxClipBoard->PercentFormat) ||
      QxClipBoard->GetPercentage(P)) {
    auto* Edit = static_cast<TEditPct*>(Editor);
    Edit->SetPct(static_cast<uint16_t>(P));
    Edit->setModified(true);
  }
}

bool TPctCellManager::CanPasteIntoEditor() {
  return QxClipBoard && ClipboardHas(QxClipBoard->PercentFormat);
}

void TIntCellManager::CreateEditor() {
  Adopt(new TEditIntCell(View));
}

void TDateCellManager::CreateEditor() {
  Adopt(new TEditDateCell(View));
}

// ---- Memo

bool TMemoCellManager::KeyDown(QKeyEvent* Event) {
  auto* Memo = static_cast<QPlainTextEdit*>(Editor);
  const bool Ctrl = Event->modifiers() & Qt::ControlModifier;
  const QTextCursor Cursor = Memo->textCursor();
  switch (Event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
      return false;
    case Qt::Key_Left:
      if (!Ctrl && Cursor.position() != 0) return false;
      break;
    case Qt::Key_Right:
      if (!Ctrl && Cursor.position() != Memo->document()->characterCount() - 1) return false;
      break;
    default:
      break;
  }
  return TCellManager::KeyDown(Event);
}

bool TMemoCellManager::KeyPress(QKeyEvent* Event) {
  // Enter starts a new line of the memo.
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) return false;
  return TCellManager::KeyPress(Event);
}

void TMemoCellManager::CreateEditor() {
  Adopt(new TEditMemoCell(View));
}

void TMemoCellManager::CopyFromEditor() {
  static_cast<QPlainTextEdit*>(Editor)->copy();
}

void TMemoCellManager::PasteIntoEditor() {
  static_cast<QPlainTextEdit*>(Editor)->paste();
}

bool TMemoCellManager::CanPasteIntoEditor() {
  return HasPlainText();
}

// ---- Drop-downs

void TComboboxCellManager::PositionEditor() {
  if (Editor && Cell) Editor->setGeometry(Cell->CellRect().ToQRect());
}

void TEnumeratedCellManager::CreateEditor() {
  Adopt(new TEditEnumeratedCell(View));
}

void TBooleanCellManager::CreateEditor() {
  Adopt(new TEditBooleanCell(View));
}

// ---- Editor controls

void TEditStrCell::keyPressEvent(QKeyEvent* Event) {
  if (!OfferKeyToManager(*this, Event)) TQxEdit::keyPressEvent(Event);
}

void TEditStrCell::LoadData() {
  TEditStrData Data;
  Manager->GetData(&Data);
  setText(QtText(Data.Text));
  LoadedText = text();
  SetMaxLength(Data.MaxLength);
  selectAll();
}

bool TEditStrCell::StoreData() {
  if (!isModified() || text() == LoadedText) return false;
  TEditStrData Data;
  Data.Text = GetTrimmedText();
  Manager->SetData(&Data);
  return true;
}

void TEditFvCell::keyPressEvent(QKeyEvent* Event) {
  if (!OfferKeyToManager(*this, Event)) TEditFv::keyPressEvent(Event);
}

void TEditFvCell::LoadData() {
  TEditFvData Data;
  Manager->GetData(&Data);
  SetValue(Data.Value);
  setModified(false);
  Loaded = Data.Value;
  LoadedKnown = Known();
  LoadedText = text();
  SetMaxLength(Data.MaxLength);
  selectAll();
}

bool TEditFvCell::StoreData() {
  if (Known() == LoadedKnown && (!isModified() || text() == LoadedText)) return false;
  // Emptying the unknown character leaves the value unknown: a key that
  // changed no value changes nothing.
  TFvRec V = GetValue();
  if (SameValue(V, Loaded)) return false;
  Manager->SetData(&V);
  return true;
}

void TEditPctCell::keyPressEvent(QKeyEvent* Event) {
  if (!OfferKeyToManager(*this, Event)) TEditPct::keyPressEvent(Event);
}

void TEditPctCell::LoadData() {
  TEditPctData Data;
  Manager->GetData(&Data);
  SetPct(Data.Pct);
  setModified(false);
  LoadedText = text();
  SetMaxLength(Data.MaxLength);
  selectAll();
}

bool TEditPctCell::StoreData() {
  if (!isModified() || text() == LoadedText) return false;
  uint16_t P = Pct();
  Manager->SetData(&P);
  return true;
}

void TEditIntCell::keyPressEvent(QKeyEvent* Event) {
  if (!OfferKeyToManager(*this, Event)) TEditInt::keyPressEvent(Event);
}

void TEditIntCell::LoadData() {
  TEditIntData Data;
  Manager->GetData(&Data);
  SetValue(Data.Value);
  setModified(false);
  LoadedText = text();
  SetMaxLength(Data.MaxLength);
  selectAll();
}

bool TEditIntCell::StoreData() {
  if (!isModified() || text() == LoadedText) return false;
  int32_t Value = 0;
  try {
    Value = GetValue();
  } catch (const EConvertError& E) {
    ShowMessage(TMsgType::Error, E.what());
    return false;
  }
  Manager->SetData(&Value);
  return true;
}

int TEditDateCell::DateLength() {
  // Room for the longest date of the short date format, and never less than
  // eight characters: with a four-digit year a fixed eight would stop the
  // user before the year is complete.
  return std::max<int>(8, static_cast<int>(FormatShortDate(EncodeDate(2000, 12, 28)).size()));
}

void TEditDateCell::keyPressEvent(QKeyEvent* Event) {
  if (!OfferKeyToManager(*this, Event)) TEditDate::keyPressEvent(Event);
}

void TEditDateCell::LoadData() {
  TEditDateData Data;
  Manager->GetData(&Data);
  SetDate(Data.Date);
  setModified(false);
  LoadedText = text();
  SetMaxLength(DateLength());
  selectAll();
}

bool TEditDateCell::StoreData() {
  if (!isModified() || text() == LoadedText) return false;
  double Date = 0;
  try {
    Date = GetDate();
  } catch (const EConvertError& E) {
    ShowMessage(TMsgType::Error, E.what());
    return false;
  }
  Manager->SetData(&Date);
  return true;
}

void TEditMemoCell::keyPressEvent(QKeyEvent* Event) {
  if (!OfferKeyToManager(*this, Event)) TQxMemo::keyPressEvent(Event);
}

void TEditMemoCell::LoadData() {
  TEditMemoData Data;
  Manager->GetData(&Data);
  if (Data.Strings) {
    LoadLines(*Data.Strings);
    SetMaxLength(Data.MaxLength);
  }
  document()->setModified(false);
  LoadedText = toPlainText();
}

bool TEditMemoCell::StoreData() {
  if (!document()->isModified() || toPlainText() == LoadedText) return false;
  auto Lines = std::make_unique<TQxStrings>();
  Lines->SetText(CoreStr(toPlainText()));
  TQxStrings* Data = Lines.get();
  Manager->SetData(&Data);
  return true;
}

TEditComboboxCell::TEditComboboxCell(QWidget* Parent) : TQxCombobox(Parent) {
  setEditable(false);
  setFrame(false);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
    if (!Loading && Manager) Manager->RequestToggle();
  });
}

void TEditComboboxCell::keyPressEvent(QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
      break;
    default:
      if (OfferKeyToManager(*this, Event)) return;
  }
  TQxCombobox::keyPressEvent(Event);
}

void TEditEnumeratedCell::LoadData() {
  TEditEnumeratedData Data;
  Manager->GetData(&Data);
  Loading = true;
  clear();
  for (int32_t I = 0; Data.Ids && I < Data.Count; ++I) {
    std::string Text = LoadResText(Data.Ids[I]);
    if (!Text.empty())
      Text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Text[0])));
    addItem(QtText(Text));
  }
  setCurrentIndex(Data.Index < count() ? Data.Index : -1);
  Loading = false;
}

bool TEditEnumeratedCell::StoreData() {
  uint8_t Index = static_cast<uint8_t>(currentIndex());
  Manager->SetData(&Index);
  return true;
}

void TEditBooleanCell::LoadData() {
  TEditBooleanData Data;
  Manager->GetData(&Data);
  Loading = true;
  clear();
  addItem(QStringLiteral("No"));
  addItem(QStringLiteral("Yes"));
  setCurrentIndex(Data.Value <= 1 ? Data.Value : -1);
  Loading = false;
}

bool TEditBooleanCell::StoreData() {
  uint8_t Index = static_cast<uint8_t>(currentIndex());
  Manager->SetData(&Index);
  return true;
}
