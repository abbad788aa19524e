// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fvrec.h"

class TQxObject;
class TQxStrings;

// The program's clipboard: persistent objects and raw value records under
// private formats, each always with a plain-text rendering beside it so that
// other programs can paste the same content as text.
//
// The formats are MIME types of our own, named after the formats' historical
// names. Texts cross this class in Windows-1252 and are UTF-8 on the system
// clipboard. A plain text put here ends every line with LF, the line break
// that programs on this platform expect (Qt turns it into CR LF where the
// platform wants that); lines read back are split at CR LF, CR or LF.
class TQxClipBoard {
 public:
  TQxClipBoard() = default;
  TQxClipBoard(const TQxClipBoard&) = delete;
  TQxClipBoard& operator=(const TQxClipBoard&) = delete;

  // Registered for compatibility only: nothing reads or writes them.
  const QString ClFormat = QStringLiteral("application/x-vantor-cf-qx4cl");
  const QString NeFormat = QStringLiteral("application/x-vantor-cf-qx4ne");
  // An image of a TQxStrings: memo cells.
  const QString MemoFormat = QStringLiteral("application/x-vantor-cf-qxmemo");
  // The 16 bytes of a TFvRec: value cells.
  const QString ValueFormat = QStringLiteral("application/x-vantor-cf-qxfv");
  // A signed 16-bit percentage in hundredths of a percent.
  const QString PercentFormat = QStringLiteral("application/x-vantor-cf-qxpct");
  // An 8-byte double date-time.
  const QString DateFormat = QStringLiteral("application/x-vantor-cf-qxdate");
  // An image of a list of rows of an edit view.
  const QString ClustersFormat = QStringLiteral("application/x-vantor-cf-qxclusters");
  // An image of one project line with its whole subtree.
  const QString TreeFormat = QStringLiteral("application/x-vantor-cf-vantortree");

  // Whether the clipboard holds a block in Format.
  bool HasFormat(const QString& Format) const;

  // Writes the image of Obj through ObjectStream and puts it under Format,
  // with the object's text lines as plain text. Errors of writing the image
  // propagate, and the clipboard is then left as it was.
  bool PutObject(const TQxObject* Obj, const QString& Format);
  // Puts Count bytes under Format with Text (at most 255 characters; the rest
  // is cut) as plain text.
  bool PutData(const void* Bytes, size_t Count, const QString& Format, std::string_view Text);
  // Replaces the clipboard's contents with the lines as plain text.
  void PutText(const std::vector<std::string>& Lines);

  // False when the clipboard holds no block in Format; ObjectStream is then
  // untouched. Otherwise the block is read through ObjectStream and the
  // answer is true, with Obj the object read or nil: nil for a block that is
  // no image of ours, and nil for a damaged image, whose error has then been
  // shown. The block comes from outside the program, so no error of reading
  // it leaves here.
  bool GetObject(const QString& Format, std::unique_ptr<TQxObject>& Obj);
  // Copies min(Length, block size) bytes of the block in Format to Buffer;
  // false when the format is absent.
  bool GetData(void* Buffer, size_t Length, const QString& Format);
  // The plain text as a number. False when there is no plain text, or, with
  // an error shown, when it is not a number.
  bool GetFloat(TFvRec& Value);
  // The plain text as a percentage in hundredths, as GetFloat.
  bool GetPercentage(int16_t& Percentage);
  // The plain text (empty when there is none); false when there is none.
  bool GetText(std::string& Text);
  // A new list holding the plain text's lines; false, and nil, when there is
  // no plain text.
  bool GetStrings(std::unique_ptr<TQxStrings>& Strings);
};

// The program-wide clipboard object, made at start-up after ObjectStream.
extern TQxClipBoard* QxClipBoard;
void CreateQxClipBoard();
void FreeQxClipBoard();
