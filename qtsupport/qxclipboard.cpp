// SPDX-License-Identifier: GPL-3.0-or-later
#include "qxclipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cstring>

#include "collection.h"
#include "qttext.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "textutil.h"

TQxClipBoard* QxClipBoard = nullptr;

namespace {

// Longest text that goes with a raw value.
constexpr size_t MaxDataText = 255;

QClipboard& SystemClipboard() {
  return *QGuiApplication::clipboard();
}

// Windows-1252 lines to the platform's plain text: every line followed by LF.
QString PlainTextOf(const std::vector<std::string>& Lines) {
  std::string Text;
  for (const std::string& Line : Lines) {
    Text += Cp1252ToUtf8(Line);
    Text += '\n';
  }
  return QString::fromStdString(Text);
}

QString PlainTextOf(std::string_view Text) {
  return QtText(Text);
}

// Builds the whole content first and hands it over in one call, so that the
// clipboard never holds a block without its text.
void SetBlock(const QString& Format, QByteArray Block, QString Text) {
  auto Data = std::make_unique<QMimeData>();
  Data->setData(Format, Block);
  Data->setText(Text);
  SystemClipboard().setMimeData(Data.release());
}

// The block in Format; false when the clipboard holds none.
bool BlockOf(const QString& Format, QByteArray& Block) {
  const QMimeData* Data = SystemClipboard().mimeData();
  if (!Data || !Data->hasFormat(Format)) return false;
  Block = Data->data(Format);
  return true;
}

// The plain text in Windows-1252; an empty text counts as none.
bool PlainText(std::string& Text) {
  Text.clear();
  const QMimeData* Data = SystemClipboard().mimeData();
  if (!Data || !Data->hasText()) return false;
  Text = CoreStr(Data->text());
  return !Text.empty();
}

// A single value copied from another program usually ends with the line break
// of its line; the number parsers take blanks around a number but no breaks.
std::string_view WithoutLineBreak(std::string_view Text) {
  if (Text.ends_with('\n')) Text.remove_suffix(1);
  if (Text.ends_with('\r')) Text.remove_suffix(1);
  return Text;
}

}  // namespace

bool TQxClipBoard::HasFormat(const QString& Format) const {
  const QMimeData* Data = SystemClipboard().mimeData();
  return Data && Data->hasFormat(Format);
}

bool TQxClipBoard::PutObject(const TQxObject* Obj, const QString& Format) {
  // Nothing may use the stream between writing the image and copying it.
  const size_t Size = ObjectStream->WriteRoot(Obj);
  QByteArray Block(reinterpret_cast<const char*>(ObjectStream->Image().data()),
                   static_cast<qsizetype>(Size));
  std::vector<std::string> Lines;
  if (Obj) Obj->GetTextLines(Lines);
  SetBlock(Format, std::move(Block), PlainTextOf(Lines));
  return true;
}

bool TQxClipBoard::PutData(const void* Bytes, size_t Count, const QString& Format,
                           std::string_view Text) {
  // Windows-1252 has one byte per character, so the cut counts characters.
  SetBlock(Format, QByteArray(static_cast<const char*>(Bytes), static_cast<qsizetype>(Count)),
           PlainTextOf(Text.substr(0, MaxDataText)));
  return true;
}

void TQxClipBoard::PutText(const std::vector<std::string>& Lines) {
  SystemClipboard().setText(PlainTextOf(Lines));
}

bool TQxClipBoard::GetObject(const QString& Format, std::unique_ptr<TQxObject>& Obj) {
  Obj.reset();
  QByteArray Block;
  if (!BlockOf(Format, Block)) return false;
  // The block may be longer than the image; reading stops where the image
  // ends.
  const size_t Size = static_cast<size_t>(Block.size());
  uint8_t* Image = ObjectStream->AllocBuffer(Size);
  if (Size > 0) std::memcpy(Image, Block.constData(), Size);
  try {
    Obj = ObjectStream->ReadRoot();
  } catch (const EQxError& E) {
    // Any program can put bytes under our format names, so a damaged block is
    // the user's problem to hear about, not the pasting command's to handle.
    // The reader builds nothing it does not own, so nothing is left behind.
    ShowMessage(TMsgType::Error, E.what());
    Obj.reset();
  }
  return true;
}

bool TQxClipBoard::GetData(void* Buffer, size_t Length, const QString& Format) {
  QByteArray Block;
  if (!BlockOf(Format, Block)) return false;
  const size_t Count = std::min(Length, static_cast<size_t>(Block.size()));
  if (Count > 0) std::memcpy(Buffer, Block.constData(), Count);
  return true;
}

bool TQxClipBoard::GetFloat(TFvRec& Value) {
  std::string Text;
  if (!PlainText(Text)) return false;
  if (ParseFv(WithoutLineBreak(Text), Value)) return true;
  ShowMessage(TMsgType::Error, "The clipboard does not contain a valid floating point value.");
  return false;
}

bool TQxClipBoard::GetPercentage(int16_t& Percentage) {
  std::string Text;
  if (!PlainText(Text)) return false;
  if (ParsePercent(WithoutLineBreak(Text), Percentage)) return true;
  ShowMessage(TMsgType::Error, "The clipboard does not contain a valid percentage value.");
  return false;
}

bool TQxClipBoard::GetText(std::string& Text) {
  return PlainText(Text);
}

bool TQxClipBoard::GetStrings(std::unique_ptr<TQxStrings>& Strings) {
  Strings.reset();
  std::string Text;
  if (!PlainText(Text)) return false;
  Strings = std::make_unique<TQxStrings>();
  Strings->SetText(Text);
  return true;
}

void CreateQxClipBoard() {
  if (!QxClipBoard) QxClipBoard = new TQxClipBoard();
}

void FreeQxClipBoard() {
  delete QxClipBoard;
  QxClipBoard = nullptr;
}
