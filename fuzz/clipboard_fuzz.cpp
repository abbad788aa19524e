// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks of every private clipboard format as another program may have put
// them there, read as the paste commands read them. Objects read from an
// image write back and clone to the same image; raw values and their texts
// show as some text; a number or percentage pasted as text parses back from
// what it shows.
//
// The first byte picks the format, the rest is the block (and its text).
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "collection.h"
#include "datetime.h"
#include "fuzzcommon.h"
#include "fvrec.h"
#include "qxclipboard.h"
#include "streamregistry.h"
#include "unitmm.h"
#include "vantnode.h"

namespace {

void Put(const QString& Format, const QByteArray& Block) {
  auto Data = std::make_unique<QMimeData>();
  if (!Format.isEmpty()) Data->setData(Format, Block);
  Data->setText(QString::fromUtf8(Block));
  QGuiApplication::clipboard()->setMimeData(Data.release());
}

void PasteObject(const QString& Format) {
  std::unique_ptr<TQxObject> Obj;
  Check(QxClipBoard->GetObject(Format, Obj), "a block put there is not found");
  if (!Obj) return;
  std::vector<std::string> Lines;
  Obj->GetTextLines(Lines);
  CheckImageRoundTrip(*ObjectStream, *Obj);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(*Argc, *Argv);
  CreateObjectStream();
  CreateUnitMM();
  CreateQxClipBoard();
  SilenceMessages();
  Put(QxClipBoard->ValueFormat, QByteArray("check"));
  Check(QxClipBoard->HasFormat(QxClipBoard->ValueFormat), "the clipboard keeps nothing");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  const QByteArray Block(reinterpret_cast<const char*>(Data) + 1, static_cast<qsizetype>(Size - 1));
  TQxClipBoard& Clip = *QxClipBoard;
  switch (Data[0] % 9) {
    case 0:
      Put(Clip.MemoFormat, Block);
      PasteObject(Clip.MemoFormat);
      break;
    case 1:
      Put(Clip.TreeFormat, Block);
      PasteObject(Clip.TreeFormat);
      break;
    case 2:
      Put(Clip.ClustersFormat, Block);
      PasteObject(Clip.ClustersFormat);
      break;
    case 3: {
      Put(Clip.ValueFormat, Block);
      TFvRec Value;
      Check(Clip.GetData(&Value, sizeof Value, Clip.ValueFormat), "a value block is not found");
      FvText(Value);
      break;
    }
    case 4: {
      Put(Clip.PercentFormat, Block);
      int16_t Percent = 0;
      Check(Clip.GetData(&Percent, sizeof Percent, Clip.PercentFormat),
            "a percentage block is not found");
      FormatPercent(Percent, false, true);
      FormatPercent(Percent, true, false);
      break;
    }
    case 5: {
      Put(Clip.DateFormat, Block);
      double Date = 0;
      Check(Clip.GetData(&Date, sizeof Date, Clip.DateFormat), "a date block is not found");
      FormatShortDate(Date);
      break;
    }
    case 6: {
      Put(QString(), Block);
      TFvRec Value;
      if (Clip.GetFloat(Value)) {
        TFvRec Again;
        Check(ParseFv(FormatFv(Value), Again) && FormatFv(Again) == FormatFv(Value),
              "a pasted number does not parse back from its text", FormatFv(Value));
      }
      break;
    }
    case 7: {
      Put(QString(), Block);
      int16_t Percent = -1;
      if (Clip.GetPercentage(Percent))
        Check(Percent >= 0 && Percent <= 10000, "a pasted percentage outside 0 to 100 %");
      break;
    }
    default: {
      Put(QString(), Block);
      std::unique_ptr<TQxStrings> Strings;
      if (Clip.GetStrings(Strings)) {
        Check(Strings != nullptr, "pasted lines without a list");
        for (const std::string& Line : Strings->Lines)
          Check(Line.find_first_of("\r\n") == std::string::npos, "a pasted line holds a break");
      }
      break;
    }
  }
  return 0;
}
